// Where the window's texts cross into Qt: the description's and the notices'
// UTF-8, and the GBK bytes the converter reads and writes.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace vantrigo::qt {

// A text of the description or of the notices.
QString fromUtf8(std::string_view text);

// A text for the converter. A character GBK cannot hold becomes '?'.
//   toGbk(u"１２") == "\xA3\xB1\xA3\xB2"
std::string toGbk(const QString& text);

// A text of the converter. Bytes that are no GBK character become U+FFFD; the
// text ends at a zero byte, as a Windows control's text does.
QString fromGbk(std::string_view bytes);

}  // namespace vantrigo::qt
