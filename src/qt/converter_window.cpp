#include "qt/converter_window.h"

#include <algorithm>

#include <QAccessibleWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QWindow>

#include "qt/input_box.h"
#include "qt/result_line.h"
#include "qt/text_codec.h"
#include "qt/window_looks.h"
#include "window/window_rules.h"

namespace vantrigo::qt {

namespace {

// The result line as assistive technology sees it: a status bar named for
// what it is, with the result as its value and in its name.
class ResultLineAccessible final : public QAccessibleWidget {
public:
    explicit ResultLineAccessible(ResultLine* line)
        : QAccessibleWidget(line, QAccessible::StatusBar) {}

    QString text(QAccessible::Text which) const override {
        const QString shown = static_cast<const QLabel*>(widget())->text();
        if (which == QAccessible::Value) return shown;
        if (which != QAccessible::Name) return QAccessibleWidget::text(which);
        return fromUtf8(window::accessibleName(entry(), shown.toStdString()));
    }

private:
    static const window::ControlEntry& entry() {
        static const window::ControlEntry& resultLine = *std::ranges::find(
            window::kControls, window::Control::ResultLine, &window::ControlEntry::control);
        return resultLine;
    }
};

// The notification that announces each new result (ResultLine), named by the
// result alone; inside a status bar, Orca 43 speaks it without saying
// "notification" first (Orca 48 says it first whatever holds the notification).
class ResultAnnouncerAccessible final : public QAccessibleWidget {
public:
    ResultAnnouncerAccessible(QWidget* announcer, const ResultLine& line)
        : QAccessibleWidget(announcer, QAccessible::Notification), line_(line) {}

    QString text(QAccessible::Text which) const override {
        return which == QAccessible::Name ? line_.text() : QAccessibleWidget::text(which);
    }

private:
    const ResultLine& line_;
};

// Qt makes a plain top-level widget a client area; this one is a window,
// named by its title.
QAccessibleInterface* windowAccessible(const QString&, QObject* object) {
    if (auto* line = qobject_cast<ResultLine*>(object)) return new ResultLineAccessible(line);
    if (auto* line = qobject_cast<ResultLine*>(object->parent())) {
        if (object == line->announcer()) {
            return new ResultAnnouncerAccessible(line->announcer(), *line);
        }
    }
    if (auto* window = qobject_cast<ConverterWindow*>(object)) {
        return new QAccessibleWidget(window, QAccessible::Window);
    }
    return nullptr;
}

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

void startMove(QWidget& window) {
    if (QWindow* handle = window.windowHandle()) handle->startSystemMove();
}

}  // namespace

ConverterWindow::ConverterWindow(WindowServices services)
    : QWidget(nullptr, kWindowFlags), services_(std::move(services)) {
    // Asked only when an assistive technology looks at the window.
    [[maybe_unused]] static const bool factoryInstalled = [] {
        QAccessible::installFactory(windowAccessible);
        return true;
    }();
    applyWindowLooks(*this);
    buildControls();
}

ConverterWindow::~ConverterWindow() = default;

void ConverterWindow::buildControls() {
    using window::Control;
    for (const window::ControlEntry& entry : window::kControls) {
        QWidget* control = nullptr;
        switch (entry.control) {
            case Control::CopyTimer:
                connect(addTimer(), &QTimer::timeout, this, [this] {
                    services_.copyTick(autoCopyBox_->isChecked(), resultLine_->text());
                });
                break;
            case Control::GuardTimer:
                connect(addTimer(), &QTimer::timeout, this, [this] { controller_.onGuardTick(); });
                break;
            case Control::AutoCopyBox:
                autoCopyBox_ = new WholeAreaButton<QCheckBox>(fromUtf8(entry.text), this);
                control = autoCopyBox_;
                break;
            case Control::ModeButton: {
                auto* button = new WholeAreaButton<QRadioButton>(fromUtf8(entry.caption()), this);
                button->setChecked(window::startsChecked(entry));
                connect(button, &QRadioButton::clicked, this,
                        [this] { controller_.onModeClicked(); });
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
                inputBox_->setCharacterFilter([this](std::int32_t code) {
                    return controller_.onCharTyped(code) == CharVerdict::Pass;
                });
                connect(inputBox_, &QLineEdit::textEdited, this,
                        [this] { controller_.onInputChanged(); });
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

QTimer* ConverterWindow::addTimer() {
    auto* timer = new QTimer(this);
    timer->start(window::kTimerIntervalMs);
    return timer;
}

void ConverterWindow::showCentred() {
    centreOnPrimaryScreen(*this);
    show();
    activateWindow();
}

bool ConverterWindow::isModeChecked(ConversionMode mode) const {
    return modeButtons_[modeIndex(mode)]->isChecked();
}

std::string ConverterWindow::inputText() const { return toGbk(inputBox_->text()); }

void ConverterWindow::setInputText(std::string_view text) {
    // setText raises no textEdited, so the one change event is ours to raise.
    inputBox_->setText(fromGbk(text));
    controller_.onInputChanged();
}

void ConverterWindow::setInputLengthLimit(std::int32_t limit) { inputBox_->setLengthLimit(limit); }

void ConverterWindow::setResultText(std::string_view text) {
    resultLine_->showResult(fromGbk(text));
}

void ConverterWindow::playClickSound() { services_.playClick(); }

bool ConverterWindow::eventFilter(QObject* watched, QEvent* event) {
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
                if (static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton) {
                    startMove(*this);
                }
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
    if (event->button() == Qt::LeftButton) startMove(*this);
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
