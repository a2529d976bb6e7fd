// The one-line input box. Every character the keyboard or an input method
// produces goes through a filter before the box acts on it; the length limit
// holds for typing, pasting and what assistive technology writes, never for
// text set by the program, and never cuts a text that is already there. The
// limit counts as the converter counts a text: in GBK bytes. Its selection is
// not seen while its window is inactive, and its caret rests as the desktop
// says (CaretRest).
#pragma once

#include <QLineEdit>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>

namespace vantrigo::qt {

class InputBox final : public QLineEdit {
    Q_OBJECT

public:
    // Answers whether a typed character code may go into the box.
    using CharacterFilter = std::function<bool(std::int32_t code)>;

    // The longest text an edit control holds: the limit before one is set.
    static constexpr int kDefaultLengthLimit = 32767;

    explicit InputBox(QWidget* parent = nullptr);

    void setCharacterFilter(CharacterFilter filter) { filter_ = std::move(filter); }

    // In GBK bytes, the converter's length of a text.
    void setLengthLimit(int limit) { lengthLimit_ = limit; }
    int lengthLimit() const { return lengthLimit_; }

    // Inserts at the caret, in place of the selection, as much of the first
    // line of text as the length limit leaves room for, in whole characters:
    // one change. Unfiltered.
    void pasteText(const QString& text);

    // What assistive technology writes (InputBoxAccessible), each a paste:
    // the characters from `start` to `end` (UTF-16 offsets) replaced by what
    // of text fits, or deleted for an empty text. Offsets outside the text
    // change nothing.
    void replaceAsPaste(int start, int end, const QString& text);

    // Where the character at offset is drawn, in the box's coordinates;
    // empty past the text.
    QRect characterRect(int offset) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // A selection as the user made it: from its anchor to the caret, either
    // way round, so that Shift with an arrow goes on from the same end.
    struct Selection {
        int anchor = 0;
        int caret = 0;

        int start() const { return std::min(anchor, caret); }
        int length() const { return std::abs(caret - anchor); }
    };

    void hideSelectionWhileInactive();
    // Pastes the clipboard's text, within the limit.
    void pasteClipboard();
    // Lets QLineEdit act on the key by the key alone, never on its text.
    void editByKey(QKeyEvent* event);
    // What stays of the text when the selection goes.
    QString keptBesideSelection() const;
    // What stays of the text when an input method's commit replaces the
    // characters from the caret on (after the selection is gone, as
    // QLineEdit takes them).
    QString keptBeside(int replacementStart, int replacementLength) const;
    // The text cut, in whole characters, to the room the limit leaves beside
    // the kept text.
    QString cutToRoom(const QString& text, const QString& kept) const;
    // The typed characters that pass the filter, cut to the room left.
    QString admitted(const QList<uint>& codes, const QString& kept) const;
    // An input method's composition, which changes no text: a selection it
    // stands over is kept aside until it ends.
    void showComposition(const QInputMethodEvent& event);

    CharacterFilter filter_;
    int lengthLimit_ = kDefaultLengthLimit;
    // The selection a composition stands over, deselected meanwhile.
    std::optional<Selection> composedOver_;
};

}  // namespace vantrigo::qt
