#include "win32/converter_window.h"

#include <chrono>

#include "win32/text_codec.h"

namespace vantrigo::win32 {

using window::Control;

namespace {

TickTime clockNow() {
    return std::chrono::duration_cast<TickTime>(
        std::chrono::steady_clock::now().time_since_epoch());
}

}  // namespace

ConverterWindow::ConverterWindow(WindowServices services) : services_(std::move(services)) {}

bool ConverterWindow::create(HINSTANCE instance) { return shell_.create(instance) && armTimer(); }

bool ConverterWindow::isModeChecked(ConversionMode mode) const {
    return shell_.modeButton(mode).isChecked();
}

std::string ConverterWindow::inputText() const { return toGbk(shell_.inputBox().text()); }

void ConverterWindow::setInputText(std::string_view text) {
    // The box's own EN_CHANGE is held back; the one change event is ours.
    shell_.inputBox().setTextQuietly(fromGbk(text));
    noteChange(TickChange::InputChanged);
    controller_.onInputChanged();
}

void ConverterWindow::setInputLengthLimit(std::int32_t limit) {
    shell_.inputBox().setLengthLimit(limit);
}

void ConverterWindow::setResultText(std::string_view text) {
    const std::wstring shown = fromGbk(text);
    if (shown == shell_.resultLine().text()) return;
    shell_.resultLine().showResult(shown);
    noteChange(TickChange::ResultChanged);
}

void ConverterWindow::playClickSound() {
    if (services_.playClick) services_.playClick();
}

void ConverterWindow::onClicked(const window::ControlEntry& control) {
    switch (control.control) {
        case Control::ModeButton:
            // The guard's verdict and limit depend on the mode as well.
            noteChange(TickChange::InputChanged);
            controller_.onModeClicked();
            break;
        case Control::AutoCopyBox:
            noteChange(TickChange::AutoCopyToggled);
            break;
        case Control::AboutButton:
            if (services_.showAbout) services_.showAbout();
            break;
        case Control::InstructionsButton:
            if (services_.showInstructions) services_.showInstructions();
            break;
        default:
            break;
    }
}

bool ConverterWindow::onCharTyped(std::int32_t code) {
    return controller_.onCharTyped(code) == CharVerdict::Pass;
}

void ConverterWindow::onInputChanged() {
    noteChange(TickChange::InputChanged);
    controller_.onInputChanged();
}

void ConverterWindow::onTick(const window::ControlEntry& timer) {
    if (&timer == armedTimer_) runTicks();
}

bool ConverterWindow::schedulesTimer(const window::ControlEntry& timer) {
    // The grid starts with the first timer; both tick on it, on the first's id.
    if (!ticks_) {
        ticks_.emplace(clockNow(), std::chrono::milliseconds(window::kTimerIntervalMs));
        armedTimer_ = &timer;
    }
    return true;
}

void ConverterWindow::noteChange(TickChange change) {
    if (!ticks_ || shell_.handle() == nullptr) return;
    CopyView copy;
    if (change != TickChange::InputChanged) {
        copy.autoCopyOn = shell_.autoCopyBox().isChecked();
        copy.clipboardHoldsResult =
            copy.autoCopyOn && services_.clipboardHolds &&
            services_.clipboardHolds(shell_.handle(), shell_.resultLine().text());
        // Another program's copy matters once the copy is on.
        if (copy.autoCopyOn && !watchingClipboard_ && services_.watchClipboard) {
            watchingClipboard_ = true;
            services_.watchClipboard([this] { noteChange(TickChange::ClipboardTaken); });
        }
    }
    ticks_->note(change, clockNow(), copy);
    if (!runningTicks_) armTimer();
}

void ConverterWindow::runTicks() {
    // A window timer ticks again and again: this one ticks once per arming.
    shell_.stopTimer(*armedTimer_);
    armedFor_.reset();
    runningTicks_ = true;
    ticks_->runDue(
        clockNow,
        [this](TickTime instant) {
            tickInstant_ = instant;
            return !services_.copyTick ||
                   services_.copyTick(shell_.handle(), shell_.autoCopyBox().isChecked(),
                                      shell_.resultLine().text());
        },
        [this](TickTime instant) {
            tickInstant_ = instant;
            controller_.onGuardTick();
        });
    tickInstant_.reset();
    runningTicks_ = false;
    armTimer();
}

bool ConverterWindow::armTimer() {
    if (!ticks_ || armedTimer_ == nullptr) return false;
    const std::optional<std::chrono::milliseconds> wait = ticks_->waitFrom(clockNow());
    if (!wait) {
        if (armedFor_) shell_.stopTimer(*armedTimer_);
        armedFor_.reset();
        return true;
    }
    if (ticks_->nextTick() == armedFor_) return true;
    armedFor_ = ticks_->nextTick();
    return shell_.armTimer(*armedTimer_, static_cast<unsigned>(wait->count()));
}

}  // namespace vantrigo::win32
