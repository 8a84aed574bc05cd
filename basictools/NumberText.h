#pragma once
// Conversions between numbers and texts that never depend on the process locale:
// a host or a library may switch LC_NUMERIC to a comma, and stored texts must not follow.
#include <optional>
#include <string>
#include <string_view>

namespace Velbrin {

// printf("%.*f", precision, value) in the classic locale.
std::string FormatFixed(double value, int precision);
// printf("%g", value) in the classic locale: shortest form, six significant digits.
std::string FormatGeneral6(double value);

// strtod / strtof in the classic locale: leading blanks, sign, decimal or hexadecimal
// form, "inf" and "nan". `end` receives the first byte not read (the text itself when
// nothing could be read). The text must be NUL-terminated.
double ParseDoublePrefix(const char* text, const char** end);
float ParseFloatPrefix(const char* text, const char** end);
// atof: the leading number of the text, 0 when there is none.
double ParseLeadingDouble(const std::string& text);
// The whole text as one number (no leading blanks, nothing after it); empty otherwise.
std::optional<double> ParseWholeDouble(const std::string& text);

// atoi: the leading decimal integer, 0 when there is none (saturates at the int limits).
int ParseLeadingInt(const std::string& text);

} // namespace Velbrin
