// The baseline of the Windows start-up figures: the main window's twenty
// controls, built by the same shell from the same description with the same
// texts, places, fonts and colours, the same resources (icon, manifest) and
// the same common controls, and nothing behind them: the timers tick into
// nothing, no button does anything, every character is let through, and
// there is no controller, no clipboard and no sound. What vantrigo.exe costs
// beyond this is what its own code adds.
// windows.h goes before the other Windows headers, which need it.
#include <windows.h>

#include <commctrl.h>

#include <cstdint>

#include "win32/window_shell.h"

namespace {

class NoEvents final : public vantrigo::win32::ShellEvents {
public:
    void onClicked(const vantrigo::window::ControlEntry&) override {}
    bool onCharTyped(std::int32_t) override { return true; }
    void onInputChanged() override {}
    void onTick(const vantrigo::window::ControlEntry&) override {}
};

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    NoEvents events;
    vantrigo::win32::WindowShell shell(events);
    if (!shell.create(instance)) return -1;
    shell.show();
    return vantrigo::win32::runMessageLoop(shell);
}
