// The click's sound on Windows under Wine: how long from play() until the first
// frame of the click reaches the device, and what the sound costs in threads
// and processor time while idle and through a burst of clicks. Wine's default
// device writes what it plays into files named after VANTRIGO_WINE_AUDIO (the
// tests' ALSA configuration, one file per opening of the device), which the
// bench watches. It prints one line of figures per design, "name=value" fields
// after "win32_sound_bench:", and never fails on them.
//   win32_sound_bench [--idle-seconds N] [mixer]
// The design measured is the program's, the shared mixer on the waveOut
// device. The earlier one, a waveOut handle and a thread per click, was
// measured beside it in the same way before it was removed; both sets of
// figures are in docs/performance.md.
#include <windows.h>

#include <tlhelp32.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "sound/click_wave.h"
#include "sound/sound_mixer.h"
#include "sound/waveout_device.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kLatencyRuns = 20;
constexpr int kBurstClicks = 20;
constexpr auto kBurstSpacing = 25ms;  // a key held down at a fast repeat rate
constexpr auto kPatience = 30s;

fs::path soundFolder() {
    const char* unixPath = std::getenv("VANTRIGO_WINE_AUDIO");
    return unixPath != nullptr ? fs::path(std::string("Z:") + unixPath).parent_path() : fs::path();
}

// The files the device has written, and whether any holds a sounding frame.
struct Sink {
    fs::path folder;

    std::size_t files() const {
        std::size_t count = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++count;
        return count;
    }

    bool sounding() const {
        for (const auto& entry : fs::directory_iterator(folder)) {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
            if (std::any_of(bytes.begin(), bytes.end(), [](char b) { return b != 0; })) return true;
        }
        return false;
    }

    void clear() const {
        for (const auto& entry : fs::directory_iterator(folder)) fs::remove(entry.path());
    }
};

int threadsOfThisProcess() {
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return -1;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    int count = 0;
    const DWORD self = GetCurrentProcessId();
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID == self) ++count;
    }
    CloseHandle(snapshot);
    return count;
}

// User and kernel time of this process so far; Wine counts it in clock ticks
// (10 ms).
std::chrono::microseconds processorTime() {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0us;
    const auto ticks = [](const FILETIME& time) {
        return (std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
    };
    return std::chrono::microseconds{(ticks(kernel) + ticks(user)) / 10};
}

double ms(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

// One way of playing the click, as the program would use it.
struct Design {
    const char* name;
    std::function<void()> play;
    std::function<bool()> waitUntilIdle;
};

void measure(const Design& design, const Sink& sink, std::chrono::seconds idleWindow) {
    // Latency: from an idle device, play() until a sounding frame is written.
    std::vector<double> latencies;
    for (int run = 0; run < kLatencyRuns; ++run) {
        sink.clear();
        const auto start = Clock::now();
        design.play();
        while (!sink.sounding() && Clock::now() - start < kPatience)
            std::this_thread::sleep_for(1ms);
        latencies.push_back(ms(Clock::now() - start));
        design.waitUntilIdle();
    }
    std::sort(latencies.begin(), latencies.end());

    // Idle: nothing playing.
    const int idleThreads = threadsOfThisProcess();
    const auto idleCpu = processorTime();
    std::this_thread::sleep_for(idleWindow);
    const auto idleUsed = processorTime() - idleCpu;

    // Burst: clicks as a held key repeats them, then until everything has played.
    sink.clear();
    const auto burstCpu = processorTime();
    const auto burstStart = Clock::now();
    int peakThreads = idleThreads;
    for (int click = 0; click < kBurstClicks; ++click) {
        design.play();
        peakThreads = std::max(peakThreads, threadsOfThisProcess());
        std::this_thread::sleep_for(kBurstSpacing);
    }
    const bool idle = design.waitUntilIdle();
    const auto burstWall = Clock::now() - burstStart;
    const auto burstUsed = processorTime() - burstCpu;

    std::printf(
        "win32_sound_bench: design=%s latency_runs=%d latency_median_ms=%.1f "
        "latency_min_ms=%.1f latency_max_ms=%.1f idle_s=%lld idle_threads=%d "
        "idle_cpu_ms=%.0f burst_clicks=%d burst_spacing_ms=%lld burst_threads=%d "
        "burst_threads_added=%d burst_cpu_ms=%.0f burst_ms=%.0f burst_idle=%s "
        "burst_openings=%zu\n",
        design.name, kLatencyRuns, latencies[latencies.size() / 2], latencies.front(),
        latencies.back(), static_cast<long long>(idleWindow.count()), idleThreads,
        static_cast<double>(idleUsed.count()) / 1000.0, kBurstClicks,
        static_cast<long long>(kBurstSpacing.count()), peakThreads, peakThreads - idleThreads,
        static_cast<double>(burstUsed.count()) / 1000.0, ms(burstWall), idle ? "yes" : "no",
        sink.files());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const Sink sink{soundFolder()};
    if (sink.folder.empty()) {
        std::fprintf(stderr, "win32_sound_bench: VANTRIGO_WINE_AUDIO names no file\n");
        return 2;
    }
    fs::create_directories(sink.folder);
    std::vector<std::string> designs(argv + 1, argv + argc);
    std::chrono::seconds idleWindow = 5s;
    if (designs.size() >= 2 && designs[0] == "--idle-seconds") {
        idleWindow = std::chrono::seconds(std::atoi(designs[1].c_str()));
        designs.erase(designs.begin(), designs.begin() + 2);
    }
    if (designs.empty()) designs = {"mixer"};
    const auto click = vantrigo::mixerSamples(vantrigo::clickSoundWave());
    for (const std::string& name : designs) {
        if (name == "mixer") {
            vantrigo::SoundMixer mixer(vantrigo::makeWaveOutDevice());
            measure({"mixer", [&] { mixer.play(click); },
                     [&] { return mixer.waitUntilIdle(kPatience); }},
                    sink, idleWindow);
        } else {
            std::fprintf(stderr, "win32_sound_bench: no design %s\n", name.c_str());
            return 2;
        }
    }
    return 0;
}
