// Checks of the window description that the compiler makes, so that a wrong
// number in it does not build.
#include "window/window_description.h"
#include "window/notice_texts.h"

namespace vantrigo::window {
namespace {

// The right and bottom edges are exclusive, so a place may end exactly on the client edge: the
// input box's 35 + 272 = 307 fits in the width of 343.
constexpr bool insideClientArea(const Rect& place) {
    return place.x >= 0 && place.y >= 0 && place.x + place.width <= kClientSize.width &&
           place.y + place.height <= kClientSize.height;
}

constexpr bool shownControlsAreWellPlaced() {
    for (std::size_t i = 0; i < kControls.size(); ++i) {
        const ControlEntry& entry = kControls[i];
        const bool timer =
            entry.control == Control::CopyTimer || entry.control == Control::GuardTimer;
        // A timer must have an empty place and every other control a non-empty one; a mismatch
        // either way fails the check.
        if (timer != entry.place.isEmpty()) return false;
        // Timers must have no looks, and every other kind must have an entry in kLooks.
        if (timer == isShown(entry.control)) return false;
        if (timer) continue;
        if (!insideClientArea(entry.place)) return false;
        // Only later entries are compared, so each pair is checked once. A timer's empty place at
        // 0,0 never intersects anything.
        for (std::size_t j = i + 1; j < kControls.size(); ++j) {
            if (entry.place.intersects(kControls[j].place)) return false;
        }
    }
    return true;
}

// A transparent control passes presses to the window beneath, so it cannot also be one whose press
// moves the window.
constexpr bool pressesAreUnambiguous() {
    for (const ControlLooks& entry : kLooks) {
        if (entry.looks.transparent && entry.looks.pressMovesWindow) return false;
    }
    return true;
}

constexpr int countOf(Control control) {
    int count = 0;
    for (const ControlEntry& entry : kControls) count += entry.control == control ? 1 : 0;
    return count;
}

static_assert(shownControlsAreWellPlaced(),
              "every shown control lies in the client area and overlaps no other");
static_assert(countOf(Control::ModeButton) == static_cast<int>(kModeCount));
static_assert(countOf(Control::InputBox) == 1 && countOf(Control::ResultLine) == 1);
static_assert(pressesAreUnambiguous(),
              "a press on a control passes through it or moves the window, not both");
// The frame adds 349 − 343 = 6 pixels across (two 3-pixel borders) and 398 − 369 = 29 down (the
// 23-pixel title bar plus the borders).
static_assert(kOuterSize.width > kClientSize.width && kOuterSize.height > kClientSize.height);

}  // namespace
}  // namespace vantrigo::window
