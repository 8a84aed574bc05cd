#include "processor/src/QuarvelEditorProcessorFactory.h"

#include "processor/src/QuarvelEditorProcessor.h"

#include <cstdio>
#include <new>
#include <type_traits>

namespace Velbrin::Processor
{

QuarvelEditorProcessorFactory::QuarvelEditorProcessorFactory() noexcept
{
    std::snprintf(mVersionText, sizeof(mVersionText), "%s", kVersion);
    std::snprintf(mVendorText, sizeof(mVendorText), "%s", kVendor);
    std::snprintf(mNameText, sizeof(mNameText), "%s", kName);
}

IProcessor* QuarvelEditorProcessorFactory::CreateProcessor() noexcept
{
    try
    {
        return new QuarvelEditorProcessor();
    }
    catch (...)
    {
        return nullptr;
    }
}

} // namespace Velbrin::Processor

// The library's one export. A new factory per call; the caller deletes it
// through its virtual destructor, so that this library's allocator frees it.
extern "C" __attribute__((visibility("default"))) Velbrin::Processor::IProcessorFactory* GetProcessorFactory()
{
    return new (std::nothrow) Velbrin::Processor::QuarvelEditorProcessorFactory();
}

static_assert(std::is_same_v<decltype(&GetProcessorFactory), Velbrin::Processor::GetProcessorFactoryFunction>);
