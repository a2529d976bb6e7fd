// The main window: twelve mode buttons, the auto-copy box, the input box, the
// result line, the arrow label and two notice buttons, built from the window
// description, and the one timer the copy and guard ticks share. It keeps no
// state of its own beyond them.
//
// Data flow: the window binds its controls' events to a ConverterSession,
// shows what the session writes (SessionView) and does what it asks of the
// desktop (SessionPort) with the services it is handed, nothing more.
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

#include <QWidget>

#include <array>
#include <functional>
#include <optional>

#include "converter/converter_session.h"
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

class ConverterWindow final : public QWidget, public SessionView, private SessionPort {
    Q_OBJECT

public:
    explicit ConverterWindow(WindowServices services);
    ~ConverterWindow() override;

    // Shows the window centred on the primary screen by its outer size.
    void showCentred();

    // SessionView
    bool isModeChecked(ConversionMode mode) const override;
    bool isAutoCopyOn() const override;
    std::string inputText() const override;
    void replaceInputText(std::string_view text) override;
    void setInputLengthLimit(std::int32_t limit) override;
    void showResult(std::string_view text) override;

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

    void buildControls();
    // An Enter key clicks the push button window_rules.h says, if any, and
    // is taken. False for any other key.
    bool takeEnter(const QKeyEvent& key);
    // The description's entry of one of the window's controls; null for any
    // other object.
    const window::ControlEntry* entryOf(const QObject* control) const;

    WindowServices services_;
    ConverterSession session_{*this, *this};
    // Each shown control at its entry's place in the description; null for timers.
    std::array<QWidget*, window::kControls.size()> controls_{};
    std::array<QRadioButton*, kModeCount> modeButtons_{};
    QCheckBox* autoCopyBox_ = nullptr;
    InputBox* inputBox_ = nullptr;
    ResultLine* resultLine_ = nullptr;
    WindowMover* mover_ = nullptr;  // a press on the background moves the window
    QTimer* tickTimer_ = nullptr;   // single-shot, armed by the session
};

}  // namespace vantrigo::qt
