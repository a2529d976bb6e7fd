#include "qt/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace vantrigo::qt {

QTranslator* installQtTranslations(QCoreApplication& application) {
    auto translator = std::make_unique<QTranslator>(&application);
    // "qtbase" holds the words of the widgets the window uses; Debian ships
    // it in qt6-translations-l10n, in Qt's own translations folder.
    if (!translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator.get())) {
        return nullptr;
    }
    return translator.release();
}

}  // namespace vantrigo::qt
