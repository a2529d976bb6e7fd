/*
 * Gives assistive technology its view of the window through one factory, which Qt consults object
 * by object. The factory makes the result line a status bar named through the control table, its
 * announcer a nameless notification, and the announcer's label a static text named by the result.
 * It makes the shell a window and the input box an InputBoxAccessible, and returns nullptr for
 * everything else, which leaves those objects to Qt's own interfaces. InputBoxAccessible reads the
 * box's displayed text, caret and selection, and sends each write through the box's
 * replaceAsPaste.
 */
#include "qt/accessibility.h"

#include <QLabel>

#include <algorithm>

#include "qt/input_box.h"
#include "qt/result_line.h"
#include "qt/text_codec.h"
#include "qt/window_shell.h"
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
        // The label's shown text feeds both the value and the name, so each call answers both from
        // the same result.
        const QString shown = static_cast<const QLabel*>(widget())->text();
        if (which == QAccessible::Value) return shown;
        if (which != QAccessible::Name) return QAccessibleWidget::text(which);
        // The name is built by window::accessibleName from the result line's table entry and the
        // shown text, and comes back through fromUtf8, the encoding toStdString produced.
        return fromUtf8(window::accessibleName(entry(), shown.toStdString()));
    }

private:
    static const window::ControlEntry& entry() {
        // The lookup runs once, on first use, and is kept as a reference; it dereferences find's
        // result, so kControls must hold a ResultLine entry.
        static const window::ControlEntry& resultLine = *std::ranges::find(
            window::kControls, window::Control::ResultLine, &window::ControlEntry::control);
        return resultLine;
    }
};

// What announces each new result (ResultLine): a notification without a
// name, and the label inside it named by the result alone. Inside a status
// bar, a screen reader speaks it at once; whether it says "notification"
// first is the reader's choice (tests/orca accepts either).
class ResultAnnouncementAccessible final : public QAccessibleWidget {
public:
    ResultAnnouncementAccessible(QWidget* announcement, const ResultLine& line)
        : QAccessibleWidget(announcement, QAccessible::StaticText), line_(line) {}

    QString text(QAccessible::Text which) const override {
        // The name is read from the line on every call, so it follows each new result without
        // being told.
        return which == QAccessible::Name ? line_.text() : QAccessibleWidget::text(which);
    }

private:
    const ResultLine& line_;
};

// Qt makes a plain top-level widget a client area; this one is a window,
// named by its title.
QAccessibleInterface* windowAccessible(const QString&, QObject* object) {
    if (auto* line = qobject_cast<ResultLine*>(object)) return new ResultLineAccessible(line);
    if (auto* box = qobject_cast<InputBox*>(object)) return new InputBoxAccessible(box);
    // The announcer is a direct child of the result line. A top-level object has no parent, and
    // qobject_cast of nullptr gives nullptr, so this test is still safe to reach for it.
    if (auto* line = qobject_cast<ResultLine*>(object->parent())) {
        if (object == line->announcer()) {
            return new QAccessibleWidget(line->announcer(), QAccessible::Notification);
        }
    }
    // The announcement sits one level deeper, under the announcer. The parent is checked first
    // because the grandparent is reached through it.
    if (object->parent() != nullptr) {
        if (auto* line = qobject_cast<ResultLine*>(object->parent()->parent())) {
            if (object == line->announcement()) {
                return new ResultAnnouncementAccessible(line->announcement(), *line);
            }
        }
    }
    if (auto* window = qobject_cast<WindowShell*>(object)) {
        return new QAccessibleWidget(window, QAccessible::Window);
    }
    return nullptr;
}

// The caret, where a reader asks with -2.
int offsetOrCaret(int offset, const InputBox& box) {
    // Any offset other than -2 passes through unchanged.
    return offset == -2 ? box.cursorPosition() : offset;
}

}  // namespace

void installAccessibleFactory() {
    // Asked only when an assistive technology looks at the window.
    [[maybe_unused]] static const bool factoryInstalled = [] {
        QAccessible::installFactory(windowAccessible);
        return true;
    }();
}

InputBoxAccessible::InputBoxAccessible(InputBox* box)
    : QAccessibleWidget(box, QAccessible::EditableText) {}

InputBox* InputBoxAccessible::box() const { return static_cast<InputBox*>(widget()); }

QString InputBoxAccessible::text(QAccessible::Text which) const {
    // The value is the text the box shows, which can differ from text() in other echo modes.
    if (which == QAccessible::Value) return box()->displayText();
    return QAccessibleWidget::text(which);
}

void InputBoxAccessible::setText(QAccessible::Text which, const QString& text) {
    if (which != QAccessible::Value) {
        QAccessibleWidget::setText(which, text);
        return;
    }
    // Setting the value replaces the whole text, from 0 to its length, as one paste.
    box()->replaceAsPaste(0, int(box()->text().size()), text);
}

QAccessible::State InputBoxAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    // Both flags are forced on, whatever the base state reports.
    state.editable = true;
    state.selectableText = true;
    return state;
}

void* InputBoxAccessible::interface_cast(QAccessible::InterfaceType type) {
    // Each static_cast adjusts the pointer to that base's subobject; other types fall back to the
    // base class.
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface) {
        return static_cast<QAccessibleEditableTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

void InputBoxAccessible::selection(int index, int* start, int* end) const {
    *start = *end = 0;
    // A line edit has at most one selection, so any index but 0, or no selection, gives the empty
    // range 0..0.
    if (index != 0 || !box()->hasSelectedText()) return;
    *start = box()->selectionStart();
    *end = *start + int(box()->selectedText().size());
}

int InputBoxAccessible::selectionCount() const { return box()->hasSelectedText() ? 1 : 0; }

void InputBoxAccessible::addSelection(int start, int end) { setSelection(0, start, end); }

void InputBoxAccessible::removeSelection(int index) {
    if (index == 0) box()->deselect();
}

void InputBoxAccessible::setSelection(int index, int start, int end) {
    // QLineEdit takes a start and a length. For example, (1, 4) selects 3 characters from 1.
    if (index == 0) box()->setSelection(start, end - start);
}

int InputBoxAccessible::cursorPosition() const { return box()->cursorPosition(); }

void InputBoxAccessible::setCursorPosition(int position) { box()->setCursorPosition(position); }

QString InputBoxAccessible::text(int start, int end) const {
    // A reversed range gives the empty text; mid clamps any end beyond the text.
    if (start > end) return {};
    return box()->displayText().mid(start, end - start);
}

QString InputBoxAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary,
                                             int* start, int* end) const {
    return QAccessibleTextInterface::textBeforeOffset(offsetOrCaret(offset, *box()), boundary,
                                                      start, end);
}

QString InputBoxAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundary,
                                            int* start, int* end) const {
    return QAccessibleTextInterface::textAfterOffset(offsetOrCaret(offset, *box()), boundary, start,
                                                     end);
}

QString InputBoxAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundary,
                                         int* start, int* end) const {
    return QAccessibleTextInterface::textAtOffset(offsetOrCaret(offset, *box()), boundary, start,
                                                  end);
}

int InputBoxAccessible::characterCount() const { return int(box()->displayText().size()); }

QRect InputBoxAccessible::characterRect(int offset) const {
    const QRect place = box()->characterRect(offset);
    // The box's rectangle is in widget coordinates and is moved by the box's screen origin. An
    // empty place stays the null rectangle instead of being moved.
    return place.isEmpty() ? QRect() : place.translated(box()->mapToGlobal(QPoint(0, 0)));
}

int InputBoxAccessible::offsetAtPoint(const QPoint& point) const {
    // The screen point is mapped back into the box before the box is asked for the caret position
    // there.
    return box()->cursorPositionAt(box()->mapFromGlobal(point));
}

void InputBoxAccessible::scrollToSubstring(int start, int end) {
    // Placing the caret at the end and then at the start makes the line edit scroll to show each
    // in turn, which leaves the start in view and the caret there.
    box()->setCursorPosition(end);
    box()->setCursorPosition(start);
}

QString InputBoxAccessible::attributes(int offset, int* start, int* end) const {
    *start = *end = offset;  // plain text, no attributes
    return {};
}

// Deleting is a paste of the empty text over start..end.
void InputBoxAccessible::deleteText(int start, int end) { box()->replaceAsPaste(start, end, {}); }

void InputBoxAccessible::insertText(int offset, const QString& text) {
    box()->replaceAsPaste(offset, offset, text);
}

void InputBoxAccessible::replaceText(int start, int end, const QString& text) {
    box()->replaceAsPaste(start, end, text);
}

}  // namespace vantrigo::qt
