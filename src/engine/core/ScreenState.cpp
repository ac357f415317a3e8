#include "engine/core/ScreenState.h"

#include <algorithm>
#include <cmath>

namespace engine {

void ScreenState::setDevice(int w, int h, float d, SafeInsets in) {
  deviceWidth = std::max(1, w);
  deviceHeight = std::max(1, h);
  density = std::isfinite(d) && d > 0 ? d : 1.0f;
  auto clampInset = [](float v, float room) { return std::isfinite(v) ? std::clamp(v, 0.0f, room) : 0.0f; };
  const float W = static_cast<float>(deviceWidth), H = static_cast<float>(deviceHeight);
  in.left = clampInset(in.left, W - 1);
  in.right = clampInset(in.right, W - 1 - in.left);
  in.top = clampInset(in.top, H - 1);
  in.bottom = clampInset(in.bottom, H - 1 - in.top);
  safe = in;
  const float sw = W - in.left - in.right, sh = H - in.top - in.bottom;
  scale = std::min(sw / static_cast<float>(kLayoutWidth), sh / static_cast<float>(kLayoutHeight));
  // Exactly 1280 or 720 along the tighter side; the other side rounds to whole pixels.
  width = std::max(1, static_cast<int>(std::lround(sw / scale)));
  height = std::max(1, static_cast<int>(std::lround(sh / scale)));
}

void ScreenState::setLogical(int w, int h) {
  deviceWidth = width = std::max(1, w);
  deviceHeight = height = std::max(1, h);
  density = 1;
  scale = 1;
  safe = {};
}

}  // namespace engine
