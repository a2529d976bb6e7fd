// The window's copy ticks with the system clipboard on a real X server,
// against another program's copies (xclip): each runs on the instant of the
// timers' grid that a copy tick every 100 ms would run it on, the first after
// the change that calls for it, and none runs while the clipboard holds the
// result.
#include <QCheckBox>
#include <QGuiApplication>
#include <QTest>

#include <chrono>
#include <memory>
#include <utility>
#include <vector>

#include "other_program.h"
#include "qt/clipboard.h"
#include "qt/converter_window.h"

namespace vantrigo::qt {
namespace {

using testing::kWaitMs;
using testing::OtherProgram;
using testing::readElsewhere;

TickTime clockNow() {
    return std::chrono::duration_cast<TickTime>(
        std::chrono::steady_clock::now().time_since_epoch());
}

}  // namespace

class CopyTicksX11Test : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ConverterWindow> window;
    // The instant of each copy tick, and when the window was told of each
    // copy elsewhere: between the two times of a pair.
    std::vector<TickTime> copies;
    std::vector<std::pair<TickTime, TickTime>> takings;

    WindowServices services() {
        return {[] {},
                [this](bool on, const QString& text) {
                    copies.push_back(window->tickInstant().value_or(TickTime::min()));
                    return onCopyTick(on, text);
                },
                clipboardHolds,
                [this](QObject& context, std::function<void()> taken) {
                    watchClipboard(context, [this, taken] {
                        const TickTime before = clockNow();
                        taken();
                        takings.emplace_back(before, clockNow());
                    });
                },
                [] {},
                [] {}};
    }

    QCheckBox* autoCopy() { return window->findChild<QCheckBox*>(QStringLiteral("选择框1")); }

    bool firstInstantAfter(TickTime instant, TickTime before, TickTime after) const {
        const TickSchedule& ticks = window->ticks();
        return (instant - ticks.origin()) % ticks.interval() == TickTime::zero() &&
               instant > before && instant - ticks.interval() <= after;
    }

    void awaitNothingDue() { QTRY_VERIFY_WITH_TIMEOUT(!window->ticks().nextTick(), kWaitMs); }

private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb")); }

    void init() {
        copies.clear();
        takings.clear();
        window = std::make_unique<ConverterWindow>(services());
        window->showCentred();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->setInputText("FF");
        awaitNothingDue();
    }

    void cleanup() { window.reset(); }

    void copiesOnTheFirstInstantAfterTheBoxIsTicked() {
        const TickTime before = clockNow();
        QTest::mouseClick(autoCopy(), Qt::LeftButton);
        const TickTime after = clockNow();
        QTRY_COMPARE_WITH_TIMEOUT(readElsewhere(), QStringLiteral("255"), kWaitMs);
        QCOMPARE(copies.size(), std::size_t{1});
        QVERIFY(firstInstantAfter(copies[0], before, after));
        awaitNothingDue();  // the clipboard holds the result
        QCOMPARE(copies.size(), std::size_t{1});
    }

    void anotherProgramsCopyIsReplacedOnTheFirstInstantAfterIt() {
        QTest::mouseClick(autoCopy(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(readElsewhere(), QStringLiteral("255"), kWaitMs);
        awaitNothingDue();
        for (int round = 0; round < 3; ++round) {
            copies.clear();
            takings.clear();
            OtherProgram other;
            QVERIFY(other.copy(QStringLiteral("copied elsewhere %1").arg(round)));
            // It ends once our copy has taken the clipboard back.
            QVERIFY(other.endedAfterLosingClipboard());
            QCOMPARE(readElsewhere(), QStringLiteral("255"));
            QVERIFY(!takings.empty());
            QCOMPARE(copies.size(), std::size_t{1});
            QVERIFY(firstInstantAfter(copies[0], takings[0].first, takings[0].second));
            awaitNothingDue();
        }
    }

    void untickedBoxLeavesAnotherProgramsCopy() {
        window->setInputText("1F");  // a result the clipboard does not hold from before
        awaitNothingDue();
        QTest::mouseClick(autoCopy(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(readElsewhere(), QStringLiteral("31"), kWaitMs);
        QTest::mouseClick(autoCopy(), Qt::LeftButton);
        OtherProgram other;
        QVERIFY(other.copy(QStringLiteral("copied elsewhere")));
        QTRY_VERIFY_WITH_TIMEOUT(!takings.empty(), kWaitMs);
        QVERIFY(!window->ticks().nextTick());
        QCOMPARE(readElsewhere(), QStringLiteral("copied elsewhere"));
        QCOMPARE(copies.size(), std::size_t{1});
    }
};

}  // namespace vantrigo::qt

QTEST_MAIN(vantrigo::qt::CopyTicksX11Test)
#include "copy_ticks_x11_test.moc"
