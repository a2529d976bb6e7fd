#include "qt/notices.h"

#include <QEventLoop>
#include <QMessageBox>
#include <QObject>

#include "qt/text_codec.h"
#include "window/notice_texts.h"

namespace vantrigo::qt {
namespace {

void showContent(const window::Notice& notice) {
    showNotice(fromUtf8(notice.text), fromUtf8(notice.title));
}

}  // namespace

void showNotice(const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok);
    // QMessageBox makes itself modal; a notice must leave the main window usable.
    box.setWindowModality(Qt::NonModal);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    // A notice left open must not keep the program alive once the main window
    // has closed: the quit that follows ends this loop too.
    box.setAttribute(Qt::WA_QuitOnClose, false);

    QEventLoop loop;
    QObject::connect(&box, &QDialog::finished, &loop, &QEventLoop::quit);
    box.show();
    box.activateWindow();
    loop.exec();
}

void showInstructions() { showContent(window::kInstructionsNotice); }

void showAbout() { showContent(window::kAboutNotice); }

}  // namespace vantrigo::qt
