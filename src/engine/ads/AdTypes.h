#pragma once
// Values the advertising SDK and its callers share: placements, maximum sizes, consent, events.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::ads {

/// Where a banner sits on the screen (numbered as the game's BannerPosition).
enum class Placement : int32_t { TopLeft, TopCenter, TopRight, Centered, BottomLeft, BottomCenter, BottomRight };

/// The largest creative a banner slot takes (numbered as the game's BannerSize).
enum class MaxSize : int32_t {
  Width300Height50,
  Width300Height250,
  Width320Height50,
  Width336Height280,
  Width468Height60,
  Width728Height90,
  Width970Height90,
  Width970Height250,
  ScreenWidthHeight50,
  ScreenWidthHeight90,
  ScreenWidthHeight250,
  ScreenWidthHeight280,
};

struct PixelSize {
  int width;
  int height;
};
/// The size in screen pixels; "screen width" sizes take the screen's width. A slot never exceeds
/// the screen.
PixelSize pixelSize(MaxSize size, int screenWidth, int screenHeight);

enum class GdprApplies { Unknown, Yes, No };

/// Numbered as the SDK reports them.
enum class ConsentStatus : int32_t { Unknown = 0, Denied = 1, DoNotTrack = 2, PotentialWhitelist = 3, Consented = 4 };
std::string_view consentName(ConsentStatus s);

enum class Format { Banner, Interstitial, RewardedVideo };
std::string_view formatName(Format f);  ///< "banner", "interstitial", "rewarded_video"

enum class EventKind {
  SdkInitialized,
  BannerLoaded,
  BannerFailed,
  InterstitialLoaded,
  InterstitialFailed,
  RewardedVideoShown,
  RewardedVideoReward,
  RewardedVideoLoadFailed,
  RewardedVideoPlayFailed,
  RewardedVideoClosed,
};

struct Event {
  Event(EventKind k, std::string unit, std::string why = {}) : kind(k), adUnit(std::move(unit)), error(std::move(why)) {}
  EventKind kind;
  std::string adUnit;
  float height = 0;     ///< banner loaded: the creative's height in pixels
  std::string error;    ///< failures
  std::string label;    ///< reward received
  float amount = 0;
};

}  // namespace engine::ads
