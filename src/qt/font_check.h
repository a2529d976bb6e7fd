// Whether the machine has a font for the window's captions. A build from
// source needs no Chinese font to build or start, and without one every
// caption is a row of boxes that nothing explains.
#pragma once

namespace vantrigo::qt {

// Whether every character of every caption the window shows is drawn by a
// glyph of its control's font or of a font Qt falls back to, as the window
// draws it. Lays the captions out once: some 40 characters, in the fonts the
// window loads anyway.
bool fontsDrawEveryCaption();

}  // namespace vantrigo::qt
