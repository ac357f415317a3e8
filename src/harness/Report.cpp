/*
 * Collects the state of a world and the figures of its run into one JSON object. Each section is
 * read from its own part of the world, such as objects, message counts, prefs, texts, layout or
 * ads, and stored under a fixed key. The registered extensions run last on the nearly finished
 * report, so they can build on the sections already there.
 */
#include "harness/Report.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/ads/AdsSdk.h"
#include "engine/app/ReportExtensions.h"
#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "engine/gui/GuiLayout.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/UiWidgets.h"

namespace engine {

nlohmann::json BuildReport(World& world, const RunFigures& f) {
  nlohmann::json r;
  r["frames"] = f.frames;
  r["physics_ticks"] = f.physicsTicks;
  r["game_time"] = f.gameTime;
  r["wall_ms"] = f.wallMs;
  r["scene"] = f.scene;
  nlohmann::json byTag = nlohmann::json::object();
  // Inactive objects and those about to be destroyed are left out here, while objects_alive below
  // takes the size of the whole list, so the tag counts can add up to less.
  for (GameObject* g : world.objects())
    if (g->activeInHierarchy() && !g->destroyPending()) byTag[g->tag()] = byTag.value(g->tag(), 0) + 1;
  r["objects_by_tag"] = byTag;
  r["objects_alive"] = world.objects().size();
  r["objects_created"] = world.objectsCreated();
  nlohmann::json logs = nlohmann::json::object();
  for (auto& [line, n] : world.log.counts()) logs[line] = n;
  r["log_counts"] = logs;
  // A message that was never counted gives an empty object, so readers find the key in either
  // case.
  auto stat = [&](const char* name) {
    nlohmann::json j = nlohmann::json::object();
    auto it = world.messageStats().find(name);
    if (it != world.messageStats().end())
      for (auto& [tag, n] : it->second) j[tag] = n;
    return j;
  };
  // This assignment replaces the whole "stats" object, so the first-time entries must be added
  // after it.
  r["stats"] = {{"damage_messages_by_tag", stat("ApplyDamage")}, {"deaths_by_tag", stat("OnDead")}};
  nlohmann::json firstHit = nlohmann::json::object();
  if (auto it = world.messageFirstTimes().find("ApplyDamage"); it != world.messageFirstTimes().end())
    for (auto& [tag, t] : it->second) firstHit[tag] = t;
  r["stats"]["first_damage_time_by_tag"] = firstHit;
  nlohmann::json firstDeath = nlohmann::json::object();
  if (auto it = world.messageFirstTimes().find("OnDead"); it != world.messageFirstTimes().end())
    for (auto& [tag, t] : it->second) firstDeath[tag] = t;
  r["stats"]["first_death_time_by_tag"] = firstDeath;
  nlohmann::json prefs = nlohmann::json::object();
  for (auto& [k, v] : world.prefs().list()) prefs[k] = v;
  r["prefs"] = prefs;
  nlohmann::json ui = nlohmann::json::object();
  for (auto& [name, text] : ui::activeTexts(world)) ui[name] = text;
  r["ui"] = ui;
  const ScreenState& screen = world.screen;
  // Braces holding only name and value pairs become a JSON object; the four bare numbers of "safe"
  // become an array.
  r["screen"] = {{"w", screen.deviceWidth},
                 {"h", screen.deviceHeight},
                 {"density", screen.density},
                 {"logical", {{"w", screen.width}, {"h", screen.height}, {"scale", screen.scale}}},
                 {"safe", {screen.safe.left, screen.safe.top, screen.safe.right, screen.safe.bottom}}};
  nlohmann::json gui = nlohmann::json::array();
  for (const gui::Element& e : gui::layout(world)) {
    // Two decimals: enough for a layout check, short enough to read.
    auto px = [](float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; };
    // px rounds in double: 12.3456 is written as 12.35, where a float would print a tail of stray
    // digits.
    nlohmann::json j = {{"kind", e.kind},
                        {"rect", {px(e.rect.x), px(e.rect.y), px(e.rect.width), px(e.rect.height)}},
                        {"owner", e.owner},
                        {"tap", e.tap}};
    // Text and font size appear only where the element has them, so readers must treat both keys
    // as optional.
    if (!e.text.empty()) j["text"] = e.text;
    if (e.fontPx > 0) j["font_px"] = px(e.fontPx);
    gui.push_back(std::move(j));
  }
  r["gui"] = std::move(gui);
  nlohmann::json ads = nlohmann::json::object();
  world.ads().report(ads);
  r["ads"] = ads;
  r["sounds_played"] = world.slot<AudioQueue>().total();
  // The URL lists are likewise absent when empty.
  if (!world.app.openedUrls.empty()) r["opened_urls"] = world.app.openedUrls;
  if (!world.app.rejectedUrls.empty()) r["rejected_urls"] = world.app.rejectedUrls;
  for (auto& ext : ReportExtensions()) ext(world, r);
  return r;
}

}  // namespace engine
