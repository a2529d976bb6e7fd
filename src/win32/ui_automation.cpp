// windows.h goes before the other Windows headers, which need it.
#include <windows.h>

#include "win32/ui_automation.h"

#include <uiautomationcore.h>

#include "win32/accessibility.h"
#include "win32/com_support.h"
#include "win32/text_codec.h"

namespace vantrigo::win32 {

namespace {

// UI Automation's numbers that the headers of the oldest supported SDK lack.
constexpr LONG kRootObjectId = -25;  // UiaRootObjectId, asked with WM_GETOBJECT
// The ids of the properties GetPropertyValue answers, the control type and live setting it
// reports, and the event ids, notification kind and notification processing that announce raises.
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

    // Each pointer stays null when its function could not be found, and every caller checks its
    // own pointer before calling, so one missing function does not stop the others from being
    // used.
    ClientsAreListening clientsAreListening = nullptr;
    HostProviderFromHwnd hostProviderFromHwnd = nullptr;
    ReturnRawElementProvider returnRawElementProvider = nullptr;
    RaiseAutomationEvent raiseAutomationEvent = nullptr;
    RaiseNotificationEvent raiseNotificationEvent = nullptr;
    DisconnectProvider disconnectProvider = nullptr;
};

const Automation& automation() {
    // The table is filled on the first call through a function-local static, which C++ initialises
    // once even when several threads arrive together; every later call returns that same table.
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
    // The description entry is kept by reference, not copied, so it must outlive the provider.
    ResultLineProvider(HWND control, const window::ControlEntry& entry)
        : control_(control), entry_(entry) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (out == nullptr) return E_POINTER;
        // Only IUnknown and IRawElementProviderSimple are answered, both as the same pointer, with
        // a reference added for the caller.
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IRawElementProviderSimple)) {
            *out = static_cast<IRawElementProviderSimple*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }

    // The element is served from this process, and UI Automation is asked to call it according to
    // COM threading rules.
    HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* options) override {
        if (options == nullptr) return E_POINTER;
        *options = static_cast<ProviderOptions>(ProviderOptions_ServerSideProvider |
                                                ProviderOptions_UseComThreading);
        return S_OK;
    }
    // There are no control patterns: every pattern id gets a null provider with S_OK.
    HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID, IUnknown** provider) override {
        if (provider == nullptr) return E_POINTER;
        *provider = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID property, VARIANT* value) override {
        if (value == nullptr) return E_POINTER;
        // The VARIANT is emptied first, so any property not listed comes back as VT_EMPTY.
        clear(value);
        switch (property) {
            case kNamePropertyId:
                value->vt = VT_BSTR;
                // The name comes from the same function Active Accessibility uses, so both see the
                // same name; giveText's result is returned as it is, so a failed copy reports its
                // own error.
                return giveText(accessibleNameOf(control_, entry_), &value->bstrVal);
            case kAutomationIdPropertyId:
                value->vt = VT_BSTR;
                // The automation id is the description's control name, converted from UTF-8.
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
        // Without UiaHostProviderFromHwnd the host stays null and S_OK is still returned, so the
        // element then has no host-supplied properties.
        return uia.hostProviderFromHwnd != nullptr ? uia.hostProviderFromHwnd(control_, host)
                                                   : S_OK;
    }

private:
    // With a private destructor and ComObject as friend, only ComObject can end the object; it
    // cannot be deleted directly or made as a local.
    friend ComObject;
    ~ResultLineProvider() = default;

    HWND control_;
    const window::ControlEntry& entry_;
};

}  // namespace

// Destruction disconnects first, so UI Automation clients drop the provider before this element
// goes.
AutomationElement::~AutomationElement() { disconnect(); }

std::optional<LRESULT> AutomationElement::answerGetObject(WPARAM wParam, LPARAM lParam) {
    // WM_GETOBJECT also comes for other object ids; for those nothing is returned, and the caller
    // handles the message.
    if (static_cast<LONG>(lParam) != kRootObjectId) return std::nullopt;
    const Automation& uia = automation();
    // Nothing is answered without UiaReturnRawElementProvider or without ole(), whose
    // sysFreeString announce relies on.
    if (uia.returnRawElementProvider == nullptr || ole() == nullptr) return std::nullopt;
    // The provider is made on the first request and kept until disconnect; with nothrow, a failed
    // allocation leaves it null, and nothing is answered then.
    if (provider_ == nullptr) provider_ = new (std::nothrow) ResultLineProvider(control_, entry_);
    if (provider_ == nullptr) return std::nullopt;
    // UiaReturnRawElementProvider builds the LRESULT the message must return, from the same wParam
    // and lParam.
    return uia.returnRawElementProvider(control_, wParam, lParam, provider_);
}

bool AutomationElement::clientsListen() const {
    const Automation& uia = automation();
    // False until a client has asked (no provider yet), when UiaClientsAreListening is missing, or
    // when it reports no listener.
    return provider_ != nullptr && uia.clientsAreListening != nullptr && uia.clientsAreListening();
}

void AutomationElement::announce(std::wstring_view text) {
    // Passing clientsListen also ensures that provider_ is set for the raise calls below.
    if (!clientsListen()) return;
    const Automation& uia = automation();
    if (uia.raiseNotificationEvent != nullptr) {
        // Both strings start null, so the frees below are handed null rather than garbage when a
        // copy was not made; if either copy fails, no notification is raised.
        BSTR shown = nullptr;
        BSTR activity = nullptr;
        if (giveText(text, &shown) == S_OK && giveText(kResultActivity, &activity) == S_OK) {
            // The notification is an action-completed one, processed as most-recent, under
            // kResultActivity.
            uia.raiseNotificationEvent(provider_, kNotificationKindActionCompleted,
                                       kNotificationProcessingMostRecent, shown, activity);
        }
        ole()->sysFreeString(shown);
        ole()->sysFreeString(activity);
    } else if (uia.raiseAutomationEvent != nullptr) {
        // Without UiaRaiseNotificationEvent, only the live region change is raised, which carries
        // no text: clients must read it from the element.
        uia.raiseAutomationEvent(provider_, kLiveRegionChangedEventId);
    }
}

void AutomationElement::disconnect() {
    // A second disconnect, or one before any client asked, does nothing.
    if (provider_ == nullptr) return;
    const Automation& uia = automation();
    if (uia.returnRawElementProvider != nullptr) {
        // UiaReturnRawElementProvider with zeros and no provider tells UI Automation the window is
        // going. This is done before UiaDisconnectProvider makes clients drop the provider, and
        // before this element releases its own reference.
        uia.returnRawElementProvider(control_, 0, 0, nullptr);
    }
    if (uia.disconnectProvider != nullptr) uia.disconnectProvider(provider_);
    provider_->Release();
    // Reset so that a later WM_GETOBJECT would make a fresh provider.
    provider_ = nullptr;
}

}  // namespace vantrigo::win32
