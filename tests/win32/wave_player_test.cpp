// The click's playbacks on Wine's default wave device, which the tests' ALSA
// configuration writes into files (tests/wine/asoundrc.in): one file per
// opening of the device, named after VANTRIGO_WINE_AUDIO.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "sound/click_wave.h"
#include "sound/wave_file.h"
#include "win32/wave_player.h"

namespace vantrigo::win32 {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// The folder the sounds land in, as Windows sees the Unix path (drive Z:).
fs::path soundFile() {
    const char* unixPath = std::getenv("VANTRIGO_WINE_AUDIO");
    return unixPath != nullptr ? fs::path(std::string("Z:") + unixPath) : fs::path();
}

// Every sound written so far, in the order the device was opened.
std::vector<Bytes> soundsPlayed() {
    std::vector<fs::path> files;
    const fs::path first = soundFile();
    for (const auto& entry : fs::directory_iterator(first.parent_path())) {
        if (entry.path().filename().string().starts_with(first.filename().string())) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    std::vector<Bytes> sounds;
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        sounds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return sounds;
}

// A mono 16-bit wave of that many seconds of silence.
Bytes silentWave(unsigned seconds) {
    const std::uint32_t rate = 22050;
    const std::uint32_t dataBytes = rate * 2 * seconds;
    Bytes wave;
    const auto put32 = [&wave](std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) wave.push_back((value >> shift) & 0xFF);
    };
    const auto put16 = [&wave](std::uint16_t value) {
        wave.push_back(value & 0xFF);
        wave.push_back(value >> 8);
    };
    const auto tag = [&wave](const char* four) { wave.insert(wave.end(), four, four + 4); };
    tag("RIFF");
    put32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);
    put16(1);
    put32(rate);
    put32(rate * 2);
    put16(2);
    put16(16);
    tag("data");
    put32(dataBytes);
    wave.resize(wave.size() + dataBytes, 0);
    return wave;
}

class WavePlayerTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(soundFile().empty()) << "VANTRIGO_WINE_AUDIO names no file";
        fs::create_directories(soundFile().parent_path());
        for (const auto& entry : fs::directory_iterator(soundFile().parent_path())) {
            fs::remove(entry.path());
        }
    }

    static Bytes clickSamples() {
        const std::optional<WaveClip> clip = parseWave(clickSoundWave());
        return clip ? Bytes(clip->samples.begin(), clip->samples.end()) : Bytes();
    }

    // All of the click's samples in order, then at most silence: the device
    // runs on in silence until a playback closes it, longer while others
    // play beside it. Wine's audio thread also writes silence into the
    // stream when it falls behind on a busy machine, so whole frames of
    // silence may stand between the click's own frames too.
    static testing::AssertionResult isWholeClick(const Bytes& sound) {
        const Bytes click = clickSamples();
        constexpr std::size_t kFrame = 2;
        const auto frameAt = [](const Bytes& bytes, std::size_t at) {
            return std::span<const std::uint8_t>(bytes).subspan(at, kFrame);
        };
        const auto isSilent = [](std::span<const std::uint8_t> frame) {
            return std::all_of(frame.begin(), frame.end(), [](std::uint8_t b) { return b == 0; });
        };
        std::size_t matched = 0;
        for (std::size_t at = 0; at + kFrame <= sound.size(); at += kFrame) {
            const auto frame = frameAt(sound, at);
            if (matched < click.size() &&
                std::equal(frame.begin(), frame.end(), click.begin() + std::ptrdiff_t(matched))) {
                matched += kFrame;
            } else if (!isSilent(frame)) {
                return testing::AssertionFailure()
                       << (matched < click.size() ? "not the click's samples"
                                                  : "more than silence after the click")
                       << " at byte " << at;
            }
        }
        if (matched < click.size()) {
            return testing::AssertionFailure()
                   << "cut after " << matched << " of the click's bytes";
        }
        return testing::AssertionSuccess();
    }
};

TEST_F(WavePlayerTest, PlaysTheClickWholeAndReleasesTheDevice) {
    WavePlayer player;
    ASSERT_TRUE(player.play(clickSoundWave()));
    ASSERT_TRUE(player.waitUntilIdle(10000));
    EXPECT_EQ(player.playing(), 0u);
    const std::vector<Bytes> sounds = soundsPlayed();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_TRUE(isWholeClick(sounds[0]));
}

TEST_F(WavePlayerTest, PlaybacksOverlapUpToTheBoundAndTheRestAreDropped) {
    WavePlayer player;
    std::size_t started = 0;
    for (int i = 0; i < 20; ++i) started += player.play(clickSoundWave()) ? 1 : 0;
    EXPECT_EQ(started, WavePlayer::kMostPlaying);
    ASSERT_TRUE(player.waitUntilIdle(20000));
    const std::vector<Bytes> sounds = soundsPlayed();
    ASSERT_EQ(sounds.size(), WavePlayer::kMostPlaying);
    for (const Bytes& sound : sounds) EXPECT_TRUE(isWholeClick(sound));
    // Once they have ended there is room again.
    EXPECT_TRUE(player.play(clickSoundWave()));
}

TEST_F(WavePlayerTest, WhatIsNoWavePlaysNothing) {
    const std::span<const std::uint8_t> click = clickSoundWave();
    Bytes noData(click.begin(), click.begin() + 44);
    noData[40] = noData[41] = noData[42] = noData[43] = 0;  // an empty "data" chunk
    const Bytes noise = {'R', 'I', 'F', 'X', 1, 2, 3, 4, 'W', 'A', 'V', 'E'};
    WavePlayer player;
    EXPECT_FALSE(player.play(click.first(30)));
    EXPECT_FALSE(player.play(noData));
    EXPECT_FALSE(player.play(noise));
    EXPECT_FALSE(player.play({}));
    EXPECT_EQ(player.playing(), 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(soundsPlayed().empty());
}

TEST_F(WavePlayerTest, EndingThePlayerCutsWhatStillPlaysAndLetsGoOfTheDevice) {
    const Bytes twentySeconds = silentWave(20);
    std::optional<WavePlayer> player(std::in_place);
    ASSERT_TRUE(player->play(twentySeconds));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(player->playing(), 1u);
    const auto ending = std::chrono::steady_clock::now();
    player.reset();
    const auto took = std::chrono::steady_clock::now() - ending;
    // The end waits up to three seconds for a device that does not answer.
    EXPECT_LT(took, std::chrono::milliseconds(2500)) << "the playback was not stopped";
    std::vector<Bytes> sounds = soundsPlayed();
    ASSERT_EQ(sounds.size(), 1u);
    const std::size_t cut = sounds[0].size();
    EXPECT_LT(cut, twentySeconds.size() - 44);
    // Nothing more reaches the device once the player has ended.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    sounds = soundsPlayed();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].size(), cut);
}

}  // namespace
}  // namespace vantrigo::win32
