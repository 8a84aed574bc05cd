#include "ShellParametersDouble.h"

#include "wrapperlib/src/VST3/MonoModes.h"
#include "wrapperlib/src/VST3/StandaloneHostLink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace Velbrin::WrapperLib;
using Velbrin::WrapperLib::Testing::ShellParametersDouble;
using Change = ShellParametersDouble::Change;

namespace {

class LinkServicesDouble : public IStandaloneLinkServices {
public:
    std::optional<StandaloneMidiSetup> GetMidiSetup() const override { return mSetup; }
    bool AcceptControllerDevice(const std::string& deviceName) override
    {
        mAskedDevices.push_back(deviceName);
        return deviceName.rfind("Borvik", 0) == 0;
    }
    std::string GetCurrentControllerName() const override { return mCurrentController; }
    void ReplaceRemoteConsole() override
    {
        if (mConsoles > 0)
            ++mDeletedConsoles;
        mConsoles = 1;
    }
    void CloseFirstStartPopupIfShown() override { ++mPopupRequests; }

    std::optional<StandaloneMidiSetup> mSetup;
    std::string mCurrentController;
    std::vector<std::string> mAskedDevices;
    int mConsoles = 0;
    int mDeletedConsoles = 0;
    int mPopupRequests = 0;
};

class RecordingListener : public IStandalonePluginListener {
public:
    void OnPluginNotice(std::int32_t id, const std::uint8_t* data, std::uint64_t size) override
    {
        mNotices.emplace_back(id, data != nullptr ? std::string(reinterpret_cast<const char*>(data), size) : "-");
    }
    std::vector<std::pair<std::int32_t, std::string>> mNotices;
};

class StandaloneHostLinkTest : public ::testing::Test {
protected:
    StandaloneHostLinkTest() : mLink(mNotifier, mServices, mParameters) {}

    void Notice(std::int32_t kind, const void* data, std::int64_t size)
    {
        mLink.OnStandaloneHostNotice(kind, data, size);
    }

    void Tempo(float tempo, std::uint8_t sync)
    {
        char data[5];
        std::memcpy(data, &tempo, sizeof tempo);
        data[4] = static_cast<char>(sync);
        Notice(StandaloneHostLink::kTempo, data, sizeof data);
    }

    StandaloneHostNotifier mNotifier;
    LinkServicesDouble mServices;
    ShellParametersDouble mParameters;
    StandaloneHostLink mLink;
    RecordingListener mListener;
};

using Notices = std::vector<std::pair<std::int32_t, std::string>>;

} // namespace

TEST_F(StandaloneHostLinkTest, AttachingSendsPortListsAndTheFirstInputOfTheController)
{
    StandaloneMidiSetup setup;
    setup.mInputPorts = {"In A", "In B"};
    setup.mOutputPorts = {"Out A"};
    setup.mRecordFirstInput = "Borvik 61 In";
    setup.mRecordFirstOutput = "Borvik 61 Out";
    mServices.mSetup = setup;
    mNotifier.Notify(0, nullptr, 0); // queued before the application attached
    mLink.SetListener(&mListener);
    EXPECT_EQ(mListener.mNotices, (Notices{{0, "-"},
                                           {4, std::string("In A\0In B\0", 10)},
                                           {5, std::string("Out A\0", 6)},
                                           {1, std::string("Borvik 61 In\0", 13)},
                                           {1, std::string("Borvik 61 Out\0", 14)}}));
}

TEST_F(StandaloneHostLinkTest, ChosenPortsOutputEqualToInputAndSettings)
{
    StandaloneMidiSetup setup;
    setup.mChosenInput = "Quarvel";
    setup.mChosenOutput = "Quarvel";
    setup.mRecordFirstInput = "ignored";
    setup.mEnableMidiOutput = true;
    mServices.mSetup = setup;
    mLink.SetListener(&mListener);
    const std::int32_t one = 1;
    EXPECT_EQ(mListener.mNotices, (Notices{{4, "-"},
                                           {5, "-"},
                                           {3, std::string(reinterpret_cast<const char*>(&one), 4)},
                                           {1, std::string("Quarvel\0", 8)}}));

    RecordingListener second;
    mServices.mSetup->mOpenAllPorts = true;
    mServices.mSetup->mEnableMidiOutput = false;
    mLink.SetListener(&second);
    EXPECT_EQ(second.mNotices, (Notices{{4, "-"}, {5, "-"}, {7, "-"}}));
}

TEST_F(StandaloneHostLinkTest, WithoutMidiOutputManagerOnlyTheQueueIsDelivered)
{
    mNotifier.Notify(0, nullptr, 0);
    mLink.SetListener(&mListener);
    EXPECT_EQ(mListener.mNotices, (Notices{{0, "-"}}));
    EXPECT_EQ(mNotifier.GetListener(), &mListener);
}

TEST_F(StandaloneHostLinkTest, ChosenControllerDeviceSelectsItsItem)
{
    mParameters.Add("MIDI Controller").items = {"None", "Borvik", "Borvik mk3", "Pellix", "Pellix 3"};
    mServices.mCurrentController = "Borvik mk3";
    const char device[] = "Borvik 61";
    Notice(StandaloneHostLink::kMidiDeviceChosen, device, sizeof device);
    EXPECT_EQ(mParameters.mChanges, (std::vector<Change>{{0, "MIDI Controller", 0.5}}));

    mServices.mCurrentController = "Unknown keyboard";
    Notice(StandaloneHostLink::kMidiDeviceChosen, device, sizeof device);
    mServices.mCurrentController.clear();
    Notice(StandaloneHostLink::kMidiDeviceChosen, device, sizeof device);
    EXPECT_EQ(mParameters.mChanges,
              (std::vector<Change>{{0, "MIDI Controller", 0.5}, {0, "MIDI Controller", 0.0}}));
}

TEST_F(StandaloneHostLinkTest, UnknownDevicesAndBadNoticesChangeNothing)
{
    mParameters.Add("MIDI Controller").items = {"Borvik"};
    mServices.mCurrentController = "Borvik";
    const char unknown[] = "Some Synth";
    Notice(StandaloneHostLink::kMidiDeviceChosen, unknown, sizeof unknown);
    Notice(StandaloneHostLink::kMidiDeviceChosen, nullptr, 10);
    Notice(StandaloneHostLink::kMidiDeviceChosen, "", 1);
    // The name is read within the stated size only: "Borvik" is cut to "Bor".
    const char unterminated[6] = {'B', 'o', 'r', 'v', 'i', 'k'};
    Notice(StandaloneHostLink::kMidiDeviceChosen, unterminated, 3);
    EXPECT_EQ(mServices.mAskedDevices, (std::vector<std::string>{"Some Synth", "Bor"}));
    EXPECT_TRUE(mParameters.mChanges.empty());
    Notice(99, nullptr, 0);
    EXPECT_EQ(mServices.mPopupRequests, 0);
}

TEST_F(StandaloneHostLinkTest, SingleItemControllerListGivesZero)
{
    mParameters.Add("MIDI Controller").items = {"Borvik"};
    mParameters.mParameters["MIDI Controller"].value = 0.3;
    mServices.mCurrentController = "Borvik";
    const char device[] = "Borvik 25";
    Notice(StandaloneHostLink::kMidiDeviceChosen, device, sizeof device);
    EXPECT_EQ(mParameters.mChanges, (std::vector<Change>{{0, "MIDI Controller", 0.0}}));
}

TEST_F(StandaloneHostLinkTest, RemoteConsoleRequestedTwiceLeavesOne)
{
    Notice(StandaloneHostLink::kRemoteConsoleRequested, nullptr, 0);
    Notice(StandaloneHostLink::kRemoteConsoleRequested, "ignored", 7);
    EXPECT_EQ(mServices.mConsoles, 1);
    EXPECT_EQ(mServices.mDeletedConsoles, 1);
}

TEST_F(StandaloneHostLinkTest, TempoAndSyncAreSetWhenTheyDiffer)
{
    mParameters.Add("StandaloneTempo").displayRange = std::make_pair(20.0, 300.0);
    mParameters.Add("StandaloneTempoExternalSync");
    Tempo(160.0f, 1);
    EXPECT_EQ(mParameters.mChanges, (std::vector<Change>{{0, "StandaloneTempo", 0.5}, {0, "StandaloneTempoExternalSync", 1.0}}));
    mParameters.mChanges.clear();
    Tempo(160.0f, 7); // nothing differs
    EXPECT_TRUE(mParameters.mChanges.empty());
    Tempo(20.0f, 0);
    EXPECT_EQ(mParameters.mChanges, (std::vector<Change>{{0, "StandaloneTempo", 0.0}, {0, "StandaloneTempoExternalSync", 0.0}}));
    mParameters.mChanges.clear();
    const float tempo = 300.0f;
    Notice(StandaloneHostLink::kTempo, &tempo, sizeof tempo); // no sync byte: too short
    Notice(StandaloneHostLink::kTempo, nullptr, 5);
    Tempo(std::nanf(""), 1);
    EXPECT_TRUE(mParameters.mChanges.empty());
}

TEST_F(StandaloneHostLinkTest, MissingTempoParametersAreSkipped)
{
    mParameters.Add("StandaloneTempoExternalSync");
    Tempo(120.0f, 1);
    EXPECT_EQ(mParameters.mChanges, (std::vector<Change>{{0, "StandaloneTempoExternalSync", 1.0}}));
}

TEST_F(StandaloneHostLinkTest, FirstStartFinishedAsksToClose)
{
    Notice(StandaloneHostLink::kFirstStartFinished, nullptr, 0);
    EXPECT_EQ(mServices.mPopupRequests, 1);
}

TEST(MonoModes, ParametersFollowTheBusArrangement)
{
    ShellParametersDouble parameters;
    parameters.Add("Mono");
    parameters.Add("MonoInput");
    parameters.Add("MonoOutput");
    EXPECT_TRUE(SetMonoModes(parameters, true, false));
    EXPECT_EQ(parameters.mChanges,
              (std::vector<Change>{{3, "Mono", 0.0}, {3, "MonoInput", 1.0}, {3, "MonoOutput", 0.0}}));
    parameters.mChanges.clear();
    EXPECT_TRUE(SetMonoModes(parameters, true, true));
    EXPECT_EQ(parameters.mChanges,
              (std::vector<Change>{{3, "Mono", 1.0}, {3, "MonoInput", 1.0}, {3, "MonoOutput", 1.0}}));
}

TEST(MonoModes, OnlyExistingParametersAreSet)
{
    ShellParametersDouble none;
    EXPECT_FALSE(SetMonoModes(none, true, true));
    ShellParametersDouble one;
    one.Add("MonoOutput");
    EXPECT_TRUE(SetMonoModes(one, false, true));
    EXPECT_EQ(one.mChanges, (std::vector<Change>{{3, "MonoOutput", 1.0}}));
}

TEST(ItemValue, PositionOfTheNameAmongTheItems)
{
    EXPECT_EQ(ItemValue({"a", "b", "c", "d", "e"}, "c"), 0.5);
    EXPECT_EQ(ItemValue({"a", "b"}, "b"), 1.0);
    EXPECT_EQ(ItemValue({"a"}, "a"), 0.0);
    EXPECT_EQ(ItemValue({"a"}, "z"), std::nullopt);
    EXPECT_EQ(ItemValue({}, "a"), std::nullopt);
}
