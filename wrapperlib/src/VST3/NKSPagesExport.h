#pragma once
// The controller's NKS export: the knob list and the section pages written to
// "<catalogue name>_NKS2.txt" on the user's Desktop, and shown as a popup menu.
#include "wrapperlib/src/VST3/NKSPages.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Velbrin::WrapperLib {

// One entry of a popup menu: an item (id from 1 upward) or a sub-menu (id 0).
struct NKSMenuEntry {
    std::string mName;
    std::int32_t mId = 0;
    std::vector<NKSMenuEntry> mChildren;
    bool operator==(const NKSMenuEntry&) const = default;
};

// Shows a menu at the mouse position; the menu's choice is not used. The
// editor supplies the real one; tests answer it themselves.
class INKSMenuPresenter {
public:
    virtual ~INKSMenuPresenter() = default;
    virtual void ShowAtMousePosition(const std::vector<NKSMenuEntry>& menu) = 0;
};

// The file's text and the menu for the layout: "# PERFORMANCE" with a "--- " line
// per knob, "# GROUPS", then "# " per section, "=== " per group and "----- " per
// entry. The menu has "Performance", then a sub-menu per section holding its
// items directly (one group) or one sub-menu per group.
struct NKSPagesExport {
    std::string mText;
    std::vector<NKSMenuEntry> mMenu;
};
NKSPagesExport ComposeNKSPagesExport(const std::vector<NKSKnobEntry>& knobs, const NKSPageLayout& sections);

// The export's file: <Desktop>/<catalogue name>_NKS2.txt; empty when the Desktop is unknown.
std::filesystem::path NKSPagesExportPath(const std::string& catalogueName);

// Writes the file and shows the menu; when the file cannot be written the menu
// is shown empty. True when the file was written.
bool ExportNKSPages(const INKSParameterSource& source, INKSMenuPresenter& presenter);

} // namespace Velbrin::WrapperLib
