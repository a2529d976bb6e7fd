#include "qt/input_box.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <utility>

#include "converter/input_guards.h"
#include "qt/caret_rest.h"
#include "qt/text_codec.h"
#include "qt/window_looks.h"

namespace vantrigo::qt {

namespace {

constexpr uint kBackspace = kBackspaceCode;
// What Ctrl+Backspace types on a Windows keyboard.
constexpr uint kDelete = 127;

// Ctrl with a bracket or backslash types the control code of that key, as
// Ctrl with a letter does.
struct ControlKey {
    int key;
    uint code;
};
constexpr std::array<ControlKey, 3> kControlKeys{{
    {Qt::Key_BracketLeft, 27},
    {Qt::Key_Backslash, 28},
    {Qt::Key_BracketRight, 29},
}};

// Keys that edit or move without producing a character, whatever text the
// platform attaches to them (X11 gives Delete the text "\x7f").
bool isEditingKey(int key) {
    switch (key) {
        case Qt::Key_Delete:
        case Qt::Key_Insert:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return true;
        default:
            return false;
    }
}

// The character codes a key press types, as a Windows keyboard translates
// them: Ctrl with a letter gives its control code (Ctrl+C is 3, Ctrl+V 22),
// so the box's own shortcuts go through the filter like any character.
QList<uint> typedCodes(const QKeyEvent& event) {
    const Qt::KeyboardModifiers mods = event.modifiers();
    const int key = event.key();
    if (isEditingKey(key)) return {};
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier)) {
        if (key >= Qt::Key_A && key <= Qt::Key_Z) return {uint(key - Qt::Key_A + 1)};
        for (const ControlKey& control : kControlKeys) {
            if (key == control.key) return {control.code};
        }
        if (key == Qt::Key_Backspace) return {kDelete};
        return {};  // Ctrl+arrows, Ctrl+Insert and the like edit
    }
    if (mods & Qt::AltModifier) return {};  // menu keys, never typed into the box
    if (key == Qt::Key_Backspace) return {kBackspace};
    return event.text().toUcs4();
}

// The text up to the first line break: a one-line box takes no more of a paste.
QString firstLine(const QString& text) {
    const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    return end < 0 ? text : text.left(end);
}

// A text's length as the converter counts it: its GBK bytes.
int gbkLength(QStringView text) { return int(toGbk(text.toString()).size()); }

// The longest start of text, in whole characters, whose GBK bytes fit in room.
QString fitToBytes(const QString& text, int room) {
    qsizetype end = 0;
    for (int used = 0; end < text.size();) {
        const qsizetype next =
            end + (text.at(end).isHighSurrogate() && end + 1 < text.size() ? 2 : 1);
        const QStringView character = QStringView(text).sliced(end, next - end);
        used += character.at(0).unicode() < 0x80 ? 1 : gbkLength(character);
        if (used > room) break;
        end = next;
    }
    return text.left(end);
}

// The first of the command's keys that types no character: the box hands
// those to QLineEdit, which acts on them; one that types a character goes to
// the filter, which refuses every control character.
QString workingKey(QKeySequence::StandardKey keys) {
    for (const QKeySequence& sequence : QKeySequence::keyBindings(keys)) {
        if (sequence.count() != 1) continue;
        const QKeyEvent press(QEvent::KeyPress, sequence[0].key(), sequence[0].keyboardModifiers());
        if (typedCodes(press).isEmpty()) return sequence.toString(QKeySequence::NativeText);
    }
    return {};
}

}  // namespace

InputBox::InputBox(QWidget* parent) : QLineEdit(parent) {
    // The limit is ours, so the control's own stays at its maximum.
    setMaxLength(kDefaultLengthLimit);
    setAcceptDrops(false);
    hideSelectionWhileInactive();
    new CaretRest(*this);
    // A selection a composition stood over means nothing in another text.
    connect(this, &QLineEdit::textChanged, this, [this] { composedOver_.reset(); });
}

void InputBox::hideSelectionWhileInactive() {
    // An edit control shows its selection only while it has the focus. Qt
    // drops it when another control takes the focus, but draws it on in an
    // inactive window: there it takes the box's own colours, kept but unseen
    // until the window is active again.
    QPalette colours = palette();
    const QColor base = colours.color(QPalette::Inactive, QPalette::Base);
    const QColor text = colours.color(QPalette::Inactive, QPalette::Text);
    if (colours.color(QPalette::Inactive, QPalette::Highlight) == base &&
        colours.color(QPalette::Inactive, QPalette::HighlightedText) == text) {
        return;
    }
    colours.setColor(QPalette::Inactive, QPalette::Highlight, base);
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText, text);
    setPalette(colours);
}

void InputBox::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    // The box's colours may be set after it is made; the hidden selection follows them.
    if (event->type() == QEvent::PaletteChange) hideSelectionWhileInactive();
}

QString InputBox::keptBesideSelection() const {
    return QString(text()).remove(selectionStart(), selectedText().size());
}

QString InputBox::cutToRoom(const QString& text, const QString& kept) const {
    return fitToBytes(text, std::max(0, lengthLimit_ - gbkLength(kept)));
}

QString InputBox::admitted(const QList<uint>& codes, const QString& kept) const {
    QString typed;
    for (uint code : codes) {
        if (filter_ && !filter_(std::int32_t(code))) continue;
        if (code < 32 || code == kDelete) continue;  // control codes type nothing
        const auto character = char32_t(code);
        typed += QString::fromUcs4(&character, 1);
    }
    return cutToRoom(typed, kept);
}

void InputBox::pasteText(const QString& text) {
    const QString fits = cutToRoom(firstLine(text), keptBesideSelection());
    if (!fits.isEmpty()) insert(fits);
}

void InputBox::replaceAsPaste(int start, int end, const QString& text) {
    if (start < 0 || end < start || end > this->text().size()) return;
    if (text.isEmpty()) {
        if (start == end) return;
        setSelection(start, end - start);
        del();
        return;
    }
    if (start == end) {
        setCursorPosition(start);
    } else {
        setSelection(start, end - start);
    }
    pasteText(text);
}

QRect InputBox::characterRect(int offset) const {
    const QString shown = displayText();
    if (offset < 0 || offset >= shown.size()) return {};
    QTextLayout layout(shown, font());
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    // The caret's place says where the text is drawn, centred and scrolled;
    // the layout, how far the character is from it.
    const QRect caret = cursorRect();
    const qreal left =
        caret.center().x() + line.cursorToX(offset) - line.cursorToX(cursorPosition());
    const qreal right =
        left + line.cursorToX(layout.nextCursorPosition(offset)) - line.cursorToX(offset);
    return QRectF(left, caret.top(), right - left, line.height()).toAlignedRect();
}

void InputBox::keyPressEvent(QKeyEvent* event) {
    // Shift+F10 opens the context menu, as the Menu key does: the way to
    // paste for a user of a screen reader, which takes Insert for itself.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        const QPoint at = cursorRect().center();
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, mapToGlobal(at));
        contextMenuEvent(&menu);
        event->accept();
        return;
    }
    const QList<uint> codes = typedCodes(*event);
    if (codes.isEmpty()) {
        // Shift+Insert pastes within the limit; other keys edit as usual.
        if (event->matches(QKeySequence::Paste)) {
            pasteClipboard();
            return;
        }
        editByKey(event);
        return;
    }
    event->accept();
    if (codes == QList<uint>{kBackspace}) {
        // Code 8 deletes as Backspace does, whichever key typed it (Ctrl+H too).
        if (!filter_ || filter_(kBackspace)) {
            QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
            editByKey(&backspace);
        }
        return;
    }
    const QString typed = admitted(codes, keptBesideSelection());
    if (!typed.isEmpty()) insert(typed);
}

void InputBox::editByKey(QKeyEvent* event) {
    // QLineEdit inserts a key's text when it knows no other use for the key;
    // that text would not have passed the filter, so it gets none.
    QKeyEvent key(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                  event->nativeVirtualKey(), event->nativeModifiers(), QString(),
                  event->isAutoRepeat(), quint16(event->count()), event->device());
    key.setTimestamp(event->timestamp());
    QLineEdit::keyPressEvent(&key);
    // A key the box ignores goes on to the window, as it did.
    event->setAccepted(key.isAccepted());
}

void InputBox::inputMethodEvent(QInputMethodEvent* event) {
    event->accept();
    const QString& commit = event->commitString();
    // A commit takes the place of the selection a composition stood over,
    // unless the input method names characters of its own.
    int replacementStart = event->replacementStart();
    int replacementLength = event->replacementLength();
    if (composedOver_ && !commit.isEmpty() && replacementLength == 0) {
        replacementStart = composedOver_->start() - cursorPosition();
        replacementLength = composedOver_->length();
    }
    // A commit goes in as its characters would be typed; an empty one that
    // replaces characters is a deletion the input method asks for, which the
    // filter judges as a Backspace.
    const QString entered =
        admitted(commit.toUcs4(), keptBeside(replacementStart, replacementLength));
    const bool changes = commit.isEmpty()
                             ? replacementLength > 0 && (!filter_ || filter_(kBackspace))
                             : !entered.isEmpty();
    if (!changes) {
        showComposition(*event);
        return;
    }
    QInputMethodEvent change(event->preeditString(), event->attributes());
    change.setCommitString(entered, replacementStart, replacementLength);
    composedOver_.reset();
    QLineEdit::inputMethodEvent(&change);
}

QString InputBox::keptBeside(int replacementStart, int replacementLength) const {
    // As QLineEdit applies a commit: the selection goes, then the characters
    // from the caret on, when they are all there.
    QString kept = keptBesideSelection();
    const int caret =
        std::max(0, (hasSelectedText() ? selectionStart() : cursorPosition()) + replacementStart);
    if (replacementLength > 0 && caret + replacementLength <= kept.size()) {
        kept.remove(caret, replacementLength);
    }
    return kept;
}

void InputBox::showComposition(const QInputMethodEvent& event) {
    const QString& preedit = event.preeditString();
    if (!preedit.isEmpty() && hasSelectedText()) {
        // QLineEdit would delete the selection as the composition starts.
        const int start = selectionStart();
        const int end = selectionEnd();
        const int caret = cursorPosition();
        composedOver_ = Selection{caret == start ? end : start, caret};
        deselect();
    }
    QInputMethodEvent composition(preedit, event.attributes());
    QLineEdit::inputMethodEvent(&composition);
    if (preedit.isEmpty() && composedOver_) {
        const Selection over = *std::exchange(composedOver_, std::nullopt);
        setSelection(over.anchor, over.caret - over.anchor);
    }
}

void InputBox::contextMenuEvent(QContextMenuEvent* event) {
    // QLineEdit's own commands with its own words, each offered as it offers
    // them; Paste goes through the length limit, and is offered only while
    // some of the clipboard fits.
    const bool selected = hasSelectedText();
    const QString clipboard = firstLine(QGuiApplication::clipboard()->text());
    struct Entry {
        const char* text;  // translated as QLineEdit's
        const char* icon;  // in the icon theme
        QKeySequence::StandardKey keys;
        bool enabled;
        void (*run)(InputBox&);
    };
    const std::array<std::optional<Entry>, 9> entries{{
        Entry{QT_TRANSLATE_NOOP("QLineEdit", "&Undo"), "edit-undo", QKeySequence::Undo,
              isUndoAvailable(), [](InputBox& box) { box.undo(); }},
        Entry{QT_TRANSLATE_NOOP("QLineEdit", "&Redo"), "edit-redo", QKeySequence::Redo,
              isRedoAvailable(), [](InputBox& box) { box.redo(); }},
        std::nullopt,
        Entry{QT_TRANSLATE_NOOP("QLineEdit", "Cu&t"), "edit-cut", QKeySequence::Cut, selected,
              [](InputBox& box) { box.cut(); }},
        Entry{QT_TRANSLATE_NOOP("QLineEdit", "&Copy"), "edit-copy", QKeySequence::Copy, selected,
              [](InputBox& box) { box.copy(); }},
        Entry{QT_TRANSLATE_NOOP("QLineEdit", "&Paste"), "edit-paste", QKeySequence::Paste,
              !cutToRoom(clipboard, keptBesideSelection()).isEmpty(),
              [](InputBox& box) { box.pasteClipboard(); }},
        Entry{QT_TRANSLATE_NOOP("QLineEdit", "Delete"), "edit-delete", QKeySequence::Delete,
              selected, [](InputBox& box) { box.del(); }},
        std::nullopt,
        Entry{QT_TRANSLATE_NOOP("QLineEdit", "Select All"), "edit-select-all",
              QKeySequence::SelectAll, !text().isEmpty() && selectedText().size() != text().size(),
              [](InputBox& box) { box.selectAll(); }},
    }};
    QMenu menu(this);
    for (const std::optional<Entry>& entry : entries) {
        if (!entry) {
            menu.addSeparator();
            continue;
        }
        // Beside each entry, only a key that does the same in the box.
        QString label = QLineEdit::tr(entry->text);
        const QString key = workingKey(entry->keys);
        if (!key.isEmpty()) label += QLatin1Char('\t') + key;
        QAction* action = menu.addAction(QIcon::fromTheme(QLatin1String(entry->icon)), label);
        action->setEnabled(entry->enabled);
        connect(action, &QAction::triggered, this, [this, run = entry->run] { run(*this); });
    }
    menu.exec(event->globalPos());
}

void InputBox::pasteClipboard() { pasteText(QGuiApplication::clipboard()->text()); }

void InputBox::mouseReleaseEvent(QMouseEvent* event) {
    // A middle click pastes the X11 selection, within the limit.
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        deselect();
        pasteText(QGuiApplication::clipboard()->text(QClipboard::Selection));
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void InputBox::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    paintStaticEdge(painter, *this);
}

}  // namespace vantrigo::qt
