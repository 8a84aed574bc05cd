#include "wrapperlib/src/VST3/DefaultPresets.h"

#include "jucevelbrinlib/src/Preset/InstrumentTables.h"
#include "jucevelbrinlib/src/Preset/PresetDataStream.h"
#include "jucevelbrinlib/src/Preset/PresetFiles.h"

#include "basictools/CLog.h"
#include "basictools/StringHelpers.h"
#include "basictools/XMLReader.h"
#include "basictools/xml_tools.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

namespace Velbrin::WrapperLib {

namespace fs = std::filesystem;

namespace {

bool Exists(const std::string& path)
{
    std::error_code error;
    return !path.empty() && fs::exists(fs::path(path), error);
}

// The first regular file of the folder (in name order) whose name has at least two
// characters and does not begin with ".".
std::string FirstVisibleFile(const std::string& folder)
{
    std::error_code error;
    std::vector<std::string> names;
    for (fs::directory_iterator it(fs::path(folder), error), end; !error && it != end; it.increment(error)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError))
            continue;
        const std::string name = it->path().filename().string();
        if (name.size() >= 2 && name.front() != '.')
            names.push_back(name);
    }
    if (names.empty())
        return {};
    return *std::min_element(names.begin(), names.end());
}

} // namespace

std::string FindDefaultPresetPath(const std::string& productName, const std::string& presetsFolder,
                                  const std::string& featuredFileName, const std::string& configuration)
{
    if (productName.empty())
        return {};
    const std::string userDefault = JuceVelbrinLib::GetDefaultPresetPath(configuration);
    if (Exists(userDefault))
        return userDefault;

    const std::string featured = presetsFolder + "/" + productName + "/" + featuredFileName;
    if (Exists(featured)) {
        XMLDocument document;
        std::string text;
        bool loaded = false;
        try {
            loaded = LoadXMLDocument(featured, &document, text);
        } catch (const std::exception& error) {
            VELBRIN_LOG_ERROR("init", "[XML] Error on parse file ", featured, " : ", error.what());
            loaded = false;
        }
        if (loaded) {
            const XMLNode* container = document.first_node();
            const bool quarvelProduct = productName == JuceVelbrinLib::GetInstrumentFullName(60, true);
            for (const XMLNode* item = container ? container->first_node("item") : nullptr; item;
                 item = item->next_sibling("item")) {
                const std::string path = ReadRequiredAttribute(item, "path");
                if (quarvelProduct)
                    return path;
                const std::vector<std::string> parts = SplitString(path, "/");
                if (parts.size() >= 2 && parts[0] == productName &&
                    (configuration.empty() || (parts.size() >= 3 && parts[1] == configuration)))
                    return path;
            }
        }
    }

    const std::string bank = configuration.empty() ? "Factory" : configuration;
    const std::string file = FirstVisibleFile(presetsFolder + "/" + productName + "/Factory/" + bank + "/");
    if (file.empty())
        return {};
    return productName + "/Factory/" + bank + "/" + file;
}

bool LoadDefaultPresetFile(const std::string& path, const std::string& presetsFolder,
                           JuceVelbrinLib::PresetData& record)
{
    if (path.empty()) {
        VELBRIN_LOG_ERROR("init", "Load default preset failed - init preset path empty");
        return false;
    }
    std::string tried = path;
    std::ifstream input(fs::path(tried), std::ios::binary);
    if (!input.is_open() && !presetsFolder.empty()) {
        tried = presetsFolder + "/" + path;
        input.open(fs::path(tried), std::ios::binary);
    }
    if (!input.is_open()) {
        VELBRIN_LOG_ERROR("init", "Load preset failed [File not found] \n[LOG] ## initPresetPath = ", path,
                          "\n[LOG] ## path = ", tried, "\n[LOG] ## presetDBFolder = ", presetsFolder);
        return false;
    }
    // Read into a scratch record: a file that fails half-way leaves the record alone.
    JuceVelbrinLib::PresetData read;
    try {
        JuceVelbrinLib::ReadPresetDataFromStream(read, input);
    } catch (const std::exception& error) {
        VELBRIN_LOG_ERROR("init", "Read preset failed : ", error.what(), " \n[LOG] ## initPresetPath = ", path,
                          "\n[LOG] ## path = ", tried);
        return false;
    }
    read.UpdateToCurrentVersion();
    record = std::move(read);
    return true;
}

} // namespace Velbrin::WrapperLib
