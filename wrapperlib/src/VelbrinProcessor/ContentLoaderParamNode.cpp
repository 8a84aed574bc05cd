// One "param" node of the parameter description into a checked descriptor: names with
// their block prefixes, processor binding, data and items, MIDI and macro roles, mapping,
// default value, host flags and the saving, loading and history flags.
#include "wrapperlib/src/VelbrinProcessor/ContentLoader.h"

#include "wrapperlib/src/Params/BlockIndexes.h"
#include "basictools/NumberText.h"
#include "wrapperlib/src/Params/ParamItemsReader.h"
#include "wrapperlib/src/VelbrinProcessor/ProcessorDescriptors.h"

#include "basictools/CException.h"
#include "basictools/StringHelpers.h"
#include "basictools/CLog.h"
#include "basictools/XMLUtils.h"

#include <cstring>
#include <vector>

namespace Velbrin::WrapperLib {

namespace {

// The attribute readers of one node, with the parameter's name in their messages.
class AttributeReader {
public:
    AttributeReader(const ParamAttributeSlots& slots, const XmlParseContext& context, const std::string& name)
        : mSlots(slots), mContext(context), mName(name)
    {
    }

    bool Has(ParamAttr index) const { return mSlots.Has(index); }
    std::string Text(ParamAttr index) const { return mSlots.Text(index); }
    // "0", "false", "1", "true".
    bool Bool(ParamAttr index) const { return ReadBoolAttribute(mSlots.Get(index), mName); }
    // The same, or the name of an arithmetic constant.
    bool BoolOrConstant(ParamAttr index) const
    {
        return XMLUtils::GetBoolAttribute(mSlots.Get(index), mName, mContext.mArithmeticConstants);
    }
    double Expression(ParamAttr index) const { return mContext.Evaluate(Text(index)); }
    float Float(ParamAttr index) const { return static_cast<float>(ParseLeadingDouble(Text(index))); }
    int Integer(ParamAttr index) const { return ParseDecimalInt(Text(index)); }
    // Sets or clears a bit from a boolean, when the attribute is present.
    template <std::size_t N>
    void BitFromBool(std::bitset<N>& bits, std::size_t bit, ParamAttr index, bool constantsAllowed) const
    {
        if (Has(index))
            bits.set(bit, constantsAllowed ? BoolOrConstant(index) : Bool(index));
    }

private:
    const ParamAttributeSlots& mSlots;
    const XmlParseContext& mContext;
    const std::string& mName;
};

bool HasItemChildren(const XMLNode* node)
{
    return node->first_node("item") != nullptr || node->first_node("item_list") != nullptr;
}

// Fills data of the given size with copies of one value of the given width.
std::vector<std::uint8_t> Repeated(std::size_t size, const void* value, std::size_t width)
{
    std::vector<std::uint8_t> data(size);
    for (std::size_t offset = 0; offset + width <= size; offset += width)
        std::memcpy(data.data() + offset, value, width);
    return data;
}

} // namespace

void ContentLoader::ReadParamNode(ParamDescriptor& descriptor, const XMLNode* node, XmlParseContext& context,
                                  const ParametersParsingHelper& helper, const BlockContext& block)
{
    descriptor = ParamDescriptor();
    const ParamAttributeSlots slots(node);
    const bool hostVisible = helper.mInVstSection;
    std::string& name = descriptor.mName;
    const AttributeReader read(slots, context, name);

    // Names and groups.
    if (!read.Has(kAttrName))
        VELBRIN_THROW(RequiredAttributeMessage("name", ""));
    const std::string ownName = read.Text(kAttrName);
    name = JoinPrefix(block.mNamePrefix, block.mUnderscore, '_', ownName);
    const std::string displayName =
        read.Has(kAttrDisplayName) ? ReplaceBlockIndexes(read.Text(kAttrDisplayName), name, 0) : ownName;
    descriptor.mDisplayName = JoinPrefix(block.mDisplayNamePrefix, true, ' ', displayName);
    if (read.Has(kAttrShortDisplayName))
        descriptor.mShortDisplayName = ReplaceBlockIndexes(read.Text(kAttrShortDisplayName), name, 0);
    descriptor.mParentGroupName = read.Text(kAttrParentGroupName);
    descriptor.mGroupName = read.Text(kAttrGroupName);
    if (descriptor.mParentGroupName.empty())
        descriptor.mParentGroupName = block.mParentGroupName;
    if (descriptor.mGroupName.empty())
        descriptor.mGroupName = block.mGroupName;
    descriptor.mTextDesc = read.Text(kAttrTextDesc);

    // Processor binding.
    std::string instance = helper.mDefaultProcessorInstance;
    if (read.Has(kAttrProcessorInstance))
        instance = read.Text(kAttrProcessorInstance);
    else if (instance.empty())
        VELBRIN_THROW(RequiredAttributeMessage("processor_instance", ""));
    const ProcessorDescriptor& processor = ProcessorDescriptors::GetInstance()->GetDescriptor(instance);
    if (processor.mName.empty())
        VELBRIN_THROW("Processor name not defined " + instance);
    descriptor.mProcessorIndex = processor.mIndex;

    if (read.Has(kAttrTransmittedToProcessor) && !read.Bool(kAttrTransmittedToProcessor)) {
        descriptor.mTransmission = Transmission::kNotTransmitted;
    } else {
        if (read.Has(kAttrProcessorParamName)) {
            const std::string own = read.Text(kAttrProcessorParamName);
            if (!block.mProcessorNamePrefix.empty())
                descriptor.mProcessorParamName = JoinPrefix(block.mProcessorNamePrefix, block.mUnderscore, '_', own);
            else if (!block.mNamePrefix.empty() && !block.mProcessorNameNoPrefix)
                descriptor.mProcessorParamName = JoinPrefix(block.mNamePrefix, block.mUnderscore, '_', own);
            else
                descriptor.mProcessorParamName = own;
        } else {
            descriptor.mProcessorParamName = name;
        }
        if (read.Has(kAttrUpdatePresetChangeFromEngine))
            descriptor.mUpdatePresetChangeFromEngine = read.Bool(kAttrUpdatePresetChangeFromEngine);
    }
    if (read.Has(kAttrPreprocessor)) {
        if (descriptor.mTransmission == Transmission::kNotTransmitted)
            VELBRIN_THROW(name + ": `preprocessor` param MUST have transmittedtoprocessor=\"1\"");
        if (read.Bool(kAttrPreprocessor))
            descriptor.mTransmission = Transmission::kPreProcessor;
    }
    if (read.Has(kAttrSharedByPreAndProcessor)) {
        if (descriptor.mTransmission == Transmission::kNotTransmitted)
            VELBRIN_THROW(name + ": `shared_by_pre_and_processor` param MUST have transmittedtoprocessor=\"1\"");
        if (read.Bool(kAttrSharedByPreAndProcessor)) {
            if (descriptor.mTransmission == Transmission::kPreProcessor)
                VELBRIN_THROW(name + ": `shared_by_pre_and_processor=\"1\"` and `processor=\"1\"` are exclusive");
            descriptor.mTransmission = Transmission::kShared;
        }
    }

    // Data, items and size.
    const std::string initType = read.Has(kAttrDataInitType) ? read.Text(kAttrDataInitType) : std::string("float");
    bool dataCase = false;
    if (initType == "string") {
        if (hostVisible)
            VELBRIN_THROW("Param Data not allowed in vst params " + name);
        const std::string initValue = read.Text(kAttrDataInitVal);
        descriptor.mDefaultValue.SetData(initValue.data(), initValue.size());
        dataCase = true;
    } else if (!read.Has(kAttrDataSize)) {
        if (HasItemChildren(node))
            ReadParamItems(node, context, descriptor);
    } else {
        if (hostVisible)
            VELBRIN_THROW("Param Data not allowed in vst params " + name);
        const auto size = static_cast<long long>(read.Expression(kAttrDataSize));
        if (size < 0)
            VELBRIN_THROW(name + ": datasize can't be negative.");
        std::vector<std::uint8_t> data(static_cast<std::size_t>(size));
        if (read.Has(kAttrDataInitVal)) {
            if (initType == "float") {
                if (size % 4 != 0)
                    VELBRIN_THROW(name + ": When using datainitval, the datasize should be a multiple of 4");
                const float value = read.Float(kAttrDataInitVal);
                data = Repeated(data.size(), &value, sizeof(value));
            } else if (initType == "byte") {
                const int value = ParseLeadingInt(read.Text(kAttrDataInitVal));
                if (value < 0 || value > 255)
                    VELBRIN_THROW(name + ": byte datainitval must be between 0 and 255.");
                const auto byte = static_cast<std::uint8_t>(value);
                data = Repeated(data.size(), &byte, 1);
            }
        }
        descriptor.mDefaultValue.SetData(data.data(), data.size());
        dataCase = true;
    }
    if (dataCase && read.Has(kAttrVariableSize) && read.Bool(kAttrVariableSize)) {
        if (descriptor.mTransmission != Transmission::kNotTransmitted)
            VELBRIN_THROW(name + ": variablesize param MUST have transmittedtoprocessor=\"0\"");
        descriptor.mFlags.set(ParamFlag::kVariableSize);
    }

    if (read.Has(kAttrSingleId))
        descriptor.mSingleId = ParseDecimalInt(ReplaceBlockIndexes(read.Text(kAttrSingleId), name, -1));

    // MIDI learn.
    if (hostVisible || helper.mAllowAssignableInternalParam) {
        if (read.Has(kAttrMidiAssignable))
            descriptor.mFlags.set(ParamFlag::kMidiAssignable, read.Bool(kAttrMidiAssignable));
        else if (!helper.mMidiAssignableByDefault)
            descriptor.mFlags.reset(ParamFlag::kMidiAssignable);
    } else {
        if (read.Has(kAttrMidiAssignable))
            VELBRIN_THROW("An internal parameter cannot be midiassignable : " + name);
        descriptor.mFlags.reset(ParamFlag::kMidiAssignable);
    }
    descriptor.mMidiPrefixName = read.Text(kAttrMidiPrefixName);

    // Macro mapping.
    if (read.Has(kAttrMappable)) {
        descriptor.mMappingFlags.set(MappingFlag::kMappable, read.Bool(kAttrMappable));
        if (!read.Has(kAttrMappingParam))
            VELBRIN_THROW(RequiredAttributeMessage("mapping_param", ""));
        descriptor.mMappingParam = ReplaceBlockIndexes(read.Text(kAttrMappingParam), name, 0);
        if (read.Has(kAttrNbMapping))
            descriptor.mNbMapping = XMLUtils::Detail::FromEvaluated<std::uint64_t>(read.Expression(kAttrNbMapping));
        if (read.Has(kAttrMappedSlot))
            descriptor.mMappedSlot = ParseDecimalInt(ReplaceBlockIndexes(read.Text(kAttrMappedSlot), name, 0));
        descriptor.mMappingFlags.set(MappingFlag::kMapAssignable,
                                     read.Has(kAttrMapAssignable) ? read.Bool(kAttrMapAssignable) : true);
    }
    if (read.Has(kAttrIsMappingParam)) {
        const bool isMappingParam = read.Bool(kAttrIsMappingParam);
        descriptor.mMappingFlags.set(MappingFlag::kIsMappingParam, isMappingParam);
        if (isMappingParam) {
            descriptor.mFlags.set(ParamFlag::kSavedInState);
            descriptor.mFlags.set(ParamFlag::kSavedInPreset);
            const std::uint8_t noParam[4] = {0xFF, 0xFF, 0xFF, 0xFF};
            descriptor.mDefaultValue.SetData(noParam, sizeof(noParam));
        }
        if (!read.Has(kAttrMappableParam))
            VELBRIN_THROW(RequiredAttributeMessage("mappable_param", ""));
        descriptor.mMappableParam = ReplaceBlockIndexes(read.Text(kAttrMappableParam), name, 0);
    }
    ReadMappingRoles(slots, descriptor, context);
    if (read.Has(kAttrIsMacroNameParam)) {
        descriptor.mMappingFlags.set(MappingFlag::kIsMacroNameParam, read.Bool(kAttrIsMacroNameParam));
        if (descriptor.mMappingFlags.test(MappingFlag::kIsMacroNameParam) &&
            (descriptor.mMappingFlags.test(MappingFlag::kIsMappingParam) ||
             descriptor.mMappingFlags.test(MappingFlag::kIsMappingAmountParam)))
            VELBRIN_THROW("Param " + name +
                          " can't have is_macro_name_param and is_mapping_param or is_mapping_amount_param at the "
                          "same time.");
        if (descriptor.mDefaultValue.IsFloat())
            VELBRIN_THROW("Parameter with is_macro_name_param must be a data parameter. (requires attribute datasize)");
    }

    // Mapping and default value.
    ReadParamMapping(node, descriptor, context);
    const bool hasNorm = read.Has(kAttrDefaultValNorm);
    const bool hasNormEval = read.Has(kAttrDefaultValNormEval);
    const bool hasMapped = read.Has(kAttrDefaultValMapped);
    if (hasNorm && hasNormEval)
        VELBRIN_THROW("Param " + name + ": can't have both defaultvalnorm and defaultvalnormeval.");
    if ((hasNorm || hasNormEval) && hasMapped)
        VELBRIN_THROW("Param " + name + ": can't have both defaultvalnorm and defaultvalmapped.");
    if (hasNorm || hasNormEval || hasMapped) {
        const float value = hasNorm       ? read.Float(kAttrDefaultValNorm)
                            : hasNormEval ? static_cast<float>(read.Expression(kAttrDefaultValNormEval))
                                          : descriptor.mMapping.ValueToNormalized(read.Float(kAttrDefaultValMapped));
        descriptor.mDefaultValue.SetFloat(value);
        descriptor.mResetValueNorm = value;
    }
    if (read.Has(kAttrResetable))
        descriptor.mResetable = read.Bool(kAttrResetable);
    if (read.Has(kAttrResetValNorm))
        descriptor.mResetValueNorm = read.Float(kAttrResetValNorm);

    // Host flags.
    int hostFlagCount = 0;
    for (const ParamAttr flag : {kAttrVstNoFlag, kAttrBypass, kAttrMidiCC, kAttrIsMeterValue, kAttrIsProgramChange})
        hostFlagCount += read.Has(flag) ? 1 : 0;
    if (read.Has(kAttrAutomatable) && ParseLeadingInt(read.Text(kAttrAutomatable)) == 1)
        ++hostFlagCount;
    if (hostFlagCount > 1)
        VELBRIN_THROW("Attributes vstnoflag, bypass, automatable, midicc, and isprogramchange are exclusive.");
    if (!hostVisible) {
        if (hostFlagCount > 0)
            VELBRIN_THROW("Internal parameter " + name + " can't have vst flags.");
        descriptor.mVstFlags = VstFlag::kNone;
    }
    if (read.Has(kAttrVstNoFlag)) {
        if (read.Text(kAttrVstNoFlag) != "1")
            VELBRIN_THROW("Useless parameters vstnoflag");
        descriptor.mVstFlags = VstFlag::kNone;
    }
    if (read.Has(kAttrBypass)) {
        if (read.Text(kAttrBypass) != "1")
            VELBRIN_THROW("Useless parameters bypass");
        descriptor.mVstFlags = VstFlag::kBypass;
    }
    if (read.Has(kAttrAutomatable)) {
        if (read.Expression(kAttrAutomatable) != 0.0)
            VELBRIN_LOG_NOTICE("description", "Useless parameters CanAutomate for param ", name);
        else if (mHostType == kHostTypeStudioOne)
            descriptor.mVstFlags &= ~VstFlag::kCanAutomate;
        else
            descriptor.mVstFlags = VstFlag::kIsReadOnly;
    }
    if (read.Has(kAttrMidiCC)) {
        if (read.Text(kAttrMidiCC) == "0")
            VELBRIN_THROW("Useless parameters IsMidiCCHelper");
        descriptor.mVstFlags = VstFlag::kMidiCCHelper;
    }
    if (read.Has(kAttrIsMeterValue)) {
        if (read.Text(kAttrIsMeterValue) == "0")
            VELBRIN_THROW("Useless parameters metervalue");
        descriptor.mVstFlags = VstFlag::kMeterValue;
        descriptor.mFlags.reset(ParamFlag::kSavedInState);
        descriptor.mFlags.reset(ParamFlag::kSavedInPreset);
        descriptor.mFlags.set(ParamFlag::kNotSetModified);
    }
    if (read.Has(kAttrIsProgramChange) && read.Bool(kAttrIsProgramChange))
        descriptor.mVstFlags = VstFlag::kIsProgramChange;

    if (read.Has(kAttrUnit)) {
        const std::string unit = read.Text(kAttrUnit);
        descriptor.mUnit = unit == "noUnit" ? std::string() : unit;
    }

    // Saving, loading and history.
    std::bitset<ParamFlag::kCount>& flags = descriptor.mFlags;
    if (read.Has(kAttrSavedInPrefFile)) {
        if (read.BoolOrConstant(kAttrSavedInPrefFile)) {
            flags.set(ParamFlag::kSavedInPrefFile).set(ParamFlag::kNotSetModified);
            flags.reset(ParamFlag::kSavedInState).reset(ParamFlag::kSavedInPreset);
        } else {
            flags.reset(ParamFlag::kSavedInPrefFile);
        }
    }
    if (read.Has(kAttrNotSetModified)) {
        if (read.BoolOrConstant(kAttrNotSetModified)) {
            flags.set(ParamFlag::kNotSetModified);
            flags.reset(ParamFlag::kSavedInState).reset(ParamFlag::kSavedInPreset);
        } else {
            flags.reset(ParamFlag::kNotSetModified);
        }
    }
    read.BitFromBool(flags, ParamFlag::kSavedInState, kAttrSavedInState, true);
    read.BitFromBool(flags, ParamFlag::kSavedInPreset, kAttrSavedInPreset, true);
    read.BitFromBool(flags, ParamFlag::kSavedInPresetIfUserChangeMacro, kAttrSavedInPresetIfUserChangeMacro, true);
    read.BitFromBool(flags, ParamFlag::kHistoryIgnoreFromUI, kAttrHistoryIgnoreFromUI, true);
    read.BitFromBool(flags, ParamFlag::kHistoryIgnoreFromProcessor, kAttrHistoryIgnoreFromProcessor, true);
    read.BitFromBool(flags, ParamFlag::kIgnoreOnLoad, kAttrIgnoreOnLoad, false);
    read.BitFromBool(flags, ParamFlag::kResetOnLoad, kAttrResetOnLoad, false);
    if (read.Has(kAttrEngineListener))
        descriptor.mEngineListener = read.Bool(kAttrEngineListener);
    if (read.Has(kAttrCanLoseMessageFromProcessor))
        descriptor.mCanLoseMessageFromProcessor = read.Bool(kAttrCanLoseMessageFromProcessor);

    const std::string ignoreOnLoadError = name + ": Can't have optimizeload and ignoreonload on a parameter.";
    if (read.Has(kAttrOptimizeSaveLoad)) {
        if (read.Has(kAttrOptimizeSave) || read.Has(kAttrOptimizeLoad))
            VELBRIN_THROW(name + ": Can't have " + (read.Has(kAttrOptimizeSave) ? "optimizesave" : "optimizeload") +
                          " if optimizesaveload is present.");
        if (flags.test(ParamFlag::kIgnoreOnLoad))
            VELBRIN_THROW(ignoreOnLoadError);
        const bool value = read.Bool(kAttrOptimizeSaveLoad);
        flags.set(ParamFlag::kOptimizeSave, value).set(ParamFlag::kOptimizeLoad, value);
    } else {
        read.BitFromBool(flags, ParamFlag::kOptimizeSave, kAttrOptimizeSave, false);
        if (read.Has(kAttrOptimizeLoad)) {
            if (flags.test(ParamFlag::kIgnoreOnLoad))
                VELBRIN_THROW(ignoreOnLoadError);
            flags.set(ParamFlag::kOptimizeLoad, read.Bool(kAttrOptimizeLoad));
        }
    }
    if (read.Has(kAttrStream)) {
        descriptor.mIsStream = true;
        descriptor.mStreamId = read.Integer(kAttrStream);
    }
    read.BitFromBool(flags, ParamFlag::kHideOnMono, kAttrHideOnMono, false);

    // Audio samples.
    if (read.Has(kAttrIsAudioSampleObject) && read.Bool(kAttrIsAudioSampleObject)) {
        flags.set(ParamFlag::kAudioSampleObject).set(ParamFlag::kVariableSize);
        if (descriptor.mTransmission != Transmission::kNotTransmitted)
            VELBRIN_THROW(name + ": audio sample object param MUST have processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\"");
        const std::string emptySample = CreateEmptyAudioSampleData();
        descriptor.mDefaultValue.SetData(emptySample.data(), emptySample.size());
    } else if (read.Has(kAttrIsAudioSamplePath) && read.Bool(kAttrIsAudioSamplePath)) {
        flags.set(ParamFlag::kAudioSamplePath);
        descriptor.mDefaultValue.SetData(nullptr, 260);
    }

    if (read.Has(kAttrRpnScaleFactor)) {
        const float factor = read.Float(kAttrRpnScaleFactor);
        if (factor != 0.0f)
            descriptor.mRpnScaleFactor = factor;
    }
    read.BitFromBool(flags, ParamFlag::kRealtimeMidi, kAttrRealtimeMidi, true);
    read.BitFromBool(flags, ParamFlag::kParamTransferTarget, kAttrParamTransferTarget, true);
}

} // namespace Velbrin::WrapperLib
