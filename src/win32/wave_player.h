// Playing RIFF WAVE files held in memory on the default wave device
// (waveOutOpen on WAVE_MAPPER). Every play is a playback of its own, on a
// thread of its own with its own copy of the samples and its own device
// handle, overlapping the others; the window thread only starts it, since
// opening a device can take a while. A playback releases its device and its
// samples when they have played.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace vantrigo::win32 {

class WavePlayer {
public:
    // At most this many play at once: a sound beyond them is dropped.
    static constexpr std::size_t kMostPlaying = 8;

    explicit WavePlayer(std::size_t mostPlaying = kMostPlaying);
    // Stops what still plays and waits for the playbacks to release their
    // devices, up to a few seconds for a device that does not answer.
    ~WavePlayer();
    WavePlayer(const WavePlayer&) = delete;
    WavePlayer& operator=(const WavePlayer&) = delete;

    // Starts playing the wave's "fmt " format and "data" samples, found with
    // parseWave, and returns at once. False when it is no wave parseWave
    // accepts, when as many as allowed play already, or when no thread can be
    // had: nothing plays then. A device that is missing, busy or refuses the
    // format plays nothing either, silently.
    bool play(std::span<const std::uint8_t> wave);

    // How many playbacks have started and not yet released their device.
    std::size_t playing() const;

    // Waits until none plays; false if the timeout came first.
    bool waitUntilIdle(unsigned milliseconds) const;

private:
    struct Shared;
    std::size_t mostPlaying_;
    std::shared_ptr<Shared> shared_;
};

}  // namespace vantrigo::win32
