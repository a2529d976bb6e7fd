// Plays clicks on ALSA's "default" device and ends, for the tests of the real
// ALSA output. Usage: sound_probe <clicks> <wait|exit>. With "wait" it plays
// them on a mixer of its own and waits for it to go idle before returning
// (exit status 3 if it does not); with "exit" it plays them through the
// program's own sound path and returns at once, while they play. It prints
// nothing.
#include <charconv>
#include <chrono>
#include <string_view>

#include "sound/alsa_device.h"
#include "sound/click_sound.h"
#include "sound/click_wave.h"
#include "sound/sound_mixer.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const std::string_view count = argv[1];
    const std::string_view mode = argv[2];
    int clicks = 0;
    const auto parsed = std::from_chars(count.data(), count.data() + count.size(), clicks);
    if (parsed.ec != std::errc() || parsed.ptr != count.data() + count.size() || clicks < 0 ||
        (mode != "wait" && mode != "exit"))
        return 2;

    if (mode == "exit") {
        for (int i = 0; i < clicks; ++i) vantrigo::playClickSound();
        return 0;
    }
    vantrigo::SoundMixer mixer(vantrigo::makeAlsaDevice("default"));
    const auto click = vantrigo::mixerSamples(vantrigo::clickSoundWave());
    for (int i = 0; i < clicks; ++i) mixer.play(click);
    return mixer.waitUntilIdle(std::chrono::minutes(1)) ? 0 : 3;
}
