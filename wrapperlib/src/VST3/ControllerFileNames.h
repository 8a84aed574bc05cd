#pragma once
// The names of the product's description files, composed from the module's file
// name: the parameter description (".xml"), the actions ("_actions.xml"), the GUI
// ("_gui.xml") and the controller maps, found in the resource folders whatever the
// letter case of the names.
#include <string>
#include <vector>

namespace Velbrin::WrapperLib {

struct ControllerFileNames {
    std::string mParamXML;
    std::string mActionsXML;
    std::string mControllerMapXML;
    std::string mGUIXML;

    // Composes the four names from a base name (the module's full path, upper-cased):
    // the stem is the file name without its extension. Files not found stay empty
    // and are logged on "description".
    static ControllerFileNames Compose(const std::string& baseName);
};

// The base name the controller composes its file names from: the module's full
// path, upper-cased.
std::string GetProductBaseName();

// Finds a file of that name (compared without regard to letter case) in the
// resources folder and the resource search list (absolute folders only), also in
// their subfolders when asked. True with the full path when found.
bool FindResourceFileAnyCase(const std::string& name, std::string& fullPath, bool recursive);
// The same over a given list of folders.
bool FindFileAnyCase(const std::vector<std::string>& folders, const std::string& name, std::string& fullPath,
                     bool recursive);

} // namespace Velbrin::WrapperLib
