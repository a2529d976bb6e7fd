/*
 * Builds the main window and runs it. create registers the class and makes the window hidden, then
 * sizes and centres it at its DPI, sets its icons, and makes one child control for each
 * description entry, or a timer, with ids kFirstId plus the entry's index. handleMessage first
 * lets focus_ answer, then turns control notifications, timer ticks and posted messages into
 * ShellEvents calls, while keeping the colours, background, dragging, DPI changes and the fixed
 * frame. preTranslate takes Enter before dispatch, both in runMessageLoop and, through a
 * WH_MSGFILTER hook, in dialog-box modal loops on the same thread. built_ holds back events until
 * create has finished, and is cleared when the window is gone.
 */
#include "win32/window_shell.h"

#include "win32/dpi.h"
#include "win32/resource_ids.h"
#include "win32/text_codec.h"
#include "window/window_rules.h"

namespace vantrigo::win32 {

namespace {

using window::Control;

constexpr wchar_t kWindowClass[] = L"VantrigoWindow";

// Minimise and close, no maximise, and a frame that cannot be resized.
constexpr DWORD kWindowStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

// A control's id, and a timer's, is its place in the description after this.
constexpr int kFirstId = 100;

// Entry 0 gets id 100 and entry 5 gets id 105; entryOfId maps an id back to its entry.
int idOf(std::size_t index) { return kFirstId + static_cast<int>(index); }

// Posted by WindowShell::post; WM_USER + 1 is the focus keeper's.
constexpr UINT kPostedMessage = WM_USER + 2;

// The one shell whose keyboard rules a modal loop of this thread applies.
thread_local WindowShell* modalLoopShell = nullptr;

// GetKeyState's high bit is set while the key is down, as of the message now being handled.
bool isDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }

}  // namespace

WindowShell::WindowShell(ShellEvents& events) : events_(events) {}

WindowShell::~WindowShell() {
    // The hook goes first, and the thread's pointer is cleared only if it still names this shell.
    // DestroyWindow then runs the WM_DESTROY and WM_NCDESTROY handling below on this still-live
    // object, and the icons the window held go last.
    if (modalLoopHook_ != nullptr) UnhookWindowsHookEx(modalLoopHook_);
    if (modalLoopShell == this) modalLoopShell = nullptr;
    if (window_ != nullptr) DestroyWindow(window_);
    if (bigIcon_ != nullptr) DestroyIcon(bigIcon_);
    if (smallIcon_ != nullptr) DestroyIcon(smallIcon_);
}

bool WindowShell::create(HINSTANCE instance) {
    instance_ = instance;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kWindowClass;
    // A class that is already registered in the process is reused rather than treated as a
    // failure.
    if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        return false;
    }

    // Hidden, at the primary screen's corner: its DPI is the primary
    // monitor's, which sizes and centres the window.
    const std::wstring title = fromUtf8(window::kTitle);
    // this is passed as the creation parameter, which windowProc stores at WM_NCCREATE, so
    // messages sent during creation already reach handleMessage, with built_ still false.
    window_ = CreateWindowExW(0, kWindowClass, title.c_str(), kWindowStyle, 0, 0,
                              window::kOuterSize.width, window::kOuterSize.height, nullptr, nullptr,
                              instance, this);
    if (window_ == nullptr) return false;
    // The looks are made once the window exists, because their DPI is the window's.
    looks_ = std::make_unique<LooksResources>(windowDpi(window_));
    placeWindow();
    setIcons();
    // On failure the window still exists, but built_ stays false, so it raises no events; the
    // destructor destroys it.
    if (!createControls()) return false;

    // The hook gets this thread's dialog-box modal loop messages, such as those of a message box,
    // and hands them to preTranslate through modalLoopShell.
    modalLoopShell = this;
    modalLoopHook_ =
        SetWindowsHookExW(WH_MSGFILTER, modalLoopFilter, nullptr, GetCurrentThreadId());
    built_ = true;
    return true;
}

bool WindowShell::createControls() {
    // The third OptionButton argument is true for the first ModeButton of each run of consecutive
    // ones and false for the rest: a run of three gets true, false, false.
    bool previousWasModeButton = false;
    for (std::size_t index = 0; index < window::kControls.size(); ++index) {
        const window::ControlEntry& entry = window::kControls[index];
        std::unique_ptr<ChildControl> control;
        switch (entry.control) {
            case Control::CopyTimer:
            case Control::GuardTimer:
                // A timer is armed here at kTimerIntervalMs only when ShellEvents does not
                // schedule it itself. Either way it gets no child control, and continue skips the
                // rest of the loop.
                if (!events_.schedulesTimer(entry) &&
                    SetTimer(window_, static_cast<UINT_PTR>(idOf(index)), window::kTimerIntervalMs,
                             nullptr) == 0) {
                    return false;
                }
                continue;
            case Control::AutoCopyBox: {
                auto box = std::make_unique<OptionButton>(entry, OptionButton::Kind::Check, true);
                autoCopyBox_ = box.get();
                control = std::move(box);
                break;
            }
            case Control::ModeButton: {
                auto button = std::make_unique<OptionButton>(entry, OptionButton::Kind::Option,
                                                             !previousWasModeButton);
                modeButtons_[modeIndex(entry.mode)] = button.get();
                control = std::move(button);
                break;
            }
            case Control::AboutButton:
            case Control::InstructionsButton: {
                auto button = std::make_unique<PushButton>(entry);
                pushButtons_.push_back(button.get());
                control = std::move(button);
                break;
            }
            case Control::ResultLine: {
                auto line = std::make_unique<ResultLine>(entry);
                resultLine_ = line.get();
                control = std::move(line);
                break;
            }
            case Control::ArrowLabel:
                control = std::make_unique<TextLabel>(entry);
                break;
            case Control::InputBox: {
                auto box = std::make_unique<InputBox>(
                    entry, [this](std::int32_t code) { return events_.onCharTyped(code); });
                inputBox_ = box.get();
                control = std::move(box);
                break;
            }
        }
        // Set after the switch, so a timer, which continues past this line, leaves the flag as the
        // control before it set it.
        previousWasModeButton = entry.control == Control::ModeButton;
        if (!control->create(window_, idOf(index), *looks_)) return false;
        // The button to check is looked up by the entry's mode in modeButtons_, which the
        // ModeButton case fills.
        if (window::startsChecked(entry)) modeButtons_[modeIndex(entry.mode)]->setChecked(true);
        controls_.push_back(std::move(control));
    }
    return true;
}

void WindowShell::placeWindow() {
    const unsigned dpi = looks_->dpi();
    const int width = scaled(window::kOuterSize.width, dpi);
    const int height = scaled(window::kOuterSize.height, dpi);
    // Centred by the outer size on the primary screen, halves truncated.
    const int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    // For example, a 1920-pixel-wide screen and a 601-pixel width give left (1920 - 601) / 2 =
    // 659.
    const int top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    SetWindowPos(window_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void WindowShell::setIcons() {
    const unsigned dpi = looks_->dpi();
    const auto load = [this, dpi](int widthMetric, int heightMetric) {
        return static_cast<HICON>(LoadImageW(instance_, MAKEINTRESOURCEW(VANTRIGO_ICON_ID),
                                             IMAGE_ICON, systemMetric(widthMetric, dpi),
                                             systemMetric(heightMetric, dpi), LR_DEFAULTCOLOR));
    };
    // Loaded at the icon sizes the system metrics give for this DPI; a failed load hands the
    // window a null icon.
    HICON big = load(SM_CXICON, SM_CYICON);
    HICON small = load(SM_CXSMICON, SM_CYSMICON);
    SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
    // The old icons are destroyed only after the window has been given the new ones, so it never
    // holds a destroyed icon.
    if (bigIcon_ != nullptr) DestroyIcon(bigIcon_);
    if (smallIcon_ != nullptr) DestroyIcon(smallIcon_);
    bigIcon_ = big;
    smallIcon_ = small;
}

void WindowShell::show() {
    // The system applies the show command the program was started with
    // (STARTUPINFO) to the first ShowWindow, whatever it asks; the second
    // one undoes a start minimised, maximised or hidden.
    ShowWindow(window_, SW_SHOWNORMAL);
    if (IsIconic(window_) || IsZoomed(window_) || !IsWindowVisible(window_)) {
        ShowWindow(window_, SW_RESTORE);
    }
    // Centred again at the current DPI once the show commands have run.
    placeWindow();
    SetForegroundWindow(window_);
    UpdateWindow(window_);
}

bool WindowShell::armTimer(const window::ControlEntry& timer, unsigned milliseconds) {
    // The id is the one createControls used for the same entry, so WM_TIMER maps back to it;
    // setting an id that is already armed restarts it with the new interval.
    return SetTimer(window_, static_cast<UINT_PTR>(idOf(window::indexOf(timer))), milliseconds,
                    nullptr) != 0;
}

void WindowShell::stopTimer(const window::ControlEntry& timer) {
    // Stopping a timer that is not armed does nothing harmful.
    KillTimer(window_, static_cast<UINT_PTR>(idOf(window::indexOf(timer))));
}

// False when the message could not be queued; handleMessage answers it with onPosted.
bool WindowShell::post() { return PostMessageW(window_, kPostedMessage, 0, 0) != 0; }

void WindowShell::changeDpi(unsigned dpi, const RECT& suggested) {
    // The window moves to the system's suggested rectangle before the controls switch to the new
    // looks, and the old resources stay alive until every control has switched.
    auto looks = std::make_unique<LooksResources>(dpi);
    SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    for (const auto& control : controls_) control->applyLooks(*looks);
    // The controls hold the new fonts now; the old ones can go.
    looks_ = std::move(looks);
    setIcons();
    // The whole window is repainted, background included, with the new brushes.
    InvalidateRect(window_, nullptr, TRUE);
}

bool WindowShell::preTranslate(const MSG& message) {
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return false;
    if (message.wParam != VK_RETURN || window_ == nullptr) return false;
    // Only Enter key-downs aimed at this window or one of its children are taken; everything else
    // goes on to normal translation.
    if (message.hwnd != window_ && !IsChild(window_, message.hwnd)) return false;
    // Alt+Enter comes as a system key.
    const window::HeldModifiers held{
        .shift = isDown(VK_SHIFT),
        .control = isDown(VK_CONTROL),
        .alt = message.message == WM_SYSKEYDOWN || isDown(VK_MENU),
    };
    const ChildControl* focused = controlOf(GetFocus());
    // buttonForEnter picks the target from the held modifiers and the focused control's entry
    // (null when the focus is on no control of this shell), and accepts only push buttons that are
    // visible and enabled.
    const window::ControlEntry* button = window::buttonForEnter(
        held, focused != nullptr ? &focused->entry() : nullptr,
        [this](const window::ControlEntry& entry) {
            const PushButton* candidate = pushButtonOf(entry);
            return candidate != nullptr && IsWindowVisible(candidate->handle()) &&
                   IsWindowEnabled(candidate->handle());
        });
    if (button != nullptr) {
        if (const PushButton* target = pushButtonOf(*button)) target->raiseClick();
    }
    // Once taken, Enter is always consumed, even when no button was found, so the focused control
    // never receives it.
    return true;
}

const window::ControlEntry* WindowShell::entryOfId(WPARAM id) const {
    // The arithmetic is unsigned: id 103 gives index 3, while id 99 wraps to a huge index that
    // fails the bound check, just as an id beyond the table does.
    const auto index = static_cast<std::size_t>(id) - static_cast<std::size_t>(kFirstId);
    return index < window::kControls.size() ? &window::kControls[index] : nullptr;
}

// Linear search of the created controls; null for any handle not made here, such as the window
// itself.
ChildControl* WindowShell::controlOf(HWND control) const {
    for (const auto& candidate : controls_) {
        if (candidate->handle() == control) return candidate.get();
    }
    return nullptr;
}

// Matched by the entry's address, so the entry given must be the very one in window::kControls,
// not a copy.
PushButton* WindowShell::pushButtonOf(const window::ControlEntry& entry) const {
    for (PushButton* button : pushButtons_) {
        if (&button->entry() == &entry) return button;
    }
    return nullptr;
}

LRESULT CALLBACK WindowShell::modalLoopFilter(int code, WPARAM wParam, LPARAM lParam) {
    // Returning TRUE tells the modal loop the message was handled, so it is not dispatched; other
    // codes and messages pass on down the hook chain.
    if (code == MSGF_DIALOGBOX && modalLoopShell != nullptr &&
        modalLoopShell->preTranslate(*reinterpret_cast<const MSG*>(lParam))) {
        return TRUE;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK WindowShell::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_NCCREATE is the first message that carries the creation parameter. Messages that arrive
    // before it, such as WM_GETMINMAXINFO, find no shell and go to DefWindowProc. focus_ is
    // attached here so that it sees the window's messages from the start.
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        auto* shell = static_cast<WindowShell*>(creation->lpCreateParams);
        shell->window_ = window;
        shell->focus_.attach(window);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(shell));
    }
    auto* shell = reinterpret_cast<WindowShell*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (shell == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    return shell->handleMessage(message, wParam, lParam);
}

LRESULT WindowShell::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // The focus keeper sees every message first; when it answers, nothing below runs.
    if (const std::optional<LRESULT> answer = focus_.onMessage(message, wParam, lParam)) {
        return *answer;
    }
    switch (message) {
        case WM_COMMAND: {
            const window::ControlEntry* entry = entryOfId(LOWORD(wParam));
            // Only control notifications count: lParam is the child's handle, and it is zero for
            // menu and accelerator commands. Nothing is raised before create has finished.
            if (!built_ || entry == nullptr || lParam == 0) break;
            const WORD notice = HIWORD(wParam);
            if (entry->control == Control::InputBox) {
                // A change counts only when the box is not quiet and takeChange reports one.
                if (notice == EN_CHANGE && !inputBox_->isQuiet() && inputBox_->takeChange()) {
                    events_.onInputChanged();
                }
            } else if (notice == BN_CLICKED) {
                events_.onClicked(*entry);
            }
            return 0;
        }
        case WM_TIMER:
            // wParam is the timer id, mapped back to its entry the same way a control id is.
            if (const window::ControlEntry* timer = entryOfId(wParam); built_ && timer != nullptr) {
                events_.onTick(*timer);
            }
            return 0;
        case kPostedMessage:
            events_.onPosted();
            return 0;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
            if (const ChildControl* control = controlOf(reinterpret_cast<HWND>(lParam));
                looks_ && control) {
                // Each child sets its colours on the DC; a null brush falls through to
                // DefWindowProc.
                if (HBRUSH brush = control->colourDc(reinterpret_cast<HDC>(wParam), *looks_)) {
                    return reinterpret_cast<LRESULT>(brush);
                }
            }
            break;
        case WM_ERASEBKGND: {
            if (!looks_) break;
            // Also asked by the transparent label for the part beneath it.
            RECT area{};
            GetClientRect(window_, &area);
            FillRect(reinterpret_cast<HDC>(wParam), &area, looks_->brush(window::kBackground));
            // Returning nonzero says the background has been erased.
            return 1;
        }
        case WM_LBUTTONDOWN:
            // A press on the window itself, outside its children, goes to startWindowMove and not
            // to DefWindowProc.
            startWindowMove(window_);
            return 0;
        case WM_SIZE:
            if (wParam == SIZE_MAXIMIZED) {
                // Asked by another program or the window manager: the frame
                // stays as it is.
                PostMessageW(window_, WM_SYSCOMMAND, SC_RESTORE, 0);
            }
            break;
        case WM_SYSCOMMAND:
            // The system uses the low four bits of a system command, so they are masked off before
            // comparing; a maximise is swallowed.
            if ((wParam & 0xFFF0) == SC_MAXIMIZE) return 0;
            break;
        case WM_GETMINMAXINFO: {
            // Were it maximised all the same, it would keep its size and place.
            auto* sizes = reinterpret_cast<MINMAXINFO*>(lParam);
            RECT place{};
            // Left as it is while minimised or maximised, when the window rectangle is not the
            // normal place.
            if (GetWindowRect(window_, &place) && !IsIconic(window_) && !IsZoomed(window_)) {
                sizes->ptMaxSize = {place.right - place.left, place.bottom - place.top};
                sizes->ptMaxPosition = {place.left, place.top};
            }
            return 0;
        }
        case WM_DPICHANGED:
            // The high word of wParam is the new vertical DPI, and lParam points to the rectangle
            // the system suggests for it.
            changeDpi(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_HELP:
            return TRUE;  // F1 does nothing
        case WM_DESTROY:
            // Every possible id is killed, armed or not, covering timers from both createControls
            // and armTimer; then the thread's message loop is told to end.
            for (std::size_t index = 0; index < window::kControls.size(); ++index) {
                KillTimer(window_, static_cast<UINT_PTR>(idOf(index)));
            }
            PostQuitMessage(0);
            return 0;
        case WM_NCDESTROY: {
            HWND ending = window_;
            // The user data is cleared and window_ reset, so later messages for this handle go
            // straight to DefWindowProc and the destructor does not destroy the window twice; the
            // saved handle serves the last DefWindowProc call.
            SetWindowLongPtrW(ending, GWLP_USERDATA, 0);
            window_ = nullptr;
            built_ = false;
            return DefWindowProcW(ending, message, wParam, lParam);
        }
        default:
            break;
    }
    // window_ is the same handle as windowProc's argument from WM_NCCREATE until WM_NCDESTROY.
    return DefWindowProcW(window_, message, wParam, lParam);
}

int runMessageLoop(WindowShell& shell) {
    MSG message{};
    while (true) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        // GetMessage returns 0 for WM_QUIT, whose wParam carries PostQuitMessage's code, here 0,
        // and -1 on error.
        if (got == 0) return static_cast<int>(message.wParam);
        if (got == -1) return -1;
        // An Enter that preTranslate took is neither translated nor dispatched.
        if (shell.preTranslate(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

}  // namespace vantrigo::win32
