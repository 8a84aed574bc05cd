#include "tools/paramgen/src/Description.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

namespace Velbrin::ParamGen
{

const NrpnBlock* FindNrpnBlock(int block)
{
    for (const auto& entry : kNrpnBlocks)
    {
        if (entry.mBlock == block)
            return &entry;
    }
    return nullptr;
}

const ItemList* Description::FindItemList(const std::string& name) const
{
    for (const auto& list : mItemLists)
    {
        if (list.mName == name)
            return &list;
    }
    return nullptr;
}

const Parameter* Description::FindParameter(const std::string& name) const
{
    for (const auto* parameters : {&mHostParameters, &mInternalParameters})
    {
        for (const auto& parameter : *parameters)
        {
            if (parameter.mName == name)
                return &parameter;
        }
    }
    return nullptr;
}

bool IsBuiltInParameterName(const std::string& name)
{
    static const std::set<std::string> kNames = [] {
        std::set<std::string> names = {
            // controller-keyboard controls
            "Select Preset Timeout", "Browse Preset", "Validate Preset", "Browse Filter", "Validate Filter",
            "Select Multi Filter", "Clear Filters", "Active Filter Preset", "Active Filter Category", "Browse Back",
            "SendValuesToMIDIController", "Previous Preset", "Next Preset", "HW Controller Shift",
            "Select BorvikMk2 Filter", "Oct Minus", "Oct Plus", "HardwareSaveControl", "HardwareUndoControl",
            "HardwareRedoControl", "HardwareBackControl", "MPE_GlobalBrightness",
            // internal parameters of the plug-in itself
            "CPU", "MIDI Channel", "MIDI Assign", "ParamIdMidiAssignmentChanged",
            "CurrentParamIdSelectedForMidiCCAssignment", "MIDI Controller", "MidiControllerName", "Hardware Display",
            "Preview Mode", "Hardware BorvikMk2 Filter Display", "Hardware BorvikMk2 Filter Mode", "MIDITakeOverMode",
            "GUI Visible", "PluginHostType", "PolyLimiter", "PolyBudget", "PolyMaxAllowedCPU",
            "HardwareMappingChanged", "EnableAccessibility", "WarnSafetyClip"};
        for (int n = 0; n < 16; ++n)
        {
            names.insert("VST_ProgramChange_" + std::to_string(n));
            names.insert("MPE_PitchBend_" + std::to_string(n));
            names.insert("MPE_Aftertouch_" + std::to_string(n));
            names.insert("MPE_Brightness_" + std::to_string(n));
        }
        for (int n = 1; n <= 8; ++n)
            names.insert("HardwareDisplayControl" + std::to_string(n));
        for (int n = 0; n < 20; ++n)
        {
            names.insert("__Mapped__" + std::to_string(n));
            names.insert("__HW_Mapped__" + std::to_string(n));
        }
        return names;
    }();
    return kNames.count(name) != 0 || name.rfind("MIDI CC helper ", 0) == 0;
}

const std::vector<std::string>& RequiredParameterNames()
{
    static const std::vector<std::string> kNames = {
        // the reader's mandatory check
        "VST3_CtrlAllSoundsOff", "VST3_CtrlAllNotesOff",
        // the product controller, in its look-up order
        "Instance State", "Hardware_Type", "Activate Instance", "Deactivate Instance", "LoadingPreset",
        "SavingPreset", "Ping", "Split_Point", "Split_Point_Internal", "Midi_Input_Channel",
        "Midi_Lower_Input_Channel", "Timbrality", "Seq_Mode", "Memory_Protect",
        // the preset loading mark and the morph position
        "PresetLoading", "Morph"};
    return kNames;
}

namespace
{

// Collects every problem of the list so that one run reports them all, and
// throws them together at the end.
class Problems
{
public:
    template <typename... Parts>
    void Add(const Parts&... parts)
    {
        std::ostringstream line;
        (line << ... << parts);
        mLines.push_back(line.str());
    }

    void ThrowIfAny() const
    {
        if (mLines.empty())
            return;
        std::string text = "the parameter list has " + std::to_string(mLines.size()) + " problem(s):";
        for (const auto& line : mLines)
            text += "\n  " + line;
        throw DescriptionError(text);
    }

private:
    std::vector<std::string> mLines;
};

std::optional<Storage> ParseStorage(const std::string& text)
{
    if (text == "preset")
        return Storage::Preset;
    if (text == "state")
        return Storage::State;
    if (text == "global")
        return Storage::Global;
    if (text == "none")
        return Storage::None;
    return std::nullopt;
}

bool HasMarkupCharacter(const std::string& text)
{
    return text.find_first_of("\"<>&") != std::string::npos;
}

// Joins the data rows with the processor's names, places every parameter in its
// section and NRPN block, and checks the result as a whole.
class Builder
{
public:
    Builder(const SourceList& source, const ProcessorNames& processor) : mSource(source), mProcessor(processor) {}

    Description Build()
    {
        mDescription.mHeader = mSource.mHeader;
        CheckVersion();

        ReadValueNames();
        CheckJoin();
        AddLayers();
        AddPerformance();
        AddParams();
        AddData();
        AssignNrpns();
        CheckProcessorControls();
        CheckNames();
        CheckRequired();
        CollectGlobalSettings();

        mProblems.ThrowIfAny();
        return std::move(mDescription);
    }

private:
    void CheckVersion()
    {
        const DescriptionHeader& header = mSource.mHeader;
        int parts[3] = {-1, -1, -1};
        char tail = 0;
        if (std::sscanf(header.mVersion.c_str(), "%d.%d.%d%c", &parts[0], &parts[1], &parts[2], &tail) != 3 ||
            std::any_of(std::begin(parts), std::end(parts), [](int part) { return part < 0 || part > 127; }))
            mProblems.Add("version '", header.mVersion, "' is not three numbers 0 to 127 separated by dots");
        if (header.mProcessorInstance.empty() || header.mProcessorLibName.empty() ||
            header.mProcessorLibPath.empty() || header.mProcessorLibPath64.empty())
            mProblems.Add("the processor needs an instance, a library name and both library paths");
    }

    void ReadValueNames()
    {
        std::set<std::string> names;
        for (const auto& range : mSource.mRanges)
        {
            if (!names.insert(range.mName).second)
                mProblems.Add("value name '", range.mName, "' is defined twice");
            if (range.mMin == range.mMax)
                mProblems.Add("range '", range.mName, "' is empty");
            mRanges[range.mName] = &range;
        }
        for (const auto& row : mSource.mItemLists)
        {
            if (!names.insert(row.mName).second)
                mProblems.Add("value name '", row.mName, "' is defined twice");
            ItemList list{row.mName, row.mTexts};
            if (row.mIsDestinationList)
                list.mTexts = DestinationTexts();
            if (list.mTexts.empty())
                mProblems.Add("item list '", row.mName, "' has no item");
            for (const auto& text : list.mTexts)
            {
                if (text.empty() || text.size() > 256)
                    mProblems.Add("item list '", row.mName, "' has an empty item or one over 256 characters");
            }
            mDescription.mItemLists.push_back(std::move(list));
        }
    }

    // "Off", then every continuous sound parameter but the matrix amounts.
    std::vector<std::string> DestinationTexts() const
    {
        std::vector<std::string> texts = {"Off"};
        for (const auto& sound : mSource.mSounds)
        {
            if (mRanges.count(sound.mValue) != 0 && sound.mBase.rfind("Matrix_", 0) != 0)
                texts.push_back(sound.mSection + " " + sound.mDisplay);
        }
        return texts;
    }

    void CheckJoin()
    {
        const auto& morphable = mProcessor.mMorphable;
        if (mSource.mSounds.size() != morphable.size())
            mProblems.Add("the processor has ", morphable.size(), " morphable parameters, the data list ",
                          mSource.mSounds.size(), " sound rows");
        for (std::size_t i = 0; i < std::min(morphable.size(), mSource.mSounds.size()); ++i)
        {
            if (mSource.mSounds[i].mBase != morphable[i])
                mProblems.Add("sound row ", i, " is '", mSource.mSounds[i].mBase, "', the processor has '", morphable[i],
                              "' there");
        }
        const auto& performance = mProcessor.mPerformance;
        if (mSource.mPerformance.size() != performance.size())
            mProblems.Add("the processor has ", performance.size(), " performance controls, the data list ",
                          mSource.mPerformance.size());
        for (std::size_t i = 0; i < std::min(performance.size(), mSource.mPerformance.size()); ++i)
        {
            if (mSource.mPerformance[i].mFirst != performance[i].mFirst)
                mProblems.Add("performance row ", i, " is '", mSource.mPerformance[i].mFirst,
                              "', the processor has '", performance[i].mFirst, "' there");
        }
    }

    // Gives the parameter its value and default from the value name.
    void SetValue(Parameter& parameter, const std::string& value, double defaultValue)
    {
        parameter.mDefault = defaultValue;
        if (const auto range = mRanges.find(value); range != mRanges.end())
        {
            parameter.mRange = *range->second;
            const double low = std::min(range->second->mMin, range->second->mMax);
            const double high = std::max(range->second->mMin, range->second->mMax);
            if (!(defaultValue >= low && defaultValue <= high))
                mProblems.Add(parameter.mName, ": default ", defaultValue, " lies outside '", value, "'");
            return;
        }
        if (const auto* list = mDescription.FindItemList(value))
        {
            parameter.mItemList = value;
            if (defaultValue != std::floor(defaultValue) || defaultValue < 0 ||
                defaultValue >= static_cast<double>(list->mTexts.size()))
                mProblems.Add(parameter.mName, ": default item ", defaultValue, " is not an item of '", value, "'");
            return;
        }
        mProblems.Add(parameter.mName, ": unknown value '", value, "'");
    }

    Storage StorageOf(const std::string& owner, const std::string& text)
    {
        if (const auto storage = ParseStorage(text))
            return *storage;
        mProblems.Add(owner, ": unknown storage '", text, "'");
        return Storage::None;
    }

    void AddLayers()
    {
        struct Form
        {
            const char* mSuffix;
            const char* mDisplaySuffix;
            const char* mParentGroup;
            std::vector<Parameter>* mLayerList;
        };
        const Form forms[] = {{"_A", " A", "Layer A", &mLayerA}, {"_B", " B", "Layer B", &mLayerB},
                              {"_M", " Morphed", "Morph", nullptr}};
        for (const auto& form : forms)
        {
            for (const auto* rows : {&mSource.mSounds, &mSource.mLayers})
            {
                const bool morphable = rows == &mSource.mSounds;
                for (const auto& row : *rows)
                {
                    Parameter parameter = LayerParameter(row, form.mSuffix, form.mDisplaySuffix, form.mParentGroup);
                    if (morphable)
                        parameter.mProcessorName = parameter.mName;
                    if (form.mLayerList != nullptr)
                        form.mLayerList->push_back(parameter);
                    mDescription.mInternalParameters.push_back(std::move(parameter));
                }
            }
        }
        // The host automates the morphed result under the plain name.
        for (const auto& row : mSource.mSounds)
        {
            Parameter parameter = LayerParameter(row, "", "", "Sound");
            parameter.mHostVisible = true;
            parameter.mProcessorName = parameter.mName;
            mDescription.mHostParameters.push_back(std::move(parameter));
        }
    }

    Parameter LayerParameter(const LayerRow& row, const char* suffix, const char* displaySuffix,
                             const char* parentGroup)
    {
        Parameter parameter;
        parameter.mName = row.mBase + suffix;
        parameter.mDisplayName = row.mSection + " " + row.mDisplay + displaySuffix;
        parameter.mShortDisplayName = row.mDisplay;
        parameter.mGroup = row.mSection;
        parameter.mParentGroup = parentGroup;
        SetValue(parameter, row.mValue, row.mDefault);
        return parameter;
    }

    // A parameter with its names, group and storage; the rest at its defaults.
    Parameter NewParameter(const std::string& name, const std::string& display, const std::string& section,
                           const std::string& storage)
    {
        Parameter parameter;
        parameter.mName = name;
        parameter.mDisplayName = display;
        parameter.mGroup = section;
        parameter.mStorage = StorageOf(name, storage);
        return parameter;
    }

    void AddPerformance()
    {
        for (std::size_t i = 0; i < mSource.mPerformance.size(); ++i)
        {
            const auto& row = mSource.mPerformance[i];
            Parameter first = NewParameter(row.mFirst, row.mDisplay, row.mSection, row.mStorage);
            first.mProcessorName = row.mFirst;
            SetValue(first, row.mValue, row.mDefault);
            mBlockRows[5].push_back(first.mName);
            mPerformanceFirst.insert(first.mName);

            // The host-visible mirror takes the first name's value and range.
            if (i < mProcessor.mPerformance.size())
            {
                Parameter second = first;
                second.mName = mProcessor.mPerformance[i].mSecond;
                second.mProcessorName = second.mName;
                second.mDisplayName = row.mDisplay + " (Automation)";
                second.mHostVisible = true;
                second.mStorage = Storage::None;
                mDescription.mHostParameters.push_back(std::move(second));
            }
            mDescription.mInternalParameters.push_back(std::move(first));
        }
    }

    void AddParams()
    {
        for (const auto& row : mSource.mParams)
        {
            Parameter parameter = NewParameter(row.mName, row.mDisplay, row.mSection, row.mStorage);
            parameter.mProcessorName = row.mProcessor;
            parameter.mSetting = row.mSetting;
            SetValue(parameter, row.mValue, row.mDefault);
            if (row.mNrpnBlock >= 0)
            {
                const NrpnBlock* block = FindNrpnBlock(row.mNrpnBlock);
                if (block == nullptr || row.mNrpnBlock == 0 || row.mNrpnBlock == 1)
                    mProblems.Add(row.mName, ": NRPN block ", row.mNrpnBlock, " does not take parameters");
                else
                    mBlockRows[row.mNrpnBlock].push_back(row.mName);
            }
            if (row.mScope == "host")
                parameter.mHostVisible = true;
            else if (row.mScope != "internal")
                mProblems.Add(row.mName, ": unknown scope '", row.mScope, "'");
            auto& list = parameter.mHostVisible ? mDescription.mHostParameters : mDescription.mInternalParameters;
            list.push_back(std::move(parameter));
        }
    }

    void AddData()
    {
        for (const auto& row : mSource.mData)
        {
            Parameter parameter = NewParameter(row.mName, row.mDisplay, row.mSection, row.mStorage);
            parameter.mDataSize = row.mSize;
            parameter.mDataFill = row.mFill;
            if (row.mSize <= 0 || row.mFill < 0 || row.mFill > 255)
                mProblems.Add(row.mName, ": a data parameter needs a size above 0 and a fill byte 0 to 255");
            mDescription.mInternalParameters.push_back(std::move(parameter));
        }
    }

    Parameter* FindMutable(const std::string& name)
    {
        for (auto* list : {&mDescription.mHostParameters, &mDescription.mInternalParameters})
        {
            for (auto& parameter : *list)
            {
                if (parameter.mName == name)
                    return &parameter;
            }
        }
        return nullptr;
    }

    void Assign(Parameter& parameter, std::uint32_t number, int block)
    {
        parameter.mNrpns.push_back(number);
        mDescription.mNrpn.push_back({number, block, parameter.mName, parameter.mStorage == Storage::Preset});
    }

    void AssignNrpns()
    {
        // The layer blocks: the sound rows, then the switched rows, of each layer.
        for (auto* layer : {&mLayerA, &mLayerB})
        {
            const int block = layer == &mLayerA ? 0 : 1;
            for (const auto& row : *layer)
                mBlockRows[block].push_back(row.mName);
        }
        for (auto& [blockNumber, names] : mBlockRows)
        {
            const NrpnBlock* block = FindNrpnBlock(blockNumber);
            std::uint32_t next = block->mFirst;
            for (const auto& name : names)
            {
                if (Parameter* parameter = FindMutable(name))
                    Assign(*parameter, next, blockNumber);
                ++next;
            }
            for (const auto& filler : mSource.mFillers)
            {
                if (filler.mBlock != blockNumber)
                    continue;
                Parameter* parameter = FindMutable(filler.mName);
                if (parameter == nullptr || parameter->mNrpns.empty() || parameter->mStorage != Storage::None)
                {
                    mProblems.Add("NRPN filler '", filler.mName,
                                  "' must be a never-saved parameter of its own block");
                    continue;
                }
                for (; next < block->mFirst + block->mCount; ++next)
                    Assign(*parameter, next, blockNumber);
            }
            const std::uint32_t used = next - block->mFirst;
            if (block->mInPresetImage ? used != block->mCount : used > block->mCount)
                mProblems.Add("NRPN block ", blockNumber, " holds ", used, " parameters, it takes ", block->mCount);
        }
        std::sort(mDescription.mNrpn.begin(), mDescription.mNrpn.end(),
                  [](const auto& a, const auto& b) { return a.mNumber < b.mNumber; });
        for (const auto& block : kNrpnBlocks)
        {
            if (block.mInPresetImage && mBlockRows.count(block.mBlock) == 0)
                mProblems.Add("NRPN block ", block.mBlock, " is empty");
        }

        for (auto* list : {&mDescription.mHostParameters, &mDescription.mInternalParameters})
        {
            for (auto& parameter : *list)
            {
                if (parameter.mNrpns.empty())
                    continue;
                // The instrument hears these when the processor reports them: the
                // layer values that a host write spreads back, and the morph position.
                // Performance controls go out with the editor's own change instead, since
                // the processor only mirrors them onto their second names.
                parameter.mRealTimeMidi =
                    !parameter.mProcessorName.empty() && mPerformanceFirst.count(parameter.mName) == 0;
                if (parameter.mDataSize > 0)
                    mProblems.Add(parameter.mName, ": a data parameter cannot have an NRPN number");
                if (!parameter.mRange)
                    continue;
                // A plain value of the range is always inside the range, and so is a
                // normalised one: either way the NRPN conversion never refuses it.
                const double low = std::min(parameter.mRange->mMin, parameter.mRange->mMax);
                const double high = std::max(parameter.mRange->mMin, parameter.mRange->mMax);
                if (low > 0.0 || high < 1.0)
                    mProblems.Add(parameter.mName, ": the range of an NRPN parameter must hold 0 to 1");
                const double largest = std::max(std::fabs(low), std::fabs(high));
                if (largest > 1.0)
                    parameter.mRpnScale = static_cast<float>(1.0 / largest);
            }
        }
    }

    void CheckProcessorControls()
    {
        std::map<std::string, int> uses;
        for (const auto& control : mProcessor.mControls)
            uses[control] = 0;
        for (const auto& row : mSource.mParams)
        {
            if (row.mProcessor.empty())
                continue;
            if (const auto use = uses.find(row.mProcessor); use != uses.end())
                ++use->second;
            else
                mProblems.Add(row.mName, ": the processor has no control '", row.mProcessor, "'");
        }
        for (const auto& [control, count] : uses)
        {
            if (count != 1)
                mProblems.Add("processor control '", control, "' is driven by ", count, " parameters, not 1");
        }
    }

    void CheckNames()
    {
        std::set<std::string> names;
        for (const auto* list : {&mDescription.mHostParameters, &mDescription.mInternalParameters})
        {
            for (const auto& parameter : *list)
            {
                if (parameter.mName.empty() || !names.insert(parameter.mName).second)
                    mProblems.Add("parameter name '", parameter.mName, "' is empty or used twice");
                if (IsBuiltInParameterName(parameter.mName))
                    mProblems.Add("parameter name '", parameter.mName, "' belongs to a built-in parameter");
                if (HasMarkupCharacter(parameter.mName) || HasMarkupCharacter(parameter.mDisplayName) ||
                    parameter.mDisplayName.empty())
                    mProblems.Add(parameter.mName, ": names and display names are written unescaped, so they ",
                                  "may not be empty nor hold \" < > &");
            }
        }
    }

    void CheckRequired()
    {
        for (const auto& name : RequiredParameterNames())
        {
            if (mDescription.FindParameter(name) == nullptr)
                mProblems.Add("required parameter '", name, "' is missing");
        }
    }

    void CollectGlobalSettings()
    {
        std::set<int> numbers;
        for (const auto& parameter : mDescription.mInternalParameters)
        {
            if (parameter.mSetting < 0)
                continue;
            const ItemList* list = mDescription.FindItemList(parameter.mItemList);
            // A setting number and a value index each travel in one data byte.
            if (parameter.mSetting > 0x7F || !numbers.insert(parameter.mSetting).second)
                mProblems.Add(parameter.mName, ": global setting ", parameter.mSetting,
                              " is used twice or does not fit a data byte");
            if (list == nullptr || list->mTexts.size() > 128 || parameter.mStorage != Storage::Global)
                mProblems.Add(parameter.mName, ": a global setting is stored as global and has at most 128 items");
            mDescription.mGlobalSettings.push_back(
                {parameter.mName, parameter.mSetting, list != nullptr ? list->mTexts.size() : 0});
        }
        for (const auto& parameter : mDescription.mHostParameters)
        {
            if (parameter.mSetting >= 0)
                mProblems.Add(parameter.mName, ": a global setting must be internal");
        }
        std::sort(mDescription.mGlobalSettings.begin(), mDescription.mGlobalSettings.end(),
                  [](const auto& a, const auto& b) { return a.mSetting < b.mSetting; });
    }

    const SourceList& mSource;
    const ProcessorNames& mProcessor;
    Problems mProblems;
    Description mDescription;
    std::map<std::string, const RangeRow*> mRanges;
    std::vector<Parameter> mLayerA;
    std::vector<Parameter> mLayerB;
    std::map<int, std::vector<std::string>> mBlockRows; // names in NRPN order, by block
    std::set<std::string> mPerformanceFirst;
};

} // namespace

Description BuildDescription(const SourceList& source, const ProcessorNames& processor)
{
    return Builder(source, processor).Build();
}

} // namespace Velbrin::ParamGen
