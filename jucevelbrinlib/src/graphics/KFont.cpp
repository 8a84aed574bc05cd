#include "jucevelbrinlib/src/graphics/KFont.h"

#include <algorithm>

namespace Velbrin::JuceVelbrinLib {

KFont::KFont()
{
    const juce::StringArray installed = juce::Font::findAllTypefaceNames();
    mSystemFontNames.reserve(static_cast<std::size_t>(installed.size()) + 3);
    for (const juce::String& name : installed)
        mSystemFontNames.push_back(name.toStdString());
    mSystemFontNames.push_back(juce::Font::getDefaultSansSerifFontName().toStdString());
    mSystemFontNames.push_back(juce::Font::getDefaultSerifFontName().toStdString());
    mSystemFontNames.push_back(juce::Font::getDefaultMonospacedFontName().toStdString());
}

KFont::~KFont() = default;

bool KFont::IsSystemFontName(const std::string& name) const
{
    return std::find(mSystemFontNames.begin(), mSystemFontNames.end(), name) != mSystemFontNames.end();
}

} // namespace Velbrin::JuceVelbrinLib
