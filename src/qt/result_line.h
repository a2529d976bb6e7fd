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
// notification's already holds. Which results are told, and when, the
// session decides (ConverterSession).
#pragma once

#include <QLabel>

namespace vantrigo::qt {

class ResultLine final : public QLabel {
    Q_OBJECT

public:
    explicit ResultLine(QWidget* parent = nullptr);

    // Tells assistive technology of the result the line shows.
    void announce();

    // What assistive technology is told of: a notification holding the
    // label that carries the result.
    QWidget* announcer() const { return announcer_; }
    QWidget* announcement() const { return announcement_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* announcer_;
    QWidget* announcement_;
};

}  // namespace vantrigo::qt
