#include "engine/gui/painter/gui_context.h"

#include <imgui.h>
#include <backends/imgui_impl_sdl.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "engine/assets/AssetSource.h"
#include "engine/assets/AssetRoot.h"
#include "engine/gfx/gl_api.h"

namespace engine::window {

namespace {

std::vector<char> ReadWholeFile(const std::string& path) {
  const std::optional<std::string> text = engine::assets::ReadWholeFile(path);
  return text ? std::vector<char>(text->begin(), text->end()) : std::vector<char>();
}

}  // namespace

const std::vector<float>& GuiContext::FontSizes() {
  static const std::vector<float> sizes = {13, 16, 20, 26, 34, 44, 58, 76};
  return sizes;
}

std::vector<std::string> DejaVuFontCandidates() {
  std::vector<std::string> c;
  c.push_back(engine::assets::DefaultAssetRoot() + "/fonts/DejaVuSans.ttf");
  c.push_back("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  c.push_back("/usr/share/fonts/TTF/DejaVuSans.ttf");
  return c;
}

GuiFonts::GuiFonts() = default;
GuiFonts::~GuiFonts() = default;
GuiFonts::GuiFonts(GuiFonts&&) noexcept = default;
GuiFonts& GuiFonts::operator=(GuiFonts&&) noexcept = default;

GuiFonts GuiFonts::Build() {
  GuiFonts f;
  f.atlas = std::make_unique<ImFontAtlas>();
  ImFontAtlas& atlas = *f.atlas;
  for (const std::string& path : DejaVuFontCandidates()) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) {
      f.path = path;
      break;
    }
  }
  // One copy of the font file serves every size; it is only read while the atlas is built.
  std::vector<char> ttf = f.path.empty() ? std::vector<char>() : ReadWholeFile(f.path);
  if (!ttf.empty()) {
    ImFontConfig cfg;
    cfg.OversampleH = 2;
    cfg.OversampleV = 1;
    cfg.FontDataOwnedByAtlas = false;
    for (float size : GuiContext::FontSizes()) {
      ImFont* font = atlas.AddFontFromMemoryTTF(ttf.data(), static_cast<int>(ttf.size()), size, &cfg,
                                                atlas.GetGlyphRangesDefault());
      if (!font) break;
      f.fonts.push_back(font);
    }
    f.dejavu = f.fonts.size() == GuiContext::FontSizes().size();
  }
  if (!f.dejavu) {
    atlas.Clear();
    f.fonts.assign(1, atlas.AddFontDefault());
    f.warning = "GUI: DejaVuSans.ttf not found, using ImGui's built-in font";
  }
  // As tall as the glyphs need (1636 rows for the ladder), not rounded up to 2048.
  atlas.Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
  unsigned char* coverage = nullptr;
  int w = 0, h = 0;
  atlas.GetTexDataAsAlpha8(&coverage, &w, &h);
  // Rasterised: the glyphs and pixels stay, the font input (which points into `ttf`) goes.
  atlas.ClearInputData();
  return f;
}

GuiContext::~GuiContext() { Shutdown(); }

bool GuiContext::Init(SDL_Window* window, SDL_GLContext context, std::string* error, std::string* warning) {
  return Init(window, context, GuiFonts::Build(), error, warning);
}

bool GuiContext::Init(SDL_Window* window, SDL_GLContext context, GuiFonts fonts, std::string* error,
                      std::string* warning, const std::string& programCacheDir) {
  Shutdown();
  IMGUI_CHECKVERSION();
  atlas_ = std::move(fonts.atlas);
  ImGui::CreateContext(atlas_.get());
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no imgui.ini next to wherever the game was started
  io.LogFilename = nullptr;
  auto fail = [&](const std::string& what) {
    if (error) *error = what;
    ImGui::DestroyContext();
    atlas_.reset();
    return false;
  };
  if (!ImGui_ImplSDL2_InitForOpenGL(window, context)) return fail("ImGui: the SDL backend did not start");
  // ImGui's GL backend is not used: GuiGl draws the lists (solid fills without a texture fetch).
  std::string shaderError;
  if (!draw_.Init(&shaderError, programCacheDir)) {
    ImGui_ImplSDL2_Shutdown();
    return fail("ImGui: the GUI shaders did not build: " + shaderError);
  }
  io.BackendRendererName = "corvane_gl";
  io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
  fontPath_ = std::move(fonts.path);
  fonts_ = std::move(fonts.fonts);
  dejavu_ = fonts.dejavu;
  if (!fonts.warning.empty() && warning) *warning = fonts.warning;
  UploadFontAtlas();
  ready_ = true;
  return true;
}

void GuiContext::UploadFontAtlas() {
  ImGuiIO& io = ImGui::GetIO();
  unsigned char* coverage = nullptr;
  int w = 0, h = 0;
  io.Fonts->GetTexDataAsAlpha8(&coverage, &w, &h);
  GLint lastTexture = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &lastTexture);
  glGenTextures(1, &fontTexture_);
  glBindTexture(GL_TEXTURE_2D, fontTexture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
#ifdef __EMSCRIPTEN__
  // WebGL2 has no texture swizzle: white texels with the coverage as alpha, only while uploading.
  // Written a texel at a time into memory left uninitialised: filling a vector a byte at a time
  // took 30 ms of the page's start for the 7 MB.
  const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
  std::unique_ptr<uint8_t[]> rgba(new uint8_t[n * 4]);
  for (size_t i = 0; i < n; ++i) {
    uint8_t* t = &rgba[i * 4];
    t[0] = t[1] = t[2] = 255;
    t[3] = coverage[i];
  }
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.get());
#else
  // Sampled as white with the coverage as alpha, the same texels ImGui's 32-bit form would give.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, coverage);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
#endif
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(lastTexture));
  io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(fontTexture_)));
  // The driver has its own copy now; the glyphs stay, the pixels go.
  io.Fonts->ClearTexData();
}

void GuiContext::Shutdown() {
  if (!ready_) return;
  glDeleteTextures(1, &fontTexture_);
  fontTexture_ = 0;
  ImGui::GetIO().Fonts->SetTexID(nullptr);
  draw_.Destroy();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
  atlas_.reset();
  fonts_.clear();
  ready_ = false;
}

void GuiContext::ProcessEvent(const SDL_Event& e) {
  if (ready_) ImGui_ImplSDL2_ProcessEvent(&e);
}

void GuiContext::BeginFrame() {
  boxes_.Clear();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
}

void GuiContext::EndFrame() {
  ImGui::Render();
  if (const ImDrawData* data = ImGui::GetDrawData())
    draw_.Render(*data, ImGui::GetIO().Fonts->TexID, ImGui::GetIO().Fonts->TexUvWhitePixel, &boxes_);
}

void GuiContext::RoundBox(ImDrawList& list, ImVec2 a, ImVec2 b, ImU32 fill, float rounding, ImU32 line, float thickness) {
  // Square corners stay ImGui's: its fill is then two triangles with hard edges.
  if (rounding > 0 && boxes_.Add(list, a, b, fill, rounding, line, thickness)) return;
  list.AddRectFilled(a, b, fill, rounding);
  if (thickness > 0) list.AddRect(a, b, line, rounding, 0, thickness);
}

ImFont* GuiContext::FontFor(float pixelSize) const {
  if (fonts_.empty()) return nullptr;
  if (!dejavu_) return fonts_[0];
  const auto& sizes = FontSizes();
  for (size_t i = 0; i < fonts_.size(); ++i)
    if (sizes[i] >= pixelSize) return fonts_[i];
  return fonts_.back();
}

}  // namespace engine::window
