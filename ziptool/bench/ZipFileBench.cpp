// Speed of packing and unpacking preset banks of typical and large sizes.
#include "ziptool/src/ZipFile.h"

#include <benchmark/benchmark.h>

#include <sstream>

namespace {

Velbrin::zip::ZipFile MakeBank(int files)
{
    std::tm t{};
    t.tm_year = 123;
    t.tm_mday = 1;
    Velbrin::zip::ZipFile zip;
    const std::string preset(4096, 'p');
    for (int i = 0; i < files; ++i) {
        std::istringstream in(preset);
        zip.AddFile("Quarvel Connect/User/Bank/Preset " + std::to_string(i), in, t);
    }
    return zip;
}

void BM_AddFiles(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(MakeBank(static_cast<int>(state.range(0))));
}

void BM_Write(benchmark::State& state)
{
    const auto zip = MakeBank(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::ostringstream out;
        out << zip;
        benchmark::DoNotOptimize(out.str().size());
    }
}

void BM_Read(benchmark::State& state)
{
    std::ostringstream out;
    out << MakeBank(static_cast<int>(state.range(0)));
    const std::string bytes = out.str();
    for (auto _ : state) {
        std::istringstream in(bytes);
        Velbrin::zip::ZipFile zip;
        zip.Read(in);
        benchmark::DoNotOptimize(zip.mFiles.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}

} // namespace

BENCHMARK(BM_AddFiles)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Write)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
