// The Quarvel's own parameter description, as installed under resources/, read by the
// content loader and turned into parameters.
#include "ContentLoaderFixture.h"

#include "wrapperlib/src/Params/InternalParam.h"
#include "wrapperlib/src/Params/ParamIds.h"
#include "wrapperlib/src/Params/ParamNamesFile.h"
#include "wrapperlib/src/Params/ParameterNotifier.h"
#include "wrapperlib/src/Params/VstParam.h"

#include "basictools/ParsedXMLDocument.h"

#include <cmath>
#include <set>

namespace Velbrin::Testing {
namespace {

const std::string kDescriptionPath =
    std::string(QV_SOURCE_DIR) + "/resources/quarveleditor_vst3/resources/quarveleditor_vst3.xml";

class QuarvelDescriptionTest : public ContentLoaderFixture {
protected:
    void SetUp() override
    {
        ContentLoaderFixture::SetUp();
        // A file is read once per process: each test reads its own copy.
        ASSERT_EQ(LoadText(ReadFile(kDescriptionPath), kMainInstrumentKey, true, {"Borvik 49"}),
                  MultiThreadLoader::kRead)
            << AllLog();
    }
};

std::size_t CountParamNodes()
{
    const std::string text = ReadFile(kDescriptionPath);
    std::size_t count = 0;
    for (std::size_t at = text.find("<param "); at != std::string::npos; at = text.find("<param ", at + 1))
        ++count;
    return count;
}

TEST_F(QuarvelDescriptionTest, LoadsWithoutErrorsAndHasEveryParameter)
{
    EXPECT_EQ(CountLog("| error"), 0u) << AllLog();
    const InstrumentParamDesc& desc = Desc();
    EXPECT_EQ(desc.mVstParamDescriptors.size() + desc.mInternalParamDescriptors.size(),
              CountParamNodes() + ContentLoader::kNbReservedVstParamsWithMidiHelpers +
                  ContentLoader::kNbBuiltInInternalParams);
    EXPECT_FALSE(desc.GetGeneratedVersion().empty());
    EXPECT_NE(desc.mFirstMIDIHelper, kNoParamId);
    ASSERT_EQ(ProcessorDescriptors::GetInstance()->GetDescriptors().size(), 1u);
    EXPECT_TRUE(ProcessorDescriptors::GetInstance()->GetDescriptors()[0].mIsMain);
    for (const char* name : {"VST3_CtrlAllNotesOff", "VST3_CtrlAllSoundsOff", "CPU", "MIDI Channel", "MIDI Assign"})
        EXPECT_NE(Find(name), nullptr) << name;
}

TEST_F(QuarvelDescriptionTest, EveryDescriptorIsConsistent)
{
    const InstrumentParamDesc& desc = Desc();
    std::set<std::string> names;
    const auto check = [&](const ParamDescriptor& d, bool hostVisible) {
        SCOPED_TRACE(d.mName);
        EXPECT_FALSE(d.mName.empty());
        EXPECT_TRUE(names.insert(d.mName).second);
        EXPECT_FALSE(d.mDisplayName.empty());
        if (!hostVisible) {
            EXPECT_TRUE(d.mVstFlags == 0 || d.mVstFlags == VstFlag::kIsReadOnly);
        }
        if (d.mTransmission != Transmission::kNotTransmitted) {
            EXPECT_EQ(d.mProcessorIndex, 0);
            EXPECT_FALSE(d.mProcessorParamName.empty());
        }
        if (d.mIsDiscrete) {
            ASSERT_NE(d.mItemList, nullptr);
            EXPECT_GT(d.GetNbItems(), 0u);
            // Items that reach the processor carry one value per text.
            if (d.mTransmission != Transmission::kNotTransmitted && !d.mItemList->mProcessorValues.empty()) {
                EXPECT_EQ(d.mItemList->mProcessorValues.size(), d.mItemList->mTexts.size());
            }
        }
        if (d.mDefaultValue.IsFloat()) {
            const float value = d.mDefaultValue.GetFloat();
            EXPECT_TRUE(std::isfinite(value));
            // Outside [0, 1] only -1: "no value yet" of the MIDI-CC helpers, "no parameter" of ids.
            EXPECT_TRUE((value >= 0.0f && value <= 1.0f) || value == -1.0f) << value;
        }
    };
    for (const ParamDescriptor& d : desc.mVstParamDescriptors)
        check(d, true);
    for (const ParamDescriptor& d : desc.mInternalParamDescriptors)
        check(d, false);
}

TEST_F(QuarvelDescriptionTest, EveryParameterCanBeBuiltAndShownToTheHost)
{
    const InstrumentParamDesc& desc = Desc();
    ParameterNotifier notifier;
    std::size_t index = 0;
    for (const ParamDescriptor& d : desc.mVstParamDescriptors) {
        SCOPED_TRACE(d.mName);
        const std::vector<std::string>* items = d.mItemList ? &d.mItemList->mTexts : nullptr;
        auto* param = new VstParam(static_cast<std::uint32_t>(index++), d.mIsDiscrete, d.mDisplayName, d.mUnit,
                                   d.GetDefaultFloat(), d.mVstFlags, items, 0, d.mMapping, &notifier);
        Steinberg::Vst::String128 text{};
        param->toString(param->getNormalized(), text);
        Steinberg::Vst::ParamValue back = -1.0;
        if (d.mIsDiscrete || d.mVstFlags != VstFlag::kMidiCCHelper) {
            ASSERT_NE(text[0], 0);
            EXPECT_TRUE(param->fromString(text, back));
            if (d.mIsDiscrete) {
                EXPECT_DOUBLE_EQ(back, param->toNormalized(param->toPlain(param->getNormalized())));
            }
        }
        param->release();
    }
    std::uint32_t internalIndex = 0;
    for (const ParamDescriptor& d : desc.mInternalParamDescriptors) {
        InternalParam param(InternalParamIds::MakeInternalId(internalIndex++), d.mDisplayName, d.mIsDiscrete,
                            d.mItemList ? &d.mItemList->mTexts : nullptr, d.mUnit, d.GetDefaultFloat(), &notifier);
        param.InitValue(d.mDefaultValue);
        EXPECT_EQ(param.GetValue(), d.mDefaultValue) << d.mName;
    }
}

TEST_F(QuarvelDescriptionTest, ParamNamesFileParsesBack)
{
    const auto path = mFolder.Path() / "quarveleditor_vst3_ParamNames.xml";
    ASSERT_TRUE(WriteParamNamesXml(path, kMainInstrumentKey));
    const auto parsed = ParseXMLString(ReadFile(path));
    std::size_t count = 0;
    for (const XMLNode* section :
         {parsed->GetRootNode()->first_node("vst"), parsed->GetRootNode()->first_node("internal")}) {
        for (const XMLNode* p = section->first_node("param"); p; p = p->next_sibling("param"))
            ++count;
    }
    std::size_t expected = Desc().mInternalParamDescriptors.size();
    for (const ParamDescriptor& d : Desc().mVstParamDescriptors)
        expected += d.mVstFlags == VstFlag::kMidiCCHelper ? 0 : 1;
    EXPECT_EQ(count, expected);
}

} // namespace
} // namespace Velbrin::Testing
