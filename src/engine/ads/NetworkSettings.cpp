/*
 * Turns text into network settings, either from a whole JSON file or from a comma-separated list
 * of overrides. Both routes pass numbers through setNumber, which matches the key, checks the
 * range and stores the value, so a numeric setting has the same limits wherever it comes from.
 * load starts from the defaults and returns a new object; override changes the object it is called
 * on, so it has to come after load to win.
 */
#include "engine/ads/NetworkSettings.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetSource.h"
#include "engine/core/JsonText.h"
#include "engine/core/Printable.h"

namespace engine::ads {

namespace {

// Quoted in the unknown-setting errors, so a key added to setNumber belongs here too. reward_label
// is absent because setNumber takes numbers only: load handles that key itself and adds its name
// to the message.
constexpr const char* kKnown =
    "fill, latency, load_fail, play_fail, video, gdpr, close_after, reward_amount, interstitial_gap, first_interstitial";

/// Sets one numeric setting; false for an unknown key. Throws std::invalid_argument for a value
/// out of its range.
bool setNumber(NetworkSettings& s, const std::string& key, double v) {
  // The range test is negated so that NaN, which fails both comparisons, is refused as well;
  // strtod accepts the text "nan".
  auto chance = [&](float& f) {
    if (!(v >= 0 && v <= 1)) throw std::invalid_argument(key + " must be from 0 to 1");
    f = static_cast<float>(v);
  };
  // The flag picks the lower bound: a latency of 0 passes, a video length of 0 does not.
  auto seconds = [&](float& f, bool positive) {
    if (!(positive ? v > 0 : v >= 0) || v > 3600) throw std::invalid_argument(key + (positive ? " must be above 0 s" : " must not be negative") + " (and at most 3600)");
    f = static_cast<float>(v);
  };
  if (key == "fill") chance(s.fill);
  else if (key == "load_fail") chance(s.loadFail);
  else if (key == "play_fail") chance(s.playFail);
  else if (key == "latency") seconds(s.latency, false);
  else if (key == "video") seconds(s.video, true);
  else if (key == "close_after") seconds(s.closeAfter, false);
  else if (key == "interstitial_gap") seconds(s.interstitialGap, false);
  else if (key == "first_interstitial") seconds(s.firstInterstitial, false);
  else if (key == "reward_amount") {
    if (!(v >= 0 && v <= 1e9)) throw std::invalid_argument("reward_amount must not be negative");
    s.rewardAmount = static_cast<float>(v);
  } else if (key == "gdpr") {
    if (v == 1) s.gdpr = GdprApplies::Yes;
    else if (v == 0) s.gdpr = GdprApplies::No;
    else if (v == -1) s.gdpr = GdprApplies::Unknown;
    else throw std::invalid_argument("gdpr must be 1 (applies), 0 (does not) or -1 (undetermined)");
  } else {
    return false;
  }
  return true;
}

}  // namespace

NetworkSettings NetworkSettings::load(const std::string& path) {
  // Every part of a line may come from the file or the command line: made safe as scene errors are.
  const std::string file = safeLine(path, 200);
  const std::optional<std::string> text = assets::ReadWholeFile(path);
  if (!text) throw std::runtime_error(file + ": cannot read the ad network settings");
  nlohmann::json j;
  try {
    j = parseJsonText(*text, 8);
  } catch (const JsonTextError& e) {
    throw std::runtime_error(file + ": " + e.what());
  }
  if (!j.is_object()) throw std::runtime_error(file + ": expected a JSON object of settings");
  NetworkSettings s;
  for (auto& [k, v] : j.items()) {
    const std::string at = file + ": /" + printable(k, 60);
    if (k == "reward_label") {
      if (!v.is_string()) throw std::runtime_error(at + ": expected a string");
      s.rewardLabel = v.get<std::string>();
      continue;
    }
    if (!v.is_number()) throw std::runtime_error(at + ": expected a number");
    try {
      // The unknown-key error is a runtime_error, so the handler below, which takes
      // invalid_argument, lets it through unchanged. Only range errors get the key's path put in
      // front.
      if (!setNumber(s, k, v.get<double>()))
        throw std::runtime_error(file + ": unknown setting " + quoteText(k) + " (known: " + kKnown + ", reward_label)");
    } catch (const std::invalid_argument& e) {
      throw std::runtime_error(at + ": " + e.what());
    }
  }
  return s;
}

// Parts take effect in order: a repeated key ends with its last value, and when one part throws,
// those before it have already been applied.
void NetworkSettings::override(const std::string& overrides) {
  std::stringstream in(overrides);
  std::string part;
  bool any = false;
  while (std::getline(in, part, ',')) {
    any = true;
    auto eq = part.find('=');
    // An empty part, as between two commas, has no '=' and is refused here; a single trailing
    // comma yields no extra part.
    if (eq == std::string::npos || eq == 0) throw std::invalid_argument("--ads: expected key=value, got " + quoteText(part));
    std::string key = part.substr(0, eq), text = part.substr(eq + 1);
    // strtod rather than from_chars: the browser build's standard library has no floating-point
    // from_chars. Like from_chars, no leading blanks or '+' and the whole text must be the number.
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so a stale ERANGE would
    // reject a good number.
    errno = 0;
    // Refused forms leave end null, which never equals the end of the text, so the check below
    // rejects them. For "0.5s" strtod stops at the s, one short of the end, and that fails too.
    double v = text.empty() || std::isspace(static_cast<unsigned char>(text[0])) || text[0] == '+'
                   ? 0
                   : std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || errno == ERANGE)
      throw std::invalid_argument("--ads: " + printable(key, 60) + ": " + quoteText(text) + " is not a number");
    bool known = false;
    try {
      known = setNumber(*this, key, v);
    } catch (const std::invalid_argument& e) {
      throw std::invalid_argument(std::string("--ads: ") + e.what());
    }
    if (!known) throw std::invalid_argument("--ads: unknown setting " + quoteText(key) + " (known: " + kKnown + ")");
  }
  if (!any) throw std::invalid_argument("--ads: expected key=value[,key=value...]");
}

}  // namespace engine::ads
