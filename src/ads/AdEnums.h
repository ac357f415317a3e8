#pragma once
// The game's banner and native settings; each value goes to the SDK by its number.
#include <cstdint>

enum class BannerPosition : int32_t { TopLeft, TopCenter, TopRight, Centered, BottomLeft, BottomCenter, BottomRight };
enum class NativePosition : int32_t { TopLeft, TopCenter, TopRight, Centered, BottomLeft, BottomCenter, BottomRight };

enum class BannerSize : int32_t {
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
enum class NativeSize : int32_t {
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
