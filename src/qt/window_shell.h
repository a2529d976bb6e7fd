// The main window as the description draws it: the top-level window with its
// title, fixed frame, background and icon, centred on the primary screen, and
// its controls created in the description's order with their places, texts,
// fonts, colours and initial states. It holds the behaviours that belong to
// the window itself and not to the converter:
//   - no focus stops: Tab moves nothing, and the arrows move neither the
//     focus nor the check among the buttons;
//   - an Enter key clicks the push button that window_rules.h names, and is
//     taken whether it names one or not;
//   - a left press on the background moves the window as the title bar would
//     (WindowMover); on a label, it does what window_rules.h says for its
//     kind; a press of another mouse button on a button does nothing;
//   - an option button or the check box takes a press anywhere in its box.
// What the controls' events mean is the owner's: they arrive at ShellEvents,
// from the end of build() on. The description's two timers are the owner's
// too: both tick on one grid, on its one timer.
#pragma once

#include <QWidget>

#include <array>
#include <cstdint>

#include "converter/conversion_modes.h"
#include "window/window_description.h"

class QCheckBox;
class QKeyEvent;
class QRadioButton;

namespace vantrigo::qt {

class InputBox;
class ResultLine;
class WindowMover;

class ShellEvents {
public:
    virtual ~ShellEvents() = default;

    // A click of an option button or a push button, by the user or by the
    // Enter key's rule.
    virtual void onClicked(const window::ControlEntry& control) = 0;
    // An option button or the check box checked or unchecked, however it
    // came.
    virtual void onToggled(const window::ControlEntry& control) = 0;
    // A character typed into the input box, before the box acts on it: false
    // drops it.
    virtual bool onCharTyped(std::int32_t code) = 0;
    // The user edited the input box's text.
    virtual void onInputEdited() = 0;
    // The input box's text changed, however it came.
    virtual void onInputChanged() = 0;

protected:
    ShellEvents() = default;
    ShellEvents(const ShellEvents&) = default;
    ShellEvents& operator=(const ShellEvents&) = default;
};

class WindowShell : public QWidget {
    Q_OBJECT

public:
    // The window with its looks and no controls yet.
    WindowShell();
    ~WindowShell() override;

    // Builds each control in the description's order with its initial
    // state; from then on, their events arrive at `events`, which must
    // outlive the controls. Once only.
    void build(ShellEvents& events);

    // Shows the window centred on the primary screen by its outer size.
    void showCentred();

    QRadioButton& modeButton(ConversionMode mode) const { return *modeButtons_[modeIndex(mode)]; }
    QCheckBox& autoCopyBox() const { return *autoCopyBox_; }
    InputBox& inputBox() const { return *inputBox_; }
    ResultLine& resultLine() const { return *resultLine_; }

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
    // An Enter key clicks the push button window_rules.h says, if any, and
    // is taken. False for any other key.
    bool takeEnter(const QKeyEvent& key);
    // The description's entry of one of the window's controls; null for any
    // other object.
    const window::ControlEntry* entryOf(const QObject* control) const;

    ShellEvents* events_ = nullptr;
    // Each shown control at its entry's place in the description; null for timers.
    std::array<QWidget*, window::kControls.size()> controls_{};
    std::array<QRadioButton*, kModeCount> modeButtons_{};
    QCheckBox* autoCopyBox_ = nullptr;
    InputBox* inputBox_ = nullptr;
    ResultLine* resultLine_ = nullptr;
    WindowMover* mover_ = nullptr;  // a press on the background moves the window
};

}  // namespace vantrigo::qt
