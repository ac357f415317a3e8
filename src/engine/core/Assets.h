#pragma once
// Asset handles held by behaviour fields: textures, sounds, materials and meshes by name. Their
// files are in the run's asset folder (engine/assets); runs without a window read only the sizes
// and lengths, from the files' headers, so GUI layouts are the same with and without one.
#include <string>

namespace engine {

/// A texture by name. Empty name = none (`if (tex)` tests it).
struct Texture {
  std::string name;
  explicit operator bool() const { return !name.empty(); }
  int width() const;   ///< pixels; from the picture's file, 64 when unknown
  int height() const;
  bool operator==(const Texture&) const = default;
  /// A size that wins over the file's (pictures made at run time).
  static void setSize(const std::string& name, int w, int h);
};

/// A sound clip by name. Empty name = none.
struct AudioClip {
  std::string name;
  explicit operator bool() const { return !name.empty(); }
  float length() const;  ///< seconds; from the clip's file, 1 when unknown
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
