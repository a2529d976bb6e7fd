/*
 * Runs the mixer's one thread: play queues a voice under the mutex and wakes the thread, and run
 * opens a stream with the lock released, then playOn alternates mixPeriod and write until the
 * queue is empty and the device has played it out. The mutex guards voices_, busy_, stopping_ and
 * ended_; wake_ signals a new sound or a stop, and idle_ signals that the thread went idle or
 * ended. Both stop and the destructor go through requestStop, which sets stopping_ once and
 * cancels the device.
 */
#include "sound/sound_mixer.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <utility>

#include "sound/wave_file.h"

namespace vantrigo {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// How often the queue is looked at while it plays out.
constexpr auto kTailPoll = 20ms;

}  // namespace

SoundMixer::SoundMixer(std::unique_ptr<SoundDevice> device) : device_(std::move(device)) {
    // With this capacity, pushing up to kMaxVoices voices never reallocates the vector.
    voices_.reserve(kMaxVoices);
    thread_ = std::thread([this] { run(); });
}

SoundMixer::~SoundMixer() {
    requestStop();
    if (thread_.joinable()) thread_.join();
}

bool SoundMixer::stop(std::chrono::milliseconds timeout) {
    requestStop();
    std::unique_lock lock(mutex_);
    // Waits on ended_ rather than joining, so a device stuck in open or write cannot hold the
    // caller past the timeout; the thread is then detached.
    const bool ended = idle_.wait_for(lock, timeout, [this] { return ended_; });
    lock.unlock();
    if (thread_.joinable()) {
        if (ended) {
            thread_.join();
        } else {
            thread_.detach();
        }
    }
    return ended;
}

void SoundMixer::requestStop() {
    {
        const std::lock_guard lock(mutex_);
        if (stopping_) return;
        stopping_ = true;
    }
    wake_.notify_all();
    // Cancelling makes a write that is waiting for room return false, so playOn leaves and run
    // sees stopping_.
    device_->cancel();
}

void SoundMixer::play(std::shared_ptr<const MixSamples> samples) {
    if (!samples || samples->empty()) return;
    {
        const std::lock_guard lock(mutex_);
        if (stopping_ || voices_.size() >= kMaxVoices) return;
        voices_.push_back(Voice{std::move(samples), 0});
        busy_ = true;
    }
    wake_.notify_one();
}

bool SoundMixer::waitUntilIdle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, timeout, [this] { return !busy_; });
}

void SoundMixer::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !voices_.empty(); });
        if (stopping_) break;

        // Opened without the lock, so play and stop are not held while the device opens.
        lock.unlock();
        std::unique_ptr<SoundStream> stream = device_->open();
        lock.lock();
        if (stream) {
            playOn(*stream, lock);
        } else {
            // A device that cannot be opened drops every queued sound, so busy_ is cleared below.
            voices_.clear();
        }

        lock.unlock();
        // Closed without the lock; a sound queued meanwhile keeps busy_ set, and the loop opens a
        // new stream for it.
        stream.reset();
        lock.lock();
        if (voices_.empty()) {
            busy_ = false;
            idle_.notify_all();
        }
    }
    voices_.clear();
    busy_ = false;
    ended_ = true;
    idle_.notify_all();
}

void SoundMixer::playOn(SoundStream& stream, std::unique_lock<std::mutex>& lock) {
    std::array<std::int16_t, kMixPeriodFrames> period{};
    // While the queue plays out: the least still pending, and when it fell.
    constexpr auto kNotDraining = std::chrono::microseconds::max();
    std::chrono::microseconds leastLeft = kNotDraining;
    Clock::time_point lastFall;
    while (!stopping_) {
        if (voices_.empty()) {
            // Let what is queued play out; a new sound continues the stream.
            lock.unlock();
            const std::chrono::microseconds left = stream.pending();
            lock.lock();
            // Nothing is left to play, so returning lets run close the stream.
            if (left <= 0us) return;
            const auto now = Clock::now();
            if (left < leastLeft) {
                leastLeft = left;
                lastFall = now;
            } else if (now - lastFall > kDeviceStallLimit) {
                return;  // the device has stopped playing
            }
            // Wakes after at most 20 ms or the time still pending, whichever is shorter, or at
            // once for a new sound or a stop.
            wake_.wait_for(lock, std::min<std::chrono::microseconds>(left, kTailPoll),
                           [this] { return stopping_ || !voices_.empty(); });
            continue;
        }
        leastLeft = kNotDraining;
        // For voices of 300 and 100 frames, the first period fills 256 frames and retires the
        // shorter voice; the next fills 44.
        const std::size_t frames = mixPeriod(period);

        lock.unlock();
        const bool written = stream.write(std::span<const std::int16_t>(period).first(frames));
        lock.lock();
        if (!written) {
            voices_.clear();
            return;
        }
    }
}

// Sums the next period of every voice, saturating, and retires the voices that
// end in it. Returns the frames filled: up to the end of the longest voice.
std::size_t SoundMixer::mixPeriod(std::array<std::int16_t, kMixPeriodFrames>& period) {
    std::array<std::int32_t, kMixPeriodFrames> sum{};
    std::size_t filled = 0;
    for (std::size_t i = 0; i < voices_.size();) {
        Voice& voice = voices_[i];
        const MixSamples& samples = *voice.samples;
        const std::size_t count = std::min(period.size(), samples.size() - voice.position);
        for (std::size_t frame = 0; frame < count; ++frame) {
            sum[frame] += samples[voice.position + frame];
        }
        voice.position += count;
        filled = std::max(filled, count);
        if (voice.position < samples.size()) {
            ++i;
            continue;
        }
        // Swap-remove: i stays put, so the voice moved into this slot is still mixed in this
        // period.
        if (i + 1 != voices_.size()) voice = std::move(voices_.back());
        voices_.pop_back();
    }
    for (std::size_t frame = 0; frame < filled; ++frame) {
        // Saturates rather than wraps: a sum of 39000 becomes 32767.
        period[frame] = static_cast<std::int16_t>(
            std::clamp<std::int32_t>(sum[frame], std::numeric_limits<std::int16_t>::min(),
                                     std::numeric_limits<std::int16_t>::max()));
    }
    return filled;
}

std::shared_ptr<const MixSamples> mixerSamples(std::span<const std::uint8_t> wave) {
    const std::optional<WaveClip> clip = parseWave(wave);
    if (!clip) return nullptr;
    MixSamples samples = mixdown(*clip, kMixRate);
    // An empty mixdown gives null, so play never receives an empty sound from here.
    if (samples.empty()) return nullptr;
    return std::make_shared<const MixSamples>(std::move(samples));
}

void playWaveBytes(SoundMixer& mixer, std::span<const std::uint8_t> bytes) {
    if (auto samples = mixerSamples(bytes)) mixer.play(std::move(samples));
}

}  // namespace vantrigo
