// The waveOut device under the mixer, on Wine's default wave device, which the
// tests' ALSA configuration writes into files (tests/wine/asoundrc.in): one
// file per opening of the device, named after VANTRIGO_WINE_AUDIO.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "click_count.h"
#include "sound/click_wave.h"
#include "sound/sound_mixer.h"
#include "sound/waveout_device.h"

namespace vantrigo::testing {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Long enough for a loaded machine; reached only when something is wrong.
constexpr auto kPatience = 30s;

const std::shared_ptr<const MixSamples>& click() {
    static const std::shared_ptr<const MixSamples> samples = mixerSamples(clickSoundWave());
    return samples;
}

std::size_t bytesRecorded() {
    std::size_t frames = 0;
    for (const Frames& recording : recordings()) frames += recording.size();
    return frames * sizeof(std::int16_t);
}

class WaveOutDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(recordingName().empty()) << "VANTRIGO_WINE_AUDIO names no file";
        fs::remove_all(folder());
        fs::create_directories(folder());
        ASSERT_TRUE(click());
    }

    static fs::path folder() { return recordingName().parent_path(); }
};

// Until pending() is asked, a stream holds fewer frames than its ring takes:
// what it reports is exactly what was written.
TEST_F(WaveOutDeviceTest, PendingIsWhatIsQueuedUntilItHasPlayed) {
    const std::unique_ptr<SoundDevice> device = makeWaveOutDevice();
    const std::unique_ptr<SoundStream> stream = device->open();
    ASSERT_TRUE(stream);
    const std::span<const std::int16_t> period =
        std::span<const std::int16_t>(*click()).first(kMixPeriodFrames);
    ASSERT_TRUE(stream->write(period));
    EXPECT_EQ(stream->pending(),
              std::chrono::microseconds{kMixPeriodFrames * 1'000'000 / kMixRate});
    const auto started = Clock::now();
    while (stream->pending() > 0us && Clock::now() - started < kPatience) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(stream->pending(), 0us);
}

TEST_F(WaveOutDeviceTest, AStreamPlaysWhatIsWrittenAndItsQueueRunsOut) {
    const std::unique_ptr<SoundDevice> device = makeWaveOutDevice();
    std::unique_ptr<SoundStream> stream = device->open();
    ASSERT_TRUE(stream);
    ASSERT_TRUE(stream->write(*click()));
    const auto started = Clock::now();
    while (stream->pending() > 0us && Clock::now() - started < kPatience) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(stream->pending(), 0us);
    stream.reset();
    EXPECT_EQ(recordings().size(), 1u);
    EXPECT_EQ(clicksRecorded(*click()), 1);
}

TEST_F(WaveOutDeviceTest, AfterCancelAStreamTakesNoMore) {
    const std::unique_ptr<SoundDevice> device = makeWaveOutDevice();
    const std::unique_ptr<SoundStream> stream = device->open();
    ASSERT_TRUE(stream);
    device->cancel();
    EXPECT_FALSE(stream->write(*click()));
}

TEST_F(WaveOutDeviceTest, TheClickPlaysWholeAndTheDeviceIsClosedAfterIt) {
    {
        SoundMixer mixer(makeWaveOutDevice());
        mixer.play(click());
        ASSERT_TRUE(mixer.waitUntilIdle(kPatience));
        EXPECT_EQ(recordings().size(), 1u);
        EXPECT_EQ(clicksRecorded(*click()), 1);
        // Idle, the device is closed: nothing more is written.
        const std::size_t bytes = bytesRecorded();
        std::this_thread::sleep_for(500ms);
        EXPECT_EQ(bytesRecorded(), bytes);
    }
    EXPECT_EQ(recordings().size(), 1u);
}

TEST_F(WaveOutDeviceTest, OverlappingClicksAreMixedIntoOneStream) {
    SoundMixer mixer(makeWaveOutDevice());
    for (int i = 0; i < 5; ++i) {
        mixer.play(click());
        std::this_thread::sleep_for(40ms);
    }
    ASSERT_TRUE(mixer.waitUntilIdle(kPatience));
    EXPECT_EQ(recordings().size(), 1u);
    EXPECT_EQ(clicksRecorded(*click()), 5);
}

TEST_F(WaveOutDeviceTest, WhatIsNoWavePlaysNothing) {
    const std::span<const std::uint8_t> wave = clickSoundWave();
    std::vector<std::uint8_t> noData(wave.begin(), wave.begin() + 44);
    noData[40] = noData[41] = noData[42] = noData[43] = 0;  // an empty "data" chunk
    const std::vector<std::uint8_t> noise = {'R', 'I', 'F', 'X', 1, 2, 3, 4, 'W', 'A', 'V', 'E'};
    SoundMixer mixer(makeWaveOutDevice());
    playWaveBytes(mixer, wave.first(30));
    playWaveBytes(mixer, noData);
    playWaveBytes(mixer, noise);
    playWaveBytes(mixer, {});
    ASSERT_TRUE(mixer.waitUntilIdle(kPatience));
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(recordings().empty());
}

// The device's file cannot be made: its folder is gone. The clicks are
// dropped without a word, and the device is tried again for the next click.
TEST_F(WaveOutDeviceTest, AMissingDeviceIsSilentAndTriedAgainLater) {
    fs::remove_all(folder());
    SoundMixer mixer(makeWaveOutDevice());
    for (int i = 0; i < 3; ++i) mixer.play(click());
    ASSERT_TRUE(mixer.waitUntilIdle(kPatience));
    EXPECT_FALSE(fs::exists(folder()));

    fs::create_directories(folder());
    mixer.play(click());
    ASSERT_TRUE(mixer.waitUntilIdle(kPatience));
    EXPECT_EQ(clicksRecorded(*click()), 1);
}

TEST_F(WaveOutDeviceTest, StoppingTheMixerCutsWhatStillPlaysAndClosesTheDevice) {
    const auto twentySeconds = std::make_shared<const MixSamples>(20 * kMixRate, 100);
    std::optional<SoundMixer> mixer(std::in_place, makeWaveOutDevice());
    mixer->play(twentySeconds);
    std::this_thread::sleep_for(500ms);
    const auto stopping = Clock::now();
    ASSERT_TRUE(mixer->stop(std::chrono::duration_cast<std::chrono::milliseconds>(kPatience)));
    const auto took = Clock::now() - stopping;
    mixer.reset();
    // A write waiting for room is woken at once, not at the stall limit.
    EXPECT_LT(took, std::chrono::milliseconds(kDeviceStallLimit) / 2)
        << "the stream was not stopped";
    const std::size_t cut = bytesRecorded();
    EXPECT_GT(cut, 0u);
    EXPECT_LT(cut, twentySeconds->size() * sizeof(std::int16_t) / 4);
    // Nothing more reaches the device once the mixer has ended.
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(recordings().size(), 1u);
    EXPECT_EQ(bytesRecorded(), cut);
}

}  // namespace
}  // namespace vantrigo::testing
