#include "qt/window_shell.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QWindow>

#include "qt/accessibility.h"
#include "qt/input_box.h"
#include "qt/result_line.h"
#include "qt/text_codec.h"
#include "qt/window_looks.h"
#include "qt/window_mover.h"
#include "window/window_rules.h"

namespace vantrigo::qt {

namespace {

// An option button or check box that takes a press anywhere in its
// rectangle, as a Win32 button control does. Qt's own take a press on the
// indicator and the caption only and pass one on the blank rest to the
// window, which starts a move that swallows the next click. No Q_OBJECT:
// to Qt, assistive technology included, it stays its base class.
template <class Button>
class WholeAreaButton final : public Button {
public:
    using Button::Button;

protected:
    bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
};

bool isEnterKey(const QKeyEvent& event) {
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

bool isArrow(const QKeyEvent& event) {
    return event.key() == Qt::Key_Left || event.key() == Qt::Key_Right ||
           event.key() == Qt::Key_Up || event.key() == Qt::Key_Down;
}

window::HeldModifiers heldModifiers(const QKeyEvent& event) {
    const Qt::KeyboardModifiers held = event.modifiers();
    return {.shift = held.testFlag(Qt::ShiftModifier),
            .control = held.testFlag(Qt::ControlModifier),
            .alt = held.testFlag(Qt::AltModifier)};
}

// A press, release or double press of another mouse button than the left one
// over a push button, an option button or the check box. A Win32 button takes
// none of them; Qt gives any pressed control the focus before the control or
// a filter on it sees the press, so they stop at the window.
bool isOtherButtonOnAButton(const QWidget& window, const QEvent& event) {
    if (event.type() != QEvent::MouseButtonPress && event.type() != QEvent::MouseButtonRelease &&
        event.type() != QEvent::MouseButtonDblClick) {
        return false;
    }
    const auto& mouse = static_cast<const QMouseEvent&>(event);
    return mouse.button() != Qt::LeftButton &&
           qobject_cast<const QAbstractButton*>(window.childAt(mouse.position().toPoint())) !=
               nullptr;
}

}  // namespace

WindowShell::WindowShell() : QWidget(nullptr, kWindowFlags) {
    installAccessibleFactory();
    applyWindowLooks(*this);
    mover_ = new WindowMover(*this);
}

WindowShell::~WindowShell() = default;

void WindowShell::build(ShellEvents& events) {
    events_ = &events;
    using window::Control;
    for (const window::ControlEntry& entry : window::kControls) {
        QWidget* control = nullptr;
        switch (entry.control) {
            case Control::CopyTimer:
            case Control::GuardTimer:
                // Both tick on one grid, on the window's one timer.
                break;
            case Control::AutoCopyBox:
                autoCopyBox_ = new WholeAreaButton<QCheckBox>(fromUtf8(entry.text), this);
                connect(autoCopyBox_, &QCheckBox::toggled, this,
                        [this, &entry = entry] { events_->onToggled(entry); });
                control = autoCopyBox_;
                break;
            case Control::ModeButton: {
                auto* button = new WholeAreaButton<QRadioButton>(fromUtf8(entry.caption()), this);
                button->setChecked(window::startsChecked(entry));
                connect(button, &QRadioButton::clicked, this,
                        [this, &entry = entry] { events_->onClicked(entry); });
                connect(button, &QRadioButton::toggled, this,
                        [this, &entry = entry] { events_->onToggled(entry); });
                modeButtons_[modeIndex(entry.mode)] = button;
                control = button;
                break;
            }
            case Control::AboutButton:
            case Control::InstructionsButton: {
                auto* button = new QPushButton(fromUtf8(entry.text), this);
                connect(button, &QPushButton::clicked, this,
                        [this, &entry = entry] { events_->onClicked(entry); });
                control = button;
                break;
            }
            case Control::ResultLine:
                resultLine_ = new ResultLine(this);
                control = resultLine_;
                break;
            case Control::ArrowLabel:
                control = new QLabel(fromUtf8(entry.text), this);
                break;
            case Control::InputBox:
                inputBox_ = new InputBox(this);
                inputBox_->setAccessibleName(fromUtf8(window::accessibleName(entry)));
                inputBox_->setCharacterFilter(
                    [this](std::int32_t code) { return events_->onCharTyped(code); });
                connect(inputBox_, &QLineEdit::textEdited, this,
                        [this] { events_->onInputEdited(); });
                connect(inputBox_, &QLineEdit::textChanged, this,
                        [this] { events_->onInputChanged(); });
                control = inputBox_;
                break;
        }
        if (control == nullptr) continue;
        applyLooks(*control, entry.control);
        placeControl(*control, entry);
        control->installEventFilter(this);
        controls_[window::indexOf(entry)] = control;
    }
}

void WindowShell::showCentred() {
    centreOnPrimaryScreen(*this);
    show();
    activateWindow();
}

bool WindowShell::event(QEvent* event) {
    // The platform window's mouse events are looked at before Qt delivers
    // them (isOtherButtonOnAButton).
    if (event->type() == QEvent::WinIdChange && windowHandle() != nullptr) {
        windowHandle()->installEventFilter(this);
    }
    return QWidget::event(event);
}

bool WindowShell::eventFilter(QObject* watched, QEvent* event) {
    if (watched == windowHandle()) {
        if (isOtherButtonOnAButton(*this, *event)) {
            event->accept();
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
        case QEvent::KeyPress: {
            const auto& key = static_cast<const QKeyEvent&>(*event);
            // Taken before the control sees it: a push button would click
            // itself on any Enter, and the input box never takes one.
            if (takeEnter(key)) return true;
            // Arrows never move the focus or the check among the buttons.
            if (watched != inputBox_ && isArrow(key)) return true;
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (const window::ControlEntry* entry = entryOf(watched);
                entry != nullptr &&
                window::leftPressOn(entry->control) == window::LeftPress::MovesWindow) {
                // Any press stops here; the left one moves the window.
                const auto& press = static_cast<const QMouseEvent&>(*event);
                if (press.button() == Qt::LeftButton)
                    mover_->pressed(*controls_[window::indexOf(*entry)], press);
                event->accept();
                return true;
            }
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

bool WindowShell::focusNextPrevChild(bool) { return false; }

void WindowShell::keyPressEvent(QKeyEvent* event) {
    if (!takeEnter(*event)) QWidget::keyPressEvent(event);
}

void WindowShell::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) mover_->pressed(*this, *event);
    QWidget::mousePressEvent(event);
}

void WindowShell::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    emit closed();
}

bool WindowShell::takeEnter(const QKeyEvent& key) {
    if (!isEnterKey(key)) return false;
    const window::ControlEntry* button = window::buttonForEnter(
        heldModifiers(key), entryOf(focusWidget()), [this](const window::ControlEntry& entry) {
            const QWidget* control = controls_[window::indexOf(entry)];
            return control->isVisible() && control->isEnabled();
        });
    if (button != nullptr) static_cast<QPushButton*>(controls_[window::indexOf(*button)])->click();
    return true;
}

const window::ControlEntry* WindowShell::entryOf(const QObject* control) const {
    if (control == nullptr) return nullptr;
    for (std::size_t index = 0; index < controls_.size(); ++index) {
        if (controls_[index] == control) return &window::kControls[index];
    }
    return nullptr;
}

}  // namespace vantrigo::qt
