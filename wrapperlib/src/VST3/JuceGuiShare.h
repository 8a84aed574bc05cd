#pragma once
// The process-wide list of the controllers that hold the JUCE GUI: the first holder
// installs the application's look and feel, the last one tears the GUI singletons
// down (the look and feel, and the image manager). Message thread only.
#include <cstddef>
#include <functional>

namespace Velbrin::WrapperLib {

class JuceGuiShare {
public:
    // Done when the first holder arrives and when the last one leaves (the look and
    // feel, once it is in the plug-in); the last one's hook runs before the image
    // manager is destroyed.
    using Hook = std::function<void()>;
    static void SetHooks(Hook onFirstHolder, Hook onLastHolder);

    // Logs "JUCE INITIALIZE GUI" for the first holder, "JUCE already initialized, <n>
    // running." otherwise (channel "gui"), then appends the holder.
    static void InitJuceGui(const void* holder);
    // Removes the holder; logs "JUCE shutdowned asked, still <n> running." while
    // holders remain, else "JUCE SHUTDOWN GUI <n> instance", runs the last holder's
    // hook and destroys the image manager singleton.
    static void ShutdownJuceGui(const void* holder);

    static std::size_t GetHolderCount();
};

} // namespace Velbrin::WrapperLib
