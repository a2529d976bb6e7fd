// The result line: a label the user cannot focus or select. A press on it
// moves the window (window_rules.h), which the window sees to.
//
// Screen readers learn of a new result through a child of the line that
// draws nothing: a notification which "appears" with each new result, inside
// the line, which is a status bar to them, holding one label named by the
// result. Orca reads a notification by its name and the labels inside it: it
// speaks the result right after the echo of the key ("255", or "notification
// 255" where it names the kind first), shows it on the braille line and
// keeps it in its list of notifications, while the focus stays where it is.
// The notification itself has no name: Orca leaves out a label whose name the
// notification's already holds.
#pragma once

#include <QLabel>

namespace vantrigo::qt {

class ResultLine final : public QLabel {
    Q_OBJECT

public:
    explicit ResultLine(QWidget* parent = nullptr);

    // Shows the result. Once the event that showed it is done, a result that
    // differs from the one shown before the event and is not empty is
    // announced, while the window is the active one: a result in a window in
    // the background is nobody's news. So a mode change, which shows the
    // empty input's result for a moment and then empties the line, announces
    // nothing.
    void showResult(const QString& text);

    // What assistive technology is told of: a notification holding the
    // label that carries the result.
    QWidget* announcer() const { return announcer_; }
    QWidget* announcement() const { return announcement_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void announce();

    QWidget* announcer_;
    QWidget* announcement_;
    bool announcePending_ = false;
    QString shownBefore_;  // the result before the changes yet to announce
};

}  // namespace vantrigo::qt
