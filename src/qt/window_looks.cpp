#include "qt/window_looks.h"

#include <qdrawutil.h>
#include <QDir>
#include <QGuiApplication>
#include <QIconEngine>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

#include <array>
#include <map>

#include "qt/text_codec.h"
#include "window/window_rules.h"

namespace vantrigo::qt {

using window::Alignment;
using window::Control;
using window::Looks;
using window::Rgb;

namespace {

// "宋体" as the faces that stand for it on a Debian desktop, in order.
constexpr std::array<std::string_view, 4> kSongTiFamilies = {"SimSun", "AR PL UMing CN",
                                                             "Noto Serif CJK SC", "serif"};

// The program's icon as the images drawn for it, each given at the size it
// was drawn at. It offers the window's sizes; on a dense screen Qt asks it
// for each of them in device pixels, and gets the image drawn at that size.
// Qt's own engine for image files cannot stand in for it: asked once for the
// 16-pixel image at scale 2, it answers every larger size with that same
// 32-pixel image.
class DrawnIconEngine final : public QIconEngine {
public:
    // Adds the images in FOLDER; the window offers their sizes when OFFERED.
    void addImagesFrom(const QString& folder, bool offered) {
        for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) {
            // Read as an image: the engine keeps each one, where QPixmap's
            // loader would also file a copy in Qt's pixmap cache.
            const QPixmap image = QPixmap::fromImage(QImage(file.filePath()));
            if (image.isNull()) continue;
            images_.insert_or_assign(image.width(), image);
            if (offered) offered_.append(image.size());
        }
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return offered_; }

    // The image drawn at SIZE, else the next larger one (the largest, when
    // none is larger) scaled to it.
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        if (images_.empty()) return {};
        auto image = images_.lower_bound(size.width());
        if (image == images_.end()) --image;
        if (image->second.size() == size) return image->second;
        return image->second.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal scale = painter->device()->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(rect.size() * scale, mode, state));
    }

    bool isNull() override { return images_.empty(); }
    QIconEngine* clone() const override { return new DrawnIconEngine(*this); }

private:
    std::map<int, QPixmap> images_;  // by width; the images are square
    QList<QSize> offered_;
};

void setTextColour(QPalette& colours, Rgb colour) {
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        colours.setColor(role, toQColor(colour));
    }
}

void setBackground(QPalette& colours, Rgb colour) {
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) {
        colours.setColor(role, toQColor(colour));
    }
}

Qt::Alignment toQtAlignment(Alignment alignment) {
    return (alignment == Alignment::Centre ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
}

}  // namespace

QFont toQFont(const window::Font& font) {
    if (font.isDefaultGui()) return QFont();
    QStringList families;
    for (std::string_view family : kSongTiFamilies) families << fromUtf8(family);
    QFont qfont;
    qfont.setFamilies(families);
    qfont.setPixelSize(font.pixels);
    qfont.setWeight(QFont::Normal);
    return qfont;
}

QIcon programIcon() {
    auto* engine = new DrawnIconEngine;
    engine->addImagesFrom(QStringLiteral(":/icons/window"), true);
    // A dense screen asks for twice the sizes: the same pixels drawn larger
    // stay sharp where a scaled image would blur.
    if (qApp->devicePixelRatio() > 1) engine->addImagesFrom(QStringLiteral(":/icons/dense"), false);
    return QIcon(engine);
}

void paintStaticEdge(QPainter& painter, const QWidget& widget) {
    qDrawShadePanel(&painter, widget.rect(), widget.palette(), true, 1);
}

void centreOnPrimaryScreen(QWidget& top) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        top.move(area.x() + (area.width() - window::kOuterSize.width) / 2,
                 area.y() + (area.height() - window::kOuterSize.height) / 2);
    }
}

void applyWindowLooks(QWidget& top) {
    top.setWindowTitle(fromUtf8(window::kTitle));
    top.setWindowIcon(programIcon());
    top.setFixedSize(toQSize(window::kClientSize));
    QPalette background = top.palette();
    background.setColor(QPalette::Window, toQColor(window::kBackground));
    top.setPalette(background);
    top.setAutoFillBackground(true);
}

void applyLooks(QWidget& control, Control kind) {
    const Looks* looks = window::looksOf(kind);
    if (looks == nullptr) return;

    if (!looks->font.isDefaultGui()) control.setFont(toQFont(looks->font));
    QPalette colours = control.palette();
    if (looks->text) setTextColour(colours, *looks->text);
    if (looks->background) setBackground(colours, *looks->background);
    if (looks->text || looks->background) control.setPalette(colours);
    control.setAutoFillBackground(looks->background.has_value());
    if (window::leftPressOn(kind) == window::LeftPress::PassesThrough) {
        control.setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    if (looks->handPointer) control.setCursor(Qt::PointingHandCursor);

    if (auto* button = qobject_cast<QPushButton*>(&control)) {
        button->setDefault(looks->defaultButton);
    } else if (auto* label = qobject_cast<QLabel*>(&control)) {
        if (looks->staticEdge) {
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            label->setLineWidth(1);
        }
        label->setAlignment(toQtAlignment(looks->alignment));
    } else if (auto* edit = qobject_cast<QLineEdit*>(&control)) {
        // The edge is painted by the box itself (paintStaticEdge).
        edit->setFrame(!looks->staticEdge);
        edit->setAlignment(toQtAlignment(looks->alignment));
    }
    if (!looks->takesFocus) control.setFocusPolicy(Qt::NoFocus);
}

void placeControl(QWidget& control, const window::ControlEntry& entry) {
    control.setObjectName(fromUtf8(entry.controlName()));
    control.setGeometry(toQRect(entry.place));
    if (control.focusPolicy() != Qt::NoFocus) control.setFocusPolicy(Qt::ClickFocus);
}

}  // namespace vantrigo::qt
