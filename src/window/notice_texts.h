// The texts of the two notices the push buttons open, shown as they stand.
#pragma once

#include <string_view>

namespace vantrigo::window {

struct Notice {
    std::string_view title;
    std::string_view text;
};

inline constexpr Notice kInstructionsNotice{"说明：", "Vantrigo：方便进制的转换，可自动转换。"};
// Four spaces before the date and two after it belong to the text.
inline constexpr Notice kAboutNotice{"关于：", "作者：Tolvasen    2013－6－23  "};

}  // namespace vantrigo::window
