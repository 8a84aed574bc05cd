#include "wrapperlib/src/VST3/BaseControllerInitFirst.h"

#include <atomic>

namespace Velbrin::WrapperLib {

namespace {

std::atomic<std::int32_t> gControllerShares{0};

} // namespace

BaseControllerInitFirst::BaseControllerInitFirst() : mShare(std::make_unique<juce::ScopedJuceInitialiser_GUI>())
{
    ++gControllerShares;
}

BaseControllerInitFirst::~BaseControllerInitFirst()
{
    mShare.reset();
    --gControllerShares;
}

std::int32_t BaseControllerInitFirst::GetControllerShareCount()
{
    return gControllerShares.load();
}

} // namespace Velbrin::WrapperLib
