// Input scripts (JSON lines) through the parser, then fed to the engine's input over a few frames.
// A bad script must end in one printable error line; a good one must never put a non-finite or
// out-of-range reading into the input the game sees.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "FuzzSupport.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "harness/InputScript.h"

namespace {

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
  }
}

void checkInput(const engine::InputState& in) {
  const engine::Vector3 a = in.acceleration();
  for (float v : {a.x, a.y, a.z}) check(std::isfinite(v) && std::fabs(v) <= engine::kMaxTiltG, "tilt out of range");
  for (const engine::Touch& t : in.touches())
    for (float v : {t.position.x, t.position.y, t.deltaPosition.x, t.deltaPosition.y})
      check(std::isfinite(v) && std::fabs(v) <= 2 * engine::kMaxTouchPixels, "touch out of range");
  for (engine::Vector2 p : in.clicks()) check(std::isfinite(p.x) && std::isfinite(p.y), "click not finite");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::InputScript script;
  try {
    script = engine::InputScript::parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.jsonl");
  } catch (const std::runtime_error& e) {
    fuzz::requireOneLine(e.what(), "an input script error");
    return 0;
  }
  engine::World world;
  world.log.setSink([](std::string_view line) { fuzz::requireOneLine(line, "a log line"); });
  // Ten seconds of frames, in strides, so late events are reached too.
  for (int frame = 0; frame < 40; ++frame) {
    const double t = frame * 0.25;
    try {
      script.feed(t, world);
    } catch (const engine::InputScriptFailure& e) {
      fuzz::requireOneLine(e.what(), "a press failure");
      return 0;
    }
    world.frame(1.0 / 60.0);
    checkInput(world.input());
  }
  return 0;
}
