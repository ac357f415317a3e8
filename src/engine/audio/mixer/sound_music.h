// The menu's music loop, synthesized like the other clips.
#pragma once

#include "engine/audio/mixer/sound_library.h"

namespace engine::window {

/// "menu_music": 8 s of a four-chord pad with a plucked arpeggio, made to loop without a seam.
SoundWave MenuMusic();

}  // namespace engine::window
