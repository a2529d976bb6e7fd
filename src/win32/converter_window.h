// The main window with the converter behind it: the shell's controls, one
// ConverterController whose view the window is, and the services it is handed.
//
// Data flow: the window binds its events to the controller and implements
// ConverterView on its controls, nothing more.
//   mode button clicked   -> controller.onModeClicked()
//   character typed       -> controller.onCharTyped(code), before the box acts
//   input box EN_CHANGE   -> controller.onInputChanged()
//   guard timer tick      -> controller.onGuardTick()
//   copy timer tick       -> services.copyTick(window, box ticked, result text)
//   notice buttons, Enter -> services.showInstructions() / showAbout()
// The controller answers through the view: it reads the checked button and the
// input (as GBK bytes, code page 936), writes the input, the length limit and
// the result line, and asks for the click sound.
#pragma once

#include <windows.h>

#include <functional>
#include <string_view>

#include "converter/converter_controller.h"
#include "win32/window_shell.h"

namespace vantrigo::win32 {

// What the window asks of the desktop: wWinMain hands it the real ones
// (waveOut, the clipboard, message boxes), tests hand it recorders.
struct WindowServices {
    std::function<void()> playClick;
    std::function<void(HWND window, bool autoCopyOn, std::wstring_view resultText)> copyTick;
    std::function<void()> showInstructions;
    std::function<void()> showAbout;
};

class ConverterWindow final : public ConverterView, private ShellEvents {
public:
    explicit ConverterWindow(WindowServices services);

    // Builds the window hidden (WindowShell::create).
    bool create(HINSTANCE instance) { return shell_.create(instance); }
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

private:
    // ShellEvents
    void onClicked(const window::ControlEntry& control) override;
    bool onCharTyped(std::int32_t code) override;
    void onInputChanged() override;
    void onTick(const window::ControlEntry& timer) override;

    // The window goes first, while the controller and the services it may
    // still call are there.
    WindowServices services_;
    ConverterController controller_{*this};
    WindowShell shell_{*this};
};

}  // namespace vantrigo::win32
