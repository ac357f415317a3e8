/*
 * Fills GUI styles and skins from JSON objects, key by key. A skin hands each of its entries to
 * the style reader, which turns enum names into values through named(). Errors pass outwards
 * through both readers, and each adds its own key to the path.
 */
#include "engine/gui/GuiFields.h"

#include <nlohmann/json.hpp>

#include "engine/core/Printable.h"

namespace engine::fieldio {

namespace {
// The order must match TextAnchor, since the index found here is cast straight to the enum:
// "MiddleCenter" is entry 4.
const char* kAnchors[] = {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                          "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
const char* kFontStyles[] = {"Normal", "Bold", "Italic", "BoldAndItalic"};

// Accepts an index from 0 to N - 1 or an exact, case-sensitive name; anything else, fractions
// included, throws with the list of known names.
template <size_t N>
int named(const json& j, const char* (&names)[N], const char* what) {
  if (j.is_number_integer()) {
    // Read wide: a huge number must not wrap into a valid index.
    const bool negative = !j.is_number_unsigned() && j.get<std::int64_t>() < 0;
    if (!negative && j.get<std::uint64_t>() < N) return static_cast<int>(j.get<std::uint64_t>());
  } else if (j.is_string()) {
    for (size_t i = 0; i < N; ++i)
      if (j.get<std::string>() == names[i]) return static_cast<int>(i);
  }
  std::string known;
  for (auto* n : names) known += (known.empty() ? "" : ", ") + std::string(n);
  throw FieldError(std::string("expected ") + what + " (" + known + "), got " + describe(j));
}
}  // namespace

// Keys that are absent leave their fields as they were, and keys read before an error stay
// applied.
void read(const json& j, GUIStyle& v) {
  if (!j.is_object()) throw FieldError("expected a style object, got " + describe(j));
  for (auto& [k, x] : j.items()) {
    try {
      if (k == "fontSize") read(x, v.fontSize);
      else if (k == "alignment") v.alignment = static_cast<TextAnchor>(named(x, kAnchors, "a text anchor"));
      else if (k == "fontStyle") v.fontStyle = static_cast<FontStyle>(named(x, kFontStyles, "a font style"));
      else if (k == "textColor") read(x, v.textColor);
      else if (k == "wordWrap") read(x, v.wordWrap);
      else if (k == "background") read(x, v.background);
      else throw FieldError("unknown style key " + quoteText(k) + " (known: fontSize, alignment, fontStyle, textColor, wordWrap, background)");
    } catch (const FieldError& e) {
      // Puts this key in front of the inner path, so a bad alignment in a skin's button is
      // reported under button, then alignment.
      throw FieldError(e.what(), pathStep(k) + e.subpath());
    }
  }
}

void read(const json& j, GUISkin& v) {
  if (!j.is_object()) throw FieldError("expected a skin object {\"label\", \"button\", \"box\"}, got " + describe(j));
  for (auto& [k, x] : j.items()) {
    try {
      if (k == "label") read(x, v.label);
      else if (k == "button") read(x, v.button);
      else if (k == "box") read(x, v.box);
      else throw FieldError("unknown skin key " + quoteText(k) + " (known: label, button, box)");
    } catch (const FieldError& e) {
      throw FieldError(e.what(), pathStep(k) + e.subpath());
    }
  }
}

}  // namespace engine::fieldio
