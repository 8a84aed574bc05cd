#include "jucevelbrinlib/src/graphics/KFont.h"
#include "jucevelbrinlib/src/graphics/VelbrinImageManager.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Velbrin::JuceVelbrinLib;
using Velbrin::CSingleton;

namespace {

// Each test starts without the singletons and leaves none behind.
class UiResourceSingletons : public ::testing::Test {
protected:
    void SetUp() override { DestroyBoth(); }
    void TearDown() override { DestroyBoth(); }
    static void DestroyBoth()
    {
        CSingleton<VelbrinImageManager>::DestroyInstance();
        CSingleton<KFont>::DestroyInstance();
    }
};

} // namespace

TEST_F(UiResourceSingletons, ImageManagerStartsEmptyWithItsCaseCheckOff)
{
    EXPECT_FALSE(CSingleton<VelbrinImageManager>::IsCreated());
    VelbrinImageManager* manager = CSingleton<VelbrinImageManager>::GetInstance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(CSingleton<VelbrinImageManager>::GetInstance(), manager) << "one instance per process";
    EXPECT_EQ(manager->GetTotalLoadingTime(), 0);
    EXPECT_EQ(manager->GetCachedImageCount(), 0u);
    EXPECT_EQ(manager->GetCachedStripCount(), 0u);
    EXPECT_EQ(manager->GetCachedDrawableCount(), 0u);
    EXPECT_EQ(manager->GetSizeName(), "");
    EXPECT_EQ(manager->GetSharedFolder(), "");
    EXPECT_TRUE(manager->GetConstants().empty());
    EXPECT_FALSE(manager->IsCaseCheckEnabled());
    manager->PurgeCaches();
    EXPECT_EQ(manager->GetCachedImageCount(), 0u);
}

TEST_F(UiResourceSingletons, DestroyingTheImageManagerForgetsItsState)
{
    CSingleton<VelbrinImageManager>::GetInstance()->SetCaseCheckEnabled(true);
    CSingleton<VelbrinImageManager>::DestroyInstance();
    EXPECT_FALSE(CSingleton<VelbrinImageManager>::IsCreated());
    EXPECT_FALSE(CSingleton<VelbrinImageManager>::GetInstance()->IsCaseCheckEnabled())
        << "a later use creates a fresh manager";
}

TEST_F(UiResourceSingletons, FontNamesAreTheSystemsFollowedByJucesThreePlaceholders)
{
    const KFont* fonts = CSingleton<KFont>::GetInstance();
    const std::vector<std::string>& names = fonts->GetSystemFontNames();
    const juce::StringArray installed = juce::Font::findAllTypefaceNames();
    ASSERT_EQ(names.size(), static_cast<std::size_t>(installed.size()) + 3);
    for (int i = 0; i < installed.size(); ++i)
        EXPECT_EQ(names[static_cast<std::size_t>(i)], installed[i].toStdString());
    EXPECT_EQ(names[names.size() - 3], "<Sans-Serif>");
    EXPECT_EQ(names[names.size() - 2], "<Serif>");
    EXPECT_EQ(names[names.size() - 1], "<Monospaced>");
    // The machines that run these tests have the DejaVu family.
    EXPECT_TRUE(fonts->IsSystemFontName("DejaVu Sans"));
    EXPECT_FALSE(fonts->IsSystemFontName("dejavu sans")) << "names compare exactly";
    EXPECT_FALSE(fonts->IsSystemFontName("Velbrin.ttf"));
    EXPECT_EQ(fonts->GetCachedFontCount(), 0u);
    EXPECT_EQ(fonts->GetTypefaceNameCount(), 0u);
    EXPECT_FALSE(fonts->IsCaseCheckEnabled());
}

TEST_F(UiResourceSingletons, FontLoaderAndImageManagerHaveTheirOwnCaseCheckers)
{
    CSingleton<KFont>::GetInstance()->SetCaseCheckEnabled(true);
    EXPECT_FALSE(CSingleton<VelbrinImageManager>::GetInstance()->IsCaseCheckEnabled());
    CSingleton<KFont>::DestroyInstance();
    EXPECT_FALSE(CSingleton<KFont>::GetInstance()->IsCaseCheckEnabled());
}
