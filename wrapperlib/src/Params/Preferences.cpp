#include "wrapperlib/src/Params/Preferences.h"

#include "basictools/NumberText.h"
#include "basictools/PathComponent.h"

#include "basictools/CLog.h"
#include "basictools/FileHelpers.h"
#include "basictools/ModulePath.h"
#include "basictools/platform/KnownFolders.h"
#include "basictools/xml_tools.h"

#include <boost/beast/core/detail/base64.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <exception>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>

namespace Velbrin::WrapperLib {

namespace {

constexpr const char* kChannel = "gui";
// The channel of the data-entry messages, trailing blank included.
constexpr const char* kDataChannel = "Preferences ";

constexpr std::string_view kRootNodeName = "rootnode";
constexpr std::string_view kParamElement = "param";
constexpr std::string_view kNumberSettingElement = "gui";
constexpr std::string_view kTextSettingElement = "guiStr";

std::string_view NameOf(const XMLNode* node) { return {node->name(), node->name_size()}; }
std::string_view ValueOf(const XMLAttribute* attribute) { return {attribute->value(), attribute->value_size()}; }

// "%f" of the value, whatever the process locale.
std::string FormatNumber(float value) { return FormatFixed(value, 6); }

// The double narrowed to float as the FPU does it, without the undefined cast of a value
// outside the float range: beyond the largest float it rounds to it, or to infinity from
// half an ulp above it.
float NarrowToFloat(double value)
{
    const double magnitude = std::fabs(value);
    if (std::isfinite(value) && magnitude > FLT_MAX) {
        const double toInfinity = static_cast<double>(FLT_MAX) + std::ldexp(1.0, 103);
        const float limit = magnitude >= toInfinity ? std::numeric_limits<float>::infinity() : FLT_MAX;
        return value < 0 ? -limit : limit;
    }
    return static_cast<float>(value);
}

std::string EncodeBase64(const std::vector<std::uint8_t>& bytes)
{
    namespace base64 = boost::beast::detail::base64;
    std::string text(base64::encoded_size(bytes.size()), '\0');
    text.resize(base64::encode(text.data(), bytes.data(), bytes.size()));
    return text;
}

// Standard Base64 with "=" padding. False when the text is not valid (a character outside
// the alphabet, misplaced padding, a length that is not a multiple of 4); `out` then holds
// the bytes decoded before the fault.
bool DecodeBase64(std::string_view text, std::vector<std::uint8_t>& out)
{
    namespace base64 = boost::beast::detail::base64;
    // Room for every whole group and a partial one, whatever the length.
    out.assign((text.size() + 3) / 4 * 3, 0);
    const auto [written, read] = base64::decode(out.data(), text.data(), text.size());
    out.resize(written);
    const std::string_view rest = text.substr(read);
    const bool onlyPadding = rest.size() <= 2 && std::all_of(rest.begin(), rest.end(), [](char c) { return c == '='; });
    return onlyPadding && text.size() % 4 == 0;
}

// A name or text that the XML file cannot carry: the parser ends the text at a NUL.
bool HoldsNul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

std::string Printable(std::string_view text)
{
    std::string printable;
    for (const char c : text) {
        if (c == '\0')
            printable += "\\0";
        else
            printable += c;
    }
    return printable;
}

// Adds the element unless a name or value would make the file unreadable.
void AddEntry(XMLDocument& document, XMLNode* root, std::string_view element, std::string_view name,
              std::string_view valueAttribute, std::string_view value)
{
    if (HoldsNul(name) || HoldsNul(value)) {
        VELBRIN_LOG_ERROR(kChannel, "[Preferences] Not saved, its name or value holds a NUL character: ",
                          Printable(name));
        return;
    }
    AddNode(document, element, root, {{"name", name}, {valueAttribute, value}});
}

} // namespace

std::string Preferences::GetUserFolderFor(std::string_view folder)
{
    const std::string name = GetFileName(GetParentFolder(folder));
    if (!IsSafePathComponent(name))
        return {};
    return GetUserConfigFolder(name);
}

void Preferences::SetFilePath(std::string_view folder)
{
    const std::string userFolder = GetUserFolderFor(folder);
    if (userFolder.empty()) {
        VELBRIN_LOG_ERROR(kChannel, "[Preferences] No user folder for the preferences of the folder: ",
                          std::string(folder));
        mFilePath.clear();
        return;
    }
    mFilePath = userFolder + "/" + std::string(kFileName);
}

void Preferences::Clear()
{
    mTextSettings.clear();
    mValueEntries.clear();
    mNumberSettings.clear();
    mDataEntries.clear();
}

bool Preferences::Load()
{
    Clear();
    if (mFilePath.empty() || !std::ifstream(mFilePath, std::ios::binary)) {
        VELBRIN_LOG_NOTICE(kChannel, " xml pref file not found : ", mFilePath);
        return false;
    }
    try {
        XMLDocument document;
        std::string text;
        const XMLNode* root = nullptr;
        if (LoadXMLDocument(mFilePath, &document, text))
            root = document.first_node(kRootNodeName.data(), kRootNodeName.size());
        if (!root) {
            VELBRIN_LOG_ERROR(kChannel, " Error on opening preferences XML file : ", mFilePath);
            KeepDamagedCopy();
            return false;
        }
        for (const XMLNode* node = root->first_node(); node; node = node->next_sibling()) {
            if (node->type() != rapidxml::node_element)
                continue;
            std::string name = ReadRequiredAttribute(node, "name");
            if (const XMLAttribute* data = FindAttribute("data", node)) {
                DataEntry entry{std::move(name), {}};
                if (!DecodeBase64(ValueOf(data), entry.mData))
                    VELBRIN_LOG_ERROR(kDataChannel, " Error while reading preference (bad data for data pref ",
                                      entry.mName, ")");
                mDataEntries.push_back(std::move(entry));
                continue;
            }
            std::string value = ReadRequiredAttribute(node, "value");
            const std::string_view element = NameOf(node);
            if (element == kTextSettingElement)
                mTextSettings[name] = std::move(value);
            else if (element == kParamElement)
                mValueEntries.push_back({std::move(name), NarrowToFloat(ParseLeadingDouble(value))});
            else if (element == kNumberSettingElement)
                mNumberSettings[name] = NarrowToFloat(ParseLeadingDouble(value));
        }
        return true;
    } catch (const std::exception& error) {
        VELBRIN_LOG_ERROR(kChannel, "[XML] Error on parse preferences file ", mFilePath, " : ", error.what());
    } catch (...) {
        VELBRIN_LOG_ERROR(kChannel, "[XML] Error on parse preferences file ", mFilePath);
    }
    KeepDamagedCopy();
    return false;
}

void Preferences::KeepDamagedCopy() const
{
    // A later save writes only what could be read; the rest of the file survives here.
    std::error_code error;
    if (!std::filesystem::is_regular_file(mFilePath, error) || std::filesystem::file_size(mFilePath, error) == 0
        || error)
        return;
    const std::string copy = mFilePath + std::string(kDamagedSuffix);
    if (WriteFileAtomically(copy, ReadFileToString(mFilePath)))
        VELBRIN_LOG_WARNING(kChannel, "[Preferences] Kept a copy of the damaged preferences file: ", copy);
    else
        VELBRIN_LOG_ERROR(kChannel, "[Preferences] Could not keep a copy of the damaged preferences file: ", copy);
}

std::string Preferences::Format() const
{
    XMLDocument document;
    XMLNode* root = CreateXMLRootNode(&document);
    if (!root)
        return {};
    for (const ValueEntry& entry : mValueEntries)
        AddEntry(document, root, kParamElement, entry.mName, "value", FormatNumber(entry.mValue));
    for (const auto& [name, value] : mNumberSettings)
        AddEntry(document, root, kNumberSettingElement, name, "value", FormatNumber(value));
    for (const auto& [name, text] : mTextSettings)
        AddEntry(document, root, kTextSettingElement, name, "value", text);
    for (const DataEntry& entry : mDataEntries)
        AddEntry(document, root, kParamElement, entry.mName, "data", EncodeBase64(entry.mData));
    return NodeToString(&document);
}

bool Preferences::Save() const
{
    try {
        const std::string text = Format();
        if (text.empty()) {
            VELBRIN_LOG_ERROR(kChannel, " Error on opening XML document.");
            return false;
        }
        bool written = false;
        if (!mFilePath.empty()) {
            // The user's folder may not exist yet on a first start.
            std::error_code error;
            std::filesystem::create_directories(std::filesystem::path(mFilePath).parent_path(), error);
            written = WriteFileAtomically(mFilePath, text);
        }
        if (!written) {
            VELBRIN_LOG_ERROR(kChannel, " Failed to save preferences on file ", mFilePath);
            return false;
        }
        return true;
    } catch (const std::exception& error) {
        VELBRIN_LOG_ERROR(kChannel, "[XML] Error on write preferences file ", mFilePath, " : ", error.what());
    } catch (...) {
        VELBRIN_LOG_ERROR(kChannel, "[XML] Error on write preferences file ", mFilePath);
    }
    return false;
}

void Preferences::SetParam(const std::string& name, float value)
{
    for (ValueEntry& entry : mValueEntries) {
        if (entry.mName == name) {
            entry.mValue = value;
            return;
        }
    }
    mValueEntries.push_back({name, value});
}

void Preferences::SetDataParam(const std::string& name, const void* bytes, std::size_t size)
{
    const auto* first = static_cast<const std::uint8_t*>(bytes);
    SetDataParam(name, size == 0 ? std::vector<std::uint8_t>() : std::vector<std::uint8_t>(first, first + size));
}

void Preferences::SetDataParam(const std::string& name, std::vector<std::uint8_t> bytes)
{
    for (DataEntry& entry : mDataEntries) {
        if (entry.mName == name) {
            entry.mData = std::move(bytes);
            return;
        }
    }
    mDataEntries.push_back({name, std::move(bytes)});
}

const Preferences::ValueEntry* Preferences::FindParam(std::string_view name) const
{
    const auto found = std::find_if(mValueEntries.begin(), mValueEntries.end(),
                                    [&](const ValueEntry& entry) { return entry.mName == name; });
    return found == mValueEntries.end() ? nullptr : &*found;
}

const Preferences::DataEntry* Preferences::FindDataParam(std::string_view name) const
{
    const auto found = std::find_if(mDataEntries.begin(), mDataEntries.end(),
                                    [&](const DataEntry& entry) { return entry.mName == name; });
    return found == mDataEntries.end() ? nullptr : &*found;
}

bool Preferences::GetNumberSetting(const std::string& key, float& out) const
{
    const auto found = mNumberSettings.find(key);
    if (found == mNumberSettings.end())
        return false;
    out = found->second;
    return true;
}

bool Preferences::GetTextSetting(const std::string& key, std::string& out) const
{
    const auto found = mTextSettings.find(key);
    if (found == mTextSettings.end())
        return false;
    out = found->second;
    return true;
}

} // namespace Velbrin::WrapperLib
