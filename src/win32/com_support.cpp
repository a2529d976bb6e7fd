/*
 * Helpers for the COM objects given to assistive technology: a lazily built table of system
 * functions with COM initialised per thread, window text, and BSTR and VARIANT setup.
 */
#include "win32/com_support.h"

namespace vantrigo::win32 {

const Ole* ole() {
    static const Ole functions;
    if (!functions.complete()) return nullptr;
    // thread_local runs CoInitializeEx once for each calling thread, on its first call.
    thread_local const HRESULT initialised =
        functions.coInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    (void)initialised;
    return &functions;
}

std::wstring windowText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    if (length <= 0) return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(window, text.data(), length + 1);
    // Fewer characters may be copied than were counted; a failed copy leaves the text empty.
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

bool isSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

HRESULT giveText(std::wstring_view text, BSTR* out) {
    if (out == nullptr) return E_POINTER;
    *out = ole()->sysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

void clear(VARIANT* value) {
    *value = VARIANT{};
    value->vt = VT_EMPTY;
}

}  // namespace vantrigo::win32
