#include "window/window_rules.h"

namespace vantrigo::window {

namespace {

bool isDefaultButton(const ControlEntry& entry) {
    const Looks* looks = looksOf(entry.control);
    return looks != nullptr && looks->defaultButton;
}

}  // namespace

std::size_t indexOf(const ControlEntry& entry) {
    return static_cast<std::size_t>(&entry - kControls.data());
}

const ControlEntry* buttonForEnter(HeldModifiers held, const ControlEntry* focused,
                                   const std::function<bool(const ControlEntry&)>& available) {
    if (held.any()) return nullptr;
    if (focused != nullptr && isDefaultButton(*focused)) return focused;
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
            if (!shown.empty()) name.append(kResultNameSeparator).append(shown);
            return name;
        }
        default:
            return std::string(entry.caption());
    }
}

}  // namespace vantrigo::window
