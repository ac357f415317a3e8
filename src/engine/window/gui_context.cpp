/*
 * Runs Dear ImGui for one window: starts the SDL2 and OpenGL3 backends, loads one font per size
 * and brackets each frame. Init must have succeeded before BeginFrame and EndFrame are called,
 * while ProcessEvent and Shutdown do nothing until then. Widgets are submitted between BeginFrame
 * and EndFrame, which draws them into the framebuffer bound at that moment. The font pointers
 * belong to the ImGui context and end with it in Shutdown.
 */
#include "engine/window/gui_context.h"

#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <filesystem>

#include "engine/core/AssetPaths.h"
#include "engine/window/gl_program.h"

namespace engine::window {

// Kept in ascending order, because FontFor takes the first size that is large enough, and its
// index is also the index into fonts_.
const std::vector<float>& GuiContext::FontSizes() {
  static const std::vector<float> sizes = {13, 16, 20, 26, 34, 44, 58, 76};
  return sizes;
}

std::vector<std::string> DejaVuFontCandidates() {
  std::vector<std::string> c;
#ifdef CORVANE_ASSET_DIR
  c.push_back(std::string(CORVANE_ASSET_DIR) + "/fonts/DejaVuSans.ttf");
#endif
  c.push_back("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  c.push_back("/usr/share/fonts/TTF/DejaVuSans.ttf");
  return c;
}

GuiContext::~GuiContext() { Shutdown(); }

bool GuiContext::Init(SDL_Window* window, SDL_GLContext context, std::string* error, std::string* warning) {
  Shutdown();
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no imgui.ini next to wherever the game was started
  io.LogFilename = nullptr;
  if (!ImGui_ImplSDL2_InitForOpenGL(window, context)) {
    if (error) *error = "ImGui: the SDL backend did not start";
    ImGui::DestroyContext();
    return false;
  }
  // The backend's version line must match the context, as the renderer's does.
  std::string version = GlslVersionLine();
  // The backend adds a line break of its own after the version string.
  if (!version.empty() && version.back() == '\n') version.pop_back();
  if (!ImGui_ImplOpenGL3_Init(version.c_str())) {
    if (error) *error = "ImGui: the OpenGL3 backend did not start";
    // ready_ is still false here, so Shutdown would skip this clean-up; each failure undoes what
    // was started before it.
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    return false;
  }
  fontPath_.clear();
  for (const std::string& path : DejaVuFontCandidates()) {
    // With an error code, a path that cannot be examined counts as no file instead of throwing.
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) {
      fontPath_ = path;
      break;
    }
  }
  fonts_.clear();
  dejavu_ = false;
  if (!fontPath_.empty()) {
    ImFontConfig cfg;
    cfg.OversampleH = 2;
    cfg.OversampleV = 1;
    for (float size : FontSizes()) {
      ImFont* f = io.Fonts->AddFontFromFileTTF(fontPath_.c_str(), size, &cfg, io.Fonts->GetGlyphRangesDefault());
      if (!f) break;
      fonts_.push_back(f);
    }
    // One failed size gives up the whole set, so that fonts_ and FontSizes() match index for index
    // whenever dejavu_ is true.
    dejavu_ = fonts_.size() == FontSizes().size();
  }
  if (!dejavu_) {
    // Clearing the atlas ends the fonts loaded so far, so their pointers are replaced in the next
    // step.
    io.Fonts->Clear();
    fonts_.assign(1, io.Fonts->AddFontDefault());
    if (warning) *warning = "GUI: DejaVuSans.ttf not found, using ImGui's built-in font";
  }
  ready_ = true;
  return true;
}

void GuiContext::Shutdown() {
  if (!ready_) return;
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
  fonts_.clear();
  ready_ = false;
}

void GuiContext::ProcessEvent(const SDL_Event& e) {
  if (ready_) ImGui_ImplSDL2_ProcessEvent(&e);
}

void GuiContext::BeginFrame() {
  // Both backends go before ImGui::NewFrame, which uses the display size and frame time that the
  // SDL one sets.
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
}

void GuiContext::EndFrame() {
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

ImFont* GuiContext::FontFor(float pixelSize) const {
  if (fonts_.empty()) return nullptr;
  if (!dejavu_) return fonts_[0];
  const auto& sizes = FontSizes();
  // Prefers scaling down to scaling up: a request for 18 gets the 20 pixel font, and 100 falls
  // through to the largest, 76.
  for (size_t i = 0; i < fonts_.size(); ++i)
    if (sizes[i] >= pixelSize) return fonts_[i];
  return fonts_.back();
}

}  // namespace engine::window
