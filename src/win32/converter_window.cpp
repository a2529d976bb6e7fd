/*
 * Adapts the window shell to a ConverterSession: shell events become session calls, and view reads
 * and writes go to the shell's controls, converting between wide text and GBK bytes. Port requests
 * go to the shell's timer and post mechanism or to the optional WindowServices. An absent service
 * is handled per call: clipboardHolds answers false, setClipboardText answers true, the others do
 * nothing. Posted tasks wait in a deque, and each posted message runs the oldest.
 */
#include "win32/converter_window.h"

#include <utility>

#include "win32/text_codec.h"
#include "window/window_rules.h"

namespace vantrigo::win32 {

ConverterWindow::ConverterWindow(WindowServices services) : services_(std::move(services)) {}

bool ConverterWindow::create(HINSTANCE instance) {
    // The timers start only after the shell was created; a failure of either step fails create.
    return shell_.create(instance) &&
           session_.startTimers(std::chrono::milliseconds(window::kTimerIntervalMs));
}

bool ConverterWindow::isModeChecked(ConversionMode mode) const {
    return shell_.modeButton(mode).isChecked();
}

bool ConverterWindow::isAutoCopyOn() const { return shell_.autoCopyBox().isChecked(); }

std::string ConverterWindow::inputText() const { return toGbk(shell_.inputBox().text()); }

void ConverterWindow::replaceInputText(std::string_view text) {
    shell_.inputBox().setTextQuietly(fromGbk(text));
}

void ConverterWindow::setInputLengthLimit(std::int32_t limit) {
    shell_.inputBox().setLengthLimit(limit);
}

void ConverterWindow::showResult(std::string_view text) {
    shell_.resultLine().showResult(fromGbk(text));
}

TickTime ConverterWindow::now() const { return steadyClockNow(); }

bool ConverterWindow::armTimer(std::chrono::milliseconds wait) {
    // Until the shell has scheduled a timer (schedulesTimer), arming fails.
    return armedTimer_ != nullptr &&
           shell_.armTimer(*armedTimer_, static_cast<unsigned>(wait.count()));
}

void ConverterWindow::stopTimer() {
    if (armedTimer_ != nullptr) shell_.stopTimer(*armedTimer_);
}

bool ConverterWindow::clipboardHolds(std::string_view text) const {
    return services_.clipboardHolds && services_.clipboardHolds(shell_.handle(), fromGbk(text));
}

bool ConverterWindow::setClipboardText(std::string_view text) {
    // Without a clipboard service the copy counts as done.
    return !services_.setClipboardText ||
           services_.setClipboardText(shell_.handle(), fromGbk(text));
}

void ConverterWindow::watchClipboard() {
    if (services_.watchClipboard) services_.watchClipboard([this] { session_.clipboardTaken(); });
}

bool ConverterWindow::assistiveTechnologyListens() const {
    return shell_.resultLine().anyoneListens();
}

bool ConverterWindow::windowIsActive() const { return GetForegroundWindow() == shell_.handle(); }

bool ConverterWindow::post(std::function<void()> task) {
    // A task is queued only when its message was posted, so each queued task has a message to run
    // it.
    if (!shell_.post()) return false;
    posted_.push_back(std::move(task));
    return true;
}

void ConverterWindow::announce(std::string_view) { shell_.resultLine().announce(); }

void ConverterWindow::playClickSound() {
    if (services_.playClick) services_.playClick();
}

void ConverterWindow::onClicked(const window::ControlEntry& control) {
    window::controlClicked(control, session_, services_.showAbout, services_.showInstructions);
}

bool ConverterWindow::onCharTyped(std::int32_t code) { return session_.charTyped(code); }

void ConverterWindow::onInputChanged() { session_.inputEdited(); }

void ConverterWindow::onTick(const window::ControlEntry& timer) {
    if (&timer != armedTimer_) return;
    // A window timer ticks again and again: this one ticks once per arming.
    shell_.stopTimer(timer);
    session_.timerFired();
}

bool ConverterWindow::schedulesTimer(const window::ControlEntry& timer) {
    // Only the first timer is kept; later ones are accepted, but onTick ignores their ticks.
    if (armedTimer_ == nullptr) armedTimer_ = &timer;
    return true;
}

void ConverterWindow::onPosted() {
    if (posted_.empty()) return;
    // The task leaves the queue before it runs, so a task that posts another does not disturb the
    // one running.
    const std::function<void()> task = std::move(posted_.front());
    posted_.pop_front();
    task();
}

}  // namespace vantrigo::win32
