// Writing and reading preset archives of a realistic size (a multi preset with a few
// thousand parameters), and reading only the identity as a database rescan does.
#include "jucevelbrinlib/src/Preset/PresetDataStream.h"

#include <benchmark/benchmark.h>

#include <sstream>

using namespace Velbrin::JuceVelbrinLib;

namespace {

PresetData LargePreset()
{
    PresetData data;
    data.mId.mName = "Large";
    data.mId.mInstrumentId = 60;
    data.mId.mMode = 1;
    data.mId.mCharacteristics = {{"Mood", {"Dark", "Warm"}}, {"Style", {"Pop"}}};
    data.mSlots.resize(2);
    data.mSlotParts.resize(2);
    for (int slot = 1; slot <= 2; ++slot)
        for (int i = 0; i < 1500; ++i)
            data.mParameters["_Slot" + std::to_string(slot) + "_Param" + std::to_string(i)] = static_cast<float>(i) / 1500.0f;
    for (int i = 0; i < 100; ++i)
        data.mStringParameters["__Mapped__" + std::to_string(i)] = std::string("\x01\x00\x00\x00 mapping", 12);
    return data;
}

std::string LargePresetText()
{
    PresetData data = LargePreset();
    std::ostringstream os;
    WritePresetDataToStream(os, data);
    return os.str();
}

void BM_WritePreset(benchmark::State& state)
{
    PresetData data = LargePreset();
    for (auto _ : state) {
        std::ostringstream os;
        WritePresetDataToStream(os, data);
        benchmark::DoNotOptimize(os.str().size());
    }
}
BENCHMARK(BM_WritePreset);

void BM_ReadPreset(benchmark::State& state)
{
    const std::string text = LargePresetText();
    for (auto _ : state) {
        std::istringstream is(text);
        PresetData back;
        ReadPresetDataFromStream(back, is);
        benchmark::DoNotOptimize(back.mParameters.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadPreset);

void BM_ReadPresetIdentity(benchmark::State& state)
{
    const std::string text = LargePresetText();
    for (auto _ : state) {
        std::istringstream is(text);
        benchmark::DoNotOptimize(ReadPresetDataIdFromStream(is).mName);
    }
}
BENCHMARK(BM_ReadPresetIdentity);

} // namespace
