#include "wrapperlib/src/VST3/NKSMetadata.h"

#include "wrapperlib/src/VST3/StateStream.h"

#include <msgpack.hpp>

#include <algorithm>
#include <cctype>

namespace Velbrin::WrapperLib {

namespace {

constexpr std::string_view kOnOff = "on/off";
constexpr std::int32_t kMetadataVersion = 1;

std::string Lower(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool Contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

using Packer = msgpack::packer<msgpack::sbuffer>;

void PackText(Packer& packer, std::string_view text)
{
    packer.pack_str(static_cast<std::uint32_t>(text.size()));
    packer.pack_str_body(text.data(), static_cast<std::uint32_t>(text.size()));
}

void PackTexts(Packer& packer, const std::vector<std::string>& texts)
{
    packer.pack_array(static_cast<std::uint32_t>(texts.size()));
    for (const std::string& text : texts)
        PackText(packer, text);
}

void PackGroup(Packer& packer, const NKSGroup& group)
{
    packer.pack_map(2);
    PackText(packer, "name");
    PackText(packer, group.mName);
    PackText(packer, "pages");
    const std::size_t pages = std::max<std::size_t>(1, (group.mEntries.size() + kNKSKnobsPerPage - 1) / kNKSKnobsPerPage);
    packer.pack_array(static_cast<std::uint32_t>(pages));
    for (std::size_t page = 0; page < pages; ++page) {
        const std::size_t first = page * kNKSKnobsPerPage;
        const std::size_t last = std::min(group.mEntries.size(), first + kNKSKnobsPerPage);
        packer.pack_array(static_cast<std::uint32_t>(last > first ? last - first : 0));
        for (std::size_t i = first; i < last; ++i) {
            packer.pack_map(2);
            PackText(packer, "id");
            packer.pack_int32(group.mEntries[i].mIndex);
            PackText(packer, "name");
            PackText(packer, group.mEntries[i].mName);
        }
    }
}

void PackProperties(Packer& packer, const NKSParameterProperties& properties)
{
    std::uint32_t fields = 1;
    if (properties.mBipolar)
        fields += 1;
    if (properties.mToggle)
        fields += 1;
    if (properties.mValueCount > 0)
        fields += 1;
    if (!properties.mValueNames.empty())
        fields += 1;
    if (!properties.mPictures.empty())
        fields += 1;
    packer.pack_map(fields);
    PackText(packer, "id");
    packer.pack_int32(properties.mIndex);
    if (properties.mBipolar) {
        PackText(packer, "bipolar");
        packer.pack_true();
    }
    if (properties.mToggle) {
        PackText(packer, "toggle");
        packer.pack_true();
    }
    if (properties.mValueCount > 0) {
        PackText(packer, "count");
        packer.pack_int32(properties.mValueCount);
    }
    if (!properties.mValueNames.empty()) {
        PackText(packer, "values");
        PackTexts(packer, properties.mValueNames);
    }
    if (!properties.mPictures.empty()) {
        PackText(packer, "pictures");
        PackTexts(packer, properties.mPictures);
    }
}

} // namespace

NKSPageLayout BuildNKSMetadataSections(const INKSParameterSource& source)
{
    NKSPageLayout sections;
    sections.push_back({"Main", {NKSGroup{"", BuildKnobList(source)}}});
    for (NKSSection& section : BuildSectionPages(source))
        sections.push_back(std::move(section));
    for (NKSSection& section : sections) {
        for (NKSGroup& group : section.mGroups) {
            for (NKSKnobEntry& entry : group.mEntries) {
                const std::size_t found = Lower(entry.mName).find(kOnOff);
                if (found == std::string::npos)
                    continue;
                std::string before = TrimNKSName(std::string_view(entry.mName).substr(0, found));
                if (!before.empty())
                    entry.mName = std::move(before);
            }
        }
    }
    return sections;
}

std::optional<std::string> NKSPictureForItem(std::string_view item)
{
    if (item == "off" || item == "on")
        return std::nullopt;
    if (Contains(item, "rand"))
        return "Rand";
    if (Contains(item, "noise"))
        return "noise";
    if (Contains(item, "square"))
        return "square";
    if (Contains(item, "saw") && Contains(item, "up"))
        return "saw";
    if (Contains(item, "saw") && Contains(item, "down"))
        return "saw2";
    if (Contains(item, "saw"))
        return "saw3";
    if (Contains(item, "sine"))
        return "sine";
    if (Contains(item, "tri"))
        return "triangle";
    if (Contains(item, "s & h") || Contains(item, "s&h") || Contains(item, "snh"))
        return "S&H";
    return "default";
}

std::vector<NKSParameterProperties> BuildNKSParameterProperties(const INKSParameterSource& source)
{
    std::vector<NKSParameterProperties> all;
    for (const NKSParameterInfo& parameter : source.GetSlot0Parameters()) {
        if (!parameter.IsShown())
            continue;
        NKSParameterProperties properties;
        properties.mIndex = parameter.mIndex;
        const std::string name = Lower(parameter.mName);
        if (parameter.mMinimum < 0.0 && parameter.mMaximum == -parameter.mMinimum) {
            properties.mBipolar = true;
        } else if (Contains(name, kOnOff) && parameter.mItems.empty()) {
            properties.mToggle = true;
            properties.mValueCount = 2;
            properties.mValueNames = {"Off", "On"};
        } else if (parameter.mItems.size() >= 3 && (Contains(name, "wave") || Contains(name, "shape"))) {
            std::vector<std::string> pictures;
            for (const std::string& item : parameter.mItems) {
                auto picture = NKSPictureForItem(Lower(item));
                if (!picture)
                    break;
                pictures.push_back(std::move(*picture));
            }
            if (pictures.size() != parameter.mItems.size())
                continue;
            properties.mValueCount = static_cast<std::int32_t>(pictures.size());
            properties.mPictures = std::move(pictures);
        } else {
            continue;
        }
        all.push_back(std::move(properties));
    }
    return all;
}

std::string SerializeNKSMetadata(const NKSPageLayout& sections, const std::vector<NKSParameterProperties>& properties)
{
    msgpack::sbuffer buffer;
    Packer packer(buffer);
    packer.pack_map(3);
    PackText(packer, "version");
    packer.pack_int32(kMetadataVersion);
    PackText(packer, "sections");
    packer.pack_array(static_cast<std::uint32_t>(sections.size()));
    for (const NKSSection& section : sections) {
        packer.pack_map(2);
        PackText(packer, "name");
        PackText(packer, section.mName);
        PackText(packer, "groups");
        packer.pack_array(static_cast<std::uint32_t>(section.mGroups.size()));
        for (const NKSGroup& group : section.mGroups)
            PackGroup(packer, group);
    }
    PackText(packer, "properties");
    packer.pack_array(static_cast<std::uint32_t>(properties.size()));
    for (const NKSParameterProperties& entry : properties)
        PackProperties(packer, entry);
    return std::string(buffer.data(), buffer.size());
}

std::int32_t WriteNKSMetadata(Steinberg::IBStream* stream, const INKSParameterSource& source)
{
    if (stream == nullptr)
        return 1;
    try {
        const std::string bytes =
            SerializeNKSMetadata(BuildNKSMetadataSections(source), BuildNKSParameterProperties(source));
        return StateStream::WriteAll(stream, bytes) ? 0 : 1;
    } catch (...) {
        return 1;
    }
}

} // namespace Velbrin::WrapperLib
