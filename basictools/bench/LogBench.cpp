// Cost of log calls that are not wanted (the common case) and of the text
// helpers used on hot paths.
#include "basictools/CLog.h"
#include "basictools/FixedTextBuffer.h"
#include "basictools/StringHelpers.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <unistd.h>

using namespace Velbrin;

namespace {

// Switches the log on (console output) with "midi" at error; the benchmark
// only makes calls below that level, so nothing but the echo of the
// configuration is printed.
struct ActiveLog {
    ActiveLog()
    {
        char path[] = "/tmp/qvbenchXXXXXX";
        const int fd = mkstemp(path);
        const std::string text = "LogInRelease 1\nmidi error\n";
        (void)!::write(fd, text.data(), text.size());
        ::close(fd);
        CLog* log = CSingleton<CLog>::GetInstance();
        std::lock_guard lock(log->GetConfigMutex());
        log->InitLog(path, "", false);
        std::remove(path);
    }
};

void BM_UnwantedLogCall(benchmark::State& state)
{
    static ActiveLog active; // shared by the benchmark's threads
    const std::string value = "a value that is never formatted";
    for (auto _ : state)
        VELBRIN_LOG_DEBUG("midi", "note ", 60, " velocity ", 0.5, ' ', value);
}
BENCHMARK(BM_UnwantedLogCall)->Threads(1)->Threads(4);

void BM_AppendIntToString(benchmark::State& state)
{
    std::string text;
    int32_t n = 0;
    for (auto _ : state) {
        text.clear();
        AppendIntToString(text, n++ & 0x3FF);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_AppendIntToString);

void BM_FixedBufferName(benchmark::State& state)
{
    uint64_t n = 0;
    for (auto _ : state) {
        FixedTextBuffer<16> name;
        name << std::string_view("_Slot") << (n++ & 0xFF) << std::string_view("_");
        benchmark::DoNotOptimize(name.CStr());
    }
}
BENCHMARK(BM_FixedBufferName);

void BM_NaturalLess(benchmark::State& state)
{
    const std::string a = "factory bank 12 preset 104";
    const std::string b = "factory bank 12 preset 99";
    for (auto _ : state)
        benchmark::DoNotOptimize(NaturalLess(a, b));
}
BENCHMARK(BM_NaturalLess);

} // namespace
