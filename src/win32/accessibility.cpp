// windows.h goes before the other Windows headers, which need it.
#include <windows.h>

#include "win32/accessibility.h"

#include <oleacc.h>

#include <string>

#include "win32/com_support.h"
#include "win32/text_codec.h"
#include "window/window_rules.h"

namespace vantrigo::win32 {

namespace {

using window::Control;

// The system's object for a control's window, with the name, role and value
// of the description's control in place of the ones the system would guess.
// It holds the window's handle and the description's entry, never the
// control's object: a client may keep it after the window is gone, when the
// system's object answers for it.
class ControlAccessible final : public ComObject<ControlAccessible, IAccessible, IOleWindow> {
public:
    // Takes over one reference to system, released in the destructor; entry_ is a reference, so
    // the entry must outlive every client's hold on the object.
    ControlAccessible(HWND control, const window::ControlEntry& entry, IAccessible* system)
        : control_(control), entry_(entry), system_(system) {}

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (out == nullptr) return E_POINTER;
        // IUnknown and IDispatch both map to the IAccessible base, so each query for IUnknown
        // returns the same pointer, as COM identity requires; a successful query adds a reference
        // for the caller.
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
        // No type information is offered, which is why GetTypeInfo, GetIDsOfNames and Invoke
        // return E_NOTIMPL.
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
        // Only the object itself gets the description's name, rebuilt from the window's current
        // text on every call so that it follows changes to the text; children go to the system's
        // object.
        if (!isSelf(child)) return system_->get_accName(child, name);
        return giveText(accessibleNameOf(control_, entry_), name);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        // Kinds with no role of their own (0) keep the system's role; the null check sits only on
        // this path, since forwarded calls leave it to the system's object.
        const long own = accessibleRole(entry_.control);
        if (!isSelf(child) || own == 0) return system_->get_accRole(child, role);
        if (role == nullptr) return E_POINTER;
        clear(role);
        role->vt = VT_I4;
        role->lVal = own;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        // Only the result line reports its window text as its value; every other control keeps the
        // system's value.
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
    // The name comes from the description, so clients cannot set it; values go to the system's
    // object.
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return system_->put_accValue(child, value);
    }

private:
    friend ComObject;
    // Private, with ComObject as friend, so only ComObject can destroy the object; it drops the
    // reference to the system's object taken over at construction.
    ~ControlAccessible() { system_->Release(); }

    HWND control_;
    const window::ControlEntry& entry_;
    IAccessible* system_;
};

}  // namespace

// The window's text goes through UTF-8 because window::accessibleName works on UTF-8; the name
// comes back as a wide string.
std::wstring accessibleNameOf(HWND control, const window::ControlEntry& entry) {
    return fromUtf8(window::accessibleName(entry, toUtf8(windowText(control))));
}

long accessibleRole(Control control) {
    switch (control) {
        case Control::ResultLine:
            return ROLE_SYSTEM_STATUSBAR;
        case Control::ArrowLabel:
            return ROLE_SYSTEM_STATICTEXT;
        // Every other kind gets 0, which get_accRole reads as the system's own role.
        default:
            return 0;
    }
}

std::optional<LRESULT> answerGetObject(HWND control, const window::ControlEntry& entry,
                                       WPARAM wParam, LPARAM lParam) {
    // Only the client object is answered, compared after narrowing lParam to LONG so that only its
    // low 32 bits decide; for other ids nothing is returned and the system answers.
    if (static_cast<LONG>(lParam) != OBJID_CLIENT) return std::nullopt;
    const Ole* com = ole();
    // Without COM support there is no answer, and the system answers on its own.
    if (com == nullptr) return std::nullopt;
    IAccessible* system = nullptr;
    // The system's standard object for the client area, which the wrapper forwards most calls to.
    if (FAILED(com->createStdAccessibleObject(control, OBJID_CLIENT, __uuidof(IAccessible),
                                              reinterpret_cast<void**>(&system)))) {
        return std::nullopt;
    }
    // nothrow new keeps an allocation failure from throwing out of a window message; on failure
    // the system object, not yet owned by a wrapper, is released here.
    auto* object = new (std::nothrow) ControlAccessible(control, entry, system);
    if (object == nullptr) {
        system->Release();
        return std::nullopt;
    }
    // The answer is built from the IAccessible base, the same pointer that QueryInterface hands
    // out for IUnknown.
    const LRESULT answer =
        com->lresultFromObject(__uuidof(IAccessible), wParam, static_cast<IAccessible*>(object));
    // Drops this function's hold once the object is handed over; the object lives on only through
    // references taken while building the answer.
    object->Release();
    return answer;
}

}  // namespace vantrigo::win32
