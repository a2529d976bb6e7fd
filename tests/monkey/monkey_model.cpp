// The random user's model: what the window must show after each action,
// worked out without the window. The core's controller runs on a view of its
// own, beside a small one-line edit box (caret, selection, replacement, the
// length limit in GBK bytes), the keyboard focus and the clipboard, written
// for this tool and sharing no code with the front-ends. Its GBK is the
// system's: glibc's iconv on Linux, code page 936 on Windows.
//
// Reads one action a line on standard input and answers each with one JSON
// line: the state the window must settle in once the ticks it calls for have
// run. Before the first action it prints the window's layout as the driver
// needs it. Texts on the action lines are hexadecimal UTF-8.
//
//   type HEX         a key that types the character
//   key NAME         an xdotool key name: BackSpace, Delete, Home, End, Left,
//                    Right (each also with shift+), space, ctrl+z, ctrl+a,
//                    ctrl+v, ctrl+BackSpace, shift+Insert; Return opens the
//                    about notice, which the driver closes: nothing changes
//   mode N           a click on mode N's option button (1 to 12)
//   autocopy         a click on the auto-copy box
//   blank            a click on the window's background
//   clip HEX         another program puts the text on the clipboard
//   minimise         the window minimised and restored
//   sync CARET ANCHOR  a mouse action in the input box, whose caret and
//                    selection the driver read back: the box has the focus
//
// Known differences the driver rather than the model settles: where a mouse
// press or a double click puts the caret and the selection depends on the
// font and the toolkit's word rules, so the driver reads them back (sync).
// The box's undo is reached only through its context menu (its keys type
// control codes, which the filter refuses), which the random user does not
// open, so the model keeps no undo history.
#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "converter/conversion_modes.h"
#include "converter/converter_controller.h"
#include "converter/converter_view.h"
#include "sound/click_wave.h"
#include "sound/sound_mixer.h"
#include "window/notice_texts.h"
#include "window/window_description.h"
#include "window/window_rules.h"

namespace {

using vantrigo::ConversionMode;

// --- text --------------------------------------------------------------

std::u32string fromUtf8(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const int extra = byte < 0x80 ? 0 : byte < 0xE0 ? 1 : byte < 0xF0 ? 2 : 3;
        char32_t code = extra == 0 ? byte : byte & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < text.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out += code;
        i += extra + 1;
    }
    return out;
}

std::string toUtf8(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

#ifdef _WIN32
// Windows's converter for code page 936 (GBK), the converter's encoding.
constexpr UINT kGbk = 936;

std::string toGbk(std::u32string_view text) {
    const std::string utf8 = toUtf8(text);
    const int size = static_cast<int>(utf8.size());
    std::wstring wide(utf8.size(), L'\0');
    wide.resize(static_cast<std::size_t>(
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), size)));
    std::string out(wide.size() * 2, '\0');
    out.resize(static_cast<std::size_t>(
        WideCharToMultiByte(kGbk, 0, wide.data(), static_cast<int>(wide.size()), out.data(),
                            static_cast<int>(out.size()), nullptr, nullptr)));
    return out;
}

std::u32string fromGbk(const std::string& text) {
    const int size = static_cast<int>(text.size());
    std::wstring wide(text.size(), L'\0');
    wide.resize(static_cast<std::size_t>(
        MultiByteToWideChar(kGbk, 0, text.data(), size, wide.data(), size)));
    std::string utf8(wide.size() * 3, '\0');
    utf8.resize(static_cast<std::size_t>(
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(),
                            static_cast<int>(utf8.size()), nullptr, nullptr)));
    return fromUtf8(utf8);
}
#else
// glibc's converter between UTF-8 and GBK, the converter's encoding.
std::string convert(const char* to, const char* from, const std::string& text) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return {};
    std::string in = text;
    std::string out(text.size() * 4 + 4, '\0');
    char* inPtr = in.data();
    std::size_t inLeft = in.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}

std::string toGbk(std::u32string_view text) { return convert("GBK", "UTF-8", toUtf8(text)); }
std::u32string fromGbk(const std::string& text) { return fromUtf8(convert("UTF-8", "GBK", text)); }
#endif

int gbkLength(std::u32string_view text) {
    int bytes = 0;
    for (char32_t c : text) bytes += c < 0x80 ? 1 : static_cast<int>(toGbk({&c, 1}).size());
    return bytes;
}

std::string fromHex(std::string_view hex) {
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    return out;
}

std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            constexpr std::string_view kHex = "0123456789abcdef";
            out += "\\u00";
            out += kHex[(c >> 4) & 0xF];
            out += kHex[c & 0xF];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// --- the edit box --------------------------------------------------------

// Where the two toolkits' one-line edit boxes differ.
#ifdef _WIN32
constexpr bool kCaretAtStartAfterReplacement = true;
constexpr bool kArrowGoesToTheSelectionsEnd = false;
#else
constexpr bool kCaretAtStartAfterReplacement = false;
constexpr bool kArrowGoesToTheSelectionsEnd = true;
#endif

// A one-line edit box as the user meets it: the text, the caret and the
// selection's anchor (the selection lies between them), and the length
// limit that typing and pasting keep to.
struct EditBox {
    std::u32string text;
    int caret = 0;
    int anchor = 0;
    int limit = 32767;  // an edit control's own until the first guard tick

    int selectionStart() const { return std::min(caret, anchor); }
    int selectionEnd() const { return std::max(caret, anchor); }
    bool hasSelection() const { return caret != anchor; }

    std::u32string keptBesideSelection() const {
        std::u32string kept = text;
        kept.erase(selectionStart(), selectionEnd() - selectionStart());
        return kept;
    }
    // The longest start of `insert`, in whole characters, that fits beside
    // the text kept.
    std::u32string fitting(std::u32string_view insert) const {
        int room = std::max(0, limit - gbkLength(keptBesideSelection()));
        std::u32string fits;
        for (char32_t c : insert) {
            room -= gbkLength({&c, 1});
            if (room < 0) break;
            fits += c;
        }
        return fits;
    }
    // Puts the text in place of the selection; the caret goes after it.
    void insert(std::u32string_view part) {
        const int start = selectionStart();
        text.erase(start, selectionEnd() - start);
        text.insert(start, part);
        caret = anchor = start + static_cast<int>(part.size());
    }
    // Deletes the selection, or the character before (backward) or after the
    // caret; whether anything went.
    bool erase(bool backward) {
        if (hasSelection()) {
            insert({});
            return true;
        }
        const int at = backward ? caret - 1 : caret;
        if (at < 0 || at >= static_cast<int>(text.size())) return false;
        text.erase(at, 1);
        caret = anchor = at;
        return true;
    }
    void moveTo(int position, bool mark) {
        caret = std::clamp(position, 0, static_cast<int>(text.size()));
        if (!mark) anchor = caret;
    }
    // The program's own replacement, nothing selected after it: a Windows
    // edit control puts the caret at the start when its text is set, a Qt
    // line edit at the end.
    void replace(std::u32string replacement) {
        text = std::move(replacement);
        caret = anchor = kCaretAtStartAfterReplacement ? 0 : static_cast<int>(text.size());
    }
};

// --- the window ----------------------------------------------------------

enum class Focus { Input, ModeButton, AutoCopyBox };

class ModelWindow final : public vantrigo::ConverterView {
public:
    bool isModeChecked(ConversionMode mode) const override { return mode == checked_; }
    std::string inputText() const override { return toGbk(box_.text); }
    void setInputText(std::string_view text) override {
        box_.replace(fromGbk(std::string(text)));
        controller_.onInputChanged();
    }
    void setInputLengthLimit(std::int32_t limit) override { box_.limit = limit; }
    void setResultText(std::string_view text) override { result_ = fromGbk(std::string(text)); }
    void playClickSound() override { ++clicks_; }

    void act(const std::string& line) {
        std::istringstream words(line);
        std::string verb;
        std::string argument;
        words >> verb >> argument;
        if (verb == "type") {
            typed(fromUtf8(fromHex(argument)));
        } else if (verb == "key") {
            key(argument);
        } else if (verb == "mode") {
            focusButton(Focus::ModeButton);
            clickMode(static_cast<ConversionMode>(std::stoi(argument)));
        } else if (verb == "autocopy") {
            focusButton(Focus::AutoCopyBox);
            toggleAutoCopy();
        } else if (verb == "clip") {
            clipboard_ = fromUtf8(fromHex(argument));
        } else if (verb == "sync") {
            focus_ = Focus::Input;
            box_.caret = std::stoi(argument);
            words >> argument;
            box_.anchor = std::stoi(argument);
        }
        // blank, minimise and Return change nothing.
        settle();
    }

    std::string state() const {
        std::ostringstream out;
        out << "{\"input\":" << jsonString(toUtf8(box_.text)) << ",\"caret\":" << box_.caret
            << ",\"anchor\":" << box_.anchor << ",\"mode\":" << static_cast<int>(checked_)
            << ",\"result\":" << jsonString(toUtf8(result_))
            << ",\"autocopy\":" << (autoCopy_ ? "true" : "false")
            << ",\"clipboard\":" << jsonString(toUtf8(clipboard_))
            << ",\"input_focused\":" << (focus_ == Focus::Input ? "true" : "false")
            << ",\"clicks\":" << clicks_ << "}";
        return out.str();
    }

    // The first guard tick, a tick after the window opens, sets the limit.
    void open() { controller_.onGuardTick(); }

private:
    // A click gives the button the focus. The box drops its selection as it
    // loses the focus to another control (kept while the whole window is
    // inactive): Qt's way. Nothing a user sees or does differs from an edit
    // control that keeps it hidden, since only a click brings the focus back
    // to the box, and a click places the caret anew.
    void focusButton(Focus button) {
        if (focus_ == Focus::Input) box_.anchor = box_.caret;
        focus_ = button;
    }

    void clickMode(ConversionMode mode) {
        checked_ = mode;
        controller_.onModeClicked();
    }
    void toggleAutoCopy() { autoCopy_ = !autoCopy_; }
    // Space clicks the focused button; a focused mode button is the checked
    // one, as arrows never move the check.
    void spaceOnButton() {
        if (focus_ == Focus::AutoCopyBox) {
            toggleAutoCopy();
        } else {
            clickMode(checked_);
        }
    }

    void typed(const std::u32string& characters) {
        if (focus_ != Focus::Input) {
            // A button takes no characters, but a space typed is its key.
            for (char32_t c : characters) {
                if (c == U' ') spaceOnButton();
            }
            return;
        }
        for (char32_t c : characters) {
            if (controller_.onCharTyped(static_cast<std::int32_t>(c)) ==
                vantrigo::CharVerdict::Refuse)
                continue;
            if (c < 0x20 || c == 0x7F) continue;
            const std::u32string fits = box_.fitting({&c, 1});
            if (fits.empty()) continue;
            box_.insert(fits);
            controller_.onInputChanged();
        }
    }

    void key(const std::string& name) {
        if (focus_ != Focus::Input) {
            // A focused button takes Space as a click; arrows never move the
            // check; every other key does nothing there.
            if (name == "space") spaceOnButton();
            return;
        }
        const bool shift = name.starts_with("shift+");
        const std::string bare = shift ? name.substr(6) : name;
        const int end = static_cast<int>(box_.text.size());
        if (bare == "BackSpace" && !shift) {
            // Code 8 passes every filter.
            if (box_.erase(true)) controller_.onInputChanged();
        } else if (bare == "Delete" && !shift) {
            if (box_.erase(false)) controller_.onInputChanged();
        } else if (bare == "Home") {
            box_.moveTo(0, shift);
        } else if (bare == "End") {
            box_.moveTo(end, shift);
        } else if (bare == "Left" || bare == "Right") {
            const bool left = bare == "Left";
            if (!shift && box_.hasSelection() && kArrowGoesToTheSelectionsEnd) {
                // Without Shift a Qt line edit's arrow first goes to that end
                // of the selection; an edit control's moves on from the caret.
                box_.moveTo(left ? box_.selectionStart() : box_.selectionEnd(), false);
            } else {
                box_.moveTo(box_.caret + (left ? -1 : 1), shift);
            }
        } else if (name == "shift+Insert") {
            const std::u32string line = clipboard_.substr(0, clipboard_.find_first_of(U"\r\n"));
            const std::u32string fits = box_.fitting(line);
            if (!fits.empty()) {
                box_.insert(fits);
                controller_.onInputChanged();
            }
        } else if (name == "space") {
            typed(U" ");
        }
        // ctrl+ keys type control codes, which the filter refuses.
    }

    // The ticks the action calls for: the guard on the input and mode, then
    // the copy of the result while the box is ticked.
    void settle() {
        controller_.onGuardTick();
        if (autoCopy_) clipboard_ = result_;
    }

    EditBox box_;
    ConversionMode checked_ = vantrigo::window::kInitialMode;
    std::u32string result_;
    std::u32string clipboard_;
    bool autoCopy_ = false;
    Focus focus_ = Focus::Input;
    long clicks_ = 0;
    vantrigo::ConverterController controller_{*this};
};

std::string rect(const vantrigo::window::Rect& place) {
    std::ostringstream out;
    out << "[" << place.x << "," << place.y << "," << place.width << "," << place.height << "]";
    return out.str();
}

// What the driver needs of the window description, and the click's samples
// as the mixer plays them, so that it finds each click in the sound captured.
void printLayout() {
    using namespace vantrigo::window;
    std::ostringstream out;
    out << "{\"title\":" << jsonString(kTitle) << ",\"about\":" << jsonString(kAboutNotice.title)
        << ",\"modes\":[";
    bool first = true;
    for (const ControlEntry& entry : kControls) {
        if (entry.control != Control::ModeButton) continue;
        out << (first ? "" : ",") << "{\"mode\":" << static_cast<int>(entry.mode)
            << ",\"caption\":" << jsonString(entry.caption()) << ",\"place\":" << rect(entry.place)
            << "}";
        first = false;
    }
    out << "]";
    for (const ControlEntry& entry : kControls) {
        if (entry.control == Control::AutoCopyBox) {
            out << ",\"autocopy\":{\"caption\":" << jsonString(entry.caption())
                << ",\"place\":" << rect(entry.place) << "}";
        } else if (entry.control == Control::InputBox) {
            out << ",\"input\":{\"name\":" << jsonString(accessibleName(entry))
                << ",\"place\":" << rect(entry.place) << "}";
        } else if (entry.control == Control::ResultLine) {
            out << ",\"result\":{\"name\":" << jsonString(accessibleName(entry))
                << ",\"separator\":" << jsonString(kResultNameSeparator) << "}";
        }
    }
    out << ",\"client\":[" << kClientSize.width << "," << kClientSize.height << "]";
    out << ",\"click\":[";
    const auto samples = vantrigo::mixerSamples(vantrigo::clickSoundWave());
    for (std::size_t i = 0; samples && i < samples->size(); ++i)
        out << (i ? "," : "") << (*samples)[i];
    out << "],\"period\":" << vantrigo::kMixPeriodFrames << "}";
    std::cout << out.str() << std::endl;
}

}  // namespace

int main() {
    printLayout();
    ModelWindow window;
    window.open();
    std::cout << window.state() << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.empty()) continue;
        window.act(line);
        std::cout << window.state() << std::endl;
    }
    return 0;
}
