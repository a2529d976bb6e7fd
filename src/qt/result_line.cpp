#include "qt/result_line.h"

#include <QAccessible>

namespace vantrigo::qt {

ResultLine::ResultLine(QWidget* parent)
    : QLabel(parent), announcer_(new QWidget(this)), announcement_(new QWidget(announcer_)) {
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::NoFocus);
    // Over the whole line, so that they are "showing", but they draw nothing
    // and take no press: the line looks and behaves as without them.
    announcer_->setObjectName(QStringLiteral("resultAnnouncer"));
    announcement_->setObjectName(QStringLiteral("resultAnnouncement"));
    for (QWidget* part : {announcer_, announcement_}) {
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
        part->setFocusPolicy(Qt::NoFocus);
    }
}

void ResultLine::announce() {
    // The reader fetches the result when it gets to the event. The label's
    // name is the result, so it has changed too: readers that keep names learn
    // the new one before the notification shows.
    QAccessibleEvent renamed(announcement_, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
    QAccessibleEvent shown(announcer_, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

void ResultLine::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    announcer_->setGeometry(rect());
    announcement_->setGeometry(rect());
}

}  // namespace vantrigo::qt
