// Looks at the running program's windows from outside, for the end-to-end
// tests: what Windows itself says of them, which X cannot tell (the outer
// size, the focus, the checks and texts of the controls, the notices).
// Prints one line per fact, texts in UTF-8, and exits 1 when the main window
// is not there:
//   screen WIDTH HEIGHT
//   window LEFT TOP WIDTH HEIGHT          outer rectangle
//   client WIDTH HEIGHT
//   style HEX exstyle HEX
//   dpi DPI                               the screen's, which the window is drawn at
//   focus none | window | control ID
//   active yes | no                       whether it is the foreground window
//   control ID CLASS X Y WIDTH HEIGHT CHECKED STYLE EXSTYLE TEXT   (client coordinates)
//   notice X Y TITLE | TEXT    one per open message box of the program, with
//                              the middle of its button on the screen
//   noticelooks TITLE | icon ICON | buttons N | TEXT...   the same boxes: their
//                              icon (information, other or none) and buttons
// Other commands, each about the main window:
//   --version PROGRAM     the version resource of that file, as Explorer
//                         shows it: version FILEVERSION | ProductName | FileDescription
//   settext TEXT          sets the input box's text as another program would
//                         (WM_SETTEXT); its change notice follows
//   glyphs                for each control with a caption, whether it is drawn
//                         in the font the window makes for its kind at its
//                         DPI (window_looks.h), and whether that font has the
//                         caption's glyphs:
//                           glyphs CAPTION | FACE | missing N | match PERCENT
//                         PERCENT: of the caption's ink, drawn here in that
//                         font, how much the screen shows in the same place
//   noticeglyphs          for each open notice, whether its text is drawn with
//                         glyphs, not boxes: its text drawn here in the system's
//                         message font, or where that lacks a glyph in the font
//                         the window falls back to (window_looks.h), and how
//                         much of that ink the screen shows in the text's place:
//                           noticeglyphs TITLE | FACE | missing N | match PERCENT
//   shot FILE             the client area as the screen shows it, into FILE
//                         (a 24-bit BMP)
//   compare BASE SHOT DPI how much of SHOT, a shot at DPI, is alike BASE, a
//                         shot at 96 DPI, scaled: alike PERCENT
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "probe_support.h"
#include "win32/dpi.h"
#include "win32/text_codec.h"
#include "win32/window_looks.h"
#include "window/window_description.h"

namespace {

using namespace vantrigo::probe;
namespace window = vantrigo::window;

BOOL CALLBACK printControl(HWND control, LPARAM parent) {
    if (GetParent(control) != reinterpret_cast<HWND>(parent)) return TRUE;
    RECT place{};
    GetWindowRect(control, &place);
    MapWindowPoints(nullptr, reinterpret_cast<HWND>(parent), reinterpret_cast<POINT*>(&place), 2);
    DWORD_PTR checked = 0;
    SendMessageTimeoutW(control, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 2000, &checked);
    std::printf("control %d %s %ld %ld %ld %ld %d %08lx %08lx %s\n", GetDlgCtrlID(control),
                utf8(classOf(control)).c_str(), place.left, place.top, place.right - place.left,
                place.bottom - place.top, checked == BST_CHECKED ? 1 : 0,
                static_cast<unsigned long>(GetWindowLongW(control, GWL_STYLE)),
                static_cast<unsigned long>(GetWindowLongW(control, GWL_EXSTYLE)),
                utf8(textOf(control)).c_str());
    return TRUE;
}

struct NoticeSearch {
    DWORD process;
};

BOOL CALLBACK printNoticeText(HWND child, LPARAM) {
    if (classOf(child) == L"Static" && !textOf(child).empty()) {
        std::printf(" | %s", utf8(textOf(child)).c_str());
    }
    return TRUE;
}

BOOL CALLBACK findButton(HWND child, LPARAM found) {
    if (classOf(child) != L"Button") return TRUE;
    *reinterpret_cast<HWND*>(found) = child;
    return FALSE;
}

// Which of the system's message box icons the icon control shows, by its
// pixels on the screen: each drawn here at the control's size on the
// control's background.
std::string iconShown(HWND control) {
    RECT place{};
    GetWindowRect(control, &place);
    const Pixels shown = screenPixels(place);
    const std::uint32_t background = shown.at(0, 0);
    const struct {
        const wchar_t* icon;
        const char* name;
    } kIcons[] = {{IDI_INFORMATION, "information"},
                  {IDI_WARNING, "warning"},
                  {IDI_ERROR, "error"},
                  {IDI_QUESTION, "question"}};
    for (const auto& [icon, name] : kIcons) {
        const Pixels drawnIcon = drawn(shown.width, shown.height, [&](HDC memory, HDC) {
            RECT all{0, 0, shown.width, shown.height};
            HBRUSH fill = CreateSolidBrush(
                RGB((background >> 16) & 0xff, (background >> 8) & 0xff, background & 0xff));
            FillRect(memory, &all, fill);
            DeleteObject(fill);
            DrawIconEx(memory, 0, 0, LoadIconW(nullptr, icon), shown.width, shown.height, 0,
                       nullptr, DI_NORMAL);
        });
        std::size_t alike = 0;
        for (std::size_t i = 0; i < shown.data.size(); ++i) {
            alike += isAlike(shown.data[i], drawnIcon.data[i]) ? 1 : 0;
        }
        if (!shown.data.empty() && 100 * alike / shown.data.size() >= 90) return name;
    }
    return "other";
}

// The message box's icon and buttons, and its texts.
struct NoticeLooks {
    std::string icon = "none";
    int buttons = 0;
    std::string texts;
};

BOOL CALLBACK readNoticeLooks(HWND child, LPARAM into) {
    auto& looks = *reinterpret_cast<NoticeLooks*>(into);
    const std::wstring kind = classOf(child);
    if (kind == L"Button" && IsWindowVisible(child)) {
        ++looks.buttons;
        looks.texts += " " + utf8(textOf(child));
    } else if (kind == L"Static" && (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
        looks.icon = iconShown(child);
    }
    return TRUE;
}

BOOL CALLBACK printNotice(HWND window, LPARAM search) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != reinterpret_cast<const NoticeSearch*>(search)->process) return TRUE;
    if (classOf(window) != L"#32770" || !IsWindowVisible(window)) return TRUE;
    HWND button = nullptr;
    EnumChildWindows(window, findButton, reinterpret_cast<LPARAM>(&button));
    RECT place{};
    if (button != nullptr) GetWindowRect(button, &place);
    std::printf("notice %ld %ld %s", (place.left + place.right) / 2, (place.top + place.bottom) / 2,
                utf8(textOf(window)).c_str());
    EnumChildWindows(window, printNoticeText, 0);
    std::printf("\n");
    NoticeLooks looks;
    EnumChildWindows(window, readNoticeLooks, reinterpret_cast<LPARAM>(&looks));
    std::printf("noticelooks %s | icon %s | buttons %d |%s\n", utf8(textOf(window)).c_str(),
                looks.icon.c_str(), looks.buttons, looks.texts.c_str());
    return TRUE;
}

std::wstring versionString(const std::vector<char>& info, const wchar_t* name) {
    void* value = nullptr;
    UINT length = 0;
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    if (!VerQueryValueW(info.data(), path.c_str(), &value, &length) || length == 0) return {};
    return static_cast<const wchar_t*>(value);
}

int printVersion(const wchar_t* program) {
    const DWORD size = GetFileVersionInfoSizeW(program, nullptr);
    std::vector<char> info(size);
    if (size == 0 || !GetFileVersionInfoW(program, 0, size, info.data())) {
        std::printf("no version\n");
        return 1;
    }
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length)) return 1;
    std::printf("version %lu.%lu.%lu.%lu | %s | %s\n",
                static_cast<unsigned long>(HIWORD(fixed->dwFileVersionMS)),
                static_cast<unsigned long>(LOWORD(fixed->dwFileVersionMS)),
                static_cast<unsigned long>(HIWORD(fixed->dwFileVersionLS)),
                static_cast<unsigned long>(LOWORD(fixed->dwFileVersionLS)),
                utf8(versionString(info, L"ProductName")).c_str(),
                utf8(versionString(info, L"FileDescription")).c_str());
    return 0;
}

HWND mainWindow() {
    const std::wstring title = vantrigo::win32::fromUtf8(window::kTitle);
    return FindWindowW(nullptr, title.c_str());
}

// The window's controls in their z-order, which is the description's order,
// beside their entries.
std::vector<std::pair<const window::ControlEntry*, HWND>> shownControls(HWND main) {
    std::vector<std::pair<const window::ControlEntry*, HWND>> controls;
    HWND child = GetWindow(main, GW_CHILD);
    for (const window::ControlEntry& entry : window::kControls) {
        if (!window::isShown(entry.control) || child == nullptr) continue;
        controls.emplace_back(&entry, child);
        child = GetWindow(child, GW_HWNDNEXT);
    }
    return controls;
}

HWND inputBox(HWND main) {
    for (const auto& [entry, control] : shownControls(main)) {
        if (entry->control == window::Control::InputBox) return control;
    }
    return nullptr;
}

int setText(HWND main, const wchar_t* text) {
    HWND box = inputBox(main);
    if (box == nullptr) return 1;
    DWORD_PTR result = 0;
    SendMessageTimeoutW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000,
                        &result);
    return 0;
}

// The colour the most pixels have.
std::uint32_t mostCommon(const Pixels& pixels) {
    std::map<std::uint32_t, int> counts;
    for (std::uint32_t pixel : pixels.data) ++counts[pixel & 0xffffff];
    return std::max_element(counts.begin(), counts.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
}

COLORREF asColorRef(std::uint32_t pixel) {
    return RGB((pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff);
}

// How much of the caption's ink, drawn in the font on the control's
// background, the screen shows at the place where it matches best (percent).
int inkShown(const Pixels& shown, const std::wstring& caption, HFONT font, COLORREF text) {
    const std::uint32_t background = mostCommon(shown);
    const Pixels drawnText = drawn(shown.width, shown.height, [&](HDC memory, HDC) {
        RECT all{0, 0, shown.width, shown.height};
        HBRUSH fill = CreateSolidBrush(asColorRef(background));
        FillRect(memory, &all, fill);
        DeleteObject(fill);
        HGDIOBJ old = SelectObject(memory, font);
        SetTextColor(memory, text);
        SetBkMode(memory, TRANSPARENT);
        DrawTextW(memory, caption.c_str(), static_cast<int>(caption.size()), &all,
                  DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        SelectObject(memory, old);
    });
    // The ink, and the box that holds it.
    constexpr int kInk = 120;
    std::vector<std::pair<int, int>> ink;
    int right = 0;
    int bottom = 0;
    for (int y = 0; y < drawnText.height; ++y) {
        for (int x = 0; x < drawnText.width; ++x) {
            if (distance(drawnText.at(x, y), background) <= kInk) continue;
            ink.emplace_back(x, y);
            right = std::max(right, x + 1);
            bottom = std::max(bottom, y + 1);
        }
    }
    if (ink.empty()) return 0;
    std::size_t best = 0;
    for (int dy = 0; dy + bottom <= shown.height; ++dy) {
        for (int dx = 0; dx + right <= shown.width; ++dx) {
            std::size_t alike = 0;
            for (const auto& [x, y] : ink) {
                if (distance(shown.at(x + dx, y + dy), drawnText.at(x, y)) <= kInk) ++alike;
            }
            best = std::max(best, alike);
        }
    }
    return static_cast<int>(100 * best / ink.size());
}

// The DPI the window is drawn at. Its monitor's, which GetDpiForWindow tells
// only its own process under Wine; the screen has one monitor, and a DPI-aware
// process sees its DPI as the system's.
unsigned windowDpi() { return vantrigo::win32::systemDpi(); }

int printGlyphs(HWND main) {
    const vantrigo::win32::LooksResources looks(windowDpi());
    for (const auto& [entry, control] : shownControls(main)) {
        const std::wstring caption = vantrigo::win32::fromUtf8(entry->caption());
        if (caption.empty()) continue;
        const window::Looks& kind = *window::looksOf(entry->control);
        HFONT font = looks.font(kind.font);
        int missing = 0;
        for (wchar_t character : caption) {
            missing += vantrigo::win32::hasGlyphs(font, std::wstring_view(&character, 1)) ? 0 : 1;
        }
        const COLORREF text =
            kind.text ? vantrigo::win32::toColorRef(*kind.text) : GetSysColor(COLOR_BTNTEXT);
        RECT place{};
        GetWindowRect(control, &place);
        std::printf("glyphs %s | %s | missing %d | match %d\n", utf8(caption).c_str(),
                    utf8(vantrigo::win32::faceOf(font)).c_str(), missing,
                    inkShown(screenPixels(place), caption, font, text));
    }
    return 0;
}

// A message box's text, the same id on Windows and on Wine.
constexpr int kNoticeTextId = 0xFFFF;

BOOL CALLBACK printNoticeGlyphs(HWND window, LPARAM search) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != reinterpret_cast<const NoticeSearch*>(search)->process) return TRUE;
    if (classOf(window) != L"#32770" || !IsWindowVisible(window)) return TRUE;
    HWND text = GetDlgItem(window, kNoticeTextId);
    if (text == nullptr) return TRUE;
    // The system's message font, in which a message box draws its text, or
    // where it lacks a glyph the font the window falls back to: whichever
    // draws the glyphs, not boxes.
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    const std::wstring caption = textOf(text);
    HFONT font = vantrigo::win32::fontWithGlyphs(metrics.lfMessageFont, caption);
    int missing = 0;
    for (wchar_t character : caption) {
        missing += vantrigo::win32::hasGlyphs(font, std::wstring_view(&character, 1)) ? 0 : 1;
    }
    RECT place{};
    GetWindowRect(text, &place);
    std::printf("noticeglyphs %s | %s | missing %d | match %d\n", utf8(textOf(window)).c_str(),
                utf8(vantrigo::win32::faceOf(font)).c_str(), missing,
                inkShown(screenPixels(place), caption, font, GetSysColor(COLOR_WINDOWTEXT)));
    DeleteObject(font);
    return TRUE;
}

int printNoticesGlyphs(HWND main) {
    NoticeSearch search{};
    GetWindowThreadProcessId(main, &search.process);
    EnumWindows(printNoticeGlyphs, reinterpret_cast<LPARAM>(&search));
    return 0;
}

int saveShot(HWND main, const wchar_t* file) {
    RECT client{};
    GetClientRect(main, &client);
    MapWindowPoints(main, nullptr, reinterpret_cast<POINT*>(&client), 2);
    const Pixels shot = screenPixels(client);
    if (!saveBmp(shot, file)) return 2;
    std::printf("shot %d %d\n", shot.width, shot.height);
    return 0;
}

int compareShots(const wchar_t* baseFile, const wchar_t* shotFile, int dpi) {
    const Pixels base = filePixels(baseFile);
    const Pixels shot = filePixels(shotFile);
    std::size_t alike = 0;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const int baseX = std::min(base.width - 1, x * 96 / dpi);
            const int baseY = std::min(base.height - 1, y * 96 / dpi);
            if (isAlike(shot.at(x, y), base.at(baseX, baseY))) ++alike;
        }
    }
    const std::size_t all = shot.data.size();
    std::printf("alike %d\n", all == 0 ? 0 : static_cast<int>(100 * alike / all));
    return 0;
}

int printWindow(HWND main) {
    std::printf("screen %d %d\n", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    RECT outer{};
    GetWindowRect(main, &outer);
    std::printf("window %ld %ld %ld %ld\n", outer.left, outer.top, outer.right - outer.left,
                outer.bottom - outer.top);
    RECT client{};
    GetClientRect(main, &client);
    std::printf("client %ld %ld\n", client.right, client.bottom);
    std::printf("style %08lx exstyle %08lx\n",
                static_cast<unsigned long>(GetWindowLongW(main, GWL_STYLE)),
                static_cast<unsigned long>(GetWindowLongW(main, GWL_EXSTYLE)));
    std::printf("dpi %u\n", windowDpi());

    DWORD process = 0;
    const DWORD thread = GetWindowThreadProcessId(main, &process);
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(thread, &info) || info.hwndFocus == nullptr) {
        std::printf("focus none\n");
    } else if (info.hwndFocus == main) {
        std::printf("focus window\n");
    } else {
        std::printf("focus control %d\n", GetDlgCtrlID(info.hwndFocus));
    }
    std::printf("active %s\n", GetForegroundWindow() == main ? "yes" : "no");
    EnumChildWindows(main, printControl, reinterpret_cast<LPARAM>(main));
    NoticeSearch search{process};
    EnumWindows(printNotice, reinterpret_cast<LPARAM>(&search));
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    // Places and sizes as the window has them, at whatever DPI.
    SetProcessDPIAware();
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (argc == 3 && command == L"--version") return printVersion(argv[2]);
    if (argc == 5 && command == L"compare") return compareShots(argv[2], argv[3], _wtoi(argv[4]));
    HWND main = mainWindow();
    if (main == nullptr) {
        std::printf("no window\n");
        return 1;
    }
    if (argc == 1) return printWindow(main);
    if (argc == 3 && command == L"settext") return setText(main, argv[2]);
    if (argc == 2 && command == L"glyphs") return printGlyphs(main);
    if (argc == 2 && command == L"noticeglyphs") return printNoticesGlyphs(main);
    if (argc == 3 && command == L"shot") return saveShot(main, argv[2]);
    std::printf(
        "usage: window_probe [--version PROGRAM | settext TEXT | glyphs | noticeglyphs | "
        "shot FILE | "
        "compare BASE SHOT DPI]\n");
    return 2;
}
