// The main window as the description draws it: the top-level window with its
// title, fixed frame, background and icon, centred on the primary screen, and
// its twenty controls created in the description's order with their places,
// texts, fonts, colours and initial states, at the DPI of the monitor. It
// holds the behaviours that belong to the window itself and not to the
// converter:
//   - no focus stops (no dialog navigation: Tab and the arrows move nothing);
//     when the window is active again, the control that had the focus gets
//     it back, or none if none had it, also after it was minimised
//     (focus_keeper.h);
//   - it is shown normal, centred and active however the program was started,
//     and never maximised;
//   - an Enter key raises the click of the push button that window_rules.h
//     names, also while a notice's own loop runs;
//   - a left press on the background moves the window as the title bar
//     would; on a label, it does what window_rules.h says for its kind.
// What the controls' events mean is the owner's: they arrive at ShellEvents,
// from the end of the build on.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "converter/conversion_modes.h"
#include "win32/focus_keeper.h"
#include "win32/input_box.h"
#include "win32/option_button.h"
#include "win32/push_button.h"
#include "win32/result_line.h"
#include "win32/window_looks.h"
#include "window/window_description.h"

namespace vantrigo::win32 {

class ShellEvents {
public:
    virtual ~ShellEvents() = default;

    // A click of a button: an option button (already the only checked one),
    // the check box (already toggled) or a push button.
    virtual void onClicked(const window::ControlEntry& control) = 0;
    // A character typed into the input box, before the box sees it: false
    // drops it.
    virtual bool onCharTyped(std::int32_t code) = 0;
    // The input box's text changed, other than by InputBox::setTextQuietly.
    virtual void onInputChanged() = 0;
    // A tick of one of the timers.
    virtual void onTick(const window::ControlEntry& timer) = 0;
    // A timer of the description is created in the build: false to have it
    // tick every 100 ms from now on, true when the owner arms its ticks
    // itself (WindowShell::armTimer).
    virtual bool schedulesTimer(const window::ControlEntry& timer) {
        static_cast<void>(timer);
        return false;
    }
    // One WindowShell::post has come through the message queue.
    virtual void onPosted() {}

protected:
    ShellEvents() = default;
    ShellEvents(const ShellEvents&) = default;
    ShellEvents& operator=(const ShellEvents&) = default;
};

class WindowShell {
public:
    explicit WindowShell(ShellEvents& events);
    // Destroys the window if it still exists.
    ~WindowShell();
    WindowShell(const WindowShell&) = delete;
    WindowShell& operator=(const WindowShell&) = delete;

    // Builds the window hidden, then each control in the description's order
    // with its initial state; the timers start as they are created. False,
    // with GetLastError telling why, when any of it cannot be made.
    bool create(HINSTANCE instance);

    // Shows the window centred and activates it, with no control focused:
    // normal, whatever show command the program was started with (a
    // shortcut's "Run: Maximized", `start /min`).
    void show();

    // A timer whose ticks the owner schedules: it ticks after the delay, in
    // place of any tick armed before, and then every delay again until it is
    // armed anew or stopped. False when no timer can be had.
    bool armTimer(const window::ControlEntry& timer, unsigned milliseconds);
    void stopTimer(const window::ControlEntry& timer);
    // Calls ShellEvents::onPosted once the messages before it are done; false
    // when the message cannot be posted. Dropped with the window.
    bool post();

    HWND handle() const { return window_; }
    unsigned dpi() const { return looks_ ? looks_->dpi() : 0; }

    OptionButton& modeButton(ConversionMode mode) const { return *modeButtons_[modeIndex(mode)]; }
    OptionButton& autoCopyBox() const { return *autoCopyBox_; }
    InputBox& inputBox() const { return *inputBox_; }
    ResultLine& resultLine() const { return *resultLine_; }

    // The keyboard rules that go before a message's translation: true when
    // the message was taken (it is then neither translated nor dispatched).
    // The message loop asks it for every message; while a modal loop of the
    // thread runs (a notice), a message filter hook asks it.
    bool preTranslate(const MSG& message);

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK modalLoopFilter(int code, WPARAM wParam, LPARAM lParam);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    bool createControls();
    void placeWindow();
    void setIcons();
    void changeDpi(unsigned dpi, const RECT& suggested);
    const window::ControlEntry* entryOfId(WPARAM id) const;
    ChildControl* controlOf(HWND control) const;
    PushButton* pushButtonOf(const window::ControlEntry& entry) const;

    ShellEvents& events_;
    HINSTANCE instance_ = nullptr;
    HWND window_ = nullptr;
    HHOOK modalLoopHook_ = nullptr;
    bool built_ = false;
    FocusKeeper focus_;
    std::unique_ptr<LooksResources> looks_;
    HICON bigIcon_ = nullptr;
    HICON smallIcon_ = nullptr;
    std::vector<std::unique_ptr<ChildControl>> controls_;
    std::array<OptionButton*, kModeCount> modeButtons_{};
    OptionButton* autoCopyBox_ = nullptr;
    InputBox* inputBox_ = nullptr;
    ResultLine* resultLine_ = nullptr;
    std::vector<PushButton*> pushButtons_;
};

// The thread's message loop, with the shell's keyboard rules; returns the exit
// status that PostQuitMessage gave, 0 when the window closed.
int runMessageLoop(WindowShell& shell);

}  // namespace vantrigo::win32
