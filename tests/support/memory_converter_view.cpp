/*
 * Edits to the in-memory input text run the controller's onInputChanged once the text has changed.
 * Typed characters pass the controller's filter first, and a byte limit, when set, caps what
 * typing and pasting add.
 */
#include "support/memory_converter_view.h"

#include <algorithm>
#include <limits>

#include "primitives/primitives.h"
#include "support/literal_primitives.h"

namespace vantrigo {

void MemoryConverterView::setInputText(std::string_view text) {
    input_ = asText(text);
    controller_.onInputChanged();
}

void MemoryConverterView::clickMode(ConversionMode mode) {
    checked_ = mode;
    controller_.onModeClicked();
}

CharVerdict MemoryConverterView::typeCharacter(std::int32_t code) {
    const CharVerdict verdict = controller_.onCharTyped(code);
    // A refused character changes nothing, and the controller hears of no change.
    if (verdict == CharVerdict::Refuse) return verdict;
    if (code == kBackspaceCode) {
        if (!input_.empty()) userEdit(input_.substr(0, input_.size() - 1));
    } else if (room() > 0) {
        // Only ASCII codes pass the filter, so the character is one byte.
        userEdit(input_ + charFromCode(code));
    }
    return verdict;
}

void MemoryConverterView::paste(std::string_view text) {
    // Cuts the paste to the room left: with limit 5 and "abc" held, "wxyz" adds only "wx".
    text = asText(text).substr(0, room());
    if (!text.empty()) userEdit(input_ + std::string(text));
}

void MemoryConverterView::clearInput() {
    if (!input_.empty()) userEdit({});
}

void MemoryConverterView::userEdit(std::string text) {
    input_ = std::move(text);
    controller_.onInputChanged();
}

std::size_t MemoryConverterView::room() const {
    // With no limit set, room is the largest size_t, so a paste is kept whole.
    if (!lengthLimit_) return std::numeric_limits<std::size_t>::max();
    // A negative limit counts as zero, leaving no room.
    const auto limit = static_cast<std::size_t>(std::max(*lengthLimit_, 0));
    return limit > input_.size() ? limit - input_.size() : 0;
}

}  // namespace vantrigo
