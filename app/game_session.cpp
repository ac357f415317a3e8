#include "game_session.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

#include "engine/assets/AssetSource.h"
#include "engine/ads/HouseAdNetwork.h"
#include "harness/InputRecorder.h"
#include "harness/InputScript.h"
#include "harness/Report.h"
#include "harness/Trace.h"
#include "engine/core/Printable.h"
#include "engine/core/World.h"
#include "engine/visual/RenderScale.h"
#include "engine/input/Input.h"
#include "engine/loop/RunLoop.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/SceneLoader.h"
#include "engine/platform/WindowApp.h"
#include "harness/ChaseBot.h"
#include "harness/NoviceBot.h"
#include "game/ControlBindings.h"
#include "game/ControlMap.h"
#include "engine/platform/browser_page.h"
#include "extras/FreeCamera.h"

namespace {

bool writeTo(const std::string& target, const std::string& text) {
  if (target == "-") {
    std::cout << text << std::endl;
    return true;
  }
  std::ofstream f(target);
  if (!f) return false;
  f << text << '\n';
  return static_cast<bool>(f);
}

// Linked shader programs can always be made again, so they go to the XDG cache home; a run given
// its own --data-dir keeps them there instead, apart from every other run.
std::string ProgramCacheDir(const CliOptions& o) {
  namespace fs = std::filesystem;
  if (!o.dataDir.empty()) return (fs::path(o.dataDir) / "programs").string();
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  if (xdg && *xdg && fs::path(xdg).is_absolute()) return (fs::path(xdg) / "corvane" / "programs").string();
  const char* home = std::getenv("HOME");
  if (home && *home) return (fs::path(home) / ".cache" / "corvane" / "programs").string();
  return {};
}

}  // namespace

int RunGameSession(const CliOptions& given) noexcept {
  using clock = std::chrono::steady_clock;
  auto wallStart = clock::now();
  engine::window::browser::Mark("main");

  // A recording played back starts as it was made: its scene, seed and screen, unless the
  // command line says otherwise.
  CliOptions o = given;
  if (!o.inputFile.empty()) {
    try {
      if (std::optional<engine::RecordingHeader> h = engine::ReadRecordingHeader(o.inputFile)) {
        if (!o.sceneGiven && !h->scene.empty()) o.scene = h->scene;
        if (!o.seed && h->seed) o.seed = h->seed;
        if (!o.screenGiven && h->screenWidth && h->screenHeight) {
          o.screenWidth = *h->screenWidth;
          o.screenHeight = *h->screenHeight;
          if (h->density) o.screenDensity = *h->density;
        }
      }
    } catch (const std::exception& e) {
      std::cerr << "corvane: " << e.what() << '\n';
      return 2;
    }
  }

  engine::World world;
  world.screen.setDevice(o.screenWidth, o.screenHeight, o.screenDensity > 0 ? o.screenDensity : 1.0f);
  world.slot<engine::RenderScaleChoice>().runOverride = o.renderScale;
  world.log.setEcho(o.verbose);
  if (o.seed) world.random.seed_(*o.seed);
  if (!o.assetDir.empty()) world.scenes().setAssetDir(o.assetDir);

  std::string dataDir = o.dataDir.empty() ? engine::PrefsStore::defaultDataDir() : o.dataDir;
  world.setPrefs(std::make_unique<engine::PrefsStore>(dataDir, [&world](const std::string& line) {
    std::cerr << engine::printable(line) << '\n';
    world.log.write(line);
  }));
  engine::window::browser::Mark("prefs");

  // The house ad network: its data file, this run's override, the run's seed and its own state
  // file beside the saved settings.
  {
    auto network = std::make_unique<engine::ads::HouseAdNetwork>();
    engine::ads::NetworkSettings settings;
    std::string file = world.scenes().assetDir() + "/ads/network.json";
    try {
      if (engine::assets::ReadWholeFile(file)) settings = engine::ads::NetworkSettings::load(file);
      if (!o.adsOverride.empty()) settings.override(o.adsOverride);
    } catch (const std::exception& e) {
      std::cerr << "corvane: " << e.what() << '\n';
      return 2;
    }
    network->configure(settings);
    if (o.seed) network->seed(*o.seed);
    if (world.prefs().persistent()) network->setStateFile(world.prefs().dataDir() + "/adnetwork.json");
    world.setAds(std::move(network));
  }

  engine::InputScript script;
  if (!o.inputFile.empty()) {
    try {
      script = engine::InputScript::load(o.inputFile);
    } catch (const std::exception& e) {
      std::cerr << "corvane: " << e.what() << '\n';
      return 2;
    }
  }

  std::unique_ptr<CorvaneKit::ChaseBot> bot;
  if (o.bot == "chase") bot = std::make_unique<CorvaneKit::ChaseBot>();
  if (o.bot == "novice") bot = std::make_unique<CorvaneKit::NoviceBot>(o.seed.value_or(1));

  // Every input the world's input state is fed from here on, frame by frame.
  std::unique_ptr<engine::InputRecorder> recorder;
  if (!o.recordFile.empty()) {
    engine::RecordingHeader h;
    h.scene = o.scene;
    h.seed = o.seed ? *o.seed : engine::RandomSource::kDefaultSeed;
    h.screenWidth = o.screenWidth;
    h.screenHeight = o.screenHeight;
    if (o.screenDensity > 0) h.density = o.screenDensity;
    h.bot = o.bot;
    try {
      recorder = std::make_unique<engine::InputRecorder>(o.recordFile, h);
    } catch (const std::exception& e) {
      std::cerr << "corvane: " << e.what() << '\n';
      return 2;
    }
    world.input().setObserver(recorder.get());
  }
  struct DetachRecorder {
    engine::World& world;
    ~DetachRecorder() { world.input().setObserver(nullptr); }
  } detachRecorder{world};
  // The free camera's own input: in a replay played in a window, the devices drive the camera
  // and the script alone drives the game.
  engine::InputState cameraInput;

  std::ofstream traceFile;
  std::unique_ptr<engine::Trace> trace;
  if (!o.traceNames.empty()) {
    std::ostream* out = &std::cout;
    if (!o.traceOut.empty() && o.traceOut != "-") {
      traceFile.open(o.traceOut);
      if (!traceFile) {
        std::cerr << "corvane: cannot write the trace to " << engine::quoteText(o.traceOut, 200) << '\n';
        return 2;
      }
      out = &traceFile;
    }
    trace = std::make_unique<engine::Trace>(o.traceNames, *out);
  }
  // The trace writes a line per object after every fixed step's contacts.
  struct TraceStep final : engine::Service {
    engine::Trace* trace = nullptr;
    void afterFixedStep(engine::World& w) override {
      if (trace) trace->write(w);
    }
  } traceStep;
  traceStep.trace = trace.get();
  if (trace) world.addService(traceStep);

  // The start scene, before any window: a scene that will not load is the first thing to report.
  auto loadScene = [&world, &scene = o.scene] {
    try {
      world.scenes().loadNow(scene);
      return true;
    } catch (const std::exception& e) {
      std::cerr << "corvane: " << e.what() << '\n';
      return false;
    }
  };

  engine::RunLoop loop;
  // A press whose button never showed ends the run: the rest of the script would act on the
  // wrong screen.
  std::string scriptFailure;
  loop.beforeFrame = [&](double now) {
    try {
      script.feed(now, world);
    } catch (const engine::InputScriptFailure& e) {
      scriptFailure = e.what();
      world.app.quit = true;
      return false;
    }
    if (bot) bot->feed(world, world.input());
    if (recorder) recorder->flush(now);
    return true;
  };
  // Headless and timed window runs both take fixed 1/60 s frames, so S seconds are S × 60 frames.
  if (o.seconds) loop.frameLimit = static_cast<long long>(*o.seconds * 60.0 + 0.5);
  engine::window::WindowStats stats;
  auto buildReport = [&] {
    engine::RunFigures f;
    f.frames = loop.frames();
    f.physicsTicks = world.time.fixedStepCount;
    f.gameTime = world.time.time;
    f.wallMs = std::chrono::duration<double, std::milli>(clock::now() - wallStart).count();
    f.scene = world.scenes().active().name;
    return engine::BuildReport(world, f);
  };
  if (o.headless) {
    if (!loadScene()) return 2;
    if (o.freeCamera) extras::AttachFreeCamera(world);
    loop.run(world);
  } else {
    // Keyboards and controllers play through the control map (a window has them; input scripts
    // and headless runs never pass through it). The player's own copy of the file wins.
    try {
      const std::string file = CorvaneKit::ControlBindings::Locate(world.scenes().assetDir(), world.prefs().persistent() ? world.prefs().dataDir() : "");
      world.input().setMapper(std::make_unique<CorvaneKit::ControlMap>(CorvaneKit::ControlBindings::Load(file)));
    } catch (const std::exception& e) {
      std::cerr << "corvane: " << e.what() << '\n';
      return 2;
    }
    if (!loadScene()) return 2;
    engine::window::browser::Mark("scene");
    if (o.freeCamera) {
      if (!o.inputFile.empty()) extras::FreeCameraInput::setSource(world, &cameraInput);
      extras::AttachFreeCamera(world);
    }
    engine::window::WindowConfig cfg;
    cfg.width = o.screenWidth;
    cfg.height = o.screenHeight;
    cfg.density = o.screenDensity;
    cfg.fullscreen = o.fullscreen;
    cfg.unpaced = o.unpaced;
    cfg.rasterThreads = o.rasterThreads;
    // A recording needs fixed frames too, so that its replay steps the same way; a person
    // playing for one still gets the control map's start of play.
    cfg.deterministic = o.seconds || !o.inputFile.empty() || bot || !o.traceNames.empty() || !o.screenshotFile.empty() ||
                        recorder;
    cfg.interactive = recorder && o.inputFile.empty() && !bot;
    if (o.freeCamera && !o.inputFile.empty()) cfg.deviceInput = &cameraInput;
    cfg.screenshotFile = o.screenshotFile;
    cfg.screenshotAt = o.screenshotAt;
    cfg.programCacheDir = ProgramCacheDir(o);
    engine::window::WindowHost window;
    if (int code = window.open(world, cfg); code != 0) return code;
    engine::window::browser::Mark("window");
    // A page in a browser reads the report while the game runs (it never exits by itself).
    engine::window::browser::SetReportSource([&] {
      nlohmann::json r = buildReport();
      r["running"] = true;
      r["time_scale"] = world.time.timeScale;
      double seconds = std::chrono::duration<double>(clock::now() - wallStart).count();
      r["fps"] = seconds > 0 ? static_cast<double>(loop.frames()) / seconds : 0.0;
      return r.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    });
    loop.run(world, window);
    stats = window.close();
    engine::window::browser::SetReportSource(nullptr);  // it holds this function's locals
  }

  if (!o.reportFile.empty() || engine::window::browser::InBrowser()) {
    nlohmann::json report = buildReport();
    if (!o.headless) {
      report["fps"] = stats.fps;
      report["frame_ms"] = {{"p50", stats.frameMsP50}, {"p95", stats.frameMsP95}};
      report["frame_split_ms"] = {{"simulation", stats.simMs}, {"render", stats.renderMs}, {"gui", stats.guiMs}};
      report["first_frame_ms"] = stats.firstFrameMs;
      report["scene_resolution"] = {{"w", stats.sceneW}, {"h", stats.sceneH}};
      report["draw_calls"] = {{"p50", stats.drawCallsP50}};
    }
    // Keys and log lines may hold bytes that are not UTF-8; replace them rather than fail at exit.
    std::string text = report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    if (engine::window::browser::InBrowser()) {
      report["running"] = false;
      engine::window::browser::SetReportSource(
          [final = report.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)] { return final; });
    }
    if (!o.reportFile.empty() && !writeTo(o.reportFile, text)) {
      std::cerr << "corvane: cannot write the report to " << engine::quoteText(o.reportFile, 200) << '\n';
      return 2;
    }
  }
  if (!scriptFailure.empty()) {
    std::cerr << "corvane: " << scriptFailure << '\n';
    return 1;
  }
  return 0;
}
