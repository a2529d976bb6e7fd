// The main window with the converter behind it: the shell's controls, one
// ConverterController whose view the window is, and the services it is handed.
//
// Data flow: the window binds its events to the controller and implements
// ConverterView on its controls, nothing more.
//   mode button clicked   -> controller.onModeClicked()
//   character typed       -> controller.onCharTyped(code), before the box acts
//   input box EN_CHANGE   -> controller.onInputChanged()
//   guard tick            -> controller.onGuardTick()
//   copy tick             -> services.copyTick(window, box ticked, result text)
//   notice buttons, Enter -> services.showInstructions() / showAbout()
// The controller answers through the view: it reads the checked button and the
// input (as GBK bytes, code page 936), writes the input, the length limit and
// the result line, and asks for the click sound.
//
// The two timers tick on one 100 ms grid from their creation, copy before
// guard, but only the ticks that can change something run: a TickSchedule
// keeps them, and the copy timer is armed for the next, stopped while nothing
// is due. The changes it hears of: the input's text and the mode, the result
// line, the auto-copy box, and another program taking the clipboard.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string_view>

#include "converter/converter_controller.h"
#include "converter/tick_schedule.h"
#include "win32/window_shell.h"

namespace vantrigo::win32 {

// What the window asks of the desktop: wWinMain hands it the real ones
// (waveOut, the clipboard, message boxes), tests hand it recorders.
struct WindowServices {
    std::function<void()> playClick;
    // A copy tick; true when the clipboard holds the result afterwards (or
    // nothing was to be copied), false when the next tick should try again.
    std::function<bool(HWND window, bool autoCopyOn, std::wstring_view resultText)> copyTick;
    // Whether the clipboard holds exactly this text as a copy tick put it
    // there, so that no tick is needed for it. Absent: it never does.
    std::function<bool(HWND window, std::wstring_view resultText)> clipboardHolds;
    // From now on tells the window each time another program takes the
    // clipboard; what it is given must not outlive the window's message loop.
    // Absent: nothing is told.
    std::function<void(std::function<void()> taken)> watchClipboard;
    std::function<void()> showInstructions;
    std::function<void()> showAbout;
};

class ConverterWindow final : public ConverterView, private ShellEvents {
public:
    explicit ConverterWindow(WindowServices services);

    // Builds the window hidden (WindowShell::create) and arms the first tick.
    bool create(HINSTANCE instance);
    void show() { shell_.show(); }

    HWND handle() const { return shell_.handle(); }
    WindowShell& shell() { return shell_; }

    // ConverterView
    bool isModeChecked(ConversionMode mode) const override;
    std::string inputText() const override;
    void setInputText(std::string_view text) override;
    void setInputLengthLimit(std::int32_t limit) override;
    void setResultText(std::string_view text) override;
    void playClickSound() override;

    // The copy and guard ticks still to run, on the grid of the timers.
    const TickSchedule& ticks() const { return *ticks_; }
    // While a tick runs: the instant of the grid it stands for.
    std::optional<TickTime> tickInstant() const { return tickInstant_; }

private:
    // ShellEvents
    void onClicked(const window::ControlEntry& control) override;
    bool onCharTyped(std::int32_t code) override;
    void onInputChanged() override;
    void onTick(const window::ControlEntry& timer) override;
    bool schedulesTimer(const window::ControlEntry& timer) override;

    // A change the ticks must hear of, then the timer armed for the next tick.
    void noteChange(TickChange change);
    // Runs the ticks due now, copy first, then arms the timer again.
    void runTicks();
    // Arms the copy timer for the schedule's next tick, or stops it if none
    // is due; false when it cannot be armed.
    bool armTimer();

    // The window goes first, while the controller and the services it may
    // still call are there.
    WindowServices services_;
    ConverterController controller_{*this};
    std::optional<TickSchedule> ticks_;                 // made with the copy timer, the first
    const window::ControlEntry* armedTimer_ = nullptr;  // the copy timer
    std::optional<TickTime> armedFor_;
    std::optional<TickTime> tickInstant_;
    bool runningTicks_ = false;
    bool watchingClipboard_ = false;
    WindowShell shell_{*this};
};

}  // namespace vantrigo::win32
