// The random user's eyes on the Windows program: what a user's own tools read
// of the running window from another process under the same desktop. The
// controls, the result line's full name and the input box's focus come from
// Microsoft Active Accessibility (oleacc, as a screen reader asks), the input
// text, its selection and the checks from the window texts and the controls'
// own messages, the caret from the thread's GUI facts, the clipboard as any
// Windows program reads it, the objects the program holds from the system
// (process_objects.h).
//
// Waits up to a minute for the window, prints its pid, then answers one
// command a line on standard input with one JSON line:
//   read       {"input","caret","anchor","mode","result","autocopy","input_focused"}
//              or {"gone":true} once the window is no more
//   clipboard  {"clipboard"}: its text, null while another program holds it open
//   objects    {"gdi","user","threads","private_bytes","working_set","peak_working_set"}
// Each message to the program waits at most a second; one that does not
// come back says {"hung":true}.
#include <windows.h>

#include <oleacc.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "probe_support.h"
#include "process_objects.h"
#include "window/window_description.h"
#include "window/window_rules.h"

namespace {

namespace window = vantrigo::window;
using vantrigo::probe::utf8;

constexpr UINT kPatienceMs = 1000;
constexpr auto kModeButtons = static_cast<std::size_t>(std::count_if(
    window::kControls.begin(), window::kControls.end(), [](const window::ControlEntry& entry) {
        return entry.control == window::Control::ModeButton;
    }));

std::wstring wide(std::string_view text) {
    const int size = static_cast<int>(text.size());
    const int needed = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(needed), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, out.data(), needed);
    return out;
}

std::string json(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

struct Hung {};

// A message to the program's window that may not come back.
LRESULT ask(HWND control, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    DWORD_PTR result = 0;
    if (SendMessageTimeoutW(control, message, wParam, lParam, SMTO_ABORTIFHUNG, kPatienceMs,
                            &result) == 0) {
        if (!IsWindow(control)) return 0;
        throw Hung{};
    }
    return static_cast<LRESULT>(result);
}

std::wstring windowText(HWND control) {
    const auto length = static_cast<std::size_t>(ask(control, WM_GETTEXTLENGTH));
    std::wstring text(length + 1, L'\0');
    const auto got = static_cast<std::size_t>(
        ask(control, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data())));
    text.resize(std::min(got, length));
    return text;
}

// One control as assistive technology sees it.
struct Control {
    HWND handle = nullptr;
    IAccessible* object = nullptr;
    const window::ControlEntry* entry = nullptr;

    std::wstring name() const {
        VARIANT self{};
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        BSTR name = nullptr;
        if (FAILED(object->get_accName(self, &name)) || name == nullptr) return {};
        std::wstring text(name, SysStringLen(name));
        SysFreeString(name);
        return text;
    }
    long state() const {
        VARIANT self{};
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        VARIANT state{};
        if (FAILED(object->get_accState(self, &state)) || state.vt != VT_I4) return 0;
        return state.lVal;
    }
    bool focused() const { return (state() & STATE_SYSTEM_FOCUSED) != 0; }
};

// Wine's accessible buttons tell no check: the button itself does.
bool checked(const Control& button) { return ask(button.handle, BM_GETCHECK) == BST_CHECKED; }

class Reader {
public:
    bool find() {
        const std::wstring title = wide(window::kTitle);
        for (int tries = 0; tries < 600 && main_ == nullptr; ++tries) {
            main_ = FindWindowW(nullptr, title.c_str());
            if (main_ == nullptr) Sleep(100);
        }
        if (main_ == nullptr) return false;
        thread_ = GetWindowThreadProcessId(main_, &pid_);
        // The controls are all there once the window shows.
        for (int tries = 0; tries < 600 && !IsWindowVisible(main_); ++tries) Sleep(100);
        EnumChildWindows(main_, &Reader::addControl, reinterpret_cast<LPARAM>(this));
        return input_.object != nullptr && result_.object != nullptr &&
               autoCopy_.object != nullptr && modes_.size() == kModeButtons;
    }
    DWORD pid() const { return pid_; }

    std::string read() {
        if (!IsWindow(main_)) return R"({"gone":true})";
        try {
            const std::wstring input = windowText(input_.handle);
            const auto selection = static_cast<DWORD>(ask(input_.handle, EM_GETSEL));
            const int start = LOWORD(selection);
            const int end = HIWORD(selection);
            int caret = end;
            int anchor = start;
            GUITHREADINFO gui{};
            gui.cbSize = sizeof gui;
            if (start != end && GetGUIThreadInfo(thread_, &gui) && gui.hwndCaret == input_.handle) {
                const auto at = static_cast<DWORD>(ask(input_.handle, EM_POSFROMCHAR, start));
                if (static_cast<short>(LOWORD(at)) == gui.rcCaret.left) std::swap(caret, anchor);
            }
            int mode = 0;
            for (const Control& button : modes_) {
                if (checked(button)) mode = static_cast<int>(button.entry->mode);
            }
            const std::string name = utf8(result_.name());
            const auto separator = name.find(window::kResultNameSeparator);
            const std::string result =
                separator == std::string::npos
                    ? std::string()
                    : name.substr(separator + window::kResultNameSeparator.size());
            std::string out = "{\"input\":" + json(utf8(input));
            out += ",\"caret\":" + std::to_string(caret);
            out += ",\"anchor\":" + std::to_string(anchor);
            out += ",\"mode\":" + std::to_string(mode);
            out += ",\"result\":" + json(result);
            out += std::string(",\"autocopy\":") + (checked(autoCopy_) ? "true" : "false");
            out += std::string(",\"input_focused\":") + (input_.focused() ? "true" : "false");
            return out + "}";
        } catch (const Hung&) {
            return R"({"hung":true})";
        }
    }

    // The clipboard's text as a Windows program reads it; null while another
    // program holds the clipboard open.
    static std::string clipboard() {
        for (int tries = 0; tries < 20; ++tries) {
            if (OpenClipboard(nullptr)) {
                std::wstring text;
                if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
                    if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
                        text = chars;
                        GlobalUnlock(data);
                    }
                }
                CloseClipboard();
                return "{\"clipboard\":" + json(utf8(text)) + "}";
            }
            Sleep(10);
        }
        return R"({"clipboard":null})";
    }

    std::string objects() const {
        const vantrigo::testing::ProcessObjects held = vantrigo::testing::processObjects(pid_);
        return "{\"gdi\":" + std::to_string(held.gdi) + ",\"user\":" + std::to_string(held.user) +
               ",\"threads\":" + std::to_string(held.threads) +
               ",\"private_bytes\":" + std::to_string(held.privateBytes) +
               ",\"working_set\":" + std::to_string(held.workingSet) +
               ",\"peak_working_set\":" + std::to_string(held.peakWorkingSet) + "}";
    }

private:
    static BOOL CALLBACK addControl(HWND handle, LPARAM self) {
        reinterpret_cast<Reader*>(self)->add(handle);
        return TRUE;
    }

    void add(HWND handle) {
        Control control{handle};
        if (FAILED(AccessibleObjectFromWindow(handle, static_cast<DWORD>(OBJID_CLIENT),
                                              __uuidof(IAccessible),
                                              reinterpret_cast<void**>(&control.object)))) {
            return;
        }
        const std::string name = utf8(control.name());
        for (const window::ControlEntry& entry : window::kControls) {
            if (entry.control == window::Control::ResultLine
                    ? name.starts_with(window::accessibleName(entry))
                    : name == window::accessibleName(entry)) {
                control.entry = &entry;
                break;
            }
        }
        if (control.entry == nullptr) {
            control.object->Release();
            return;
        }
        switch (control.entry->control) {
            case window::Control::InputBox:
                input_ = control;
                break;
            case window::Control::ResultLine:
                result_ = control;
                break;
            case window::Control::AutoCopyBox:
                autoCopy_ = control;
                break;
            case window::Control::ModeButton:
                modes_.push_back(control);
                break;
            default:
                control.object->Release();
                break;
        }
    }

    HWND main_ = nullptr;
    DWORD pid_ = 0;
    DWORD thread_ = 0;
    Control input_;
    Control result_;
    Control autoCopy_;
    std::vector<Control> modes_;
};

}  // namespace

int main() {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    Reader reader;
    if (!reader.find()) {
        std::printf("{\"error\":\"no window, or not all its controls\"}\n");
        return 1;
    }
    std::printf("{\"pid\":%lu}\n", static_cast<unsigned long>(reader.pid()));
    std::fflush(stdout);
    std::string command;
    while (std::getline(std::cin, command)) {
        if (!command.empty() && command.back() == '\r') command.pop_back();
        if (command == "read") {
            std::printf("%s\n", reader.read().c_str());
        } else if (command == "clipboard") {
            std::printf("%s\n", Reader::clipboard().c_str());
        } else if (command == "objects") {
            std::printf("%s\n", reader.objects().c_str());
        } else if (command == "quit") {
            break;
        } else {
            std::printf("{\"error\":\"unknown command\"}\n");
        }
        std::fflush(stdout);
    }
    CoUninitialize();
    return 0;
}
