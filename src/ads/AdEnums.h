#pragma once
// The game's banner and native settings. They are the SDK's own placements and maximum sizes, so
// each value reaches the SDK as the same number with the same meaning.
#include "engine/ads/AdTypes.h"

using BannerPosition = engine::ads::Placement;
using NativePosition = engine::ads::Placement;
using BannerSize = engine::ads::MaxSize;
using NativeSize = engine::ads::MaxSize;
