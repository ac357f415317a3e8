/*
 * A bindings file becomes one list of inputs per action, or a single exception that says where the
 * text is wrong. Locate picks the path, Load reads the bytes and Parse checks every entry, with
 * Classify deciding which kind of input a name stands for. Checking stops at the first error, and
 * no partly filled bindings are returned.
 */
#include "game/ControlBindings.h"

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "engine/assets/AssetSource.h"
#include "engine/core/JsonText.h"
#include "engine/core/Printable.h"
#include "engine/input/DeviceNames.h"

namespace CorvaneKit {

namespace {

// The order must match ControlAction, because a name's index here is used as the action's value
// and the reverse.
constexpr std::array<std::string_view, kControlActionCount> kActionNames{
    "Fire",       "SwitchWeapon", "SwitchCameras", "Back",   "SteerLeft",
    "SteerRight", "SteerUp",      "SteerDown",     "SteerX", "SteerY"};
constexpr std::string_view kPad = "Pad.";
constexpr int kMaxDepth = 8;

// Returns the exception instead of throwing it, so each caller's own throw shows that the path
// ends there. A bad second input of Fire is reported at "/Fire/1"; an empty path, meaning the
// whole file, prints as "/".
std::runtime_error Bad(const std::string& file, const std::string& path, const std::string& what) {
  return std::runtime_error(engine::safeLine(file, 200) + ": " + (path.empty() ? "/" : path) + ": " + what);
}

bool Listed(std::span<const std::string_view> names, std::string_view n) {
  for (std::string_view k : names)
    if (k == n) return true;
  return false;
}

// "Space" → a key, "Pad.A" → a controller button, "Pad.LeftX" → an axis; nothing else.
bool Classify(std::string_view text, ControlInput& out) {
  // A name with the prefix is looked up among controller names only and never falls through to the
  // keys. The prefix is dropped from the stored name: "Pad.A" becomes a PadButton called "A". On
  // failure out is left as it was.
  if (text.substr(0, kPad.size()) == kPad) {
    std::string_view n = text.substr(kPad.size());
    if (Listed(engine::padButtonNames(), n))
      out.kind = ControlInput::Kind::PadButton;
    else if (Listed(engine::padAxisNames(), n))
      out.kind = ControlInput::Kind::PadAxis;
    else
      return false;
    out.name = std::string(n);
    return true;
  }
  if (!engine::isKeyName(text)) return false;
  out = {ControlInput::Kind::Key, std::string(text)};
  return true;
}

std::string KnownActions() {
  std::string s;
  for (std::string_view n : kActionNames) s += (s.empty() ? "" : ", ") + std::string(n);
  return s;
}

}  // namespace

std::string_view ControlBindings::ActionName(ControlAction a) { return kActionNames[static_cast<size_t>(a)]; }

std::string ControlBindings::Locate(const std::string& assetDir, const std::string& dataDir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // An empty dataDir has to be ruled out first, or the path would be relative to the working
  // directory. With the error code, a folder that cannot be examined counts as having no copy
  // instead of throwing.
  if (!dataDir.empty() && fs::exists(fs::path(dataDir) / "controls.json", ec))
    return (fs::path(dataDir) / "controls.json").string();
  return assetDir + "/config/controls.json";
}

ControlBindings ControlBindings::Load(const std::string& file) {
  std::error_code ec;
  // Locate accepts anything that exists under the name, a folder included, so that case gets its
  // own message here. If the check itself fails, the read below reports the problem.
  if (std::filesystem::is_directory(file, ec)) throw Bad(file, "", "cannot read the file: it is a folder");
  // Through the asset source, which also reads a phone's app package and the browser's files.
  std::vector<uint8_t> bytes;
  try {
    bytes = engine::assets::AssetSource("").read(file);
  } catch (const engine::assets::AssetError& e) {
    throw Bad(file, "", e.problem());
  }
  // The view borrows from bytes, which outlives the call; Parse copies the names it keeps.
  return Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), file);
}

ControlBindings ControlBindings::Parse(std::string_view text, const std::string& file) {
  nlohmann::json j;
  try {
    j = engine::parseJsonText(text, kMaxDepth);
  } catch (const engine::JsonTextError& e) {
    throw Bad(file, "", e.what());
  }
  if (!j.is_object()) throw Bad(file, "", "expected an object of actions, each with a list of inputs");
  ControlBindings b;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& action = it.key();
    const nlohmann::json& list = it.value();
    size_t a = 0;
    while (a < kActionNames.size() && kActionNames[a] != action) ++a;
    // An unknown action is an error, not skipped, so a misspelt name cannot quietly leave its
    // action without inputs.
    if (a == kActionNames.size())
      throw Bad(file, "", "no action " + engine::quoteText(action) + " (the actions: " + KnownActions() + ")");
    const std::string path = "/" + action;
    if (!list.is_array()) throw Bad(file, path, "expected a list of input names");
    // The limit goes one way: the steering axes refuse keys and buttons, but an axis may be listed
    // for a button action, as a trigger for Fire.
    const bool axesOnly =
        a == static_cast<size_t>(ControlAction::SteerX) || a == static_cast<size_t>(ControlAction::SteerY);
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string at = path + "/" + std::to_string(i);
      if (!list[i].is_string()) throw Bad(file, at, "expected an input name (text)");
      const std::string name = list[i].get<std::string>();
      ControlInput input;
      if (!Classify(name, input))
        throw Bad(file, at,
                  engine::quoteText(name) +
                      " is neither a key (\"Space\", \"Q\", \"LeftArrow\", \"Alpha1\", \"F5\") nor a controller input "
                      "(\"Pad.A\", \"Pad.LeftX\")");
      if (axesOnly && input.kind != ControlInput::Kind::PadAxis)
        throw Bad(file, at, action + " takes a controller's axes (\"Pad.LeftX\"), not " + engine::quoteText(name));
      // Inputs keep the file's order, and a repeated one is stored twice; ControlMap drops the
      // repeat when it builds its routes.
      b.inputs[a].push_back(std::move(input));
    }
  }
  return b;
}

}  // namespace CorvaneKit
