#pragma once
// The process-wide cache of the editor's bitmaps, image strips and vector drawables,
// with the letter-case check of the resource paths it finds. Message thread only.
//
// Created on first use (CSingleton<VelbrinImageManager>::GetInstance); the plug-in
// deletes it when the last JUCE GUI user goes away, so that a later editor starts
// with empty caches.
#include "jucevelbrinlib/src/graphics/CaseChecker.h"

#include "basictools/CSingleton.h"

#include <juce_graphics/juce_graphics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace Velbrin::JuceVelbrinLib {

class VelbrinImageManager : public CSingleton<VelbrinImageManager>, public CaseChecker {
public:
    // The frames of one image strip loaded so far, by frame index (counted from 1),
    // and the name the strip resolved to.
    struct StripEntry {
        std::string mResolvedName;
        std::map<int, juce::Image> mFrames;
    };

    ~VelbrinImageManager() override;

    // Microseconds spent loading images since the manager was created.
    std::int32_t GetTotalLoadingTime() const { return mTotalLoadingTime; }

    // Empties the image and strip caches; JUCE's own image cache then lets go of
    // the images that nothing else holds.
    void PurgeCaches();

    std::size_t GetCachedImageCount() const { return mImages.size(); }
    std::size_t GetCachedStripCount() const { return mStrips.size(); }
    std::size_t GetCachedDrawableCount() const { return mDrawables.size(); }
    const std::string& GetSizeName() const { return mSizeName; }
    const std::string& GetSharedFolder() const { return mSharedFolder; }
    const std::map<std::string, std::string>& GetConstants() const { return mConstants; }

private:
    friend class CSingleton<VelbrinImageManager>;
    VelbrinImageManager();

    // Members in construction order; destroyed in reverse, then the case checker.
    std::int32_t mTotalLoadingTime = 0;
    // Vector drawables by image name (none cached for a file that is not SVG).
    std::map<std::string, std::unique_ptr<juce::Drawable>> mDrawables;
    // Bitmaps by image name, as the caller passed it.
    std::unordered_map<std::string, juce::Image> mImages;
    // Image strips by strip name.
    std::unordered_map<std::string, StripEntry> mStrips;
    // The resolution's size name ("__SIZE__") and the shared resources folder ("__SHARED__").
    std::string mSizeName;
    std::string mSharedFolder;
    // The placeholders that names are resolved through.
    std::map<std::string, std::string> mConstants;
};

} // namespace Velbrin::JuceVelbrinLib
