// One window's converter, whatever toolkit draws it: the controller, the
// schedule of the copy and guard ticks with the one timer armed for them,
// the copy to the clipboard, the watch on another program's copies and the
// announcement of each new result to assistive technology. A front-end binds
// its toolkit's events to the session's, shows what the session writes into
// its controls (SessionView), and does what the session asks of the desktop
// (SessionPort).
//
//   toolkit event                       session
//   mode button clicked              -> modeClicked()     empties the input
//   mode button checked (any way)    -> modeChecked()     the guard looks again
//   character typed, before the box  -> charTyped(code)   true: let it in
//   input edited by the user         -> inputEdited()     click, convert
//   input changed any other way      -> inputChanged()    the guard looks again
//   auto-copy box ticked or unticked -> autoCopyToggled()
//   the armed timer fired            -> timerFired()      copy, then guard
//   another program took the clipboard -> clipboardTaken()
//
// Texts cross as GBK bytes, as the converter reads and writes them.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "converter/converter_controller.h"
#include "converter/tick_schedule.h"

namespace vantrigo {

// The window's controls as the session reads and writes them.
class SessionView {
public:
    virtual ~SessionView() = default;

    virtual bool isModeChecked(ConversionMode mode) const = 0;
    virtual bool isAutoCopyOn() const = 0;
    // The input box's text as GBK bytes.
    virtual std::string inputText() const = 0;
    // Replaces the input box's text, telling the session nothing.
    virtual void replaceInputText(std::string_view text) = 0;
    // From now on typing and pasting cannot make the input longer than limit
    // GBK bytes; a longer text already there is not cut.
    virtual void setInputLengthLimit(std::int32_t limit) = 0;
    // Draws another result on the result line.
    virtual void showResult(std::string_view text) = 0;

protected:
    SessionView() = default;
    SessionView(const SessionView&) = default;
    SessionView& operator=(const SessionView&) = default;
};

// What the session asks of the desktop around the window.
class SessionPort {
public:
    virtual ~SessionPort() = default;

    // The monotonic clock the toolkit's timers run on.
    virtual TickTime now() const = 0;
    // Arms the window's one timer to call timerFired once, `wait` from now,
    // in place of any armed before; false when it cannot be armed.
    virtual bool armTimer(std::chrono::milliseconds wait) = 0;
    virtual void stopTimer() = 0;

    // Whether the clipboard holds exactly this text as we put it there.
    virtual bool clipboardHolds(std::string_view text) const = 0;
    // Puts the text on the clipboard; whether it holds it now.
    virtual bool setClipboardText(std::string_view text) = 0;
    // From now on calls clipboardTaken each time another program may have
    // taken the clipboard.
    virtual void watchClipboard() = 0;

    // Whether any assistive technology listens for announcements.
    virtual bool assistiveTechnologyListens() const = 0;
    // Whether the window is the one the user works in.
    virtual bool windowIsActive() const = 0;
    // Runs the task once the event at hand is done; false when it cannot.
    virtual bool post(std::function<void()> task) = 0;
    // Tells assistive technology of the result, without moving the focus.
    virtual void announce(std::string_view result) = 0;

    // Starts one click and returns without waiting for it.
    virtual void playClickSound() = 0;

protected:
    SessionPort() = default;
    SessionPort(const SessionPort&) = default;
    SessionPort& operator=(const SessionPort&) = default;
};

class ConverterSession final : private ConverterView {
public:
    ConverterSession(SessionView& view, SessionPort& port);
    ConverterSession(const ConverterSession&) = delete;
    ConverterSession& operator=(const ConverterSession&) = delete;

    // The window's timers start now, ticking every `interval`: the first
    // guard tick is due one interval on. False when the timer cannot be armed.
    bool startTimers(std::chrono::milliseconds interval);

    void modeClicked();
    void modeChecked();
    bool charTyped(std::int32_t code);
    void inputEdited();
    void inputChanged();
    void autoCopyToggled();
    void timerFired();
    void clipboardTaken();

    // The result line's text as the session last wrote it.
    const std::string& result() const { return result_; }

private:
    // ConverterView, for the controller.
    bool isModeChecked(ConversionMode mode) const override;
    std::string inputText() const override;
    void setInputText(std::string_view text) override;
    void setInputLengthLimit(std::int32_t limit) override;
    void setResultText(std::string_view text) override;
    void playClickSound() override;

    // A change the ticks must hear of; then the timer is armed for the next.
    void note(TickChange change);
    // Arms the timer for the schedule's next tick, stops it when none is due.
    bool armTimer();
    bool copyTick();
    void announceResult();

    SessionView& view_;
    SessionPort& port_;
    ConverterController controller_{*this};
    std::optional<TickSchedule> ticks_;
    std::optional<TickTime> armedFor_;
    bool runningTicks_ = false;
    bool watchingClipboard_ = false;
    std::string result_;
    // An announcement waits for the event at hand to end, so that a burst of
    // changes (a mode click empties the input, then converts) is told once.
    bool announcementPosted_ = false;
    std::string announcedBefore_;  // the result before the changes yet to tell
};

}  // namespace vantrigo
