/*
 * Holds the GLSL text of three shader pairs: lit meshes, the sky behind them, and effects such as
 * soft spots and bands. The bodies have no version or precision lines, so those must be put in
 * front before compiling. The mesh and effect fragment shaders splice in the same fog function
 * through a macro, which makes both fade alike with distance. Attribute locations are fixed in the
 * text, so vertex buffers have to follow them, and the outputs of a vertex body must match the
 * inputs of its fragment body by name and type.
 */
#include "engine/window/shaders.h"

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

// The world position is passed on beside the clip position because lighting, facets and fog are
// all worked out in world space. Normals have a matrix of their own, since under a non-uniform
// scale the model matrix would tilt them off the surface. Interpolation shortens them, so the
// fragment shader normalizes again.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
uniform mat4 u_model;
uniform mat3 u_normalMatrix;
uniform mat4 u_viewProj;
out vec3 v_world;
out vec3 v_normal;
out vec4 v_color;
void main() {
  vec4 world = u_model * vec4(a_position, 1.0);
  v_world = world.xyz;
  v_normal = u_normalMatrix * a_normal;
  v_color = a_color;
  gl_Position = u_viewProj * world;
}
)";

// Ambient light blends from ground to sky by the normal's height (half of each at n.y = 0); sun
// and point lights add to it. The loop limit, both array sizes and kMaxPointLights in the header
// are all 8 and must change together. A point light falls off with the square of 1 - r / range: a
// quarter is left at half range, nothing at the full range. The specular term needs ndl above 0,
// so faces turned from the sun get no highlight. u_emissive moves the colour toward the unlit base
// and weakens fog by up to 70 percent.
const char* const kMeshFragment = R"(
in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
uniform vec4 u_tint;
uniform float u_emissive;
uniform vec3 u_sunDir;
uniform vec3 u_sunColor;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
uniform int u_lightCount;
uniform vec4 u_lightPosRange[8];
uniform vec3 u_lightColor[8];
uniform vec3 u_cameraPos;
uniform float u_shaderFacets;
)" CORVANE_FOG_GLSL R"(
out vec4 fragColor;
void main() {
  vec3 n = normalize(v_normal);
  if (u_shaderFacets > 0.5) {
    // The triangle's own plane from the screen-space change of position: flat facets with
    // shared vertices. Turned to face the viewer (back faces are culled).
    vec3 f = normalize(cross(dFdx(v_world), dFdy(v_world)));
    n = dot(f, u_cameraPos - v_world) < 0.0 ? -f : f;
  }
  vec3 base = v_color.rgb * u_tint.rgb;
  vec3 toEye = u_cameraPos - v_world;
  float dist = length(toEye);
  vec3 e = toEye / max(dist, 0.0001);
  vec3 l = -u_sunDir;
  vec3 light = mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5);
  float ndl = max(dot(n, l), 0.0);
  light += u_sunColor * ndl;
  float specular = ndl > 0.0 ? pow(max(dot(n, normalize(l + e)), 0.0), 40.0) * 0.25 : 0.0;
  for (int i = 0; i < 8; ++i) {
    if (i >= u_lightCount) break;
    vec3 d = u_lightPosRange[i].xyz - v_world;
    float r = length(d);
    float att = clamp(1.0 - r / max(u_lightPosRange[i].w, 0.001), 0.0, 1.0);
    light += u_lightColor[i] * (att * att) * max(dot(n, d / max(r, 0.0001)), 0.0);
  }
  vec3 lit = base * light + u_sunColor * specular;
  vec3 c = mix(lit, base, u_emissive);
  c = mix(c, u_fogColor, fogAmount(dist) * (1.0 - 0.7 * u_emissive));
  fragColor = vec4(c, v_color.a * u_tint.a);
}
)";

// A full-screen triangle at the far plane; the view ray of each pixel comes from the inverse
// view-projection at the corners, which interpolates exactly across the far plane.
const char* const kSkyVertex = R"(
uniform mat4 u_invViewProj;
uniform vec3 u_cameraPos;
out vec3 v_dir;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 far = u_invViewProj * vec4(p, 1.0, 1.0);
  v_dir = far.xyz / far.w - u_cameraPos;
  gl_Position = vec4(p, 1.0, 1.0);  // depth 1: the far plane, behind everything drawn
}
)";

// The exponent 0.55 makes the horizon colour give way quickly: at d.y = 0.1 the mix is already
// about 28 percent top colour. Below the horizon the ground colour is complete at d.y = -0.5,
// which is 30 degrees down. u_sunDir is the way the light travels, hence the minus sign; exponent
// 900 gives the small disc and 12 the wide glow, both scaled by u_sunDisc. The hash that picks a
// star's cell also sets its brightness.
const char* const kSkyFragment = R"(
in vec3 v_dir;
uniform vec3 u_top;
uniform vec3 u_horizon;
uniform vec3 u_ground;
uniform vec3 u_sunDir;
uniform vec3 u_sunColor;
uniform float u_sunDisc;
uniform float u_stars;
out vec4 fragColor;
void main() {
  vec3 d = normalize(v_dir);
  vec3 c;
  if (d.y >= 0.0) c = mix(u_horizon, u_top, pow(d.y, 0.55));
  // Below the horizon the haze stays the horizon's (fog) colour near it, so a fogged terrain edge
  // meets the sky without a band, and darkens to the ground colour only looking well down.
  else c = mix(u_horizon, u_ground, smoothstep(0.0, 0.5, -d.y));
  float s = max(dot(d, -u_sunDir), 0.0);
  c += u_sunColor * u_sunDisc * (pow(s, 900.0) * 2.0 + pow(s, 12.0) * 0.18);
  if (u_stars > 0.0) {
    // Stars fixed to directions: one chance in about seventy per cell of a grid over the sphere.
    vec3 g = d * 260.0;
    vec3 cell = floor(g);
    float h = fract(sin(dot(cell, vec3(12.9898, 78.233, 45.164))) * 43758.5453);
    float r = length(fract(g) - 0.5);
    c += vec3(0.9, 0.93, 1.0) * u_stars * step(0.986, h) * smoothstep(0.42, 0.05, r) * (0.45 + 0.55 * fract(h * 91.0));
  }
  fragColor = vec4(c, 1.0);
}
)";

// Positions arrive in world space, so there is no model matrix. The fog distance is taken at the
// vertices and interpolated, unlike the mesh shader, which measures it for each pixel.
const char* const kFxVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec3 a_uvShape;
uniform mat4 u_viewProj;
uniform vec3 u_cameraPos;
out vec4 v_color;
out vec3 v_uvShape;
out float v_dist;
void main() {
  v_color = a_color;
  v_uvShape = a_uvShape;
  v_dist = length(a_position - u_cameraPos);
  gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

// The third component of v_uvShape picks the alpha profile: above 1.5 a round spot, solid to
// radius 0.2 and cut off beyond 1; above 0.5 a band that fades toward y = 1 and y = -1; otherwise
// flat. It should be equal on all corners of a triangle, or interpolation would carry it across
// these limits. Additive effects lose alpha in fog instead of taking its colour, which would
// brighten the haze behind them. With linear fog from 100 to 300, a distance of 150 gives f =
// 0.25, so 75 percent of the alpha stays.
const char* const kFxFragment = R"(
in vec4 v_color;
in vec3 v_uvShape;
in float v_dist;
uniform float u_additive;
)" CORVANE_FOG_GLSL R"(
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
  float f = fogAmount(v_dist);
  vec3 c = v_color.rgb;
  if (u_additive > 0.5) a *= 1.0 - f;
  else c = mix(c, u_fogColor, f);
  fragColor = vec4(c, a);
}
)";

#undef CORVANE_FOG_GLSL

}  // namespace engine::window::shaders
