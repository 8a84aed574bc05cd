// Reading the Quarvel's full parameter description into descriptors, against parsing the
// same bytes with rapidxml alone: what the loader's checks, tables and built-ins cost.
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/VelbrinProcessor/ContentLoader.h"
#include "wrapperlib/src/VelbrinProcessor/ProcessorDescriptors.h"

#include "basictools/xml_tools.h"

#include <benchmark/benchmark.h>
#include <rapidxml/rapidxml.hpp>

#include <string>
#include <vector>

namespace {

using namespace Velbrin;
using namespace Velbrin::WrapperLib;

const std::string kDescription =
    std::string(QV_SOURCE_DIR) + "/resources/quarveleditor_vst3/resources/quarveleditor_vst3.xml";

// Reads the file every time: the process-wide once-per-path registry is bypassed.
class BenchLoader : public ContentLoader {
public:
    BenchLoader() : ContentLoader(kMainInstrumentKey, true, {"Borvik 49"}) {}
    int Read(const std::string& path)
    {
        mFileName = path;
        return ReadContent("Bench");
    }
};

void ResetDescriptors()
{
    InstrumentParamDescArray::DestroyInstance();
    ProcessorDescriptors::DestroyInstance();
}

void BM_ReadDescriptionWithContentLoader(benchmark::State& state)
{
    std::size_t parameters = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ResetDescriptors();
        state.ResumeTiming();
        BenchLoader loader;
        if (loader.Read(kDescription) != MultiThreadLoader::kRead) {
            state.SkipWithError("the description did not read");
            break;
        }
        const InstrumentParamDesc& desc = InstrumentParamDescArray::GetInstance()->At(kMainInstrumentKey);
        parameters = desc.mVstParamDescriptors.size() + desc.mInternalParamDescriptors.size();
        benchmark::DoNotOptimize(parameters);
    }
    state.counters["parameters"] = static_cast<double>(parameters);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(ReadFileToString(kDescription).size()));
    ResetDescriptors();
}
BENCHMARK(BM_ReadDescriptionWithContentLoader)->Unit(benchmark::kMillisecond);

// The same bytes, already in memory, parsed in place by rapidxml.
void BM_ParseDescriptionWithRapidxml(benchmark::State& state)
{
    const std::string text = ReadFileToString(kDescription);
    std::vector<char> buffer(text.size() + 1);
    for (auto _ : state) {
        std::copy(text.begin(), text.end(), buffer.begin());
        buffer.back() = '\0';
        rapidxml::xml_document<char> document;
        document.parse<rapidxml::parse_default>(buffer.data());
        benchmark::DoNotOptimize(document.first_node());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseDescriptionWithRapidxml)->Unit(benchmark::kMillisecond);

// Reading the file and parsing it, the loader's first step alone.
void BM_LoadDescriptionDocument(benchmark::State& state)
{
    for (auto _ : state) {
        XMLDocument document;
        std::string text;
        benchmark::DoNotOptimize(LoadXMLDocument(kDescription, &document, text));
    }
}
BENCHMARK(BM_LoadDescriptionDocument)->Unit(benchmark::kMillisecond);

} // namespace
