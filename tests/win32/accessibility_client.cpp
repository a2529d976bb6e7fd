// A screen reader's view of the running program, for the end-to-end tests:
// what Microsoft Active Accessibility tells a client in another process,
// through oleacc as a screen reader asks it (AccessibleObjectFromWindow on the
// main window, AccessibleChildren, then each child's role, name and value),
// and the events it hears from the program (SetWinEventHook, out of
// context). Prints UTF-8, one line per fact.
//
//   accessibility_client tree
//       window ROLE | NAME
//       child ROLE | NAME | VALUE       one per control, in the window's order
//   accessibility_client listen FOLDER
//       Hooks the program's object events, writes the file FOLDER\ready once
//       it listens, and stops when the file FOLDER\stop exists (or after two
//       minutes). What it hears it writes to FOLDER\heard.txt as it hears it,
//       as a screen reader reads it at the time:
//       event KIND ROLE | NAME | VALUE   the object's, read when the event came
//       focus ROLE | NAME                 a focus event, with the focused object
//
//   accessibility_client uia
//       What a UI Automation client reads of the input box and the result
//       line (uiautomationcore's UiaNodeFromHandle and UiaGetPropertyValue):
//       uia CLASS | NAME | CONTROLTYPE | LIVESETTING | AUTOMATIONID
//
// KIND is namechange, valuechange or liveregion (EVENT_OBJECT_LIVEREGIONCHANGED).
// Exits 1 when the program's window is not there.
#include <windows.h>

#include <oleacc.h>

#include <cstdio>
#include <string>
#include <vector>

#include "probe_support.h"
#include "win32/accessibility.h"
#include "win32/text_codec.h"
#include "window/window_description.h"

namespace {

using vantrigo::probe::utf8;

// The roles the program's controls may have, as the tests name them.
const char* roleName(long role) {
    switch (role) {
        case ROLE_SYSTEM_WINDOW:
            return "window";
        case ROLE_SYSTEM_CLIENT:
            return "client";
        case ROLE_SYSTEM_PUSHBUTTON:
            return "pushbutton";
        case ROLE_SYSTEM_RADIOBUTTON:
            return "radiobutton";
        case ROLE_SYSTEM_CHECKBUTTON:
            return "checkbox";
        case ROLE_SYSTEM_TEXT:
            return "text";
        case ROLE_SYSTEM_STATICTEXT:
            return "statictext";
        case ROLE_SYSTEM_STATUSBAR:
            return "statusbar";
        default:
            return "other";
    }
}

std::wstring taken(BSTR text) {
    std::wstring copy = text != nullptr ? std::wstring(text, SysStringLen(text)) : L"";
    SysFreeString(text);
    return copy;
}

struct Facts {
    std::string role = "none";
    std::string name;
    std::string value;
};

Facts factsOf(IAccessible* object, long child) {
    Facts facts;
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = child;
    VARIANT role{};
    if (SUCCEEDED(object->get_accRole(self, &role)) && role.vt == VT_I4) {
        facts.role = roleName(role.lVal);
    }
    VariantClear(&role);
    BSTR text = nullptr;
    if (object->get_accName(self, &text) == S_OK) facts.name = utf8(taken(text));
    text = nullptr;
    if (object->get_accValue(self, &text) == S_OK) facts.value = utf8(taken(text));
    return facts;
}

HWND programWindow() {
    const std::wstring title = vantrigo::win32::fromUtf8(vantrigo::window::kTitle);
    return FindWindowW(nullptr, title.c_str());
}

// A child of the window is a window object standing for a control's window
// (Wine's tells no role of its own); what the control shows is that window's
// client object.
IAccessible* clientOf(IAccessible* object) {
    HWND window = nullptr;
    IAccessible* client = nullptr;
    if (SUCCEEDED(WindowFromAccessibleObject(object, &window)) && window != nullptr &&
        SUCCEEDED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                             __uuidof(IAccessible),
                                             reinterpret_cast<void**>(&client)))) {
        return client;
    }
    object->AddRef();
    return object;
}

int printTree() {
    HWND main = programWindow();
    if (main == nullptr) {
        std::printf("no window\n");
        return 1;
    }
    IAccessible* window = nullptr;
    if (FAILED(AccessibleObjectFromWindow(main, static_cast<DWORD>(OBJID_CLIENT),
                                          __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&window)))) {
        std::printf("no accessible object\n");
        return 1;
    }
    Facts own = factsOf(window, CHILDID_SELF);
    std::printf("window %s | %s\n", own.role.c_str(), own.name.c_str());
    long count = 0;
    window->get_accChildCount(&count);
    std::vector<VARIANT> children(static_cast<std::size_t>(count > 0 ? count : 0));
    long got = 0;
    if (count > 0) AccessibleChildren(window, 0, count, children.data(), &got);
    for (long i = 0; i < got; ++i) {
        VARIANT& child = children[static_cast<std::size_t>(i)];
        Facts facts;
        if (child.vt == VT_DISPATCH && child.pdispVal != nullptr) {
            IAccessible* object = nullptr;
            if (SUCCEEDED(child.pdispVal->QueryInterface(__uuidof(IAccessible),
                                                         reinterpret_cast<void**>(&object)))) {
                IAccessible* shown = clientOf(object);
                facts = factsOf(shown, CHILDID_SELF);
                shown->Release();
                object->Release();
            }
        } else if (child.vt == VT_I4) {
            facts = factsOf(window, child.lVal);
        }
        std::printf("child %s | %s | %s\n", facts.role.c_str(), facts.name.c_str(),
                    facts.value.c_str());
        VariantClear(&child);
    }
    window->Release();
    return 0;
}

FILE* heard = nullptr;

const char* kindOf(DWORD event) {
    switch (event) {
        case EVENT_OBJECT_NAMECHANGE:
            return "namechange";
        case EVENT_OBJECT_VALUECHANGE:
            return "valuechange";
        case vantrigo::win32::kLiveRegionChanged:
            return "liveregion";
        default:
            return nullptr;
    }
}

void CALLBACK onEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD,
                      DWORD) {
    IAccessible* accessible = nullptr;
    VARIANT which{};
    if (FAILED(AccessibleObjectFromEvent(window, static_cast<DWORD>(object),
                                         static_cast<DWORD>(child), &accessible, &which)) ||
        accessible == nullptr) {
        return;
    }
    const Facts facts = factsOf(accessible, which.vt == VT_I4 ? which.lVal : CHILDID_SELF);
    accessible->Release();
    VariantClear(&which);
    char line[512];
    if (event == EVENT_OBJECT_FOCUS) {
        std::snprintf(line, sizeof line, "focus %s | %s", facts.role.c_str(), facts.name.c_str());
    } else if (const char* kind = kindOf(event)) {
        std::snprintf(line, sizeof line, "event %s %s | %s | %s", kind, facts.role.c_str(),
                      facts.name.c_str(), facts.value.c_str());
    } else {
        return;
    }
    std::fprintf(heard, "%s\n", line);
    std::fflush(heard);
}

// UI Automation's client functions, looked up: the headers have no
// declaration of them.
struct UiaClient {
    using Node = void*;
    using NodeFromHandle = HRESULT(WINAPI*)(HWND, Node*);
    using GetPropertyValue = HRESULT(WINAPI*)(Node, int, VARIANT*);
    using NodeRelease = BOOL(WINAPI*)(Node);
    HMODULE library = LoadLibraryW(L"uiautomationcore.dll");
    NodeFromHandle nodeFromHandle = find<NodeFromHandle>("UiaNodeFromHandle");
    GetPropertyValue getPropertyValue = find<GetPropertyValue>("UiaGetPropertyValue");
    NodeRelease nodeRelease = find<NodeRelease>("UiaNodeRelease");

    template <typename Function>
    Function find(const char* name) const {
        return library == nullptr ? nullptr
                                  : reinterpret_cast<Function>(
                                        reinterpret_cast<void*>(GetProcAddress(library, name)));
    }
};

std::string uiaValue(const UiaClient& uia, UiaClient::Node node, int property) {
    VARIANT value{};
    if (FAILED(uia.getPropertyValue(node, property, &value))) return "?";
    std::string text;
    if (value.vt == VT_BSTR) {
        text = utf8(std::wstring_view(value.bstrVal, SysStringLen(value.bstrVal)));
    } else if (value.vt == VT_I4) {
        text = std::to_string(value.lVal);
    } else {
        text = "none";
    }
    VariantClear(&value);
    return text;
}

BOOL CALLBACK printUia(HWND control, LPARAM client) {
    const auto& uia = *reinterpret_cast<const UiaClient*>(client);
    const std::wstring kind = vantrigo::probe::classOf(control);
    if (kind != L"Edit" && kind != L"VantrigoTextLabel") return TRUE;
    UiaClient::Node node = nullptr;
    if (FAILED(uia.nodeFromHandle(control, &node)) || node == nullptr) {
        std::printf("uia %s | no node\n", utf8(kind).c_str());
        return TRUE;
    }
    // Name, ControlType, LiveSetting, AutomationId.
    std::printf("uia %s | %s | %s | %s | %s\n", utf8(kind).c_str(),
                uiaValue(uia, node, 30005).c_str(), uiaValue(uia, node, 30003).c_str(),
                uiaValue(uia, node, 30135).c_str(), uiaValue(uia, node, 30011).c_str());
    uia.nodeRelease(node);
    return TRUE;
}

int printUiaView() {
    HWND main = programWindow();
    if (main == nullptr) {
        std::printf("no window\n");
        return 1;
    }
    const UiaClient uia;
    if (uia.nodeFromHandle == nullptr || uia.getPropertyValue == nullptr ||
        uia.nodeRelease == nullptr) {
        std::printf("no UI Automation client\n");
        return 1;
    }
    EnumChildWindows(main, printUia, reinterpret_cast<LPARAM>(&uia));
    return 0;
}

bool exists(const wchar_t* path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

int listen(const std::wstring& folder) {
    HWND main = programWindow();
    if (main == nullptr) {
        std::printf("no window\n");
        return 1;
    }
    const std::wstring ready = folder + L"\\ready";
    const std::wstring stop = folder + L"\\stop";
    heard = _wfopen((folder + L"\\heard.txt").c_str(), L"w");
    if (heard == nullptr) {
        std::printf("cannot write into the folder\n");
        return 1;
    }
    DWORD process = 0;
    GetWindowThreadProcessId(main, &process);
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_FOCUS, vantrigo::win32::kLiveRegionChanged,
                                         nullptr, onEvent, process, 0, WINEVENT_OUTOFCONTEXT);
    if (hook == nullptr) {
        std::printf("no hook\n");
        return 1;
    }
    HANDLE file = CreateFileW(ready.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    // Out-of-context events come as messages of this thread.
    const DWORD until = GetTickCount() + 120000;
    while (!exists(stop.c_str()) && static_cast<LONG>(until - GetTickCount()) > 0) {
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
    UnhookWinEvent(hook);
    std::fclose(heard);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    CoInitialize(nullptr);
    int status = 2;
    const std::wstring action = argc > 1 ? argv[1] : L"";
    if (action == L"tree" && argc == 2) {
        status = printTree();
    } else if (action == L"uia" && argc == 2) {
        status = printUiaView();
    } else if (action == L"listen" && argc == 3) {
        status = listen(argv[2]);
    } else {
        std::printf("usage: accessibility_client tree | uia | listen FOLDER\n");
    }
    std::fflush(stdout);
    CoUninitialize();
    return status;
}
