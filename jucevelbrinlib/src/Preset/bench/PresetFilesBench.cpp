// A folder of 10,000 preset files written and read through the preset file operations
// (write with read-back verification, whole read, identity read), against a raw read
// of the same bytes: items per second of each.
#include "jucevelbrinlib/src/Preset/PresetData.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

using namespace Velbrin::JuceVelbrinLib;
namespace fs = std::filesystem;

namespace {

constexpr int kPresetCount = 10000;

// A preset of a usual size: a few hundred parameters and some mapping texts.
PresetData MakePreset(int index)
{
    PresetData data;
    data.mId.mName = "Preset " + std::to_string(index);
    data.mId.mPack = "Bench";
    data.mId.mInstrumentId = 48;
    data.mId.mVariationIndex = 0;
    data.mId.mTypeV2 = "Lead";
    data.mId.mCharacteristics = {{"Styles", {"Dark", "Warm"}}};
    for (int i = 0; i < 400; ++i)
        data.mParameters["Param" + std::to_string(i)] = static_cast<float>((index + i) % 997) / 997.0f;
    for (int k = 0; k < 20; ++k)
        data.mStringParameters["__Mapped__" + std::to_string(k)] = std::string("\x01\x00\x00\x00", 4);
    return data;
}

// The folder of preset files, written once for all benchmarks and removed at exit.
class PresetFolder {
public:
    PresetFolder()
        : mRoot(fs::temp_directory_path() / ("qv-preset-bench-" + std::to_string(::getpid())))
    {
        const fs::path folder = mRoot / "read" / "Quarvel Connect" / "User" / "Bench";
        fs::create_directories(folder);
        for (int i = 0; i < kPresetCount; ++i) {
            PresetData data = MakePreset(i);
            const std::string path = (folder / data.mId.mName).string();
            if (!PresetData::WritePresetFile(path, data))
                throw std::runtime_error("cannot write " + path);
            mPaths.push_back(path);
        }
    }
    ~PresetFolder()
    {
        std::error_code ignored;
        fs::remove_all(mRoot, ignored);
    }

    const std::vector<std::string>& Paths() const { return mPaths; }
    fs::path WriteFolder() const { return mRoot / "write" / "Quarvel Connect" / "User" / "Bench"; }

private:
    fs::path mRoot;
    std::vector<std::string> mPaths;
};

const PresetFolder& Folder()
{
    static const PresetFolder folder;
    return folder;
}

void BM_WritePresetFiles(benchmark::State& state)
{
    std::vector<PresetData> presets;
    for (int i = 0; i < kPresetCount; ++i)
        presets.push_back(MakePreset(i));
    const fs::path folder = Folder().WriteFolder();
    for (auto _ : state) {
        for (PresetData& data : presets)
            if (!PresetData::WritePresetFile((folder / data.mId.mName).string(), data))
                state.SkipWithError("write failed");
    }
    state.SetItemsProcessed(state.iterations() * kPresetCount);
}
BENCHMARK(BM_WritePresetFiles)->Unit(benchmark::kMillisecond);

void BM_ReadPresetFiles(benchmark::State& state)
{
    const auto& paths = Folder().Paths();
    for (auto _ : state) {
        for (const std::string& path : paths) {
            PresetData data;
            if (!PresetData::ReadPresetFile(path, data, kReadPlain))
                state.SkipWithError("read failed");
            benchmark::DoNotOptimize(data.mParameters.size());
        }
    }
    state.SetItemsProcessed(state.iterations() * kPresetCount);
}
BENCHMARK(BM_ReadPresetFiles)->Unit(benchmark::kMillisecond);

// What a database rescan does: the identity, with the file-system check and upgrade.
void BM_ReadPresetIds(benchmark::State& state)
{
    const auto& paths = Folder().Paths();
    for (auto _ : state) {
        for (const std::string& path : paths) {
            PresetDataId id;
            if (!PresetData::ReadPresetId(path, id, kReadCheckFileSystem | kReadUpdateToCurrentVersion))
                state.SkipWithError("read failed");
            benchmark::DoNotOptimize(id.mName.size());
        }
    }
    state.SetItemsProcessed(state.iterations() * kPresetCount);
}
BENCHMARK(BM_ReadPresetIds)->Unit(benchmark::kMillisecond);

// The floor: the same files read as bytes, nothing parsed.
void BM_RawReadFiles(benchmark::State& state)
{
    const auto& paths = Folder().Paths();
    int64_t bytes = 0;
    for (auto _ : state) {
        for (const std::string& path : paths) {
            std::ifstream in(path, std::ios::binary);
            std::ostringstream content;
            content << in.rdbuf();
            bytes += static_cast<int64_t>(content.str().size());
            benchmark::DoNotOptimize(content.str().size());
        }
    }
    state.SetItemsProcessed(state.iterations() * kPresetCount);
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_RawReadFiles)->Unit(benchmark::kMillisecond);

} // namespace
