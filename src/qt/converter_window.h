// The main window: twelve mode buttons, the auto-copy box, the input box, the
// result line, the arrow label, two notice buttons and the copy and guard
// timers, built from the window description. It keeps no state of its own
// beyond them.
//
// Data flow: the window binds its events to a ConverterController and
// implements ConverterView on its controls, nothing more.
//   mode button clicked   -> controller.onModeClicked()
//   character typed       -> controller.onCharTyped(code), before the box acts
//   input edited by user  -> controller.onInputChanged()
//   guard tick            -> controller.onGuardTick()
//   copy tick             -> services.copyTick(auto-copy ticked, result text)
//   notice buttons, Enter -> services.showInstructions() / showAbout()
// The controller answers through the view: it reads the checked button and the
// input (as GBK bytes), writes the input, the length limit and the result line,
// and asks for the click sound.
//
// The two timers tick on one 100 ms grid from their creation, copy before
// guard, but only the ticks that can change something run: a TickSchedule
// keeps them, and one single-shot timer is armed for the next, none while
// nothing is due. The changes it hears of: the input's text and the mode, the
// result line, the auto-copy box, and another program taking the clipboard.
#pragma once

#include <QWidget>

#include <array>
#include <functional>
#include <optional>

#include "converter/converter_controller.h"
#include "converter/tick_schedule.h"
#include "window/window_description.h"

class QCheckBox;
class QRadioButton;
class QTimer;

namespace vantrigo::qt {

class InputBox;
class ResultLine;
class WindowMover;

// What the window asks of the desktop: main() hands it the real ones (ALSA,
// the system clipboard, message boxes), tests hand it recorders.
struct WindowServices {
    std::function<void()> playClick;
    // A copy tick; true when the clipboard holds the result afterwards (or
    // nothing was to be copied), false when the next tick should try again.
    std::function<bool(bool autoCopyOn, const QString& resultText)> copyTick;
    // Whether the clipboard holds exactly this text as a copy tick put it
    // there, so that no tick is needed for it. Absent: it never does.
    std::function<bool(const QString& resultText)> clipboardHolds;
    // From now on, while the context lives, tells the window each time
    // another program takes the clipboard. Absent: nothing is told.
    std::function<void(QObject& context, std::function<void()> taken)> watchClipboard;
    std::function<void()> showInstructions;
    std::function<void()> showAbout;
};

class ConverterWindow final : public QWidget, public ConverterView {
    Q_OBJECT

public:
    explicit ConverterWindow(WindowServices services);
    ~ConverterWindow() override;

    // Shows the window centred on the primary screen by its outer size.
    void showCentred();

    // ConverterView
    bool isModeChecked(ConversionMode mode) const override;
    std::string inputText() const override;
    void setInputText(std::string_view text) override;
    void setInputLengthLimit(std::int32_t limit) override;
    void setResultText(std::string_view text) override;
    void playClickSound() override;

    // The copy and guard ticks still to run, on the grid of the timers.
    const TickSchedule& ticks() const { return *ticks_; }
    // While a tick runs: the instant of the grid it stands for.
    std::optional<TickTime> tickInstant() const { return tickInstant_; }

signals:
    // The user closed the window.
    void closed();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    // The timers' grid starts now; the first guard tick is due.
    void createTimers();
    // A change the ticks must hear of, then the timer armed for the next tick.
    void noteChange(TickChange change);
    // Runs the ticks due now, copy first, then arms the timer again.
    void runTicks();
    // Arms the timer for the schedule's next tick, or stops it if none is due.
    void armTimer();
    // An Enter key clicks the push button window_rules.h says, if any, and
    // is taken. False for any other key.
    bool takeEnter(const QKeyEvent& key);
    // The description's entry of one of the window's controls; null for any
    // other object.
    const window::ControlEntry* entryOf(const QObject* control) const;

    WindowServices services_;
    ConverterController controller_{*this};
    // Each shown control at its entry's place in the description; null for timers.
    std::array<QWidget*, window::kControls.size()> controls_{};
    std::array<QRadioButton*, kModeCount> modeButtons_{};
    QCheckBox* autoCopyBox_ = nullptr;
    InputBox* inputBox_ = nullptr;
    ResultLine* resultLine_ = nullptr;
    WindowMover* mover_ = nullptr;  // a press on the background moves the window

    std::optional<TickSchedule> ticks_;  // made with the copy timer, the first
    QTimer* tickTimer_ = nullptr;        // single-shot, armed for ticks_->nextTick()
    std::optional<TickTime> armedFor_;
    std::optional<TickTime> tickInstant_;
    bool runningTicks_ = false;
    bool watchingClipboard_ = false;
};

}  // namespace vantrigo::qt
