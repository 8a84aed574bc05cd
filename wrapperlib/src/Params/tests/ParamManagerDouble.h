#pragma once
// A small parameter manager for the tests: a notifier, change sources from 12 up, and
// parameters and descriptors looked up in maps the test fills.
#include "wrapperlib/src/Params/IParamListener.h"
#include "wrapperlib/src/Params/IParamManager.h"
#include "wrapperlib/src/Params/ParamDescriptor.h"
#include "wrapperlib/src/Params/ParameterNotifier.h"

#include <map>
#include <stdexcept>

namespace Velbrin::Testing {

using namespace Velbrin::WrapperLib;

class ParamManagerDouble : public IParamManager {
public:
    IMidiAssignmentManager* GetMidiAssignmentManager() override { return nullptr; }
    void SetLastSelectedParameterId(std::uint32_t, bool, bool, std::int64_t) override {}
    void ClearMidiLearnSelection() override {}
    std::uint32_t GetMidiLearnSelection() override { return 0xFFFFFFFFu; }
    void BeginParamEdit(int, std::uint32_t) override {}
    void EndParamEdit(int, std::uint32_t) override {}
    bool SetParamValue(int, std::uint32_t, const ParamValue&) override { return true; }
    void NotifyViewValueSet(std::uint32_t, std::int64_t) override {}
    void NotifyViewGestureBegun(std::uint32_t, std::int64_t) override {}
    void NotifyViewGestureEnded(std::uint32_t, std::int64_t) override {}
    void SetParamTitle(std::uint32_t, const std::string&) override {}
    void SetParamDefaultValue(std::uint32_t, float) override {}
    ParamValue ConvertParamValue(std::uint32_t, const ParamValue& value) override { return value; }
    void SetParamMapping(std::uint32_t, const MappingTools::PotardRange&) override {}
    void SetParamUnit(std::uint32_t, const std::string&) override {}

    int AddListenerWithSource(std::uint32_t id, IParamListener* listener) override
    {
        if (id != 0xFFFFFFFFu)
            mNotifier.AddListener(id, listener);
        return mNextSource++;
    }
    void UnregisterController(std::uint32_t id, IParamListener* listener) override
    {
        ++mUnregisterCalls;
        if (id != 0xFFFFFFFFu)
            listener->StopListening(id);
    }
    void ChangeRegisteredController(IParamListener*, std::uint32_t, std::uint32_t) override {}
    ParamInterface& GetParamInterface(std::uint32_t id) override { return *Find(id); }
    const ParamInterface& GetParamInterface(std::uint32_t id) const override { return *Find(id); }
    ParamInterface& RegisterController(std::uint32_t id, IParamListener* listener) override
    {
        ParamInterface* param = Find(id);
        mNotifier.AddListener(id, listener);
        return *param;
    }
    bool RegisterReservedInternal(int, int, IParamListener*) override { return false; }
    bool UnregisterReservedInternal(int, int, IParamListener*) override { return false; }
    bool RegisterReservedExtra(int, int, IParamListener*) override { return false; }
    bool UnregisterReservedExtra(int, int, IParamListener*) override { return false; }
    ParamInterface* GetReservedExtra(int, int) override { return nullptr; }
    const ParamInterface* GetReservedExtra(int, int) const override { return nullptr; }
    ParamInterface& GetReservedVst(int, int) override { throw std::out_of_range("reserved"); }
    ParamInterface& GetReservedInternal(int, int) override { throw std::out_of_range("reserved"); }
    const ParamInterface& GetReservedVst(int, int) const override { throw std::out_of_range("reserved"); }
    const ParamInterface& GetReservedInternal(int, int) const override { throw std::out_of_range("reserved"); }
    bool HasReservedVst(int, int) const override { return false; }
    bool HasReservedInternal(int, int) const override { return false; }
    const ParamDescriptor& GetParamDescriptor(std::uint32_t id) const override
    {
        const auto found = mDescriptors.find(id);
        return found == mDescriptors.end() ? mDefault : found->second;
    }
    bool IsViewOrLoadingActive() const override { return false; }
    bool GetPresetManagerFlag() const override { return false; }

    ParameterNotifier mNotifier;
    std::map<std::uint32_t, ParamInterface*> mParams;
    std::map<std::uint32_t, ParamDescriptor> mDescriptors;
    ParamDescriptor mDefault;
    int mNextSource = 12;
    int mUnregisterCalls = 0;

private:
    ParamInterface* Find(std::uint32_t id) const
    {
        const auto found = mParams.find(id);
        if (found == mParams.end())
            throw std::out_of_range("ParamInterface " + std::to_string(id) + " not found");
        return found->second;
    }
};

} // namespace Velbrin::Testing
