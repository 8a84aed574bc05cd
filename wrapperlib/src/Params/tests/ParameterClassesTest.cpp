#include "wrapperlib/src/Params/GuiParamController.h"
#include "wrapperlib/src/Params/InternalParam.h"
#include "wrapperlib/src/Params/ParameterNotifier.h"
#include "wrapperlib/src/Params/VstParam.h"

#include "ParamManagerDouble.h"
#include "ParamsTestSupport.h"

#include "base/source/fstring.h"
#include "pluginterfaces/base/ustring.h"

#include <functional>
#include <memory>
#include <vector>

namespace Velbrin::WrapperLib {
namespace {

using Testing::LogCaptureFixture;
using Testing::ParamManagerDouble;

struct Notification {
    std::uint32_t id;
    float value;
    int source;
};

// Records its notifications and runs an optional action inside the first one.
class RecordingListener : public IParamListener {
public:
    void ParamChangedNotification(std::uint32_t id, const ParamValue& value, int source) override
    {
        mReceived.push_back({id, value.IsFloat() ? value.GetFloat() : -1.0f, source});
        if (mAction) {
            auto action = std::move(mAction);
            mAction = nullptr;
            action();
        }
    }
    std::vector<Notification> mReceived;
    std::function<void()> mAction;
};

class ParameterClassesTest : public LogCaptureFixture {
protected:
    ParameterNotifier mNotifier;
};

TEST_F(ParameterClassesTest, ListenerRegisteredTwiceIsNotifiedTwiceAndRemovedOnce)
{
    RecordingListener listener;
    mNotifier.AddListener(5, &listener);
    mNotifier.AddListener(5, &listener);
    mNotifier.Notify(5, ParamValue(0.25f), 3);
    ASSERT_EQ(listener.mReceived.size(), 2u);
    EXPECT_EQ(listener.mReceived[0].value, 0.25f);
    EXPECT_EQ(listener.mReceived[1].source, 3);
    EXPECT_EQ(listener.GetRegisteredNotifier(5), &mNotifier);

    mNotifier.RemoveListener(5, &listener);
    EXPECT_EQ(mNotifier.GetListenerCount(5), 0u);
    EXPECT_EQ(listener.GetRegisteredNotifier(5), nullptr);
    mNotifier.Notify(5, ParamValue(0.5f), 3);
    EXPECT_EQ(listener.mReceived.size(), 2u);
}

TEST_F(ParameterClassesTest, NotificationOrderFollowsRegistration)
{
    std::vector<int> order;
    struct Ordered : IParamListener {
        Ordered(std::vector<int>& out, int tag) : mOut(out), mTag(tag) {}
        void ParamChangedNotification(std::uint32_t, const ParamValue&, int) override { mOut.push_back(mTag); }
        std::vector<int>& mOut;
        int mTag;
    };
    Ordered a(order, 1), b(order, 2), c(order, 3);
    mNotifier.AddListener(1000007, &b);
    mNotifier.AddListener(1000007, &a);
    mNotifier.AddListener(1000007, &c);
    mNotifier.Notify(1000007, ParamValue(), 0);
    EXPECT_EQ(order, (std::vector<int>{2, 1, 3}));
}

TEST_F(ParameterClassesTest, ReentrantRegistrationDoesNotDisturbNotification)
{
    RecordingListener self;
    RecordingListener other;
    RecordingListener added;
    mNotifier.AddListener(9, &self);
    mNotifier.AddListener(9, &other);
    // The first listener removes the second and adds a third during the notification.
    self.mAction = [&] {
        mNotifier.RemoveListener(9, &other);
        mNotifier.AddListener(9, &added);
        self.StopListening(9);
    };
    mNotifier.Notify(9, ParamValue(1.0f), 2);
    EXPECT_EQ(self.mReceived.size(), 1u);
    EXPECT_EQ(other.mReceived.size(), 1u); // removed during the notification: still reached
    EXPECT_TRUE(added.mReceived.empty());  // new from the next change on
    mNotifier.Notify(9, ParamValue(0.0f), 2);
    EXPECT_EQ(self.mReceived.size(), 1u);
    EXPECT_EQ(other.mReceived.size(), 1u);
    EXPECT_EQ(added.mReceived.size(), 1u);
}

TEST_F(ParameterClassesTest, RemovingAnUnknownPairWarns)
{
    RecordingListener listener;
    mNotifier.RemoveListener(0x80000003u, &listener);
    EXPECT_EQ(CountLog("Param 2147483651:could not find listener to remove "), 1u) << AllLog();
}

TEST_F(ParameterClassesTest, AlternateGroupIsRemovedWhenTheLiveGroupHasNone)
{
    RecordingListener listener;
    mNotifier.AddListener(3, &listener, ParameterNotifier::kAlternateGroup);
    mNotifier.Notify(3, ParamValue(), 0); // the alternate group is not notified
    EXPECT_TRUE(listener.mReceived.empty());
    mNotifier.AddListener(3, &listener);
    mNotifier.RemoveListener(3, &listener); // the live entry goes first ...
    EXPECT_EQ(mNotifier.GetListenerCount(3, ParameterNotifier::kAlternateGroup), 1u);
    EXPECT_EQ(listener.GetRegisteredNotifier(3), &mNotifier); // ... and the registry keeps the other
    mNotifier.RemoveListener(3, &listener);
    EXPECT_EQ(mNotifier.GetListenerCount(3, ParameterNotifier::kAlternateGroup), 0u);
    EXPECT_EQ(listener.GetRegisteredNotifier(3), nullptr);
}

TEST_F(ParameterClassesTest, DestroyedListenerLeavesEveryTable)
{
    auto listener = std::make_unique<RecordingListener>();
    mNotifier.AddListener(1, listener.get());
    mNotifier.AddListener(2000001, listener.get());
    listener.reset();
    EXPECT_EQ(mNotifier.GetListenerCount(1), 0u);
    EXPECT_EQ(mNotifier.GetListenerCount(2000001), 0u);
    EXPECT_EQ(CountLog("could not find listener"), 0u);
}

TEST_F(ParameterClassesTest, ListenerDestroyedAfterDetachAllTouchesNothing)
{
    auto notifier = std::make_unique<ParameterNotifier>();
    auto listener = std::make_unique<RecordingListener>();
    notifier->AddListener(4, listener.get());
    notifier->DetachAll();
    EXPECT_TRUE(notifier->IsClosed());
    EXPECT_EQ(listener->GetRegisteredNotifier(4), nullptr);
    notifier->RemoveListener(4, listener.get()); // closed: ignored, no warning
    listener.reset();
    EXPECT_EQ(CountLog("could not find listener"), 0u);
    // A listener still registered when the notifier dies is detached by it.
    auto survivor = std::make_unique<RecordingListener>();
    auto second = std::make_unique<ParameterNotifier>();
    second->AddListener(4, survivor.get());
    second.reset();
    EXPECT_EQ(survivor->GetRegisteredNotifier(4), nullptr);
}

TEST_F(ParameterClassesTest, ClearingASlotKeepsTheListenersOtherRegistrations)
{
    RecordingListener listener;
    mNotifier.AddListener(1, &listener);       // slot 0
    mNotifier.AddListener(1000001, &listener); // slot 1
    mNotifier.ClearSlot(1, ParameterNotifier::kLiveGroup);
    EXPECT_EQ(mNotifier.GetListenerCount(1000001), 0u);
    EXPECT_EQ(listener.GetRegisteredNotifier(1000001), nullptr);
    EXPECT_EQ(listener.GetRegisteredNotifier(1), &mNotifier); // still reachable for removal
    mNotifier.SwapSlotGroups(0);
    EXPECT_EQ(mNotifier.GetListenerCount(1, ParameterNotifier::kAlternateGroup), 1u);
    mNotifier.SwapSlotGroups(0);
}

TEST_F(ParameterClassesTest, SetValueNotifyModes)
{
    RecordingListener listener;
    mNotifier.AddListener(0x80000002u, &listener);
    InternalParam param(0x80000002u, "P", false, nullptr, "", 0.5f, &mNotifier);
    EXPECT_EQ(param.GetValue().GetFloat(), 0.5f);
    EXPECT_FALSE(param.IsChangePending());

    ParamValue changed(0.7f);
    param.SetValue(std::move(changed), 2, NotifyMode::kNever);
    EXPECT_TRUE(changed.IsFloat()); // moved from: the number 0
    EXPECT_EQ(changed.GetFloat(), 0.0f);
    EXPECT_TRUE(listener.mReceived.empty());
    EXPECT_TRUE(param.IsChangePending());

    param.SetValue(ParamValue(0.7f), 2, NotifyMode::kIfChanged); // pending: notifies
    ASSERT_EQ(listener.mReceived.size(), 1u);
    EXPECT_EQ(listener.mReceived[0].value, 0.7f);
    param.SetValue(ParamValue(0.7f), 2, NotifyMode::kIfChanged); // same value: silent
    EXPECT_EQ(listener.mReceived.size(), 1u);
    param.SetValue(ParamValue(0.7f), 2, NotifyMode::kAlways);
    EXPECT_EQ(listener.mReceived.size(), 2u);

    const std::uint8_t bytes[3] = {1, 2, 3};
    param.SetValue(ParamValue(bytes, 3), 2, NotifyMode::kIfChanged);
    param.SetValue(ParamValue(bytes, 3), 2, NotifyMode::kIfChanged); // data: a change every time
    EXPECT_EQ(listener.mReceived.size(), 4u);
    param.SetValue(ParamValue(0.1f), 2, 4); // another mode stores silently
    EXPECT_EQ(listener.mReceived.size(), 4u);
    EXPECT_EQ(param.GetValue().GetFloat(), 0.1f);

    param.NotifyListeners(ParamValue(0.9f), 6);
    EXPECT_EQ(listener.mReceived.back().value, 0.9f);
    EXPECT_EQ(param.GetValue().GetFloat(), 0.1f);
}

TEST_F(ParameterClassesTest, InternalParamCopiesAndAccessors)
{
    const std::vector<std::string> items{"Off", "On"};
    InternalParam param(0x80000001u, "Switch", true, &items, "ms", 0.0f, &mNotifier);
    const std::uint8_t bytes[20] = {};
    param.InitValue(ParamValue(bytes, 20));
    const InternalParam copy(param);
    EXPECT_EQ(copy.GetValue(), param.GetValue());
    EXPECT_EQ(copy.GetNbItems(), 2u);
    EXPECT_TRUE(copy.IsList());
    EXPECT_EQ(copy.GetName(), "Switch");
    EXPECT_EQ(copy.GetUnit(), "ms");
    InternalParam plain(0x80000000u, "Plain", false, nullptr, "", 0.25f, nullptr);
    EXPECT_EQ(plain.GetNbItems(), 0u);
    plain.SetValue(ParamValue(0.5f), 0, NotifyMode::kAlways); // no notifier: nothing to tell
    plain.SetDisplayName("Renamed");
    plain.SetDefaultValue(0.75f);
    EXPECT_EQ(plain.GetDisplayName(), "Renamed");
    EXPECT_EQ(plain.GetDefaultValue(), 0.75f);
}

// ---- VstParam ----

std::string Utf8(const Steinberg::Vst::String128 text)
{
    Steinberg::String converted(text);
    converted.toMultiByte(Steinberg::kCP_Utf8);
    return converted.text8();
}

std::u16string Wide(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

class VstParamTest : public ParameterClassesTest {
protected:
    // The SDK parameter is reference counted; the tests own one reference.
    struct Release {
        void operator()(VstParam* param) const { param->release(); }
    };
    using Ptr = std::unique_ptr<VstParam, Release>;

    Ptr Make(float defaultValue, const std::vector<std::string>* items, const std::string& unit = "",
             const PotardRange& mapping = PotardRange())
    {
        return Ptr(new VstParam(7, items != nullptr, "Cutoff", unit, defaultValue, VstFlag::kCanAutomate, items, 0,
                                mapping, &mNotifier));
    }
};

TEST_F(VstParamTest, ConstructionAndLimitedStartValue)
{
    auto param = Make(1.5f, nullptr, "Hz");
    const auto& info = param->getInfo();
    EXPECT_EQ(info.id, 7u);
    EXPECT_EQ(Utf8(info.title), "Cutoff");
    EXPECT_EQ(Utf8(info.shortTitle), "Cutoff");
    EXPECT_EQ(Utf8(info.units), "Hz");
    EXPECT_EQ(info.stepCount, 0);
    EXPECT_EQ(info.flags, 1);
    EXPECT_DOUBLE_EQ(info.defaultNormalizedValue, 1.5);
    EXPECT_DOUBLE_EQ(param->getNormalized(), 1.0);
    EXPECT_EQ(param->GetValue().GetFloat(), 1.0f); // the SDK value is the truth
    EXPECT_EQ(param->getPrecision(), 4);

    param->SetValue(ParamValue(1.5f), 1, NotifyMode::kNever); // silent host update: unlimited
    EXPECT_DOUBLE_EQ(param->getNormalized(), 1.5);
    param->SetValue(ParamValue(1.5f), 2, NotifyMode::kNever); // through setNormalized: limited
    EXPECT_DOUBLE_EQ(param->getNormalized(), 1.0);
}

TEST_F(VstParamTest, LongTitleAndUnitsShownToTheHost)
{
    const std::string longName(200, 'x');
    auto param = Ptr(new VstParam(1, false, longName, "s-ms", 0.5f, 1, nullptr, 0, PotardRange(), &mNotifier));
    EXPECT_EQ(Utf8(param->getInfo().title).size(), 127u);
    EXPECT_EQ(param->GetDisplayName().size(), 200u);
    EXPECT_EQ(Utf8(param->getInfo().units), "s");
    EXPECT_EQ(param->GetUnit(), "s-ms");
    EXPECT_EQ(VstParam::HostUnitText("ms-s (auto)"), "ms");
    EXPECT_EQ(VstParam::HostUnitText("ms"), "ms");
    param->SetDisplayName("");
    EXPECT_EQ(param->GetDisplayName(), "Undefined");
    EXPECT_EQ(Utf8(param->getInfo().title), "Undefined");
    param->SetDisplayName("Résonance");
    EXPECT_EQ(Utf8(param->getInfo().shortTitle), "Résonance");
}

TEST_F(VstParamTest, DiscreteTextsAndParsing)
{
    const std::vector<std::string> items{"Off", "On"};
    auto param = Make(0.0f, &items);
    EXPECT_EQ(param->getInfo().stepCount, 1);

    Steinberg::Vst::String128 text{};
    param->toString(0.4, text);
    EXPECT_EQ(Utf8(text), "Off");
    param->toString(1.0, text);
    EXPECT_EQ(Utf8(text), "On");

    Steinberg::Vst::ParamValue normalized = -1.0;
    const auto parse = [&](const std::string& input) {
        const std::u16string wide = Wide(input);
        return param->fromString(reinterpret_cast<const Steinberg::Vst::TChar*>(wide.c_str()), normalized);
    };
    EXPECT_TRUE(parse("On"));
    EXPECT_DOUBLE_EQ(normalized, 1.0);
    EXPECT_TRUE(parse("1"));
    EXPECT_DOUBLE_EQ(normalized, 1.0);
    EXPECT_TRUE(parse("0"));
    EXPECT_DOUBLE_EQ(normalized, 0.0);
    EXPECT_FALSE(parse("2"));
    EXPECT_FALSE(parse(""));
    EXPECT_FALSE(parse("-1")); // item numbers are never negative
    EXPECT_FALSE(parse("none"));
    EXPECT_FALSE(param->fromString(nullptr, normalized));
    EXPECT_DOUBLE_EQ(param->toPlain(0.6), 1.0);
    EXPECT_DOUBLE_EQ(param->toNormalized(1.9), 1.0);
}

TEST_F(VstParamTest, DiscreteTextsOutsideAscii)
{
    const std::vector<std::string> items{"Sägezahn", "Rechteck"};
    auto param = Make(0.0f, &items);
    const std::u16string wide = u"Sägezahn";
    Steinberg::Vst::ParamValue normalized = -1.0;
    EXPECT_TRUE(param->fromString(reinterpret_cast<const Steinberg::Vst::TChar*>(wide.c_str()), normalized));
    EXPECT_DOUBLE_EQ(normalized, 0.0);
    Steinberg::Vst::String128 text{};
    param->toString(0.0, text);
    EXPECT_EQ(Utf8(text), "Sägezahn");
}

TEST_F(VstParamTest, ContinuousTexts)
{
    auto param = Make(0.5f, nullptr, "", PotardRange(0.0f, 200.0f, std::string("linear")));
    struct Case {
        double normalized;
        const char* text;
    };
    for (const Case c : {Case{0.0025, "0.500"}, Case{0.02625, "5.25"}, Case{0.0625, "12.5"}, Case{0.75, "150"}}) {
        Steinberg::Vst::String128 text{};
        param->toString(c.normalized, text);
        EXPECT_EQ(Utf8(text), c.text) << c.normalized;
    }
    param->toString(0.5, nullptr); // no buffer: nothing happens

    Steinberg::Vst::ParamValue normalized = -1.0;
    const auto parse = [&](const std::string& input) {
        const std::u16string wide = Wide(input);
        return param->fromString(reinterpret_cast<const Steinberg::Vst::TChar*>(wide.c_str()), normalized);
    };
    EXPECT_TRUE(parse("50"));
    EXPECT_DOUBLE_EQ(normalized, 0.25);
    EXPECT_TRUE(parse("12,5")); // a comma reads as the decimal point
    EXPECT_DOUBLE_EQ(normalized, 0.0625);
    EXPECT_TRUE(parse("about 100 Hz")); // the number may start anywhere
    EXPECT_DOUBLE_EQ(normalized, 0.5);
    EXPECT_FALSE(parse("none"));
}

TEST_F(VstParamTest, TextsIgnoreTheProcessLocale)
{
    const Testing::ScopedCommaLocale comma;
    ASSERT_TRUE(comma.IsActive());
    auto param = Make(0.5f, nullptr, "", PotardRange(0.0f, 200.0f, std::string("linear")));
    Steinberg::Vst::String128 text{};
    param->toString(0.02625, text);
    EXPECT_EQ(Utf8(text), "5.25");
    Steinberg::Vst::ParamValue normalized = -1.0;
    const std::u16string wide = u"12.5";
    EXPECT_TRUE(param->fromString(reinterpret_cast<const Steinberg::Vst::TChar*>(wide.c_str()), normalized));
    EXPECT_DOUBLE_EQ(normalized, 0.0625);
}

TEST_F(VstParamTest, MappingConversions)
{
    auto param = Make(0.5f, nullptr, "", PotardRange(-10.0f, 10.0f, std::string("linear")));
    EXPECT_DOUBLE_EQ(param->toPlain(0.75), 5.0);
    EXPECT_DOUBLE_EQ(param->toNormalized(5.0), 0.75);
    param->SetMapping(PotardRange(0.0f, 100.0f, std::string("linear")));
    EXPECT_DOUBLE_EQ(param->toPlain(0.5), 50.0);
}

TEST_F(VstParamTest, ValueSetNotifiesListeners)
{
    RecordingListener listener;
    mNotifier.AddListener(7, &listener);
    auto param = Make(0.5f, nullptr);
    param->SetValue(ParamValue(0.25f), 0, NotifyMode::kIfChanged);
    ASSERT_EQ(listener.mReceived.size(), 1u);
    EXPECT_EQ(listener.mReceived[0].value, 0.25f);
    EXPECT_EQ(listener.mReceived[0].source, 0);
}

// ---- GuiParamController ----

class KnobController : public GuiParamController {
public:
    KnobController(IParamManager* manager, std::uint32_t id) : GuiParamController(manager, id) {}
    void OnParamChanged(const ParamValue& value, int source) override { mChanged.push_back({0, value.GetFloat(), source}); }
    void OnParamTransientChange(const ParamValue& value) override { mTransient.push_back(value.GetFloat()); }
    std::vector<Notification> mChanged;
    std::vector<float> mTransient;
};

TEST_F(ParameterClassesTest, GuiControllersHaveTheirOwnSources)
{
    ParamManagerDouble manager;
    auto first = std::make_unique<KnobController>(&manager, 3);
    KnobController second(&manager, 3);
    EXPECT_EQ(first->GetSource(), 12);
    EXPECT_EQ(second.GetSource(), 13);

    manager.mNotifier.Notify(3, ParamValue(0.5f), 12); // first's own change
    EXPECT_TRUE(first->mChanged.empty());
    EXPECT_EQ(second.mChanged.size(), 1u);
    manager.mNotifier.Notify(3, ParamValue(0.6f), 6);
    EXPECT_EQ(first->mTransient, (std::vector<float>{0.6f}));
    EXPECT_TRUE(first->mChanged.empty());
    first->ParamChangedNotification(4, ParamValue(0.1f), 2); // another id: ignored
    EXPECT_TRUE(first->mChanged.empty());

    first.reset();
    EXPECT_EQ(manager.mUnregisterCalls, 1);
    EXPECT_EQ(manager.mNotifier.GetListenerCount(3), 1u);
}

} // namespace
} // namespace Velbrin::WrapperLib
