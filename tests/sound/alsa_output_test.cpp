// The real ALSA path, on an ALSA configuration of the test's own: HOME points
// at a temporary folder whose .asoundrc routes "default" to the file plugin
// over "null", or to a device that cannot play. The device, under a mixer of
// the probe's own or through the program's sound path, plays in a child
// process (sound_probe), so that its output and its exit can be watched.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "sound/alsa_device.h"
#include "sound/click_wave.h"
#include "sound/sound_mixer.h"
#include "sound_test_support.h"

// The parent's environment, which runProbe copies into the child's with HOME replaced.
extern char** environ;

namespace vantrigo::testing {
namespace {

namespace fs = std::filesystem;

// The file name that kFileOutput gives the file plugin; recording() collects every file in the
// folder whose name starts with it.
constexpr const char* kRecordingName = "out.raw";

// A temporary home folder with the given .asoundrc; "@DIR@" in the text
// stands for the folder.
class AlsaHome {
public:
    // mkdtemp rewrites the XXXXXX of the pattern in place, hence the writable string; the
    // constructor throws when no folder could be made.
    explicit AlsaHome(const std::string& asoundrc) {
        std::string pattern = (fs::temp_directory_path() / "vantrigo-sound-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        dir_ = pattern;
        std::string text = asoundrc;
        // Each "@DIR@" is replaced by the folder's path, its 5 characters at a time, and the
        // search starts over from the beginning after each replacement.
        for (auto at = text.find("@DIR@"); at != std::string::npos; at = text.find("@DIR@")) {
            text.replace(at, 5, dir_.string());
        }
        std::ofstream(dir_ / ".asoundrc") << text;
    }
    ~AlsaHome() {
        // The error_code overload keeps the destructor from throwing when removal fails.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    // Copies are refused: two copies would remove the same folder twice.
    AlsaHome(const AlsaHome&) = delete;
    AlsaHome& operator=(const AlsaHome&) = delete;

    const fs::path& dir() const { return dir_; }

    // Every frame the file plugin wrote, stream after stream: it writes
    // out.raw, then out.raw.0001 and so on.
    MixSamples recording() const {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            if (entry.path().filename().string().starts_with(kRecordingName)) {
                files.push_back(entry.path());
            }
        }
        // Shorter names come first and equal lengths compare as text. So out.raw comes before
        // out.raw.0001, and out.raw.10000 comes after out.raw.9999, which plain text order would
        // reverse.
        std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
            const std::string x = a.filename().string(), y = b.filename().string();
            return x.size() != y.size() ? x.size() < y.size() : x < y;
        });
        MixSamples frames;
        for (const fs::path& file : files) {
            std::ifstream in(file, std::ios::binary);
            const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
            // Samples are read as 16-bit little-endian: the bytes 0x34, 0x12 give 0x1234. A
            // trailing odd byte is dropped.
            for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
                const auto low = static_cast<std::uint8_t>(bytes[i]);
                const auto high = static_cast<std::uint8_t>(bytes[i + 1]);
                frames.push_back(static_cast<std::int16_t>(low | (high << 8)));
            }
        }
        return frames;
    }

private:
    fs::path dir_;
};

// This routes "default" through the file plugin, which writes raw frames to out.raw in the folder
// before passing them on to "null".
const std::string kFileOutput = R"(pcm.!default {
    type file
    slave.pcm "null"
    file "@DIR@/out.raw"
    format "raw"
    truncate false
}
)";

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// ended stays false, and exitStatus stays -1, when the spawn failed or the child had to be killed
// at the deadline.
struct ProbeRun {
    bool ended = false;
    int exitStatus = -1;
    std::string out;
    std::string err;
};

// Runs sound_probe with HOME set to the folder, its output caught in files.
ProbeRun runProbe(const AlsaHome& home, const std::string& clicks, const std::string& mode) {
    const fs::path outFile = home.dir() / "probe.stdout";
    const fs::path errFile = home.dir() / "probe.stderr";

    // Every variable but HOME is kept, and then exactly one HOME pointing at the folder is added.
    // envp points into these strings, so they must outlive posix_spawn.
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (!std::string_view(*entry).starts_with("HOME=")) environment.emplace_back(*entry);
    }
    environment.push_back("HOME=" + home.dir().string());
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);

    std::string program = VANTRIGO_SOUND_PROBE;
    std::string countArg = clicks;
    std::string modeArg = mode;
    // posix_spawn wants mutable char*, hence the local copies of the program path and the
    // arguments.
    char* argv[] = {program.data(), countArg.data(), modeArg.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's stdout and stderr go to files that are created or truncated, readable only by
    // the owner.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ProbeRun run;
    // On a failed spawn, ended stays false, so expectCleanEnd reports the run as failed.
    if (spawned != 0) return run;

    // Generous: only a hung child reaches the deadline.
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    int status = 0;
    pid_t waited = 0;
    // WNOHANG polls the child every 5 ms until it exits or the deadline passes.
    while ((waited = waitpid(child, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (waited == 0) {
        // A hung child is killed and then reaped, so that it leaves no zombie; ended stays false.
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    } else {
        run.ended = true;
        // A child that died of a signal is reported the way shells report it: SIGKILL, which is 9,
        // gives 137.
        run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // The output files are read only once the child is gone, so they are complete.
    run.out = readAll(outFile);
    run.err = readAll(errFile);
    return run;
}

// A clean end means the probe exited by itself with status 0 and printed nothing to either stream.
void expectCleanEnd(const ProbeRun& run) {
    EXPECT_TRUE(run.ended) << "the probe did not end";
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
}

TEST(AlsaOutput, TheClickReachesTheDeviceSampleForSample) {
    const AlsaHome home(kFileOutput);
    expectCleanEnd(runProbe(home, "1", "wait"));
    // The recording must equal the click's frames exactly, with no padding and no loss.
    EXPECT_EQ(home.recording(), clickFrames());
}

TEST(AlsaOutput, ThreeQuickClicksAreAllPlayedInFull) {
    const AlsaHome home(kFileOutput);
    expectCleanEnd(runProbe(home, "3", "wait"));
    EXPECT_EQ(countCopies(home.recording(), clickFrames()), 3);
}

TEST(AlsaOutput, ExitingWhileClicksPlayIsQuickAndClean) {
    const AlsaHome home(kFileOutput);
    expectCleanEnd(runProbe(home, "10", "exit"));
}

struct Unplayable {
    std::string name;
    std::string asoundrc;
};

// This lets gtest show a parameter by its name.
void PrintTo(const Unplayable& unplayable, std::ostream* out) { *out << unplayable.name; }

class AlsaDeviceThatCannotPlay : public ::testing::TestWithParam<Unplayable> {};

TEST_P(AlsaDeviceThatCannotPlay, PlaysNothingSaysNothingAndDoesNotBlock) {
    const AlsaHome home(GetParam().asoundrc);
    // "wait" returns only once the mixer has given the clicks up.
    expectCleanEnd(runProbe(home, "3", "wait"));
    // The "exit" mode must also end cleanly on these configurations.
    expectCleanEnd(runProbe(home, "3", "exit"));
    // None of the three configurations may produce any recorded frame.
    EXPECT_TRUE(home.recording().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Configurations, AlsaDeviceThatCannotPlay,
    ::testing::Values(
        Unplayable{"MissingCard", "pcm.!default { type hw card \"VantrigoNoSuchCard\" }\n"},
        Unplayable{"UnknownPlugin", "pcm.!default { type vantrigo_no_such_plugin }\n"},
        Unplayable{"StreamRefused", R"(pcm.!default {
    type file
    slave.pcm "null"
    file "@DIR@/no-such-folder/out.raw"
    format "raw"
}
)"}),
    [](const auto& info) { return info.param.name; });

// Ten clicks at once on the real device, in this process: the threads and the
// ALSA handles they take.
TEST(AlsaOutput, TenClicksTakeOneMixerThreadAndOneDeviceHandle) {
    const AlsaHome home(kFileOutput);
    // The device is opened in this process, not in a child, so HOME is changed here for the rest
    // of the process.
    ASSERT_EQ(setenv("HOME", home.dir().c_str(), 1), 0);
    auto counts = std::make_shared<CountingDevice::Counts>();
    const int threadsBefore = threadsOfThisProcess();
    int threadsWithMixer = 0;
    {
        SoundMixer mixer(std::make_unique<CountingDevice>(makeAlsaDevice("default"), counts));
        for (int i = 0; i < 10; ++i) playWaveBytes(mixer, clickSoundWave());
        // Counted while the clicks may still be queued, before waiting, so that the mixer's thread
        // is still alive.
        threadsWithMixer = threadsOfThisProcess();
        // The inner scope destroys the mixer before threadsAfter is taken, so its thread must be
        // gone by then.
        ASSERT_TRUE(mixer.waitUntilIdle(kPatience));
    }
    const int threadsAfter = threadsOfThisProcess();
    // The figures are printed for information before they are checked.
    std::cout << "ten clicks on ALSA: " << threadsWithMixer - threadsBefore << " thread(s) added, "
              << counts->maxOpen << " PCM handle(s) open at most, " << counts->opens
              << " opened in all, " << threadsAfter - threadsBefore
              << " thread(s) left after the mixer\n";
    EXPECT_EQ(threadsWithMixer - threadsBefore, 1);
    EXPECT_EQ(counts->maxOpen, 1);
    // An open count of 0 means every PCM handle that was opened has been closed again.
    EXPECT_EQ(counts->open, 0);
    EXPECT_EQ(threadsAfter, threadsBefore);
    // The real device wrote something to the file plugin's recording.
    EXPECT_FALSE(home.recording().empty());
}

}  // namespace
}  // namespace vantrigo::testing
