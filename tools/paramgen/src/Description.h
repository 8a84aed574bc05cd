#pragma once

// The Quarvel's parameter description as paramgen builds it from the source
// list: every parameter of the host-visible and internal sections with its
// value, storage, processor binding and NRPN numbers, checked as a whole.

#include "tools/paramgen/src/SourceList.h"

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Velbrin::ParamGen
{

// Where a parameter's value is kept; it decides the saving flags that the
// description gives the parameter.
enum class Storage
{
    Preset, // plug-in state and presets
    State,  // plug-in state only
    Global, // a setting of the instrument, kept in the plug-in state
    None    // never saved
};

// One NRPN block of the instrument. The preset blocks make up the parameter
// image of a preset transfer, at the image position given.
struct NrpnBlock
{
    int mBlock;
    std::uint32_t mFirst;
    std::uint32_t mCount;
    std::uint32_t mImagePosition;
    bool mInPresetImage;
};

inline constexpr std::uint32_t kNrpnBlockStride = 1024;
inline constexpr std::array<NrpnBlock, 6> kNrpnBlocks = {{
    {0, 0, 235, 0, true},
    {1, 1024, 235, 1259, true},
    {3, 3072, 48, 1670, true},
    {4, 4096, 176, 1494, true},
    {5, 5120, 15, 1718, true},
    {6, 6144, 1024, 0, false},
}};

const NrpnBlock* FindNrpnBlock(int block);

// A named item list of the description, with its texts in order; parameters
// name it instead of listing items.
struct ItemList
{
    std::string mName;
    std::vector<std::string> mTexts;
};

// One parameter node of the description: names, value, storage, processor
// binding and, when the instrument knows it, its NRPN numbers.
struct Parameter
{
    std::string mName;
    bool mHostVisible = false;
    std::string mProcessorName; // empty: not sent to the processor
    std::string mDisplayName;
    std::string mShortDisplayName;
    std::string mGroup;
    std::string mParentGroup;
    std::optional<RangeRow> mRange; // a continuous value
    std::string mItemList;          // a discrete value: the name of its item list
    double mDefault = 0.0;          // plain value of the range, or item index
    Storage mStorage = Storage::Preset;
    int mDataSize = 0; // a block of data when not 0
    int mDataFill = 0;
    std::vector<std::uint32_t> mNrpns;
    int mSetting = -1;       // global-setting number, -1 for none
    float mRpnScale = 1.0f;     // NRPN value = plain value x scale x 32768
    bool mRealTimeMidi = false; // the processor's output values of it go to the instrument
};

// One NRPN number of the instrument and the parameter that it carries, for the
// NRPN table.
struct NrpnAssignment
{
    std::uint32_t mNumber;
    int mBlock;
    std::string mParameter;
    bool mSavedInPreset;
};

// A parameter that shows a global setting of the instrument, with its number in
// the system-exclusive setting messages.
struct GlobalSetting
{
    std::string mParameter;
    int mSetting;
    std::size_t mValueCount;
};

// The whole description: the header, the item lists and both parameter sections
// in their order, with the NRPN map and the global settings beside them.
struct Description
{
    DescriptionHeader mHeader;
    std::vector<ItemList> mItemLists;
    std::vector<Parameter> mHostParameters;
    std::vector<Parameter> mInternalParameters;
    std::vector<NrpnAssignment> mNrpn; // ascending numbers
    std::vector<GlobalSetting> mGlobalSettings; // ascending setting numbers

    const ItemList* FindItemList(const std::string& name) const;
    const Parameter* FindParameter(const std::string& name) const;
};

// Thrown when the source list has problems; its text lists every problem found,
// one per line, so that one run shows them all.
class DescriptionError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Builds and checks the description; throws DescriptionError listing every
// problem found.
Description BuildDescription(const SourceList& source, const ProcessorNames& processor);

// Names that the description reader adds by itself: the description must not use them.
bool IsBuiltInParameterName(const std::string& name);
// Names that the controllers look up at start and that the description must define.
const std::vector<std::string>& RequiredParameterNames();

} // namespace Velbrin::ParamGen
