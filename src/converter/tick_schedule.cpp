/*
 * Keeps the due instants of the copy and guard ticks on the interval grid: note makes a tick due,
 * fire picks those due by a firing and advances served_, copyRan and guardRan clear them, and
 * waitFrom turns the earliest into a timer wait.
 */
#include "converter/tick_schedule.h"

#include <algorithm>

namespace vantrigo {

TickSchedule::TickSchedule(TickTime origin, TickTime interval)
    : origin_(origin), interval_(interval), served_(origin), guardDue_(origin + interval) {}

TickTime TickSchedule::instantAfter(TickTime now) const {
    const TickTime elapsed = std::max(now, served_) - origin_;
    // Before the origin no interval has passed; with origin 0 and interval 100, now 250 gives
    // passed 2 and instant 300, and now 300 gives 400, as the instant must come strictly after
    // now.
    const auto passed = elapsed < TickTime::zero() ? 0 : elapsed / interval_;
    return origin_ + (passed + 1) * interval_;
}

std::optional<TickTime> TickSchedule::nextTick() const {
    if (copyDue_ && guardDue_) return std::min(*copyDue_, *guardDue_);
    return copyDue_ ? copyDue_ : guardDue_;
}

void TickSchedule::note(TickChange change, TickTime now, CopyView copy) {
    switch (change) {
        case TickChange::InputChanged:
            if (!guardDue_) guardDue_ = instantAfter(now);
            break;
        case TickChange::ResultChanged:
        case TickChange::AutoCopyToggled:
            makeCopyDue(now, copy);
            break;
        case TickChange::ClipboardTaken:
            // Another program's copy means the clipboard no longer holds the result, whatever the
            // caller read.
            makeCopyDue(now, {.autoCopyOn = copy.autoCopyOn, .clipboardHoldsResult = false});
            break;
    }
}

void TickSchedule::makeCopyDue(TickTime now, CopyView copy) {
    // A tick that finds the box unticked, or its own text on the clipboard,
    // does nothing; one already due stays on its instant.
    if (!copy.autoCopyOn || copy.clipboardHoldsResult) {
        copyDue_.reset();
    } else if (!copyDue_) {
        copyDue_ = instantAfter(now);
    }
}

DueTicks TickSchedule::fire(TickTime now) {
    const std::optional<TickTime> armed = nextTick();
    if (!armed) return {};
    const TickTime by = std::max(now, *armed);
    DueTicks due;
    if (copyDue_ && *copyDue_ <= by) due.copy = copyDue_;
    if (guardDue_ && *guardDue_ <= by) due.guard = guardDue_;
    // served_ moves to the latest instant served, so instantAfter never hands back an instant a
    // tick already stood for, even when the clock reads earlier.
    served_ = std::max({served_, due.copy.value_or(served_), due.guard.value_or(served_)});
    return due;
}

void TickSchedule::copyRan(TickTime now, bool clipboardHoldsResult) {
    copyDue_.reset();
    if (!clipboardHoldsResult) copyDue_ = instantAfter(now);
}

void TickSchedule::guardRan() { guardDue_.reset(); }

std::optional<std::chrono::milliseconds> TickSchedule::waitFrom(TickTime now) const {
    const std::optional<TickTime> next = nextTick();
    if (!next) return std::nullopt;
    using std::chrono::milliseconds;
    return std::max(std::chrono::ceil<milliseconds>(*next - now), milliseconds::zero());
}

}  // namespace vantrigo
