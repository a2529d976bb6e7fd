// The rules both windows follow, asked as the windows ask them.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "support/fake_session_window.h"
#include "window/window_rules.h"

namespace vantrigo::window {
namespace {

// The first entry of that kind.
const ControlEntry* entryOf(Control control) {
    // Scans kControls in table order and stops at the first match, so for a kind with several
    // entries, such as the mode buttons, only the first entry is ever returned; it gives nullptr
    // when no entry has that kind.
    for (const ControlEntry& entry : kControls) {
        if (entry.control == control) return &entry;
    }
    return nullptr;
}

// Turns a missing entry into "none", so the expectations below can compare and print a result even
// when the row expects no button.
std::string nameOf(const ControlEntry* entry) {
    return entry == nullptr ? "none" : std::string(entry->controlName());
}

// Designated initialisers leave every field not named false, so kNone holds no modifier and
// kCtrlShift holds exactly two.
constexpr HeldModifiers kNone{};
constexpr HeldModifiers kShift{.shift = true};
constexpr HeldModifiers kCtrl{.control = true};
constexpr HeldModifiers kAlt{.alt = true};
constexpr HeldModifiers kCtrlShift{.shift = true, .control = true};

// One row of the Enter table: the modifiers held, the focus, the push buttons reported
// unavailable, and the button that must come out clicked.
struct EnterCase {
    const char* what;
    HeldModifiers held;
    std::optional<Control> focused;  // none: no control has the focus
    std::set<Control> unavailable;   // push buttons hidden or disabled
    std::optional<Control> clicked;  // none: no button is clicked
};

// clang-format off
const EnterCase kEnterCases[] = {
    {"nothing focused: the first default button", kNone, {}, {}, Control::AboutButton},
    {"the input box focused", kNone, Control::InputBox, {}, Control::AboutButton},
    {"an option button focused", kNone, Control::ModeButton, {}, Control::AboutButton},
    {"the check box focused", kNone, Control::AutoCopyBox, {}, Control::AboutButton},
    {"the focused default button", kNone, Control::InstructionsButton, {},
     Control::InstructionsButton},
    {"the focused first button", kNone, Control::AboutButton, {}, Control::AboutButton},
    {"the first one unavailable: the next", kNone, {}, {Control::AboutButton},
     Control::InstructionsButton},
    {"none available", kNone, Control::InputBox,
     {Control::AboutButton, Control::InstructionsButton}, {}},
    {"Shift+Enter", kShift, {}, {}, {}},
    {"Ctrl+Enter", kCtrl, Control::InputBox, {}, {}},
    {"Alt+Enter on the focused default button", kAlt, Control::InstructionsButton, {}, {}},
    {"Ctrl+Shift+Enter", kCtrlShift, Control::AboutButton, {}, {}},
};
// clang-format on

TEST(WindowRulesTest, EnterClicksTheFocusedDefaultButtonElseTheFirstAvailableUnmodified) {
    for (const EnterCase& row : kEnterCases) {
        SCOPED_TRACE(row.what);
        // A row without a focused control passes nullptr, which stands for a window where nothing
        // has the focus.
        const ControlEntry* focused = row.focused ? entryOf(*row.focused) : nullptr;
        std::set<std::string> asked;
        // The availability callback records each entry it is asked about and reports it available
        // unless the row lists it. For example, in "the first one unavailable", AboutButton
        // answers false, so InstructionsButton is expected.
        const ControlEntry* clicked =
            buttonForEnter(row.held, focused, [&](const ControlEntry& entry) {
                asked.insert(std::string(entry.controlName()));
                return row.unavailable.count(entry.control) == 0;
            });
        const ControlEntry* expected = row.clicked ? entryOf(*row.clicked) : nullptr;
        // Comparing by name rather than by pointer turns a null on both sides into "none" equals
        // "none".
        EXPECT_EQ(nameOf(clicked), nameOf(expected));
        // A modified Enter asks nothing; a plain one only the push buttons' state.
        if (row.held.any()) {
            EXPECT_TRUE(asked.empty());
        }
        // Every entry the rule asks about must be one of the two push buttons; any other name
        // fails and is printed.
        for (const std::string& name : asked) {
            EXPECT_TRUE(name == entryOf(Control::AboutButton)->controlName() ||
                        name == entryOf(Control::InstructionsButton)->controlName())
                << name;
        }
    }
}

TEST(WindowRulesTest, LeftPressOnEachKind) {
    const std::pair<Control, LeftPress> rows[] = {
        {Control::ResultLine, LeftPress::MovesWindow},
        {Control::ArrowLabel, LeftPress::PassesThrough},
        {Control::InputBox, LeftPress::Control},
        {Control::ModeButton, LeftPress::Control},
        {Control::AutoCopyBox, LeftPress::Control},
        {Control::AboutButton, LeftPress::Control},
        {Control::InstructionsButton, LeftPress::Control},
    };
    // For ModeButton, entryOf finds only the first mode entry, which is enough because leftPressOn
    // takes the kind, not the entry.
    for (const auto& [control, press] : rows) {
        EXPECT_EQ(leftPressOn(control), press) << nameOf(entryOf(control));
    }
}

TEST(WindowRulesTest, OnlyTheInitialModesButtonStartsChecked) {
    // The count rules out both no entry and several entries starting checked, which the per-entry
    // checks alone would not catch.
    int checked = 0;
    for (const ControlEntry& entry : kControls) {
        if (!startsChecked(entry)) continue;
        ++checked;
        EXPECT_EQ(entry.control, Control::ModeButton);
        EXPECT_EQ(entry.mode, kInitialMode);
    }
    EXPECT_EQ(checked, 1);
}

TEST(WindowRulesTest, AccessibleNamesAreCaptionsOrTheControlsOwn) {
    struct NameCase {
        Control control;
        std::string shown;
        std::string name;
    };
    // A row with empty shown text gets the caption alone. The input box's shown text does not
    // enter its name, while the result line's is appended after a full-width colon.
    const NameCase rows[] = {
        {Control::AboutButton, "", "关于"},
        {Control::InstructionsButton, "", "说明"},
        {Control::AutoCopyBox, "", "自动复制转换结果到剪辑版"},
        {Control::ArrowLabel, "", "转"},
        {Control::InputBox, "ff", "待转换的数"},
        {Control::ResultLine, "", "转换结果"},
        {Control::ResultLine, "255", "转换结果：255"},
    };
    for (const NameCase& row : rows) {
        EXPECT_EQ(accessibleName(*entryOf(row.control), row.shown), row.name)
            << nameOf(entryOf(row.control));
    }
    // Each mode button is checked here through the whole table, since entryOf would reach only the
    // first. Called without shown text, each name must be its mode's caption.
    for (const ControlEntry& entry : kControls) {
        if (entry.control == Control::ModeButton) {
            EXPECT_EQ(accessibleName(entry), modeInfo(entry.mode).caption);
        }
    }
}

TEST(WindowRulesTest, IndexOfIsTheDescriptionsOrder) {
    // Each entry's index must be its position in kControls.
    for (std::size_t index = 0; index < kControls.size(); ++index) {
        EXPECT_EQ(indexOf(kControls[index]), index);
    }
}

// Each control's click as both windows hand it on: what reaches the session
// and which notice opens.
TEST(ControlClicked, DoesWhatEachControlMeans) {
    struct Row {
        Control control;
        // These fields are the expected effects of one click. emptiesInput is checked against the
        // fake window's input, and watches against its clipboard-watch count.
        bool emptiesInput;  // the mode button's click
        bool watches;       // the copy, once ticked, watches the clipboard
        int abouts;
        int instructions;
    };
    // clang-format off
    const Row rows[] = {
        {Control::ModeButton,         true,  false, 0, 0},
        {Control::AutoCopyBox,        false, true,  0, 0},
        {Control::AboutButton,        false, false, 1, 0},
        {Control::InstructionsButton, false, false, 0, 1},
        {Control::InputBox,           false, false, 0, 0},
        {Control::ResultLine,         false, false, 0, 0},
        {Control::ArrowLabel,         false, false, 0, 0},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(entryOf(row.control)->controlName()));
        // A fresh fake window and session for each row keep one row's input, watches and counts
        // from carrying into the next.
        testing::FakeWindow window;
        // Non-empty input makes the mode button's emptying of it observable.
        window.input = "12";
        ConverterSession session(window, window);
        // ASSERT here ends the whole test, not just this row, if the timers cannot start.
        ASSERT_TRUE(session.startTimers(std::chrono::milliseconds(kTimerIntervalMs)));
        // Ticked by the check box's own click, unticked otherwise.
        window.autoCopyOn = row.control == Control::AutoCopyBox;
        int abouts = 0;
        int instructions = 0;
        const auto openAbout = [&] { ++abouts; };
        const auto openInstructions = [&] { ++instructions; };
        controlClicked(*entryOf(row.control), session, openAbout, openInstructions);
        EXPECT_EQ(window.input.empty(), row.emptiesInput);
        EXPECT_EQ(window.watches > 0, row.watches);
        EXPECT_EQ(abouts, row.abouts);
        EXPECT_EQ(instructions, row.instructions);
    }
}

// A window without notice openers opens none, and says nothing of it.
TEST(ControlClicked, AbsentOpenersOpenNothing) {
    testing::FakeWindow window;
    ConverterSession session(window, window);
    // Empty openers are passed, so neither notice can be counted; the check is only that no click
    // is recorded on the fake window.
    controlClicked(*entryOf(Control::AboutButton), session, {}, {});
    controlClicked(*entryOf(Control::InstructionsButton), session, {}, {});
    EXPECT_EQ(window.clicks, 0);
}

}  // namespace
}  // namespace vantrigo::window
