// The sound device of the Windows program: the default wave device (waveOut on
// WAVE_MAPPER) that the mixer's streams play on.
#pragma once

#include <memory>

#include "sound/sound_mixer.h"

namespace vantrigo {

// The system's default wave output. Each stream is a waveOut handle of its own
// in the mixer's format, fed from a short ring of buffers.
std::unique_ptr<SoundDevice> makeWaveOutDevice();

}  // namespace vantrigo
