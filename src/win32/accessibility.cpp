// windows.h goes before the other Windows headers, which need it.
#include <windows.h>

#include "win32/accessibility.h"

#include <oleacc.h>
#include <uiautomationcore.h>

#include <string>

#include "win32/text_codec.h"
#include "window/window_rules.h"

namespace vantrigo::win32 {

namespace {

using window::Control;

// UI Automation's numbers that the headers of the oldest supported SDK lack.
constexpr LONG kRootObjectId = -25;  // UiaRootObjectId, asked with WM_GETOBJECT
constexpr int kNamePropertyId = 30005;
constexpr int kControlTypePropertyId = 30003;
constexpr int kIsKeyboardFocusablePropertyId = 30009;
constexpr int kAutomationIdPropertyId = 30011;
constexpr int kLiveSettingPropertyId = 30135;
constexpr int kStatusBarControlTypeId = 50017;
constexpr int kLiveRegionChangedEventId = 20024;
constexpr int kPolite = 1;
constexpr int kNotificationKindActionCompleted = 2;
constexpr int kNotificationProcessingMostRecent = 3;
// The activity a screen reader groups our announcements by.
constexpr wchar_t kResultActivity[] = L"Vantrigo.Result";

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
const Ole* ole() {
    static const Ole functions;
    if (!functions.complete()) return nullptr;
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
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

// The description's name for the control, with what its window shows now.
std::wstring nameOf(HWND control, const window::ControlEntry& entry) {
    return fromUtf8(window::accessibleName(entry, toUtf8(windowText(control))));
}

bool isSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// Only called by the objects ole() made possible.
HRESULT giveText(std::wstring_view text, BSTR* out) {
    if (out == nullptr) return E_POINTER;
    *out = ole()->sysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

void clear(VARIANT* value) {
    *value = VARIANT{};
    value->vt = VT_EMPTY;
}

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

// The system's object for a control's window, with the name, role and value
// of the description's control in place of the ones the system would guess.
// It holds the window's handle and the description's entry, never the
// control's object: a client may keep it after the window is gone, when the
// system's object answers for it.
class ControlAccessible final : public ComObject<ControlAccessible, IAccessible, IOleWindow> {
public:
    ControlAccessible(HWND control, const window::ControlEntry& entry, IAccessible* system)
        : control_(control), entry_(entry), system_(system) {}

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (out == nullptr) return E_POINTER;
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) ||
            iid == __uuidof(IAccessible)) {
            *out = static_cast<IAccessible*>(this);
        } else if (iid == __uuidof(IOleWindow)) {
            *out = static_cast<IOleWindow*>(this);
        } else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }

    // IDispatch: clients call IAccessible's methods directly.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (count == nullptr) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return E_NOTIMPL;
    }

    // IOleWindow: the window the object stands for.
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
        if (window == nullptr) return E_POINTER;
        *window = control_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IAccessible: the description's name, role and value; the rest is the
    // system's.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (!isSelf(child)) return system_->get_accName(child, name);
        return giveText(nameOf(control_, entry_), name);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        const long own = accessibleRole(entry_.control);
        if (!isSelf(child) || own == 0) return system_->get_accRole(child, role);
        if (role == nullptr) return E_POINTER;
        clear(role);
        role->vt = VT_I4;
        role->lVal = own;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        if (!isSelf(child) || entry_.control != Control::ResultLine) {
            return system_->get_accValue(child, value);
        }
        return giveText(windowText(control_), value);
    }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        return system_->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        return system_->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
        return system_->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
        return system_->get_accDescription(child, text);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        return system_->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* text) override {
        return system_->get_accHelp(child, text);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
        return system_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* text) override {
        return system_->get_accKeyboardShortcut(child, text);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
        return system_->get_accFocus(child);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
        return system_->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* text) override {
        return system_->get_accDefaultAction(child, text);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
        return system_->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT child) override {
        return system_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
        return system_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override {
        return system_->accHitTest(x, y, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return system_->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return system_->put_accValue(child, value);
    }

private:
    friend ComObject;
    ~ControlAccessible() { system_->Release(); }

    HWND control_;
    const window::ControlEntry& entry_;
    IAccessible* system_;
};

// uiautomationcore.dll's functions, looked up when a UI Automation client
// first asks; each is null where the system lacks it.
struct Automation {
    using ClientsAreListening = BOOL(WINAPI*)();
    using HostProviderFromHwnd = HRESULT(WINAPI*)(HWND, IRawElementProviderSimple**);
    using ReturnRawElementProvider = LRESULT(WINAPI*)(HWND, WPARAM, LPARAM,
                                                      IRawElementProviderSimple*);
    using RaiseAutomationEvent = HRESULT(WINAPI*)(IRawElementProviderSimple*, int);
    using RaiseNotificationEvent = HRESULT(WINAPI*)(IRawElementProviderSimple*, int, int, BSTR,
                                                    BSTR);
    using DisconnectProvider = HRESULT(WINAPI*)(IRawElementProviderSimple*);

    ClientsAreListening clientsAreListening = nullptr;
    HostProviderFromHwnd hostProviderFromHwnd = nullptr;
    ReturnRawElementProvider returnRawElementProvider = nullptr;
    RaiseAutomationEvent raiseAutomationEvent = nullptr;
    RaiseNotificationEvent raiseNotificationEvent = nullptr;
    DisconnectProvider disconnectProvider = nullptr;
};

const Automation& automation() {
    static const Automation functions = [] {
        constexpr wchar_t kLibrary[] = L"uiautomationcore.dll";
        Automation found;
        found.clientsAreListening =
            systemFunction<Automation::ClientsAreListening>(kLibrary, "UiaClientsAreListening");
        found.hostProviderFromHwnd =
            systemFunction<Automation::HostProviderFromHwnd>(kLibrary, "UiaHostProviderFromHwnd");
        found.returnRawElementProvider = systemFunction<Automation::ReturnRawElementProvider>(
            kLibrary, "UiaReturnRawElementProvider");
        found.raiseAutomationEvent =
            systemFunction<Automation::RaiseAutomationEvent>(kLibrary, "UiaRaiseAutomationEvent");
        found.raiseNotificationEvent = systemFunction<Automation::RaiseNotificationEvent>(
            kLibrary, "UiaRaiseNotificationEvent");
        found.disconnectProvider =
            systemFunction<Automation::DisconnectProvider>(kLibrary, "UiaDisconnectProvider");
        return found;
    }();
    return functions;
}

// The result line's UI Automation provider: a status bar under the
// description's name, a polite live region. The window's own element (its
// place, its process) is the host's.
class ResultLineProvider final : public ComObject<ResultLineProvider, IRawElementProviderSimple> {
public:
    ResultLineProvider(HWND control, const window::ControlEntry& entry)
        : control_(control), entry_(entry) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (out == nullptr) return E_POINTER;
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IRawElementProviderSimple)) {
            *out = static_cast<IRawElementProviderSimple*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }

    HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* options) override {
        if (options == nullptr) return E_POINTER;
        *options = static_cast<ProviderOptions>(ProviderOptions_ServerSideProvider |
                                                ProviderOptions_UseComThreading);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID, IUnknown** provider) override {
        if (provider == nullptr) return E_POINTER;
        *provider = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID property, VARIANT* value) override {
        if (value == nullptr) return E_POINTER;
        clear(value);
        switch (property) {
            case kNamePropertyId:
                value->vt = VT_BSTR;
                return giveText(nameOf(control_, entry_), &value->bstrVal);
            case kAutomationIdPropertyId:
                value->vt = VT_BSTR;
                return giveText(fromUtf8(entry_.controlName()), &value->bstrVal);
            case kControlTypePropertyId:
                value->vt = VT_I4;
                value->lVal = kStatusBarControlTypeId;
                return S_OK;
            case kLiveSettingPropertyId:
                value->vt = VT_I4;
                value->lVal = kPolite;
                return S_OK;
            case kIsKeyboardFocusablePropertyId:
                value->vt = VT_BOOL;
                value->boolVal = VARIANT_FALSE;
                return S_OK;
            default:
                return S_OK;  // empty: the host's value, or none
        }
    }
    HRESULT STDMETHODCALLTYPE
    get_HostRawElementProvider(IRawElementProviderSimple** host) override {
        if (host == nullptr) return E_POINTER;
        *host = nullptr;
        const Automation& uia = automation();
        return uia.hostProviderFromHwnd != nullptr ? uia.hostProviderFromHwnd(control_, host)
                                                   : S_OK;
    }

private:
    friend ComObject;
    ~ResultLineProvider() = default;

    HWND control_;
    const window::ControlEntry& entry_;
};

}  // namespace

long accessibleRole(Control control) {
    switch (control) {
        case Control::ResultLine:
            return ROLE_SYSTEM_STATUSBAR;
        case Control::ArrowLabel:
            return ROLE_SYSTEM_STATICTEXT;
        default:
            return 0;
    }
}

std::optional<LRESULT> answerGetObject(HWND control, const window::ControlEntry& entry,
                                       WPARAM wParam, LPARAM lParam) {
    if (static_cast<LONG>(lParam) != OBJID_CLIENT) return std::nullopt;
    const Ole* com = ole();
    if (com == nullptr) return std::nullopt;
    IAccessible* system = nullptr;
    if (FAILED(com->createStdAccessibleObject(control, OBJID_CLIENT, __uuidof(IAccessible),
                                              reinterpret_cast<void**>(&system)))) {
        return std::nullopt;
    }
    auto* object = new (std::nothrow) ControlAccessible(control, entry, system);
    if (object == nullptr) {
        system->Release();
        return std::nullopt;
    }
    const LRESULT answer =
        com->lresultFromObject(__uuidof(IAccessible), wParam, static_cast<IAccessible*>(object));
    object->Release();
    return answer;
}

AutomationElement::~AutomationElement() { disconnect(); }

std::optional<LRESULT> AutomationElement::answerGetObject(WPARAM wParam, LPARAM lParam) {
    if (static_cast<LONG>(lParam) != kRootObjectId) return std::nullopt;
    const Automation& uia = automation();
    if (uia.returnRawElementProvider == nullptr || ole() == nullptr) return std::nullopt;
    if (provider_ == nullptr) provider_ = new (std::nothrow) ResultLineProvider(control_, entry_);
    if (provider_ == nullptr) return std::nullopt;
    return uia.returnRawElementProvider(control_, wParam, lParam, provider_);
}

bool AutomationElement::clientsListen() const {
    const Automation& uia = automation();
    return provider_ != nullptr && uia.clientsAreListening != nullptr && uia.clientsAreListening();
}

void AutomationElement::announce(std::wstring_view text) {
    if (!clientsListen()) return;
    const Automation& uia = automation();
    if (uia.raiseNotificationEvent != nullptr) {
        BSTR shown = nullptr;
        BSTR activity = nullptr;
        if (giveText(text, &shown) == S_OK && giveText(kResultActivity, &activity) == S_OK) {
            uia.raiseNotificationEvent(provider_, kNotificationKindActionCompleted,
                                       kNotificationProcessingMostRecent, shown, activity);
        }
        ole()->sysFreeString(shown);
        ole()->sysFreeString(activity);
    } else if (uia.raiseAutomationEvent != nullptr) {
        uia.raiseAutomationEvent(provider_, kLiveRegionChangedEventId);
    }
}

void AutomationElement::disconnect() {
    if (provider_ == nullptr) return;
    const Automation& uia = automation();
    if (uia.returnRawElementProvider != nullptr) {
        uia.returnRawElementProvider(control_, 0, 0, nullptr);
    }
    if (uia.disconnectProvider != nullptr) uia.disconnectProvider(provider_);
    provider_->Release();
    provider_ = nullptr;
}

}  // namespace vantrigo::win32
