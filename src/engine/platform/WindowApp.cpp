// The window mode: an SDL window with the GL renderer, the GUI painter, the audio mixer and SDL
// input around the run loop's frames. The simulation runs exactly as headless; the window only reads it,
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
#include "engine/app/Lifecycle.h"
#include "engine/app/ProcessClock.h"
#include "engine/audio/Audio.h"
#include "engine/core/Printable.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/audio/mixer/audio_bridge.h"
#include "engine/audio/mixer/audio_mixer.h"
#include "engine/platform/browser_frame.h"
#include "engine/platform/browser_page.h"
#include "engine/platform/browser_scene_canvas.h"
#include "engine/platform/frame_pacer.h"
#include "engine/platform/frame_time_stats.h"
#include "engine/platform/gl_window.h"
#include "engine/gfx/gl_program.h"
#include "engine/gfx/gpu_textures.h"
#include "engine/gui/painter/gui_context.h"
#include "engine/gui/painter/gui_draw.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/scene_draw.h"
#include "engine/gfx/scaled_target.h"
#include "engine/gfx/screenshot.h"
#include "engine/platform/sdl_input.h"
#include "engine/platform/stderr_capture.h"
#include "engine/platform/vibration_out.h"
#include "engine/visual/Camera.h"
#include "engine/visual/RenderScale.h"

namespace engine::window {

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// The drawable and its logical screen. Without a density given, the display's: drawable pixels a
// window unit (a high-DPI desktop, a browser's devicePixelRatio), else 1.
ViewMetrics Metrics(const GlWindow& w, float density) {
  ViewMetrics m;
  w.DrawableSize(&m.drawableW, &m.drawableH);
  w.WindowSize(&m.windowW, &m.windowH);
  if (density <= 0) density = m.windowW > 0 ? static_cast<float>(m.drawableW) / static_cast<float>(m.windowW) : 1.0f;
  m.screen.setDevice(m.drawableW, m.drawableH, density, browser::SafeAreaInsets(m.drawableW, m.windowW));
  return m;
}

}  // namespace

bool probe() {
  GlWindow w;
  WindowOptions o;
  o.width = 64;
  o.height = 64;
  o.hidden = true;
  o.vsync = false;
  return w.Create(o, nullptr);
}

struct WindowHost::Parts {
  Parts(World& w, const WindowConfig& c) : world(w), cfg(c) {}

  // The renderer's step in the frame: the scene, then the mixer with the camera's ears.
  struct RenderStep final : Service {
    Parts* p = nullptr;
    void render(World&) override { p->render(); }
  };

  void render() {
    auto t0 = Clock::now();
    // Phones draw the scene at a lower resolution and stretch it; the GUI keeps the full one.
    const float k = engine::currentRenderScale(world);
    int rw = vm.drawableW, rh = vm.drawableH;
    bool scaled = false;
    const bool ownCanvas = sceneCanvas->IsOpen();
    if (k < 0.999f) {
      rw = std::max(1, static_cast<int>(std::lround(static_cast<float>(vm.drawableW) * k)));
      rh = std::max(1, static_cast<int>(std::lround(static_cast<float>(vm.drawableH) * k)));
    }
    if (ownCanvas) {
      sceneCanvas->Use(rw, rh);
    } else if (rw != vm.drawableW || rh != vm.drawableH || !windowDepth) {
      scaled = target->Begin(rw, rh);
      if (!scaled) rw = vm.drawableW, rh = vm.drawableH;
    }
    stats.sceneW = rw;
    stats.sceneH = rh;
    engine::Camera* cam = scene->Build(world, rw, rh, list);
    if (cam) {
      renderer->Render(list, rw, rh);
      drawCalls.push_back(renderer->Stats().drawCalls);
      listenerPos = list.camera.position;
      const Matrix4x4& v = list.camera.view;
      listenerRight = {v.at(0, 0), v.at(0, 1), v.at(0, 2)};
    } else {
      // No camera renders: an empty, dark screen under the GUI, as in any engine.
      glViewport(0, 0, rw, rh);
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    if (scaled) target->Present(vm.drawableW, vm.drawableH);
    if (ownCanvas) {
      // The GUI's framebuffer starts each frame transparent over the scene's canvas.
      sceneCanvas->Release();
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glViewport(0, 0, vm.drawableW, vm.drawableH);
      glClearColor(0, 0, 0, 0);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    engine::Camera::setCurrent(nullptr);
    // The first frame goes to the screen without waiting for clips to decode (the menu's music held
    // the page's first frame 20 ms): the events wait in the queue and sound from the second frame.
    if (frames > 0) audio->Update(world, listenerPos, listenerRight);
    // No glFinish here: software GL would then rasterise the scene and the GUI as two passes over
    // the framebuffer. The drawing itself happens at the swap, which counts as render time.
    renderInFrame = MsSince(t0);
  }

  void saveShot() {
    std::string e;
    if (SaveScreenshot(cfg.screenshotFile, vm.drawableW, vm.drawableH, &e))
      stats.screenshotSaved = true;
    else
      std::cerr << "corvane: screenshot: " << e << '\n';
  }

  World& world;
  WindowConfig cfg;
  // Made in this order while opening, and freed in the reverse one.
  std::optional<browser::SceneCanvas> sceneCanvas;  ///< the renderer's context when open
  std::optional<GlWindow> window;
  std::optional<Renderer> renderer;
  std::optional<ScaledTarget> target;
  std::optional<GuiContext> gui;
  std::optional<TextureCache> textures;
  bool audioUp = false;
  std::optional<AudioMixer> mixer;
  std::optional<AudioBridge> audio;
  std::optional<SdlInput> input;
  VibrationOut vibration;
  std::optional<SceneDrawer> scene;
  std::optional<GuiPainter> painter;
  DrawList list;
  std::optional<FramePacer> pacer;
  RenderStep renderStep;
  bool running = false;  ///< open succeeded: close() has everything to shut down

  ViewMetrics vm;
  bool windowDepth = true;  ///< the window's framebuffer has a depth buffer for the scene
  FrameTimeStats frameMs;
  std::vector<int> drawCalls;  ///< per rendered frame
  double simTotal = 0, renderTotal = 0, guiTotal = 0, renderInFrame = 0;
  Vector3 listenerPos{}, listenerRight{1, 0, 0};
  Clock::time_point runStart, last, frameStart;
  long long frames = 0;
  bool shotAtEnd = false;
  WindowStats stats;
};

WindowHost::WindowHost() = default;

WindowHost::~WindowHost() { close(); }

int WindowHost::open(World& world, const WindowConfig& cfg) noexcept {
  close();
  p_ = std::make_unique<Parts>(world, cfg);
  Parts& p = *p_;
  WindowOptions o;
  o.width = cfg.width;
  o.height = cfg.height;
  o.fullscreen = cfg.fullscreen;
  o.vsync = !cfg.unpaced;
  o.rasterThreads = cfg.rasterThreads;
  // Scripted and timed runs keep the asked screen size in pixels (screenshots of that size). A page
  // always takes its device pixels: the logical screen, and with it every touch zone, has the same
  // size at any density, so scripts still play as headless.
  o.highDpi = !cfg.deterministic || browser::InBrowser();
  GuiFonts fonts = GuiFonts::Build();
  browser::Mark("fonts");
  // Set while the GL driver loads, which reads it, and put back after.
  std::optional<RasterThreadsEnv> rasterThreads(std::in_place, o);
  auto fail = [](const std::string& message) {
    std::cerr << "corvane: " << message << '\n';
    return 1;
  };

  // The device's back key arrives as a key event instead of closing the app.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  p.sceneCanvas.emplace();
  o.guiOverlay = p.sceneCanvas->Open();
  p.window.emplace();
  std::string err;
  if (!p.window->Create(o, &err)) return fail(err + "; --headless runs without a window");
  browser::Mark("gl context");
  p.renderer.emplace();
  p.sceneCanvas->Use();
  const bool rendererUp = p.renderer->Init(&err, cfg.programCacheDir);
  p.sceneCanvas->Release();
  if (!rendererUp) return fail("the renderer did not start: " + err);
  // A page whose canvas was made for the GUI alone (no depth) when its scene canvas then failed:
  // the scene draws offscreen, with a depth buffer of its own, at any scale.
  if (browser::InBrowser() && !p.sceneCanvas->IsOpen()) {
    GLint bits = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &bits);
    p.windowDepth = bits > 0;
  }
  browser::Mark("renderer");
  p.target.emplace();
  rasterThreads.reset();
  p.gui.emplace();
  std::string warning;
  if (!p.gui->Init(p.window->Sdl(), p.window->Context(), std::move(fonts), &err, &warning, cfg.programCacheDir))
    return fail(err);
  if (!warning.empty()) std::cerr << "corvane: " << warning << '\n';
  // Every program of the first frames is built; later ones come one at a time, as first needed.
  ReleaseShaderCompiler();
  p.textures.emplace();
  browser::Mark("gui");

  // Sound is optional: no device (or a driver that will not open) means a silent game. The
  // drivers' own lines about looking for one go to the log, not the terminal.
  {
    StderrCapture driverLines;
    p.audioUp = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    p.mixer.emplace();
    const bool sound = p.audioUp && p.mixer->Open();
    const std::string held = driverLines.finish();
    if (!sound) {
      world.log.write("no audio device: running silent");
    } else {
      size_t start = 0;
      while (start < held.size()) {
        size_t end = held.find('\n', start);
        if (end == std::string::npos) end = held.size();
        if (end > start) world.log.write("AUDIO: " + printable(std::string_view(held).substr(start, end - start), 300));
        start = end + 1;
      }
    }
  }
  p.audio.emplace(*p.mixer);
  browser::Mark("audio");
  world.slot<AudioQueue>().keepForMixer(true);

  p.input.emplace();
  p.input->Open();
  if (!cfg.deterministic || cfg.interactive) p.input->Begin(cfg.deviceInput ? *cfg.deviceInput : world.input());
  engine::Application::setUrlOpener([](const std::string& url) { SDL_OpenURL(url.c_str()); });
  browser::Attach(world);

  p.scene.emplace(*p.renderer);
  p.painter.emplace(*p.gui, *p.textures);

  p.vm = Metrics(*p.window, cfg.density);
  world.screen = p.vm.screen;
  p.input->SetView(p.vm);

  p.renderStep.p = &p;
  world.addService(p.renderStep);
  p.running = true;
  p.pacer.emplace(DisplayHz(p.window->Sdl()), p.window->VsyncTaken(), !cfg.unpaced);
  p.runStart = Clock::now();
  p.last = p.runStart;
  p.shotAtEnd = !cfg.screenshotFile.empty() && !cfg.screenshotAt;
  return 0;
}

bool WindowHost::beginFrame(World& world, double& delta) {
  Parts& p = *p_;
  p.frameStart = Clock::now();
  bool quit = false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) quit = true;
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) quit = true;
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) p.vm = Metrics(*p.window, p.cfg.density);
    // A phone sends these when another app comes to the front (or a call) and when it leaves.
    if (e.type == SDL_APP_WILLENTERBACKGROUND || e.type == SDL_APP_DIDENTERBACKGROUND) Lifecycle::EnterBackground(world);
    if (e.type == SDL_APP_WILLENTERFOREGROUND || e.type == SDL_APP_DIDENTERFOREGROUND) Lifecycle::EnterForeground(world);
    p.input->Handle(e, p.cfg.deviceInput ? *p.cfg.deviceInput : world.input(), p.vm);
  }
  if (quit) return false;
  p.vm = Metrics(*p.window, p.cfg.density);
  world.screen = p.vm.screen;
  p.input->SetView(p.vm);

  double real = std::chrono::duration<double>(p.frameStart - p.last).count();
  p.last = p.frameStart;
  double dt = p.cfg.deterministic ? 1.0 / 60.0 : std::clamp(real, 0.0, 0.1);
  if (p.frames == 0 && !p.cfg.deterministic) dt = 1.0 / 60.0;
  if (auto tilt = browser::MotionTilt()) p.input->SetSensorTilt(*tilt);
  p.input->Frame(p.cfg.deviceInput ? *p.cfg.deviceInput : world.input(), static_cast<float>(dt), p.window->Sdl());
  p.renderInFrame = 0;
  delta = dt;
  return true;
}

void WindowHost::endFrame(World& world, double frameWorkMs, bool last) noexcept {
  Parts& p = *p_;
  p.simTotal += frameWorkMs - p.renderInFrame;
  if (p.frames == 0) browser::Mark("first scene drawn");
  p.renderTotal += p.renderInFrame;

  auto guiStart = Clock::now();
  int mx = 0, my = 0;
  Uint32 buttons = SDL_GetMouseState(&mx, &my);
  engine::Vector2 pos = SdlInput::FromWindow(static_cast<float>(mx), static_cast<float>(my), p.vm);
  Pointer pointer{{pos.x, static_cast<float>(p.vm.drawableH) - pos.y}, (buttons & SDL_BUTTON_LMASK) != 0};
  float pixelScale = p.vm.drawableW > 0 ? static_cast<float>(p.vm.windowW) / static_cast<float>(p.vm.drawableW) : 1.0f;
  p.vibration.play(world, p.input->Pads());
  p.gui->BeginFrame();
  p.painter->Draw(world, pixelScale, pointer);
  p.gui->EndFrame();
  p.guiTotal += MsSince(guiStart);
  if (p.frames == 0) browser::Mark("first gui drawn");

  if (!p.stats.screenshotSaved && !p.cfg.screenshotFile.empty() && p.cfg.screenshotAt &&
      world.time.time + 1e-9 >= *p.cfg.screenshotAt)
    p.saveShot();
  if (last && p.shotAtEnd) p.saveShot();
  auto swapStart = Clock::now();
  p.window->Swap();
  p.renderTotal += MsSince(swapStart);
  p.pacer->AfterSwap();
  // What a player waits from launching the game to its first frame.
  if (p.frames == 0) p.stats.firstFrameMs = engine::MsSinceProcessStart();
  ++p.frames;
  p.frameMs.Add(MsSince(p.frameStart));
  if (!last) browser::HandOverFrame();
}

WindowStats WindowHost::close() noexcept {
  if (!p_) return {};
  Parts& p = *p_;
  WindowStats stats = p.stats;
  if (p.running) {
    p.running = false;
    World& world = p.world;
    world.removeService(p.renderStep);
    browser::Detach();
    p.audio->StopAll();
    p.mixer->Close();
    if (p.audioUp) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    p.vibration.close();
    p.input->Close();
    p.sceneCanvas->Use();
    p.scene->Clear();
    p.sceneCanvas->Release();
    p.textures->Shutdown();
    p.target->Destroy();
    p.gui->Shutdown();
    p.sceneCanvas->Use();
    p.renderer->Shutdown();
    p.sceneCanvas->Release();
    p.sceneCanvas->Close();

    double seconds = std::chrono::duration<double>(Clock::now() - p.runStart).count();
    stats.fps = seconds > 0 ? static_cast<double>(p.frames) / seconds : 0;
    stats.frameMsP50 = p.frameMs.Percentile(0.5);
    stats.frameMsP95 = p.frameMs.Percentile(0.95);
    if (!p.drawCalls.empty()) {
      auto mid = p.drawCalls.begin() + static_cast<std::ptrdiff_t>(p.drawCalls.size() / 2);
      std::nth_element(p.drawCalls.begin(), mid, p.drawCalls.end());
      stats.drawCallsP50 = *mid;
    }
    if (p.frames > 0) {
      stats.simMs = p.simTotal / static_cast<double>(p.frames);
      stats.renderMs = p.renderTotal / static_cast<double>(p.frames);
      stats.guiMs = p.guiTotal / static_cast<double>(p.frames);
    }
    if (p.cfg.screenshotAt && !p.cfg.screenshotFile.empty() && !stats.screenshotSaved)
      std::cerr << "corvane: the run ended before game time " << *p.cfg.screenshotAt << "; no screenshot was taken\n";
  }
  p_.reset();
  return stats;
}

}  // namespace engine::window
