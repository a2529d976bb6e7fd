#include "qt/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>

namespace vantrigo::qt {

bool setClipboardText(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) return false;

    auto* data = new QMimeData;
    data->setText(text);
    const QPointer<QMimeData> placed(data);
    clipboard->setMimeData(data, QClipboard::Clipboard);  // the clipboard owns data now
    // The platform hands back our own data only while the system clipboard
    // really serves it (on X11 it asks the server who owns the selection).
    return !placed.isNull() && clipboard->mimeData(QClipboard::Clipboard) == placed.data();
}

bool clipboardHolds(const QString& text) {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    // text() is asked only while we own the clipboard, so that it comes from
    // our own data rather than from another program.
    return clipboard != nullptr && clipboard->ownsClipboard() &&
           clipboard->text(QClipboard::Clipboard) == text;
}

void watchClipboard(QObject& context, std::function<void()> taken) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) return;
    // Our own copies are announced as well, while we own the clipboard.
    QObject::connect(clipboard, &QClipboard::changed, &context,
                     [clipboard, taken](QClipboard::Mode mode) {
                         if (mode == QClipboard::Clipboard && !clipboard->ownsClipboard()) taken();
                     });
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        QObject::connect(qApp, &QGuiApplication::applicationStateChanged, &context,
                         [taken](Qt::ApplicationState state) {
                             if (state == Qt::ApplicationActive) taken();
                         });
    }
}

}  // namespace vantrigo::qt
