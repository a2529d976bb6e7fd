// The main window with the converter behind it: the shell's controls, one
// ConverterSession bound to them, the one timer the copy and guard ticks
// share, and the services it is handed. It keeps no state of its own beyond
// them.
//
// Data flow: the window binds the shell's events to the session, shows what
// the session writes (SessionView) and does what it asks of the desktop
// (SessionPort) with the services, nothing more.
//   mode button clicked   -> session.modeClicked()
//   mode button toggled   -> session.modeChecked()
//   character typed       -> session.charTyped(code), before the box acts
//   input edited by user  -> session.inputEdited()
//   input changed         -> session.inputChanged()
//   auto-copy box toggled -> session.autoCopyToggled()
//   timer fired           -> session.timerFired()
//   clipboard taken       -> session.clipboardTaken()
//   notice buttons, Enter -> services.showInstructions() / showAbout()
// The session answers through the view (the checked button, the input as GBK
// bytes, the length limit, the result line, the auto-copy box) and the port
// (the timer, the clipboard, announcements, the click sound).
#pragma once

#include <QString>

#include <functional>

#include "converter/converter_session.h"
#include "qt/window_shell.h"

class QTimer;

namespace vantrigo::qt {

// What the window asks of the desktop: main() hands it the real ones (ALSA,
// the system clipboard, message boxes), tests hand it recorders.
struct WindowServices {
    std::function<void()> playClick;
    // Puts the text on the clipboard; whether it holds it now.
    std::function<bool(const QString& text)> setClipboardText;
    // Whether the clipboard holds exactly this text as we put it there.
    // Absent: it never does.
    std::function<bool(const QString& text)> clipboardHolds;
    // From now on, while the context lives, tells the window each time
    // another program takes the clipboard. Absent: nothing is told.
    std::function<void(QObject& context, std::function<void()> taken)> watchClipboard;
    std::function<void()> showInstructions;
    std::function<void()> showAbout;
};

class ConverterWindow final : public WindowShell,
                              public SessionView,
                              private SessionPort,
                              private ShellEvents {
    Q_OBJECT

public:
    explicit ConverterWindow(WindowServices services);
    ~ConverterWindow() override;

    // SessionView
    bool isModeChecked(ConversionMode mode) const override;
    bool isAutoCopyOn() const override;
    std::string inputText() const override;
    void replaceInputText(std::string_view text) override;
    void setInputLengthLimit(std::int32_t limit) override;
    void showResult(std::string_view text) override;

private:
    // SessionPort
    TickTime now() const override;
    bool armTimer(std::chrono::milliseconds wait) override;
    void stopTimer() override;
    bool clipboardHolds(std::string_view text) const override;
    bool setClipboardText(std::string_view text) override;
    void watchClipboard() override;
    bool assistiveTechnologyListens() const override;
    bool windowIsActive() const override;
    bool post(std::function<void()> task) override;
    void announce(std::string_view result) override;
    void playClickSound() override;

    // ShellEvents
    void onClicked(const window::ControlEntry& control) override;
    void onToggled(const window::ControlEntry& control) override;
    bool onCharTyped(std::int32_t code) override;
    void onInputEdited() override;
    void onInputChanged() override;

    WindowServices services_;
    ConverterSession session_{*this, *this};
    QTimer* tickTimer_ = nullptr;  // single-shot, armed by the session
};

}  // namespace vantrigo::qt
