// The converter controller and its input guards, driven the way the window
// drives them: through MemoryConverterView, and through a view that records
// the order of the controller's calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "converter/converter_controller.h"
#include "support/memory_converter_view.h"

namespace vantrigo {
namespace {

using Mode = ConversionMode;

// Character code 8, the one typeKeys sends for '\b'; it is the single control code every mode must
// let through.
constexpr std::int32_t kBackspace = 8;

// Types each byte of keys; '\b' is Backspace.
void typeKeys(MemoryConverterView& view, std::string_view keys) {
    // The cast makes bytes above 0x7F arrive as codes 128 to 255 rather than as negative values
    // where char is signed.
    for (char key : keys) view.typeCharacter(static_cast<unsigned char>(key));
}

// Before any guard tick the view reports no length limit at all, and no sound has played.
TEST(Controller, StartsWithHexToDecAndEverythingEmpty) {
    MemoryConverterView view;
    EXPECT_EQ(view.checkedMode(), Mode::HexToDec);
    EXPECT_EQ(view.input(), "");
    EXPECT_EQ(view.result(), "");
    EXPECT_FALSE(view.lengthLimit().has_value());
    EXPECT_EQ(view.clickCount(), 0);
}

TEST(Controller, ModeClickEmptiesInputAndResultWithOneClick) {
    // Looping over both modes shows that a click on the mode already checked empties input and
    // result just as a switch does.
    for (Mode next : {Mode::DecToHex, Mode::HexToDec}) {  // another mode, and the same one again
        MemoryConverterView view;
        typeKeys(view, "FF");
        ASSERT_EQ(view.result(), "255");
        // Taken after typing, so that only the mode click's own sound is counted; typing "FF" has
        // already clicked twice.
        const auto clicks = view.clickCount();
        view.clickMode(next);
        EXPECT_EQ(view.checkedMode(), next);
        EXPECT_EQ(view.input(), "");
        EXPECT_EQ(view.result(), "");
        EXPECT_EQ(view.clickCount(), clicks + 1);
    }
}

struct TypingCase {
    Mode mode;
    std::string keys;
    std::string result;
};

// One click per accepted change, and the result of the last change.
TEST(Controller, TypingConvertsEveryChange) {
    // Each key is one accepted change, Backspace included, so "1\b" expects two clicks and the
    // result of the empty input. As a 32-bit signed value, 0xFFFFFFFF reads as -1.
    const std::vector<TypingCase> cases = {
        {Mode::HexToDec, "F", "15"},
        {Mode::HexToDec, "FF", "255"},
        {Mode::HexToDec, "ff", "255"},
        {Mode::DecToHex, "255", "FF"},
        {Mode::DecToOct, "255", "377"},
        {Mode::DecToBin, "255", "11111111"},
        {Mode::HexToOct, "7FFFFFFF", "17777777777"},
        {Mode::HexToBin, "1f", "11111"},
        {Mode::OctToHex, "17777777777", "7FFFFFFF"},
        {Mode::OctToDec, "777", "511"},
        {Mode::OctToBin, "17", "1111"},
        {Mode::BinToHex, "11111111", "FF"},
        {Mode::BinToDec, std::string(31, '1'), "2147483647"},
        {Mode::BinToOct, "1000", "10"},
        // Above the largest value until the next tick: shown as the reader wraps it.
        {Mode::HexToDec, "FFFFFFFF", "-1"},
        {Mode::DecToHex, "2147483648", "80000000"},
        {Mode::HexToBin, "80000000", ""},
        {Mode::HexToOct, "FFFFFFFF", "-1"},
        // Emptied by Backspace: the conversion of 0.
        {Mode::HexToDec, "1\b", "0"},
        {Mode::DecToHex, "1\b", "0"},
        {Mode::DecToOct, "1\b", ""},
        {Mode::OctToBin, "1\b", ""},
    };
    // A fresh view per case, so input, result and click count start empty.
    for (const auto& c : cases) {
        MemoryConverterView view(c.mode);
        typeKeys(view, c.keys);
        EXPECT_EQ(view.result(), c.result) << c.keys;
        // keys.size() counts each byte, so a case's expected clicks are its key count.
        EXPECT_EQ(view.clickCount(), static_cast<std::int64_t>(c.keys.size())) << c.keys;
    }
}

// The second call carries unchanged text yet still converts, overwriting "stale" with "FF", and
// still clicks, which gives two clicks in all.
TEST(Controller, SetInputTextAlwaysConvertsAndClicks) {
    MemoryConverterView view(Mode::DecToHex);
    view.setInputText("255");
    view.setResultText("stale");
    view.setInputText("255");  // the same text again
    EXPECT_EQ(view.result(), "FF");
    EXPECT_EQ(view.clickCount(), 2);
}

// A paste does not pass through the character filter: "0x1F" reaches the conversion although the
// filter refuses 'x' in hexadecimal mode. -5 comes out as FFFFFFFB, its 32-bit two's complement.
TEST(Controller, PastedTextIsConvertedAsTheReaderReadsIt) {
    const std::vector<TypingCase> cases = {
        {Mode::HexToDec, "0x1F", "31"},
        {Mode::HexToDec, "0X1F", "0"},
        {Mode::DecToHex, "\xA3\xB1\xA3\xB2", "C"},  // full-width 12
        {Mode::DecToHex, "-5", "FFFFFFFB"},
        {Mode::DecToOct, "-9", "-1-1"},
        {Mode::DecToBin, "-1", ""},
        {Mode::OctToDec, "1a", "8"},
        {Mode::BinToDec, "12", "4"},
        {Mode::DecToHex, "xyz", "0"},
    };
    for (const auto& c : cases) {
        MemoryConverterView view(c.mode);
        // The whole pasted text arrives as one change, hence exactly one click.
        view.paste(c.keys);
        EXPECT_EQ(view.result(), c.result) << c.keys;
        EXPECT_EQ(view.clickCount(), 1);
    }
}

struct FilterCase {
    Mode mode;
    std::string passes;
    std::string refused;
};

// The refused characters sit just outside the accepted ASCII ranges ('/' before '0', ':' after
// '9', '@' before 'A', 'G' after 'F', '`' before 'a'), along with signs, points and space.
TEST(CharacterFilter, PassesBackspaceAndTheDigitsOfTheSourceBase) {
    const std::vector<FilterCase> cases = {
        {Mode::HexToDec, "0123456789ABCDEFabcdef\b", "GgxX-.:?/@`[ "},
        {Mode::DecToHex, "0123456789\b", "Aa/:+-. "},
        {Mode::OctToDec, "01234567\b", "89/a "},
        {Mode::BinToDec, "01\b", "2/9 "},
    };
    for (const auto& c : cases) {
        MemoryConverterView view(c.mode);
        for (char key : c.passes) {
            // Calling onCharTyped on the controller checks the verdict alone, without the view
            // editing its input.
            EXPECT_EQ(view.controller().onCharTyped(key), CharVerdict::Pass) << key;
        }
        for (char key : c.refused) {
            EXPECT_EQ(view.controller().onCharTyped(key), CharVerdict::Refuse) << key;
        }
    }
}

// Codes above 255 and negative codes must be refused as whole values, so a code such as 256 or
// 0xFF11 is not judged by its low byte.
TEST(CharacterFilter, RefusesControlsAndEverythingBeyondAscii) {
    // Enter, Escape, Tab, space, the clipboard shortcuts, DEL, GBK bytes and a
    // full-width digit as one code, negative codes.
    const std::vector<std::int32_t> refused = {
        0,   1,   3,      7,      9,   13,   22,
        24,  26,  27,     32,     127, 0xA3, 0xB1,
        255, 256, 0xFF11, 0xA3B1, -1,  -80,  -2147483647 - 1};
    for (const auto& mode : kConversionModes) {
        MemoryConverterView view(mode.mode);
        for (std::int32_t code : refused) {
            EXPECT_EQ(view.controller().onCharTyped(code), CharVerdict::Refuse)
                << mode.caption << ' ' << code;
        }
        // Backspace still passes in every mode after all those refusals.
        EXPECT_EQ(view.controller().onCharTyped(kBackspace), CharVerdict::Pass);
    }
}

// The refused 'a' leaves "12", its result "C" (12 is 0xC) and the two clicks of typing untouched.
TEST(CharacterFilter, RefusedCharacterChangesNothing) {
    MemoryConverterView view(Mode::DecToHex);
    typeKeys(view, "12");
    EXPECT_EQ(view.typeCharacter('a'), CharVerdict::Refuse);
    EXPECT_EQ(view.input(), "12");
    EXPECT_EQ(view.result(), "C");
    EXPECT_EQ(view.clickCount(), 2);
}

// limit is the digit count of the largest value in the source base: 7FFFFFFF has 8, 2147483647 has
// 10, 17777777777 has 11, and 31 ones make up the binary form.
struct TickCase {
    Mode mode;
    std::string input;
    std::string inputAfter;
    std::string resultAfter;
    std::int32_t limit;
};

// An input above the largest value is replaced once, with one click; any
// other is left alone. Either way the tick sets the source base's limit.
TEST(GuardTick, ReplacesInputsAboveTheLargestValueOnlyAndSetsTheLimit) {
    // clang-format off
    const std::vector<TickCase> cases = {
        // replaced
        {Mode::HexToDec, "FFFFFFFF", "7FFFFFFF", "2147483647", 8},
        {Mode::HexToDec, "80000000", "7FFFFFFF", "2147483647", 8},
        {Mode::HexToBin, "FFFFFFFF0", "7FFFFFFF", std::string(31, '1'), 8},
        {Mode::DecToHex, "2147483648", "2147483647", "7FFFFFFF", 10},
        {Mode::DecToHex, "9999999999", "2147483647", "7FFFFFFF", 10},
        {Mode::DecToOct, "2147483647.5", "2147483647", "17777777777", 10},
        {Mode::DecToHex, "1e10", "2147483647", "7FFFFFFF", 10},
        {Mode::DecToHex, "1e400", "2147483647", "7FFFFFFF", 10},
        {Mode::OctToDec, "20000000000", "17777777777", "2147483647", 11},
        {Mode::OctToDec, "99999999999", "17777777777", "2147483647", 11},
        {Mode::OctToHex, "17777777777.5", "17777777777", "7FFFFFFF", 11},
        // left alone
        {Mode::HexToDec, "7FFFFFFF", "7FFFFFFF", "2147483647", 8},
        {Mode::HexToDec, "ffff", "ffff", "65535", 8},
        {Mode::HexToDec, "0X80000000", "0X80000000", "0", 8},
        {Mode::DecToHex, "2147483647", "2147483647", "7FFFFFFF", 10},
        {Mode::DecToHex, "2147483647.00000001", "2147483647.00000001", "7FFFFFFF", 10},
        {Mode::DecToHex, "-5", "-5", "FFFFFFFB", 10},
        {Mode::DecToHex, "xyz", "xyz", "0", 10},
        {Mode::OctToDec, "17777777777", "17777777777", "2147483647", 11},
        {Mode::OctToDec, "7777777777", "7777777777", "1073741823", 11},
        {Mode::OctToDec, "8", "8", "8", 11},
        {Mode::BinToDec, std::string(32, '1'), std::string(32, '1'), "-1", 31},
        {Mode::BinToHex, "9999999999999", "9999999999999", "11FF7", 31},
    };
    // clang-format on
    for (const auto& c : cases) {
        MemoryConverterView view(c.mode);
        view.paste(c.input);
        // The clicks of the paste are set aside, so only a click from the tick's replacement is
        // counted.
        const auto clicks = view.clickCount();
        // A case counts as replaced just when its expected input differs from what was pasted.
        const bool replaced = c.inputAfter != c.input;
        view.tick();
        EXPECT_EQ(view.input(), c.inputAfter) << c.input;
        EXPECT_EQ(view.result(), c.resultAfter) << c.input;
        EXPECT_EQ(view.lengthLimit(), c.limit) << c.input;
        EXPECT_EQ(view.clickCount(), clicks + (replaced ? 1 : 0)) << c.input;
        // A second tick must neither change the input nor click again.
        view.tick();  // what the first tick left passes every later one
        EXPECT_EQ(view.input(), c.inputAfter) << c.input;
        EXPECT_EQ(view.clickCount(), clicks + (replaced ? 1 : 0)) << c.input;
    }
}

// The BinToHex tick sets 31, and the mode click does not reset it; only the next tick brings
// hexadecimal's 8.
TEST(GuardTick, PreviousLimitHoldsUntilTheNextTick) {
    MemoryConverterView view(Mode::BinToHex);
    view.tick();
    view.clickMode(Mode::HexToDec);
    EXPECT_EQ(view.lengthLimit(), 31);
    typeKeys(view, "123456789");  // nine hexadecimal digits fit under 31
    EXPECT_EQ(view.input(), "123456789");
    view.tick();
    EXPECT_EQ(view.lengthLimit(), 8);
    EXPECT_EQ(view.input(), "123456789");  // reads as 0x23456789; longer than the limit, not cut
}

// After the tick, DecToHex allows 10 characters, so the eleventh typed digit is dropped and makes
// no click.
TEST(LengthLimit, TypingAndPastingFillOnlyTheRoomLeft) {
    MemoryConverterView view(Mode::DecToHex);
    view.tick();
    typeKeys(view, "12345678901");
    EXPECT_EQ(view.input(), "1234567890");
    EXPECT_EQ(view.clickCount(), 10);

    view.clearInput();
    view.paste("123");
    // With "123" in place, 7 characters of room remain, so only "4567890" of the ten pasted goes
    // in.
    view.paste("4567890123");
    EXPECT_EQ(view.input(), "1234567890");
    const auto clicks = view.clickCount();
    view.paste("5");  // no room: no change, no click
    EXPECT_EQ(view.clickCount(), clicks);
}

// A view that records the controller's calls in order.
class RecordingView final : public ConverterView {
public:
    explicit RecordingView(Mode checked) : checked_(checked) {}

    bool isModeChecked(Mode mode) const override { return mode == checked_; }
    std::string inputText() const override { return input_; }
    // The controller is told of the change inside this call, so anything it does in reaction is
    // logged between "setInputText" and "end setInputText", as it is in a window that reports text
    // changes at once.
    void setInputText(std::string_view text) override {
        calls.push_back("setInputText " + std::string(text));
        input_ = text;
        controller.onInputChanged();
        calls.push_back("end setInputText");
    }
    // Only recorded; no limit is applied to input_.
    void setInputLengthLimit(std::int32_t limit) override {
        calls.push_back("setInputLengthLimit " + std::to_string(limit));
    }
    void setResultText(std::string_view text) override {
        calls.push_back("setResultText " + std::string(text));
    }
    void playClickSound() override { calls.push_back("playClickSound"); }

    std::vector<std::string> calls;
    // Built on this view, so every call the controller makes lands in calls.
    ConverterController controller{*this};

private:
    Mode checked_;
    std::string input_;
};

// The emptied input is converted inside setInputText, with a click and a result of "0"; after that
// returns, the controller empties the result, so "" is what stays shown.
TEST(CallOrder, ModeClickConvertsTheEmptyInputThenEmptiesTheResult) {
    RecordingView view(Mode::HexToDec);
    view.controller.onModeClicked();
    // clang-format off
    const std::vector<std::string> expected = {
        "setInputText ", "playClickSound", "setResultText 0", "end setInputText",
        "setResultText ",
    };
    // clang-format on
    EXPECT_EQ(view.calls, expected);
}

// The input is set before the log is cleared, so only the tick's calls remain: the replacement
// with its click and conversion comes first, then the decimal limit of 10.
TEST(CallOrder, ReplacementConvertsBeforeTheLimitIsSet) {
    RecordingView view(Mode::DecToBin);
    view.setInputText("9999999999");
    view.calls.clear();
    view.controller.onGuardTick();
    // clang-format off
    const std::vector<std::string> expected = {
        "setInputText 2147483647", "playClickSound", "setResultText " + std::string(31, '1'),
        "end setInputText",        "setInputLengthLimit 10",
    };
    // clang-format on
    EXPECT_EQ(view.calls, expected);
}

// An empty binary input needs no replacement, so the tick makes one call only.
TEST(CallOrder, BinaryTickOnlySetsTheLimit) {
    RecordingView view(Mode::BinToOct);
    view.controller.onGuardTick();
    EXPECT_EQ(view.calls, std::vector<std::string>{"setInputLengthLimit 31"});
}

// Modes are numbered 1 to 12 in table order, three per source base in the order Hex, Dec, Oct,
// Bin. modeInfo must return the table's own entry, shown by comparing addresses, and each button
// name ends with its 1-based index.
TEST(ModeTable, GroupsOfThreeBySourceBase) {
    const SourceBase order[] = {SourceBase::Hex, SourceBase::Dec, SourceBase::Oct, SourceBase::Bin};
    for (std::size_t i = 0; i < kConversionModes.size(); ++i) {
        EXPECT_EQ(static_cast<std::size_t>(kConversionModes[i].mode), i + 1);
        EXPECT_EQ(kConversionModes[i].source, order[i / 3]);
        EXPECT_EQ(&modeInfo(kConversionModes[i].mode), &kConversionModes[i]);
        EXPECT_EQ(kConversionModes[i].buttonName, "单选框" + std::to_string(i + 1));
    }
    EXPECT_EQ(modeInfo(Mode::DecToOct).caption, "十转八");
}

}  // namespace
}  // namespace vantrigo
