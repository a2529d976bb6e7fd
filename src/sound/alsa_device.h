// The sound device of the Linux program: an ALSA PCM that the mixer's streams
// play on.
#pragma once

#include <memory>
#include <string>

#include "sound/sound_mixer.h"

namespace vantrigo {

// The ALSA PCM of that name (such as "default"). Opening never waits for a
// busy device, and ALSA's own error messages are silenced for the process.
std::unique_ptr<SoundDevice> makeAlsaDevice(std::string pcmName);

}  // namespace vantrigo
