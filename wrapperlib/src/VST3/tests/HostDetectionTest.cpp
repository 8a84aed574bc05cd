#include "wrapperlib/src/VST3/HostDetection.h"

#include "basictools/ModulePath.h"

#include <gtest/gtest.h>

using namespace Velbrin::WrapperLib;

TEST(HostDetection, TypesFromFileNamesAndPaths)
{
    const struct {
        const char* path;
        std::int32_t type;
    } cases[] = {
        {"C:\\Program Files\\Image-Line\\FLStudio.exe", HostType::kFruityLoops},
        {"C:\\Program Files\\Reflex.exe", HostType::kFruityLoops}, // "FL" anywhere in the name, any case
        {"C:\\Ableton\\Ableton Live 9 Suite.exe", HostType::kAbletonLive},
        {"C:\\Ableton\\Ableton Live 8.exe", HostType::kAbletonLive8},
        {"C:\\Ableton\\Live 6.0.exe", HostType::kAbletonLive6},
        {"C:\\Steinberg\\Nuendo 4\\Tools\\host.exe", HostType::kNuendo},
        {"C:\\Steinberg\\Nuendo 4\\Cubase5.exe", HostType::kCubase5}, // an earlier test matched
        {"C:\\Steinberg\\Cubase 12\\Cubase12.exe", HostType::kCubase},
        {"C:\\Steinberg\\VSTBridgeApp.exe", HostType::kCubase5Bridged},
        {"C:\\Cakewalk\\SONAR 8 Producer\\Sonar.exe", HostType::kSonar8},
        {"C:\\Cakewalk\\Cakewalk.exe", HostType::kSonar},
        {"/opt/REAPER/reaper", HostType::kReaper},
        {"/opt/bitwig-studio/bitwig-studio", HostType::kBitwig},
        {"C:\\PreSonus\\Studio One 5\\Studio One.exe", HostType::kStudioOne},
        {"C:\\Steinberg\\WaveLab 8\\WaveLab8.exe", HostType::kWavelab8},
        {"C:\\Steinberg\\WaveLab Pro 11\\WaveLab Pro 11.exe", HostType::kWavelab},
        {"C:\\MOTU\\Digital Performer\\DP.exe", HostType::kDigitalPerformer},
        {"C:\\Magix\\Samplitude.exe", HostType::kSamplitude},
        {"C:\\NI\\Komplete Kontrol.exe", HostType::kKompleteKontrol},
        {"C:\\NI\\Maschine 2.exe", HostType::kMaschine},
        {"/usr/bin/Waveform12", HostType::kWaveform},
        {"/usr/bin/Mixbus8", HostType::kMixbus},
        {"C:\\Velbrin\\Quarvel Connect.exe", HostType::kStandaloneVelbrin},
        {"/usr/lib/ardour7/ardour-vst3-scanner", HostType::kUnknown}, // Ardour is never detected
        {"/usr/bin/qvhost", HostType::kUnknown},
        {"", HostType::kUnknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DetectHostTypeFromPath(c.path), c.type) << c.path;
}

TEST(HostDetection, NamesOfTypes)
{
    EXPECT_EQ(GetHostTypeName(HostType::kFruityLoops), "FruityLoops");
    EXPECT_EQ(GetHostTypeName(HostType::kAbletonLive), "Ableton Live");
    EXPECT_EQ(GetHostTypeName(HostType::kStandaloneVelbrin), "Standalone Velbrin");
    EXPECT_EQ(GetHostTypeName(HostType::kWaveform), "Waveform");
    // Type 0: the host program's file name.
    EXPECT_EQ(GetHostTypeName(HostType::kUnknown), Velbrin::GetFileName(Velbrin::GetHostFullPath()));
    EXPECT_FALSE(GetHostTypeName(HostType::kUnknown).empty());
}

TEST(HostDetection, TestProgramIsDetectedFromItsPath)
{
    EXPECT_EQ(DetectHostType(), DetectHostTypeFromPath(Velbrin::GetHostFullPath()));
}

TEST(HostDetection, AbletonLiveTypes)
{
    for (std::int32_t type = 0; type <= HostType::kLast; ++type)
        EXPECT_EQ(IsAbletonLiveHost(type), type >= 1 && type <= 4) << type;
}
