/*
 * Turns the JSON ad configuration of an asset folder into an AdBuildConfig and keeps one result
 * per folder. current() finds the folder through the current world, reads the file and hands the
 * text to parse(), which checks both platform sections through readUnits() before it takes the
 * keywords and customer id. Missing, malformed or wrongly typed content comes back as a message in
 * error with empty lists, not as an exception.
 */
#include "ads/AdBuildConfig.h"

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetSource.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"

namespace {

bool isAdUnitId(const std::string& s) {
  if (s.size() != 32) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// Appends to out as it goes, so a throw can leave it partly filled. An empty array is accepted and
// gives an empty list. A bad third Android banner is reported under "/android/banner/2", counting
// from 0.
void readUnits(const nlohmann::json& j, const std::string& where, AdBuildConfig::Units& out) {
  if (!j.is_object()) throw std::runtime_error(where + ": expected an object of ad unit lists");
  auto list = [&](const char* key, std::vector<std::string>& v) {
    // j is const here, and operator[] on a const json needs an existing key, so this test must
    // come first.
    if (!j.contains(key)) throw std::runtime_error(where + "/" + key + ": missing");
    const auto& a = j[key];
    if (!a.is_array()) throw std::runtime_error(where + "/" + key + ": expected an array of ad unit identifiers");
    for (size_t i = 0; i < a.size(); ++i) {
      if (!a[i].is_string() || !isAdUnitId(a[i].get<std::string>()))
        throw std::runtime_error(where + "/" + key + "/" + std::to_string(i) + ": expected 32 lowercase hexadecimal characters");
      v.push_back(a[i].get<std::string>());
    }
  };
  list("banner", out.banner);
  list("native", out.native);
  list("interstitial", out.interstitial);
  list("rewarded_video", out.rewardedVideo);
}

}  // namespace

AdBuildConfig AdBuildConfig::parse(const std::string& text, const std::string& label) {
  AdBuildConfig c;
  try {
    nlohmann::json j = nlohmann::json::parse(text);
    if (!j.is_object()) throw std::runtime_error(label + ": expected a JSON object");
    if (!j.contains("android")) throw std::runtime_error(label + ": /android: missing");
    if (!j.contains("ios")) throw std::runtime_error(label + ": /ios: missing");
    readUnits(j["android"], label + ": /android", c.android);
    readUnits(j["ios"], label + ": /ios", c.ios);
    if (!j.contains("keywords") || !j["keywords"].is_string()) throw std::runtime_error(label + ": /keywords: expected a string");
    if (!j.contains("customer_id") || !j["customer_id"].is_string())
      throw std::runtime_error(label + ": /customer_id: expected a string");
    c.keywords = j["keywords"].get<std::string>();
    c.customerId = j["customer_id"].get<std::string>();
  } catch (const nlohmann::json::exception&) {
    AdBuildConfig bad;
    bad.error = label + ": not valid JSON";
    return bad;
  } catch (const std::runtime_error& e) {
    // c may already hold the Android units when the iOS section fails, so a fresh object carries
    // the error alone.
    AdBuildConfig bad;
    bad.error = e.what();
    return bad;
  }
  return c;
}

const AdBuildConfig& AdBuildConfig::current() {
  static std::map<std::string, AdBuildConfig> byFolder;
  engine::World* w = engine::World::current();
  std::string dir = w ? w->scenes().assetDir() : std::string();
  // Failures are cached too: a folder whose file could not be read is not tried again in this
  // process. Map nodes do not move, so returned references survive later insertions.
  auto it = byFolder.find(dir);
  if (it != byFolder.end()) return it->second;
  std::string path = dir + "/ads/adunits.json";
  const std::optional<std::string> text = engine::assets::ReadWholeFile(path);
  AdBuildConfig c;
  if (!text) {
    c.error = path + ": cannot read the ad configuration";
  } else {
    c = parse(*text, path);
  }
  return byFolder.emplace(dir, std::move(c)).first->second;
}
