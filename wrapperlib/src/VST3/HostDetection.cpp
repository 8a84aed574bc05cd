#include "wrapperlib/src/VST3/HostDetection.h"

#include "basictools/ModulePath.h"

#include <array>
#include <cctype>

namespace Velbrin::WrapperLib {

namespace {

constexpr std::array<const char*, HostType::kLast + 1> kHostTypeNames = {
    "Unknown Host",           "Ableton Live 6",         "Ableton Live 7",
    "Ableton Live 8",         "Ableton Live",           "Adobe Audition",
    "Adobe Premiere",         "Apple Logic",            "Ardour",
    "Standalone Velbrin",     "Bitwig Studio",          "Cakewalk Sonar 8",
    "Cakewalk Sonar",         "ProTools",               "DigitalPerformer",
    "FruityLoops",            "Garage Band",            "Magix Samplitude",
    "Main Stage",             "Pyramix",                "Muse Receptor",
    "Reaper",                 "Steinberg Cubase 4",     "Steinberg Cubase 5",
    "Steinberg Cubase 5 Bridged", "Steinberg Cubase 6", "Steinberg Cubase 7",
    "Steinberg Cubase",       "Steinberg Nuendo 3",     "Steinberg Nuendo 4",
    "Steinberg Nuendo 5",     "Steinberg Nuendo",       "Steinberg Wavelab 5",
    "Steinberg Wavelab 6",    "Steinberg Wavelab 7",    "Steinberg Wavelab 8",
    "Steinberg Wavelab",      "Steinberg TestHost",     "Studio One",
    "Tracktion 3",            "Tracktion",              "WaveBurner",
    "VBVSTScanner",           "Mixbus",                 "Reason",
    "Komplete Kontrol",       "Maschine",               "Waveform",
};

enum class Where { FileName, FullPath };

struct Pattern {
    const char* text;
    Where where;
    std::int32_t type;
};

// Tried in this order; the first that matches gives the type.
constexpr Pattern kPatterns[] = {
    {"Live 6.", Where::FileName, HostType::kAbletonLive6},
    {"Live 7.", Where::FileName, HostType::kAbletonLive7},
    {"Live 8.", Where::FileName, HostType::kAbletonLive8},
    {"Live ", Where::FileName, HostType::kAbletonLive},
    {"Audition", Where::FileName, HostType::kAdobeAudition},
    {"Adobe Premiere", Where::FileName, HostType::kAdobePremiere},
    {"ProTools", Where::FileName, HostType::kProTools},
    {"SONAR 8", Where::FullPath, HostType::kSonar8},
    {"SONAR", Where::FileName, HostType::kSonar},
    {"Cakewalk", Where::FileName, HostType::kSonar},
    {"Logic", Where::FileName, HostType::kAppleLogic},
    {"Tracktion 3", Where::FullPath, HostType::kTracktion3},
    {"Tracktion", Where::FileName, HostType::kTracktion},
    {"reaper", Where::FileName, HostType::kReaper},
    {"Cubase4", Where::FileName, HostType::kCubase4},
    {"Cubase5", Where::FileName, HostType::kCubase5},
    {"Cubase6", Where::FileName, HostType::kCubase6},
    {"Cubase7", Where::FileName, HostType::kCubase7},
    {"Cubase", Where::FileName, HostType::kCubase},
    {"VSTBridgeApp", Where::FileName, HostType::kCubase5Bridged},
    {"Wavelab 5", Where::FullPath, HostType::kWavelab5},
    {"Wavelab 6", Where::FullPath, HostType::kWavelab6},
    {"Wavelab 7", Where::FullPath, HostType::kWavelab7},
    {"Wavelab 8", Where::FullPath, HostType::kWavelab8},
    {"Nuendo", Where::FullPath, HostType::kNuendo},
    {"Wavelab", Where::FileName, HostType::kWavelab},
    {"TestHost", Where::FileName, HostType::kTestHost},
    {"rm-host", Where::FileName, HostType::kMuseReceptor},
    {"FL", Where::FileName, HostType::kFruityLoops},
    {"Studio One", Where::FullPath, HostType::kStudioOne},
    {"Digital Performer", Where::FullPath, HostType::kDigitalPerformer},
    {"VST_Scanner", Where::FileName, HostType::kVBVSTScanner},
    {"Merging Technologies", Where::FullPath, HostType::kPyramix},
    {"Sam", Where::FileName, HostType::kSamplitude},
    {"Bitwig", Where::FileName, HostType::kBitwig},
    {"Mixbus", Where::FileName, HostType::kMixbus},
    {"Reason", Where::FileName, HostType::kReason},
    {"Komplete Kontrol", Where::FileName, HostType::kKompleteKontrol},
    {"Maschine", Where::FileName, HostType::kMaschine},
    {"Waveform", Where::FileName, HostType::kWaveform},
    {"Quarvel Connect", Where::FileName, HostType::kStandaloneVelbrin},
};

std::string Upper(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

std::int32_t DetectHostTypeFromPath(std::string_view fullPath)
{
    const std::string path = Upper(fullPath);
    const std::string file = Upper(GetFileName(fullPath));
    for (const Pattern& pattern : kPatterns) {
        const std::string& text = pattern.where == Where::FileName ? file : path;
        if (text.find(Upper(pattern.text)) != std::string::npos)
            return pattern.type;
    }
    return HostType::kUnknown;
}

std::int32_t DetectHostType()
{
    return DetectHostTypeFromPath(GetHostFullPath());
}

std::string GetHostTypeName(std::int32_t type)
{
    if (type > HostType::kUnknown && type <= HostType::kLast)
        return kHostTypeNames[static_cast<std::size_t>(type)];
    return GetFileName(GetHostFullPath());
}

bool IsAbletonLiveHost(std::int32_t type)
{
    return type >= HostType::kAbletonLive6 && type <= HostType::kAbletonLive;
}

} // namespace Velbrin::WrapperLib
