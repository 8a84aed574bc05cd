#pragma once

#include "wrapperlib/src/VelbrinProcessor/PlugInHandler.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace Velbrin::WrapperLib
{

// One processing slot (or engine-cache entry): the handler running a
// processor, which processor descriptor it runs, and the set-up last given to
// it. Records are moved, never copied.
struct SlotRecord
{
    std::unique_ptr<PlugInHandler> mHandler;
    std::int32_t mProcessorIndex = -1;
    bool mNeedsBinding = true;
    float mAppliedSampleRate = 0.0f;
    std::optional<std::uint32_t> mAppliedFixedBufferSize;

    // Back to an empty record, destroying any handler.
    void Clear()
    {
        mHandler.reset();
        mProcessorIndex = -1;
        mNeedsBinding = true;
        mAppliedSampleRate = 0.0f;
        mAppliedFixedBufferSize.reset();
    }
    bool IsEmpty() const noexcept { return mHandler == nullptr; }
};

} // namespace Velbrin::WrapperLib
