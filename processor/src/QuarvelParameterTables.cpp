#include "processor/src/QuarvelParameterTables.h"

namespace Velbrin::Processor
{

// Constant-initialised: zero before any code of the library runs.
constinit std::array<LayerEntry, QuarvelLayout::kMorphableCount> QuarvelParameterTables::sLayers{};
constinit std::array<PerformanceEntry, QuarvelLayout::kPerformanceCount> QuarvelParameterTables::sPerformance{};

} // namespace Velbrin::Processor
