#include "qt/converter_window.h"

#include <QAccessible>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QWindow>

#include <chrono>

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

ConverterWindow::ConverterWindow(WindowServices services)
    : QWidget(nullptr, kWindowFlags), services_(std::move(services)) {
    installAccessibleFactory();
    applyWindowLooks(*this);
    mover_ = new WindowMover(*this);
    buildControls();
    tickTimer_ = new QTimer(this);
    tickTimer_->setSingleShot(true);
    tickTimer_->setTimerType(Qt::PreciseTimer);  // on the instant, not near it
    connect(tickTimer_, &QTimer::timeout, this, [this] { session_.timerFired(); });
    session_.startTimers(std::chrono::milliseconds(window::kTimerIntervalMs));
}

ConverterWindow::~ConverterWindow() = default;

void ConverterWindow::buildControls() {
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
                        [this] { session_.autoCopyToggled(); });
                control = autoCopyBox_;
                break;
            case Control::ModeButton: {
                auto* button = new WholeAreaButton<QRadioButton>(fromUtf8(entry.caption()), this);
                button->setChecked(window::startsChecked(entry));
                connect(button, &QRadioButton::clicked, this, [this] { session_.modeClicked(); });
                connect(button, &QRadioButton::toggled, this, [this] { session_.modeChecked(); });
                modeButtons_[modeIndex(entry.mode)] = button;
                control = button;
                break;
            }
            case Control::AboutButton:
            case Control::InstructionsButton: {
                auto* button = new QPushButton(fromUtf8(entry.text), this);
                const auto& show = entry.control == Control::AboutButton
                                       ? services_.showAbout
                                       : services_.showInstructions;
                connect(button, &QPushButton::clicked, this, [show] { show(); });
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
                    [this](std::int32_t code) { return session_.charTyped(code); });
                connect(inputBox_, &QLineEdit::textEdited, this,
                        [this] { session_.inputEdited(); });
                // Every change, however it came, is the guard's to look at.
                connect(inputBox_, &QLineEdit::textChanged, this,
                        [this] { session_.inputChanged(); });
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

void ConverterWindow::showCentred() {
    centreOnPrimaryScreen(*this);
    show();
    activateWindow();
}

bool ConverterWindow::isModeChecked(ConversionMode mode) const {
    return modeButtons_[modeIndex(mode)]->isChecked();
}

bool ConverterWindow::isAutoCopyOn() const { return autoCopyBox_->isChecked(); }

std::string ConverterWindow::inputText() const { return toGbk(inputBox_->text()); }

void ConverterWindow::replaceInputText(std::string_view text) { inputBox_->setText(fromGbk(text)); }

void ConverterWindow::setInputLengthLimit(std::int32_t limit) { inputBox_->setLengthLimit(limit); }

void ConverterWindow::showResult(std::string_view text) { resultLine_->setText(fromGbk(text)); }

TickTime ConverterWindow::now() const { return steadyClockNow(); }

bool ConverterWindow::armTimer(std::chrono::milliseconds wait) {
    tickTimer_->start(wait);
    return true;
}

void ConverterWindow::stopTimer() { tickTimer_->stop(); }

bool ConverterWindow::clipboardHolds(std::string_view text) const {
    return services_.clipboardHolds && services_.clipboardHolds(fromGbk(text));
}

bool ConverterWindow::setClipboardText(std::string_view text) {
    return services_.setClipboardText(fromGbk(text));
}

void ConverterWindow::watchClipboard() {
    if (services_.watchClipboard) {
        services_.watchClipboard(*this, [this] { session_.clipboardTaken(); });
    }
}

bool ConverterWindow::assistiveTechnologyListens() const { return QAccessible::isActive(); }

bool ConverterWindow::windowIsActive() const { return isActiveWindow(); }

bool ConverterWindow::post(std::function<void()> task) {
    // Dropped with the window, should it go first.
    return QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
}

void ConverterWindow::announce(std::string_view) { resultLine_->announce(); }

void ConverterWindow::playClickSound() { services_.playClick(); }

bool ConverterWindow::event(QEvent* event) {
    // The platform window's mouse events are looked at before Qt delivers
    // them (isOtherButtonOnAButton).
    if (event->type() == QEvent::WinIdChange && windowHandle() != nullptr) {
        windowHandle()->installEventFilter(this);
    }
    return QWidget::event(event);
}

bool ConverterWindow::eventFilter(QObject* watched, QEvent* event) {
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

bool ConverterWindow::focusNextPrevChild(bool) { return false; }

void ConverterWindow::keyPressEvent(QKeyEvent* event) {
    if (!takeEnter(*event)) QWidget::keyPressEvent(event);
}

void ConverterWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) mover_->pressed(*this, *event);
    QWidget::mousePressEvent(event);
}

void ConverterWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    emit closed();
}

bool ConverterWindow::takeEnter(const QKeyEvent& key) {
    if (!isEnterKey(key)) return false;
    const window::ControlEntry* button = window::buttonForEnter(
        heldModifiers(key), entryOf(focusWidget()), [this](const window::ControlEntry& entry) {
            const QWidget* control = controls_[window::indexOf(entry)];
            return control->isVisible() && control->isEnabled();
        });
    if (button != nullptr) static_cast<QPushButton*>(controls_[window::indexOf(*button)])->click();
    return true;
}

const window::ControlEntry* ConverterWindow::entryOf(const QObject* control) const {
    if (control == nullptr) return nullptr;
    for (std::size_t index = 0; index < controls_.size(); ++index) {
        if (controls_[index] == control) return &window::kControls[index];
    }
    return nullptr;
}

}  // namespace vantrigo::qt
