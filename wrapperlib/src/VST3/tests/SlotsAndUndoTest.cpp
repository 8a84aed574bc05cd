// The slots' two banks (values carried over, banks exchanged, parameters announced),
// instruments loaded into a slot, and which changes become undo steps.
#include "ControllerFakes.h"
#include "ControllerTestSupport.h"

#include "wrapperlib/src/VST3/StateStream.h"

#include "wrapperlib/src/Params/ChangeSource.h"
#include "wrapperlib/src/Params/ParameterUndoableChange.h"
#include "wrapperlib/src/Params/PresetUndoableChange.h"
#include "wrapperlib/src/Params/UndoSystem.h"

#include "public.sdk/source/common/memorystream.h"

using namespace Steinberg;
using namespace Velbrin::WrapperLib;
using namespace Velbrin::WrapperLib::Testing;

namespace {

// The parameter changes the undo history holds, oldest first.
std::vector<const ParameterUndoableChange*> ParameterChanges(const UndoSystem& undo)
{
    std::vector<const ParameterUndoableChange*> changes;
    for (std::size_t t = 0; t < undo.GetNbTransactions(); ++t) {
        for (const auto& change : undo.GetTransaction(t).mChanges) {
            if (const auto* parameter = dynamic_cast<const ParameterUndoableChange*>(change.get()))
                changes.push_back(parameter);
        }
    }
    return changes;
}

std::size_t PresetChanges(const UndoSystem& undo)
{
    std::size_t count = 0;
    for (std::size_t t = 0; t < undo.GetNbTransactions(); ++t) {
        for (const auto& change : undo.GetTransaction(t).mChanges)
            count += dynamic_cast<const PresetUndoableChange*>(change.get()) ? 1 : 0;
    }
    return count;
}

std::uint32_t SavedParam()
{
    return FindHostParam([](const ParamDescriptor& d) {
        return d.GetNbItems() == 0 && d.mFlags.test(ParamFlag::kSavedInPreset) &&
               !d.mFlags.test(ParamFlag::kHistoryIgnoreFromUI);
    });
}

} // namespace

// ---- Banks -------------------------------------------------------------------------------

TEST_F(ControllerTest, AnnouncementsFollowTheirSourcesRules)
{
    RecordingListener listener;
    const std::uint32_t hostParam = SavedParam();
    const std::uint32_t ignored = IdOf("MIDI Assign"); // ignoreonload
    const std::uint32_t stateOnly = IdOf("MIDI Channel"); // saved in state, not in presets
    for (const std::uint32_t id : {hostParam, ignored, stateOnly})
        C().RegisterController(id, &listener);
    bool called = false;
    std::size_t heardBeforeCallback = 0;
    C().GetSlot(0).mAwaitingNotification = true;
    C().NotifyParamsOfSlot(0, ChangeSource::kPresetLoad, [&] {
        called = true;
        heardBeforeCallback = listener.mHeard.size();
    });
    EXPECT_TRUE(called);
    EXPECT_FALSE(C().GetSlot(0).mAwaitingNotification);
    ASSERT_EQ(listener.mHeard.size(), 1u) << "a preset load announces what presets keep";
    EXPECT_EQ(listener.mHeard[0].mId, hostParam);
    EXPECT_EQ(listener.mHeard[0].mSource, ChangeSource::kPresetLoad);
    EXPECT_EQ(heardBeforeCallback, 0u) << "internal parameters first, then the callback";

    listener.mHeard.clear();
    C().NotifyParamsOfSlot(0, 7, {});
    ASSERT_EQ(listener.mHeard.size(), 2u);
    EXPECT_EQ(listener.mHeard[0].mId, stateOnly);
    EXPECT_EQ(listener.mHeard[1].mId, hostParam);
    for (const std::uint32_t id : {hostParam, ignored, stateOnly})
        C().UnregisterController(id, &listener);
}

TEST_F(ControllerTest, ALoadedBankTakesOverItsSlot)
{
    const std::uint32_t hostParam = SavedParam();
    const std::uint32_t stateOnly = IdOf("MIDI Channel");
    const std::uint32_t unsaved = IdOf("CPU");
    RecordingListener listener;
    C().RegisterController(hostParam, &listener);

    // The loader fills bank 1 of slot 0.
    C().EnsureSlotParams(0, kAlternateBank, kMainInstrumentKey);
    ASSERT_EQ(C().GetSlotInstrumentKey(0, kAlternateBank), kMainInstrumentKey);
    C().FindLiveParam(hostParam, kAlternateBank)->SetValue(ParamValue(0.125f), 4, NotifyMode::kNever);
    C().SetParamValue(2, stateOnly, ParamValue(0.5f));
    C().SetParamValue(2, unsaved, ParamValue(0.75f));

    // What must survive a preset of the same instrument is carried into the loaded bank.
    C().ReconcileBanks(0);
    EXPECT_FLOAT_EQ(C().FindLiveParam(stateOnly, kAlternateBank)->GetValue().GetFloat(), 0.5f);
    EXPECT_FLOAT_EQ(C().FindLiveParam(unsaved, kAlternateBank)->GetValue().GetFloat(), 0.75f);

    BaseParameter* liveBefore = C().FindLiveParam(hostParam, kLiveBank);
    C().CommitLoadedSlot(0, true);
    EXPECT_NE(C().FindLiveParam(hostParam, kLiveBank), liveBefore);
    EXPECT_DOUBLE_EQ(C().getParamNormalized(hostParam), static_cast<double>(0.125f)) << "the host sees the loaded bank";
    EXPECT_FLOAT_EQ(Value(stateOnly), 0.5f);

    // Slot 0's listeners stay with its ids across the exchange.
    C().RefreshSlotParameters(0, 4);
    ASSERT_FALSE(listener.mHeard.empty());
    EXPECT_FLOAT_EQ(listener.mHeard.back().mValue.GetFloat(), 0.125f);
    C().SetParamValue(12, hostParam, ParamValue(0.25f));
    EXPECT_FLOAT_EQ(listener.mHeard.back().mValue.GetFloat(), 0.25f);
    C().UnregisterController(hostParam, &listener);
}

TEST_F(ControllerTest, SlotsLoadInstrumentsTheyCanFind)
{
    // Key 0 empties the slot; an instrument whose description is not installed leaves it empty.
    C().LoadSlotInstrument(2, kNoInstrumentKey);
    EXPECT_EQ(C().GetSlotInstrumentKey(2, kLiveBank), kNoInstrumentKey);
    EXPECT_TRUE(C().GetSlot(2).mActions.empty());
    C().LoadSlotInstrument(1, 7);
    EXPECT_EQ(C().GetSlotInstrumentKey(1, kLiveBank), kNoInstrumentKey);
    EXPECT_TRUE(C().GetSlot(1).mInternalParameters.empty());
    C().LoadSlotInstrument(5, kMainInstrumentKey); // past the slots: nothing
    EXPECT_FALSE(C().IsSlotInUse(1));
    EXPECT_TRUE(C().IsSlotInUse(0));
}

// ---- Undo --------------------------------------------------------------------------------

TEST_F(ControllerTest, EditsOfTheUserBecomeUndoSteps)
{
    const UndoSystem& undo = *C().GetUndoSystemObject();
    const std::uint32_t id = SavedParam();
    const float initial = Value(id);
    C().SetParamValue(12, id, ParamValue(0.3f));
    auto changes = ParameterChanges(undo);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0]->GetParamId(), id);
    EXPECT_FLOAT_EQ(changes[0]->GetOldValue().GetFloat(), initial);
    EXPECT_FLOAT_EQ(changes[0]->GetNewValue().GetFloat(), 0.3f);

    C().SetParamValue(12, id, ParamValue(0.3f));
    EXPECT_EQ(ParameterChanges(undo).size(), 1u) << "the same value again records nothing";
    C().SetParamValue(6, id, ParamValue(0.9f));
    C().SetParamValue(0, id, ParamValue(0.9f)) ;
    C().SetParamValue(4, id, ParamValue(0.8f));
    EXPECT_EQ(ParameterChanges(undo).size(), 1u) << "transient, host and preset-load changes are not steps";
}

TEST_F(ControllerTest, TheLastValueOfANameIsTheNextChangesStartingPoint)
{
    const std::uint32_t id = SavedParam();
    ParamValue before(0.0f);
    EXPECT_FALSE(C().TakeLastValueByName(id, before, ParamValue(0.4f)));
    EXPECT_FLOAT_EQ(before.GetFloat(), 0.0f);
    EXPECT_TRUE(C().TakeLastValueByName(id, before, ParamValue(0.6f)));
    EXPECT_FLOAT_EQ(before.GetFloat(), 0.4f);
    const char text[] = "abc";
    ParamValue textBefore(nullptr, 0);
    const std::uint32_t data = IdOf("MidiControllerName");
    EXPECT_FALSE(C().TakeLastValueByName(data, textBefore, ParamValue(text, 3)));
    EXPECT_TRUE(C().TakeLastValueByName(data, textBefore, ParamValue("xyz", 3)));
    EXPECT_EQ(textBefore, ParamValue(text, 3));
}

TEST_F(ControllerTest, EngineChangesFollowTheirHistoryFlag)
{
    const std::uint32_t id = SavedParam();
    ParamDescriptor& descriptor = const_cast<ParamDescriptor&>(C().GetParamDescriptor(id));
    EXPECT_TRUE(C().ShouldRecordUndo(ChangeSource::kEngine, id));
    descriptor.mFlags.set(ParamFlag::kHistoryIgnoreFromProcessor);
    EXPECT_FALSE(C().ShouldRecordUndo(ChangeSource::kEngine, id));
    descriptor.mFlags.reset(ParamFlag::kHistoryIgnoreFromProcessor);
    descriptor.mFlags.set(ParamFlag::kHistoryIgnoreFromUI);
    EXPECT_FALSE(C().ShouldRecordUndo(12, id));
    EXPECT_TRUE(C().ShouldRecordUndo(ChangeSource::kMidiController, id));
    descriptor.mFlags.reset(ParamFlag::kHistoryIgnoreFromUI);
    EXPECT_FALSE(C().ShouldRecordUndo(ChangeSource::kProgrammatic, id));
    EXPECT_FALSE(C().ShouldRecordUndo(12, IdOf("CPU"))) << "neither saved in presets nor a sample path";
    C().SetBusyFlags(1);
    EXPECT_FALSE(C().ShouldRecordUndo(12, id));
    C().SetBusyFlags(0);
}

TEST_F(ControllerTest, TheEchoOfAMappedHostChangeIsNotRecordedTwice)
{
    const std::uint32_t source = SavedParam();
    const std::uint32_t target = FindHostParam([source](const ParamDescriptor& d) {
        return d.GetNbItems() == 0 && d.mFlags.test(ParamFlag::kSavedInPreset) &&
               &d != &QuarvelDescriptors().mVstParamDescriptors[source];
    });
    auto mapping = std::make_unique<FakeMappingMgr>();
    mapping->mMapped[source] = target;
    C().SetParamMappingMgr(std::move(mapping));
    C().RecordUndoableParamChange(0, source, ParamValue(0.2f), true);
    const std::size_t recorded = ParameterChanges(*C().GetUndoSystemObject()).size();
    EXPECT_EQ(recorded, 1u);
    C().RecordUndoableParamChange(12, target, ParamValue(0.2f), false);
    EXPECT_EQ(ParameterChanges(*C().GetUndoSystemObject()).size(), recorded);
    C().RecordUndoableParamChange(12, target, ParamValue(0.3f), false);
    EXPECT_EQ(ParameterChanges(*C().GetUndoSystemObject()).size(), recorded + 1);
}

TEST_F(ControllerTest, APresetLoadIsOneUndoStep)
{
    UndoSystem& undo = *C().GetUndoSystemObject();
    C().EndPresetUndo();
    EXPECT_EQ(undo.GetNbTransactions(), 0u) << "no end without a beginning";
    const std::uint32_t id = SavedParam();
    C().SetParamValue(12, id, ParamValue(0.3f));
    MemoryStream saved;
    ASSERT_EQ(C().getState(&saved), kResultOk);
    C().SetParamValue(12, id, ParamValue(0.7f));
    saved.seek(0, IBStream::kIBSeekSet, nullptr);
    ASSERT_EQ(C().setState(&saved), kResultOk);
    EXPECT_EQ(PresetChanges(undo), 1u);
    EXPECT_FALSE(C().IsPresetUndoOpen());
    EXPECT_TRUE(undo.IsEnabled()) << "recording is back on after the load";

    C().SetUndoEnabled(false, true);
    EXPECT_EQ(undo.GetNbTransactions(), 0u);
    EXPECT_FALSE(C().IsUndoEnabled());
    C().SetParamValue(12, id, ParamValue(0.1f));
    EXPECT_EQ(undo.GetNbTransactions(), 0u);
    C().SetUndoEnabled(true, false);
}
