#include "sound/waveout_device.h"

// windows.h goes before mmsystem.h, which needs it.
#include <windows.h>

#include <mmsystem.h>

#include <algorithm>
#include <array>
#include <utility>

namespace vantrigo {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Buffers queued on the device at most: about 46 ms ahead of the ear, close
// to the ALSA device's latency, and enough that a late wake of the mixer's
// thread does not starve the device.
constexpr std::size_t kRingBuffers = 4;
constexpr std::size_t kBufferFrames = kMixPeriodFrames;

// A Win32 event handle, closed with its owner.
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

struct RingBuffer {
    WAVEHDR header{};
    std::array<std::int16_t, kBufferFrames> frames{};
    bool prepared = false;
    bool queued = false;  // written to the device, maybe done since

    // The device sets WHDR_DONE from its own thread once it has played the
    // buffer; it is read as the API documents, through the flags.
    bool playing() const {
        return queued && (static_cast<volatile const DWORD&>(header.dwFlags) & WHDR_DONE) == 0;
    }
};

class WaveOutStream final : public SoundStream {
public:
    // Takes the open handle and the event its buffers signal when done.
    WaveOutStream(HWAVEOUT device, std::unique_ptr<Event> done, HANDLE cancelled)
        : device_(device), done_(std::move(done)), cancelled_(cancelled) {}

    ~WaveOutStream() override {
        // Marks every queued buffer done at once; only then may they be
        // unprepared.
        waveOutReset(device_);
        for (RingBuffer& buffer : ring_) {
            if (buffer.prepared) waveOutUnprepareHeader(device_, &buffer.header, sizeof(WAVEHDR));
        }
        waveOutClose(device_);
    }

    WaveOutStream(const WaveOutStream&) = delete;
    WaveOutStream& operator=(const WaveOutStream&) = delete;

    // Prepares the buffers and holds the device until the ring is full (or
    // the mixer has no more to write): a device that starts on the first
    // buffer runs dry before the next one comes and plays silence amid the
    // sound.
    bool prepareRing() {
        for (RingBuffer& buffer : ring_) {
            buffer.header.lpData = reinterpret_cast<LPSTR>(buffer.frames.data());
            if (!prepare(buffer, kBufferFrames)) return false;
        }
        started_ = waveOutPause(device_) != MMSYSERR_NOERROR;
        return true;
    }

    bool write(std::span<const std::int16_t> frames) override {
        auto lastProgress = Clock::now();
        while (!frames.empty()) {
            if (WaitForSingleObject(cancelled_, 0) == WAIT_OBJECT_0) return false;
            RingBuffer& buffer = ring_[next_];
            if (buffer.playing()) {
                if (!start()) return false;
                // The oldest buffer is still playing: wait for the device to
                // hand one back, for a stop, or for the stall limit.
                const auto waited = Clock::now() - lastProgress;
                if (waited >= kDeviceStallLimit) return false;
                const auto left =
                    std::chrono::ceil<std::chrono::milliseconds>(kDeviceStallLimit - waited);
                const std::array<HANDLE, 2> waits = {done_->handle(), cancelled_};
                const DWORD woken =
                    WaitForMultipleObjects(static_cast<DWORD>(waits.size()), waits.data(), FALSE,
                                           static_cast<DWORD>(left.count()));
                if (woken == WAIT_FAILED) return false;
                continue;
            }
            const std::size_t count = std::min(frames.size(), kBufferFrames);
            std::copy_n(frames.begin(), count, buffer.frames.begin());
            if (!prepare(buffer, count)) return false;
            if (waveOutWrite(device_, &buffer.header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR) {
                return false;
            }
            buffer.queued = true;
            next_ = (next_ + 1) % ring_.size();
            frames = frames.subspan(count);
            lastProgress = Clock::now();
        }
        return true;
    }

    std::chrono::microseconds pending() override {
        std::size_t frames = 0;
        for (const RingBuffer& buffer : ring_) {
            if (buffer.playing()) frames += buffer.header.dwBufferLength / sizeof(std::int16_t);
        }
        // Fewer frames than the ring holds leave the stream waiting.
        if (frames > 0 && !start()) return 0us;
        return std::chrono::microseconds{frames * 1'000'000 / kMixRate};
    }

private:
    bool start() {
        if (started_) return true;
        started_ = waveOutRestart(device_) == MMSYSERR_NOERROR;
        return started_;
    }

    // A prepared header's length is fixed until it is unprepared, so a buffer
    // that is to hold another count of frames is prepared again.
    bool prepare(RingBuffer& buffer, std::size_t frames) {
        const auto bytes = static_cast<DWORD>(frames * sizeof(std::int16_t));
        if (buffer.prepared && buffer.header.dwBufferLength == bytes) return true;
        if (buffer.prepared &&
            waveOutUnprepareHeader(device_, &buffer.header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR) {
            return false;
        }
        buffer.prepared = false;
        buffer.header.dwBufferLength = bytes;
        buffer.header.dwFlags = 0;
        if (waveOutPrepareHeader(device_, &buffer.header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR) {
            return false;
        }
        buffer.prepared = true;
        return true;
    }

    HWAVEOUT device_;
    std::unique_ptr<Event> done_;
    HANDLE cancelled_;
    std::array<RingBuffer, kRingBuffers> ring_{};
    std::size_t next_ = 0;
    bool started_ = false;
};

class WaveOutDevice final : public SoundDevice {
public:
    std::unique_ptr<SoundStream> open() override {
        if (cancelled_.handle() == nullptr) return nullptr;
        auto done = std::make_unique<Event>(false);
        if (done->handle() == nullptr) return nullptr;

        WAVEFORMATEX format{};
        format.wFormatTag = WAVE_FORMAT_PCM;
        format.nChannels = 1;
        format.nSamplesPerSec = kMixRate;
        format.wBitsPerSample = 16;
        format.nBlockAlign = format.nChannels * format.wBitsPerSample / 8;
        format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
        HWAVEOUT device = nullptr;
        // The event is signalled whenever the device is done with a buffer
        // (and on opening and closing, which write() takes as a spurious wake).
        if (waveOutOpen(&device, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(done->handle()),
                        0, CALLBACK_EVENT) != MMSYSERR_NOERROR) {
            return nullptr;
        }
        auto stream = std::make_unique<WaveOutStream>(device, std::move(done), cancelled_.handle());
        if (!stream->prepareRing()) return nullptr;
        return stream;
    }

    void cancel() override {
        if (cancelled_.handle() != nullptr) SetEvent(cancelled_.handle());
    }

private:
    Event cancelled_{true};
};

}  // namespace

std::unique_ptr<SoundDevice> makeWaveOutDevice() { return std::make_unique<WaveOutDevice>(); }

}  // namespace vantrigo
