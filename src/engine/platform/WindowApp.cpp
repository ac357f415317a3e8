// The window mode: an SDL window with the GL renderer, the GUI painter, the audio mixer and SDL
// input around World::frame. The simulation runs exactly as headless; the window only reads it,
// except for the input it feeds in and the trail points it keeps for drawing.
#include "engine/platform/WindowApp.h"

#include "engine/gfx/gl_api.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/ProcessClock.h"
#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/audio/mixer/audio_bridge.h"
#include "engine/audio/mixer/audio_mixer.h"
#include "engine/platform/browser_frame.h"
#include "engine/platform/browser_page.h"
#include "engine/platform/frame_pacer.h"
#include "engine/platform/frame_time_stats.h"
#include "engine/platform/gl_window.h"
#include "engine/gfx/gpu_textures.h"
#include "engine/gui/painter/gui_context.h"
#include "engine/gui/painter/gui_draw.h"
#include "engine/gfx/program_cache.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/scene_draw.h"
#include "engine/gfx/screenshot.h"
#include "engine/platform/sdl_input.h"
#include "engine/audio/mixer/sound_library.h"
#include "engine/platform/start_worker.h"
#include "engine/gfx/texture_library.h"
#include "engine/visual/Camera.h"

namespace engine::window {

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

ViewMetrics Metrics(const GlWindow& w) {
  ViewMetrics m;
  w.DrawableSize(&m.drawableW, &m.drawableH);
  w.WindowSize(&m.windowW, &m.windowH);
  return m;
}

}  // namespace

void registerAssetInfo() {
  // Sizes known without painting are recorded now; the other pictures and every sound are made
  // the first time their size or length is asked for, so a start does not pay for all of them.
  for (const TextureEntry& e : TextureTable())
    if (e.width > 0) engine::Texture::setSize(std::string(e.name), e.width, e.height);
  engine::Texture::setSizeSource([](std::string_view name, int* w, int* h) {
    const Image* img = FindImage(name);
    if (img) *w = img->width, *h = img->height;
    return img != nullptr;
  });
  engine::AudioClip::setLengthSource([](std::string_view name, float* seconds) {
    const SoundClip* c = FindSound(name);
    if (c) *seconds = c->Seconds();
    return c != nullptr;
  });
}

bool probe() {
  GlWindow w;
  WindowOptions o;
  o.width = 64;
  o.height = 64;
  o.hidden = true;
  o.vsync = false;
  return w.Create(o, nullptr);
}

int run(World& world, const WindowConfig& cfg, const SessionHooks& hooks, WindowStats& stats) noexcept {
  // Before anything reads a texture's size or a clip's length, the scene load below included.
  registerAssetInfo();
  // The start scene and the GUI's fonts need no window: they are made on another thread while
  // this one opens the window and the GL driver loads, most of a windowed start. Until Wait()
  // this thread touches neither the world nor ImGui.
  WindowOptions o;
  o.width = cfg.width;
  o.height = cfg.height;
  o.fullscreen = cfg.fullscreen;
  o.vsync = !cfg.unpaced;
  o.rasterThreads = cfg.rasterThreads;
  // Scripted and timed runs keep the asked screen size in pixels, so touch zones match headless.
  o.highDpi = !cfg.deterministic;
  // Set before the start thread exists and put back once it is joined.
  std::optional<RasterThreadsEnv> rasterThreads(std::in_place, o);
  std::string loadError;
  GuiFonts fonts;
  StartWorker startWork([&] {
    if (hooks.load) {
      try {
        loadError = hooks.load();
      } catch (const std::exception& e) {
        loadError = e.what();
      }
    }
    // The pictures the scene names, which its first frames draw (the HUD). Its sounds wait for
    // their first use: most of them play later or never, and made now they would only add memory.
    for (const std::string& name : NamedTextures::take()) FindImage(name);
    fonts = GuiFonts::Build();
  });
  // A scene that will not load is the first thing to report, as when it loads before the window.
  auto fail = [&](const std::string& message) {
    startWork.Wait();
    std::cerr << "corvane: " << (loadError.empty() ? message : loadError) << '\n';
    return loadError.empty() ? 1 : 2;
  };

  // The device's back key arrives as a key event instead of closing the app.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  GlWindow window;
  std::string err;
  if (!window.Create(o, &err)) return fail(err + "; --headless runs without a window");
  program_cache::SetDirectory(cfg.programCacheDir);
  Renderer renderer;
  if (!renderer.Init(&err)) return fail("the renderer did not start: " + err);
  startWork.Wait();
  rasterThreads.reset();
  if (!loadError.empty()) return fail("");
  GuiContext gui;
  std::string warning;
  if (!gui.Init(window.Sdl(), window.Context(), std::move(fonts), &err, &warning)) return fail(err);
  if (!warning.empty()) std::cerr << "corvane: " << warning << '\n';
  TextureCache textures;

  // Sound is optional: no device (or a driver that will not open) means a silent game.
  bool audioUp = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  AudioMixer mixer;
  if (audioUp) mixer.Open();
  AudioBridge audio(mixer);
  world.slot<engine::AudioQueue>().keepForMixer(true);

  SdlInput input;
  input.Open();
  if (!cfg.deterministic) input.Begin(world.input());
  engine::Application::setUrlOpener([](const std::string& url) { SDL_OpenURL(url.c_str()); });
  browser::Attach(world);

  SceneDrawer scene(renderer);
  GuiPainter painter(gui, textures);
  DrawList list;

  ViewMetrics vm = Metrics(window);
  world.screen.width = vm.drawableW;
  world.screen.height = vm.drawableH;

  FrameTimeStats frameMs;
  double simTotal = 0, renderTotal = 0, guiTotal = 0, renderInFrame = 0;
  Vector3 listenerPos{}, listenerRight{1, 0, 0};

  // The renderer's step in the frame; it holds this function's locals, so it leaves the world's
  // services however this function ends.
  struct RenderStep final : Service {
    std::function<void()> draw;
    void render(World&) override { draw(); }
  } renderStep;
  renderStep.draw = [&] {
    auto t0 = Clock::now();
    engine::Camera* cam = scene.Build(world, vm.drawableW, vm.drawableH, list);
    if (cam) {
      renderer.Render(list, vm.drawableW, vm.drawableH);
      listenerPos = list.camera.position;
      const Matrix4x4& v = list.camera.view;
      listenerRight = {v.at(0, 0), v.at(0, 1), v.at(0, 2)};
    } else {
      // No camera renders: an empty, dark screen under the GUI, as in any engine.
      glViewport(0, 0, vm.drawableW, vm.drawableH);
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    engine::Camera::setCurrent(nullptr);
    audio.Update(world, listenerPos, listenerRight);
    // No glFinish here: software GL would then rasterise the scene and the GUI as two passes over
    // the framebuffer. The drawing itself happens at the swap, which counts as render time.
    renderInFrame = MsSince(t0);
  };
  struct Registered {
    World& w;
    Service& s;
    ~Registered() { w.removeService(s); }
  } registered{world, renderStep};
  world.addService(renderStep);

  FramePacer pacer(DisplayHz(window.Sdl()), window.VsyncTaken(), !cfg.unpaced);
  auto runStart = Clock::now();
  auto last = runStart;
  bool quit = false;
  long long frames = 0;
  const bool atEnd = !cfg.screenshotFile.empty() && !cfg.screenshotAt;
  auto saveShot = [&] {
    std::string e;
    if (SaveScreenshot(cfg.screenshotFile, vm.drawableW, vm.drawableH, &e))
      stats.screenshotSaved = true;
    else
      std::cerr << "corvane: screenshot: " << e << '\n';
  };

  while (!quit) {
    auto frameStart = Clock::now();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) quit = true;
      if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) quit = true;
      if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) vm = Metrics(window);
      input.Handle(e, world.input(), vm);
    }
    if (quit) break;
    vm = Metrics(window);
    world.screen.width = vm.drawableW;
    world.screen.height = vm.drawableH;

    double real = std::chrono::duration<double>(frameStart - last).count();
    last = frameStart;
    double dt = cfg.deterministic ? 1.0 / 60.0 : std::clamp(real, 0.0, 0.1);
    if (frames == 0 && !cfg.deterministic) dt = 1.0 / 60.0;
    if (auto tilt = browser::MotionTilt()) input.SetSensorTilt(*tilt);
    input.Frame(world.input(), static_cast<float>(dt), window.Sdl());
    if (hooks.beforeFrame) hooks.beforeFrame(world.time.unscaledTime + dt);

    auto simStart = Clock::now();
    renderInFrame = 0;
    world.frame(dt);
    double frameWork = MsSince(simStart);
    simTotal += frameWork - renderInFrame;
    renderTotal += renderInFrame;

    auto guiStart = Clock::now();
    int mx = 0, my = 0;
    Uint32 buttons = SDL_GetMouseState(&mx, &my);
    engine::Vector2 p = SdlInput::FromWindow(static_cast<float>(mx), static_cast<float>(my), vm);
    Pointer pointer{{p.x, static_cast<float>(vm.drawableH) - p.y}, (buttons & SDL_BUTTON_LMASK) != 0};
    float pixelScale = vm.drawableW > 0 ? static_cast<float>(vm.windowW) / static_cast<float>(vm.drawableW) : 1.0f;
    gui.BeginFrame();
    painter.Draw(world, pixelScale, pointer);
    gui.EndFrame();
    guiTotal += MsSince(guiStart);

    if (!stats.screenshotSaved && !cfg.screenshotFile.empty() && cfg.screenshotAt &&
        world.time.time + 1e-9 >= *cfg.screenshotAt)
      saveShot();
    bool stop = hooks.shouldStop && hooks.shouldStop();
    if (stop && atEnd) saveShot();
    auto swapStart = Clock::now();
    window.Swap();
    renderTotal += MsSince(swapStart);
    pacer.AfterSwap();
    // What a player waits from launching the game to its first frame.
    if (frames == 0) stats.firstFrameMs = engine::MsSinceProcessStart();
    ++frames;
    frameMs.Add(MsSince(frameStart));
    if (stop) break;
    browser::HandOverFrame();
  }

  browser::Detach();
  audio.StopAll();
  mixer.Close();
  if (audioUp) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  input.Close();
  scene.Clear();
  textures.Shutdown();
  gui.Shutdown();
  renderer.Shutdown();

  double seconds = std::chrono::duration<double>(Clock::now() - runStart).count();
  stats.fps = seconds > 0 ? static_cast<double>(frames) / seconds : 0;
  stats.frameMsP50 = frameMs.Percentile(0.5);
  stats.frameMsP95 = frameMs.Percentile(0.95);
  if (frames > 0) {
    stats.simMs = simTotal / static_cast<double>(frames);
    stats.renderMs = renderTotal / static_cast<double>(frames);
    stats.guiMs = guiTotal / static_cast<double>(frames);
  }
  if (cfg.screenshotAt && !cfg.screenshotFile.empty() && !stats.screenshotSaved)
    std::cerr << "corvane: the run ended before game time " << *cfg.screenshotAt << "; no screenshot was taken\n";
  return 0;
}

}  // namespace engine::window
