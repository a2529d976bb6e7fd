// What the objects handed to assistive technology (accessibility.h,
// ui_automation.h) need of COM: system functions looked up on first use,
// BSTR and VARIANT helpers and one reference count for a COM object.
#pragma once

#include <windows.h>

#include <oleacc.h>

#include <string>
#include <string_view>

namespace vantrigo::win32 {

// A function of a system library, which is loaded from the system's folder
// on first use and stays; null where the system lacks it. Nothing of COM or
// of assistive technology is loaded when the program starts.
template <typename Function>
Function systemFunction(const wchar_t* library, const char* name) {
    HMODULE module = GetModuleHandleW(library);
    if (module == nullptr) {
        module = LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        // Windows 7 without the update that brought the flag: the usual search.
        if (module == nullptr && GetLastError() == ERROR_INVALID_PARAMETER) {
            module = LoadLibraryW(library);
        }
    }
    if (module == nullptr) return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// What the objects handed to assistive technology need of COM and oleacc.
struct Ole {
    decltype(&CoInitializeEx) coInitializeEx =
        systemFunction<decltype(&CoInitializeEx)>(L"ole32.dll", "CoInitializeEx");
    decltype(&CreateStdAccessibleObject) createStdAccessibleObject =
        systemFunction<decltype(&CreateStdAccessibleObject)>(L"oleacc.dll",
                                                             "CreateStdAccessibleObject");
    decltype(&LresultFromObject) lresultFromObject =
        systemFunction<decltype(&LresultFromObject)>(L"oleacc.dll", "LresultFromObject");
    decltype(&SysAllocStringLen) sysAllocStringLen =
        systemFunction<decltype(&SysAllocStringLen)>(L"oleaut32.dll", "SysAllocStringLen");
    decltype(&SysFreeString) sysFreeString =
        systemFunction<decltype(&SysFreeString)>(L"oleaut32.dll", "SysFreeString");

    bool complete() const {
        return coInitializeEx != nullptr && createStdAccessibleObject != nullptr &&
               lresultFromObject != nullptr && sysAllocStringLen != nullptr &&
               sysFreeString != nullptr;
    }
};

// Loaded when an assistive technology first asks, with COM for this thread:
// the objects handed out are marshalled through it. Both stay for the
// thread's life, which is the program's. Null when something is missing.
const Ole* ole();

// The window's text, as GetWindowText gives it.
std::wstring windowText(HWND window);

// Whether the child id names the object itself.
bool isSelf(const VARIANT& child);

// A BSTR copy of the text; only for the objects ole() made possible.
HRESULT giveText(std::wstring_view text, BSTR* out);

// An empty VARIANT.
void clear(VARIANT* value);

// IUnknown's reference count for OBJECT, which derives from this with the
// INTERFACES it implements: one count for all of them, and OBJECT deleted
// when it reaches zero. Objects start with the caller's one reference.
template <typename Object, typename... Interfaces>
class ComObject : public Interfaces... {
public:
    ULONG STDMETHODCALLTYPE AddRef() override {
        return static_cast<ULONG>(InterlockedIncrement(&references_));
    }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0) delete static_cast<Object*>(this);
        return static_cast<ULONG>(left);
    }

protected:
    ComObject() = default;
    ~ComObject() = default;

private:
    LONG references_ = 1;
};

}  // namespace vantrigo::win32
