// Start-up: nothing is read or prepared; the window is built hidden, shown
// centred, and the message loop runs until it is closed.
// windows.h goes before the other Windows headers, which need it.
#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <string>
#include <utility>

#include "sound/click_sound.h"
#include "win32/clipboard.h"
#include "win32/converter_window.h"
#include "win32/notices.h"

namespace {

// The system's own words for why the window could not be made, when it has
// some.
std::wstring describeError(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring description = length > 0 && text != nullptr ? std::wstring(text, length) : L"";
    LocalFree(text);
    return description;
}

}  // namespace

// The show command the program is started with is not used: the window
// always opens normal, centred and active (WindowShell::show).
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    vantrigo::win32::ClipboardCopier clipboard;
    vantrigo::win32::ConverterWindow window({
        // Only queues the click for the mixer's thread: the window never
        // waits for the device.
        .playClick = vantrigo::playClickSound,
        .setClipboardText =
            [&clipboard](HWND owner, std::wstring_view text) { return clipboard.put(owner, text); },
        .clipboardHolds = [&clipboard](
                              HWND owner,
                              std::wstring_view text) { return clipboard.holds(owner, text); },
        .watchClipboard =
            [&clipboard](std::function<void()> taken) { clipboard.watch(std::move(taken)); },
        .showInstructions = vantrigo::win32::showInstructions,
        .showAbout = vantrigo::win32::showAbout,
    });
    if (!window.create(instance)) {
        const std::wstring message =
            L"The window could not be built. " + describeError(GetLastError());
        MessageBoxW(nullptr, message.c_str(), L"Vantrigo", MB_OK | MB_ICONERROR);
        return -1;
    }
    window.show();
    return vantrigo::win32::runMessageLoop(window.shell());
}
