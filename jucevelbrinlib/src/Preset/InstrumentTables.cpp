#include "jucevelbrinlib/src/Preset/InstrumentTables.h"

#include "basictools/StringHelpers.h"

#include <initializer_list>
#include <iterator>
#include <set>
#include <stdexcept>

namespace Velbrin::JuceVelbrinLib {

// name, generation, product code, kind, suffix, web id
constexpr std::array<InstrumentEntry, kInstrumentCount> InstrumentTable{{
    {"", 0, "", 0, "", ""}, // 0
    {"Sonalith", 4, "sonalith2", 4, " ", "sonalith"}, // 1
    {"Arvenn", 3, "arvenn3", 1, " V", "arvenn-v3"}, // 2
    {"Tolvar", 3, "tolvar3", 1, " V", "tolvar-v3"}, // 3
    {"Mirelle", 3, "mirelle3", 1, " V", "mirelle-v3"}, // 4
    {"Kestrin", 3, "kestrin3", 1, " V", "kestrin-v3"}, // 5
    {"Dravik", 3, "dravik3", 1, " V", "dravik-v3"}, // 6
    {"Oruna", 3, "oruna3", 1, " V", "oruna-v3"}, // 7
    {"Velsh", 2, "velsh2", 1, " V", "velsh-v2"}, // 8
    {"Elmtone", 2, "elmtone2", 2, " V", "elmtone-v2"}, // 9
    {"Velbrin Lab", 0, "velbrinlab", 0, "", "velbrin-lab"}, // 10
    {"Harmwell Combo Organ", 2, "harmwellcomboorgan2", 3, " V", "harmwell-combo-organ-v2"}, // 11
    {"Trissa", 2, "trissa2", 1, " V", "trissa-v2"}, // 12
    {"Polvane", 2, "polvane2", 1, " V", "polvane-v2"}, // 13
    {"Corvell", 1, "corvell", 3, " V", "corvell-v"}, // 14
    {"Nimbra", 2, "nimbra2", 1, " V", "nimbra-v"}, // 15
    {"Claviro", 1, "claviro", 2, " V", "claviro-v"}, // 16
    {"Tinewood", 1, "tinewood", 2, " V", "tinewood-v"}, // 17
    {"Vorhelm", 1, "vorhelm", 3, " V", "vorhelm-v"}, // 18
    {"Quenta", 1, "quenta", 1, " V", "quenta-v"}, // 19
    {"Rellion Ensemble", 1, "rellionensemble", 5, "", "rellion-ensemble"}, // 20
    {"Marrowen Keys", 1, "marrowenkeys", 2, " V", "marrowen-keys-v"}, // 21
    {"Chromavox", 5, "chromavox", 1, "", "chromavox"}, // 22
    {"Feltorin", 1, "feltorin", 2, " V", "feltorin-v"}, // 23
    {"Sequara Filter", 1, "sequarafilter", 5, "", "sequara-filter"}, // 24
    {"Ostrel", 1, "ostrel", 1, " V", "ostrel-v"}, // 25
    {"Vantic", 1, "vantic", 1, " V", "vantic-v"}, // 26
    {"Morrenth", 1, "morrenth", 1, " V", "morrenth-v"}, // 27
    {"Claviro", 2, "claviro2", 2, " V", "claviro-v2"}, // 28
    {"Halden EQ", 1, "haldeneq", 5, "", "halden-eq"}, // 29
    {"Kilnor EQ", 1, "kilnoreq", 5, "", "kilnor-eq"}, // 30
    {"Orbessa Filter", 1, "orbessafilter", 5, "", "orbessa-filter"}, // 31
    {"Quillan Filter", 1, "quillanfilter", 5, "", "quillan-filter"}, // 32
    {"Plumera EQ", 1, "plumeraeq", 5, "", "plumera-eq"}, // 33
    {"Velbrin Utility", 1, "velbrinutility", 0, "", "velbrin-utility"}, // 34
    {"Jasperine", 1, "jasperine", 1, " V", "jasperine-v"}, // 35
    {"Lumenna", 1, "lumenna", 1, " V", "lumenna-v"}, // 36
    {"Caddrel", 1, "caddrel", 1, " V", "caddrel-v"}, // 37
    {"Vorhelm", 2, "vorhelm2", 3, " V", "vorhelm-v2"}, // 38
    {"Velbrin Tools", 1, "velbrintools", 0, "", "velbrin-tools"}, // 39
    {"Emberly Compressor", 1, "emberlycompressor", 5, "", "emberly-compressor"}, // 40
    {"Slatern Compressor", 1, "slaterncompressor", 5, "", "slatern-compressor"}, // 41
    {"Nimbrel Compressor", 1, "nimbrelcompressor", 5, "", "nimbrel-compressor"}, // 42
    {"Facetta Reverb", 1, "facettareverb", 5, "", "facetta-reverb"}, // 43
    {"Tidrel Delay", 1, "tidreldelay", 5, "", "tidrel-delay"}, // 44
    {"Griswen Delay", 1, "griswendelay", 5, "", "griswen-delay"}, // 45
    {"Latteron Delay", 1, "latterondelay", 5, "", "latteron-delay"}, // 46
    {"Pellisk Spring", 1, "pelliskspring", 5, "", "pellisk-spring"}, // 47
    {"Quarvel Connect", 3, "quarveleditor", 6, "", "quarvel-connect"}, // 48
    {"Harbrel Plate", 1, "harbrelplate", 5, "", "harbrel-plate"}, // 49
    {"Velbrin Multi", 1, "velbrinmulti", 0, "", "velbrin-multi"}, // 50
    {"Rivlet", 1, "rivlet", 1, " V", "rivlet-v"}, // 51
    {"Soriel", 1, "soriel", 1, " V", "soriel-v"}, // 52
    {"Talven", 1, "talven", 1, " V", "talven-v"}, // 53
    {"Cindrel Chorus", 1, "cindrelchorus", 5, "", "cindrel-chorus"}, // 54
    {"Prismel Flanger", 1, "prismelflanger", 5, "", "prismel-flanger"}, // 55
    {"Hollind Phaser", 1, "hollindphaser", 5, "", "hollind-phaser"}, // 56
    {"Wrenfield", 1, "wrenfield", 1, " V", "wrenfield-v"}, // 57
    {"Oruna", 4, "oruna4", 1, " V", "oruna-v4"}, // 58
    {"Tinewood", 2, "tinewood2", 2, " V", "tinewood-v2"}, // 59
    {"Sonalith", 5, "sonalith2", 4, " V", "sonalith-v"}, // 60
    {"Vaultra Chorus", 1, "vaultrachorus", 5, "", "vaultra-chorus"}, // 61
    {"Fathra Delay", 1, "fathradelay", 5, "", "fathra-delay"}, // 62
    {"Glintor Drive", 1, "glintordrive", 5, "", "glintor-drive"}, // 63
    {"Miragel Reverb", 1, "miragelreverb", 5, "", "miragel-reverb"}, // 64
    {"Astrell", 1, "astrell", 1, " V", "astrell-v"}, // 65
    {"Tessavane", 2, "tessavane2", 6, "", "tessavane"}, // 66
    {"Quarvel 12", 1, "quarvel12", 6, "", "quarvel-12"}, // 67
    {"Dravessa", 1, "dravessa", 1, " V", "dravessa-v"}, // 68
    {"Velbrin Sample Player", 1, "velbrinsampleplayer", 1, " V", "velbrin-sample-player-v"}, // 69
    {"Ferrow", 1, "ferrow", 1, " V", "ferrow-v"}, // 70
    {"Velbrin Link", 1, "velbrinlink", 0, "", "velbrin-link"}, // 71
    {"Mirelle", 4, "mirelle4", 1, " V", "mirelle-v4"}, // 72
    {"Claviro", 3, "claviro3", 2, " V", "claviro-v3"}, // 73
    {"Loomer Echo", 1, "loomerecho", 5, "", "loomer-echo"}, // 74
    {"Carrith", 1, "carrith", 1, " V", "carrith-v"}, // 75
    {"Ripplet Tremolo", 1, "ripplettremolo", 5, "", "ripplet-tremolo"}, // 76
    {"Stratavel Poly Ensemble", 1, "stratavelpolyensemble", 1, " V", "stratavel-poly-ensemble-v"}, // 77
    {"Meridell String Machine", 1, "meridellstringmachine", 1, " V", "meridell-string-machine-v"}, // 78
    {"Spirel Delay", 1, "spireldelay", 5, "", "spirel-delay"}, // 79
    {"Cobaldine Reverb", 1, "cobaldinereverb", 5, "", "cobaldine-reverb"}, // 80
    {"Quillow Saturator", 1, "quillowsaturator", 5, "", "quillow-saturator"}, // 81
    {"Kobrin Analog Drums", 1, "kobrinanalogdrums", 1, " V", "kobrin-analog-drums-v"}, // 82
    {"Basaltine Compressor", 1, "basaltinecompressor", 5, "", "basaltine-compressor"}, // 83
    {"Halvard Wavetable Engine", 1, "halvardwavetableengine", 1, " V", "halvard-wavetable-engine-v"}, // 84
    {"Vesperine Shimmer", 1, "vesperineshimmer", 5, "", "vesperine-shimmer"}, // 85
    {"Pellucine Vector Synth", 1, "pellucinevectorsynth", 1, " V", "pellucine-vector-synth-v"}, // 86
    {"Thistrel", 1, "thistrel", 1, " V", "thistrel-v"}, // 87
    {"Elmtone", 3, "elmtone3", 2, " V", "elmtone-v3"}, // 88
    {"Stratell Chorus", 1, "stratellchorus", 5, "", "stratell-chorus"}, // 89
    {"Aurivel Reverb", 1, "aurivelreverb", 5, "", "aurivel-reverb"}, // 90
    {"Orlen", 1, "orlen", 1, " V", "orlen-v"}, // 91
    {"Pevrin", 1, "pevrin", 1, " V", "pevrin-v"}, // 92
    {"Halorin Delay", 1, "halorindelay", 5, "", "halorin-delay"}, // 93
    {"Tolvar", 4, "tolvar4", 1, " V", "tolvar-v4"}, // 94
    {"Cascadel Phaser", 1, "cascadelphaser", 5, "", "cascadel-phaser"}, // 95
    {"Corvane Modular System", 1, "corvanemodularsystem", 1, " V", "corvane-modular-system-v"}, // 96
    {"Ysolde", 1, "ysolde", 1, " V", "ysolde-v"}, // 97
    {"Marlowen", 1, "marlowen", 1, " V", "marlowen-v"}, // 98
    {"Vaporel Echo", 1, "vaporelecho", 5, "", "vaporel-echo"}, // 99
    {"Driftel Modulator", 1, "driftelmodulator", 5, "", "driftel-modulator"}, // 100
    {"Zephyrine Granular Engine", 1, "zephyrinegranularengine", 1, " V", "zephyrine-granular-engine-v"}, // 101
}};

namespace {

// Checks of the table's shape against what the rest of the system relies on.
constexpr bool KindsAre(int32_t kind, std::initializer_list<uint32_t> ids)
{
    for (uint32_t id : ids) {
        if (InstrumentTable[id].mKind != kind)
            return false;
    }
    return true;
}

constexpr int CountKind(int32_t kind)
{
    int count = 0;
    for (const InstrumentEntry& entry : InstrumentTable)
        count += entry.mKind == kind ? 1 : 0;
    return count;
}

static_assert(KindsAre(kInstrumentKindOther, {0, 10, 34, 39, 50, 71}));
static_assert(KindsAre(kInstrumentKindOrgan, {11, 14, 18, 38}));
static_assert(KindsAre(kInstrumentKindPiano, {9, 16, 17, 21, 23, 28, 59, 73, 88}));
static_assert(KindsAre(kInstrumentKindPresetPlayer, {1, 60}));
static_assert(KindsAre(kInstrumentKindEditor, {48, 66, 67}));
static_assert(CountKind(kInstrumentKindOther) == 6 && CountKind(kInstrumentKindOrgan) == 4
              && CountKind(kInstrumentKindPiano) == 9 && CountKind(kInstrumentKindPresetPlayer) == 2
              && CountKind(kInstrumentKindEffect) == 36 && CountKind(kInstrumentKindEditor) == 3
              && CountKind(kInstrumentKindInstrument) == 42);

constexpr std::string_view kStereoMono[] = {"Stereo", "Mono"};
constexpr std::string_view kStereoMonoToStereoMono[] = {"Stereo", "MonoToStereo", "Mono"};
constexpr std::string_view kStereoMonoToStereo[] = {"Stereo", "MonoToStereo"};
constexpr std::string_view kUndefined[] = {"Undefined"};
constexpr std::string_view kVanticModes[] = {"Vantic Single", "Vantic Layer", "Vantic Split"};

constexpr std::string_view kVariationsParameter = "Variations";
constexpr InstrumentVariations kStereoMonoRow{kVariationsParameter, kStereoMono, 0};
constexpr InstrumentVariations kThreeWayRow{kVariationsParameter, kStereoMonoToStereoMono, 0};
constexpr InstrumentVariations kTwoWayRow{kVariationsParameter, kStereoMonoToStereo, 0};

constexpr std::pair<uint32_t, InstrumentVariations> kVariationRows[] = {
    {0, {"", kUndefined, 0}},
    {20, kStereoMonoRow},
    // The edit mode of the first voice selects the variation.
    {26, {"Voice0_EditMode", kVanticModes, 0}},
    {29, kStereoMonoRow},
    {30, kStereoMonoRow},
    {33, kStereoMonoRow},
    {40, kStereoMonoRow},
    {41, kStereoMonoRow},
    {42, kStereoMonoRow},
    {44, kStereoMonoRow},
    {45, kStereoMonoRow},
    {46, kStereoMonoRow},
    {54, kStereoMonoRow},
    {55, kStereoMonoRow},
    {56, kStereoMonoRow},
    {61, kStereoMonoRow},
    {63, kStereoMonoRow},
    {64, kStereoMonoRow},
    {79, kThreeWayRow},
    {90, kThreeWayRow},
    {93, kThreeWayRow},
    {95, kTwoWayRow},
    {99, kThreeWayRow},
    {100, kTwoWayRow},
};
static_assert(std::size(kVariationRows) == 24);
static_assert(IsStrictlySortedByKey<std::pair<uint32_t, InstrumentVariations>>(kVariationRows));

constexpr std::pair<uint32_t, uint32_t> kSuccessorRows[] = {
    {1, 60}, {3, 94}, {4, 72}, {6, 68}, {7, 58}, {9, 88}, {16, 28}, {17, 59}, {18, 38}, {28, 73},
};
static_assert(IsStrictlySortedByKey<std::pair<uint32_t, uint32_t>>(kSuccessorRows));

constexpr std::pair<std::string_view, std::string_view> kRenameRows[] = {
    {"Dravik V3", "Dravessa V"},
    {"Sonalith 4", "Sonalith V"},
    {"Tidrel Tape Echo", "Tidrel Delay"},
};
static_assert(IsStrictlySortedByKey<std::pair<std::string_view, std::string_view>>(kRenameRows));

constexpr std::pair<uint32_t, std::string_view> kShortNameRows[] = {
    {11, "Harmwell CO"},  {60, "Multi"},       {69, "Sampler"},     {77, "Stratavel PE"}, {78, "Meridell SM"},
    {82, "Kobrin AD"},    {84, "Halvard WE"},  {86, "Pellucine VS"}, {96, "Corvane MS"},  {101, "Zephyrine GE"},
};
static_assert(IsStrictlySortedByKey<std::pair<uint32_t, std::string_view>>(kShortNameRows));

// Keyed by name, so every generation that bears the name shares the row.
constexpr std::pair<std::string_view, EffectSelectors> kEffectSelectorRows[] = {
    {InstrumentTable[14].mName, {4, 7}},
    {InstrumentTable[9].mName, {6, 4}}, // and 88
    {InstrumentTable[23].mName, {6, 4}},
    {InstrumentTable[11].mName, {4, 7}},
    {InstrumentTable[36].mName, {5, 4}},
    {InstrumentTable[27].mName, {5, 4}},
    {InstrumentTable[13].mName, {5, 4}},
    {InstrumentTable[87].mName, {4, 7}},
    {InstrumentTable[17].mName, {5, 6}}, // and 59
    {InstrumentTable[12].mName, {6, 4}},
    {InstrumentTable[18].mName, {4, 7}}, // and 38
    {InstrumentTable[57].mName, {4, 7}},
};
static_assert(std::size(kEffectSelectorRows) == 12);
static_assert(IsStrictlySortedByKey<std::pair<std::string_view, EffectSelectors>>(kEffectSelectorRows));

// The distinct ids of a list of decimal texts, together with 0, in ascending order.
std::set<int> ListedInstrumentIds(const std::vector<std::string>& idTexts)
{
    std::set<int> ids{0};
    for (const std::string& text : idTexts)
        ids.insert(ParseDecimalInt(text));
    return ids;
}

// The entries an id takes in an instrument list: its number of variations, 1 without any.
int32_t VariationCount(int id)
{
    const InstrumentVariations* variations =
        id >= 0 ? InstrumentVariationTable.FindValue(static_cast<uint32_t>(id)) : nullptr;
    return (variations == nullptr || variations->mNames.empty()) ? 1 : static_cast<int32_t>(variations->mNames.size());
}

constexpr bool NeverShowsGeneration(uint32_t id)
{
    return id == 15 || id == 22 || id == 48 || id == 60 || id == 66;
}

} // namespace

constexpr ConstMap<uint32_t, InstrumentVariations> InstrumentVariationTable{kVariationRows};
constexpr ConstMap<uint32_t, uint32_t> InstrumentSuccessorTable{kSuccessorRows};
constexpr ConstMap<std::string_view, std::string_view> ProductRenameTable{kRenameRows};
constexpr ConstMap<uint32_t, std::string_view> InstrumentShortNameTable{kShortNameRows};
constexpr ConstMap<std::string_view, EffectSelectors> EffectSelectorTable{kEffectSelectorRows};

const InstrumentEntry* FindInstrument(uint32_t id)
{
    return id < kInstrumentCount ? &InstrumentTable[id] : nullptr;
}

int32_t GetInstrumentKind(uint32_t id)
{
    const InstrumentEntry* entry = FindInstrument(id);
    return entry != nullptr ? entry->mKind : kInstrumentKindOther;
}

bool IsEffectInstrument(uint32_t id)
{
    return GetInstrumentKind(id) == kInstrumentKindEffect;
}

bool IsContainerInstrument(uint32_t id)
{
    return id == kSonalith4InstrumentId || id == kMultiContainerInstrumentId || id == kSonalithVInstrumentId;
}

std::string GetInstrumentName(uint32_t id)
{
    const InstrumentEntry* entry = FindInstrument(id);
    return entry != nullptr ? std::string(entry->mName) : std::string();
}

std::string GetInstrumentShortName(uint32_t id)
{
    if (const std::string_view* shortName = InstrumentShortNameTable.FindValue(id))
        return std::string(*shortName);
    return GetInstrumentName(id);
}

std::string GetInstrumentNameFromShortName(std::string_view text)
{
    for (const auto& [id, shortName] : InstrumentShortNameTable) {
        if (shortName == text)
            return GetInstrumentName(id);
    }
    return std::string(text);
}

uint32_t GetInstrumentIdFromName(std::string_view text)
{
    for (uint32_t id = 0; id < kInstrumentCount; ++id) {
        if (InstrumentTable[id].mName == text)
            return id;
    }
    return kNoInstrumentId;
}

std::string GetInstrumentFullName(uint32_t id, bool withGeneration)
{
    if (id == kNoInstrumentId || id >= kInstrumentCount)
        return {};
    const InstrumentEntry& entry = InstrumentTable[id];
    std::string name(entry.mName);
    name += entry.mSuffix;
    if (!NeverShowsGeneration(id) && withGeneration && entry.mGeneration > 1)
        name += std::to_string(entry.mGeneration);
    return name;
}

uint32_t GetInstrumentIdFromFullName(std::string_view text)
{
    for (uint32_t id = 0; id < kInstrumentCount; ++id) {
        if (GetInstrumentFullName(id, true) == text)
            return id;
    }
    return kNoInstrumentId;
}

const InstrumentVariations* FindInstrumentVariations(uint32_t id)
{
    return InstrumentVariationTable.FindValue(id);
}

int32_t CountInstrumentVariations(const std::vector<std::string>& idTexts)
{
    int32_t count = 0;
    for (int id : ListedInstrumentIds(idTexts))
        count += VariationCount(id);
    return count;
}

std::pair<int32_t, std::string> GetInstrumentEntry(const std::vector<std::string>& idTexts, uint32_t id)
{
    int32_t position = 0;
    for (int listed : ListedInstrumentIds(idTexts)) {
        if (listed >= 0 && static_cast<uint32_t>(listed) == id) {
            const InstrumentVariations* variations = FindInstrumentVariations(id);
            if (variations != nullptr && !variations->mNames.empty())
                return {position, std::string(variations->mNames.front())};
            return {position, GetInstrumentName(id)};
        }
        position += VariationCount(listed);
    }
    return {0, std::string()};
}

uint32_t GetInstrumentSuccessor(uint32_t id)
{
    const uint32_t* successor = InstrumentSuccessorTable.FindValue(id);
    return successor != nullptr ? *successor : kNoInstrumentId;
}

std::string GetCurrentProductName(std::string_view productName)
{
    const std::string_view* current = ProductRenameTable.FindValue(productName);
    return std::string(current != nullptr ? *current : productName);
}

EffectSelectors GetEffectSelectors(std::string_view instrumentName)
{
    const EffectSelectors* selectors = EffectSelectorTable.FindValue(instrumentName);
    return selectors != nullptr ? *selectors : EffectSelectors{};
}

std::pair<std::string, std::string> GetSlotPrefixAndName(int32_t slot, uint32_t id)
{
    const std::string n = std::to_string(slot);
    switch (id) {
    case kSonalith4InstrumentId:
    case kMultiContainerInstrumentId:
    case kSonalithVInstrumentId:
        if (slot <= 0)
            return {};
        return {"_Slot" + n + "_", "Part " + n};
    case 4:
        return {"Patch" + n + "_", "Patch " + std::to_string(static_cast<int64_t>(slot) + 1)};
    case 7:
        return {"PROG" + n + "_", slot == 0 ? "Upper" : "Lower"};
    case 13:
    case 26:
        return {"Voice" + n + "_", "Voice " + std::to_string(static_cast<int64_t>(slot) + 1)};
    default:
        return {};
    }
}

int32_t GetSlotCount(uint32_t id)
{
    switch (id) {
    case kSonalith4InstrumentId:
    case 7:
    case kMultiContainerInstrumentId:
    case kSonalithVInstrumentId:
        return 2;
    case 13:
        return 12;
    case 26:
        return 10;
    default:
        return 0;
    }
}

std::string GetProgramDisplayName()
{
    return GetInstrumentName(kQuarvelInstrumentId);
}

} // namespace Velbrin::JuceVelbrinLib
