// When the window's two timers need to tick. Both tick on one grid, every
// interval from the moment they were created, the copy tick before the guard
// tick on each instant. Most of those ticks can change nothing: the guard
// finds the same input again, the copy finds its own text on the clipboard.
// The schedule keeps, for each kind, the one instant at which its next tick
// can change something, so that the window arms a single timer for the
// earliest of them, and none while nothing is due. Each effect still comes on
// the instant the grid gives it: the first instant after the change that
// calls for it.
//
// Plain data and arithmetic on times the window reads from its own monotonic
// clock and hands in: no clock, no timer.
//
//   change                     what becomes due
//   input text or mode         the guard, at the first instant after it
//   result line                the copy, while the box is ticked and the
//   auto-copy box ticked       clipboard does not hold the result
//   clipboard taken by another
//   box unticked               no copy (the tick would read the box off)
//   timers created             the guard, one interval later: the first guard
//                              tick sets the length limit
#pragma once

#include <chrono>
#include <optional>

namespace vantrigo {

// A point on the window's monotonic clock, counted from that clock's epoch.
using TickTime = std::chrono::nanoseconds;

// The steady clock's now, the clock both toolkits' timers run on.
inline TickTime steadyClockNow() {
    return std::chrono::duration_cast<TickTime>(
        std::chrono::steady_clock::now().time_since_epoch());
}

// What the window saw change since it last looked.
enum class TickChange {
    InputChanged,     // the input text changed, or another mode was chosen
    ResultChanged,    // the result line shows another text
    AutoCopyToggled,  // the auto-copy box was ticked or unticked
    ClipboardTaken,   // another program put something on the clipboard
};

// What the window reads when it notes a change: the auto-copy box, and
// whether the clipboard already holds the result line's text as the copy
// put it there.
struct CopyView {
    bool autoCopyOn = false;
    bool clipboardHoldsResult = false;
};

// The ticks a firing of the window's timer runs, in this order, each with
// the grid instant it stands for.
struct DueTicks {
    std::optional<TickTime> copy;
    std::optional<TickTime> guard;
};

class TickSchedule {
public:
    // The timers are created at `origin` and tick every `interval` from then
    // on. The first guard tick is due: until it comes the input box has no
    // length limit of its own. No copy is due, as the box starts unticked.
    TickSchedule(TickTime origin, TickTime interval);

    TickTime origin() const { return origin_; }
    TickTime interval() const { return interval_; }

    // The first instant of the grid (origin + k * interval, k >= 1) after
    // `now`, and after any instant a tick has already stood for.
    TickTime instantAfter(TickTime now) const;

    // The instant of the next copy tick and guard tick that can change
    // something; none when no tick of that kind can.
    std::optional<TickTime> copyDue() const { return copyDue_; }
    std::optional<TickTime> guardDue() const { return guardDue_; }
    // The earliest of the two: when the window's one timer must fire.
    std::optional<TickTime> nextTick() const;

    // The window saw a change at `now`. A change that calls for a tick makes
    // it due at the first instant after `now`, unless it is due already.
    void note(TickChange change, TickTime now, CopyView copy = {});

    // The window's timer fired at `now`: the ticks due by then, or by the
    // instant the timer was armed for if it fired early. The window runs the
    // copy tick, tells copyRan, then runs the guard tick and tells guardRan.
    DueTicks fire(TickTime now);

    // The copy tick ran. If the clipboard does not hold the result now (it
    // was held by another program), the next instant tries again.
    void copyRan(TickTime now, bool clipboardHoldsResult);

    // The guard tick ran. A replacement it made changed the input inside the
    // tick; the next look would find the largest value and set the same
    // limit, so the guard is not due again for it.
    void guardRan();

    // The firing of the window's timer, whole: runs the ticks due by then in
    // their order, copy(instant), which returns whether the clipboard holds
    // the result afterwards, then guard(instant), and tells the schedule of
    // each. `clock` reads the window's clock.
    template <typename Clock, typename Copy, typename Guard>
    void runDue(Clock clock, Copy copy, Guard guard) {
        const DueTicks due = fire(clock());
        if (due.copy) {
            const bool held = copy(*due.copy);
            copyRan(clock(), held);
        }
        if (due.guard) {
            guard(*due.guard);
            guardRan();
        }
    }

    // How long a timer armed at `now` waits for the next tick, in whole
    // milliseconds rounded up so that it never fires before the instant;
    // none when no tick is due.
    std::optional<std::chrono::milliseconds> waitFrom(TickTime now) const;

private:
    void makeCopyDue(TickTime now, CopyView copy);

    TickTime origin_;
    TickTime interval_;
    // The latest instant a tick has stood for; the grid's origin before the first.
    TickTime served_;
    std::optional<TickTime> copyDue_;
    std::optional<TickTime> guardDue_;
};

}  // namespace vantrigo
