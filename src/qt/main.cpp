// Start-up: the window is built hidden, shown centred, and the event loop
// runs until it is closed. No command line, files or settings are read; with
// no display to reach, the program says so in one line and ends with status 1.
#include <QApplication>
#include <QMessageBox>
#include <QPixmapCache>
#include <QSocketNotifier>
#include <QTimer>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "qt/clipboard.h"
#include "qt/converter_window.h"
#include "qt/display_platform.h"
#include "qt/font_check.h"
#include "qt/notices.h"
#include "qt/qt_translations.h"
#include "sound/click_sound.h"

namespace {

// Descriptors 0 to 2 that were closed when the program was started
// (`vantrigo 2>&-`) are opened on /dev/null, so that the next file or socket
// opened never becomes standard error, where Qt's and the libraries'
// messages would land in it.
void openClosedStandardStreams() {
    for (int stream = STDIN_FILENO; stream <= STDERR_FILENO; ++stream) {
        if (::fcntl(stream, F_GETFD) != -1 || errno != EBADF) continue;
        const int opened = ::open("/dev/null", stream == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != stream) {
            ::dup2(opened, stream);
            ::close(opened);
        }
    }
}

// While Qt starts its platform, its messages go out as Qt prints them; one
// that is fatal (no platform could be started: a setting of the user's to
// mend, not a crash) ends the program with status 1 where Qt would abort.
QtMessageHandler qtMessageHandler = nullptr;

void endOnFatalStartupMessage(QtMsgType type, const QMessageLogContext& context,
                              const QString& text) {
    qtMessageHandler(type, context, text);
    if (type == QtFatalMsg) std::_Exit(1);
}

// The requests to end that the program honours like a close of its window:
// from the session or a service manager, and Ctrl+C or a hang-up of the
// terminal it was started from.
constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The handler only writes a byte to this socket; the event loop reads it.
int endSignalSocket = -1;

extern "C" void noteEndSignal(int) {
    const int savedErrno = errno;
    const char byte = 0;
    // A full socket already holds a request to end.
    [[maybe_unused]] const ssize_t written = ::write(endSignalSocket, &byte, 1);
    errno = savedErrno;
}

// From now on each of kEndSignals closes the window on the event loop. If the
// socket cannot be made the signals keep their default action.
void closeOnEndSignals(QWidget& window) {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends) != 0) return;
    endSignalSocket = ends[1];
    auto* notifier = new QSocketNotifier(ends[0], QSocketNotifier::Read, &window);
    QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window, socket = ends[0]] {
        char bytes[64];
        while (::read(socket, bytes, sizeof bytes) > 0) {
        }
        window.close();
    });
    struct sigaction action = {};
    action.sa_handler = noteEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kEndSignals) sigaction(signal, &action, nullptr);
}

// Runs a task once, on the event loop after the window's first drawing: off
// the way of the window's start-up.
class AfterFirstDrawing final : public QObject {
public:
    AfterFirstDrawing(QWidget& window, std::function<void()> task)
        : QObject(&window), task_(std::move(task)) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                task_();
                deleteLater();
            });
        }
        return false;
    }

private:
    std::function<void()> task_;
};

// One line on standard error when the captions would be boxes; the package
// is the one the Debian package depends on for them.
constexpr const char* kMissingFontMessage =
    "vantrigo: no installed font has the window's Chinese characters, so they show as boxes; "
    "install the package " VANTRIGO_FONT_PACKAGE " (or another Chinese font)\n";

}  // namespace

int main(int argc, char** argv) {
    openClosedStandardStreams();
    namespace qt = vantrigo::qt;
    // Decided before Qt connects: with no display to reach, one line says so.
    const qt::DisplayEnvironment displays = qt::DisplayEnvironment::ofThisProcess();
    const qt::PlatformChoice platform = qt::choosePlatform(displays);
    if (!platform.reachable) {
        std::fprintf(stderr, "%s\n", qt::unreachableDisplayMessage(displays).c_str());
        return 1;
    }
    if (!platform.platform.empty()) qputenv("QT_QPA_PLATFORM", platform.platform.c_str());

    // Before the window exists: it names the desktop entry the window belongs to.
    QGuiApplication::setDesktopFileName(QStringLiteral(VANTRIGO_APP_ID));
    // The program takes no command line: Qt sees its name alone, so that
    // Qt's own options (-reverse, -platform, -qwindowtitle, ...) do nothing.
    // Qt's environment variables still apply.
    int qtArgc = 1;
    char programName[] = "vantrigo";
    char* qtArgv[] = {argc > 0 && argv[0] != nullptr ? argv[0] : programName, nullptr};
    qtMessageHandler = qInstallMessageHandler(endOnFatalStartupMessage);
    QApplication app(qtArgc, qtArgv);
    qInstallMessageHandler(qtMessageHandler);
    // Before any widget exists: the context menu and the notices' button
    // speak the session's language, as the window's own captions do.
    qt::installQtTranslations(app);
    // No pixmap cache: each insertion arms its 30 s flush timer, the one
    // wake-up an idle window would still have. Redrawing this small a
    // window without it costs nothing a user could notice.
    QPixmapCache::setCacheLimit(0);

    std::unique_ptr<qt::ConverterWindow> window;
    try {
        window = std::make_unique<qt::ConverterWindow>(
            qt::WindowServices{vantrigo::playClickSound, qt::setClipboardText, qt::clipboardHolds,
                               qt::watchClipboard, qt::showInstructions, qt::showAbout});
    } catch (const std::exception& error) {
        QMessageBox::critical(nullptr, QStringLiteral("Vantrigo"),
                              QStringLiteral("The window could not be built: %1")
                                  .arg(QString::fromLocal8Bit(error.what())));
        return -1;
    }
    // Closing the window ends the program at once, notices still open or not.
    QObject::connect(window.get(), &qt::ConverterWindow::closed, &app, &QApplication::quit);
    closeOnEndSignals(*window);
    window->showCentred();
    // A machine without a Chinese font draws the captions as boxes, and this
    // line says why. Once drawn, the fonts are loaded and the check costs
    // less than a millisecond, after the window is already on screen.
    new AfterFirstDrawing(*window, [] {
        if (!qt::fontsDrawEveryCaption()) std::fputs(kMissingFontMessage, stderr);
    });
    return app.exec();
}
