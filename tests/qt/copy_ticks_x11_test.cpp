// The window's copy ticks with the system clipboard on a real X server,
// against another program's copies (xclip): one copy after each change that
// calls for it, through the window's own clipboard watch, and none while the
// clipboard holds the result. On which instant each comes is the session's
// (converter_session_test).
#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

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

}  // namespace

class CopyTicksX11Test : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ConverterWindow> window;
    // The texts copied, and how often the window was told of a copy elsewhere.
    std::vector<QString> copies;
    int takings = 0;

    WindowServices services() {
        return {[] {},
                [this](const QString& text) {
                    copies.push_back(text);
                    return setClipboardText(text);
                },
                clipboardHolds,
                [this](QObject& context, std::function<void()> taken) {
                    watchClipboard(context, [this, taken] {
                        ++takings;
                        taken();
                    });
                },
                [] {},
                [] {}};
    }

    QCheckBox* autoCopy() { return window->findChild<QCheckBox*>(QStringLiteral("选择框1")); }
    QLineEdit* input() { return window->findChild<QLineEdit*>(QStringLiteral("编辑框1")); }

    void awaitNothingDue() {
        QTRY_VERIFY_WITH_TIMEOUT(!window->findChild<QTimer*>()->isActive(), kWaitMs);
    }

private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb")); }

    void init() {
        copies.clear();
        takings = 0;
        window = std::make_unique<ConverterWindow>(services());
        window->showCentred();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        input()->insert(QStringLiteral("FF"));
        awaitNothingDue();
    }

    void cleanup() { window.reset(); }

    void copiesOnceTheBoxIsTicked() {
        QTest::mouseClick(autoCopy(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(readElsewhere(), QStringLiteral("255"), kWaitMs);
        awaitNothingDue();  // the clipboard holds the result
        QCOMPARE(copies, std::vector<QString>{QStringLiteral("255")});
    }

    void anotherProgramsCopyIsReplaced() {
        QTest::mouseClick(autoCopy(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(readElsewhere(), QStringLiteral("255"), kWaitMs);
        awaitNothingDue();
        for (int round = 0; round < 3; ++round) {
            copies.clear();
            takings = 0;
            OtherProgram other;
            QVERIFY(other.copy(QStringLiteral("copied elsewhere %1").arg(round)));
            // It ends once our copy has taken the clipboard back.
            QVERIFY(other.endedAfterLosingClipboard());
            QCOMPARE(readElsewhere(), QStringLiteral("255"));
            QVERIFY(takings > 0);
            awaitNothingDue();
            QCOMPARE(copies, std::vector<QString>{QStringLiteral("255")});
        }
    }

    void untickedBoxLeavesAnotherProgramsCopy() {
        input()->selectAll();
        input()->insert(QStringLiteral("1F"));  // a result the clipboard does not hold from before
        awaitNothingDue();
        QTest::mouseClick(autoCopy(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(readElsewhere(), QStringLiteral("31"), kWaitMs);
        QTest::mouseClick(autoCopy(), Qt::LeftButton);
        OtherProgram other;
        QVERIFY(other.copy(QStringLiteral("copied elsewhere")));
        QTRY_VERIFY_WITH_TIMEOUT(takings > 0, kWaitMs);
        QVERIFY(!window->findChild<QTimer*>()->isActive());
        QCOMPARE(readElsewhere(), QStringLiteral("copied elsewhere"));
        QCOMPARE(copies, std::vector<QString>{QStringLiteral("31")});
    }
};

}  // namespace vantrigo::qt

QTEST_MAIN(vantrigo::qt::CopyTicksX11Test)
#include "copy_ticks_x11_test.moc"
