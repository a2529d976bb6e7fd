#include "win32/wave_player.h"

// windows.h goes before the other Windows headers, which need it.
#include <windows.h>

#include <mmsystem.h>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "sound/wave_file.h"

namespace vantrigo::win32 {

namespace {

// How long the player's end waits for playbacks to let go of their devices.
constexpr auto kStopWait = std::chrono::seconds(3);

struct Playback {
    WAVEFORMATEX format{};
    std::vector<std::uint8_t> samples;
};

class Event {
public:
    explicit Event(bool manualReset)
        : handle_(CreateEventW(nullptr, manualReset, FALSE, nullptr)) {}
    ~Event() {
        if (handle_ != nullptr) CloseHandle(handle_);
    }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    HANDLE handle() const { return handle_; }

private:
    HANDLE handle_;
};

}  // namespace

// Lives as long as the last playback that uses it, so that a playback the
// player's end stopped waiting for still finds it.
struct WavePlayer::Shared {
    std::mutex mutex;
    std::condition_variable idle;
    std::size_t playing = 0;
    Event stop{true};

    void finished() {
        const std::lock_guard lock(mutex);
        --playing;
        idle.notify_all();
    }
};

namespace {

// One playback, start to end, on its own thread: open the device in the
// wave's format, write the samples, wait until they are played (or the player
// ends), then give everything back.
void playOnce(const Playback& playback, HANDLE stop) {
    const Event deviceEvent{false};
    if (deviceEvent.handle() == nullptr) return;
    HWAVEOUT device = nullptr;
    if (waveOutOpen(&device, WAVE_MAPPER, &playback.format,
                    reinterpret_cast<DWORD_PTR>(deviceEvent.handle()), 0,
                    CALLBACK_EVENT) != MMSYSERR_NOERROR) {
        return;
    }
    WAVEHDR header{};
    header.lpData = reinterpret_cast<LPSTR>(const_cast<std::uint8_t*>(playback.samples.data()));
    header.dwBufferLength = static_cast<DWORD>(playback.samples.size());
    if (waveOutPrepareHeader(device, &header, sizeof header) == MMSYSERR_NOERROR) {
        if (waveOutWrite(device, &header, sizeof header) == MMSYSERR_NOERROR) {
            const HANDLE waits[] = {deviceEvent.handle(), stop};
            while ((header.dwFlags & WHDR_DONE) == 0) {
                const DWORD woken = WaitForMultipleObjects(2, waits, FALSE, INFINITE);
                if (woken != WAIT_OBJECT_0) {
                    // The player ends (or the wait failed): cut the sound,
                    // which marks the buffer done.
                    waveOutReset(device);
                    break;
                }
            }
        }
        waveOutUnprepareHeader(device, &header, sizeof header);
    }
    waveOutClose(device);
}

}  // namespace

WavePlayer::WavePlayer(std::size_t mostPlaying)
    : mostPlaying_(mostPlaying), shared_(std::make_shared<Shared>()) {}

WavePlayer::~WavePlayer() {
    if (shared_->stop.handle() != nullptr) SetEvent(shared_->stop.handle());
    std::unique_lock lock(shared_->mutex);
    shared_->idle.wait_for(lock, kStopWait, [this] { return shared_->playing == 0; });
}

bool WavePlayer::play(std::span<const std::uint8_t> wave) {
    const std::optional<WaveClip> clip = parseWave(wave);
    if (!clip || shared_->stop.handle() == nullptr) return false;
    {
        const std::lock_guard lock(shared_->mutex);
        if (shared_->playing >= mostPlaying_) return false;
        ++shared_->playing;
    }
    try {
        auto playback = std::make_unique<Playback>();
        const WaveFormat& format = clip->format;
        playback->format.wFormatTag = format.formatTag;
        playback->format.nChannels = format.channels;
        playback->format.nSamplesPerSec = format.sampleRate;
        playback->format.nAvgBytesPerSec = format.byteRate;
        playback->format.nBlockAlign = format.blockAlign;
        playback->format.wBitsPerSample = format.bitsPerSample;
        playback->samples.assign(clip->samples.begin(), clip->samples.end());
        std::thread([shared = shared_, playback = std::move(playback)]() mutable {
            playOnce(*playback, shared->stop.handle());
            playback.reset();
            shared->finished();
        }).detach();
    } catch (const std::exception&) {
        // No memory for the copy, or no thread: this sound is dropped.
        shared_->finished();
        return false;
    }
    return true;
}

std::size_t WavePlayer::playing() const {
    const std::lock_guard lock(shared_->mutex);
    return shared_->playing;
}

bool WavePlayer::waitUntilIdle(unsigned milliseconds) const {
    std::unique_lock lock(shared_->mutex);
    return shared_->idle.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                  [this] { return shared_->playing == 0; });
}

}  // namespace vantrigo::win32
