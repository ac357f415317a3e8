#pragma once
// Helpers for the HUD tests: textures of known pixel sizes and lookups in the GUI record.
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/gui/Gui.h"
#include "engine/math/Matrix4x4.h"
#include "support/TestWorld.h"

namespace hud_test {

/// Registers the pixel sizes the tests draw with (headless has no image files).
inline void registerSizes() {
  engine::Texture::setSize("t33", 33, 33);
  engine::Texture::setSize("t32", 32, 32);
  engine::Texture::setSize("t16", 16, 16);
  engine::Texture::setSize("t24", 24, 24);
  engine::Texture::setSize("bar", 512, 16);
  engine::Texture::setSize("ladder", 64, 64);
  engine::Texture::setSize("logo512", 512, 256);
}

inline std::vector<engine::GuiCommand> textures(const testing_support::TestWorld& t, const std::string& name) {
  std::vector<engine::GuiCommand> out;
  for (const engine::GuiCommand& c : const_cast<testing_support::TestWorld&>(t).world.gui().commands())
    if (c.kind == engine::GuiCommand::Kind::Texture && c.texture.name == name) out.push_back(c);
  return out;
}

inline const engine::GuiCommand* labelled(const testing_support::TestWorld& t, const std::string& text,
                                          engine::GuiCommand::Kind kind = engine::GuiCommand::Kind::Label) {
  for (const engine::GuiCommand& c : const_cast<testing_support::TestWorld&>(t).world.gui().commands())
    if (c.kind == kind && c.text == text) return &c;
  return nullptr;
}

/// The rotation, in degrees clockwise on screen, that a drawing matrix applies about `pivot`
/// (NaN when the matrix moves the pivot).
inline float turnAbout(const engine::Matrix4x4& m, engine::Vector2 pivot) {
  engine::Vector3 p = m.MultiplyPoint3x4({pivot.x, pivot.y, 0});
  if (std::abs(p.x - pivot.x) > 1e-2f || std::abs(p.y - pivot.y) > 1e-2f) return NAN;
  engine::Vector3 q = m.MultiplyPoint3x4({pivot.x + 100, pivot.y, 0});
  return std::atan2(q.y - pivot.y, q.x - pivot.x) * 57.2957795f;
}

inline bool isIdentity(const engine::Matrix4x4& m) {
  engine::Vector3 a = m.MultiplyPoint3x4({10, 20, 0}), b = m.MultiplyPoint3x4({300, -40, 0});
  return std::abs(a.x - 10) < 1e-3f && std::abs(a.y - 20) < 1e-3f && std::abs(b.x - 300) < 1e-3f && std::abs(b.y + 40) < 1e-3f;
}

}  // namespace hud_test
