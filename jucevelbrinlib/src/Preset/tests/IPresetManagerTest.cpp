// The preset manager base: listeners and preset messages on the message thread, the
// browser controller and the wrapper it owns, the modified marker, overwriting and the
// parameter wrapper's base operations.
#include "PresetManagerDoubles.h"



#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace Velbrin::JuceVelbrinLib::Test {
namespace {

using ::testing::ElementsAre;

class PresetManagerBaseTest : public PresetManagerFixture {
protected:
    ManagerDouble mManager;
    ListenerDouble mListener;
};

TEST_F(PresetManagerBaseTest, AMessagePostedOnTheMessageThreadReachesTheListenersBeforeReturning)
{
    mManager.AddListener(&mListener);
    mManager.PostPresetMessage(IPresetManager::kMessageCurrentPresetChanged);
    mManager.PostPresetMessage(IPresetManager::kMessageManagerChanged);
    EXPECT_THAT(mListener.mEvents, ElementsAre("current", "manager"));
    EXPECT_EQ(mListener.mThreads.at(0), std::this_thread::get_id());
}

TEST_F(PresetManagerBaseTest, AMessagePostedFromAnotherThreadReachesTheListenersLaterOnTheMessageThread)
{
    mManager.AddListener(&mListener);
    std::thread worker([this] { mManager.PostPresetMessage(IPresetManager::kMessageCurrentPresetChanged); });
    worker.join();
    EXPECT_TRUE(mListener.mEvents.empty()); // nothing before the loop runs
    ASSERT_TRUE(RunUntil([this] { return !mListener.mEvents.empty(); }));
    EXPECT_THAT(mListener.mEvents, ElementsAre("current"));
    EXPECT_EQ(mListener.mThreads.at(0), std::this_thread::get_id());
}

TEST_F(PresetManagerBaseTest, SelectionMessagesReportTheSelectionAtDeliveryTime)
{
    mManager.AddListener(&mListener);
    mManager.GetCurrentPreset().mId = MakeId("Pad", "Bank", 48);
    std::thread worker([this] {
        mManager.PostPresetMessage(IPresetManager::kMessageSelectionChanged);
        mManager.PostPresetMessage(IPresetManager::kMessageSelectionChanged);
    });
    worker.join();
    mManager.MarkModified(2, 1); // a second selection, delivered at once
    ASSERT_TRUE(RunUntil([this] { return mListener.mSelections.size() == 3; }));
    for (const auto& selection : mListener.mSelections) {
        EXPECT_EQ(selection.mId.mName, "Pad");
        EXPECT_EQ(selection.mSlot, 2);
        EXPECT_EQ(selection.mPart, 1);
    }
}

TEST_F(PresetManagerBaseTest, CodesOtherThanTheThreeAreIgnored)
{
    mManager.AddListener(&mListener);
    mManager.PostPresetMessage(3);
    mManager.PostPresetMessage(-1);
    EXPECT_TRUE(mListener.mEvents.empty());
}

TEST_F(PresetManagerBaseTest, AListenerAddedTwiceIsNotifiedOnce)
{
    mManager.AddListener(&mListener);
    mManager.AddListener(&mListener);
    mManager.NotifyCurrentPresetChanged();
    EXPECT_THAT(mListener.mEvents, ElementsAre("current"));
    mManager.RemoveListener(&mListener);
    mManager.RemoveListener(&mListener); // nothing happens the second time
    mManager.NotifyCurrentPresetChanged();
    EXPECT_EQ(mListener.mEvents.size(), 1u);
}

// Removes another listener when it is told.
class RemovingListener : public ListenerDouble {
public:
    void OnCurrentPresetChanged() override
    {
        ListenerDouble::OnCurrentPresetChanged();
        mManager->RemoveListener(mOther);
    }
    IPresetManager* mManager = nullptr;
    IPresetManager::IListener* mOther = nullptr;
};

TEST_F(PresetManagerBaseTest, AListenerRemovedDuringANotificationIsNotCalled)
{
    RemovingListener first;
    ListenerDouble second;
    first.mManager = &mManager;
    first.mOther = &second;
    // The set is ordered by address: make sure the remover comes first either way.
    mManager.AddListener(&first);
    mManager.AddListener(&second);
    mManager.NotifyCurrentPresetChanged();
    EXPECT_EQ(first.mEvents.size(), 1u);
    if (&first < static_cast<IPresetManager::IListener*>(&second)) {
        EXPECT_TRUE(second.mEvents.empty());
    }
}

TEST_F(PresetManagerBaseTest, AMessagePostedToADestroyedManagerIsDropped)
{
    auto manager = std::make_unique<ManagerDouble>();
    manager->AddListener(&mListener);
    std::thread worker([&manager] { manager->PostPresetMessage(IPresetManager::kMessageManagerChanged); });
    worker.join();
    manager.reset();
    RunLoop(50);
    EXPECT_TRUE(mListener.mEvents.empty());
}

TEST_F(PresetManagerBaseTest, TheBrowserControllerIsRequiredWhereItIsUsed)
{
    try {
        mManager.GetPresetBrowserController();
        FAIL() << "no browser controller";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "The preset Browser Controller hasn't been created yet");
    }
    auto browser = std::make_unique<BrowserDouble>();
    BrowserDouble* raw = browser.get();
    mManager.SetPresetBrowserController(std::move(browser));
    EXPECT_EQ(&mManager.GetPresetBrowserController(), raw);
    EXPECT_THAT(raw->mCalls, ElementsAre("init 11"));
}

TEST_F(PresetManagerBaseTest, TheWrapperIsRequiredWhereItIsUsed)
{
    mManager.SetPresetParamWrapper(nullptr);
    try {
        mManager.RequirePresetParamWrapper();
        FAIL() << "no wrapper";
    } catch (const CException& error) {
        EXPECT_EQ(std::string(error.what()).rfind("You need to define a mPresetParamWrapper to use this function ", 0),
                  0u);
    }
    EXPECT_EQ(mManager.GetParamName(5), "");
    EXPECT_EQ(mManager.GetParamDisplayName(5), "");
}

TEST_F(PresetManagerBaseTest, TheModifiedMarkerFollowsRenamesAndWholeLoads)
{
    PresetData preset(MakeId("Multi", "Bank", 60, 1));
    preset.mSlots = {MakeId("A", "Bank", 48), MakeId("B", "Bank", 48)};
    preset.mSlotParts.resize(2);
    mManager.ReplaceSlotWithPreset(preset, 0);
    EXPECT_EQ(mManager.GetModifiedMarker(), "");
    mManager.RenameSlotPreset(MakeId("Renamed", "", 0), 0, 1);
    EXPECT_EQ(mManager.GetModifiedMarker(), "*");
    EXPECT_EQ(mManager.GetCurrentPreset().mSlots[1].mName, "Renamed");
    mManager.ReplaceSlotWithPreset(preset, 0);
    EXPECT_EQ(mManager.GetModifiedMarker(), "");
}

TEST_F(PresetManagerBaseTest, FactoryPresetsAreOverwrittenOnlyInSoundDesignMode)
{
    PresetDataId factory = MakeId("F", "Factory", 48);
    factory.mIsFactory = true;
    const PresetDataId user = MakeId("U", "Mine", 48);
    EXPECT_FALSE(mManager.CanOverwritePreset(factory));
    EXPECT_TRUE(mManager.CanOverwritePreset(user));
    mManager.mSoundDesign = true;
    EXPECT_TRUE(mManager.CanOverwritePreset(factory));

    mManager.mSoundDesign = false;
    mManager.GetCurrentPreset().mId = user;
    EXPECT_FALSE(mManager.CanSaveCurrentPreset()); // not modified
    mManager.SetModified(true);
    EXPECT_TRUE(mManager.CanSaveCurrentPreset());
}

TEST_F(PresetManagerBaseTest, VersionTexts)
{
    IPresetParamWrapper& wrapper = mManager.RequirePresetParamWrapper();
    EXPECT_EQ(wrapper.GetVersionText(48), "3.1.1.1188");
    EXPECT_EQ(wrapper.GetVersionText(200), "0");
    EXPECT_EQ(wrapper.GetVersionText(60), "5"); // the instrument table's generation
}

TEST_F(PresetManagerBaseTest, VersionsAreStampedOnTheIdentityTheSlotsAndTheParts)
{
    PresetData preset(MakeId("Multi", "Bank", 60, 1));
    preset.mSlots = {MakeId("A", "Bank", 48)};
    preset.mSlotParts = {{MakeId("P", "Bank", 200)}};
    mManager.RequirePresetParamWrapper().StampVersions(preset);
    EXPECT_EQ(preset.mId.mVersion, "5");
    EXPECT_EQ(preset.mSlots[0].mVersion, "3.1.1.1188");
    EXPECT_EQ(preset.mSlotParts[0][0].mVersion, "0");
}

TEST_F(PresetManagerBaseTest, AnEmptyChildSlotOnlyGetsTheFinishingStep)
{
    WrapperDouble& wrapper = *mManager.mWrapper;
    wrapper.Add(1, 0, "Cutoff");
    wrapper.Add(1, 1, "Resonance");
    PresetData preset(MakeId("Multi", "Bank", 60, 1));
    preset.mSlots = {MakeId("Child", "", 48)}; // no pack
    preset.mParameters["_Slot1_Cutoff"] = 0.25f;
    EXPECT_TRUE(wrapper.ApplyParameters(wrapper.GetParamIndices(1, 0), preset, 1, 0));
    EXPECT_THAT(wrapper.mCalls, ElementsAre("finish _Slot1_Cutoff", "finish _Slot1_Resonance"));
    EXPECT_FLOAT_EQ(wrapper.Value(1, 0), 0.25f);
}

TEST_F(PresetManagerBaseTest, ApplyingParametersPreparesEachThenAppliesTheSlotThenFinishesEach)
{
    WrapperDouble& wrapper = *mManager.mWrapper;
    wrapper.Add(1, 0, "Cutoff");
    PresetData preset(MakeId("Multi", "Bank", 60, 1));
    preset.mSlots = {MakeId("Child", "Bank", 48)};
    EXPECT_TRUE(wrapper.ApplyParameters(wrapper.GetParamIndices(1, 0), preset, 1, 0));
    EXPECT_THAT(wrapper.mCalls, ElementsAre("apply _Slot1_Cutoff", "slot 1", "finish _Slot1_Cutoff"));
    EXPECT_EQ(preset.mId.mVersion, "5"); // stamped on the way
}

TEST_F(PresetManagerBaseTest, ASinglePresetOfAContainerTakesTheParametersOfEverySlot)
{
    WrapperDouble& wrapper = *mManager.mWrapper;
    wrapper.Add(0, 0, "Volume");
    wrapper.Add(1, 0, "Cutoff");
    PresetData single(MakeId("S", "Bank", 60, 0));
    wrapper.ApplyPresetData(single, 1, 0);
    EXPECT_EQ(std::count(wrapper.mCalls.begin(), wrapper.mCalls.end(), "finish Volume"), 1);
    EXPECT_EQ(std::count(wrapper.mCalls.begin(), wrapper.mCalls.end(), "finish _Slot1_Cutoff"), 1);
    wrapper.mCalls.clear();
    PresetData multi(MakeId("M", "Bank", 60, 1));
    wrapper.ApplyPresetData(multi, 1, 0);
    EXPECT_EQ(std::count(wrapper.mCalls.begin(), wrapper.mCalls.end(), "finish Volume"), 0);
}

TEST_F(PresetManagerBaseTest, BuildingPresetDataCopiesTheCurrentPresetWithTheLiveValues)
{
    WrapperDouble& wrapper = *mManager.mWrapper;
    wrapper.Add(0, 0, "Volume", 0, 0.75f);
    wrapper.Add(0, 1, "Pan", 1, 0.5f);
    mManager.GetCurrentPreset().mId = MakeId("Current", "Bank", 48);
    mManager.GetCurrentPreset().mParameters["Other"] = 0.1f;
    const PresetData built = mManager.BuildCurrentPresetData();
    EXPECT_EQ(built.mId.mName, "Current");
    EXPECT_EQ(built.mParameters, (PresetParameterMap{{"Other", 0.1f}, {"Pan", 0.5f}, {"Volume", 0.75f}}));
    EXPECT_THAT(wrapper.mFilters, ElementsAre("save"));

    const PresetData part = wrapper.BuildPartPresetData(1, 0);
    EXPECT_EQ(part.mParameters, (PresetParameterMap{{"Pan", 0.5f}}));
    EXPECT_THAT(mManager.GetFilteredParamIndices(0), ElementsAre(0u, 1u));
    EXPECT_EQ(wrapper.mFilters.back(), "midi");
}

} // namespace
} // namespace Velbrin::JuceVelbrinLib::Test
