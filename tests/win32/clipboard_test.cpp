// The clipboard copy on Wine's clipboard, which Wine shares with X.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

#include "clipboard_support.h"
#include "win32/clipboard.h"

namespace vantrigo::win32 {
namespace {

TEST(SetClipboardText, EveryReaderGetsTheSameCharacters) {
    const Owner owner;
    ASSERT_TRUE(setClipboardText(owner.handle(), L"7FFFFFFF"));
    EXPECT_EQ(unicodeText(), L"7FFFFFFF");
    EXPECT_EQ(ansiText(), "7FFFFFFF");
    EXPECT_EQ(GetClipboardOwner(), owner.handle());
}

TEST(SetClipboardText, TheEmptyTextIsAnEmptyText) {
    const Owner owner;
    ASSERT_TRUE(setClipboardText(owner.handle(), L""));
    EXPECT_EQ(unicodeText(), L"");
    EXPECT_EQ(ansiText(), "");
}

TEST(SetClipboardText, ReplacesWhatWasThereInEveryFormat) {
    const Owner owner;
    const Owner other;
    copyElsewhere(other.handle(), "elsewhere");
    const UINT otherFormat = RegisterClipboardFormatW(L"Vantrigo test format");
    ASSERT_TRUE(IsClipboardFormatAvailable(otherFormat));
    ASSERT_TRUE(setClipboardText(owner.handle(), L"255"));
    EXPECT_FALSE(IsClipboardFormatAvailable(otherFormat));
    EXPECT_EQ(ansiText(), "255");
}

TEST(SetClipboardText, AHeldClipboardMakesItFailAndChangeNothing) {
    const Owner owner;
    ASSERT_TRUE(setClipboardText(owner.handle(), L"1"));
    std::atomic<bool> holding{false};
    std::atomic<bool> release{false};
    std::thread holder([&] {
        if (OpenClipboard(nullptr)) {
            holding = true;
            while (!release) Sleep(5);
            CloseClipboard();
        }
        holding = true;
    });
    while (!holding) Sleep(5);
    EXPECT_FALSE(setClipboardText(owner.handle(), L"2"));
    ClipboardCopier copier;
    EXPECT_FALSE(copier.put(owner.handle(), L"3"));
    release = true;
    holder.join();
    EXPECT_EQ(unicodeText(), L"1");
    // The next try takes it.
    EXPECT_TRUE(copier.put(owner.handle(), L"3"));
    EXPECT_EQ(unicodeText(), L"3");
}

TEST(ClipboardCopier, HoldsItsOwnUnchangedTextOnly) {
    const Owner owner;
    const Owner other;
    ClipboardCopier copier;
    EXPECT_TRUE(copier.put(owner.handle(), L"255"));
    for (int tick = 0; tick < 5; ++tick) {
        Sleep(100);
        EXPECT_TRUE(copier.holds(owner.handle(), L"255")) << tick;
    }
    EXPECT_FALSE(copier.holds(owner.handle(), L"FF"));
    EXPECT_FALSE(copier.holds(other.handle(), L"255"));

    copyElsewhere(other.handle(), "elsewhere");
    EXPECT_FALSE(copier.holds(owner.handle(), L"255"));
    EXPECT_TRUE(copier.put(owner.handle(), L"255"));
    EXPECT_EQ(unicodeText(), L"255");
    EXPECT_TRUE(copier.holds(owner.handle(), L"255"));
}

// Runs the thread's messages until the condition holds, or a patience meant
// for a busy machine has passed; whether it holds.
template <typename Condition>
bool dispatchUntil(Condition condition) {
    for (int i = 0; i < 3000 && !condition(); ++i) {
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        if (!condition()) Sleep(10);
    }
    return condition();
}

void dispatchPending() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

// What tells the window that a copy tick is needed: a change of the
// clipboard away from the copier's own text, and whether it still holds it.
TEST(ClipboardCopier, TellsOfAnotherCopyNotOfItsOwn) {
    const Owner owner;
    const Owner other;
    int taken = 0;
    ClipboardCopier copier;
    copier.watch([&taken] { ++taken; });
    EXPECT_TRUE(copier.put(owner.handle(), L"255"));
    EXPECT_TRUE(copier.holds(owner.handle(), L"255"));
    EXPECT_FALSE(copier.holds(owner.handle(), L"FF"));
    EXPECT_FALSE(copier.holds(other.handle(), L"255"));
    dispatchPending();  // the news of our own copy is waiting: it is not told
    EXPECT_EQ(taken, 0);

    copyElsewhere(other.handle(), "elsewhere");
    ASSERT_TRUE(dispatchUntil([&] { return taken > 0; }));
    EXPECT_FALSE(copier.holds(owner.handle(), L"255"));
    EXPECT_TRUE(copier.put(owner.handle(), L"255"));
    EXPECT_EQ(unicodeText(), L"255");
}

}  // namespace
}  // namespace vantrigo::win32
