#pragma once

#include "processor/VelbrinProcessorInterface.h"

namespace Velbrin::Processor
{

// The factory that the library's export hands out: names the library for the
// host's log and creates the editor processors.
class QuarvelEditorProcessorFactory final : public IProcessorFactory
{
public:
    static constexpr const char* kVersion = "3.1.1.1188";
    static constexpr const char* kVendor = "Velbrin";
    static constexpr const char* kName = "Quarvel Connect";

    QuarvelEditorProcessorFactory() noexcept;

    IProcessor* CreateProcessor() noexcept override;
};

} // namespace Velbrin::Processor
