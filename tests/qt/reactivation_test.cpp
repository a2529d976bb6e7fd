// The real program on X with a window manager: when its window becomes
// active again after another window was, the control that had the focus
// gets it back, and when none had it, none gets it. Each case starts the
// program afresh; another window of this test takes the activation away.
#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <memory>

#include "program_driver.h"
#include "window_grab.h"

using namespace vantrigo;
using testing::ProgramUnderTest;
using testing::runHelper;

namespace {

QString activeWindow() {
    return runHelper(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")});
}

bool noWindowTitled(const QString& title) {
    return runHelper(QStringLiteral("xdotool"),
                     {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                      QStringLiteral("--name"), QLatin1Char('^') + title + QLatin1Char('$')})
        .isEmpty();
}

}  // namespace

class ReactivationTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ProgramUnderTest> program;
    // The other window: this test's own.
    std::unique_ptr<QWidget> other;

    QImage grab() { return testing::grabWindow(program->window()); }

    // Another window is activated, then the program's again, as Alt+Tab or a
    // task bar does: no click into the window.
    bool deactivateAndReactivate() {
        const QString otherId = QString::number(other->winId());
        testing::xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), otherId});
        if (!QTest::qWaitFor([&] { return activeWindow() == otherId; })) return false;
        program->activate();
        return QTest::qWaitFor([&] { return activeWindow() == program->window(); });
    }

    // Closes the notice of that title, which must come.
    bool closeNotice(const QString& title) {
        const QString notice = testing::waitForWindowTitled(title);
        if (notice.isEmpty()) return false;
        testing::xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), notice});
        program->keys({QStringLiteral("Escape")});
        return QTest::qWaitFor([&] { return noWindowTitled(title); }, testing::kProgramPatienceMs);
    }

private slots:
    void init() {
        other = std::make_unique<QWidget>();
        other->setWindowTitle(QStringLiteral("another window"));
        other->setGeometry(0, 0, 120, 80);
        other->show();
        QVERIFY(QTest::qWaitForWindowExposed(other.get()));
        program =
            std::make_unique<ProgramUnderTest>(QStringLiteral("pcm.!default { type null }\n"));
        QVERIFY2(program->start(), "the program's window did not appear");
        QVERIFY2(testing::waitUntilDrawn(program->window()), "the program's window was not drawn");
        program->activate();
    }
    void cleanup() {
        program.reset();
        other.reset();
    }

    // Nothing has the focus at the start: after the return, keys that a
    // focused control would act on change nothing that is shown.
    void noControlHadTheFocus() {
        const QImage before = grab();
        QVERIFY(deactivateAndReactivate());
        program->type(QStringLiteral("1"));
        program->keys({QStringLiteral("space")});
        QTest::qWait(300);
        QCOMPARE(grab(), before);
    }

    void theInputBoxHadTheFocus() {
        program->click("选择框1");
        program->click("编辑框1");
        program->type(QStringLiteral("1"));
        QTRY_COMPARE_WITH_TIMEOUT(testing::clipboardText(), QStringLiteral("1"),
                                  testing::kProgramPatienceMs);
        QVERIFY(deactivateAndReactivate());
        program->type(QStringLiteral("2"));
        QTRY_COMPARE_WITH_TIMEOUT(testing::clipboardText(), QStringLiteral("18"),  // 0x12
                                  testing::kProgramPatienceMs);
    }

    // Enter clicks the focused default button, else the about button: the
    // instructions button that had the focus still has it.
    void theInstructionsButtonHadTheFocus() {
        program->click("按钮1");
        QVERIFY2(closeNotice(QStringLiteral("说明：")), "the instructions notice did not come");
        QVERIFY(deactivateAndReactivate());
        program->keys({QStringLiteral("Return")});
        QVERIFY2(closeNotice(QStringLiteral("说明：")), "Enter showed no instructions notice");
        QVERIFY(noWindowTitled(QStringLiteral("关于：")));
    }
};

QTEST_MAIN(ReactivationTest)
#include "reactivation_test.moc"
