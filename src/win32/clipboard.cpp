#include "win32/clipboard.h"

#include <cstring>

namespace vantrigo::win32 {

bool setClipboardText(HWND owner, std::wstring_view text) {
    if (!OpenClipboard(owner)) return false;
    EmptyClipboard();
    bool placed = false;
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes)) {
        if (void* target = GlobalLock(block)) {
            if (!text.empty()) std::memcpy(target, text.data(), text.size() * sizeof(wchar_t));
            GlobalUnlock(block);
            placed = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
        }
        // The clipboard owns the block only once it took it.
        if (!placed) GlobalFree(block);
    }
    CloseClipboard();
    return placed;
}

bool ClipboardCopier::stillHolds(HWND owner, std::wstring_view text) const {
    return placed_ && text_ == text && GetClipboardOwner() == owner &&
           GetClipboardSequenceNumber() == sequence_;
}

void ClipboardCopier::onCopyTick(HWND owner, bool autoCopyOn, std::wstring_view resultText) {
    if (!autoCopyOn || stillHolds(owner, resultText)) return;
    placed_ = setClipboardText(owner, resultText);
    if (!placed_) return;
    text_.assign(resultText);
    sequence_ = GetClipboardSequenceNumber();
}

}  // namespace vantrigo::win32
