// The result line: a filled label with the thin sunken edge, which the user
// cannot focus or select; a left press on it moves the window.
#pragma once

#include <string_view>

#include "win32/text_label.h"

namespace vantrigo::win32 {

class ResultLine final : public TextLabel {
public:
    using TextLabel::TextLabel;

    // Shows the result.
    void showResult(std::wstring_view text) { setText(text); }
};

}  // namespace vantrigo::win32
