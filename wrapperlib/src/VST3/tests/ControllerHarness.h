#pragma once
// What a program needs to run a real, initialised base controller over the Quarvel's
// description outside a host: the private resource tree, the host objects, and starting
// and stopping the controller. Free of any test framework: tests and benchmarks share it.
#include "wrapperlib/src/VST3/BaseController.h"

#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/ParamIds.h"
#include "wrapperlib/src/VelbrinProcessor/ProcessorLibraryLoader.h"

#include "tools/qvhost/HostApplicationContext.h"
#include "tools/qvhost/HostComponentHandler.h"
#include "tools/qvhost/TestResourceRoot.h"

#include "pluginterfaces/base/smartpointer.h"

#include <juce_events/juce_events.h>

#include <filesystem>
#include <string>

namespace Velbrin::WrapperLib::Testing {

// The controller with its protected parts reachable.
class TestController : public BaseController {
public:
    using BaseController::FindReservedExtra;
    using BaseController::FindReservedInternal;
    using BaseController::FindReservedVst;
    using BaseController::InitPresetDatabase;
};

// The Quarvel's description installed under this program's name, as the controller looks
// for it, in a private folder tree set up through the environment; and the processor
// library taken from beside the given file. Made once, before any controller starts.
class ControllerResources {
public:
    explicit ControllerResources(const std::string& processorLibrary)
        : mRoot(std::string(QV_SOURCE_DIR) + "/resources/quarveleditor_vst3/resources",
                {QvHost::TestResourceRoot::ProgramName()})
    {
        SetProcessorLibraryFolder(std::filesystem::path(processorLibrary).parent_path().string());
    }
    const QvHost::TestResourceRoot& Root() const { return mRoot; }

private:
    QvHost::TestResourceRoot mRoot;
};

// Creates and initialises a controller for the host and hands it the host's component handler.
inline Steinberg::tresult StartController(Steinberg::IPtr<TestController>& controller,
                                          QvHost::HostApplicationContext& host, QvHost::HostComponentHandler& handler)
{
    controller = Steinberg::owned(new TestController());
    const Steinberg::tresult result = controller->initialize(&host);
    if (result == Steinberg::kResultOk)
        controller->setComponentHandler(&handler);
    return result;
}

// Terminates and releases a controller (nothing when there is none).
inline void StopController(Steinberg::IPtr<TestController>& controller)
{
    if (!controller)
        return;
    controller->terminate();
    controller = nullptr;
}

// The descriptors of the Quarvel's instrument.
inline const InstrumentParamDesc& QuarvelDescriptors()
{
    return InstrumentParamDescArray::GetInstance()->At(kMainInstrumentKey);
}

// Runs the JUCE message loop of this thread until the posted messages are handled.
inline void PumpMessages(int milliseconds = 50)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}

} // namespace Velbrin::WrapperLib::Testing
