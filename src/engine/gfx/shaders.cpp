#include "engine/gfx/shaders.h"

namespace engine::window::shaders {

// Fog shared by the mesh and effect shaders: linear (mode 1) or exponential squared (mode 2).
#define CORVANE_FOG_GLSL                                                            \
  "uniform vec4 u_fogParams;\n" /* start, end, density, mode */                      \
  "uniform vec3 u_fogColor;\n"                                                       \
  "float fogAmount(float d) {\n"                                                     \
  "  if (u_fogParams.w < 0.5) return 0.0;\n"                                         \
  "  if (u_fogParams.w < 1.5)\n"                                                     \
  "    return clamp((d - u_fogParams.x) / max(u_fogParams.y - u_fogParams.x, 0.001), 0.0, 1.0);\n" \
  "  float k = d * u_fogParams.z;\n"                                                 \
  "  return 1.0 - exp(-k * k);\n"                                                    \
  "}\n"

// Software GL shades every pixel on the CPU, so whatever varies slowly across a triangle (fog,
// the sun's half vector, the sky's gradient) is worked out per vertex and interpolated; the
// fragment shaders keep only what must be exact per pixel (point lights on big triangles, the sun's
// disc).

// Meshes are lit by the sun per vertex: faceted meshes (terrain) a face at a time, at each face's
// own last vertex, passed on unchanged (flat) to its pixels; other meshes at every vertex,
// interpolated. On terrain the highlight is a level of grey at most; on the aircraft's flat faces
// the diffuse light is the same as per pixel. LIGHT_INTERPOLATION is defined ahead of these bodies:
// flat or smooth. With POINT_LIGHTS defined, the point lights that reach a mesh are added per pixel
// (their light falls off over metres, across big faces), with the same normal: the face's when
// flat, the interpolated one, normalised again, when smooth.
const char* const kSunlitVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
uniform mat4 u_model;
uniform mat3 u_normalMatrix;
uniform mat4 u_viewProj;
uniform vec3 u_cameraPos;
uniform vec3 u_sunDir;
uniform vec3 u_sunColor;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
uniform vec4 u_tint;
uniform float u_emissive;
)" CORVANE_FOG_GLSL R"(
out vec4 v_color;
#ifdef TRANSLUCENT
out float v_fog;
#endif
LIGHT_INTERPOLATION out vec3 v_light;
LIGHT_INTERPOLATION out vec3 v_specular;
#ifdef POINT_LIGHTS
out vec3 v_world;
LIGHT_INTERPOLATION out vec3 v_normal;
#endif
void main() {
  vec4 world = u_model * vec4(a_position, 1.0);
  vec3 n = normalize(u_normalMatrix * a_normal);
  vec3 toEye = u_cameraPos - world.xyz;
  float dist = length(toEye);
  float ndl = max(-dot(n, u_sunDir), 0.0);
  float h = max(dot(n, normalize(toEye / max(dist, 0.0001) - u_sunDir)), 0.0);
  float h8 = h * h; h8 *= h8; h8 *= h8;
  float h32 = h8 * h8; h32 *= h32;
  vec3 light = mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5) + u_sunColor * ndl;
  // Emissive blends toward the unlit colour: base * (light (1 - e) + e) + specular (1 - e).
  v_light = mix(light, vec3(1.0), u_emissive);
  v_specular = ndl > 0.0 ? u_sunColor * (h32 * h8 * 0.25 * (1.0 - u_emissive)) : vec3(0.0);
  v_color = a_color * u_tint;
  float fog = fogAmount(dist) * (1.0 - 0.7 * u_emissive);
#ifdef TRANSLUCENT
  v_fog = fog;
#else
  // An opaque mesh blends with nothing and its alpha is never seen: the fog takes its place, one
  // value less to interpolate at every pixel.
  v_color.a = fog;
#endif
#ifdef POINT_LIGHTS
  v_world = world.xyz;
  v_normal = n;
#endif
  gl_Position = u_viewProj * world;
}
)";

const char* const kSunlitFragment = R"(
in vec4 v_color;
#ifdef TRANSLUCENT
in float v_fog;
#endif
LIGHT_INTERPOLATION in vec3 v_light;
LIGHT_INTERPOLATION in vec3 v_specular;
uniform vec3 u_fogColor;
#ifdef POINT_LIGHTS
in vec3 v_world;
LIGHT_INTERPOLATION in vec3 v_normal;
uniform float u_emissive;
uniform int u_lightCount;
uniform vec4 u_lightPosRange[8];
uniform vec3 u_lightColor[8];
#endif
out vec4 fragColor;
void main() {
  vec3 light = v_light;
#ifdef POINT_LIGHTS
  vec3 n = normalize(v_normal);
  vec3 points = vec3(0.0);
  for (int i = 0; i < 8; ++i) {
    if (i >= u_lightCount) break;
    vec3 d = u_lightPosRange[i].xyz - v_world;
    float r = length(d);
    float att = clamp(1.0 - r / max(u_lightPosRange[i].w, 0.001), 0.0, 1.0);
    points += u_lightColor[i] * (att * att) * max(dot(n, d / max(r, 0.0001)), 0.0);
  }
  light += points * (1.0 - u_emissive);
#endif
#ifdef TRANSLUCENT
  fragColor = vec4(mix(v_color.rgb * light + v_specular, u_fogColor, v_fog), v_color.a);
#else
  fragColor = vec4(mix(v_color.rgb * light + v_specular, u_fogColor, v_color.a), 1.0);
#endif
}
)";

// The sky is a dome of directions around the camera (see sky_dome.h): the gradient and the sun's
// glow are worked out per vertex. Rings crowd at the horizon, so no pixel needs the gradient's pow.
#define CORVANE_SKY_GLSL                                                           \
  "uniform vec3 u_top;\n"                                                          \
  "uniform vec3 u_horizon;\n"                                                      \
  "uniform vec3 u_ground;\n"                                                       \
  "uniform vec3 u_sunDir;\n"                                                       \
  "uniform vec3 u_sunColor;\n"                                                     \
  "uniform float u_sunDisc;\n"                                                     \
  "vec3 skyGradient(float y) {\n"                                                  \
  "  if (y >= 0.0) return mix(u_horizon, u_top, pow(y, 0.55));\n"                  \
  /* Below the horizon the haze stays the horizon's (fog) colour near it, so a fogged \
     terrain edge meets the sky without a band, and darkens to the ground colour only \
     looking well down. */                                                         \
  "  return mix(u_horizon, u_ground, smoothstep(0.0, 0.5, -y));\n"                 \
  "}\n"

const char* const kSkyVertex = CORVANE_SKY_GLSL R"(
layout(location = 0) in vec3 a_dir;
uniform mat4 u_viewProj;
uniform vec3 u_cameraPos;
uniform float u_radius;  // between the near and far planes; depth comes from the depth range
out vec3 v_color;
out vec3 v_dir;
void main() {
  v_dir = a_dir;
  float toSun = max(dot(a_dir, -u_sunDir), 0.0);
  v_color = skyGradient(a_dir.y) + u_sunColor * u_sunDisc * pow(toSun, 12.0) * 0.18;
  gl_Position = u_viewProj * vec4(u_cameraPos + a_dir * u_radius, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec3 v_color;
out vec4 fragColor;
void main() { fragColor = vec4(v_color, 1.0); }
)";

// The camera is the dome's centre, so the interpolated position is the pixel's exact view ray.
const char* const kSkyStarsFragment = R"(
in vec3 v_color;
in vec3 v_dir;
uniform float u_stars;
out vec4 fragColor;
void main() {
  vec3 d = normalize(v_dir);
  // Stars fixed to directions: one chance in about seventy per cell of a grid over the sphere.
  vec3 g = d * 260.0;
  vec3 cell = floor(g);
  float h = fract(sin(dot(cell, vec3(12.9898, 78.233, 45.164))) * 43758.5453);
  float r = length(fract(g) - 0.5);
  vec3 c = v_color + vec3(0.9, 0.93, 1.0) * u_stars * step(0.986, h) * smoothstep(0.42, 0.05, r) * (0.45 + 0.55 * fract(h * 91.0));
  fragColor = vec4(c, 1.0);
}
)";

// The sun's disc is a fraction of a degree wide: exact per pixel, on a small quad facing the
// camera around the sun (corners from the vertex id), added onto the sky.
const char* const kSunVertex = R"(
uniform mat4 u_viewProj;
uniform vec3 u_cameraPos;
uniform vec3 u_sunDir;
uniform vec3 u_right;
uniform vec3 u_up;
uniform float u_radius;
out vec3 v_dir;
void main() {
  vec2 corner = vec2(gl_VertexID % 2 == 0 ? -1.0 : 1.0, gl_VertexID < 2 ? -1.0 : 1.0);
  v_dir = -u_sunDir + (corner.x * u_right + corner.y * u_up) * 0.15;  // past s = 0.99 each way
  gl_Position = u_viewProj * vec4(u_cameraPos + v_dir * u_radius, 1.0);
}
)";

const char* const kSunFragment = R"(
in vec3 v_dir;
uniform vec3 u_sunDir;
uniform vec3 u_sunColor;
out vec4 fragColor;
void main() {
  float s = dot(normalize(v_dir), -u_sunDir);
  fragColor = vec4(s > 0.99 ? u_sunColor * pow(s, 900.0) * 2.0 : vec3(0.0), 1.0);
}
)";

#undef CORVANE_SKY_GLSL

const char* const kFxVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec3 a_uvShape;
uniform mat4 u_viewProj;
uniform vec3 u_cameraPos;
)" CORVANE_FOG_GLSL R"(
out vec4 v_color;
out vec3 v_uvShape;
out float v_fog;
void main() {
  v_color = a_color;
  v_uvShape = a_uvShape;
  v_fog = fogAmount(length(a_position - u_cameraPos));
  gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

const char* const kFxFragment = R"(
in vec4 v_color;
in vec3 v_uvShape;
in float v_fog;
uniform float u_additive;
uniform vec3 u_fogColor;
out vec4 fragColor;
void main() {
  float a = v_color.a;
  float shape = v_uvShape.z;
  if (shape > 1.5) {
    float r = length(v_uvShape.xy);
    if (r > 1.0) discard;
    a *= 1.0 - smoothstep(0.2, 1.0, r);
  } else if (shape > 0.5) {
    a *= 1.0 - v_uvShape.y * v_uvShape.y;
  }
  float f = v_fog;
  vec3 c = v_color.rgb;
  if (u_additive > 0.5) a *= 1.0 - f;
  else c = mix(c, u_fogColor, f);
  fragColor = vec4(c, a);
}
)";

#undef CORVANE_FOG_GLSL

}  // namespace engine::window::shaders
