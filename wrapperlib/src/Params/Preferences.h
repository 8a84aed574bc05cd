#pragma once
// The preferences file of one processing slot, "plugin.pref.xml": what must outlive a session
// but belongs neither to a preset nor to the host's state.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Velbrin::WrapperLib {

// Values of the parameters saved in the preferences file (numbers and blocks of bytes, by
// parameter name) and the slot's number and text settings, with their file in the user's
// configuration folder. Numbers are written and read in the classic locale.
class Preferences {
public:
    struct ValueEntry {
        std::string mName;
        float mValue = 0.0f;
    };
    struct DataEntry {
        std::string mName;
        std::vector<std::uint8_t> mData;
    };

    // Name of the file in its folder.
    static constexpr std::string_view kFileName = "plugin.pref.xml";
    // Suffix of the copy kept of a file that could not be read whole, before a later save
    // replaces it.
    static constexpr std::string_view kDamagedSuffix = ".damaged";

    Preferences() = default;
    Preferences(const Preferences&) = default;
    Preferences& operator=(const Preferences&) = default;
    Preferences(Preferences&&) = default;
    Preferences& operator=(Preferences&&) = default;
    virtual ~Preferences() = default;

    // The user's folder of the product or instrument whose folder holds `folder` (a
    // resources folder, or an instrument's "tmp" folder): $XDG_CONFIG_HOME/Velbrin/<name>,
    // <name> being the last component of the parent of `folder` ("C:/a/b/resources/" and
    // "/x/b/tmp" both give <config>/Velbrin/b). Empty when that name is not a plain folder
    // name or no configuration folder is known.
    static std::string GetUserFolderFor(std::string_view folder);
    // Points the object at GetUserFolderFor(folder) + "/plugin.pref.xml"; an empty path
    // (logged) when there is no such folder, so that Load and Save then fail.
    void SetFilePath(std::string_view folder);
    // Points the object at exactly this file.
    void SetExactFilePath(std::string path) { mFilePath = std::move(path); }
    const std::string& GetFilePath() const { return mFilePath; }

    // Replaces the whole content by the file's. False, after a log line, when the file is
    // missing (a notice: normal on first start), unreadable, not XML or lacks "rootnode"
    // (nothing read), or holds an element without a required attribute (the entries before
    // it stay). A file that could not be read whole is copied beside itself with the
    // suffix ".damaged". Never throws.
    bool Load();
    // Writes the whole content to the file through a temporary file and a rename, creating
    // the file's folder when missing. False, after a log line, when it cannot be written:
    // the previous file and the object stay as they were. Never throws.
    bool Save() const;
    // The file's text as Save writes it.
    std::string Format() const;

    // Numeric parameter values: the first entry of the name takes the value, else a new
    // entry is appended.
    void SetParam(const std::string& name, float value);
    // Data parameter values, the same way.
    void SetDataParam(const std::string& name, const void* bytes, std::size_t size);
    void SetDataParam(const std::string& name, std::vector<std::uint8_t> bytes);
    // The first entry of the name; null when there is none.
    const ValueEntry* FindParam(std::string_view name) const;
    const DataEntry* FindDataParam(std::string_view name) const;
    // Every entry in file order (a name may appear more than once when the file had it so).
    const std::vector<ValueEntry>& GetValueEntries() const { return mValueEntries; }
    const std::vector<DataEntry>& GetDataEntries() const { return mDataEntries; }

    // The slot's number and text settings ("MidiController", "__SKIN__", the "Pref_" keys).
    // The getters leave `out` unchanged and return false when the key is absent.
    bool GetNumberSetting(const std::string& key, float& out) const;
    bool GetTextSetting(const std::string& key, std::string& out) const;
    void SetNumberSetting(const std::string& key, float value) { mNumberSettings[key] = value; }
    void SetTextSetting(const std::string& key, std::string text) { mTextSettings[key] = std::move(text); }
    const std::map<std::string, float>& GetNumberSettings() const { return mNumberSettings; }
    const std::map<std::string, std::string>& GetTextSettings() const { return mTextSettings; }

    // Empties the values and settings; the file path stays.
    void Clear();

private:
    void KeepDamagedCopy() const;

    std::vector<ValueEntry> mValueEntries;
    std::vector<DataEntry> mDataEntries;
    std::map<std::string, float> mNumberSettings;
    std::map<std::string, std::string> mTextSettings;
    std::string mFilePath;
};

} // namespace Velbrin::WrapperLib
