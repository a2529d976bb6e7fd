#include "converter/converter_session.h"

#include <utility>

namespace vantrigo {

ConverterSession::ConverterSession(SessionView& view, SessionPort& port)
    : view_(view), port_(port) {}

bool ConverterSession::startTimers(std::chrono::milliseconds interval) {
    ticks_.emplace(port_.now(), interval);
    return armTimer();
}

void ConverterSession::modeClicked() {
    // The guard's verdict and limit depend on the mode as well.
    note(TickChange::InputChanged);
    controller_.onModeClicked();
}

void ConverterSession::modeChecked() { note(TickChange::InputChanged); }

bool ConverterSession::charTyped(std::int32_t code) {
    return controller_.onCharTyped(code) == CharVerdict::Pass;
}

void ConverterSession::inputEdited() {
    note(TickChange::InputChanged);
    controller_.onInputChanged();
}

void ConverterSession::inputChanged() { note(TickChange::InputChanged); }

void ConverterSession::autoCopyToggled() { note(TickChange::AutoCopyToggled); }

void ConverterSession::clipboardTaken() { note(TickChange::ClipboardTaken); }

void ConverterSession::timerFired() {
    armedFor_.reset();
    runningTicks_ = true;
    ticks_->runDue([this] { return port_.now(); }, [this](TickTime) { return copyTick(); },
                   [this](TickTime) { controller_.onGuardTick(); });
    runningTicks_ = false;
    armTimer();
}

bool ConverterSession::copyTick() {
    if (!view_.isAutoCopyOn()) return true;
    // Putting the same text there ten times a second would flood clipboard
    // managers with copies.
    return port_.clipboardHolds(result_) || port_.setClipboardText(result_);
}

void ConverterSession::note(TickChange change) {
    if (!ticks_) return;
    CopyView copy;
    if (change != TickChange::InputChanged) {
        copy.autoCopyOn = view_.isAutoCopyOn();
        copy.clipboardHoldsResult = copy.autoCopyOn && port_.clipboardHolds(result_);
        // Another program's copy matters once the copy is on.
        if (copy.autoCopyOn && !watchingClipboard_) {
            watchingClipboard_ = true;
            port_.watchClipboard();
        }
    }
    ticks_->note(change, port_.now(), copy);
    if (!runningTicks_) armTimer();
}

bool ConverterSession::armTimer() {
    if (!ticks_) return false;
    const std::optional<std::chrono::milliseconds> wait = ticks_->waitFrom(port_.now());
    if (!wait) {
        if (armedFor_) port_.stopTimer();
        armedFor_.reset();
        return true;
    }
    if (ticks_->nextTick() == armedFor_) return true;
    armedFor_ = ticks_->nextTick();
    return port_.armTimer(*wait);
}

bool ConverterSession::isModeChecked(ConversionMode mode) const {
    return view_.isModeChecked(mode);
}

std::string ConverterSession::inputText() const { return view_.inputText(); }

void ConverterSession::setInputText(std::string_view text) {
    // The view's replacement tells nobody, so the one change is ours to make.
    view_.replaceInputText(text);
    inputEdited();
}

void ConverterSession::setInputLengthLimit(std::int32_t limit) { view_.setInputLengthLimit(limit); }

void ConverterSession::setResultText(std::string_view text) {
    if (text == result_) return;
    std::string before = std::exchange(result_, std::string(text));
    view_.showResult(result_);
    note(TickChange::ResultChanged);
    if (announcementPosted_ || !port_.assistiveTechnologyListens()) return;
    if (port_.post([this] { announceResult(); })) {
        announcementPosted_ = true;
        announcedBefore_ = std::move(before);
    }
}

void ConverterSession::announceResult() {
    announcementPosted_ = false;
    // A burst that ends where it began tells nothing new; a result in a
    // window the user is not in would interrupt whatever they do there.
    if (result_.empty() || result_ == announcedBefore_ || !port_.windowIsActive()) return;
    port_.announce(result_);
}

void ConverterSession::playClickSound() { port_.playClickSound(); }

}  // namespace vantrigo
