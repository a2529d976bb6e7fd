/*
 * Carries text between Qt strings and GBK bytes through glibc's iconv, with UTF-8 on the Qt side
 * of each conversion. Text that is all ASCII is the same bytes in every encoding here, so it skips
 * iconv entirely. Each direction keeps one thread-local Converter, opened on the first non-ASCII
 * text in that thread, which converts in 256-byte chunks and puts a replacement wherever a
 * sequence cannot be converted.
 */
#include "qt/text_codec.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <stdexcept>

namespace vantrigo::qt {

namespace {

bool isAscii(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
}

// One glibc conversion descriptor per direction, opened on first use.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {
            throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " +
                                     to);
        }
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts bytes; at a sequence it cannot convert, appends replacement
    // and skips skipLength(rest) input bytes.
    template <typename SkipLength>
    std::string convert(std::string_view in, std::string_view replacement, SkipLength skipLength) {
        std::string out;
        // Resets the descriptor's shift state, so a call cut short by a bad sequence leaves
        // nothing behind for the next text.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        auto* inPtr = const_cast<char*>(in.data());
        std::size_t inLeft = in.size();
        std::array<char, 256> buffer;
        while (inLeft > 0) {
            char* outPtr = buffer.data();
            std::size_t outLeft = buffer.size();
            const std::size_t done = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
            out.append(buffer.data(), outPtr);
            // E2BIG only means the buffer filled up; what was converted has been appended, so the
            // loop goes on with the rest.
            if (done != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
            // EILSEQ, or EINVAL for a sequence cut off at the end.
            out.append(replacement);
            // Skipping at least one byte each time guarantees progress; the min keeps a skip
            // inside the input.
            const std::size_t skip = std::min(inLeft, skipLength(std::string_view(inPtr, inLeft)));
            inPtr += skip;
            inLeft -= skip;
        }
        return out;
    }

private:
    iconv_t cd_;
};

// The length of the UTF-8 sequence that begins the text (at least 1).
std::size_t utf8SequenceLength(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text.front());
    // For example, a lead byte 0xE4 gives 3, and a stray continuation byte 0x80 gives 1, so a bad
    // lead byte costs one '?'.
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return std::min(length, text.size());
}

}  // namespace

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string toGbk(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    const std::string_view bytes(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    if (isAscii(bytes)) return std::string(bytes);
    // Thread-local because an iconv descriptor carries conversion state and must not be shared
    // between threads.
    thread_local Converter converter("GBK", "UTF-8");
    return converter.convert(bytes, "?", utf8SequenceLength);
}

QString fromGbk(std::string_view bytes) {
    // With no zero byte, find returns npos and the whole text is kept.
    bytes = bytes.substr(0, bytes.find('\0'));
    if (isAscii(bytes)) {
        return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }
    thread_local Converter converter("UTF-8", "GBK");
    return fromUtf8(
        converter.convert(bytes, "\xEF\xBF\xBD", [](std::string_view) { return std::size_t{1}; }));
}

}  // namespace vantrigo::qt
