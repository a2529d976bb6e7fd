// The window's rules that hold on every platform: pure decisions over the
// window description, which each front-end asks with what its toolkit tells
// it (the focus, the keys held, what is visible) and then carries out with
// its toolkit's means.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "converter/converter_session.h"
#include "window/window_description.h"

namespace vantrigo::window {

// The entry's place in kControls; entry is one of kControls.
std::size_t indexOf(const ControlEntry& entry);

// The option button checked when the window opens: the initial mode's.
constexpr bool startsChecked(const ControlEntry& entry) {
    return entry.control == Control::ModeButton && entry.mode == kInitialMode;
}

// The modifier keys held with a key.
struct HeldModifiers {
    bool shift = false;
    bool control = false;
    bool alt = false;

    constexpr bool any() const { return shift || control || alt; }
};

// The push button an Enter key clicks, wherever the focus is. An Enter with
// Shift, Ctrl or Alt held is no Enter: it clicks none (and types nothing). A
// plain one clicks the focused push button if it is a default button, else
// the first default button in the description's order that is visible and
// enabled; none when no such button is there. The focus does not move.
//   focused: the entry of the control with the keyboard focus, null for none;
//   available(entry): whether that push button is visible and enabled now.
const ControlEntry* buttonForEnter(HeldModifiers held, const ControlEntry* focused,
                                   const std::function<bool(const ControlEntry&)>& available);

// What a click of a button means, as both windows' shells report it: a mode
// button's click is the session's (it empties the input), so is the
// auto-copy box's toggle, and each push button opens its notice (an absent
// opener opens nothing). A click of any other control means nothing.
void controlClicked(const ControlEntry& control, ConverterSession& session,
                    const std::function<void()>& showAbout,
                    const std::function<void()>& showInstructions);

// What a press of the left mouse button on a shown control does beyond the
// control's own handling. A press on the window's background moves the
// window.
enum class LeftPress {
    Control,        // the control takes it
    MovesWindow,    // moves the window as its title bar would, and goes no further
    PassesThrough,  // reaches the window beneath, as if the control were not there
};

constexpr LeftPress leftPressOn(Control control) {
    if (!isShown(control)) return LeftPress::Control;
    const Looks& looks = kLooks[looksIndex(control)].looks;
    if (looks.transparent) return LeftPress::PassesThrough;
    return looks.pressMovesWindow ? LeftPress::MovesWindow : LeftPress::Control;
}

// The name assistive technology gives a shown control: its caption; the
// input box's and the result line's own names; the result line's carries
// the result it shows after the separator ("转换结果：255"), the name alone
// while it shows nothing. UTF-8.
std::string accessibleName(const ControlEntry& entry, std::string_view shown = {});

}  // namespace vantrigo::window
