#include "wrapperlib/src/VST3/NKSPagesExport.h"

#include "basictools/FileHelpers.h"
#include "basictools/platform/KnownFolders.h"

namespace Velbrin::WrapperLib {

NKSPagesExport ComposeNKSPagesExport(const std::vector<NKSKnobEntry>& knobs, const NKSPageLayout& sections)
{
    NKSPagesExport result;
    std::int32_t nextId = 1;
    const auto item = [&nextId](const NKSKnobEntry& entry) {
        return NKSMenuEntry{entry.mName, nextId++, {}};
    };

    result.mText += "# PERFORMANCE\n";
    NKSMenuEntry performance{"Performance", 0, {}};
    for (const NKSKnobEntry& knob : knobs) {
        result.mText += "--- " + std::to_string(static_cast<std::uint32_t>(knob.mIndex)) + " " + knob.mName + "\n";
        performance.mChildren.push_back(item(knob));
    }
    result.mMenu.push_back(std::move(performance));

    result.mText += "# GROUPS\n";
    for (const NKSSection& section : sections) {
        result.mText += "# " + section.mName + "\n";
        NKSMenuEntry sectionMenu{section.mName, 0, {}};
        const bool flat = section.mGroups.size() == 1;
        for (const NKSGroup& group : section.mGroups) {
            result.mText += "=== " + group.mName + "\n";
            NKSMenuEntry groupMenu{group.mName, 0, {}};
            for (const NKSKnobEntry& entry : group.mEntries) {
                result.mText +=
                    "----- " + std::to_string(static_cast<std::uint32_t>(entry.mIndex)) + " " + entry.mName + "\n";
                (flat ? sectionMenu : groupMenu).mChildren.push_back(item(entry));
            }
            if (!flat)
                sectionMenu.mChildren.push_back(std::move(groupMenu));
        }
        result.mMenu.push_back(std::move(sectionMenu));
    }
    return result;
}

std::filesystem::path NKSPagesExportPath(const std::string& catalogueName)
{
    std::string desktop;
    if (!GetKnownFolderPath(KnownFolder::Desktop, desktop))
        return {};
    return std::filesystem::path(desktop + "/" + catalogueName + "_NKS2.txt");
}

bool ExportNKSPages(const INKSParameterSource& source, INKSMenuPresenter& presenter)
{
    const NKSPagesExport composed = ComposeNKSPagesExport(BuildKnobList(source), BuildSectionPages(source));
    const std::filesystem::path path = NKSPagesExportPath(source.GetSlot0CatalogueName());
    const bool written = !path.empty() && WriteFileAtomically(path, composed.mText);
    presenter.ShowAtMousePosition(written ? composed.mMenu : std::vector<NKSMenuEntry>{});
    return written;
}

} // namespace Velbrin::WrapperLib
