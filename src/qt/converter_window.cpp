/*
 * ConverterWindow builds the shell's controls and its one single-shot timer, then starts the
 * session's ticks. After that, each shell event is forwarded to session_, which works the controls
 * through the SessionView methods and the desktop through the SessionPort ones. Texts are GBK
 * bytes on the session's side and QString on Qt's, converted here by toGbk and fromGbk.
 */
#include "qt/converter_window.h"

#include <QAccessible>
#include <QCheckBox>
#include <QRadioButton>
#include <QTimer>

#include <chrono>

#include "qt/input_box.h"
#include "qt/result_line.h"
#include "qt/text_codec.h"
#include "window/window_rules.h"

namespace vantrigo::qt {

ConverterWindow::ConverterWindow(WindowServices services) : services_(std::move(services)) {
    // The controls are built before the session is started, so they exist by the time it acts.
    build(*this);
    // The window is the timer's parent, so the timer goes when the window goes.
    tickTimer_ = new QTimer(this);
    tickTimer_->setSingleShot(true);
    tickTimer_->setTimerType(Qt::PreciseTimer);  // on the instant, not near it
    connect(tickTimer_, &QTimer::timeout, this, [this] { session_.timerFired(); });
    session_.startTimers(std::chrono::milliseconds(window::kTimerIntervalMs));
}

ConverterWindow::~ConverterWindow() = default;

bool ConverterWindow::isModeChecked(ConversionMode mode) const {
    return modeButton(mode).isChecked();
}

bool ConverterWindow::isAutoCopyOn() const { return autoCopyBox().isChecked(); }

std::string ConverterWindow::inputText() const { return toGbk(inputBox().text()); }

void ConverterWindow::replaceInputText(std::string_view text) { inputBox().setText(fromGbk(text)); }

void ConverterWindow::setInputLengthLimit(std::int32_t limit) { inputBox().setLengthLimit(limit); }

void ConverterWindow::showResult(std::string_view text) { resultLine().setText(fromGbk(text)); }

TickTime ConverterWindow::now() const { return steadyClockNow(); }

bool ConverterWindow::armTimer(std::chrono::milliseconds wait) {
    tickTimer_->start(wait);
    // Starting a QTimer cannot fail, so arming always reports success.
    return true;
}

void ConverterWindow::stopTimer() { tickTimer_->stop(); }

bool ConverterWindow::clipboardHolds(std::string_view text) const {
    // An absent clipboardHolds service counts as never holding the text.
    return services_.clipboardHolds && services_.clipboardHolds(fromGbk(text));
}

bool ConverterWindow::setClipboardText(std::string_view text) {
    // This service is called without a check, so it must be set.
    return services_.setClipboardText(fromGbk(text));
}

void ConverterWindow::watchClipboard() {
    if (services_.watchClipboard) {
        // The window is the context, so the notices stop when the window is destroyed.
        services_.watchClipboard(*this, [this] { session_.clipboardTaken(); });
    }
}

bool ConverterWindow::assistiveTechnologyListens() const { return QAccessible::isActive(); }

bool ConverterWindow::windowIsActive() const { return isActiveWindow(); }

bool ConverterWindow::post(std::function<void()> task) {
    // Dropped with the window, should it go first.
    return QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
}

// The result text goes unused: the announcement takes its name from the result line's current
// text.
void ConverterWindow::announce(std::string_view) { resultLine().announce(); }

void ConverterWindow::playClickSound() { services_.playClick(); }

void ConverterWindow::onClicked(const window::ControlEntry& control) {
    // Each click goes through controlClicked, with both notice services at hand.
    window::controlClicked(control, session_, services_.showAbout, services_.showInstructions);
}

// The check box reports its toggle here only, not as a click.
void ConverterWindow::onToggled(const window::ControlEntry& control) {
    // A toggle of the auto-copy box counts as its click; any other toggle comes from a mode
    // button.
    if (control.control == window::Control::AutoCopyBox) {
        window::controlClicked(control, session_, services_.showAbout, services_.showInstructions);
    } else {
        session_.modeChecked();
    }
}

// The session's answer is returned to the shell unchanged.
bool ConverterWindow::onCharTyped(std::int32_t code) { return session_.charTyped(code); }

void ConverterWindow::onInputEdited() { session_.inputEdited(); }

// Every change, however it came, is the guard's to look at.
void ConverterWindow::onInputChanged() { session_.inputChanged(); }

}  // namespace vantrigo::qt
