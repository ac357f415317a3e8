/*
 * Builds the notice as one tree of widgets under a full-screen backdrop. show removes a notice
 * that is still up, wraps the log line into short rows and keeps the backdrop's object as the
 * root. close destroys that root, and the kept reference also answers showing().
 */
#include "game/LoadFailureNotice.h"

#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/ui/UiWidgets.h"

namespace {

// show draws these rows at font size 24 in a box 1280 by 260, so the limits, the font and the box
// have to change together.
constexpr std::size_t kLineWidth = 90, kMaxLines = 6;

/// The log line broken at spaces into lines that fit the panel; what does not fit is cut.
std::string wrap(const std::string& text) {
  std::string out, line;
  std::size_t lines = 0;
  std::size_t i = 0;
  while (i < text.size() && lines < kMaxLines) {
    std::size_t end = text.find(' ', i);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(i, end - i);
    i = end + 1;
    // With nothing pending, a word of 200 characters gives two rows of 90, and the last 20 start
    // the next row.
    while (word.size() > kLineWidth) {  // a path or a value with no spaces
      if (!line.empty()) {
        out += line + "\n";
        line.clear();
        ++lines;
      }
      out += word.substr(0, kLineWidth) + "\n";
      word.erase(0, kLineWidth);
      ++lines;
    }
    // The 1 is the joining space: after a row of 80, a word of 9 still fits (90), while one of 10
    // starts a new row.
    if (!line.empty() && line.size() + 1 + word.size() > kLineWidth) {
      out += line + "\n";
      line.clear();
      ++lines;
    }
    line += (line.empty() ? "" : " ") + word;
  }
  // The pending row has not been counted yet, so it is added only while a row is left. Otherwise
  // the ellipsis takes the place of the last line break.
  if (lines < kMaxLines) out += line;
  else if (!out.empty()) out.back() = ' ', out += "…";
  return out;
}

template <class W>
W* widget(engine::World& w, engine::GameObject* parent, const char* name, engine::Rect r) {
  W* x = w.CreateObject(name, parent ? &parent->transform() : nullptr)->AddComponent<W>();
  x->rect = r;
  return x;
}

}  // namespace

// The panel is centred on the 1920 by 1080 backdrop: 260 + 1400 + 260 and 270 + 540 + 270.
void LoadFailureNotice::show(engine::GameObject& owner, const std::string& logLine) {
  close();
  engine::World& w = owner.world();
  auto* backdrop = widget<engine::UIImage>(w, nullptr, "LoadFailureNotice", {0, 0, 1920, 1080});
  backdrop->color = {0, 0, 0, 0.6f};
  backdrop->raycastTarget = true;
  engine::GameObject* root = &backdrop->gameObject();
  widget<engine::UIImage>(w, root, "Panel", {260, 270, 1400, 540})->color = {0.10f, 0.12f, 0.17f, 0.96f};
  auto* title = widget<engine::UIText>(w, root, "Title", {260, 300, 1400, 80});
  title->text = kTitle;
  title->fontSize = 52;
  title->alignment = static_cast<int>(engine::TextAnchor::MiddleCenter);
  auto* detail = widget<engine::UIText>(w, root, "Detail", {320, 400, 1280, 260});
  detail->text = wrap(logLine);
  detail->fontSize = 24;
  detail->alignment = static_cast<int>(engine::TextAnchor::UpperLeft);
  detail->color = {0.80f, 0.82f, 0.88f, 1};
  auto* ok = widget<engine::UIButton>(w, root, "CloseNotice", {810, 680, 300, 100});
  ok->text = "OK";
  ok->color = {0.25f, 0.45f, 0.80f, 1};
  // The press is delivered by name, so the owner has to register a "CloseNotice" method, as
  // MenuManager does in Reflect.
  ok->target = &owner;
  ok->method = "CloseNotice";
  root_ = root;
}

void LoadFailureNotice::close() {
  if (root_) engine::Destroy(root_.get());
  // Cleared at once, so showing() turns false without waiting for the object to go.
  root_ = nullptr;
}
