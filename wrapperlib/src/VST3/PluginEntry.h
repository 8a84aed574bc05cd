#pragma once
// The module's plug-in factory with its two classes (the audio module and the
// compatibility class), and the hook through which the product module supplies
// the controller that each new plug-in instance is.
#include "wrapperlib/src/VST3/PluginFactory.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <exception>

namespace Velbrin::WrapperLib {

// Defined by the product module, not by this library: creates the product's
// controller for a new plug-in instance and returns its edit-controller face, or
// null when it could not be created.
Steinberg::FUnknown* CreateProductInstance(void* context);

// The module's factory. The first call creates it with the maker's factory
// information and registers the audio-module class (made by createAudioModule), then
// the compatibility class; each later call adds a reference to the same factory.
// The factory goes away with its last reference, and the next call builds a new one.
Steinberg::IPluginFactory* GetPluginFactoryInstance(PluginFactory::CreateFunction createAudioModule);

// The factory and class records, built once per process.
const Steinberg::PFactoryInfo& ModuleFactoryInfo();
const Steinberg::PClassInfo2& AudioModuleClassInfo();
const Steinberg::PClassInfo2& CompatibilityClassInfo();

// Reports a controller whose construction threw ("could not create instance of controller").
void ReportControllerCreationFailure(const std::exception* error);

// The body of a product's create function: constructs the controller and returns its
// edit-controller face; null (reported) when construction throws.
template <typename Controller>
Steinberg::FUnknown* CreateControllerInstance()
{
    try {
        Controller* controller = new Controller();
        return static_cast<Steinberg::Vst::IEditController*>(controller);
    } catch (const std::exception& error) {
        ReportControllerCreationFailure(&error);
    } catch (...) {
        ReportControllerCreationFailure(nullptr);
    }
    return nullptr;
}

} // namespace Velbrin::WrapperLib
