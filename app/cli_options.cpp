/*
 * Turns the words after the program name into one CliOptions value, or stops at the first bad one
 * by throwing std::invalid_argument. ParseCli walks the words once. It hands numeric and screen
 * values to the small parsers above it, which check the whole text before converting it, and then
 * tests rules that span several options. The exception text is written for the user: main prints
 * it as a single line and exits with 2. CliUsage holds the help text separately, so a change to an
 * option has to be made in both places.
 */
#include "engine/ads/NetworkSettings.h"
#include "cli_options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "engine/core/Printable.h"

namespace {

using engine::quoteText;

// Accepts a finite number of zero or more, fractions included, and names the given flag in the
// error because --seconds and --at share it.
double parseSeconds(const std::string& flag, const std::string& v) {
  char* end = nullptr;
  // strtod reports out-of-range input only through errno and leaves it alone on success, so a
  // value left by an earlier call has to be cleared first.
  errno = 0;
  double d = std::strtod(v.c_str(), &end);
  // Each test catches something the others miss. Empty text leaves end on the terminator, so it
  // would pass as 0; "5s" stops at the 's'; "1e999" sets errno; "inf" and "nan" are valid to
  // strtod, and nan would also slip past d < 0.
  if (v.empty() || *end != '\0' || errno != 0 || !std::isfinite(d) || d < 0)
    throw std::invalid_argument(flag + " expects a number of seconds, got " + quoteText(v));
  return d;
}

unsigned long long parseSeed(const std::string& v) {
  // Digits only, since stoull would accept "-1" and wrap it to a huge value. The largest 19-digit
  // number, 9999999999999999999, is below the 64-bit limit of 18446744073709551615, so the
  // conversion cannot overflow.
  if (v.empty() || v.find_first_not_of("0123456789") != std::string::npos || v.size() > 19)
    throw std::invalid_argument("--seed expects a non-negative integer, got " + quoteText(v));
  return std::stoull(v);
}

int parseRasterThreads(const std::string& v) {
  // -1 is outside the accepted 1 to 256, so it can stand for the driver's own count; 0 remains the
  // default when the option is absent.
  if (v == "all") return -1;
  // The order matters: stoi runs only once the text is known to be one to three digits, so it sees
  // 999 at most and cannot throw an error of its own.
  if (v.empty() || v.size() > 3 || v.find_first_not_of("0123456789") != std::string::npos || std::stoi(v) < 1 ||
      std::stoi(v) > 256)
    throw std::invalid_argument("--raster-threads expects a number of threads from 1 to 256 or 'all', got " + quoteText(v));
  return std::stoi(v);
}

// Splits at '@' first and then at 'x': "2532x1170@3" gives w 2532, h 1170 and density 3.
void parseScreen(const std::string& v, int& w, int& h, float& density) {
  const std::string expected = "--screen expects WIDTHxHEIGHT in device pixels, optionally @DENSITY (device pixels a point, 0.5 to 8), got " + quoteText(v);
  std::string size = v;
  // 0 means no density was given, which leaves the choice to the display in a window and becomes 1
  // headless.
  density = 0;
  if (auto at = v.find('@'); at != std::string::npos) {
    size = v.substr(0, at);
    const std::string d = v.substr(at + 1);
    char* end = nullptr;
    errno = 0;
    double x = std::strtod(d.c_str(), &end);
    if (d.empty() || *end != '\0' || errno != 0 || !std::isfinite(x) || x < 0.5 || x > 8)
      throw std::invalid_argument(expected);
    density = static_cast<float>(x);
  }
  auto x = size.find('x');
  // At most five digits keeps stoi within int. A second 'x', as in "1280x720x2", leaves "720x2" as
  // the height and is refused here.
  auto num = [&](const std::string& s) {
    if (s.empty() || s.size() > 5 || s.find_first_not_of("0123456789") != std::string::npos)
      throw std::invalid_argument(expected);
    return std::stoi(s);
  };
  if (x == std::string::npos) throw std::invalid_argument(expected);
  w = num(size.substr(0, x));
  h = num(size.substr(x + 1));
  if (w < 16 || h < 16) throw std::invalid_argument("--screen is too small: " + quoteText(v));
}

}  // namespace

const char* CliUsage() {
  return R"(usage: corvane [options]            play (a window, or headless with --headless)
       corvane prefs list | get KEY | set KEY VALUE | reset [--data-dir DIR]

options:
  --headless              no window or audio device; fixed 1/60 s frames
  --scene NAME|INDEX|FILE start scene: a name, a build index or a scene file (default 0)
  --seconds S             stop after S unscaled seconds (headless: S x 60 frames)
  --seed N                seed every random draw (runs with one seed repeat exactly)
  --data-dir DIR          where the saved settings live (default: the XDG data home)
  --input FILE            play a JSON-lines input script (timed touches, tilt, keys, clicks);
                          a recording (--record) also sets the scene, seed and screen it was made
                          with, unless given here
  --record FILE           write this run's input (touches, tilt, keys, pad, presses, a bot's
                          fingers) as an input script that --input FILE plays back exactly
  --free-camera           a free camera over the scene or replay: WASD/arrows move, Q/E down/up,
                          a drag looks around, the wheel or a pinch sets the speed
  --bot chase|novice      a bot flies the player's jet through the touch screen: it chases the
                          nearest enemy and fires when the enemy is near the nose. 'novice' has a
                          person's limits: it knows only the enemies in view or on the radar,
                          reacts 300 ms late, aims with an error, moves its thumb at thumb speed
                          and fires in bursts
  --trace NAMES           comma-separated object names traced at every physics tick
  --trace-out FILE        where the trace goes (default: standard output)
  --report FILE|-         JSON summary at exit ('-' = standard output)
  --screen WxH[@D]        the screen in device pixels and its density D in device pixels a
                          point (2532x1170@3 is a phone held sideways). Default 1280x720; without
                          @D the display's density (a window), or 1. Behaviours see one logical
                          screen: 1280x720 scaled to fit, the longer side growing with the shape
  --render-scale auto|P   window mode: draw the 3D scene at P% of the screen's resolution (25 to
                          100) and stretch it; the GUI keeps full resolution. Default: the saved
                          setting (the menu's GRAPHICS button), else automatic: full resolution up
                          to 1.5 device pixels a point, about 460,000 pixels on denser screens
  --screenshot FILE       window mode: save a PNG of the frame at --at S (game time)
  --at S                  when to take the screenshot
  --fullscreen            window mode: fill the display
  --unpaced               window mode: render as fast as possible (benchmarks)
  --raster-threads N|all  window mode, software GL (Mesa llvmpipe) only: draw with N threads, or
                          'all' for the driver's own count (one a core). Default: one for every
                          640x360 of the window when paced, the driver's count with --unpaced;
                          LP_NUM_THREADS, when set, replaces the default
  --assets DIR            the asset folder (default: the installed one, share/corvane/assets
                          beside the program's bin/, else the source tree's assets/)
  --ads K=V,...           ad network settings for this run: fill, latency, load_fail,
                          play_fail, video, gdpr, close_after, reward_amount, and the
                          interstitial caps interstitial_gap (s from one to the next) and
                          first_interstitial (s into the session); 0 turns a cap off. Keys it
                          does not name keep their values from assets/ads/network.json
  --verbose               echo the engine's log to standard error
  --version               the version of this build
  --help                  this text
)";
}

// Options are handled left to right, and a repeated single-value option keeps its last value.
// --help and --version only set a flag, so a mistake elsewhere on the line is still reported
// instead.
CliOptions ParseCli(const std::vector<std::string>& args) {
  CliOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next word and moves i past it, so the loop does not read it as an option. The word
    // is taken as it stands, even if it starts with "--". The reference a was bound before the
    // step, so it still names the flag.
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
      return args[++i];
    };
    if (a == "--headless") o.headless = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--version") o.version = true;
    else if (a == "--probe-window") o.probeWindow = true;
    else if (a == "--fullscreen") o.fullscreen = true;
    else if (a == "--unpaced") o.unpaced = true;
    else if (a == "--verbose") o.verbose = true;
    else if (a == "--scene") {
      o.scene = value();
      // "--scene 0" equals the default, so the value alone could not show that the user chose it
      // over a recording's scene.
      o.sceneGiven = true;
    }
    else if (a == "--seconds") o.seconds = parseSeconds(a, value());
    else if (a == "--seed") o.seed = parseSeed(value());
    else if (a == "--data-dir") o.dataDir = value();
    else if (a == "--input") o.inputFile = value();
    else if (a == "--record") o.recordFile = value();
    else if (a == "--free-camera") o.freeCamera = true;
    else if (a == "--bot") {
      o.bot = value();
      if (o.bot != "chase" && o.bot != "novice")
        throw std::invalid_argument("--bot expects 'chase' or 'novice', got " + quoteText(o.bot));
    }
    else if (a == "--trace") {
      std::string v = value();
      size_t start = 0;
      // The <= lets a trailing comma end cleanly: for "a," start reaches 2, the text's size, where
      // substr gives an empty piece. "a,,b" yields a and b, as empty pieces are dropped.
      while (start <= v.size()) {
        size_t comma = v.find(',', start);
        std::string n = v.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!n.empty()) o.traceNames.push_back(n);
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
      if (o.traceNames.empty()) throw std::invalid_argument("--trace expects object names separated by commas");
    } else if (a == "--trace-out") o.traceOut = value();
    else if (a == "--report") o.reportFile = value();
    else if (a == "--raster-threads") o.rasterThreads = parseRasterThreads(value());
    else if (a == "--screen") {
      parseScreen(value(), o.screenWidth, o.screenHeight, o.screenDensity);
      // Marks 1280x720 as chosen even when it matches the default, so a recording's screen does
      // not replace it.
      o.screenGiven = true;
    }
    else if (a == "--render-scale") {
      const std::string v = value();
      // 0 is automatic, distinct from the default -1, which means the saved setting.
      if (v == "auto") o.renderScale = 0;
      else if (!v.empty() && v.size() <= 3 && v.find_first_not_of("0123456789") == std::string::npos && std::stoi(v) >= 25 &&
               std::stoi(v) <= 100)
        o.renderScale = std::stoi(v);
      else throw std::invalid_argument("--render-scale expects 'auto' or a percentage from 25 to 100, got '" + v + "'");
    }
    else if (a == "--screenshot") o.screenshotFile = value();
    else if (a == "--at") o.screenshotAt = parseSeconds(a, value());
    else if (a == "--assets") o.assetDir = value();
    else if (a == "--ads") {
      o.adsOverride = value();
      // A scratch object used only for the check; the session applies the same text again over the
      // settings read from network.json.
      engine::ads::NetworkSettings check;
      check.override(o.adsOverride);  // a typo stops the run before it starts
    }
    else throw std::invalid_argument("unknown option " + quoteText(a) + " (see --help)");
  }
  // Rules between options wait until the loop is done, so the order on the command line does not
  // matter.
  if (!o.screenshotFile.empty() && o.headless)
    throw std::invalid_argument("--screenshot needs the window; drop --headless");
  // screenshotAt is optional, so "--at 0" counts as given.
  if (o.screenshotAt && o.screenshotFile.empty()) throw std::invalid_argument("--at goes with --screenshot FILE");
  // Without the empty test, a run with neither file would match, as both names are then empty.
  if (!o.recordFile.empty() && o.recordFile == o.inputFile)
    throw std::invalid_argument("--record would overwrite the --input script it plays; give another file");
  if (!o.traceOut.empty() && o.traceNames.empty()) throw std::invalid_argument("--trace-out goes with --trace NAMES");
  return o;
}
