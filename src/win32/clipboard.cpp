/*
 * Writes Unicode text to the clipboard and tracks whether a copy made here is still there.
 * setClipboardText fills a movable global block and hands it to the clipboard.
 * ClipboardCopier::put records the owner, text and clipboard sequence number of a successful copy,
 * and holds compares them with the clipboard's present owner and sequence number. watch makes one
 * message-only listener window that points back at the copier. Its WM_CLIPBOARDUPDATE handler
 * calls the callback unless the clipboard still holds the copier's own copy.
 */
#include "win32/clipboard.h"

#include <cstring>
#include <utility>

namespace vantrigo::win32 {

namespace {

constexpr wchar_t kListenerClass[] = L"VantrigoClipboardListener";

}  // namespace

bool setClipboardText(HWND owner, std::wstring_view text) {
    if (!OpenClipboard(owner)) return false;
    EmptyClipboard();
    bool placed = false;
    // One wchar_t more than the text, for the terminating zero that GMEM_ZEROINIT already
    // supplies: for 3 characters, 8 bytes, of which the memcpy fills 6.
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes)) {
        if (void* target = GlobalLock(block)) {
            // With empty text nothing is copied, and the zeroed block alone is an empty,
            // terminated string.
            if (!text.empty()) std::memcpy(target, text.data(), text.size() * sizeof(wchar_t));
            GlobalUnlock(block);
            placed = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
        }
        // The clipboard owns the block only once it took it.
        if (!placed) GlobalFree(block);
    }
    // Reached on every path after a successful open, also when allocation failed and the clipboard
    // is left emptied.
    CloseClipboard();
    return placed;
}

ClipboardCopier::~ClipboardCopier() {
    if (listener_ == nullptr) return;
    RemoveClipboardFormatListener(listener_);
    DestroyWindow(listener_);
}

bool ClipboardCopier::holds(HWND owner, std::wstring_view text) const {
    // The sequence number changes with every clipboard change, so any change since put makes this
    // false, even one that puts the same owner and text back.
    return placed_ && owner_ == owner && text_ == text && GetClipboardOwner() == owner &&
           GetClipboardSequenceNumber() == sequence_;
}

bool ClipboardCopier::put(HWND owner, std::wstring_view text) {
    // A failed put clears placed_, so holds answers false from then on, even for an earlier copy.
    placed_ = setClipboardText(owner, text);
    if (!placed_) return false;
    owner_ = owner;
    text_.assign(text);
    // Read right after the copy, so it is the number the copy itself produced.
    sequence_ = GetClipboardSequenceNumber();
    return true;
}

void ClipboardCopier::watch(std::function<void()> taken) {
    // The callback is replaced on every call, but the listener window is made only once.
    taken_ = std::move(taken);
    if (listener_ != nullptr) return;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW listenerClass{};
    listenerClass.cbSize = sizeof listenerClass;
    listenerClass.lpfnWndProc = listenerProc;
    listenerClass.hInstance = instance;
    listenerClass.lpszClassName = kListenerClass;
    // A second copier in the process finds the class already registered, which is not an error.
    if (RegisterClassExW(&listenerClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        return;
    }
    listener_ = CreateWindowExW(0, kListenerClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                instance, nullptr);
    if (listener_ == nullptr) return;
    // listenerProc finds the copier through this pointer, so the copier must stay at this address
    // while the listener exists.
    SetWindowLongPtrW(listener_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    AddClipboardFormatListener(listener_);
}

LRESULT CALLBACK ClipboardCopier::listenerProc(HWND window, UINT message, WPARAM wParam,
                                               LPARAM lParam) {
    if (message == WM_CLIPBOARDUPDATE) {
        auto* copier = reinterpret_cast<ClipboardCopier*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        // Our own copy is announced as well.
        if (copier != nullptr && copier->taken_ &&
            !(copier->placed_ && copier->holds(copier->owner_, copier->text_))) {
            copier->taken_();
        }
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace vantrigo::win32
