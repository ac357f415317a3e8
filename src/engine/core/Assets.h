#pragma once
// Asset handles held by behaviour fields: textures, sounds, materials and meshes by name. The
// window layer owns the real data; headless runs keep the names (and sizes) only.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A texture by name. Empty name = none (`if (tex)` tests it).
struct Texture {
  std::string name;
  explicit operator bool() const { return !name.empty(); }
  int width() const;   ///< pixels; from the asset table, 64 when unknown
  int height() const;
  bool operator==(const Texture&) const = default;
  /// The window layer records real sizes here; headless uses the defaults.
  static void setSize(const std::string& name, int w, int h);
  /// Asked for the size of a texture nobody recorded, the first time it is wanted (the window
  /// layer paints generated pictures then, not all of them at start-up). False: not known.
  using SizeSource = bool (*)(std::string_view name, int* w, int* h);
  static void setSizeSource(SizeSource source);
};

/// A sound clip by name. Empty name = none.
struct AudioClip {
  std::string name;
  explicit operator bool() const { return !name.empty(); }
  float length() const;  ///< seconds; 1 when unknown
  bool operator==(const AudioClip&) const = default;
  static void setLength(const std::string& name, float seconds);
  /// The same for clip lengths: asked the first time an unrecorded clip's length is wanted.
  using LengthSource = bool (*)(std::string_view name, float* seconds);
  static void setLengthSource(LengthSource source);
};

/// A material (sky, surfaces) by name with two colours the renderer uses.
struct Material {
  std::string name;
  explicit operator bool() const { return !name.empty(); }
  bool operator==(const Material&) const = default;
};

/// A sprite for retained UI images: a texture name.
using Sprite = Texture;

/// The texture names that scene data has named, each once, in the order first read: the window
/// layer paints those ahead of their first use. Reading a scene records them (from whichever
/// thread loads it).
struct NamedTextures {
  static void note(const std::string& name);
  /// Everything named since the last call.
  static std::vector<std::string> take();
};

}  // namespace engine
