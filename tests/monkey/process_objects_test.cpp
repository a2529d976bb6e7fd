// Counts what another process holds: process_objects_child, started here,
// makes K objects of a kind on request and gives them back, and the counts
// read from outside must follow.
#include "process_objects.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

using vantrigo::testing::ProcessObjects;
using vantrigo::testing::processObjects;

constexpr long kMany = 24;
constexpr long long kMegabyte = 1 << 20;

// The child program, beside this one.
std::wstring childPath() {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    folder.erase(folder.find_last_of(L"\\/") + 1);
    return folder + L"process_objects_child.exe";
}

// The child, spoken to through pipes on its standard input and output.
class Child {
public:
    Child() {
        SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
        HANDLE childInput = nullptr;
        HANDLE childOutput = nullptr;
        if (!CreatePipe(&childInput, &input_, &inherited, 0)) return;
        if (!CreatePipe(&output_, &childOutput, &inherited, 0)) return;
        SetHandleInformation(input_, HANDLE_FLAG_INHERIT, 0);
        SetHandleInformation(output_, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = childInput;
        startup.hStdOutput = childOutput;
        startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
        std::wstring commandLine = L"\"" + childPath() + L"\"";
        PROCESS_INFORMATION started{};
        if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                           &startup, &started)) {
            process_ = started.hProcess;
            pid_ = started.dwProcessId;
            CloseHandle(started.hThread);
        }
        CloseHandle(childInput);
        CloseHandle(childOutput);
    }

    ~Child() {
        end();
        if (output_ != nullptr) CloseHandle(output_);
    }

    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    DWORD pid() const { return pid_; }

    // The next line the child writes, without its line end.
    std::string answer() {
        std::string line;
        char byte = 0;
        DWORD read = 0;
        while (ReadFile(output_, &byte, 1, &read, nullptr) && read == 1 && byte != '\n') {
            if (byte != '\r') line += byte;
        }
        return line;
    }

    // Sends a command and waits until it is done.
    bool tell(const std::string& command) {
        const std::string line = command + "\n";
        DWORD written = 0;
        return WriteFile(input_, line.data(), static_cast<DWORD>(line.size()), &written, nullptr) &&
               written == line.size() && answer() == "done";
    }

    // Closes its input, on which it ends, and waits for it.
    void end() {
        if (input_ != nullptr) CloseHandle(input_);
        input_ = nullptr;
        if (process_ == nullptr) return;
        if (WaitForSingleObject(process_, 10000) != WAIT_OBJECT_0) TerminateProcess(process_, 1);
        CloseHandle(process_);
        process_ = nullptr;
    }

private:
    HANDLE input_ = nullptr;
    HANDLE output_ = nullptr;
    HANDLE process_ = nullptr;
    DWORD pid_ = 0;
};

class ProcessObjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(child.pid(), 0u) << "process_objects_child.exe did not start";
        ASSERT_EQ(child.answer(), "ready");
    }

    ProcessObjects counts() { return processObjects(child.pid()); }

    Child child;
};

TEST_F(ProcessObjectsTest, GdiObjectsRiseByWhatIsMadeAndFallBackWhenDeleted) {
    const long before = counts().gdi;
    ASSERT_GE(before, 0);
    ASSERT_TRUE(child.tell("gdi " + std::to_string(kMany)));
    EXPECT_EQ(counts().gdi, before + kMany);
    ASSERT_TRUE(child.tell("free"));
    EXPECT_EQ(counts().gdi, before);
}

TEST_F(ProcessObjectsTest, WindowsOfEveryKindCountAsUserObjects) {
    const long before = counts().user;
    // Its own hidden top-level window at least.
    ASSERT_GE(before, 1);
    long expected = before;
    for (const char* kind : {"top", "child", "message"}) {
        ASSERT_TRUE(child.tell(std::string(kind) + " " + std::to_string(kMany)));
        expected += kMany;
        EXPECT_EQ(counts().user, expected) << kind;
    }
    ASSERT_TRUE(child.tell("free"));
    EXPECT_EQ(counts().user, before);
}

TEST_F(ProcessObjectsTest, ThreadsRiseByAtLeastWhatIsStartedAndFallBackWhenEnded) {
    const long before = counts().threads;
    // Its main thread and the one that reads its input.
    ASSERT_GE(before, 2);
    ASSERT_TRUE(child.tell("threads " + std::to_string(kMany)));
    EXPECT_GE(counts().threads, before + kMany);
    ASSERT_TRUE(child.tell("free"));
    EXPECT_EQ(counts().threads, before);
}

TEST_F(ProcessObjectsTest, MemoryIsTheOtherProcesssOwn) {
    constexpr long long kTaken = 64;
    const ProcessObjects before = counts();
    ASSERT_GT(before.privateBytes, 0);
    ASSERT_GT(before.workingSet, 0);
    ASSERT_GE(before.peakWorkingSet, before.workingSet);
    // Figures of this process would not move with the child's.
    const ProcessObjects mine = processObjects(GetCurrentProcessId());

    ASSERT_TRUE(child.tell("memory " + std::to_string(kTaken)));
    const ProcessObjects holding = counts();
    EXPECT_GE(holding.privateBytes, before.privateBytes + (kTaken - 4) * kMegabyte);
    EXPECT_GE(holding.workingSet, before.workingSet + (kTaken - 4) * kMegabyte);
    EXPECT_GE(holding.peakWorkingSet, holding.workingSet);
    EXPECT_LT(processObjects(GetCurrentProcessId()).privateBytes,
              mine.privateBytes + (kTaken / 2) * kMegabyte);

    ASSERT_TRUE(child.tell("free"));
    const ProcessObjects after = counts();
    EXPECT_LT(after.privateBytes, before.privateBytes + (kTaken / 4) * kMegabyte);
    EXPECT_LT(after.workingSet, before.workingSet + (kTaken / 4) * kMegabyte);
    // The peak remembers it (Wine's may lose a page or two of it).
    EXPECT_GE(after.peakWorkingSet, before.workingSet + (kTaken - 4) * kMegabyte);
}

TEST_F(ProcessObjectsTest, AProcessThatHasEndedTellsNothing) {
    const DWORD pid = child.pid();
    EXPECT_GE(counts().threads, 1);
    child.end();
    const ProcessObjects gone = processObjects(pid);
    EXPECT_EQ(gone.gdi, -1);
    EXPECT_EQ(gone.user, -1);
    EXPECT_EQ(gone.threads, -1);
    EXPECT_EQ(gone.privateBytes, -1);
    EXPECT_EQ(gone.workingSet, -1);
    EXPECT_EQ(gone.peakWorkingSet, -1);
}

}  // namespace
