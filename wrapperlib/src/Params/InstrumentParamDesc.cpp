#include "wrapperlib/src/Params/InstrumentParamDesc.h"

#include "wrapperlib/src/Params/ParamIds.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"

namespace Velbrin::WrapperLib {

using InternalParamIds::GetParamIndex;
using InternalParamIds::IsInternalParam;

const ParamDescriptor& InstrumentParamDesc::GetDescriptor(std::uint32_t id) const
{
    if (IsInternalParam(id)) {
        const std::uint32_t param_idx = GetParamIndex(id);
        if (param_idx < mInternalParamDescriptors.size())
            return mInternalParamDescriptors[param_idx];
        VELBRIN_LOG_VARS("internal", "out of range internal param idx ", param_idx, mInternalParamDescriptors.size());
        return mDefaultDescriptor;
    }
    const std::uint32_t inId = id;
    if (inId < mVstParamDescriptors.size())
        return mVstParamDescriptors[inId];
    VELBRIN_LOG_VARS("internal", "out of range vst param id ", inId, mVstParamDescriptors.size());
    return mDefaultDescriptor;
}

ParamDescriptor* InstrumentParamDesc::FindDescriptor(std::uint32_t id)
{
    DescriptorList& list = IsInternalParam(id) ? mInternalParamDescriptors : mVstParamDescriptors;
    const std::uint32_t index = GetParamIndex(id);
    return index < list.size() ? &list[index] : nullptr;
}

ParamDescriptor& InstrumentParamDesc::GetDescriptorForVelbrinMandatoryParameter(std::uint32_t id)
{
    ParamDescriptor* descriptor = FindDescriptor(id);
    if (!descriptor)
        VELBRIN_THROW("GetDescriptorForVelbrinMandatoryParameter");
    return *descriptor;
}

void InstrumentParamDesc::AddParamName(const std::string& name, std::int32_t id)
{
    if (!mParamIndexByName.emplace(name, id).second)
        VELBRIN_THROW(name + ": duplicate parameter name.");
}

std::optional<std::int32_t> InstrumentParamDesc::FindParamIndexByName(std::string_view name) const
{
    const auto found = mParamIndexByName.find(name);
    if (found == mParamIndexByName.end())
        return std::nullopt;
    return found->second;
}

void InstrumentParamDesc::AddDescriptor(DescriptorList& list, ParamDescriptor descriptor, std::int32_t id)
{
    AddParamName(descriptor.mName, id);
    list.push_back(std::move(descriptor));
    const ParamDescriptor* filed = &list.back();
    const auto localId = static_cast<std::uint32_t>(id);

    if ((filed->mMappingFlags.to_ulong() & MappingFlag::kRoleMask) != 0)
        mMappingRoleParams.emplace_back(localId, filed);
    if (filed->mFlags.test(ParamFlag::kSavedInPrefFile))
        mPrefFileParams.emplace_back(localId, filed);
    if (!filed->mFlags.test(ParamFlag::kSavedInPreset)) {
        if (filed->mFlags.test(ParamFlag::kSavedInState))
            mStateOnlyParams.push_back(localId);
        else
            mUnsavedParams.push_back(localId);
    }
    if (filed->mFlags.test(ParamFlag::kOptimizeLoad))
        mOptimizeLoadParams.push_back(localId);
    if (!filed->mVersionedMappings.empty())
        mVersionedMappingParams.push_back(filed);
    if (filed->mTransmission != Transmission::kNotTransmitted) {
        if (filed->mEngineListener)
            mEngineListenerParams.emplace_back(localId, filed);
        const int group = !IsInternalParam(localId)          ? kEngineGroupVst
                          : filed->mDefaultValue.IsFloat() ? kEngineGroupInternalFloat
                                                           : kEngineGroupInternalData;
        const std::uint32_t k = GetParamIndex(localId);
        const bool samplePath = filed->mFlags.test(ParamFlag::kAudioSamplePath);
        if (samplePath || !filed->mFlags.test(ParamFlag::kIgnoreOnLoad)) {
            if (samplePath || filed->mFlags.test(ParamFlag::kSavedInState))
                mEngineLoadLists[group][kEngineUseState].emplace_back(k, filed);
            if (samplePath || filed->mFlags.test(ParamFlag::kSavedInPreset))
                mEngineLoadLists[group][kEngineUsePreset].emplace_back(k, filed);
        }
    }
    if (filed->mIsStream)
        mStreamParams.insert(localId);
}

ItemList& InstrumentParamDesc::AddItemList()
{
    mItemLists.push_back(std::make_unique<ItemList>());
    return *mItemLists.back();
}

const MappingTools::IPotardMappingCustom* InstrumentParamDesc::FindMappingTable(const std::string& name) const
{
    const auto found = mMappingTables.find(name);
    return found == mMappingTables.end() ? nullptr : found->second.get();
}

bool InstrumentParamDesc::AddMappingTable(const std::string& name,
                                          std::unique_ptr<MappingTools::IPotardMappingCustom> mapping)
{
    return mMappingTables.emplace(name, std::move(mapping)).second;
}

void InstrumentParamDesc::AssignMidiCC(const std::string& name, std::int32_t controller)
{
    const std::optional<std::int32_t> id = FindParamIndexByName(name);
    if (!id)
        return;
    mMidiCCParams[controller] = *id;
    const auto localId = static_cast<std::uint32_t>(*id);
    if (!IsInternalParam(localId) && localId < mVstParamDescriptors.size()) {
        ParamDescriptor& descriptor = mVstParamDescriptors[localId];
        descriptor.mVstFlags = VstFlag::kNone;
        descriptor.mFlags.reset(ParamFlag::kMidiAssignable);
        descriptor.mIsMidiCCMapped = true;
    }
}

void InstrumentParamDesc::AssignChannelMidiCC(const std::string& name, std::int32_t channel, std::int32_t controller)
{
    if (const std::optional<std::int32_t> id = FindParamIndexByName(name))
        mChannelMidiCCParams[{channel, controller}] = *id;
}

std::uint32_t InstrumentParamDesc::GetFirstMIDICCHelperVstIndex() const
{
    if (mFirstMIDIHelper == static_cast<uint32_t>(~0)) {
        // Reported, never thrown: callers go on with -1.
        VELBRIN_LOG_TEXT("internal", LogLevel::Error, "assert fail  => ", "mFirstMIDIHelper != static_cast<uint32_t>(~0)",
                         "\nat file : ", VELBRIN_SOURCE_FILE, " +", __LINE__, "\n",
                         "First midi helper index is not initialized ");
    }
    return mFirstMIDIHelper;
}

void InstrumentParamDesc::LogBindingOutOfRange(std::uint32_t id) const
{
    if (IsInternalParam(id)) {
        const std::uint32_t param_index = GetParamIndex(id);
        VELBRIN_LOG_VARS("parameters", "out of range internal param index ", param_index);
    } else {
        const std::uint32_t inParamId = id;
        VELBRIN_LOG_VARS("parameters", "out of range vst param index ", inParamId);
    }
}

bool InstrumentParamDesc::SetDescriptorPlugInsBinding(std::uint32_t id, std::optional<std::int32_t> second,
                                                      std::int32_t engineIndex)
{
    ParamDescriptor* descriptor = FindDescriptor(id);
    if (!descriptor) {
        LogBindingOutOfRange(id);
        return false;
    }
    descriptor->mProcessorParamId = engineIndex;
    mParamIdByProcessorIndex[engineIndex] = static_cast<std::int32_t>(id);
    if (second) {
        descriptor->mSecondProcessorParamId = *second;
        mParamIdByProcessorIndex[*second] = static_cast<std::int32_t>(id);
    }
    return true;
}

bool InstrumentParamDesc::SetShouldBeSentToEngine(std::uint32_t id)
{
    ParamDescriptor* descriptor = FindDescriptor(id);
    if (!descriptor) {
        LogBindingOutOfRange(id);
        return false;
    }
    descriptor->mTransmission = Transmission::kNotTransmitted;
    return true;
}

void InstrumentParamDesc::SetVersion(std::uint8_t major, std::uint8_t minor, std::uint8_t bugfix)
{
    mVersionMajor = major;
    mVersionMinor = minor;
    mVersionBugfix = bugfix;
}

} // namespace Velbrin::WrapperLib
