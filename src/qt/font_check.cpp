#include "qt/font_check.h"

#include <QFont>
#include <QGlyphRun>
#include <QString>
#include <QTextLayout>

#include <algorithm>

#include "qt/text_codec.h"
#include "qt/window_looks.h"
#include "window/window_description.h"

namespace vantrigo::qt {
namespace {

// Glyph 0 is a font's "missing" glyph, the box, in every font format Qt
// reads; Qt gives it where neither the font nor any fallback has the
// character.
constexpr quint32 kMissingGlyph = 0;

bool drawsEveryCharacter(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    return std::none_of(runs.cbegin(), runs.cend(), [](const QGlyphRun& run) {
        return run.glyphIndexes().contains(kMissingGlyph);
    });
}

}  // namespace

bool fontsDrawEveryCaption() {
    for (const window::ControlEntry& entry : window::kControls) {
        const window::Looks* looks = window::looksOf(entry.control);
        if (looks == nullptr || entry.caption().empty()) continue;
        if (!drawsEveryCharacter(fromUtf8(entry.caption()), toQFont(looks->font))) return false;
    }
    return true;
}

}  // namespace vantrigo::qt
