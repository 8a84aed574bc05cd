#include "jucevelbrinlib/src/Preset/PresetNameRules.h"

#include <utf8.h>

#include <iterator>

namespace Velbrin::JuceVelbrinLib {

namespace {

constexpr std::string_view kReservedNames[] = {
    "AUX",  "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8", "COM9", "CON",
    "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9", "NUL",  "PRN",
};
static_assert(std::size(kReservedNames) == 22 && IsStrictlySorted(kReservedNames));
static_assert(kAllowedNameCharacters.size() == 74);
static_assert(kFurtherPunctuationCharacters.size() == 13);

// Upper-cases the Latin letters only: the reserved names are plain ASCII, and other bytes
// (parts of UTF-8 characters) must stay as they are.
char AsciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool EndsAreChar(std::string_view name, char c)
{
    return !name.empty() && (name.front() == c || name.back() == c);
}

} // namespace

constexpr ConstStringSet ReservedNames{kReservedNames};

bool IsReservedName(std::string_view name)
{
    std::string upper(name);
    for (char& c : upper)
        c = AsciiUpper(c);
    return ReservedNames.contains(upper);
}

int32_t CheckNameValidity(std::string_view name)
{
    if (name.empty())
        return kNameEmpty;
    if (IsReservedName(name))
        return kNameReserved;
    if (EndsAreChar(name, ' '))
        return kNameStartsOrEndsWithSpace;
    if (EndsAreChar(name, '.'))
        return kNameStartsOrEndsWithDot;
    return kNameValid;
}

std::string GetNameValidityMessage(int32_t code, std::string_view kindWord)
{
    if (code == kNameValid)
        return {};
    std::string message = "This ";
    message += kindWord;
    switch (code) {
    case kNameEmpty:
        message += " name cannot be empty.";
        break;
    case kNameStartsOrEndsWithSpace:
        message += " name cannot start or end with a space.";
        break;
    case kNameStartsOrEndsWithDot:
        message += " name cannot start or end with a dot.";
        break;
    case kNameReserved:
        message += " name cannot be used because it's reserved by the system.";
        break;
    case kNameAlreadyExists:
        message += " already exists.";
        break;
    default:
        message += " name is not allowed.";
        break;
    }
    return message;
}

bool IsAllowedNameCharacter(char c, bool withFurtherPunctuation)
{
    return kAllowedNameCharacters.find(c) != std::string_view::npos
           || (withFurtherPunctuation && kFurtherPunctuationCharacters.find(c) != std::string_view::npos);
}

bool HasOnlyAllowedNameCharacters(std::string_view text, bool withFurtherPunctuation)
{
    for (char c : text) {
        if (!IsAllowedNameCharacter(c, withFurtherPunctuation))
            return false;
    }
    return true;
}

std::string FilterNameCharacters(std::string_view text, bool withFurtherPunctuation)
{
    std::string filtered;
    filtered.reserve(text.size());
    for (char c : text) {
        if (IsAllowedNameCharacter(c, withFurtherPunctuation))
            filtered += c;
    }
    return filtered;
}

std::string CutToByteLimit(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return std::string(text);
    const char* const begin = text.data();
    const char* const end = text.data() + text.size();
    const char* cut = begin;
    while (cut < end) {
        const char* next = cut;
        try {
            utf8::next(next, end);
        } catch (const utf8::exception&) {
            next = cut + 1;
        }
        if (static_cast<std::size_t>(next - begin) > maxBytes)
            break;
        cut = next;
    }
    return std::string(begin, cut);
}

} // namespace Velbrin::JuceVelbrinLib
