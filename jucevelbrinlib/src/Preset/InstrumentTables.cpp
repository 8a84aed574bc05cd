#include "jucevelbrinlib/src/Preset/InstrumentTables.h"

#include "basictools/StringHelpers.h"

#include <set>

namespace Velbrin::JuceVelbrinLib {

namespace {

bool NeverShowsGeneration(int32_t id)
{
    return id == 15 || id == 22 || id == 48 || id == 60 || id == 66;
}

// The ascending set of the listed ids together with 0, and how many entries each has.
std::set<int32_t> InstrumentListIds(const std::vector<std::string>& idTexts)
{
    std::set<int32_t> ids{0};
    for (const std::string& text : idTexts)
        ids.insert(ParseDecimalInt(text));
    return ids;
}

int32_t EntryCount(int32_t id)
{
    const auto& variations = GetInstrumentVariationTable();
    auto it = variations.find(id);
    if (it == variations.end() || it->second.mNames.empty())
        return 1;
    return static_cast<int32_t>(it->second.mNames.size());
}

} // namespace

const std::array<InstrumentRecord, kInstrumentCount>& GetInstrumentTable()
{
    // name, generation, product code, kind, suffix, web id
    static const std::array<InstrumentRecord, kInstrumentCount> table{{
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
        {"Harmwell Tonewheel", 2, "harmwelltonewheel2", 3, " V", "harmwell-tonewheel-v2"}, // 11
        {"Trissa", 2, "trissa2", 1, " V", "trissa-v2"}, // 12
        {"Polvane", 2, "polvane2", 1, " V", "polvane-v2"}, // 13
        {"Corvell", 1, "corvell", 3, " V", "corvell-v"}, // 14
        {"Nimbra", 2, "nimbra2", 1, " V", "nimbra-v"}, // 15
        {"Claviro", 1, "claviro", 2, " V", "claviro-v"}, // 16
        {"Tinewood", 1, "tinewood", 2, " V", "tinewood-v"}, // 17
        {"Brassel", 1, "brassel", 3, " V", "brassel-v"}, // 18
        {"Quenta", 1, "quenta", 1, " V", "quenta-v"}, // 19
        {"Rell Chorus", 1, "rellchorus", 5, "", "rell-chorus"}, // 20
        {"Marrow Keys", 1, "marrowkeys", 2, " V", "marrow-keys-v"}, // 21
        {"Chromavox", 5, "chromavox", 1, "", "chromavox"}, // 22
        {"Felton Grand", 1, "feltongrand", 2, " V", "felton-grand-v"}, // 23
        {"Drift Delay", 1, "driftdelay", 5, "", "drift-delay"}, // 24
        {"Ostrel", 1, "ostrel", 1, " V", "ostrel-v"}, // 25
        {"Vantic", 1, "vantic", 1, " V", "vantic-v"}, // 26
        {"Morrow", 1, "morrow", 1, " V", "morrow-v"}, // 27
        {"Claviro", 2, "claviro2", 2, " V", "claviro-v2"}, // 28
        {"Halden Phaser", 1, "haldenphaser", 5, "", "halden-phaser"}, // 29
        {"Kiln Flanger", 1, "kilnflanger", 5, "", "kiln-flanger"}, // 30
        {"Tessel Reverb", 1, "tesselreverb", 5, "", "tessel-reverb"}, // 31
        {"Orbit Filter", 1, "orbitfilter", 5, "", "orbit-filter"}, // 32
        {"Plume Compressor", 1, "plumecompressor", 5, "", "plume-compressor"}, // 33
        {"Velbrin Utility", 1, "velbrinutility", 0, "", "velbrin-utility"}, // 34
        {"Jasperine", 1, "jasperine", 1, " V", "jasperine-v"}, // 35
        {"Lumen", 1, "lumen", 1, " V", "lumen-v"}, // 36
        {"Caddis", 1, "caddis", 1, " V", "caddis-v"}, // 37
        {"Brassel", 2, "brassel2", 3, " V", "brassel-v2"}, // 38
        {"Velbrin Tools", 1, "velbrintools", 0, "", "velbrin-tools"}, // 39
        {"Ember Distortion", 1, "emberdistortion", 5, "", "ember-distortion"}, // 40
        {"Slate Delay", 1, "slatedelay", 5, "", "slate-delay"}, // 41
        {"Nimbus Reverb", 1, "nimbusreverb", 5, "", "nimbus-reverb"}, // 42
        {"Facet Equalizer", 1, "facetequalizer", 5, "", "facet-equalizer"}, // 43
        {"Tide Chorus", 1, "tidechorus", 5, "", "tide-chorus"}, // 44
        {"Grit Crusher", 1, "gritcrusher", 5, "", "grit-crusher"}, // 45
        {"Lattice Phaser", 1, "latticephaser", 5, "", "lattice-phaser"}, // 46
        {"Pulse Gate", 1, "pulsegate", 5, "", "pulse-gate"}, // 47
        {"Quarvel Connect", 3, "quarveleditor", 6, "", "quarvel-connect"}, // 48
        {"Harbor Limiter", 1, "harborlimiter", 5, "", "harbor-limiter"}, // 49
        {"Stagebox", 1, "stagebox", 0, "", "stagebox"}, // 50
        {"Rivlet", 1, "rivlet", 1, " V", "rivlet-v"}, // 51
        {"Soriel", 1, "soriel", 1, " V", "soriel-v"}, // 52
        {"Talven", 1, "talven", 1, " V", "talven-v"}, // 53
        {"Cinder Overdrive", 1, "cinderoverdrive", 5, "", "cinder-overdrive"}, // 54
        {"Prism Flanger", 1, "prismflanger", 5, "", "prism-flanger"}, // 55
        {"Hollow Reverb", 1, "hollowreverb", 5, "", "hollow-reverb"}, // 56
        {"Wrenfield", 1, "wrenfield", 1, " V", "wrenfield-v"}, // 57
        {"Oruna", 4, "oruna4", 1, " V", "oruna-v4"}, // 58
        {"Tinewood", 2, "tinewood2", 2, " V", "tinewood-v2"}, // 59
        {"Sonalith", 5, "sonalith2", 4, " V", "sonalith-v"}, // 60
        {"Vault Compressor", 1, "vaultcompressor", 5, "", "vault-compressor"}, // 61
        {"Fathom Delay", 1, "fathomdelay", 5, "", "fathom-delay"}, // 62
        {"Glint Chorus", 1, "glintchorus", 5, "", "glint-chorus"}, // 63
        {"Mirage Reverb", 1, "miragereverb", 5, "", "mirage-reverb"}, // 64
        {"Astrell", 1, "astrell", 1, " V", "astrell-v"}, // 65
        {"Quarvel", 2, "quarvel2", 6, "", "quarvel"}, // 66
        {"Quarvel Module", 1, "quarvelmodule", 6, "", "quarvel-module"}, // 67
        {"Dravika", 1, "dravika", 1, " V", "dravika-v"}, // 68
        {"Velbrin Sample Player", 1, "velbrinsampleplayer", 1, " V", "velbrin-sample-player-v"}, // 69
        {"Ferrow", 1, "ferrow", 1, " V", "ferrow-v"}, // 70
        {"Velbrin Link", 1, "velbrinlink", 0, "", "velbrin-link"}, // 71
        {"Mirelle", 4, "mirelle4", 1, " V", "mirelle-v4"}, // 72
        {"Claviro", 3, "claviro3", 2, " V", "claviro-v3"}, // 73
        {"Loom Echo", 1, "loomecho", 5, "", "loom-echo"}, // 74
        {"Carrick", 1, "carrick", 1, " V", "carrick-v"}, // 75
        {"Ripple Tremolo", 1, "rippletremolo", 5, "", "ripple-tremolo"}, // 76
        {"Stratos Poly Ensemble", 1, "stratospolyensemble", 1, " V", "stratos-poly-ensemble-v"}, // 77
        {"Meridian String Machine", 1, "meridianstringmachine", 1, " V", "meridian-string-machine-v"}, // 78
        {"Spire Delay", 1, "spiredelay", 5, "", "spire-delay"}, // 79
        {"Cobalt Reverb", 1, "cobaltreverb", 5, "", "cobalt-reverb"}, // 80
        {"Quill Saturator", 1, "quillsaturator", 5, "", "quill-saturator"}, // 81
        {"Kobalt Analog Drums", 1, "kobaltanalogdrums", 1, " V", "kobalt-analog-drums-v"}, // 82
        {"Basalt Compressor", 1, "basaltcompressor", 5, "", "basalt-compressor"}, // 83
        {"Halvard Wavetable Engine", 1, "halvardwavetableengine", 1, " V", "halvard-wavetable-engine-v"}, // 84
        {"Vesper Shimmer", 1, "vespershimmer", 5, "", "vesper-shimmer"}, // 85
        {"Pellucid Vector Synth", 1, "pellucidvectorsynth", 1, " V", "pellucid-vector-synth-v"}, // 86
        {"Thistle", 1, "thistle", 1, " V", "thistle-v"}, // 87
        {"Elmtone", 3, "elmtone3", 2, " V", "elmtone-v3"}, // 88
        {"Strata Chorus", 1, "stratachorus", 5, "", "strata-chorus"}, // 89
        {"Aurora Reverb", 1, "aurorareverb", 5, "", "aurora-reverb"}, // 90
        {"Orlen", 1, "orlen", 1, " V", "orlen-v"}, // 91
        {"Pevrin", 1, "pevrin", 1, " V", "pevrin-v"}, // 92
        {"Halo Delay", 1, "halodelay", 5, "", "halo-delay"}, // 93
        {"Tolvar", 4, "tolvar4", 1, " V", "tolvar-v4"}, // 94
        {"Cascade Phaser", 1, "cascadephaser", 5, "", "cascade-phaser"}, // 95
        {"Corvane Modular System", 1, "corvanemodularsystem", 1, " V", "corvane-modular-system-v"}, // 96
        {"Ysolde", 1, "ysolde", 1, " V", "ysolde-v"}, // 97
        {"Marlow", 1, "marlow", 1, " V", "marlow-v"}, // 98
        {"Vapor Echo", 1, "vaporecho", 5, "", "vapor-echo"}, // 99
        {"Drift Modulator", 1, "driftmodulator", 5, "", "drift-modulator"}, // 100
        {"Zephyrine Granular Engine", 1, "zephyrinegranularengine", 1, " V", "zephyrine-granular-engine-v"}, // 101
    }};
    return table;
}

const std::map<int32_t, std::string>& GetInstrumentShortNameTable()
{
    static const std::map<int32_t, std::string> table{
        {11, "Harmwell TW"}, {60, "Multi"},       {69, "Sampler"},     {77, "Stratos PE"},  {78, "Meridian SM"},
        {82, "Kobalt AD"},   {84, "Halvard WE"},  {86, "Pellucid VS"}, {96, "Corvane MS"}, {101, "Zephyrine GE"},
    };
    return table;
}

const std::map<int32_t, InstrumentVariations>& GetInstrumentVariationTable()
{
    static const std::map<int32_t, InstrumentVariations> table = [] {
        std::map<int32_t, InstrumentVariations> rows;
        rows[0] = {"", {"Undefined"}, 0};
        for (int32_t id : {20, 29, 30, 33, 40, 41, 42, 44, 45, 46, 54, 55, 56, 61, 63, 64})
            rows[id] = {"Variations", {"Stereo", "Mono"}, 0};
        for (int32_t id : {79, 90, 93, 99})
            rows[id] = {"Variations", {"Stereo", "MonoToStereo", "Mono"}, 0};
        for (int32_t id : {95, 100})
            rows[id] = {"Variations", {"Stereo", "MonoToStereo"}, 0};
        rows[26] = {"Voice0_EditMode", {"Vantic I", "Vantic II", "Vantic III"}, 0};
        return rows;
    }();
    return table;
}

const std::map<int32_t, int32_t>& GetInstrumentSuccessorTable()
{
    static const std::map<int32_t, int32_t> table{
        {1, 60}, {3, 94}, {4, 72}, {6, 68}, {7, 58}, {9, 88}, {16, 28}, {17, 59}, {18, 38}, {28, 73},
    };
    return table;
}

const std::map<std::string, std::string>& GetProductRenameTable()
{
    static const std::map<std::string, std::string> table{
        {"Sonalith 4", "Sonalith V"},
        {"Dravik V3", "Dravika V"},
        {"Drift Delay", "Fathom Delay"},
    };
    return table;
}

const std::map<std::string, EffectSelectors>& GetEffectSelectorTable()
{
    static const std::map<std::string, EffectSelectors> table = [] {
        std::map<std::string, EffectSelectors> rows;
        const std::pair<int32_t, EffectSelectors> byId[] = {
            {9, {6, 4}},  {11, {4, 7}}, {12, {6, 4}}, {13, {5, 4}}, {14, {4, 7}}, {17, {5, 6}},
            {18, {4, 7}}, {23, {6, 4}}, {27, {5, 4}}, {36, {5, 4}}, {57, {4, 7}}, {87, {4, 7}},
        };
        for (const auto& [id, selectors] : byId)
            rows[GetInstrumentName(id)] = selectors;
        return rows;
    }();
    return table;
}

const InstrumentRecord* FindInstrument(int32_t id)
{
    if (id < 0 || id >= kInstrumentCount)
        return nullptr;
    return &GetInstrumentTable()[static_cast<std::size_t>(id)];
}

std::string GetInstrumentName(int32_t id)
{
    const InstrumentRecord* record = FindInstrument(id);
    return record ? record->mName : std::string();
}

std::string GetInstrumentShortName(int32_t id)
{
    const auto& shortNames = GetInstrumentShortNameTable();
    auto it = shortNames.find(id);
    return it != shortNames.end() ? it->second : GetInstrumentName(id);
}

std::string GetInstrumentNameFromShortName(const std::string& text)
{
    for (const auto& [id, shortName] : GetInstrumentShortNameTable())
        if (shortName == text)
            return GetInstrumentName(id);
    return text;
}

int32_t GetInstrumentIdFromName(const std::string& text)
{
    for (int32_t id = 0; id < kInstrumentCount; ++id)
        if (GetInstrumentTable()[static_cast<std::size_t>(id)].mName == text)
            return id;
    return 0;
}

std::string GetInstrumentFullName(int32_t id, bool withGeneration)
{
    const InstrumentRecord* record = FindInstrument(id);
    if (!record || id == 0)
        return {};
    std::string name = record->mName + record->mSuffix;
    if (!NeverShowsGeneration(id) && withGeneration && record->mGeneration > 1)
        name += std::to_string(record->mGeneration);
    return name;
}

int32_t GetInstrumentIdFromFullName(const std::string& text)
{
    for (int32_t id = 0; id < kInstrumentCount; ++id)
        if (GetInstrumentFullName(id, true) == text)
            return id;
    return 0;
}

int32_t CountInstrumentVariations(const std::vector<std::string>& idTexts)
{
    int32_t count = 0;
    for (int32_t id : InstrumentListIds(idTexts))
        count += EntryCount(id);
    return count;
}

std::pair<int32_t, std::string> GetInstrumentEntry(const std::vector<std::string>& idTexts, int32_t id)
{
    int32_t position = 0;
    for (int32_t listed : InstrumentListIds(idTexts)) {
        if (listed == id) {
            const auto& variations = GetInstrumentVariationTable();
            auto it = variations.find(id);
            if (it != variations.end() && !it->second.mNames.empty())
                return {position, it->second.mNames.front()};
            return {position, GetInstrumentName(id)};
        }
        position += EntryCount(listed);
    }
    return {0, std::string()};
}

int32_t GetSlotCount(int32_t id)
{
    switch (id) {
    case 1:
    case 7:
    case 50:
    case 60:
        return 2;
    case 13:
        return 12;
    case 26:
        return 10;
    default:
        return 0;
    }
}

std::pair<std::string, std::string> GetSlotPrefixAndName(int32_t slot, int32_t id)
{
    const std::string number = std::to_string(static_cast<uint32_t>(slot));
    const std::string next = std::to_string(static_cast<uint32_t>(slot) + 1u);
    switch (id) {
    case 1:
    case 50:
    case 60:
        if (slot == 0)
            return {};
        return {"_Slot" + number + "_", "Part " + number};
    case 4:
        return {"Patch" + number + "_", "Patch " + next};
    case 7:
        return {"PROG" + number + "_", slot == 0 ? "Upper" : "Lower"};
    case 13:
    case 26:
        return {"Voice" + number + "_", "Voice " + next};
    default:
        return {};
    }
}

std::string GetProgramDisplayName()
{
    return "Quarvel Connect";
}

} // namespace Velbrin::JuceVelbrinLib
