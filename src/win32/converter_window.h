// The main window with the converter behind it: the shell's controls, one
// ConverterSession bound to them, and the services it is handed.
//
// Data flow: the window binds the shell's events to the session, shows what
// the session writes (SessionView) and does what it asks of the desktop
// (SessionPort) with the services, nothing more.
//   mode button clicked   -> session.modeClicked()
//   character typed       -> session.charTyped(code), before the box acts
//   input box EN_CHANGE   -> session.inputEdited()
//   auto-copy box clicked -> session.autoCopyToggled()
//   timer ticked          -> session.timerFired()
//   clipboard taken       -> session.clipboardTaken()
//   notice buttons, Enter -> services.showInstructions() / showAbout()
// The session answers through the view (the checked button, the input as GBK
// bytes, code page 936, the length limit, the result line, the auto-copy box)
// and the port (the copy timer, armed once for each tick that can change
// something; the clipboard; announcements; the click sound).
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <string_view>

#include "converter/converter_session.h"
#include "win32/window_shell.h"

namespace vantrigo::win32 {

// What the window asks of the desktop: wWinMain hands it the real ones
// (waveOut, the clipboard, message boxes), tests hand it recorders.
struct WindowServices {
    std::function<void()> playClick;
    // Puts the text on the clipboard, the window its owner; whether the
    // clipboard holds it now.
    std::function<bool(HWND window, std::wstring_view text)> setClipboardText;
    // Whether the clipboard holds exactly this text as we put it there.
    // Absent: it never does.
    std::function<bool(HWND window, std::wstring_view text)> clipboardHolds;
    // From now on tells the window each time another program takes the
    // clipboard; what it is given must not outlive the window's message loop.
    // Absent: nothing is told.
    std::function<void(std::function<void()> taken)> watchClipboard;
    std::function<void()> showInstructions;
    std::function<void()> showAbout;
};

class ConverterWindow final : public SessionView, private SessionPort, private ShellEvents {
public:
    explicit ConverterWindow(WindowServices services);

    // Builds the window hidden (WindowShell::create) and arms the first tick.
    bool create(HINSTANCE instance);
    void show() { shell_.show(); }

    HWND handle() const { return shell_.handle(); }
    WindowShell& shell() { return shell_; }

    // SessionView
    bool isModeChecked(ConversionMode mode) const override;
    bool isAutoCopyOn() const override;
    std::string inputText() const override;
    void replaceInputText(std::string_view text) override;
    void setInputLengthLimit(std::int32_t limit) override;
    void showResult(std::string_view text) override;

private:
    // SessionPort
    TickTime now() const override;
    bool armTimer(std::chrono::milliseconds wait) override;
    void stopTimer() override;
    bool clipboardHolds(std::string_view text) const override;
    bool setClipboardText(std::string_view text) override;
    void watchClipboard() override;
    bool assistiveTechnologyListens() const override;
    bool windowIsActive() const override;
    bool post(std::function<void()> task) override;
    void announce(std::string_view result) override;
    void playClickSound() override;

    // ShellEvents
    void onClicked(const window::ControlEntry& control) override;
    bool onCharTyped(std::int32_t code) override;
    void onInputChanged() override;
    void onTick(const window::ControlEntry& timer) override;
    bool schedulesTimer(const window::ControlEntry& timer) override;
    void onPosted() override;

    // The window goes first, while the session and the services it may
    // still call are there.
    WindowServices services_;
    ConverterSession session_{*this, *this};
    const window::ControlEntry* armedTimer_ = nullptr;  // the first timer; both tick on it
    std::deque<std::function<void()>> posted_;
    WindowShell shell_{*this};
};

}  // namespace vantrigo::win32
