#include "jucevelbrinlib/src/graphics/VelbrinImageManager.h"

namespace Velbrin::JuceVelbrinLib {

namespace {

// Both hash maps start small and grow one element per bucket at most.
template <class Map>
void PrepareHashMap(Map& map)
{
    map.max_load_factor(1.0f);
    map.rehash(8);
}

} // namespace

VelbrinImageManager::VelbrinImageManager()
{
    PrepareHashMap(mImages);
    PrepareHashMap(mStrips);
}

VelbrinImageManager::~VelbrinImageManager() = default;

void VelbrinImageManager::PurgeCaches()
{
    mImages.clear();
    mStrips.clear();
    juce::ImageCache::releaseUnusedImages();
}

} // namespace Velbrin::JuceVelbrinLib
