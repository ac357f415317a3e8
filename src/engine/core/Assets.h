#pragma once
// Asset handles held by behaviour fields: textures, sounds, materials and meshes by name. The
// window layer owns the real data; headless runs keep the names (and sizes) only.
#include <string>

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
};

/// A sound clip by name. Empty name = none.
struct AudioClip {
  std::string name;
  explicit operator bool() const { return !name.empty(); }
  float length() const;  ///< seconds; 1 when unknown
  bool operator==(const AudioClip&) const = default;
  static void setLength(const std::string& name, float seconds);
};

/// A material (sky, surfaces) by name with two colours the renderer uses.
struct Material {
  std::string name;
  explicit operator bool() const { return !name.empty(); }
  bool operator==(const Material&) const = default;
};

/// A sprite for retained UI images: a texture name.
using Sprite = Texture;

}  // namespace engine
