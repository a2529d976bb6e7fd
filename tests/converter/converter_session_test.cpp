// The session against a window and a desktop held in memory: a clock the
// test moves, one timer, a clipboard another program can take, and a
// listener for announcements. The schedule's own arithmetic is
// tick_schedule_test's; here, what the session does with it.
#include "converter/converter_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_session_window.h"

namespace vantrigo {
namespace {

using namespace std::chrono_literals;

constexpr TickTime kStart = testing::kFakeClockStart;
constexpr auto kInterval = 100ms;

using testing::FakeWindow;

class ConverterSessionTest : public ::testing::Test {
protected:
    ConverterSessionTest() { EXPECT_TRUE(session.startTimers(kInterval)); }

    // The clock moves on; the timer fires if it comes due meanwhile.
    void wait(TickTime span) {
        const TickTime until = window.clock + span;
        while (window.armedAt && *window.armedAt <= until) {
            window.clock = *std::exchange(window.armedAt, std::nullopt);
            session.timerFired();
        }
        window.clock = until;
    }
    // Until the timer rests.
    void settle() {
        for (int firings = 0; window.armedAt && firings < 100; ++firings) wait(kInterval);
        ASSERT_FALSE(window.armedAt) << "the timer never rests";
    }
    // The user types a text into the box, each character through the filter.
    void type(std::string_view text) {
        for (const char c : text) {
            if (!session.charTyped(static_cast<unsigned char>(c))) continue;
            window.input += c;
            session.inputEdited();
        }
    }
    void tickBox(bool on) {
        window.autoCopyOn = on;
        session.autoCopyToggled();
    }
    void runPosted() { window.runPosted(); }
    // How far past the timers' start the timer is armed for.
    std::optional<TickTime> armedAfterStart() const {
        if (!window.armedAt) return std::nullopt;
        return *window.armedAt - kStart;
    }

    FakeWindow window;
    ConverterSession session{window, window};
};

TEST_F(ConverterSessionTest, TheFirstGuardTickSetsTheLimitAndThenTheTimerRests) {
    EXPECT_EQ(armedAfterStart(), TickTime(kInterval));
    EXPECT_FALSE(window.limit);
    wait(kInterval);
    EXPECT_EQ(window.limit, 8);
    EXPECT_FALSE(window.armedAt);
    EXPECT_EQ(window.clicks, 0);
    EXPECT_TRUE(window.copies.empty());  // the box is not ticked
}

TEST_F(ConverterSessionTest, ATimerThatCannotBeArmedIsReported) {
    FakeWindow broken;
    broken.timerWorks = false;
    ConverterSession failing(broken, broken);
    EXPECT_FALSE(failing.startTimers(kInterval));
}

TEST_F(ConverterSessionTest, AnEditIsGuardedOnTheFirstInstantAfterIt) {
    settle();  // at the first guard tick, one interval on
    wait(150ms);
    type("FFFFFFFF");
    EXPECT_EQ(window.result, "-1");
    EXPECT_EQ(armedAfterStart(), TickTime(300ms));
    EXPECT_EQ(window.armings, 2);  // once at the start, once for all eight keys
    const int clicks = window.clicks;
    wait(50ms);
    EXPECT_EQ(window.input, "7FFFFFFF");
    EXPECT_EQ(window.result, "2147483647");
    EXPECT_EQ(window.clicks, clicks + 1);
    // The replacement is not looked at again.
    EXPECT_FALSE(window.armedAt);
}

TEST_F(ConverterSessionTest, AModeClickEmptiesTheInputConvertingItOnce) {
    settle();
    type("1F");
    const int clicks = window.clicks;
    window.checked = ConversionMode::DecToHex;
    session.modeClicked();
    EXPECT_EQ(window.input, "");
    EXPECT_EQ(window.result, "");  // converted, then emptied
    EXPECT_EQ(window.clicks, clicks + 1);
    session.modeClicked();  // the checked one again: the same empty text, converted once
    EXPECT_EQ(window.clicks, clicks + 2);
    EXPECT_EQ(window.limit, 8);  // the new mode's limit waits for the guard
    window.checked = ConversionMode::BinToDec;
    session.modeChecked();  // checked without a click: only the guard looks
    EXPECT_EQ(window.clicks, clicks + 2);
    settle();
    EXPECT_EQ(window.limit, 31);
}

TEST_F(ConverterSessionTest, TheCopyComesOnTheFirstInstantAfterTheBoxIsTickedAndOnce) {
    settle();
    type("FF");
    settle();
    wait(30ms);
    tickBox(true);
    EXPECT_EQ(window.watches, 1);
    const TickTime ticked = window.clock;
    ASSERT_TRUE(window.armedAt);
    EXPECT_GT(*window.armedAt, ticked);
    EXPECT_LE(*window.armedAt - ticked, TickTime(kInterval));
    settle();
    EXPECT_EQ(window.copies, std::vector<std::string>{"255"});
    tickBox(false);
    tickBox(true);  // its own copy is still there
    EXPECT_FALSE(window.armedAt);
    EXPECT_EQ(window.watches, 1);
}

TEST_F(ConverterSessionTest, TheCopyRunsBeforeTheGuardOnAnInstant) {
    settle();
    tickBox(true);
    settle();
    window.copies.clear();
    type("FFFFFFFF");
    wait(kInterval);  // the copy of "-1", then the guard's replacement
    EXPECT_EQ(window.copies, std::vector<std::string>{"-1"});
    EXPECT_EQ(window.result, "2147483647");
    wait(kInterval);
    EXPECT_EQ(window.copies, (std::vector<std::string>{"-1", "2147483647"}));
    EXPECT_FALSE(window.armedAt);
}

TEST_F(ConverterSessionTest, AnotherProgramsCopyIsReplacedAndALockedClipboardTriedAgain) {
    settle();
    tickBox(true);
    settle();
    EXPECT_EQ(window.copies, std::vector<std::string>{""});
    window.clipboard = "theirs";
    window.clipboardOurs = false;
    window.clipboardLocked = true;
    session.clipboardTaken();
    wait(kInterval);
    EXPECT_EQ(window.clipboard, "theirs");
    EXPECT_TRUE(window.armedAt);  // the next instant tries again
    window.clipboardLocked = false;
    settle();
    EXPECT_EQ(window.clipboard, "");
    EXPECT_TRUE(window.clipboardOurs);
    // While the box is unticked, another program's copy stays.
    tickBox(false);
    window.clipboardOurs = false;
    session.clipboardTaken();
    EXPECT_FALSE(window.armedAt);
}

struct AnnouncementCase {
    const char* what;
    bool listening;
    bool active;
    std::string typed;  // typed in one event, then the event loop runs
    std::vector<std::string> announced;
};

TEST_F(ConverterSessionTest, EachNewResultIsAnnouncedOnceTheEventEnds) {
    const AnnouncementCase cases[] = {
        {"a digit", true, true, "F", {"15"}},
        {"a burst: its last result", true, true, "FF", {"255"}},
        {"nobody listens", false, true, "F", {}},
        {"the window is not active", true, false, "F", {}},
        {"the same result again", true, true, "0", {}},
    };
    for (const AnnouncementCase& row : cases) {
        SCOPED_TRACE(row.what);
        FakeWindow fresh;
        ConverterSession tested(fresh, fresh);
        tested.startTimers(kInterval);
        fresh.input = "0";
        tested.inputEdited();  // "0": the result before
        fresh.runPosted();
        fresh.announced.clear();
        fresh.listening = row.listening;
        fresh.active = row.active;
        for (const char c : row.typed) {
            fresh.input = fresh.input == "0" ? std::string(1, c) : fresh.input + c;
            tested.inputEdited();
        }
        fresh.runPosted();
        EXPECT_EQ(fresh.announced, row.announced);
    }
}

TEST_F(ConverterSessionTest, AResultThatComesBackOrEmptiesIsNotAnnounced) {
    type("F");
    runPosted();
    window.announced.clear();
    window.input = "";
    session.inputEdited();  // "0"
    window.input = "F";
    session.inputEdited();  // "15" again, in the same event
    runPosted();
    EXPECT_TRUE(window.announced.empty());
    // The line empties when the converter writes nothing (binary 0).
    window.checked = ConversionMode::DecToBin;
    window.input = "";
    session.inputEdited();
    EXPECT_EQ(window.result, "");
    runPosted();
    EXPECT_TRUE(window.announced.empty());
}

}  // namespace
}  // namespace vantrigo
