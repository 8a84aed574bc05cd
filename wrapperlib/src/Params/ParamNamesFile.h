#pragma once
// The parameter-name file: every parameter name of an instrument with its display name,
// host-visible ones (without the MIDI-CC helpers) then internal ones, for outside tools.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace Velbrin::WrapperLib {

// Writes the file of the instrument key (replacing it through a temporary file); false
// when it cannot be written. An unknown key writes the sections empty.
bool WriteParamNamesXml(const std::filesystem::path& path, std::int32_t key);
// The file's text: one line per element, names escaped for XML attribute values.
std::string FormatParamNamesXml(std::int32_t key);
// baseName + "_ParamNames.xml"; the base name must be a valid file name (throws CException).
std::string MakeParamNamesFileName(std::string_view baseName);
// The text with &, <, >, " and ' written as XML entities.
std::string EscapeXmlAttribute(std::string_view text);

} // namespace Velbrin::WrapperLib
