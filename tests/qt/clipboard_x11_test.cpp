// The clipboard copy on a real X server, checked from other programs: xclip
// reads the CLIPBOARD selection and plays the program that copies something
// else. The copy ticks here come from a plain 100 ms timer: every instant
// of the window's grid, including those the window leaves out.
#include <QClipboard>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include "other_program.h"
#include "qt/clipboard.h"

namespace vantrigo::qt {
namespace {

using testing::kWaitMs;
using testing::OtherProgram;
using testing::readElsewhere;

// Text that no result ever matches, so reading it back shows that the other program, not this one,
// holds CLIPBOARD.
const QString kElsewhere = QStringLiteral("copied elsewhere");

}  // namespace

// The copy timer drives tick(), which repeats the window's copy rule; each test sets autoCopyOn_
// and resultText_ and then waits, through readElsewhere(), for the X server to show the outcome.
class ClipboardX11Test : public QObject {
    Q_OBJECT

public:
    // Connected once here; init() starts the timer for each test and cleanup() stops it.
    ClipboardX11Test() { connect(&copyTimer_, &QTimer::timeout, this, &ClipboardX11Test::tick); }

private slots:
    void initTestCase() {
        // The checks read the selection through a real X server, so any other platform would make
        // them meaningless.
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY(QGuiApplication::clipboard() != nullptr);
    }

    void init() {
        // State is reset before the timer starts, so no tick from an earlier test's result can
        // land in this one.
        autoCopyOn_ = false;
        resultText_.clear();
        ticks_ = 0;
        copyTimer_.start(100);
    }

    void cleanup() { copyTimer_.stop(); }

    void autoCopyPutsTheResultThere_data() {
        QTest::addColumn<QString>("result");
        QTest::newRow("hexadecimal") << QStringLiteral("7FFFFFFF");
        QTest::newRow("decimal") << QStringLiteral("2147483647");
        QTest::newRow("binary") << QString(31, u'1');
        QTest::newRow("empty") << QString();
        QTest::newRow("not ASCII") << QStringLiteral(u"十六转十");
    }

    void autoCopyPutsTheResultThere() {
        QFETCH(QString, result);
        // Stopped so that no tick replaces the other program's copy before it has been read back;
        // it restarts once that copy is confirmed.
        copyTimer_.stop();
        OtherProgram other;
        QVERIFY(other.copy(kElsewhere));
        QTRY_COMPARE_WITH_TIMEOUT(readElsewhere(), kElsewhere, kWaitMs);

        copyTimer_.start(100);
        resultText_ = result;
        autoCopyOn_ = true;
        QTRY_COMPARE_WITH_TIMEOUT(readElsewhere(), result, kWaitMs);
        QVERIFY(other.endedAfterLosingClipboard());
    }

    void followsTheResult() {
        resultText_ = "1F";
        autoCopyOn_ = true;
        QTRY_COMPARE_WITH_TIMEOUT(readElsewhere(), QStringLiteral("1F"), kWaitMs);
        resultText_ = "31";
        QTRY_COMPARE_WITH_TIMEOUT(readElsewhere(), QStringLiteral("31"), kWaitMs);
        resultText_.clear();
        QTRY_COMPARE_WITH_TIMEOUT(readElsewhere(), QString(), kWaitMs);
    }

    void copyElsewhereIsReplacedAtTheNextTick() {
        // The timer is off and tick() is called by hand, so each placement happens at a known
        // moment instead of on the 100 ms grid.
        copyTimer_.stop();
        resultText_ = "1F";
        autoCopyOn_ = true;
        tick();
        QCOMPARE(readElsewhere(), QStringLiteral("1F"));

        OtherProgram other;
        QVERIFY(other.copy(kElsewhere));
        QTRY_COMPARE_WITH_TIMEOUT(readElsewhere(), kElsewhere, kWaitMs);
        // The other program's copy makes clipboardHolds("1F") false, so this single tick places
        // "1F" again.
        tick();
        QCOMPARE(readElsewhere(), QStringLiteral("1F"));
        QVERIFY(other.endedAfterLosingClipboard());
    }

    void timerKeepsReplacingCopiesElsewhere() {
        resultText_ = "377";
        autoCopyOn_ = true;
        QTRY_COMPARE_WITH_TIMEOUT(readElsewhere(), QStringLiteral("377"), kWaitMs);
        // Each round's copy elsewhere must be overwritten by a timer tick; the clipboard is read
        // only after the other program has ended.
        for (int round = 0; round < 3; ++round) {
            OtherProgram other;
            QVERIFY(other.copy(kElsewhere + QString::number(round)));
            QVERIFY(other.endedAfterLosingClipboard());
            QCOMPARE(readElsewhere(), QStringLiteral("377"));
        }
    }

    void unchangedResultIsNotPlacedAgain() {
        resultText_ = "FF";
        autoCopyOn_ = true;
        QTRY_COMPARE_WITH_TIMEOUT(readElsewhere(), QStringLiteral("FF"), kWaitMs);

        QSignalSpy changes(QGuiApplication::clipboard(), &QClipboard::dataChanged);
        // Five ticks while "FF" is still held: clipboardHolds is true on each one, so none places
        // text and the spy sees no dataChanged.
        const int from = ticks_;
        QTRY_VERIFY_WITH_TIMEOUT(ticks_ >= from + 5, kWaitMs);
        QCOMPARE(changes.count(), 0);
        QCOMPARE(readElsewhere(), QStringLiteral("FF"));

        resultText_ = "FE";
        QTRY_COMPARE_WITH_TIMEOUT(readElsewhere(), QStringLiteral("FE"), kWaitMs);
        QVERIFY(changes.count() >= 1);
    }

    void autoCopyOffLeavesTheLastText() {
        resultText_ = "1F";
        autoCopyOn_ = true;
        QTRY_COMPARE_WITH_TIMEOUT(readElsewhere(), QStringLiteral("1F"), kWaitMs);

        // With auto copy off, tick() does nothing. "77" is never placed, "1F" stays, and a later
        // copy from elsewhere also stays.
        autoCopyOn_ = false;
        resultText_ = "77";
        int from = ticks_;
        QTRY_VERIFY_WITH_TIMEOUT(ticks_ >= from + 5, kWaitMs);
        QCOMPARE(readElsewhere(), QStringLiteral("1F"));

        OtherProgram other;
        QVERIFY(other.copy(kElsewhere));
        QTRY_COMPARE_WITH_TIMEOUT(readElsewhere(), kElsewhere, kWaitMs);
        from = ticks_;
        QTRY_VERIFY_WITH_TIMEOUT(ticks_ >= from + 5, kWaitMs);
        QCOMPARE(readElsewhere(), kElsewhere);
    }

    // What tells the window that a copy tick is needed: another program's
    // copy, not ours, and whether the clipboard still holds our text.
    void watchTellsOfAnotherProgramsCopyOnly() {
        copyTimer_.stop();
        QObject context;
        int taken = 0;
        // Counts each notice the watch gives; `context` is the QObject passed along with the
        // callback.
        watchClipboard(context, [&taken] { ++taken; });
        QVERIFY(setClipboardText(QStringLiteral("1F")));
        QVERIFY(clipboardHolds(QStringLiteral("1F")));
        QVERIFY(!clipboardHolds(QStringLiteral("1E")));
        // Read through the server, after the news of our own copy came back.
        QCOMPARE(readElsewhere(), QStringLiteral("1F"));
        // Placing "1F" ourselves raised no notice, even after the server had reported that copy
        // back.
        QCOMPARE(taken, 0);

        OtherProgram other;
        QVERIFY(other.copy(kElsewhere));
        QTRY_VERIFY_WITH_TIMEOUT(taken > 0, kWaitMs);
        QVERIFY(!clipboardHolds(QStringLiteral("1F")));
        QVERIFY(!clipboardHolds(kElsewhere));  // only our own copy counts
        QVERIFY(setClipboardText(QStringLiteral("1F")));
        QVERIFY(clipboardHolds(QStringLiteral("1F")));
        QCOMPARE(readElsewhere(), QStringLiteral("1F"));
        QVERIFY(other.endedAfterLosingClipboard());
    }

    void setClipboardTextReportsPlacing_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("text") << QStringLiteral("3F");
        QTest::newRow("empty") << QString();
    }

    void setClipboardTextReportsPlacing() {
        QFETCH(QString, text);
        copyTimer_.stop();
        OtherProgram other;
        QVERIFY(other.copy(kElsewhere));
        QTRY_COMPARE_WITH_TIMEOUT(readElsewhere(), kElsewhere, kWaitMs);

        // An empty text must also be reported as placed and must take ownership from the other
        // program.
        QVERIFY(setClipboardText(text));
        QVERIFY(QGuiApplication::clipboard()->ownsClipboard());
        QCOMPARE(readElsewhere(), text);
        QVERIFY(other.endedAfterLosingClipboard());
    }

private:
    // Example: with result "FF" already held, a tick places nothing; after another program copies,
    // clipboardHolds("FF") is false and the next tick places "FF" again.
    void tick() {
        ++ticks_;
        // As the window's copy tick does.
        if (autoCopyOn_ && !clipboardHolds(resultText_)) setClipboardText(resultText_);
    }

    // Fires every 100 ms while running; each timeout calls tick().
    QTimer copyTimer_;
    bool autoCopyOn_ = false;
    QString resultText_;
    // Counts the ticks, both timed and manual, so tests can wait a set number of them.
    int ticks_ = 0;
};

}  // namespace vantrigo::qt

QTEST_MAIN(vantrigo::qt::ClipboardX11Test)
#include "clipboard_x11_test.moc"
