// The clipboard as other programs on the X server see it: xclip reads the
// CLIPBOARD selection, and plays another program that copies something.
#pragma once

#include <QProcess>
#include <QString>
#include <QTest>

namespace vantrigo::testing {

// Generous: reached only when something is wrong on a busy machine.
inline constexpr int kWaitMs = 30000;

inline bool waitUntilEnded(QProcess& process) {
    // The event loop must run: while we own the clipboard, it is we who
    // answer the other program.
    return QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, kWaitMs);
}

// The text another program reads from the clipboard, or a description of
// its failure, which no test expects.
inline QString readElsewhere() {
    QProcess xclip;
    xclip.start("xclip", {"-o", "-selection", "clipboard"});
    if (!waitUntilEnded(xclip)) {
        xclip.kill();
        xclip.waitForFinished();
        return "(xclip -o did not end)";
    }
    if (xclip.exitStatus() != QProcess::NormalExit || xclip.exitCode() != 0)
        return "(no text: " + QString::fromUtf8(xclip.readAllStandardError()).trimmed() + ")";
    return QString::fromUtf8(xclip.readAllStandardOutput());
}

// Another program copying a text: xclip in the foreground serves the
// selection until someone else takes it, and then ends.
class OtherProgram {
public:
    OtherProgram() = default;
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    ~OtherProgram() {
        if (xclip_.state() != QProcess::NotRunning) {
            xclip_.kill();
            xclip_.waitForFinished();
        }
    }

    bool copy(const QString& text) {
        xclip_.start("xclip", {"-i", "-quiet", "-selection", "clipboard"});
        if (!xclip_.waitForStarted(kWaitMs)) return false;
        xclip_.write(text.toUtf8());
        xclip_.closeWriteChannel();
        return true;
    }

    // It ends by itself only once another owner has taken the clipboard.
    bool endedAfterLosingClipboard() {
        return waitUntilEnded(xclip_) && xclip_.exitStatus() == QProcess::NormalExit &&
               xclip_.exitCode() == 0;
    }

private:
    QProcess xclip_;
};

}  // namespace vantrigo::testing
