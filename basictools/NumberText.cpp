#include "basictools/NumberText.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <locale.h>
#include <system_error>

namespace Velbrin {

namespace {

// The "C" locale object of the POSIX *_l functions, made once and kept for the process.
locale_t ClassicLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

std::string ToChars(double value, std::chars_format format, int precision)
{
    // Large enough for any double in fixed form with up to 100 decimals.
    std::array<char, 512> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format, precision);
    if (result.ec != std::errc())
        return std::string();
    return std::string(buffer.data(), result.ptr);
}

} // namespace

std::string FormatFixed(double value, int precision)
{
    return ToChars(value, std::chars_format::fixed, precision < 0 ? 6 : std::min(precision, 100));
}

std::string FormatGeneral6(double value)
{
    return ToChars(value, std::chars_format::general, 6);
}

double ParseDoublePrefix(const char* text, const char** end)
{
    char* stop = nullptr;
    const double value = strtod_l(text, &stop, ClassicLocale());
    if (end)
        *end = stop;
    return value;
}

float ParseFloatPrefix(const char* text, const char** end)
{
    char* stop = nullptr;
    const float value = strtof_l(text, &stop, ClassicLocale());
    if (end)
        *end = stop;
    return value;
}

double ParseLeadingDouble(const std::string& text)
{
    return ParseDoublePrefix(text.c_str(), nullptr);
}

std::optional<double> ParseWholeDouble(const std::string& text)
{
    if (text.empty() || text.front() == ' ' || (text.front() >= '\t' && text.front() <= '\r'))
        return std::nullopt;
    const char* end = nullptr;
    const double value = ParseDoublePrefix(text.c_str(), &end);
    if (end != text.c_str() + text.size())
        return std::nullopt;
    return value;
}

int ParseLeadingInt(const std::string& text)
{
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

} // namespace Velbrin
