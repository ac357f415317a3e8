// Dear ImGui on the SDL window and its GL context, with the DejaVu font at a ladder of pixel sizes.
// The game's GUI pass draws through ImGui's draw lists; a label of any font size uses the nearest
// loaded size at or above it, scaled down, so text stays crisp from small HUD numbers to titles.
#pragma once

#include <SDL2/SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/gui/painter/gui_gl.h"

struct ImFontAtlas;


namespace engine::window {

/// The GUI's fonts, rasterised into one atlas. Building them needs neither a window nor an ImGui
/// context (nor touches any).
struct GuiFonts {
  GuiFonts();
  ~GuiFonts();
  GuiFonts(GuiFonts&&) noexcept;
  GuiFonts& operator=(GuiFonts&&) noexcept;

  static GuiFonts Build();

  std::unique_ptr<ImFontAtlas> atlas;
  std::vector<ImFont*> fonts;  // parallel to GuiContext::FontSizes() with DejaVu, else ImGui's one
  bool dejavu = false;
  std::string path;     // the DejaVu file used, or empty
  std::string warning;  // why the built-in font stands in, or empty
};

class GuiContext {
 public:
  GuiContext() = default;
  ~GuiContext();
  GuiContext(const GuiContext&) = delete;
  GuiContext& operator=(const GuiContext&) = delete;

  // Needs the window's GL context current. Falls back to ImGui's built-in font, with a note in
  // *warning, when no DejaVu font file is found.
  bool Init(SDL_Window* window, SDL_GLContext context, std::string* error, std::string* warning = nullptr);
  /// The same with fonts built beforehand (GuiFonts::Build), which the context takes over.
  /// `programCacheDir`: where the GUI's linked programs are kept between runs (empty keeps none).
  bool Init(SDL_Window* window, SDL_GLContext context, GuiFonts fonts, std::string* error, std::string* warning = nullptr,
            const std::string& programCacheDir = {});
  void Shutdown();
  bool Ready() const { return ready_; }

  void ProcessEvent(const SDL_Event& e);
  void BeginFrame();  // starts an ImGui frame
  void EndFrame();    // renders it into the current framebuffer
  int DrawCalls() const { return draw_.DrawCalls(); }  // of the last EndFrame

  // A box from `a` to `b` with corners of `rounding`, filled with `fill` and outlined with `line`
  // `thickness` wide (0: none): AddRectFilled and then AddRect, drawn as one quad (gui_boxes.h),
  // or through ImGui's own shapes once the frame's table is full.
  void RoundBox(ImDrawList& list, ImVec2 a, ImVec2 b, ImU32 fill, float rounding, ImU32 line = 0, float thickness = 0);

  // The loaded font to draw `pixelSize` text with (render it at that size; ImGui scales glyphs).
  ImFont* FontFor(float pixelSize) const;
  bool HasDejaVu() const { return dejavu_; }
  const std::string& FontPath() const { return fontPath_; }

  static const std::vector<float>& FontSizes();  // the ladder, ascending

 private:
  void UploadFontAtlas();

  GuiGl draw_;
  GuiBoxes boxes_;  // this frame's
  bool ready_ = false;
  unsigned int fontTexture_ = 0;  // the atlas, 8-bit coverage
  bool dejavu_ = false;
  std::string fontPath_;
  std::vector<ImFont*> fonts_;  // parallel to FontSizes()
  std::unique_ptr<ImFontAtlas> atlas_;  // shared with the ImGui context, which does not own it
};

// Where the DejaVu font is looked for, in order: the game's assets, then the system's font folder.
std::vector<std::string> DejaVuFontCandidates();

}  // namespace engine::window
