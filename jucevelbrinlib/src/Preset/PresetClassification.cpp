#include "jucevelbrinlib/src/Preset/PresetClassification.h"

#include "jucevelbrinlib/src/Preset/InstrumentTables.h"

#include <iterator>
#include <utility>

namespace Velbrin::JuceVelbrinLib {

namespace {

using TypeRow = std::pair<std::string_view, StringList>;

constexpr StringList kNoSubtypes {};

// Instrument presets.
constexpr std::string_view kInstrumentBassSubtypes[] = {
    "Bass Line", "Hard Bass", "Plucked Bass", "Soft Bass", "Sub Bass"};
constexpr std::string_view kInstrumentBrassAndWindsSubtypes[] = {
    "Brass Acoustic", "Brass Hybrid", "Brass Synth", "Winds Acoustic", "Winds Hybrid", "Winds Synth"};
constexpr std::string_view kInstrumentDrumsSubtypes[] = {"Clap", "Cowbell", "Cymbal", "High Hat", "Kick", "Drum Kit",
    "Snare", "Tom", "Percussion", "Creative Drums", "Drum Loop"};
constexpr std::string_view kInstrumentElectricPianoSubtypes[] = {
    "Tinecord", "Classic EP", "Creative EP", "Digital Piano"};
constexpr std::string_view kInstrumentKeysSubtypes[] = {
    "Classic Synth Keys", "Lofi Keys", "Evolving Keys", "Percussive Keys", "Plucked Keys", "Bells", "Mallets"};
constexpr std::string_view kInstrumentLeadSubtypes[] = {"Solo Lead", "Poly Lead", "Big Lead", "Hard Lead", "Soft Lead",
    "Percussive Lead", "Plucked Lead", "Dirty Lead", "Synced Lead"};
constexpr std::string_view kInstrumentOrganSubtypes[] = {"Combo Organ", "Synth Organ", "Tonewheel Organ", "Pipe Organ"};
constexpr std::string_view kInstrumentPadSubtypes[] = {
    "Choir", "Atmosphere", "Classic Synth Pad", "Evolving Pad", "Bright Pad", "Strings Pad"};
constexpr std::string_view kInstrumentPianoSubtypes[] = {"Acoustic Grand", "Acoustic Upright", "Hybrid", "Percussive"};
constexpr std::string_view kInstrumentSequenceSubtypes[] = {
    "Arpeggio", "Rhythmic Sequence", "Noise Sequence", "Melodic Sequence"};
constexpr std::string_view kInstrumentSoundEffectsSubtypes[] = {
    "Ambient SFX", "Nature Sounds", "Soundtrack", "Noise", "Creative SFX", "Machines", "Hit", "Sweeps", "Drone"};
constexpr std::string_view kInstrumentStringsSubtypes[] = {
    "Bowed Strings", "Plucked Strings", "String Ensemble", "Guitar"};
constexpr std::string_view kInstrumentVocalSubtypes[] = {"Real Choir", "Synth Choir", "Vocoder"};
constexpr std::pair<std::string_view, StringList> kInstrumentTypeRows[] = {
    {"Bass", kInstrumentBassSubtypes},
    {"Brass & Winds", kInstrumentBrassAndWindsSubtypes},
    {"Custom", kNoSubtypes},
    {"Drums", kInstrumentDrumsSubtypes},
    {"Electric Piano", kInstrumentElectricPianoSubtypes},
    {"Keys", kInstrumentKeysSubtypes},
    {"Lead", kInstrumentLeadSubtypes},
    {"Organ", kInstrumentOrganSubtypes},
    {"Pad", kInstrumentPadSubtypes},
    {"Piano", kInstrumentPianoSubtypes},
    {"Sequence", kInstrumentSequenceSubtypes},
    {"Sound Effects", kInstrumentSoundEffectsSubtypes},
    {"Strings", kInstrumentStringsSubtypes},
    {"Template", kNoSubtypes},
    {"Vocal", kInstrumentVocalSubtypes},
};
static_assert(std::size(kInstrumentTypeRows) == 15 && IsStrictlySortedByKey<TypeRow>(kInstrumentTypeRows));

// Effect presets. Some subtypes stand under two types ("Doubler", "Enhancer").
constexpr std::string_view kEffectDelaySubtypes[] = {"Analog Delay", "Creative Delay", "Digital Delay", "Doubler",
    "Looper", "M/S Delay", "Modulated Delay", "Multi-tap Delay", "Ping-Pong Delay", "Slap Delay", "Tape Delay"};
constexpr std::string_view kEffectDistortionSubtypes[] = {"Bass Amp", "Bitcrusher", "Cabinet & Speaker", "Feedback",
    "Fuzz", "Guitar Amp", "Multiband Distortion", "Overdrive", "Preamp", "Saturation", "Tube Distortion", "Waveshaper"};
constexpr std::string_view kEffectDynamicsSubtypes[] = {"Clipper", "Compressor", "De-Esser", "Ducker", "Expander",
    "Gate", "Glue Comp", "Limiter", "Multiband Comp", "Levelling", "Transient Shaper", "Wobble"};
constexpr std::string_view kEffectEqSubtypes[] = {"Classic EQ", "Dynamic EQ", "Graphical EQ", "Loudness Curve",
    "M/S EQ", "Resonant EQ", "Telephone FX", "Tilt", "Vocal Presence"};
constexpr std::string_view kEffectExperimentalSubtypes[] = {"Glitches", "Sci-Fi"};
constexpr std::string_view kEffectFxChainSubtypes[] = {
    "Bus Processing", "Channel Strip", "Mastering", "Mixing", "Multi FX"};
constexpr std::string_view kEffectFilterSubtypes[] = {"Bandpass", "Comb Filter", "Envelope Filter", "Formant",
    "High pass", "Low pass", "Modulated Filter", "Multimode Filter", "Notch Filter", "Sequenced Filter",
    "Static Filter", "Wah FX"};
constexpr std::string_view kEffectModulationSubtypes[] = {"Chorus", "Flanger", "Rotator", "Panner", "Phaser",
    "Ring Mod", "Sequenced Modulation", "Tremolo", "Vibrato", "Frequency Shifter"};
constexpr std::string_view kEffectOtherSubtypes[] = {"Enhancer", "Exciter", "Imaging", "Mechanical", "Phase Shifter",
    "Spectral FX", "Sub Bass", "Surround", "Tape", "Template", "Time Stretch", "Vinyl"};
constexpr std::string_view kEffectPitchSubtypes[] = {"Arpeggiator", "Pitch Shifter", "Doubler", "Granular",
    "Harmonizer", "MicroShift", "Pitch Correction", "Octaver", "Unison/Spread", "Vocoder", "Tape Stop"};
constexpr std::string_view kEffectReverbSubtypes[] = {"Ambience Reverb", "Chamber", "Church Reverb",
    "Early Reflections", "FX Reverb", "Gated Reverb", "Hall", "IR Reverb", "Non Linear", "Plate", "Reverse Reverb",
    "Room", "Spring", "Studio Reverb"};
constexpr std::string_view kEffectRhythmicSubtypes[] = {
    "Gated Rhythm", "Stutter", "Beat Repeat", "Groove & Swing", "Sequenced"};
constexpr std::string_view kEffectStereoSubtypes[] = {"Enhancer", "Modulated Stereo"};
constexpr std::string_view kEffectTextureSubtypes[] = {"Crackles", "Ambiance", "Slow Movement", "Reverse"};
constexpr std::string_view kEffectTransitionSubtypes[] = {"Sweeps", "Risers"};
constexpr std::string_view kEffectUtilitiesSubtypes[] = {"Audio Repair", "Dithering", "Gain", "Metering",
    "Noise Reduction", "Signal Generator", "Tuner", "Modulator", "Phase Correction"};
constexpr std::pair<std::string_view, StringList> kEffectTypeRows[] = {
    {"Custom", kNoSubtypes},
    {"Delay", kEffectDelaySubtypes},
    {"Distortion", kEffectDistortionSubtypes},
    {"Dynamics", kEffectDynamicsSubtypes},
    {"EQ", kEffectEqSubtypes},
    {"Experimental", kEffectExperimentalSubtypes},
    {"FX Chain", kEffectFxChainSubtypes},
    {"Filter", kEffectFilterSubtypes},
    {"Modulation", kEffectModulationSubtypes},
    {"Other", kEffectOtherSubtypes},
    {"Pitch", kEffectPitchSubtypes},
    {"Reverb", kEffectReverbSubtypes},
    {"Rhythmic", kEffectRhythmicSubtypes},
    {"Stereo", kEffectStereoSubtypes},
    {"Template", kNoSubtypes},
    {"Texture", kEffectTextureSubtypes},
    {"Transition", kEffectTransitionSubtypes},
    {"Utilities", kEffectUtilitiesSubtypes},
};
static_assert(std::size(kEffectTypeRows) == 18 && IsStrictlySortedByKey<TypeRow>(kEffectTypeRows));

constexpr std::string_view kTypeDisplayOrder[] = {"Bass", "Keys", "Lead", "Pad", "Piano", "Electric Piano", "Organ",
    "Strings", "Brass & Winds", "Drums", "Sequence", "Vocal", "Sound Effects", "Custom", "Template"};
static_assert(std::size(kTypeDisplayOrder) == 15);

// The order is part of the device protocol: the position is the stored category number.
constexpr std::string_view kLegacyTypes[] = {
    "Bass", "Brass", "Keys", "Lead", "Organ", "Pad", "Percussion", "Sequence", "SFX", "Strings", "Template"};
static_assert(std::size(kLegacyTypes) == 11);

// " Ad Libs" begins with a space. The effect genres write four genres with spaces around
// the slash, add "Neo-Classical", lack "Latin" and order three pairs the other way round.
constexpr std::string_view kInstrumentCharacteristics[] = {"Acoustic", "Additive", " Ad Libs", "Amp", "Analog",
    "Arpeggiated", "Chord", "Delay", "Digital", "Distorted", "Dry", "Ensemble", "Evolving", "Filtered", "FM", "Gated",
    "Glide", "Glitch", "Granular", "Hoover", "Hybrid", "Layered", "Leslie", "Long", "Multi/Split", "Natural", "Noise",
    "Phrases", "Processed", "Random", "Reese", "Reverb", "Reversed", "Rise", "Sample-based", "Sequence/Loop", "Short",
    "Slow Attack", "Solo", "Stab", "Synced", "Synth", "Transient", "Tribute", "Vibrato", "Wah"};
constexpr std::string_view kInstrumentGenres[] = {"60s", "70s", "80s", "90s", "Ambient", "Bass Music", "Berlin",
    "Breakbeat", "Chiptune", "Cinematic", "Classical", "Disco", "Detroit", "Downtempo", "Drum & Bass", "Dub/Reggae",
    "Dubstep", "Electro", "Experimental", "Footwork", "Funk", "Fusion", "Future Bass", "Game Audio", "Grime",
    "Hard Techno", "Heavy Metal", "Hip Hop/Trap", "House", "IDM", "Industrial", "Indie Dance", "Jazz/Blues", "Jungle",
    "Latin", "Lofi", "Minimal", "Modern", "Pop", "Psytrance", "Reggaeton", "Rock", "Soundtrack", "Soul/R&B",
    "Synthwave", "Techno", "Trance", "Trip Hop", "Tropical House", "UK Garage", "World"};
constexpr std::string_view kInstrumentStyles[] = {"Acid", "Airy", "Atmospheric", "Bizarre", "Bright", "Classic",
    "Clean", "Complex", "Dark", "Deep", "Dirty", "Funky", "Hard", "Harsh", "Huge", "Mellow", "Melodic", "Punchy", "Sad",
    "Sharp", "Simple", "Soft", "Soundscape", "Thin", "Warm"};
constexpr std::string_view kEffectCharacteristics[] = {"Acoustic", "Bass", "Digital", "Distorted", "Drums",
    "Envelope Follower", "Evolving", "Feedback", "Filtered", "Gated", "Guitar", "Keys", "LFO", "Long Release",
    "Mechanical", "Mono", "Noise", "Orchestral", "Parallel", "Piano", "Plucks", "Random", "Resonant", "Reverse",
    "Rhythmic", "Rotating", "Sequenced", "Short Tail", "Side Chain", "Solid State", "Sound Effects", "Synth",
    "Tempo-Synced", "Threshold", "Transformer", "Transient", "Triggered", "Tube", "Vocals"};
constexpr std::string_view kEffectGenres[] = {"60s", "70s", "80s", "90s", "Ambient", "Bass Music", "Berlin",
    "Breakbeat", "Chiptune", "Cinematic", "Classical", "Detroit", "Disco", "Downtempo", "Drum & Bass", "Dub / Reggae",
    "Dubstep", "Electro", "Experimental", "Footwork", "Funk", "Fusion", "Future Bass", "Game Audio", "Grime",
    "Hard Techno", "Heavy Metal", "Hip Hop / Trap", "House", "IDM", "Indie Dance", "Industrial", "Jazz / Blues",
    "Jungle", "Lofi", "Minimal", "Modern", "Neo-Classical", "Pop", "Psytrance", "Reggaeton", "Rock", "Soul / R&B",
    "Soundtrack", "Synthwave", "Techno", "Trance", "Trip Hop", "Tropical House", "UK Garage", "World"};
constexpr std::string_view kEffectStyles[] = {"Airy", "Atmospheric", "Bizarre", "Bright", "Chaotic", "Dark", "Dusty",
    "Fast", "Glitchy", "Harsh", "Hissy", "Hypnotic", "Loud", "Lush", "Mellow", "Metallic", "Piercing", "Pulsating",
    "Sci-Fi", "Shimmer", "Slammed", "Slow", "Subtle", "Thick", "Thin", "Warm", "Wide"};
static_assert(std::size(kInstrumentCharacteristics) == 46 && std::size(kInstrumentGenres) == 51
    && std::size(kInstrumentStyles) == 25);
static_assert(
    std::size(kEffectCharacteristics) == 39 && std::size(kEffectGenres) == 51 && std::size(kEffectStyles) == 27);

constexpr TypeRow kInstrumentCharacteristicRows[] = {
    {"Characteristics", kInstrumentCharacteristics},
    {"Genres", kInstrumentGenres},
    {"Styles", kInstrumentStyles},
};
constexpr TypeRow kEffectCharacteristicRows[] = {
    {"Characteristics", kEffectCharacteristics},
    {"Genres", kEffectGenres},
    {"Styles", kEffectStyles},
};
static_assert(IsStrictlySortedByKey<TypeRow>(kInstrumentCharacteristicRows)
    && IsStrictlySortedByKey<TypeRow>(kEffectCharacteristicRows));

// A "Vintage Factory" of its own heads the older characteristics.
constexpr std::string_view kLegacyCharacteristics[] = {"Vintage Factory", "Acid", "Aggressive", "Ambient", "Bizarre",
    "Bright", "Complex", "Dark", "Digital", "Ensemble", "Evolving", "FM", "Funky", "Hard", "Initial", "Long", "Noise",
    "Quiet", "Short", "Simple", "Soft", "Soundtrack", "Multi/Split"};
static_assert(std::size(kLegacyCharacteristics) == 23);

constexpr std::string_view kFactoryPacks[] = {FactoryPackName, VintageFactoryPackName};
constexpr std::string_view kEffectFactoryPacks[] = {FactoryPackName, "Mono", "Stereo", "MonoToStereo"};
constexpr std::string_view kChromavoxFactoryPacks[] = {FactoryPackName, VintageFactoryPackName, "Chromavox 2.0",
    "Chromavox 3.0", "Chromavox 3.5", "Chromavox 4.0", "Chromavox 5.0"};
constexpr std::string_view kTessavaneFactoryPacks[] = {FactoryPackName, "Tessavane 2.0"};
constexpr std::string_view kQuarvelFactoryPacks[] = {
    FactoryPackName, "Factory 2.0", "Factory 3.0", "Quarvel 12 Factory", "Quarvel 12 Factory 2.0"};
constexpr std::string_view kSonalithFactoryPacks[] = {FactoryPackName, VintageFactoryPackName, "Chromavox 2.0",
    "Chromavox 3.0", "Chromavox 3.5", "Chromavox 4.0", "Tessavane 2.0", "Chromavox 5.0"};

} // namespace

constexpr ConstMap<std::string_view, StringList> InstrumentTypeSubtypes {kInstrumentTypeRows};
constexpr ConstMap<std::string_view, StringList> EffectTypeSubtypes {kEffectTypeRows};
constexpr StringList TypeDisplayOrder {kTypeDisplayOrder};
constexpr StringList LegacyTypes {kLegacyTypes};
constexpr ConstMap<std::string_view, StringList> InstrumentCharacteristicCategories {kInstrumentCharacteristicRows};
constexpr ConstMap<std::string_view, StringList> EffectCharacteristicCategories {kEffectCharacteristicRows};
constexpr StringList LegacyCharacteristics {kLegacyCharacteristics};
constexpr StringList FactoryPacks {kFactoryPacks};
constexpr StringList EffectFactoryPacks {kEffectFactoryPacks};
constexpr StringList ChromavoxFactoryPacks {kChromavoxFactoryPacks};
constexpr StringList TessavaneFactoryPacks {kTessavaneFactoryPacks};
constexpr StringList QuarvelFactoryPacks {kQuarvelFactoryPacks};
constexpr StringList SonalithFactoryPacks {kSonalithFactoryPacks};

const ConstMap<std::string_view, StringList>& GetTypeSubtypes(uint32_t instrumentId)
{
    return IsEffectInstrument(instrumentId) ? EffectTypeSubtypes : InstrumentTypeSubtypes;
}

const ConstMap<std::string_view, StringList>& GetCharacteristicCategories(uint32_t instrumentId)
{
    return IsEffectInstrument(instrumentId) ? EffectCharacteristicCategories : InstrumentCharacteristicCategories;
}

StringList GetFactoryPacks(uint32_t instrumentId)
{
    switch (instrumentId) {
    case kChromavoxInstrumentId:
        return ChromavoxFactoryPacks;
    case kTessavaneInstrumentId:
        return TessavaneFactoryPacks;
    case kSonalithVInstrumentId:
        return SonalithFactoryPacks;
    case kQuarvelInstrumentId:
        return QuarvelFactoryPacks;
    default:
        return IsEffectInstrument(instrumentId) ? EffectFactoryPacks : FactoryPacks;
    }
}

std::string_view GetLegacyTypeName(int32_t number)
{
    if (number < 0 || static_cast<std::size_t>(number) >= LegacyTypes.size())
        return {};
    return LegacyTypes[static_cast<std::size_t>(number)];
}

} // namespace Velbrin::JuceVelbrinLib
