#pragma once
// The process-wide font loader of the UI: the typefaces handed out so far by the
// name they were asked for, and the font names the system offers, with the
// letter-case check of the font files it reads. Message thread only.
//
// Created on first use (CSingleton<KFont>::GetInstance); destroying it forgets the
// cache, and a later use starts again from the system's names.
#include "jucevelbrinlib/src/graphics/CaseChecker.h"

#include "basictools/CSingleton.h"

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace Velbrin::JuceVelbrinLib {

class KFont : public CSingleton<KFont>, public CaseChecker {
public:
    ~KFont() override;

    // Every typeface name installed on the system, then JUCE's placeholder names of
    // the default sans-serif, serif and monospaced fonts.
    const std::vector<std::string>& GetSystemFontNames() const { return mSystemFontNames; }
    // Exact, case-sensitive comparison.
    bool IsSystemFontName(const std::string& name) const;

    std::size_t GetCachedFontCount() const { return mFonts.size(); }
    std::size_t GetTypefaceNameCount() const { return mTypefaceNames.size(); }

private:
    friend class CSingleton<KFont>;
    KFont();

    // Members in construction order; destroyed in reverse, then the case checker.
    // Fonts by the name they were asked for.
    std::map<std::string, juce::Font> mFonts;
    std::vector<std::string> mSystemFontNames;
    // Typeface name of each font handed out -> the name it was first asked for.
    std::unordered_map<std::string, std::string> mTypefaceNames;
};

} // namespace Velbrin::JuceVelbrinLib
