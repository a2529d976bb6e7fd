// The clipboard copy on Wine's clipboard, which Wine shares with X.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

#include "win32/clipboard.h"

namespace vantrigo::win32 {
namespace {

// A hidden window to own the clipboard, as the main window does.
class Owner {
public:
    Owner()
        : handle_(CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleW(nullptr), nullptr)) {}
    ~Owner() { DestroyWindow(handle_); }
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;
    HWND handle() const { return handle_; }

private:
    HWND handle_;
};

// The clipboard's text in a format, as another program reads it.
template <typename Char>
std::optional<std::basic_string<Char>> clipboardText(UINT format) {
    if (!OpenClipboard(nullptr)) return std::nullopt;
    std::optional<std::basic_string<Char>> text;
    if (HANDLE data = GetClipboardData(format)) {
        if (const auto* chars = static_cast<const Char*>(GlobalLock(data))) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

std::optional<std::wstring> unicodeText() { return clipboardText<wchar_t>(CF_UNICODETEXT); }
std::optional<std::string> ansiText() { return clipboardText<char>(CF_TEXT); }

// What another program would do: put its own text there.
void copyElsewhere(HWND other, const char* text) {
    ASSERT_TRUE(OpenClipboard(other));
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, std::strlen(text) + 1);
    std::memcpy(GlobalLock(block), text, std::strlen(text) + 1);
    GlobalUnlock(block);
    SetClipboardData(CF_TEXT, block);
    SetClipboardData(RegisterClipboardFormatW(L"Vantrigo test format"), nullptr);
    CloseClipboard();
}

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
    copier.onCopyTick(owner.handle(), true, L"3");
    release = true;
    holder.join();
    EXPECT_EQ(unicodeText(), L"1");
    // The next tick tries again.
    copier.onCopyTick(owner.handle(), true, L"3");
    EXPECT_EQ(unicodeText(), L"3");
}

TEST(ClipboardCopier, CopiesOnlyWhileOn) {
    const Owner owner;
    const Owner other;
    copyElsewhere(other.handle(), "kept");
    ClipboardCopier copier;
    copier.onCopyTick(owner.handle(), false, L"255");
    EXPECT_EQ(ansiText(), "kept");
    copier.onCopyTick(owner.handle(), true, L"255");
    EXPECT_EQ(ansiText(), "255");
}

TEST(ClipboardCopier, LeavesItsOwnUnchangedTextAloneAndReplacesAnythingElse) {
    const Owner owner;
    const Owner other;
    ClipboardCopier copier;
    copier.onCopyTick(owner.handle(), true, L"255");
    const DWORD placed = GetClipboardSequenceNumber();
    for (int tick = 0; tick < 5; ++tick) {
        Sleep(100);
        copier.onCopyTick(owner.handle(), true, L"255");
    }
    EXPECT_EQ(GetClipboardSequenceNumber(), placed) << "the same text was placed again";
    EXPECT_EQ(unicodeText(), L"255");

    copyElsewhere(other.handle(), "elsewhere");
    copier.onCopyTick(owner.handle(), true, L"255");
    EXPECT_EQ(unicodeText(), L"255");

    copier.onCopyTick(owner.handle(), true, L"FF");
    EXPECT_EQ(unicodeText(), L"FF");
}

}  // namespace
}  // namespace vantrigo::win32
