#pragma once

// The rows of the parameter list as written in the two list files, with the
// series already expanded: the processor's names (processor/QuarvelParameters.def)
// and the data columns (tools/paramgen/QuarvelParameterData.def).

#include <string>
#include <vector>

namespace Velbrin::ParamGen
{

// The processor's parameter names, group by group and in index order, which the
// data rows are joined with.
struct ProcessorNames
{
    struct Performance
    {
        std::string mFirst;
        std::string mSecond;
    };

    std::vector<std::string> mMorphable;
    std::vector<Performance> mPerformance;
    std::vector<std::string> mControls;
};

// A named list of item texts (QV_ITEMS and its kin). A destinations list is
// completed from the sound rows when the description is built.
struct ItemRow
{
    std::string mName;
    std::vector<std::string> mTexts;
    bool mIsDestinationList = false;
};

// A continuous value (QV_RANGE): mapping text, plain range, unit and displayed
// decimals, shared by every parameter that names it.
struct RangeRow
{
    std::string mName;
    std::string mMapping;
    double mMin = 0.0;
    double mMax = 1.0;
    std::string mUnit;
    int mPrecision = -1;
};

// A sound parameter of both layers: morphable (QV_SOUND) or switched (QV_LAYER);
// it becomes the forms _A, _B, _M and, when morphable, the plain name.
struct LayerRow
{
    std::string mBase;
    std::string mSection;
    std::string mDisplay;
    std::string mValue;
    double mDefault = 0.0;
};

// The data of one processor performance control (QV_PERFORMANCE_DATA), joined by
// its first name; its second name comes from the processor's list.
struct PerformanceRow
{
    std::string mFirst;
    std::string mSection;
    std::string mDisplay;
    std::string mValue;
    double mDefault = 0.0;
    std::string mStorage;
};

// Any other parameter (QV_PARAM, QV_PARAM_SERIES), host-visible or internal;
// nrpn and setting are -1 for none.
struct ParamRow
{
    std::string mName;
    std::string mProcessor;
    std::string mScope;
    std::string mSection;
    std::string mDisplay;
    std::string mValue;
    double mDefault = 0.0;
    std::string mStorage;
    int mNrpnBlock = -1;
    int mSetting = -1;
};

// An internal parameter that holds a block of bytes (QV_DATA), such as the
// sequence and the motion recording of a preset.
struct DataRow
{
    std::string mName;
    std::string mSection;
    std::string mDisplay;
    int mSize = 0;
    int mFill = 0;
    std::string mStorage;
};

// The parameter that takes the unused numbers of an NRPN block (QV_NRPN_FILLER),
// so that every number of a preset block stands for a parameter.
struct FillerRow
{
    int mBlock = -1;
    std::string mName;
};

// The description's version and its one (main) processor, as the root and the
// processor node of the XML give them.
struct DescriptionHeader
{
    std::string mVersion;
    std::string mProcessorInstance;
    std::string mProcessorLibName;
    std::string mProcessorLibPath;
    std::string mProcessorLibPath64;
};

// Every row of the data list in file order (which is the NRPN order), series
// expanded, not yet checked.
struct SourceList
{
    DescriptionHeader mHeader;
    std::vector<ItemRow> mItemLists;
    std::vector<RangeRow> mRanges;
    std::vector<LayerRow> mSounds;
    std::vector<LayerRow> mLayers;
    std::vector<PerformanceRow> mPerformance;
    std::vector<ParamRow> mParams;
    std::vector<DataRow> mData;
    std::vector<FillerRow> mFillers;
};

// The Quarvel's two list files, read at compile time.
ProcessorNames ReadQuarvelProcessorNames();
SourceList ReadQuarvelSourceList();

// Helpers of the list macros, exposed for the tests.
std::vector<std::string> MakeNumberItems(int first, int last, const char* format);
std::vector<std::string> MakeNoteItems(int first, int last);
// "#" in text becomes the ordinal (1 for the first member of a series).
std::string ReplaceOrdinal(const std::string& text, int ordinal);

} // namespace Velbrin::ParamGen
