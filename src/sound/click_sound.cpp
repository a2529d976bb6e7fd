#include "sound/click_sound.h"

#include <memory>
#include <utility>

#include "sound/click_wave.h"
#include "sound/sound_mixer.h"
#if defined(_WIN32)
#include "sound/waveout_device.h"
#else
#include "sound/alsa_device.h"
#endif

namespace vantrigo {
namespace {

std::unique_ptr<SoundDevice> programDevice() {
#if defined(_WIN32)
    return makeWaveOutDevice();
#else
    return makeAlsaDevice("default");
#endif
}

// How long the end of the program waits for the sound device to let go.
constexpr std::chrono::milliseconds kExitPatience{500};

// Made on the first sound; stopped at program exit, which cuts what still
// plays. A device that hangs in an open or a write does not hold the exit
// back: the mixer is then left to the end of the process instead of freed.
SoundMixer& programMixer() {
    static SoundMixer* const mixer = new SoundMixer(programDevice());
    static const struct AtExit {
        ~AtExit() {
            if (mixer->stop(kExitPatience)) delete mixer;
        }
    } atExit;
    return *mixer;
}

// Converted once: a keystroke then costs no more than queueing a shared buffer.
const std::shared_ptr<const MixSamples>& clickSamples() {
    static const std::shared_ptr<const MixSamples> samples = mixerSamples(clickSoundWave());
    return samples;
}

}  // namespace

void playWaveBytes(std::span<const std::uint8_t> bytes) { playWaveBytes(programMixer(), bytes); }

void playClickSound() { programMixer().play(clickSamples()); }

}  // namespace vantrigo
