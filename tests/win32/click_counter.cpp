// Tells how many clicks Wine's default wave device has played so far, from the
// files the tests' ALSA configuration writes (click_count.h), for the
// end-to-end tests: prints the count, or "not whole clicks" when a recording
// holds anything but whole clicks.
#include <cstdio>

#include "click_count.h"
#include "sound/click_wave.h"
#include "sound/sound_mixer.h"

int main() {
    const auto click = vantrigo::mixerSamples(vantrigo::clickSoundWave());
    if (!click || vantrigo::testing::recordingName().empty()) return 2;
    const auto clicks = vantrigo::testing::clicksRecorded(*click);
    if (clicks) {
        std::printf("%d\n", *clicks);
    } else {
        std::printf("not whole clicks\n");
    }
    return 0;
}
