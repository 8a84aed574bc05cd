#include "wrapperlib/src/Params/InstrumentParamDescArray.h"

#include "basictools/NumberText.h"
#include "wrapperlib/src/Params/ParamIds.h"

#include "basictools/CLog.h"

#include <charconv>
#include <mutex>
#include <stdexcept>

namespace Velbrin::WrapperLib {

InstrumentParamDesc& InstrumentParamDescArray::Create(std::int32_t key)
{
    std::unique_lock lock(mMutex);
    auto& slot = mDescriptors[key];
    if (!slot)
        slot = std::make_unique<InstrumentParamDesc>();
    return *slot;
}

bool InstrumentParamDescArray::Contains(std::int32_t key) const
{
    std::shared_lock lock(mMutex);
    return mDescriptors.count(key) != 0;
}

InstrumentParamDesc* InstrumentParamDescArray::Find(std::int32_t key)
{
    std::shared_lock lock(mMutex);
    const auto found = mDescriptors.find(key);
    return found == mDescriptors.end() ? nullptr : found->second.get();
}

InstrumentParamDesc& InstrumentParamDescArray::At(std::int32_t key)
{
    if (InstrumentParamDesc* descriptors = Find(key))
        return *descriptors;
    throw std::out_of_range("invalid unordered_map<K, T> key");
}

const InstrumentParamDesc& InstrumentParamDescArray::At(std::int32_t key) const
{
    return const_cast<InstrumentParamDescArray*>(this)->At(key);
}

InstrumentParamDesc* TryFindInstrumentParamDesc(std::int32_t key)
{
    if (key == kNoInstrumentKey)
        return nullptr;
    return InstrumentParamDescArray::GetInstance()->Find(key);
}

std::size_t GetNbVstParams(std::int32_t key)
{
    const InstrumentParamDesc* descriptors = TryFindInstrumentParamDesc(key);
    return descriptors ? descriptors->mVstParamDescriptors.size() : 0;
}

std::size_t GetNbInternalParams(std::int32_t key)
{
    const InstrumentParamDesc* descriptors = TryFindInstrumentParamDesc(key);
    return descriptors ? descriptors->mInternalParamDescriptors.size() : 0;
}

std::uint32_t GetFirstMIDICCHelperVstIndexOf(std::int32_t key)
{
    const InstrumentParamDesc* descriptors = TryFindInstrumentParamDesc(key);
    return descriptors ? descriptors->GetFirstMIDICCHelperVstIndex() : kNoParamId;
}

bool IsInMIDIHelperRange(std::uint32_t first, std::uint32_t index)
{
    return first <= index && static_cast<std::uint64_t>(index) < static_cast<std::uint64_t>(first) + kNbMidiHelpers;
}

std::optional<std::uint32_t> FindParamIdByName(std::int32_t key, std::string_view name)
{
    const InstrumentParamDesc* descriptors = TryFindInstrumentParamDesc(key);
    if (!descriptors)
        return std::nullopt;
    const std::optional<std::int32_t> id = descriptors->FindParamIndexByName(name);
    if (!id)
        return std::nullopt;
    return static_cast<std::uint32_t>(*id);
}

std::optional<std::uint32_t> FindSlotParamIdByName(std::int32_t key, std::uint32_t slot, std::string_view name)
{
    const std::optional<std::uint32_t> id = FindParamIdByName(key, name);
    if (!id)
        return std::nullopt;
    return MakeSlotParamId(slot, *id);
}

std::optional<std::uint32_t> ParseSlotParamName(std::int32_t key, std::string_view name)
{
    static constexpr std::string_view kPrefix = "_Slot";
    std::uint32_t slot = 0;
    std::string_view paramName = name;
    if (name.substr(0, kPrefix.size()) == kPrefix) {
        const char* digits = name.data() + kPrefix.size();
        const char* end = name.data() + name.size();
        std::uint32_t number = 0;
        const auto result = std::from_chars(digits, end, number);
        if (result.ec == std::errc() && result.ptr != end && *result.ptr == '_') {
            slot = number;
            paramName = std::string_view(result.ptr + 1, static_cast<std::size_t>(end - result.ptr - 1));
        }
    }
    // Only the controller's slots exist; a higher number names no parameter.
    if (slot >= kNbParamSlots)
        return std::nullopt;
    return FindSlotParamIdByName(key, slot, paramName);
}

std::string MakeSlotParamName(std::uint32_t slot, std::string_view name)
{
    if (slot == 0)
        return std::string(name);
    return "_Slot" + std::to_string(slot) + "_" + std::string(name);
}

std::int32_t GetMidiControllerAssignment(std::int32_t key, std::int32_t controller, std::uint32_t& outId)
{
    const InstrumentParamDesc* descriptors = TryFindInstrumentParamDesc(key);
    if (!descriptors)
        return kMidiAssignmentNotFound;
    const auto found = descriptors->mMidiCCParams.find(controller);
    if (found == descriptors->mMidiCCParams.end())
        return kMidiAssignmentNotFound;
    outId = static_cast<std::uint32_t>(found->second);
    return kMidiAssignmentFound;
}

std::int32_t GetChannelMidiControllerAssignment(std::int32_t key, std::int32_t channel, std::int32_t controller,
                                                std::uint32_t& outId)
{
    const InstrumentParamDesc* descriptors = TryFindInstrumentParamDesc(key);
    if (!descriptors)
        return kMidiAssignmentNotFound;
    const auto found = descriptors->mChannelMidiCCParams.find({channel, controller});
    if (found == descriptors->mChannelMidiCCParams.end())
        return kMidiAssignmentNotFound;
    outId = static_cast<std::uint32_t>(found->second);
    return kMidiAssignmentFound;
}

bool GetParamIdFromProcessorIndex(std::int32_t key, std::uint32_t slot, std::int32_t engineIndex,
                                  std::uint32_t& outId)
{
    const InstrumentParamDesc* descriptors = TryFindInstrumentParamDesc(key);
    if (!descriptors)
        return false;
    const auto found = descriptors->mParamIdByProcessorIndex.find(engineIndex);
    if (found == descriptors->mParamIdByProcessorIndex.end())
        return false;
    const auto localId = static_cast<std::uint32_t>(found->second);
    const bool internal = InternalParamIds::IsInternalParam(localId);
    if (IsParamIndexOutOfRange(key, InternalParamIds::GetParamIndex(localId), !internal)) {
        outId = kNoParamId;
        return false;
    }
    outId = MakeSlotParamId(slot, localId);
    return true;
}

bool IsParamIndexOutOfRange(std::int32_t key, std::uint32_t index, bool hostVisible)
{
    const InstrumentParamDesc* descriptors = TryFindInstrumentParamDesc(key);
    if (!descriptors)
        return true;
    const std::size_t size =
        hostVisible ? descriptors->mVstParamDescriptors.size() : descriptors->mInternalParamDescriptors.size();
    if (index < size)
        return false;
    const std::uint32_t inSlotParamIdx = index;
    const std::int32_t inInstrumentId = key;
    VELBRIN_LOG_VARS("parameters",
                     hostVisible ? "InstrumentParamDescProxy: out of range vst param index "
                                 : "InstrumentParamDescProxy: out of range internal param index ",
                     inSlotParamIdx, inInstrumentId);
    return true;
}

VersionTriple ParseVersionTriple(const std::string& text)
{
    VersionTriple version;
    version.mMajor = ParseLeadingInt(text);
    const std::size_t first = text.find('.');
    if (first == std::string::npos)
        return version;
    version.mMinor = ParseLeadingInt(text.substr(first + 1));
    const std::size_t second = text.find('.', first + 1);
    if (second != std::string::npos)
        version.mBugfix = ParseLeadingInt(text.substr(second + 1));
    return version;
}

} // namespace Velbrin::WrapperLib
