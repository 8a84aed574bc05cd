#pragma once
// The closed vocabulary of a "param" node of the parameter description: 78 attribute
// names with fixed indexes, and the collection of a node's attributes into 78 slots.
#include "basictools/xml_tools.h"

#include <array>
#include <optional>
#include <string_view>

namespace Velbrin::WrapperLib {

enum ParamAttr : int {
    kAttrName,
    kAttrDisplayName,
    kAttrShortDisplayName,
    kAttrGroupName,
    kAttrParentGroupName,
    kAttrTextDesc,
    kAttrProcessorInstance,
    kAttrProcessorParamName,
    kAttrUnit,
    kAttrResetable,
    kAttrResetValNorm,
    kAttrDefaultValNorm,
    kAttrDefaultValNormEval,
    kAttrDefaultValMapped,
    kAttrDefaultItem,
    kAttrMidiAssignable,
    kAttrMidiPrefixName,
    kAttrMappable,
    kAttrMappingParam,
    kAttrNbMapping,
    kAttrMappedSlot,
    kAttrMapAssignable,
    kAttrIsMappingParam,
    kAttrIsMappingAmountParam,
    kAttrIsMappingAmountEnvParam,
    kAttrIsMappingBaseValueParam,
    kAttrIsMappingTotalValueParam,
    kAttrIsMappingMinValueParam,
    kAttrIsMappingMaxValueParam,
    kAttrMappableParam,
    kAttrMappingIndex,
    kAttrIsMacroNameParam,
    kAttrIgnoreOnLoad,
    kAttrResetOnLoad,
    kAttrNotSetModified,
    kAttrSendAtEndLoading,
    kAttrSingleId,
    kAttrEngineListener,
    kAttrCanLoseMessageFromProcessor,
    kAttrStream,
    kAttrOptimizeSave,
    kAttrOptimizeLoad,
    kAttrOptimizeSaveLoad,
    kAttrHideOnMono,
    kAttrDataSize,
    kAttrVariableSize,
    kAttrDataInitVal,
    kAttrDataInitType,
    kAttrVstNoFlag,
    kAttrBypass,
    kAttrAutomatable,
    kAttrMidiCC,
    kAttrIsMeterValue,
    kAttrIsProgramChange,
    kAttrSavedInState,
    kAttrSavedInPreset,
    kAttrSavedInPrefFile,
    kAttrSavedInPresetIfUserChangeMacro,
    kAttrTransmittedToProcessor,
    kAttrUpdatePresetChangeFromEngine,
    kAttrHistoryIgnoreFromUI,
    kAttrHistoryIgnoreFromProcessor,
    kAttrIsFileIndexer,
    kAttrIndexerMaxPathsCount,
    kAttrIsAudioSampleObject,
    kAttrIsAudioSamplePath,
    kAttrRpnScaleFactor,
    kAttrRealtimeMidi,
    kAttrMapping,
    kAttrMappingMin,
    kAttrMappingMax,
    kAttrMappingPrecision,
    kAttrMappingPrecisionFineTune,
    kAttrMappingFlipped,
    kAttrMappingTable,
    kAttrParamTransferTarget,
    kAttrPreprocessor,
    kAttrSharedByPreAndProcessor,
    kParamAttrCount
};

// The index of an attribute name; none for a name outside the vocabulary.
std::optional<ParamAttr> AttributeIndex(std::string_view name);
// The name of an index.
std::string_view AttributeName(ParamAttr index);

// A node's attributes by index: of two attributes with one name the later counts,
// names outside the vocabulary are ignored.
class ParamAttributeSlots {
public:
    explicit ParamAttributeSlots(const XMLNode* node);

    const XMLAttribute* Get(ParamAttr index) const { return mSlots[index]; }
    bool Has(ParamAttr index) const { return mSlots[index] != nullptr; }
    // The attribute's text; empty when absent.
    std::string Text(ParamAttr index) const;

private:
    std::array<const XMLAttribute*, kParamAttrCount> mSlots{};
};

} // namespace Velbrin::WrapperLib
