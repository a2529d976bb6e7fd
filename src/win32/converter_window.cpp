#include "win32/converter_window.h"

#include "win32/text_codec.h"

namespace vantrigo::win32 {

using window::Control;

ConverterWindow::ConverterWindow(WindowServices services) : services_(std::move(services)) {}

bool ConverterWindow::isModeChecked(ConversionMode mode) const {
    return shell_.modeButton(mode).isChecked();
}

std::string ConverterWindow::inputText() const { return toGbk(shell_.inputBox().text()); }

void ConverterWindow::setInputText(std::string_view text) {
    // The box's own EN_CHANGE is held back; the one change event is ours.
    shell_.inputBox().setTextQuietly(fromGbk(text));
    controller_.onInputChanged();
}

void ConverterWindow::setInputLengthLimit(std::int32_t limit) {
    shell_.inputBox().setLengthLimit(limit);
}

void ConverterWindow::setResultText(std::string_view text) {
    shell_.resultLine().showResult(fromGbk(text));
}

void ConverterWindow::playClickSound() {
    if (services_.playClick) services_.playClick();
}

void ConverterWindow::onClicked(const window::ControlEntry& control) {
    switch (control.control) {
        case Control::ModeButton:
            controller_.onModeClicked();
            break;
        case Control::AboutButton:
            if (services_.showAbout) services_.showAbout();
            break;
        case Control::InstructionsButton:
            if (services_.showInstructions) services_.showInstructions();
            break;
        default:
            // The auto-copy box is read at the next copy tick.
            break;
    }
}

bool ConverterWindow::onCharTyped(std::int32_t code) {
    return controller_.onCharTyped(code) == CharVerdict::Pass;
}

void ConverterWindow::onInputChanged() { controller_.onInputChanged(); }

void ConverterWindow::onTick(const window::ControlEntry& timer) {
    if (timer.control == Control::GuardTimer) {
        controller_.onGuardTick();
    } else if (timer.control == Control::CopyTimer && services_.copyTick) {
        services_.copyTick(shell_.handle(), shell_.autoCopyBox().isChecked(),
                           shell_.resultLine().text());
    }
}

}  // namespace vantrigo::win32
