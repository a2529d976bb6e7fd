/*
 * Registers one window class for all self-drawn labels and routes their messages through
 * labelProc, which reads the TextLabel back from the creation parameter kept in GWLP_USERDATA.
 * Each message goes to the object's beforeControl first; after that, hit testing and left presses
 * follow the press kind, and painting either fills the label or lets the parent show through
 * before drawing the text in the WM_SETFONT font. The resources pointer is stored, so the
 * LooksResources passed to create or applyLooks must outlive the label.
 */
#include "win32/text_label.h"

#include <uxtheme.h>

#include "win32/accessibility.h"
#include "win32/text_codec.h"

namespace vantrigo::win32 {

namespace {

constexpr wchar_t kLabelClass[] = L"VantrigoTextLabel";

// For a second label the class is already registered, and that failure counts as success.
bool registerLabelClass(WNDPROC proc) {
    WNDCLASSEXW labelClass{};
    labelClass.cbSize = sizeof labelClass;
    labelClass.lpfnWndProc = proc;
    labelClass.hInstance = GetModuleHandleW(nullptr);
    labelClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    labelClass.lpszClassName = kLabelClass;
    if (RegisterClassExW(&labelClass) != 0) return true;
    return GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

void startWindowMove(HWND child) {
    HWND top = GetAncestor(child, GA_ROOT);
    POINT pressed{};
    GetCursorPos(&pressed);
    // A tap is no move: the move starts once the pointer leaves the drag
    // rectangle with the button held. Started at once, a tap under a window
    // manager that takes over the move (Wine's) left the window following
    // the pointer until the next click.
    if (!DragDetect(child, pressed)) return;
    // The way already dragged is made good before the move goes on from here.
    POINT now{};
    // The window moves by the distance the pointer travelled during DragDetect: pressed at
    // (100,50) and now at (106,53), it moves 6 right and 3 down.
    GetCursorPos(&now);
    RECT place{};
    if (GetWindowRect(top, &place)) {
        SetWindowPos(top, nullptr, place.left + now.x - pressed.x, place.top + now.y - pressed.y, 0,
                     0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Capture is released so that the top window's caption move can take the mouse, starting from
    // the current pointer position.
    ReleaseCapture();
    SendMessageW(top, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(now.x, now.y));
}

// The left-press behaviour is read once, from the entry, at construction.
TextLabel::TextLabel(const window::ControlEntry& entry)
    : ChildControl(entry), press_(window::leftPressOn(entry.control)) {}

bool TextLabel::create(HWND parent, int id, const LooksResources& resources) {
    if (!registerLabelClass(labelProc)) return false;
    resources_ = &resources;
    const DWORD exStyle = looks().staticEdge ? WS_EX_STATICEDGE : 0;
    return createWindow(parent, id, exStyle, kLabelClass, fromUtf8(entry().caption()), 0,
                        resources);
}

void TextLabel::applyLooks(const LooksResources& resources) {
    resources_ = &resources;
    ChildControl::applyLooks(resources);
}

std::optional<LRESULT> TextLabel::beforeControl(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_GETOBJECT) return std::nullopt;
    return answerGetObject(handle(), entry(), wParam, lParam);
}

void TextLabel::paint() {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(handle(), &paint);
    if (dc == nullptr) return;
    RECT area{};
    GetClientRect(handle(), &area);
    if (looks().transparent) {
        // The parent paints its background under the label, which then
        // shows through wherever the text leaves it.
        DrawThemeParentBackground(handle(), dc, &area);
    } else if (resources_ != nullptr) {
        // When the looks give no background, the window's default background fills the label.
        FillRect(dc, &area, resources_->brush(looks().background.value_or(window::kBackground)));
    }
    const std::wstring shown = text();
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, toColorRef(looks().text.value_or(window::Rgb{})));
    // Without a WM_SETFONT font, the DC's default font draws the text and nothing needs restoring.
    HGDIOBJ previous = font_ != nullptr ? SelectObject(dc, font_) : nullptr;
    UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    format |= looks().alignment == window::Alignment::Centre ? DT_CENTER : DT_LEFT;
    DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &area, format);
    if (previous != nullptr) SelectObject(dc, previous);
    EndPaint(handle(), &paint);
}

LRESULT CALLBACK TextLabel::labelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    auto* label = reinterpret_cast<TextLabel*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (label == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    if (label->handle() == window) {
        if (const auto answer = label->beforeControl(message, wParam, lParam)) return *answer;
    }

    switch (message) {
        case WM_NCHITTEST:
            // HTTRANSPARENT passes the press on to the window beneath.
            if (label->press_ == window::LeftPress::PassesThrough) return HTTRANSPARENT;
            break;
        case WM_LBUTTONDOWN:
            if (label->press_ != window::LeftPress::MovesWindow) break;
            startWindowMove(window);
            return 0;
        case WM_ERASEBKGND:
            return 1;  // all of it is painted in WM_PAINT
        case WM_PAINT:
            if (label->handle() == window) {
                label->paint();
                return 0;
            }
            break;
        case WM_SETFONT:
            label->font_ = reinterpret_cast<HFONT>(wParam);
            // A nonzero low word of lParam asks for a redraw, as with the standard controls.
            if (LOWORD(lParam) != 0) InvalidateRect(window, nullptr, FALSE);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(label->font_);
        case WM_SETTEXT: {
            const LRESULT result = DefWindowProcW(window, message, wParam, lParam);
            // The default handler stores the text; invalidating has paint draw it.
            InvalidateRect(window, nullptr, FALSE);
            return result;
        }
        case WM_NCDESTROY:
            // Clearing the pointer sends any later messages for this handle down the default path
            // instead of to the object.
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            break;
        default:
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace vantrigo::win32
