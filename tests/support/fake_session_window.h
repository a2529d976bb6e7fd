// A window and a desktop held in memory for ConverterSession: the view's
// controls as plain values, a clock the test moves, one timer, a clipboard
// another program can take, a listener for announcements and a count of
// clicks.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "converter/converter_session.h"

namespace vantrigo::testing {

inline constexpr TickTime kFakeClockStart =
    std::chrono::nanoseconds{5'000'000'017};  // away from the clock's zero

class FakeWindow final : public SessionView, public SessionPort {
public:
    // SessionView
    bool isModeChecked(ConversionMode mode) const override { return mode == checked; }
    bool isAutoCopyOn() const override { return autoCopyOn; }
    std::string inputText() const override { return input; }
    void replaceInputText(std::string_view text) override { input = text; }
    void setInputLengthLimit(std::int32_t value) override { limit = value; }
    void showResult(std::string_view text) override { result = text; }

    // SessionPort
    TickTime now() const override { return clock; }
    bool armTimer(std::chrono::milliseconds wait) override {
        armedAt = clock + wait;
        ++armings;
        return timerWorks;
    }
    void stopTimer() override { armedAt.reset(); }
    bool clipboardHolds(std::string_view text) const override {
        return clipboardOurs && clipboard == text;
    }
    bool setClipboardText(std::string_view text) override {
        if (clipboardLocked) return false;
        clipboard = text;
        clipboardOurs = true;
        copies.emplace_back(text);
        return true;
    }
    void watchClipboard() override { ++watches; }
    bool assistiveTechnologyListens() const override { return listening; }
    bool windowIsActive() const override { return active; }
    bool post(std::function<void()> task) override {
        posted.push_back(std::move(task));
        return true;
    }
    void announce(std::string_view text) override { announced.emplace_back(text); }
    void playClickSound() override { ++clicks; }

    // The event loop gets to what was posted.
    void runPosted() {
        while (!posted.empty()) {
            auto task = std::move(posted.front());
            posted.pop_front();
            task();
        }
    }

    ConversionMode checked = ConversionMode::HexToDec;
    bool autoCopyOn = false;
    std::string input;
    std::optional<std::int32_t> limit;
    std::string result;

    TickTime clock = kFakeClockStart;
    std::optional<TickTime> armedAt;
    int armings = 0;
    bool timerWorks = true;
    std::string clipboard;
    bool clipboardOurs = false;
    bool clipboardLocked = false;
    std::vector<std::string> copies;
    int watches = 0;
    bool listening = true;
    bool active = true;
    std::deque<std::function<void()>> posted;
    std::vector<std::string> announced;
    int clicks = 0;
};

}  // namespace vantrigo::testing
