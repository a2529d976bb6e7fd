// The primitives that only the step-by-step references use (literal_steps.h,
// in the tests, the benchmarks and the fuzzers): measuring, slicing, joining
// and comparing texts by bytes, a byte's code, powers, the 32-bit truncation
// and the "less" half of the real comparison rule. The program's readers and
// writers take shortcuts around these, so the program does not link them; the
// references hold the shortcuts to the exact results. Texts, positions and
// reals as in primitives/primitives.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vantrigo {

std::int32_t textLength(std::string_view text);
// The first min(count, length) bytes; '' for count <= 0.
std::string leftText(std::string_view text, std::int32_t count);
// The last min(count, length) bytes; '' for count <= 0.
std::string rightText(std::string_view text, std::int32_t count);
// Bytes position .. position + count - 1 (1-based), cut at the end;
// '' when position is outside 1..length or count <= 0.
std::string midText(std::string_view text, std::int32_t position, std::int32_t count);
std::string joinText(std::string_view first, std::string_view second);
// -1, 0 or 1 by unsigned bytes; a proper prefix sorts first.
std::int32_t compareText(std::string_view a, std::string_view b);

// The first byte as a signed 8-bit value: charCode("\xB0") == -80, charCode("") == 0.
std::int32_t charCode(std::string_view text);

// The one-byte text of code's low 8 bits; a zero byte gives ''.
std::string charFromCode(std::int32_t code);

double power(double base, double exponent);

// truncToInt64 into a 32-bit destination: its low 32 bits, two's complement.
//   truncToInt32(2147483648.0) == -2147483648, truncToInt32(1e30) == 0
std::int32_t truncToInt32(double value);

// Less by more than kRealTolerance.
bool realLess(double a, double b);

}  // namespace vantrigo
