// Counting the clicks in what Wine's default wave device wrote (the tests' ALSA
// configuration, tests/wine/asoundrc.in: one file per opening of the device,
// named after VANTRIGO_WINE_AUDIO, holding raw 16-bit mono frames).
//
// The mixer sums overlapping clicks into one stream, so a recording is a
// saturated sum of whole clicks at any offsets. Wine's audio thread also
// writes frames of silence into the stream when it falls behind on a busy
// machine, so a run of zero frames may stand anywhere, amid a click too.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vantrigo::testing {

using Frames = std::vector<std::int16_t>;

// The folder and the name the recordings start with, as Windows sees the Unix
// path (drive Z:).
inline std::filesystem::path recordingName() {
    const char* unixPath = std::getenv("VANTRIGO_WINE_AUDIO");
    return unixPath != nullptr ? std::filesystem::path(std::string("Z:") + unixPath)
                               : std::filesystem::path();
}

// Every recording so far, one per opening of the device, in the order the
// device was opened; none when the folder is missing.
inline std::vector<Frames> recordings() {
    namespace fs = std::filesystem;
    const fs::path name = recordingName();
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(name.parent_path(), error)) {
        if (entry.path().filename().string().starts_with(name.filename().string())) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    std::vector<Frames> result;
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                      std::istreambuf_iterator<char>()};
        Frames frames(bytes.size() / sizeof(std::int16_t));
        std::copy_n(bytes.data(), frames.size() * sizeof(std::int16_t),
                    reinterpret_cast<char*>(frames.data()));
        result.push_back(std::move(frames));
    }
    return result;
}

// How many whole clicks the recording holds, or nothing when it holds
// anything else (a cut click, other samples). The recording is walked frame
// by frame against the sum of the clicks sounding: a frame that differs
// starts one or more clicks (a click's first frame is silent, so it shows in
// its second), or, when silent, is silence Wine put in, during which the
// clicks stand still. A silent frame that matches the sum may be either; the
// walk tries the first and comes back to the second if it fails.
inline std::optional<int> countClicks(std::span<const std::int16_t> recording,
                                      std::span<const std::int16_t> click) {
    if (click.size() < 2 || click[0] != 0 || click[1] == 0) return std::nullopt;
    // Clicks that may start on one frame: as many as one period of the mixer
    // takes from a fast key repeat, with room to spare.
    constexpr int kMostStarting = 16;
    struct State {
        std::size_t at = 0;
        std::vector<std::size_t> positions;  // of the clicks sounding
        int started = 0;
    };
    const auto clamp = [](std::int64_t sum) {
        return std::clamp<std::int64_t>(sum, std::numeric_limits<std::int16_t>::min(),
                                        std::numeric_limits<std::int16_t>::max());
    };
    // Steps a walk may take in all, counting those it takes again after a
    // wrong guess.
    std::size_t budget = 64 * (recording.size() + 1);
    std::vector<State> choices;
    State walk;
    const auto advance = [&click](State& state) {
        std::vector<std::size_t> next;
        for (const std::size_t position : state.positions) {
            if (position + 1 < click.size()) next.push_back(position + 1);
        }
        state.positions = std::move(next);
        ++state.at;
    };
    for (;;) {
        if (budget-- == 0) return std::nullopt;
        bool failed = false;
        if (walk.at == recording.size()) {
            if (walk.positions.empty()) return walk.started;
            failed = true;  // a click cut short
        } else {
            std::int64_t sum = 0;
            for (const std::size_t position : walk.positions) sum += click[position];
            const std::int16_t frame = recording[walk.at];
            if (clamp(sum) == frame) {
                if (frame == 0 && !walk.positions.empty()) {
                    State inserted = walk;
                    ++inserted.at;
                    choices.push_back(std::move(inserted));
                }
                advance(walk);
                continue;
            }
            // Clicks that started on the frame before.
            int starting = 1;
            while (starting <= kMostStarting &&
                   clamp(sum + std::int64_t{starting} * click[1]) != frame) {
                ++starting;
            }
            if (starting <= kMostStarting && walk.at > 0) {
                walk.positions.insert(walk.positions.end(), std::size_t(starting), 1);
                walk.started += starting;
                advance(walk);
                continue;
            }
            if (frame == 0) {
                ++walk.at;  // silence put in
                continue;
            }
            failed = true;
        }
        if (failed) {
            if (choices.empty()) return std::nullopt;
            walk = std::move(choices.back());
            choices.pop_back();
        }
    }
}

// The clicks in every recording so far, or nothing when one holds anything
// but whole clicks.
inline std::optional<int> clicksRecorded(std::span<const std::int16_t> click) {
    int clicks = 0;
    for (const Frames& recording : recordings()) {
        const std::optional<int> found = countClicks(recording, click);
        if (!found) return std::nullopt;
        clicks += *found;
    }
    return clicks;
}

}  // namespace vantrigo::testing
