// Qt's own words (the input box's context menu, the notices' button) in the
// session's language, once the program's loading code has run. Run with
// LANG=zh_CN.UTF-8 and no other locale variable, a locale this machine need
// not have generated: the session's language is read as the program reads
// it. The other languages are set as the default locale, row by row.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include "notice_poller.h"
#include "qt/input_box.h"
#include "qt/notices.h"
#include "qt/qt_translations.h"

using namespace vantrigo::qt;
using vantrigo::test::NoticePoller;
using vantrigo::test::openNotices;

namespace {

// The menu's entries as Qt writes them in English, without their accelerator
// marks.
const QStringList kEnglishEntries = {QStringLiteral("Undo"),      QStringLiteral("Redo"),
                                     QStringLiteral("Cut"),       QStringLiteral("Copy"),
                                     QStringLiteral("Paste"),     QStringLiteral("Delete"),
                                     QStringLiteral("Select All")};

struct MenuEntry {
    QString label;
    QKeySequence key;  // as the entry shows it, in the words of the language
};

// The input box's context menu as the Menu key opens it.
QList<MenuEntry> contextMenuEntries() {
    QWidget window;
    auto* box = new InputBox(&window);
    window.show();
    box->setFocus();
    box->setText(QStringLiteral("12"));
    box->selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral("7"));
    QList<MenuEntry> entries;
    QTimer::singleShot(0, box, [&entries] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) return;
        for (const QAction* action : menu->actions()) {
            if (action->isSeparator()) continue;
            const QString text = action->text();
            entries.append({text.section(QLatin1Char('\t'), 0, 0),
                            QKeySequence::fromString(text.section(QLatin1Char('\t'), 1),
                                                     QKeySequence::NativeText)});
        }
        menu->close();
    });
    const QPoint at = box->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, at, box->mapToGlobal(at));
    QApplication::sendEvent(box, &event);
    return entries;
}

// The text of the notices' one button.
QString noticeButtonText() {
    QString text;
    NoticePoller poller([&text] {
        const QList<QMessageBox*> boxes = openNotices();
        if (boxes.isEmpty()) return false;
        const QList<QAbstractButton*> buttons = boxes.first()->buttons();
        if (buttons.size() == 1) text = buttons.first()->text();
        boxes.first()->close();
        return true;
    });
    showNotice(QStringLiteral("text"), QStringLiteral("title"));
    return text;
}

// What Qt's message handler was given while the loading ran.
QStringList messages;

void keepMessage(QtMsgType, const QMessageLogContext&, const QString& text) { messages << text; }

bool hasWritingOf(const QString& text, QChar::Script script) {
    for (const QChar character : text) {
        if (character.script() == script) return true;
    }
    return false;
}

}  // namespace

class QtTranslationsTest : public QObject {
    Q_OBJECT

private:
    QTranslator* installed = nullptr;

    // Every entry in the script of the language, each with the key it shows
    // in English.
    void checkTranslated(QChar::Script script, const QList<QKeySequence>& englishKeys) {
        const QList<MenuEntry> entries = contextMenuEntries();
        QCOMPARE(entries.size(), kEnglishEntries.size());
        for (qsizetype index = 0; index < entries.size(); ++index) {
            const MenuEntry& entry = entries[index];
            QVERIFY2(hasWritingOf(entry.label, script), qPrintable(entry.label));
            QVERIFY2(!entry.label.contains(kEnglishEntries[index]), qPrintable(entry.label));
            QCOMPARE(entry.key, englishKeys[index]);
        }
    }

    // The program's loading, which says nothing whether it finds words or not.
    void install() {
        messages.clear();
        const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
        installed = installQtTranslations(*QCoreApplication::instance());
        qInstallMessageHandler(previous);
        QCOMPARE(messages, QStringList());
    }

    static QList<QKeySequence> englishKeys() {
        QList<QKeySequence> keys;
        for (const MenuEntry& entry : contextMenuEntries()) keys << entry.key;
        return keys;
    }

private slots:
    void cleanup() {
        if (installed != nullptr) QCoreApplication::removeTranslator(installed);
        delete std::exchange(installed, nullptr);
        QLocale::setDefault(QLocale::system());
    }

    // Without loading, Qt's words are English whatever the session: the
    // fault a user of a Chinese session met.
    void withoutLoadingQtIsEnglish() {
        QCOMPARE(QLocale().name(), QStringLiteral("zh_CN"));
        QStringList labels;
        for (const MenuEntry& entry : contextMenuEntries())
            labels << QString(entry.label).remove(QLatin1Char('&'));
        QCOMPARE(labels, kEnglishEntries);
        QCOMPARE(noticeButtonText().remove(QLatin1Char('&')), QStringLiteral("OK"));
    }

    // LANG=zh_CN.UTF-8 alone, without the C library's locale, gives the menu
    // and the button in Chinese, each entry still with its working key.
    void sessionLanguageFromLang() {
        const QList<QKeySequence> keys = englishKeys();
        QCOMPARE(QLocale().name(), QStringLiteral("zh_CN"));
        install();
        QVERIFY2(installed != nullptr, "Qt's Chinese translation was not found");
        checkTranslated(QChar::Script_Han, keys);
        const QString button = noticeButtonText();
        QVERIFY2(hasWritingOf(button, QChar::Script_Han), qPrintable(button));
    }

    // Other languages' menus; their notices' button may well say "OK".
    void otherLanguagesTranslated_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("script");
        QTest::newRow("Chinese, traditional") << "zh_TW" << int(QChar::Script_Han);
        QTest::newRow("Korean") << "ko_KR" << int(QChar::Script_Hangul);
        QTest::newRow("Russian") << "ru_RU" << int(QChar::Script_Cyrillic);
    }
    void otherLanguagesTranslated() {
        QFETCH(QString, locale);
        QFETCH(int, script);
        const QList<QKeySequence> keys = englishKeys();
        QLocale::setDefault(QLocale(locale));
        install();
        QVERIFY(installed != nullptr);
        checkTranslated(QChar::Script(script), keys);
    }

    // A language Qt has no words for, English itself, and no language at
    // all: the words stay English, and nothing is said.
    void untranslatedLanguagesStayEnglish_data() {
        QTest::addColumn<QString>("locale");
        QTest::newRow("Swahili") << "sw_KE";
        QTest::newRow("Esperanto") << "eo";
        QTest::newRow("English") << "en_US";
        QTest::newRow("C") << "C";
    }
    void untranslatedLanguagesStayEnglish() {
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        install();
        QStringList labels;
        for (MenuEntry& entry : contextMenuEntries())
            labels << entry.label.remove(QLatin1Char('&'));
        QCOMPARE(labels, kEnglishEntries);
        QCOMPARE(noticeButtonText().remove(QLatin1Char('&')), QStringLiteral("OK"));
    }
};

QTEST_MAIN(QtTranslationsTest)
#include "qt_translations_test.moc"
