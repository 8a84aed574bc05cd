#pragma once
// Free functions on narrow byte texts shared by every library: replacing,
// splitting, trimming, testing, resolving named constants and small conversions.
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace Velbrin {

// Replaces every occurrence of `search`, left to right; the inserted text is
// never searched again. True when something was replaced. An empty search
// text replaces nothing.
bool ReplaceAllInPlace(std::string& text, std::string_view search, std::string_view replacement);
std::string ReplaceAll(std::string text, std::string_view search, std::string_view replacement);

// Appends the pieces of `text` to `out` (entries already there stay).
// wholeText off: every character of `separators` separates; no empty piece.
// wholeText on: the whole of `separators` is one separator; one leading
// occurrence is skipped and empty pieces are kept.
void SplitString(std::string_view text, std::vector<std::string>& out, std::string_view separators, bool wholeText);
std::vector<std::string> SplitString(std::string_view text, std::string_view separators, bool wholeText = false);

// Any-of split that returns views into `text`, which must outlive them.
void SplitToViews(std::string_view text, std::vector<std::string_view>& out, std::string_view separators);

// The text without its leading and trailing runs of `c`.
std::string TrimCharacter(std::string_view text, char c);
// Trims the blank, then each of the characters 9 to 13 in turn.
std::string TrimWhiteSpace(std::string_view text);

// True when the whole text reads as one float (no leading white space).
bool IsFloatString(const std::string& text);

// Natural order of names: digit runs compare by value ("bank 2" < "bank 10").
bool NaturalLess(std::string_view a, std::string_view b);

// A text that is a key gives its value; otherwise every key (ascending order)
// is replaced in the text, and a result that is itself a key gives its value.
std::string ResolveConstants(const std::string& text, const std::map<std::string, std::string>& constants);

// Formats a double as the standard stream does by default ("100", "0.5", "1.23457e+06").
std::string FormatDouble(double value);

// Replaces the first occurrence of each name of `numbers` that is not excluded
// by its number, in the table's own iteration order.
template <class NumberTable>
std::string ReplaceNumericConstants(const std::string& text, const NumberTable& numbers,
                                    const std::vector<std::string>& excluded)
{
    std::string result = text;
    for (const auto& [name, number] : numbers) {
        const std::string_view key = name;
        if (key.empty())
            continue;
        bool skip = false;
        for (const auto& e : excluded)
            skip = skip || e == key;
        if (skip)
            continue;
        const auto pos = result.find(key);
        if (pos != std::string::npos)
            result.replace(pos, key.size(), FormatDouble(number));
    }
    return result;
}

// Every "%" of the model becomes a random lower-case hexadecimal digit.
std::string RandomIdFromModel(std::string model);

// "c:\x" and "c:/x" become "C:\x" and "C:/x"; other texts stay.
void UppercaseDriveLetter(std::string& path);

// The bytes spelled by a hexadecimal text ("F07e" gives F0 7E); odd length gives nothing.
std::string HexToBytes(std::string_view text);

// Appends the decimal form of n; returns the text.
std::string& AppendIntToString(std::string& text, int32_t n);

// Decimal digits of n, written into `digits` (at least 20 bytes); returns their count.
std::size_t FormatUnsignedDecimal(uint64_t n, char* digits);

// UTF-8 to wide text and back; malformed input throws std::range_error("bad conversion").
std::wstring Utf8ToWide(std::string_view utf8);
std::string WideToUtf8(std::wstring_view wide);

// Reads a decimal integer the way std::stoi does (leading blanks, a sign, trailing text
// ignored) but fails with the system's own texts: std::invalid_argument "invalid stoi
// argument" or std::out_of_range "stoi argument out of range".
int32_t ParseDecimalInt(const std::string& text);

} // namespace Velbrin
