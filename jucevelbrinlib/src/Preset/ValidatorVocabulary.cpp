#include "jucevelbrinlib/src/Preset/ValidatorVocabulary.h"

#include "jucevelbrinlib/src/Preset/InstrumentTables.h"

#include <iterator>

namespace Velbrin::JuceVelbrinLib {

namespace {

constexpr std::string_view kSoundDesignerNames[] = {
    "Aldren Brennvik", "Aldren Elsworn", "Aldren Holbreck", "Aldren Kestevan", "Aldren Marvek",
    "Aldren Nettlecombe", "Aldren Ostberg", "Aldren Ravensholt", "Aldren Ulverane", "Aldren Vantorek",
    "Borvik Sound Lab", "Brisa Brennvik", "Brisa Elsworn", "Brisa Holbreck", "Brisa Kestevan", "Brisa Marvek",
    "Brisa Nettlecombe", "Brisa Ostberg", "Brisa Ravensholt", "Brisa Ulverane", "Brisa Vantorek",
    "Caelon Brennvik", "Caelon Elsworn", "Caelon Holbreck", "Caelon Kestevan", "Caelon Marvek",
    "Caelon Nettlecombe", "Caelon Ostberg", "Caelon Ravensholt", "Caelon Ulverane", "Caelon Vantorek",
    "Dovra Brennvik", "Dovra Elsworn", "Dovra Holbreck", "Dovra Kestevan", "Dovra Marvek", "Dovra Nettlecombe",
    "Dovra Ostberg", "Dovra Ravensholt", "Dovra Ulverane", "Dovra Vantorek", "Elric Brennvik", "Elric Elsworn",
    "Elric Holbreck", "Elric Kestevan", "Elric Marvek", "Elric Nettlecombe", "Elric Ostberg",
    "Elric Ravensholt", "Elric Ulverane", "Elric Vantorek", "Fenna Brennvik", "Fenna Elsworn", "Fenna Holbreck",
    "Fenna Kestevan", "Fenna Marvek", "Fenna Nettlecombe", "Fenna Ostberg", "Fenna Ravensholt",
    "Fenna Ulverane", "Fenna Vantorek", "Galvin Brennvik", "Galvin Elsworn", "Galvin Holbreck",
    "Galvin Kestevan", "Galvin Marvek", "Galvin Nettlecombe", "Galvin Ostberg", "Galvin Ravensholt",
    "Galvin Ulverane", "Galvin Vantorek", "Hesper Brennvik", "Hesper Elsworn", "Hesper Holbreck",
    "Hesper Kestevan", "Hesper Marvek", "Hesper Nettlecombe", "Hesper Ostberg", "Hesper Ravensholt",
    "Hesper Ulverane", "Hesper Vantorek", "Ilsa Brennvik", "Ilsa Elsworn", "Ilsa Holbreck", "Ilsa Kestevan",
    "Ilsa Marvek", "Ilsa Nettlecombe", "Ilsa Ostberg", "Ilsa Ravensholt", "Ilsa Ulverane", "Ilsa Vantorek",
    "Joren Brennvik", "Joren Elsworn", "Joren Holbreck", "Joren Kestevan", "Joren Marvek", "Joren Nettlecombe",
    "Joren Ostberg", "Joren Ravensholt", "Joren Ulverane", "Joren Vantorek", "Kaelis Brennvik",
    "Kaelis Elsworn", "Kaelis Holbreck", "Kaelis Kestevan", "Kaelis Marvek", "Kaelis Nettlecombe",
    "Kaelis Ostberg", "Kaelis Ravensholt", "Kaelis Ulverane", "Kaelis Vantorek", "Lisvet Brennvik",
    "Lisvet Elsworn", "Lisvet Holbreck", "Lisvet Kestevan", "Lisvet Marvek", "Lisvet Nettlecombe",
    "Lisvet Ostberg", "Lisvet Ravensholt", "Lisvet Ulverane", "Lisvet Vantorek", "Maelor Brennvik",
    "Maelor Elsworn", "Maelor Holbreck", "Maelor Kestevan", "Maelor Marvek", "Maelor Nettlecombe",
    "Maelor Ostberg", "Maelor Ravensholt", "Maelor Ulverane", "Maelor Vantorek", "Nerys Brennvik",
    "Nerys Elsworn", "Nerys Holbreck", "Nerys Kestevan", "Nerys Marvek", "Nerys Nettlecombe", "Nerys Ostberg",
    "Nerys Ravensholt", "Nerys Ulverane", "Nerys Vantorek", "Orvin Brennvik", "Orvin Elsworn", "Orvin Holbreck",
    "Orvin Kestevan", "Orvin Marvek", "Orvin Nettlecombe", "Orvin Ostberg", "Orvin Ravensholt",
    "Orvin Ulverane", "Orvin Vantorek", "Pellam Brennvik", "Pellam Elsworn", "Pellam Holbreck",
    "Pellam Kestevan", "Pellam Marvek", "Pellam Nettlecombe", "Pellam Ostberg", "Pellam Ravensholt",
    "Pellam Ulverane", "Pellam Vantorek", "Quarvel Team", "Quenna Brennvik", "Quenna Elsworn",
    "Quenna Holbreck", "Quenna Kestevan", "Quenna Marvek", "Quenna Nettlecombe", "Quenna Ostberg",
    "Quenna Ravensholt", "Quenna Ulverane", "Quenna Vantorek", "Rolfen Brennvik", "Rolfen Elsworn",
    "Rolfen Holbreck", "Rolfen Kestevan", "Rolfen Marvek", "Rolfen Nettlecombe", "Rolfen Ostberg",
    "Rolfen Ravensholt", "Rolfen Ulverane", "Rolfen Vantorek", "Saelin Brennvik", "Saelin Elsworn",
    "Saelin Holbreck", "Saelin Kestevan", "Saelin Marvek", "Saelin Nettlecombe", "Saelin Ostberg",
    "Saelin Ravensholt", "Saelin Ulverane", "Saelin Vantorek", "Tovald Brennvik", "Tovald Elsworn",
    "Tovald Holbreck", "Tovald Kestevan", "Tovald Marvek", "Tovald Nettlecombe", "Tovald Ostberg",
    "Tovald Ravensholt", "Tovald Ulverane", "Tovald Vantorek", "Ulrika Brennvik", "Ulrika Elsworn",
    "Ulrika Holbreck", "Ulrika Kestevan", "Ulrika Marvek", "Ulrika Nettlecombe", "Ulrika Ostberg",
    "Ulrika Ravensholt", "Ulrika Ulverane", "Ulrika Vantorek", "Varen Brennvik", "Varen Elsworn",
    "Varen Holbreck", "Varen Kestevan", "Varen Marvek", "Varen Nettlecombe", "Varen Ostberg",
    "Varen Ravensholt", "Varen Ulverane", "Varen Vantorek", "Velbrin", "Velbrin Factory", "Wenna Brennvik",
    "Wenna Elsworn", "Wenna Holbreck", "Wenna Kestevan", "Wenna Marvek", "Wenna Nettlecombe", "Wenna Ostberg",
    "Wenna Ravensholt", "Wenna Ulverane", "Wenna Vantorek", "Ysolt Brennvik", "Ysolt Elsworn", "Ysolt Holbreck",
    "Ysolt Kestevan", "Ysolt Marvek", "Ysolt Nettlecombe", "Ysolt Ostberg", "Ysolt Ravensholt",
    "Ysolt Ulverane", "Ysolt Vantorek", "Zorin Brennvik", "Zorin Elsworn", "Zorin Marvek", "Zorin Ostberg",
    "Zorin Vantorek",
};
constexpr std::string_view kTributeArtistNames[] = {
    "Brannock Ensemble Tribute", "Brannock Orchestra Tribute", "Brannock Quintet Tribute",
    "Corrimund Collective Tribute", "Corrimund Sisters Tribute", "Corrimund Trio Tribute",
    "Drennic Collective Tribute", "Drennic Sisters Tribute", "Drennic Trio Tribute",
    "Ellowen Collective Tribute", "Ellowen Sisters Tribute", "Ellowen Trio Tribute",
    "Fennimar Brothers Tribute", "Fennimar Company Tribute", "Fennimar Nostro Tribute",
    "Fennimar Project Tribute", "Grisholt Collective Tribute", "Grisholt Sisters Tribute",
    "Grisholt Trio Tribute", "Harrowyn Brothers Tribute", "Harrowyn Company Tribute", "Harrowyn Nostro Tribute",
    "Harrowyn Project Tribute", "Istrelle Ensemble Tribute", "Istrelle Orchestra Tribute",
    "Istrelle Quintet Tribute", "Jovarin Brothers Tribute", "Jovarin Company Tribute", "Jovarin Nostro Tribute",
    "Jovarin Project Tribute", "Kallistro Brothers Tribute", "Kallistro Company Tribute",
    "Kallistro Nostro Tribute", "Kallistro Project Tribute", "Lunnock Ensemble Tribute",
    "Lunnock Orchestra Tribute", "Lunnock Quintet Tribute", "Morvessa Ensemble Tribute",
    "Morvessa Orchestra Tribute", "Morvessa Quintet Tribute", "Orrinth Collective Tribute",
    "Orrinth Sisters Tribute", "Orrinth Trio Tribute", "Ostrevan Ensemble Tribute",
    "Ostrevan Orchestra Tribute", "Ostrevan Quintet Tribute", "Pelloran Brothers Tribute",
    "Pelloran Company Tribute", "Pelloran Nostro Tribute", "Pelloran Project Tribute",
    "Quarrow Ensemble Tribute", "Quarrow Orchestra Tribute", "Quarrow Quintet Tribute",
    "Rivmarsh Collective Tribute", "Rivmarsh Sisters Tribute", "Rivmarsh Trio Tribute",
    "Sabrenne Collective Tribute", "Sabrenne Sisters Tribute", "Sabrenne Trio Tribute",
    "Tessivar Brothers Tribute", "Tessivar Company Tribute", "Tessivar Nostro Tribute",
    "Tessivar Project Tribute", "Vastrel Brothers Tribute", "Vastrel Company Tribute", "Vastrel Nostro Tribute",
};
static_assert(std::size(kSoundDesignerNames) == 249 && IsStrictlySorted(kSoundDesignerNames));
static_assert(std::size(kTributeArtistNames) == 66 && IsStrictlySorted(kTributeArtistNames));

constexpr std::string_view kInstrument26Packs[] = {
    "ANALOG",   "ANIMALS",  "BASS",     "BELLS",    "BRASS1",    "BRASS2",    "CYMBALS1", "CYMBALS2",
    "DRUMS1",   "DRUMS2",   "EFFECTS1", "EFFECTS2", "EFFECTS3",  "EFFECTS4",  "GUITARS1", "GUITARS2",
    "HISTRING", "HUMANS1",  "HUMANS2",  "KEYBOARD1", "KEYBOARD2", "LOSTRING", "MACHINES", "MALLETS",
    "MODE1",    "PERCUSN1", "PERCUSN2", "PIANO",    "REEDS1",    "REEDS2",    "STRINGS3", "WIND",
};
static_assert(std::size(kInstrument26Packs) == 32 && IsStrictlySorted(kInstrument26Packs));

constexpr std::string_view kInstrument22Packs[] = {
    "Chromavox 2.0", "Chromavox 3.0", "Chromavox 3.5", "Chromavox 4.0", "Chromavox 5.0",
};
static_assert(IsStrictlySorted(kInstrument22Packs));

constexpr std::string_view kInstrument66Packs[] = {"Tessavane 2.0"};

} // namespace

constexpr ConstStringSet ValidSoundDesigners{kSoundDesignerNames};
constexpr ConstStringSet ValidTributeArtists{kTributeArtistNames};
constexpr ConstStringSet ValidPacksInstrument26{kInstrument26Packs};
constexpr ConstStringSet ValidPacksInstrument22{kInstrument22Packs};
constexpr ConstStringSet ValidPacksInstrument66{kInstrument66Packs};

const ConstStringSet* FindValidPacks(uint32_t instrumentId, int32_t mode)
{
    switch (instrumentId) {
    case kChromavoxInstrumentId:
        return &ValidPacksInstrument22;
    case kTessavaneInstrumentId:
        return &ValidPacksInstrument66;
    case 26:
        return mode == 0 ? &ValidPacksInstrument26 : nullptr;
    default:
        return nullptr;
    }
}

} // namespace Velbrin::JuceVelbrinLib
