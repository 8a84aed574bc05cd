#include "jucevelbrinlib/src/Preset/PresetValidationCodes.h"

#include <iterator>
#include <utility>

// The outside trademark that preset names must not carry is a setting of the validator's build.
#ifndef QV_VALIDATOR_TRADEMARK_WORD
#define QV_VALIDATOR_TRADEMARK_WORD "Trademark"
#endif

namespace Velbrin::JuceVelbrinLib {

namespace {

using Row = std::pair<int32_t, std::string_view>;

// Texts as the validator window shows them, misspellings included.
constexpr Row kMessages[] = {
    {kValidationCommentCapitalStart, "Comment shoud start with a capital letter "},
    {kValidationCommentFinalStop, "Comment shoud finish with '.'"},
    {kValidationPresetNameSpaceAfterBracket, "[Preset] invalid [( ] instead of [(]"},
    {kValidationPresetNameSpaceBeforeBracket, "[Preset] invalid [ )] instead of [)]"},
    {kValidationPresetNameUnderscore, "[Preset] name should not contain _"},
    {kValidationPresetNameWordCapitals, "[Preset] All word should start with a capital letter"},
    {kValidationPackNameUnderscore, "Pack name should not contain _"},
    {kValidationInstrumentVariation, "Invalid Instrument Variation"},
    {kValidationFactoryFlag, "Invalid Factory for file"},
    {kValidationFavoriteFlag, "Invalid Favorite for file"},
    {kValidationStyles, "Invalid Styles"},
    {kValidationSubtype, "Invalid Subtype"},
    {kValidationMacroMinMax, "Macro - invalid min or max value"},
    {kValidationMacroOnMainSlot, "Macro - corrupted macro on main slot"},
    {kValidationSonalithPartsOff, "Sonalith - All parts should be ON in the studio"},
    {kValidationGuideline, "Guideline"},
    {kValidationPackWordCapitals, "All pack word should start with a capital letter"},
    {kValidationCommentTooShort, "Comment must have at least 20 characters"},
    {kValidationNoComment, "No comments"},
    {kValidationPackNameLength, "Pack name length should be"},
    {kValidationType, "Invalid Type"},
    {kValidationSoundDesigner, "Invalid Sound Designer"},
    {kValidationTributeArtist, "Invalid Tribute Artist"},
    {kValidationPack, "Invalid Pack"},
    {kValidationPackNameForFile, "Invalid PackName for file"},
    {kValidationPresetNameForFile, "Invalid PresetName for file (does not match the filesystem)"},
    {kValidationSampleMissing, "The sample used by the preset cannot be found on the filesystem"},
    {kValidationPresetNameTrademark, "Preset name must not contain \"" QV_VALIDATOR_TRADEMARK_WORD "\""},
    {kValidationPresetNameCharacter, "Invalid char in preset name"},
    {kValidationFileNameCheck, "Filename Check not passed"},
    {kValidationPresetNameTooLong, "Preset name is too long"},
    {kValidationSampleNameCharacter, "Invalid char in sample name"},
    {kValidationInvalidFile, "Invalid file"},
    {kValidationSonalithMode, "Invalid Mode for Sonalith preset file"},
    // 34 and 35 differ by one blank; both are in use.
    {kValidationPresetDataVersion, "Invalid PresetData Version for file"},
    {kValidationPresetDataVersionText, "Invalid PresetDataVersion for file"},
    {kValidationArchiveHeader, "Invalid Header Boost for file"},
    {kValidationPlaylistPresetMetadata, "Invalid Metadata PlaylistPreset for file"},
    {kValidationInstrumentId, "Invalid Instrument ID"},
    {kValidationAlgorithmError, "Error in algorithm"},
    {kValidationPresetData, "Invalid Preset Data for file"},
    {kValidationCommentSpelling, "Preset's comment may contain spell errors"},
    {kValidationPresetNameSpelling, "Preset's name may contain spell errors"},
    {kValidationInstrumentVersion, "Missing or Invalid instrument version"},
    {kValidationNegativeValues, "Preset contains negative parameter values"},
};
static_assert(std::size(kMessages) == 45 && IsStrictlySortedByKey<Row>(kMessages));

constexpr Row kFixActions[] = {
    {kValidationStyles, "Remove characteristics not authorized."},
    {kValidationSubtype, "Force the type according to the subtype."},
    {kValidationMacroMinMax,
     "Reset Min-Max to 0-1 and change macro value while keeping the parameter value when it's possible"},
    {kValidationMacroOnMainSlot, "Reset invalid (invisible) macro on slot 0, keep existing macros on slot 1."},
    {kValidationSonalithPartsOff, "Set Parts to Active."},
};
static_assert(IsStrictlySortedByKey<Row>(kFixActions));

} // namespace

constexpr ConstMap<int32_t, std::string_view> ValidationMessages{kMessages};
constexpr ConstMap<int32_t, std::string_view> ValidationFixActions{kFixActions};

std::string_view GetValidationMessage(int32_t code)
{
    return ValidationMessages.at(code);
}

std::string_view GetValidationFixAction(int32_t code)
{
    return ValidationFixActions.at(code);
}

bool HasValidationFixAction(int32_t code)
{
    return ValidationFixActions.contains(code);
}

} // namespace Velbrin::JuceVelbrinLib
