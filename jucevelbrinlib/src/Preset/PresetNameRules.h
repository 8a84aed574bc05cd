#pragma once
// Rules for names the user types (presets, banks, playlists...): the allowed characters,
// the reserved device names, the validity check with its messages, and cutting to a byte limit.
#include "jucevelbrinlib/src/Preset/ConstTable.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Velbrin::JuceVelbrinLib {

// The 74 characters a typed name or search word may hold, in this order.
inline constexpr std::string_view kAllowedNameCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._- (){}[]&'";
// The 13 further punctuation characters that some fields (the type selector among them) also accept.
inline constexpr std::string_view kFurtherPunctuationCharacters = "+,;:!?=<>#/\\\"";
// The longest preset name the save popup accepts, in characters.
inline constexpr std::size_t kMaxPresetNameLength = 30;

// The 22 names the file system reserves for devices, in upper case.
extern const ConstStringSet ReservedNames;

// Results of CheckNameValidity and the codes GetNameValidityMessage knows.
enum NameValidity : int32_t {
    kNameValid = 0,
    kNameEmpty = 1,
    kNameStartsOrEndsWithSpace = 2,
    kNameStartsOrEndsWithDot = 3,
    kNameReserved = 4,
    kNameAlreadyExists = 5,
};

// True when the name, upper-cased character by character, is a reserved device name.
bool IsReservedName(std::string_view name);
// The first rule the name breaks: 1 empty, 4 reserved, 2 a space at either end,
// 3 a full stop at either end; else 0.
int32_t CheckNameValidity(std::string_view name);
// "This " + kind word + the rule the code stands for ("preset", "bank"... as kind word);
// empty for 0; any code outside 1..5 gives " name is not allowed.".
std::string GetNameValidityMessage(int32_t code, std::string_view kindWord);

// Whether a character may stand in a typed name; the further punctuation only when asked.
bool IsAllowedNameCharacter(char c, bool withFurtherPunctuation = false);
// Whether every character of the text is allowed.
bool HasOnlyAllowedNameCharacters(std::string_view text, bool withFurtherPunctuation = false);
// The text without the characters that are not allowed.
std::string FilterNameCharacters(std::string_view text, bool withFurtherPunctuation = false);

// The longest start of a UTF-8 text that fits in `maxBytes` bytes without splitting a
// character; malformed bytes count as one character each.
std::string CutToByteLimit(std::string_view text, std::size_t maxBytes);

} // namespace Velbrin::JuceVelbrinLib
