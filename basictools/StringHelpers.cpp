#include "basictools/StringHelpers.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <clocale>
#include <cstdlib>
#include <iterator>
#include <random>
#include <stdexcept>

#include <locale.h>

#include <utf8.h>

namespace Velbrin {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Compares two runs of decimal digits by value, whatever their length.
int CompareDigitRuns(std::string_view a, std::string_view b)
{
    const auto dropZeros = [](std::string_view s) {
        const auto first = s.find_first_not_of('0');
        return first == std::string_view::npos ? std::string_view() : s.substr(first);
    };
    a = dropZeros(a);
    b = dropZeros(b);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::string_view DigitRunAt(std::string_view s, std::size_t i)
{
    std::size_t end = i;
    while (end < s.size() && IsDigit(s[end]))
        ++end;
    return s.substr(i, end - i);
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The texts "0" to "255", made once.
struct SmallNumberTable {
    std::array<std::array<char, 4>, 256> text{};
    std::array<uint8_t, 256> length{};
    SmallNumberTable()
    {
        for (unsigned n = 0; n < 256; ++n) {
            char digits[4];
            std::size_t count = 0;
            unsigned v = n;
            do {
                digits[count++] = static_cast<char>('0' + v % 10);
                v /= 10;
            } while (v != 0);
            for (std::size_t i = 0; i < count; ++i)
                text[n][i] = digits[count - 1 - i];
            length[n] = static_cast<uint8_t>(count);
        }
    }
};

const SmallNumberTable& SmallNumbers()
{
    static const SmallNumberTable table;
    return table;
}

} // namespace

bool ReplaceAllInPlace(std::string& text, std::string_view search, std::string_view replacement)
{
    if (search.empty())
        return false;
    bool replaced = false;
    std::size_t pos = 0;
    while ((pos = text.find(search, pos)) != std::string::npos) {
        text.replace(pos, search.size(), replacement);
        pos += replacement.size();
        replaced = true;
    }
    return replaced;
}

std::string ReplaceAll(std::string text, std::string_view search, std::string_view replacement)
{
    ReplaceAllInPlace(text, search, replacement);
    return text;
}

void SplitString(std::string_view text, std::vector<std::string>& out, std::string_view separators, bool wholeText)
{
    if (!wholeText) {
        std::vector<std::string_view> views;
        SplitToViews(text, views, separators);
        for (const auto v : views)
            out.emplace_back(v);
        return;
    }
    if (separators.empty()) {
        out.emplace_back(text);
        return;
    }
    std::size_t start = 0;
    if (text.substr(0, separators.size()) == separators)
        start = separators.size();
    while (true) {
        const auto next = text.find(separators, start);
        if (next == std::string_view::npos) {
            out.emplace_back(text.substr(start));
            return;
        }
        out.emplace_back(text.substr(start, next - start));
        start = next + separators.size();
    }
}

std::vector<std::string> SplitString(std::string_view text, std::string_view separators, bool wholeText)
{
    std::vector<std::string> out;
    SplitString(text, out, separators, wholeText);
    return out;
}

void SplitToViews(std::string_view text, std::vector<std::string_view>& out, std::string_view separators)
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto begin = text.find_first_not_of(separators, pos);
        if (begin == std::string_view::npos)
            return;
        auto end = text.find_first_of(separators, begin);
        if (end == std::string_view::npos)
            end = text.size();
        out.push_back(text.substr(begin, end - begin));
        pos = end;
    }
}

std::string TrimCharacter(std::string_view text, char c)
{
    const auto first = text.find_first_not_of(c);
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(c);
    return std::string(text.substr(first, last - first + 1));
}

std::string TrimWhiteSpace(std::string_view text)
{
    std::string result = TrimCharacter(text, ' ');
    for (char c = 9; c <= 13; ++c)
        result = TrimCharacter(result, c);
    return result;
}

bool IsFloatString(const std::string& text)
{
    std::istringstream stream(text);
    float value = 0.0f;
    stream >> std::noskipws >> value;
    return !stream.fail() && stream.eof();
}

bool NaturalLess(std::string_view a, std::string_view b)
{
    if (a.empty())
        return !b.empty();
    if (b.empty())
        return false;
    const std::size_t common = std::min(a.size(), b.size());
    std::size_t i = 0;
    while (i < common && a[i] == b[i])
        ++i;
    if (i == common)
        return a.size() < b.size();
    const char ca = a[i];
    const char cb = b[i];
    if (!IsDigit(ca) || !IsDigit(cb))
        return static_cast<signed char>(ca) < static_cast<signed char>(cb);
    const int byValue = CompareDigitRuns(DigitRunAt(a, i), DigitRunAt(b, i));
    if (byValue != 0)
        return byValue < 0;
    return static_cast<signed char>(ca) < static_cast<signed char>(cb);
}

std::string ResolveConstants(const std::string& text, const std::map<std::string, std::string>& constants)
{
    if (const auto whole = constants.find(text); whole != constants.end())
        return whole->second;
    std::string result = text;
    bool replaced = false;
    for (const auto& [key, value] : constants)
        replaced = ReplaceAllInPlace(result, key, value) || replaced;
    if (replaced) {
        if (const auto again = constants.find(result); again != constants.end())
            return again->second;
    }
    return result;
}

std::string FormatDouble(double value)
{
    std::ostringstream stream;
    stream << value;
    return stream.str();
}

std::string RandomIdFromModel(std::string model)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::random_device device;
    std::mt19937 generator(device());
    for (char& c : model) {
        if (c == '%')
            c = kDigits[generator() & 0xF];
    }
    return model;
}

void UppercaseDriveLetter(std::string& path)
{
    if (path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/'))
        path[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
}

std::string HexToBytes(std::string_view text)
{
    std::string bytes;
    if (text.size() % 2 != 0)
        return bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = HexValue(text[i]);
        const int low = HexValue(text[i + 1]);
        unsigned value = 0;
        if (high >= 0 && low >= 0) {
            value = static_cast<unsigned>(high * 16 + low);
        } else {
            // Anything else reads as the standard stream extraction reads it:
            // a leading sign or blank, a first digit alone, or nothing (0).
            std::istringstream pair(std::string(text.substr(i, 2)));
            pair >> std::hex >> value;
            if (pair.fail())
                value = 0;
        }
        bytes.push_back(static_cast<char>(value & 0xFF));
    }
    return bytes;
}

std::size_t FormatUnsignedDecimal(uint64_t n, char* digits)
{
    if (n < 256) {
        const auto& table = SmallNumbers();
        std::copy_n(table.text[n].data(), table.length[n], digits);
        return table.length[n];
    }
    char reversed[20];
    std::size_t count = 0;
    while (n != 0) {
        reversed[count++] = static_cast<char>('0' + n % 10);
        n /= 10;
    }
    for (std::size_t i = 0; i < count; ++i)
        digits[i] = reversed[count - 1 - i];
    return count;
}

std::string& AppendIntToString(std::string& text, int32_t n)
{
    uint64_t magnitude = static_cast<uint64_t>(n);
    if (n < 0) {
        text.push_back('-');
        magnitude = static_cast<uint64_t>(-static_cast<int64_t>(n));
    }
    char digits[20];
    text.append(digits, FormatUnsignedDecimal(magnitude, digits));
    return text;
}

std::wstring Utf8ToWide(std::string_view utf8)
{
    std::wstring wide;
    try {
        utf8::utf8to32(utf8.begin(), utf8.end(), std::back_inserter(wide));
    } catch (const utf8::exception&) {
        throw std::range_error("bad conversion");
    }
    return wide;
}

std::string WideToUtf8(std::wstring_view wide)
{
    std::string utf8;
    try {
        utf8::utf32to8(wide.begin(), wide.end(), std::back_inserter(utf8));
    } catch (const utf8::exception&) {
        throw std::range_error("bad conversion");
    }
    return utf8;
}

int32_t ParseDecimalInt(const std::string& text)
{
    try {
        return std::stoi(text, nullptr, 10);
    } catch (const std::invalid_argument&) {
        throw std::invalid_argument("invalid stoi argument");
    } catch (const std::out_of_range&) {
        throw std::out_of_range("stoi argument out of range");
    }
}

} // namespace Velbrin
