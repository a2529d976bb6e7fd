#include "qt/input_box.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <memory>

#include "converter/input_guards.h"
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

}  // namespace

InputBox::InputBox(QWidget* parent) : QLineEdit(parent) {
    // The limit is ours, so the control's own stays at its maximum.
    setMaxLength(kDefaultLengthLimit);
    setAcceptDrops(false);
    hideSelectionWhileInactive();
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

int InputBox::room() const {
    const auto kept = text().size() - selectedText().size();
    return std::max(0, lengthLimit_ - int(kept));
}

QString InputBox::cutToRoom(QString text) const {
    qsizetype fit = std::min<qsizetype>(text.size(), room());
    if (fit > 0 && fit < text.size() && text.at(fit - 1).isHighSurrogate()) --fit;
    text.truncate(fit);
    return text;
}

QString InputBox::admitted(const QList<uint>& codes) const {
    QString typed;
    for (uint code : codes) {
        if (filter_ && !filter_(std::int32_t(code))) continue;
        if (code < 32 || code == kDelete) continue;  // control codes type nothing
        const auto character = char32_t(code);
        typed += QString::fromUcs4(&character, 1);
    }
    return cutToRoom(typed);
}

void InputBox::pasteText(const QString& text) {
    const QString fits = cutToRoom(firstLine(text));
    if (!fits.isEmpty()) insert(fits);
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
            pasteText(QGuiApplication::clipboard()->text());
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
    const QString typed = admitted(codes);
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
    if (event->commitString().isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent judged(event->preeditString(), event->attributes());
    judged.setCommitString(admitted(event->commitString().toUcs4()), event->replacementStart(),
                           event->replacementLength());
    QLineEdit::inputMethodEvent(&judged);
    event->accept();
}

void InputBox::contextMenuEvent(QContextMenuEvent* event) {
    const std::unique_ptr<QMenu> menu(createStandardContextMenu());
    // The menu's Paste goes through the length limit as well. Its entry is
    // known by what it calls: Qt 6.4 (Debian 12) names no entry and connects
    // this one by the slot's name, later versions by the member pointer. Once
    // the oldest Qt we build with connects by the member pointer, the first
    // disconnect can go.
    for (QAction* action : menu->actions()) {
        if (disconnect(action, SIGNAL(triggered()), this, SLOT(paste())) ||
            disconnect(action, &QAction::triggered, this, &QLineEdit::paste)) {
            connect(action, &QAction::triggered, this,
                    [this] { pasteText(QGuiApplication::clipboard()->text()); });
        }
    }
    menu->exec(event->globalPos());
}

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
