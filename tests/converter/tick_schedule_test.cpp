// The schedule of the window's copy and guard ticks: which ticks run on which
// instant of the 100 ms grid, after a sequence of changes and firings of the
// window's timer, written as a table.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "converter/tick_schedule.h"

namespace vantrigo {
namespace {

using namespace std::chrono_literals;

// An origin away from zero, so that the grid is not the clock's own.
constexpr TickTime kOrigin = 7'000'000'123ns;
constexpr TickTime kInterval = 100ms;

enum class Act {
    Input,          // the input text changed (or a mode was chosen)
    Result,         // the result changed, the box is ticked
    ResultHeld,     // ... and the clipboard holds the new result already
    ResultBoxOff,   // the result changed, the box is not ticked
    BoxOn,          // the box was ticked
    BoxOnHeld,      // ... with the result on the clipboard already
    BoxOff,         // the box was unticked
    Taken,          // another program took the clipboard, the box is ticked
    TakenBoxOff,    // ... the box is not ticked
    Fire,           // the timer fires; a copy puts the result on the clipboard
    FireCopyFails,  // ... a copy finds the clipboard held by another program
    FireReplacing,  // ... the guard replaces the input, which changes the result
};

struct Step {
    double ms;  // after the origin
    Act act;
};

struct Case {
    const char* name;
    std::vector<Step> steps;
    // The ticks run, in order: "c3" a copy tick and "g3" a guard tick for the
    // third instant of the grid.
    const char* ran;
    // What is due afterwards: "copy/guard" instants, "-" for none.
    const char* due;
};

void PrintTo(const Case& row, std::ostream* out) { *out << row.name; }

TickTime at(double ms) { return kOrigin + TickTime(std::llround(ms * 1e6)); }

std::string instant(std::optional<TickTime> time) {
    if (!time) return "-";
    const TickTime since = *time - kOrigin;
    if (since % kInterval != 0ns) return "off-grid";
    return std::to_string(since / kInterval);
}

std::string run(TickSchedule& ticks, const std::vector<Step>& steps) {
    std::string ran;
    const auto log = [&ran](const char* kind, std::optional<TickTime> time) {
        ran += (ran.empty() ? "" : " ") + std::string(kind) + instant(time);
    };
    for (const Step& step : steps) {
        const TickTime now = at(step.ms);
        switch (step.act) {
            case Act::Input:
                ticks.note(TickChange::InputChanged, now);
                break;
            case Act::Result:
                ticks.note(TickChange::ResultChanged, now, {.autoCopyOn = true});
                break;
            case Act::ResultHeld:
                ticks.note(TickChange::ResultChanged, now, {true, true});
                break;
            case Act::ResultBoxOff:
                ticks.note(TickChange::ResultChanged, now, {.autoCopyOn = false});
                break;
            case Act::BoxOn:
                ticks.note(TickChange::AutoCopyToggled, now, {.autoCopyOn = true});
                break;
            case Act::BoxOnHeld:
                ticks.note(TickChange::AutoCopyToggled, now, {true, true});
                break;
            case Act::BoxOff:
                ticks.note(TickChange::AutoCopyToggled, now, {.autoCopyOn = false});
                break;
            case Act::Taken:
                // Taken, whatever the window last knew of the clipboard.
                ticks.note(TickChange::ClipboardTaken, now, {true, true});
                break;
            case Act::TakenBoxOff:
                ticks.note(TickChange::ClipboardTaken, now, {.autoCopyOn = false});
                break;
            case Act::Fire:
            case Act::FireCopyFails:
            case Act::FireReplacing: {
                const DueTicks due = ticks.fire(now);
                if (due.copy) {
                    log("c", due.copy);
                    ticks.copyRan(now, step.act != Act::FireCopyFails);
                }
                if (due.guard) {
                    log("g", due.guard);
                    if (step.act == Act::FireReplacing) {
                        // setInputText inside the tick: the change, then the new result.
                        ticks.note(TickChange::InputChanged, now);
                        ticks.note(TickChange::ResultChanged, now, {.autoCopyOn = true});
                    }
                    ticks.guardRan();
                }
                break;
            }
        }
    }
    return ran;
}

// clang-format off
const std::vector<Case> kCases = {
    {"the first guard tick comes one interval after the timers, then nothing",
     {{100, Act::Fire}}, "g1", "-/-"},
    {"nothing is due before it",
     {}, "", "-/1"},
    {"a change before the first tick keeps it on its instant",
     {{40, Act::Input}}, "", "-/1"},
    {"a late firing stands for the instant it was armed for",
     {{180, Act::Fire}}, "g1", "-/-"},
    {"an early firing stands for its instant once; a change after it waits for the next",
     {{99.5, Act::Fire}, {99.8, Act::Input}}, "g1", "-/2"},
    {"an input change makes the guard due at the next instant",
     {{100, Act::Fire}, {250, Act::Input}}, "g1", "-/3"},
    {"more changes before it keep that instant",
     {{100, Act::Fire}, {250, Act::Input}, {290, Act::Input}}, "g1", "-/3"},
    {"a change exactly on an instant waits for the one after it",
     {{100, Act::Fire}, {300, Act::Input}}, "g1", "-/4"},
    {"the guard looks once per change",
     {{100, Act::Fire}, {250, Act::Input}, {300, Act::Fire}}, "g1 g3", "-/-"},
    {"a replacement needs no second look; its result is copied at the next instant",
     {{50, Act::BoxOn}, {100, Act::Fire}, {150, Act::Input}, {150, Act::Result},
      {200, Act::FireReplacing}, {300, Act::Fire}},
     "c1 g1 c2 g2 c3", "-/-"},
    {"ticking the box makes the copy due at the next instant",
     {{100, Act::Fire}, {130, Act::BoxOn}}, "g1", "2/-"},
    {"the copy runs before the guard on a shared instant",
     {{100, Act::Fire}, {130, Act::BoxOn}, {140, Act::Input}, {200, Act::Fire}},
     "g1 c2 g2", "-/-"},
    {"ticking the box while the clipboard holds the result needs no copy",
     {{100, Act::Fire}, {130, Act::BoxOnHeld}}, "g1", "-/-"},
    {"unticking it before the tick leaves nothing to copy",
     {{100, Act::Fire}, {130, Act::BoxOn}, {160, Act::BoxOff}}, "g1", "-/-"},
    {"a result changed while the box is unticked is not copied",
     {{100, Act::Fire}, {130, Act::ResultBoxOff}}, "g1", "-/-"},
    {"a result that changes back to the one on the clipboard is not copied again",
     {{50, Act::BoxOn}, {100, Act::Fire}, {130, Act::Result}, {160, Act::ResultHeld}},
     "c1 g1", "-/-"},
    {"the clipboard taken by another program is copied to at the next instant",
     {{50, Act::BoxOn}, {100, Act::Fire}, {420, Act::Taken}, {500, Act::Fire}},
     "c1 g1 c5", "-/-"},
    {"while the box is unticked, another program's copy stays",
     {{100, Act::Fire}, {420, Act::TakenBoxOff}}, "g1", "-/-"},
    {"a copy that finds the clipboard held tries again at each instant",
     {{50, Act::BoxOn}, {100, Act::FireCopyFails}, {200, Act::FireCopyFails},
      {300, Act::Fire}},
     "c1 g1 c2 c3", "-/-"},
    {"a late firing runs every tick due by then, each for its own instant",
     {{100, Act::Fire}, {130, Act::BoxOn}, {230, Act::Input}, {350, Act::Fire}},
     "g1 c2 g3", "-/-"},
    {"a firing with nothing due runs nothing",
     {{100, Act::Fire}, {150, Act::Fire}}, "g1", "-/-"},
    {"the next instant after a long quiet time is on the grid",
     {{100, Act::Fire}, {3'600'000.25, Act::Input}}, "g1", "-/36001"},
};
// clang-format on

class TickScheduleTable : public testing::TestWithParam<Case> {};

TEST_P(TickScheduleTable, RunsTheTicksThatCanChangeSomethingOnTheirInstants) {
    const Case& row = GetParam();
    SCOPED_TRACE(row.name);
    TickSchedule ticks(kOrigin, kInterval);
    EXPECT_EQ(run(ticks, row.steps), row.ran);
    EXPECT_EQ(instant(ticks.copyDue()) + "/" + instant(ticks.guardDue()), row.due);
    // The window's timer is armed for the earliest of them.
    const auto earliest = ticks.copyDue() && ticks.guardDue()
                              ? std::min(ticks.copyDue(), ticks.guardDue())
                              : (ticks.copyDue() ? ticks.copyDue() : ticks.guardDue());
    EXPECT_EQ(ticks.nextTick(), earliest);
}

INSTANTIATE_TEST_SUITE_P(Cases, TickScheduleTable, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                             return "case" + std::to_string(info.index);
                         });

// The window's firing, whole: the ticks in their order, each with its
// instant, and the changes they make heard of after them.
TEST(TickSchedule, RunDueRunsTheCopyThenTheGuard) {
    TickSchedule ticks(kOrigin, kInterval);
    ticks.note(TickChange::AutoCopyToggled, at(30), {.autoCopyOn = true});
    std::string ran;
    TickTime now = at(100.5);
    ticks.runDue([&now] { return now; },
                 [&](TickTime when) {
                     ran += "c" + instant(when);
                     now = at(100.7);
                     return false;  // the clipboard was held: tried again next instant
                 },
                 [&](TickTime when) {
                     ran += " g" + instant(when);
                     ticks.note(TickChange::InputChanged, now);  // its own replacement
                 });
    EXPECT_EQ(ran, "c1 g1");
    EXPECT_EQ(ticks.copyDue(), at(200));
    EXPECT_FALSE(ticks.guardDue());
}

TEST(TickSchedule, WaitsInWholeMillisecondsNeverBeforeTheInstant) {
    TickSchedule ticks(kOrigin, kInterval);
    EXPECT_EQ(ticks.waitFrom(at(0)), 100ms);
    EXPECT_EQ(ticks.waitFrom(at(0.2)), 100ms);  // 99.8 ms, rounded up
    EXPECT_EQ(ticks.waitFrom(at(99.999)), 1ms);
    EXPECT_EQ(ticks.waitFrom(at(130)), 0ms);  // late: at once
    ticks.runDue([] { return at(130); }, [](TickTime) { return true; }, [](TickTime) {});
    EXPECT_FALSE(ticks.waitFrom(at(130)));
}

TEST(TickSchedule, InstantsAreTheGridsAfterAnyTime) {
    const TickSchedule ticks(kOrigin, kInterval);
    EXPECT_EQ(ticks.instantAfter(kOrigin - 5s), kOrigin + 100ms);
    EXPECT_EQ(ticks.instantAfter(kOrigin), kOrigin + 100ms);
    EXPECT_EQ(ticks.instantAfter(kOrigin + 99'999'999ns), kOrigin + 100ms);
    EXPECT_EQ(ticks.instantAfter(kOrigin + 100ms), kOrigin + 200ms);
    EXPECT_EQ(ticks.instantAfter(kOrigin + 100'000'001ns), kOrigin + 200ms);
}

}  // namespace
}  // namespace vantrigo
