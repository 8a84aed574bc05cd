#pragma once
// The findings of the preset-pack validator: their codes, the message of each code and
// the text of the automatic fixes that exist for some of them.
#include "jucevelbrinlib/src/Preset/ConstTable.h"

#include <cstdint>
#include <string_view>

namespace Velbrin::JuceVelbrinLib {

enum ValidationCode : int32_t {
    kValidationCommentCapitalStart = 0,
    kValidationCommentFinalStop = 1,
    kValidationPresetNameSpaceAfterBracket = 2,
    kValidationPresetNameSpaceBeforeBracket = 3,
    kValidationPresetNameUnderscore = 4,
    kValidationPresetNameWordCapitals = 5,
    kValidationPackNameUnderscore = 6,
    kValidationInstrumentVariation = 7,
    kValidationFactoryFlag = 8,
    kValidationFavoriteFlag = 9,
    kValidationStyles = 10,
    kValidationSubtype = 11,
    kValidationMacroMinMax = 12,
    kValidationMacroOnMainSlot = 13,
    kValidationSonalithPartsOff = 14,
    kValidationGuideline = 15,
    kValidationPackWordCapitals = 16,
    kValidationCommentTooShort = 17,
    kValidationNoComment = 18,
    kValidationPackNameLength = 19,
    kValidationType = 20,
    kValidationSoundDesigner = 21,
    kValidationTributeArtist = 22,
    kValidationPack = 23,
    kValidationPackNameForFile = 24,
    kValidationPresetNameForFile = 25,
    kValidationSampleMissing = 26,
    kValidationPresetNameTrademark = 27,
    kValidationPresetNameCharacter = 28,
    kValidationFileNameCheck = 29,
    kValidationPresetNameTooLong = 30,
    kValidationSampleNameCharacter = 31,
    kValidationInvalidFile = 32,
    kValidationSonalithMode = 33,
    kValidationPresetDataVersion = 34,
    kValidationPresetDataVersionText = 35,
    kValidationArchiveHeader = 36,
    kValidationPlaylistPresetMetadata = 37,
    kValidationInstrumentId = 38,
    kValidationAlgorithmError = 40,
    kValidationPresetData = 41,
    kValidationCommentSpelling = 42,
    kValidationPresetNameSpelling = 43,
    kValidationInstrumentVersion = 44,
    kValidationNegativeValues = 45,
};

// Code -> message (45 entries; code 39 has none). A text that ends in a blank or stops
// short gets the finding's details appended by the validator.
extern const ConstMap<int32_t, std::string_view> ValidationMessages;
// Code -> the text of its automatic fix (codes 10 to 14).
extern const ConstMap<int32_t, std::string_view> ValidationFixActions;

// Checked lookups: a code without entry raises std::out_of_range.
std::string_view GetValidationMessage(int32_t code);
std::string_view GetValidationFixAction(int32_t code);
bool HasValidationFixAction(int32_t code);

} // namespace Velbrin::JuceVelbrinLib
