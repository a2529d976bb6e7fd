// The window as assistive technology sees it, on the offscreen platform: the
// name and role of every control, and the events that announce a new result.
#include <QAccessible>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

// The platform's side, to turn accessibility on as a screen reader does.
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <map>
#include <memory>
#include <vector>

#include "qt/converter_window.h"
#include "qt/input_box.h"
#include "qt/result_line.h"
#include "qt/text_codec.h"
#include "window/window_description.h"

using namespace vantrigo;
using namespace vantrigo::qt;

namespace {

const QString kInputName = QStringLiteral("待转换的数");
const QString kResultName = QStringLiteral("转换结果");

// What each kind of control is to assistive technology.
const std::map<window::Control, QAccessible::Role> kRoles = {
    {window::Control::AutoCopyBox, QAccessible::CheckBox},
    {window::Control::ModeButton, QAccessible::RadioButton},
    {window::Control::AboutButton, QAccessible::Button},
    {window::Control::InstructionsButton, QAccessible::Button},
    {window::Control::ResultLine, QAccessible::StatusBar},
    {window::Control::ArrowLabel, QAccessible::StaticText},
    {window::Control::InputBox, QAccessible::EditableText},
};

// The name a control must have: its caption, or a name of its own where
// it shows none.
QString expectedName(const window::ControlEntry& entry) {
    switch (entry.control) {
        case window::Control::ModeButton:
            return fromUtf8(modeInfo(entry.mode).caption);
        case window::Control::InputBox:
            return kInputName;
        case window::Control::ResultLine:
            return kResultName;
        default:
            return fromUtf8(entry.text);
    }
}

QString controlName(const window::ControlEntry& entry) {
    return entry.control == window::Control::ModeButton ? fromUtf8(modeInfo(entry.mode).buttonName)
                                                        : fromUtf8(entry.name);
}

struct Announcement {
    QAccessible::Event type;
    QObject* object;
    QString name;
    QString value;
    QStringList childNames;  // the names of its source's children
};

// Every event the window raises while recording, with the name and value of
// its source as they were when it was raised.
std::vector<Announcement> announcements;

void record(QAccessibleEvent* event) {
    QAccessibleInterface* source = event->accessibleInterface();
    QStringList childNames;
    for (int i = 0; source != nullptr && i < source->childCount(); ++i) {
        childNames << source->child(i)->text(QAccessible::Name);
    }
    announcements.push_back({event->type(), event->object(),
                             source ? source->text(QAccessible::Name) : QString(),
                             source ? source->text(QAccessible::Value) : QString(), childNames});
}

WindowServices silentServices() {
    return {[] {}, [](const QString&) { return true; }, {}, {}, [] {}, [] {}};
}

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ConverterWindow> window;

    InputBox* input() { return window->findChild<InputBox*>(QStringLiteral("编辑框1")); }
    ResultLine* result() { return window->findChild<ResultLine*>(QStringLiteral("标签1")); }
    // The results announced so far: what the announcer held each time it
    // appeared to assistive technology, its one label's name.
    QStringList announcedResults() {
        QStringList results;
        for (const Announcement& each :
             announcementsOf(result()->announcer(), QAccessible::ObjectShow)) {
            results << each.childNames.join(QLatin1Char('|'));
        }
        return results;
    }
    QAccessibleInterface* accessible(QObject* object) {
        return QAccessible::queryAccessibleInterface(object);
    }
    std::vector<Announcement> announcementsOf(QObject* object, QAccessible::Event type) {
        std::vector<Announcement> found;
        for (const Announcement& each : announcements) {
            if (each.object == object && each.type == type) found.push_back(each);
        }
        return found;
    }

private slots:
    void initTestCase() {
        // Stands in for a screen reader: the platform turns accessibility on
        // and its reports go to the handler.
        QPlatformAccessibility* platform =
            QGuiApplicationPrivate::platformIntegration()->accessibility();
        QVERIFY(platform != nullptr);
        QVERIFY(!QAccessible::isActive());
        platform->setActive(true);
        QVERIFY(QAccessible::isActive());
        QAccessible::installUpdateHandler(record);
    }

    void init() {
        window = std::make_unique<ConverterWindow>(silentServices());
        window->showCentred();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        announcements.clear();
    }
    void cleanup() { window.reset(); }

    void windowIsNamedByItsTitle() {
        QAccessibleInterface* top = accessible(window.get());
        QVERIFY(top != nullptr);
        QCOMPARE(top->role(), QAccessible::Window);
        QCOMPARE(top->text(QAccessible::Name), fromUtf8(window::kTitle));
    }

    void everyControlHasANameAndARole_data() {
        QTest::addColumn<QString>("object");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        for (const window::ControlEntry& entry : window::kControls) {
            if (entry.place.isEmpty()) continue;  // the timers
            QTest::newRow(controlName(entry).toUtf8().constData())
                << controlName(entry) << int(kRoles.at(entry.control)) << expectedName(entry);
        }
    }
    void everyControlHasANameAndARole() {
        QFETCH(QString, object);
        QFETCH(int, role);
        QFETCH(QString, name);
        auto* control = window->findChild<QWidget*>(object);
        QVERIFY(control != nullptr);
        QAccessibleInterface* iface = accessible(control);
        QVERIFY(iface != nullptr);
        QCOMPARE(int(iface->role()), role);
        QCOMPARE(iface->text(QAccessible::Name), name);
        QVERIFY(!iface->state().invisible);
        // Reachable from the window, as a screen reader walks the tree.
        QAccessibleInterface* top = accessible(window.get());
        QVERIFY(top->indexOfChild(iface) >= 0);
        QCOMPARE(iface->parent()->object(), window.get());
    }

    void allControlsAreInTheTree() {
        QCOMPARE(accessible(window.get())->childCount(), 18);  // twenty less the timers
    }

    void checkedStatesAreExposed() {
        for (const ModeInfo& mode : kConversionModes) {
            auto* button = window->findChild<QRadioButton*>(fromUtf8(mode.buttonName));
            QCOMPARE(bool(accessible(button)->state().checked), mode.mode == window::kInitialMode);
        }
        auto* autoCopy = window->findChild<QWidget*>(QStringLiteral("选择框1"));
        QVERIFY(accessible(autoCopy)->state().checkable);
        QVERIFY(!accessible(autoCopy)->state().checked);
    }

    // Each new result is announced as a change of the result line's name,
    // which carries the result; its value is the result alone.
    void typingAnnouncesTheResult_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("results");
        QTest::newRow("one digit") << "F" << QStringList{"15"};
        QTest::newRow("two digits") << "FF" << QStringList{"15", "255"};
        QTest::newRow("refused key") << "G" << QStringList{};
    }
    void typingAnnouncesTheResult() {
        QFETCH(QString, keys);
        QFETCH(QStringList, results);
        QTest::keyClicks(input(), keys);

        const auto names = announcementsOf(result(), QAccessible::NameChanged);
        QCOMPARE(int(names.size()), int(results.size()));
        for (int i = 0; i < results.size(); ++i) {
            QCOMPARE(names[std::size_t(i)].name, kResultName + QStringLiteral("：") + results[i]);
            QCOMPARE(names[std::size_t(i)].value, results[i]);
        }
        const QString shown = results.isEmpty() ? QString() : results.last();
        QCOMPARE(result()->text(), shown);
        QCOMPARE(accessible(result())->text(QAccessible::Value), shown);
        // The box keeps its own name; its value is what was typed.
        QCOMPARE(accessible(input())->text(QAccessible::Name), kInputName);
        QCOMPARE(accessible(input())->text(QAccessible::Value), input()->text());
    }

    void emptiedResultIsAnnouncedToo() {
        QTest::keyClicks(input(), QStringLiteral("A"));
        announcements.clear();
        auto* decToHex = window->findChild<QRadioButton*>(
            fromUtf8(modeInfo(ConversionMode::DecToHex).buttonName));
        QTest::mouseClick(decToHex, Qt::LeftButton);  // a new mode empties the result
        const auto names = announcementsOf(result(), QAccessible::NameChanged);
        QVERIFY(!names.empty());
        QCOMPARE(names.back().name, kResultName);
        QCOMPARE(names.back().value, QString());
    }

    // Screen readers such as Orca speak a notification that appears and drop
    // the name changes of a label: each new result makes the result line's
    // notification appear, holding one label named by the result. Orca reads
    // a notification by its name and then the labels inside it, which it also
    // puts on the braille line and keeps in its list of notifications; inside
    // the result line, a status bar, it says no "notification" first. The
    // notification has no name of its own, since Orca drops a label whose
    // name the notification's already holds.
    void theAnnouncerIsANotificationInTheResultLine() {
        QAccessibleInterface* announcer = accessible(result()->announcer());
        QVERIFY(announcer != nullptr);
        QCOMPARE(announcer->role(), QAccessible::Notification);
        QCOMPARE(announcer->text(QAccessible::Name), QString());
        QCOMPARE(announcer->parent()->object(), result());
        QCOMPARE(announcer->parent()->role(), QAccessible::StatusBar);
        QVERIFY(!announcer->state().invisible);
        QCOMPARE(result()->announcer()->geometry(), result()->rect());
        QVERIFY(result()->announcer()->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(result()->announcer()->focusPolicy(), Qt::NoFocus);

        QCOMPARE(announcer->childCount(), 1);
        QAccessibleInterface* label = announcer->child(0);
        QCOMPARE(label->role(), QAccessible::StaticText);
        QCOMPARE(label->parent()->object(), result()->announcer());
        QVERIFY(label->relations().isEmpty());
        QCOMPARE(label->childCount(), 0);
        QCOMPARE(label->text(QAccessible::Name), QString());
        QTest::keyClicks(input(), QStringLiteral("FF"));
        QCOMPARE(label->text(QAccessible::Name), QStringLiteral("255"));
        QVERIFY(announcer->child(0) == label);

        // Nothing of it is drawn or takes a press.
        auto* labelWidget = qobject_cast<QWidget*>(label->object());
        QVERIFY(labelWidget != nullptr);
        QVERIFY(labelWidget->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(labelWidget->focusPolicy(), Qt::NoFocus);
        QVERIFY(!labelWidget->autoFillBackground());
    }

    void eachNewResultIsAnnouncedOnce_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("announced");
        QTest::newRow("F, F") << "FF" << QStringList{"15", "255"};
        QTest::newRow("refused G") << "G" << QStringList{};
        // "0" and "00" read alike: the second 0 changes no result.
        QTest::newRow("0, 0, 1") << "001" << QStringList{"0", "1"};
    }
    void eachNewResultIsAnnouncedOnce() {
        QFETCH(QString, keys);
        QFETCH(QStringList, announced);
        QTest::mouseClick(input(), Qt::LeftButton);
        for (const QChar key : keys) {
            QTest::keyClicks(input(), key);
            QCoreApplication::processEvents();  // one event at a time, as typed
        }
        QCOMPARE(announcedResults(), announced);
        QCOMPARE(QApplication::focusWidget(), input());
        // Right before each, the label's new name is told: a reader that
        // keeps names would read the previous result.
        for (std::size_t i = 0; i < announcements.size(); ++i) {
            const Announcement& shown = announcements[i];
            if (shown.object != result()->announcer() || shown.type != QAccessible::ObjectShow) {
                continue;
            }
            QVERIFY(i > 0);
            QCOMPARE(announcements[i - 1].type, QAccessible::NameChanged);
            QCOMPARE(announcements[i - 1].object, result()->announcement());
            QCOMPARE(announcements[i - 1].name, shown.childNames.join(QLatin1Char('|')));
        }
    }

    // The paste's own result, -1, is announced unless the guard's tick comes
    // in the same pass of the event loop; the replacement always is, last.
    void theGuardsReplacementIsAnnounced() {
        input()->insert(QStringLiteral("FFFFFFFF"));  // as a paste would leave it
        QTRY_COMPARE(result()->text(), QStringLiteral("2147483647"));
        QCoreApplication::processEvents();
        const QStringList announced = announcedResults();
        QVERIFY(announced == (QStringList{"-1", "2147483647"}) ||
                announced == QStringList{"2147483647"});
    }

    // A new mode empties the result: nothing to announce.
    void anEmptiedResultIsNotAnnounced() {
        QTest::keyClicks(input(), QStringLiteral("A"));
        announcements.clear();
        auto* decToHex = window->findChild<QRadioButton*>(
            fromUtf8(modeInfo(ConversionMode::DecToHex).buttonName));
        QTest::mouseClick(decToHex, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(result()->text(), QString());
        QCOMPARE(announcedResults(), QStringList{});
    }

    // A result that changes while the window is in the background is
    // nobody's news.
    void noAnnouncementWhileInactive() {
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        input()->insert(QStringLiteral("F"));
        QCoreApplication::processEvents();
        QCOMPARE(result()->text(), QStringLiteral("15"));
        QCOMPARE(announcedResults(), QStringList{});
    }

    // The names are for assistive technology only: nothing shown changes.
    void namesShowNothing() {
        QCOMPARE(result()->text(), QString());
        QCOMPARE(input()->text(), QString());
        QCOMPARE(input()->placeholderText(), QString());
        QCOMPARE(input()->toolTip(), QString());
        QCOMPARE(result()->toolTip(), QString());
    }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
