#pragma once
// How the preset records are archived: class versions written and read, and the
// serializers, defined for PresetTextOArchive and PresetTextIArchive.
//
// Include this header wherever a preset record is archived (alone or as a member of a
// larger archived object) so every translation unit sees the same class versions.
#include "jucevelbrinlib/src/Preset/FileToImport.h"
#include "jucevelbrinlib/src/Preset/PresetArchive.h"
#include "jucevelbrinlib/src/Preset/PresetData.h"
#include "jucevelbrinlib/src/Preset/PresetDataFactoryModified.h"
#include "jucevelbrinlib/src/Preset/PresetDataParseHelper.h"

#include <boost/serialization/map.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/serialization/utility.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/version.hpp>

namespace Velbrin::JuceVelbrinLib {

// Class versions written; readers accept PresetData and PresetDataId up to version 9.
inline constexpr unsigned int kPresetDataClassVersion = 7;
inline constexpr unsigned int kPresetDataIdClassVersion = 7;
inline constexpr unsigned int kPresetDataMaxReadVersion = 9;
inline constexpr unsigned int kPresetDataFactoryModifiedClassVersion = 7;
inline constexpr unsigned int kFileToImportClassVersion = 1;

// A version above 9 throws std::runtime_error "PresetData version <v> is too high.
// Can't read preset." (or "PresetDataId version ..."). Writing first zeroes NaN and
// infinite float parameters and brings the identities' attribute maps in line with
// their members, in the record itself.
template <class Archive>
void serialize(Archive& ar, PresetData& data, unsigned int version);
template <class Archive>
void serialize(Archive& ar, PresetDataId& id, unsigned int version);
// Read only: the legacy fields and the identity, then stops.
template <class Archive>
void serialize(Archive& ar, PresetDataParseHelper& data, unsigned int version);
template <class Archive>
void serialize(Archive& ar, PresetDataFactoryModified& data, unsigned int version);
// The path travels as UTF-8 with forward slashes; invalid UTF-8 on reading throws
// std::runtime_error.
template <class Archive>
void serialize(Archive& ar, FileToImport& file, unsigned int version);

} // namespace Velbrin::JuceVelbrinLib

BOOST_CLASS_VERSION(Velbrin::JuceVelbrinLib::PresetData, Velbrin::JuceVelbrinLib::kPresetDataClassVersion)
BOOST_CLASS_VERSION(Velbrin::JuceVelbrinLib::PresetDataId, Velbrin::JuceVelbrinLib::kPresetDataIdClassVersion)
BOOST_CLASS_VERSION(Velbrin::JuceVelbrinLib::PresetDataParseHelper, Velbrin::JuceVelbrinLib::kPresetDataClassVersion)
BOOST_CLASS_VERSION(Velbrin::JuceVelbrinLib::PresetDataFactoryModified,
                    Velbrin::JuceVelbrinLib::kPresetDataFactoryModifiedClassVersion)
BOOST_CLASS_VERSION(Velbrin::JuceVelbrinLib::FileToImport, Velbrin::JuceVelbrinLib::kFileToImportClassVersion)
BOOST_CLASS_TRACKING(Velbrin::JuceVelbrinLib::PresetData, boost::serialization::track_never)
BOOST_CLASS_TRACKING(Velbrin::JuceVelbrinLib::PresetDataId, boost::serialization::track_never)
BOOST_CLASS_TRACKING(Velbrin::JuceVelbrinLib::PresetDataParseHelper, boost::serialization::track_never)
BOOST_CLASS_TRACKING(Velbrin::JuceVelbrinLib::PresetDataFactoryModified, boost::serialization::track_never)
BOOST_CLASS_TRACKING(Velbrin::JuceVelbrinLib::FileToImport, boost::serialization::track_never)
