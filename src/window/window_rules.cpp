/*
 * Decides over the fixed description: where an entry stands in kControls, which default push
 * button Enter clicks, what assistive technology calls a control, and where a button's click goes,
 * in the session or to a notice opener. Beyond their arguments they read only the constant tables,
 * and none keeps state of its own.
 */
#include "window/window_rules.h"

namespace vantrigo::window {

namespace {

// Timers have no looks and so are never default buttons.
bool isDefaultButton(const ControlEntry& entry) {
    const Looks* looks = looksOf(entry.control);
    return looks != nullptr && looks->defaultButton;
}

}  // namespace

std::size_t indexOf(const ControlEntry& entry) {
    // Counts elements only when entry is an element of kControls itself, not a copy of one.
    return static_cast<std::size_t>(&entry - kControls.data());
}

const ControlEntry* buttonForEnter(HeldModifiers held, const ControlEntry* focused,
                                   const std::function<bool(const ControlEntry&)>& available) {
    if (held.any()) return nullptr;
    // The focused default button is taken without asking available.
    if (focused != nullptr && isDefaultButton(*focused)) return focused;
    // About stands before Instructions in kControls, so when both are available and neither has
    // the focus, Enter clicks About.
    for (const ControlEntry& entry : kControls) {
        if (isDefaultButton(entry) && available(entry)) return &entry;
    }
    return nullptr;
}

std::string accessibleName(const ControlEntry& entry, std::string_view shown) {
    switch (entry.control) {
        case Control::InputBox:
            return std::string(kInputAccessibleName);
        case Control::ResultLine: {
            std::string name(kResultAccessibleName);
            // A shown "255" gives "转换结果：255", while an empty line gives "转换结果" alone.
            if (!shown.empty()) name.append(kResultNameSeparator).append(shown);
            return name;
        }
        default:
            return std::string(entry.caption());
    }
}

void controlClicked(const ControlEntry& control, ConverterSession& session,
                    const std::function<void()>& showAbout,
                    const std::function<void()>& showInstructions) {
    switch (control.control) {
        case Control::ModeButton:
            session.modeClicked();
            break;
        case Control::AutoCopyBox:
            session.autoCopyToggled();
            break;
        case Control::AboutButton:
            // An empty function is skipped, so an absent opener opens nothing.
            if (showAbout) showAbout();
            break;
        case Control::InstructionsButton:
            if (showInstructions) showInstructions();
            break;
        // Timers, the labels and the input box land here and mean nothing.
        default:
            break;
    }
}

}  // namespace vantrigo::window
