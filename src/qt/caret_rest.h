// Lets a text box's caret rest: once the box has had no input for as long
// as the desktop lets a caret blink, the caret stops blinking and stays
// shown, so that a window idle with its box focused does not wake; the next
// key, input method commit, press in the box or return of the focus starts
// it blinking again. How long is GTK's gtk-cursor-blink-timeout, which Qt's
// platform themes do not pass on, from GTK's settings file; 10 s, GTK's own
// default, where no file says.
//
// Qt's text boxes blink at the application's cursor flash time and follow
// its changes, so the rest sets it to 0 while it lasts and puts the
// desktop's back at the next input or when the box loses the focus.
#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <optional>

class QWidget;

namespace vantrigo::qt {

class CaretRest final : public QObject {
public:
    // GTK's default: how long a caret blinks where the desktop does not say.
    static constexpr std::chrono::seconds kDefaultBlinkTimeout{10};

    // How long the desktop lets a caret blink after the last input.
    static std::chrono::milliseconds desktopBlinkTimeout();

    // Watches the box, and rests its caret, from now on.
    explicit CaretRest(QWidget& box);
    ~CaretRest() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void wake();
    void rest();
    // Blinking as the desktop says, at rest or not.
    void restoreFlashTime();

    QTimer timer_;
    std::optional<int> restedFlashTime_;  // the desktop's, while the caret rests
};

}  // namespace vantrigo::qt
