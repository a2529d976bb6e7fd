// Qt's own words in the session's language: the entries of the input box's
// context menu and the notices' button come from Qt, not from the window's
// description, and stay English unless Qt's translations are loaded.
#pragma once

class QCoreApplication;
class QTranslator;

namespace vantrigo::qt {

// Installs Qt's translation for the default locale (the session's, from
// LC_ALL, LC_MESSAGES or LANG, whether or not the C library has that locale
// generated) into the application, which owns it. Returns it, or null where
// Qt has none for that language (or none is installed): Qt's words then stay
// English, and nothing is printed.
QTranslator* installQtTranslations(QCoreApplication& application);

}  // namespace vantrigo::qt
