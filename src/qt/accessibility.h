// What assistive technology reads of the window where Qt's own reading is not
// the description's: the window itself, which Qt would make a client area; the
// result line, a status bar named by the description, with the notification
// that announces each new result (result_line.h); and the input box, whose
// writes go through its paste. Nothing here runs before an assistive
// technology asks: Qt creates an interface only on request.
#pragma once

#include <QAccessibleWidget>

namespace vantrigo::qt {

class InputBox;

// Installs, once for the program, the factory that gives the window, the
// result line with its announcement and the input box their interfaces.
void installAccessibleFactory();

// The input box as assistive technology sees it: an editable text whose
// reading is QLineEdit's own, and whose writes (what on-screen keyboards,
// Accerciser and automation tools insert, delete, replace or set, through
// AT-SPI's EditableText interface) are pastes into the box: unfiltered, within
// its length limit, the first line only, one change each.
class InputBoxAccessible final : public QAccessibleWidget,
                                 public QAccessibleTextInterface,
                                 public QAccessibleEditableTextInterface {
public:
    explicit InputBoxAccessible(InputBox* box);

    QString text(QAccessible::Text which) const override;
    void setText(QAccessible::Text which, const QString& text) override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTextInterface: the box's text, caret and selection.
    void selection(int index, int* start, int* end) const override;
    int selectionCount() const override;
    void addSelection(int start, int end) override;
    void removeSelection(int index) override;
    void setSelection(int index, int start, int end) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int start, int end) const override;
    // An offset of -2 stands for the caret.
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                             int* end) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                            int* end) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                         int* end) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int start, int end) override;
    QString attributes(int offset, int* start, int* end) const override;

    // QAccessibleEditableTextInterface: each write a paste.
    void deleteText(int start, int end) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int start, int end, const QString& text) override;

private:
    InputBox* box() const;
};

}  // namespace vantrigo::qt
