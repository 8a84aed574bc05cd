#include "wrapperlib/src/VST3/JuceGuiShare.h"

#include "jucevelbrinlib/src/graphics/VelbrinImageManager.h"

#include "basictools/CLog.h"
#include "basictools/CSingleton.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace Velbrin::WrapperLib {

namespace {

struct Holders {
    std::mutex mMutex;
    std::vector<const void*> mList;
    JuceGuiShare::Hook mOnFirst;
    JuceGuiShare::Hook mOnLast;
};

Holders& State()
{
    static Holders holders;
    return holders;
}

constexpr std::size_t kMinimumCapacity = 8;

} // namespace

void JuceGuiShare::SetHooks(Hook onFirstHolder, Hook onLastHolder)
{
    Holders& state = State();
    std::lock_guard lock(state.mMutex);
    state.mOnFirst = std::move(onFirstHolder);
    state.mOnLast = std::move(onLastHolder);
}

void JuceGuiShare::InitJuceGui(const void* holder)
{
    Holders& state = State();
    Hook first;
    {
        std::lock_guard lock(state.mMutex);
        if (state.mList.empty()) {
            VELBRIN_LOG_NOTICE("gui", "JUCE INITIALIZE GUI");
            first = state.mOnFirst;
        } else {
            VELBRIN_LOG_ERROR("gui", "JUCE already initialized, ", state.mList.size(), " running.");
        }
        // A controller that starts again (a wrapped host) keeps its one share.
        if (std::find(state.mList.begin(), state.mList.end(), holder) == state.mList.end())
            state.mList.push_back(holder);
    }
    if (first)
        first();
}

void JuceGuiShare::ShutdownJuceGui(const void* holder)
{
    Holders& state = State();
    Hook last;
    {
        std::lock_guard lock(state.mMutex);
        const auto found = std::find(state.mList.begin(), state.mList.end(), holder);
        if (found != state.mList.end())
            state.mList.erase(found);
        if (state.mList.size() * 2 < state.mList.capacity() && state.mList.capacity() > kMinimumCapacity) {
            std::vector<const void*> shrunk;
            shrunk.reserve(std::max(kMinimumCapacity, state.mList.size()));
            shrunk.assign(state.mList.begin(), state.mList.end());
            state.mList.swap(shrunk);
        }
        if (!state.mList.empty()) {
            VELBRIN_LOG_ERROR("gui", "JUCE shutdowned asked, still ", state.mList.size(), " running.");
            return;
        }
        VELBRIN_LOG_NOTICE("gui", "JUCE SHUTDOWN GUI ", state.mList.size(), " instance");
        last = state.mOnLast;
    }
    if (last)
        last();
    // The image cache goes with the last editor user: a later one reads the images
    // again (CSingleton takes the manager's own mutex).
    CSingleton<JuceVelbrinLib::VelbrinImageManager>::DestroyInstance();
}

std::size_t JuceGuiShare::GetHolderCount()
{
    Holders& state = State();
    std::lock_guard lock(state.mMutex);
    return state.mList.size();
}

} // namespace Velbrin::WrapperLib
