#include "wrapperlib/src/VST3/NKSPages.h"

#include <algorithm>

namespace Velbrin::WrapperLib {

namespace {

constexpr char kDefaultSection[] = "Master";
constexpr char kDefaultGroup[] = "Main";

std::string_view TrimChar(std::string_view text, char c)
{
    while (!text.empty() && text.front() == c)
        text.remove_prefix(1);
    while (!text.empty() && text.back() == c)
        text.remove_suffix(1);
    return text;
}

template <class Item>
Item& FindOrAdd(std::vector<Item>& items, const std::string& name, const char* frontName)
{
    auto found = std::find_if(items.begin(), items.end(), [&](const Item& item) { return item.mName == name; });
    if (found != items.end())
        return *found;
    Item item;
    item.mName = name;
    if (name == frontName)
        return *items.insert(items.begin(), std::move(item));
    items.push_back(std::move(item));
    return items.back();
}

} // namespace

std::string TrimNKSName(std::string_view text)
{
    text = TrimChar(text, ' ');
    for (char c = 9; c <= 13; ++c)
        text = TrimChar(text, c);
    return std::string(text);
}

void StripPrefix(std::string& name, const std::string& prefix)
{
    if (name.compare(0, prefix.size(), prefix) != 0)
        return;
    std::string rest = TrimNKSName(std::string_view(name).substr(prefix.size()));
    if (!rest.empty() && !(rest.front() >= '0' && rest.front() <= '9'))
        name = std::move(rest);
}

std::vector<NKSKnobEntry> BuildKnobList(const INKSParameterSource& source)
{
    std::vector<NKSKnobEntry> knobs;
    for (std::int32_t controlChange : kNKSKnobControlChanges) {
        if (knobs.size() >= 8)
            break;
        const auto parameter = source.FindControllerAssignment(kNKSKnobController, controlChange, 0);
        if (parameter)
            knobs.push_back({parameter->mIndex, parameter->mShortName.empty() ? parameter->mName : parameter->mShortName});
    }
    return knobs;
}

NKSPageLayout BuildSectionPages(const INKSParameterSource& source)
{
    NKSPageLayout layout;
    for (const NKSParameterInfo& parameter : source.GetSlot0Parameters()) {
        if (!parameter.IsShown())
            continue;
        const std::string sectionName = parameter.mSection.empty() ? kDefaultSection : parameter.mSection;
        std::string groupName = parameter.mGroup.empty() ? kDefaultGroup : parameter.mGroup;
        std::string shortName = parameter.mName;
        StripPrefix(shortName, sectionName + " " + groupName);
        StripPrefix(shortName, groupName);
        StripPrefix(shortName, sectionName);
        StripPrefix(groupName, sectionName);

        NKSSection& section = FindOrAdd(layout, sectionName, kDefaultSection);
        NKSGroup& group = FindOrAdd(section.mGroups, groupName, kDefaultGroup);
        group.mEntries.push_back({parameter.mIndex, std::move(shortName)});
    }
    return layout;
}

} // namespace Velbrin::WrapperLib
