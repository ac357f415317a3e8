/*
 * Reads the two store addresses from a JSON file, all or nothing, turning each failure into empty
 * links and an optional one-line reason.
 */
#include "game/StoreLinks.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetSource.h"

StoreLinks StoreLinks::Load(const std::string& assetDir, std::string* problem) {
  const std::string file = assetDir + "/config/store_links.json";
  auto fail = [&](const std::string& why) {
    if (problem) *problem = "MENU: " + file + ": " + why;
    return StoreLinks{};
  };
  const std::optional<std::string> text = engine::assets::ReadWholeFile(file);
  if (!text) return fail("cannot be read");
  // With exceptions off, malformed text yields a discarded value, which the next check catches.
  nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return fail("expected an object with \"game\" and \"maker\" addresses");
  StoreLinks links;
  for (auto [key, out] : {std::pair{"game", &links.game}, std::pair{"maker", &links.maker}}) {
    // Failing on "maker" also drops a "game" address already read, since fail() returns fresh
    // links.
    if (!j.contains(key) || !j[key].is_string()) return fail(std::string("expected the address \"") + key + "\" as a string");
    *out = j[key].get<std::string>();
  }
  return links;
}
