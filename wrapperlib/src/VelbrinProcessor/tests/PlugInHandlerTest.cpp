#include "ProcessingTestSupport.h"

#include "basictools/CException.h"
#include "wrapperlib/src/VelbrinProcessor/MultiPlugInHandler.h"
#include "wrapperlib/src/VelbrinProcessor/PlugInHandler.h"
#include "wrapperlib/src/VelbrinProcessor/PrePlugInHandler.h"
#include "wrapperlib/src/VelbrinProcessor/ScopedFlushDenormals.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace Velbrin::WrapperLib::Testing
{
namespace
{

// A processing record over stereo buffers of a block size.
struct Record
{
    explicit Record(std::uint32_t samples) : mChannels(2, std::vector<float>(samples, 0.0f))
    {
        mPointers = {mChannels[0].data(), mChannels[1].data()};
        mData.mOutputs = mPointers.data();
        mData.mOutputChannelCount = 2;
        mData.mSampleCount = samples;
        mData.mContextV3.mContext.mSampleRate = 44100.0f;
        mData.mParameters = mPackets.data();
    }
    void AddPacket(std::uint32_t index, float value)
    {
        mPackets[mData.mParameterCount++] = ParameterPacket{index, 0, value};
    }
    std::vector<std::vector<float>> mChannels;
    std::vector<float*> mPointers;
    std::vector<ParameterPacket> mPackets = std::vector<ParameterPacket>(16);
    VelbrinProcessData mData{};
};

std::unique_ptr<PlugInHandler> Initialised(ConfiguredFactory& factory, std::uint32_t offset = 0)
{
    auto handler = std::make_unique<PlugInHandler>("Engine", &factory);
    EXPECT_TRUE(handler->Init(offset, false));
    const float rate = 44100.0f;
    EXPECT_TRUE(handler->SetUpProcessing(&rate));
    return handler;
}

TEST(PlugInHandler, InitBuildsTablesAndCopiesTheInformationRecord)
{
    TestProcessorConfig config;
    config.mFeedbacks = 2;
    config.mValueCounts = {0, 3, 0};
    ConfiguredFactory factory(config);
    PlugInHandler handler("Engine", &factory);
    ASSERT_TRUE(handler.Initialize(false));
    EXPECT_EQ(handler.GetNameToIdMap().at("Beta"), 1u);
    EXPECT_EQ(handler.GetParameterInfoMap(EngineRouting::Processor).at(1).mValueCount, 3u);
    EXPECT_FALSE(handler.IsAllContinuous());
    EXPECT_EQ(handler.GetInfo().mVersion, 7u);
    EXPECT_EQ(handler.GetInfo().mParameterNumber, 3u);
    EXPECT_EQ(handler.GetInfo().mAuxBufferCount, 2u);
    EXPECT_EQ(handler.GetStreamCount(), 2u);
    ASSERT_NE(handler.GetStreamBuffers(), nullptr);
    EXPECT_EQ(handler.GetStreamBuffers()[1][4095], 0.0f);
    EXPECT_EQ(factory.mJournal.Count("Initialize"), 1u);
}

TEST(PlugInHandler, HandlerWithoutFactoryHasAZeroRecordAndRefusesToInitialise)
{
    LogCapture log({"process"});
    PlugInHandler handler("Nothing", nullptr);
    EXPECT_EQ(handler.GetInfo().mOutputChannelCount, 0u);
    EXPECT_EQ(handler.GetInfo().mBufferSize, 0u);
    EXPECT_FALSE(handler.Initialize(false));
    EXPECT_TRUE(log.Contains("Processor has not been initialized"));
    EXPECT_FALSE(handler.SetParameterValue(FloatDescriptor("x", "x", 0), 1.0f));
}

TEST(PlugInHandler, VersionOneProcessorRunsWithoutRebufferizer)
{
    ProcessorJournal journal;
    TestFactory factory([&journal] { return new TestProcessorV1(journal); });
    PlugInHandler handler("V1", &factory);
    ASSERT_TRUE(handler.Initialize(false));
    EXPECT_EQ(handler.GetVersion(), 0u);
    EXPECT_EQ(handler.GetInfo().mParameterNumber, 2u);
    const float rate = 48000.0f;
    EXPECT_TRUE(handler.SetUpProcessing(&rate));
    Record record(100);
    EXPECT_TRUE(handler.Process(record.mData));
    EXPECT_EQ(journal.Count("Process"), 1u);
    EXPECT_FALSE(handler.GetRebufferizer().HasBuffers());
}

TEST(PlugInHandler, VersionTwoProcessorIsCalledOncePerHostBlockWithoutChangeBrackets)
{
    ProcessorJournal journal;
    TestFactory factory([&journal] { return new TestProcessorV2(journal); });
    PlugInHandler handler("V2", &factory);
    ASSERT_TRUE(handler.Initialize(false));
    EXPECT_EQ(handler.GetVersion(), 2u);
    Record record(300);
    EXPECT_TRUE(handler.Process(record.mData));
    EXPECT_EQ(journal.Count("Process"), 1u);
    EXPECT_EQ(journal.mBlockSizes, std::vector<std::uint32_t>{300});
    EXPECT_EQ(journal.Count("Begin"), 0u);
}

TEST(PlugInHandler, InterfaceVersionSelectsTheProcessingOperation)
{
    const std::vector<std::pair<std::uint32_t, std::string>> cases{
        {3, "ProcessV3"}, {4, "ProcessV4"}, {5, "ProcessV4"}, {6, "ProcessV6"}, {7, "ProcessV6"}};
    for (const auto& [version, operation] : cases)
    {
        TestProcessorConfig config;
        config.mVersion = version;
        ConfiguredFactory factory(config);
        auto handler = Initialised(factory);
        Record record(88);
        EXPECT_TRUE(handler->Process(record.mData)) << version;
        EXPECT_EQ(factory.mJournal.Count(operation), 2u) << version;
        EXPECT_EQ(factory.mJournal.Count("Begin"), 2u) << version;
        EXPECT_EQ(factory.mJournal.mBlockSizes, (std::vector<std::uint32_t>{44, 44})) << version;
    }
}

TEST(PlugInHandler, InitForcedToVersionOneReadsTheFirstRecordOnly)
{
    TestProcessorConfig config;
    config.mFeedbacks = 1;
    ConfiguredFactory factory(config);
    PlugInHandler handler("Engine", &factory);
    ASSERT_TRUE(handler.Initialize(true));
    EXPECT_EQ(handler.GetVersion(), 0u);
    EXPECT_EQ(handler.GetInfo().mOutputChannelCount, 2u);
    EXPECT_EQ(handler.GetInfo().mAuxBufferCount, 0u);
    EXPECT_EQ(handler.GetInfo().mBufferSize, 0u);
}

TEST(PlugInHandler, DuplicateNamesThrowAfterLoggingEachDuplicateIdsOnlyLog)
{
    LogCapture log({"process"});
    TestProcessorConfig names;
    names.mNames = {"A", "B", "A", "B"};
    ConfiguredFactory nameFactory(names);
    PlugInHandler nameHandler("Engine", &nameFactory);
    try
    {
        nameHandler.Initialize(false);
        FAIL() << "no exception";
    }
    catch (const CException& exception)
    {
        EXPECT_NE(std::string(exception.what()).find("[PluginHandler] Duplicate param name found in processor during "
                                                     "initialisation(Velbrin::WrapperLib::PlugInHandler::Init:"),
                  std::string::npos)
            << exception.what();
    }
    EXPECT_EQ(log.CountContaining("Duplicate param name: "), 2u);
    EXPECT_TRUE(log.Contains("Duplicate param name: A, idx: 2, paramId:2"));
    EXPECT_FALSE(nameHandler.IsInitialised());

    TestProcessorConfig ids;
    ids.mIds = {5, 5, 6};
    ConfiguredFactory idFactory(ids);
    PlugInHandler idHandler("Engine", &idFactory);
    EXPECT_TRUE(idHandler.Initialize(false));
    EXPECT_TRUE(log.Contains("Duplicate param id: 5 for param: Beta, idx: 1"));
}

TEST(PlugInHandler, ProcessorWithoutParametersLogsTheAssertionAndInitialises)
{
    LogCapture log({"process"});
    TestProcessorConfig config;
    config.mNames.clear();
    ConfiguredFactory factory(config);
    PlugInHandler handler("Empty", &factory);
    EXPECT_TRUE(handler.Initialize(false));
    EXPECT_TRUE(log.Contains("assert fail  => inProcessor.GetInfo().mParameterNumber != 0\nat file : "));
    EXPECT_TRUE(log.Contains("ERROR : inProcessor.GetInfo().mParameterNumber empty !"));
}

TEST(PlugInHandler, BlockSizeOf4096IsRefusedAnd4095Accepted)
{
    LogCapture log({"process"});
    TestProcessorConfig config;
    config.mBufferSizeAnswer = 4096;
    ConfiguredFactory refused(config);
    PlugInHandler tooLarge("Engine", &refused);
    ASSERT_TRUE(tooLarge.Initialize(false));
    const float rate = 44100.0f;
    EXPECT_FALSE(tooLarge.SetUpProcessing(&rate));
    EXPECT_TRUE(log.Contains("New buffer size (4096) is bigger than max allowed (4096)"));

    config.mBufferSizeAnswer = 4095;
    ConfiguredFactory accepted(config);
    PlugInHandler largest("Engine", &accepted);
    ASSERT_TRUE(largest.Initialize(false));
    EXPECT_TRUE(largest.SetUpProcessing(&rate));
    EXPECT_EQ(largest.GetRebufferizer().GetBlockSize(), 4095u);
    // Version 6 and later: the new size is written back into the processor's record.
    EXPECT_EQ(largest.GetInfo().mBufferSize, 4095u);
    auto* processor = dynamic_cast<Processor::IProcessor_V6*>(largest.GetProcessor());
    ASSERT_NE(processor, nullptr);
    EXPECT_EQ(processor->mInfoV5->mBufferSize, 4095u);
    EXPECT_TRUE(log.Contains("Changed rebufferized buffer size to 4095 samples"));
}

TEST(PlugInHandler, SetUpBeforeInitialisationFails)
{
    LogCapture log({"init"});
    ConfiguredFactory factory;
    PlugInHandler handler("Engine", &factory);
    const float rate = 44100.0f;
    EXPECT_FALSE(handler.SetUpProcessing(&rate));
    EXPECT_TRUE(log.Contains("PlugInHandler : audio engine not yet initialized"));
}

TEST(PlugInHandler, FixedHostBufferSizeMismatchIsAStandaloneError)
{
    LogCapture log({"process"});
    ConfiguredFactory factory;
    auto handler = Initialised(factory);
    EXPECT_TRUE(handler->SetFixedBufferSize(256u));
    Record record(128);
    EXPECT_FALSE(handler->Process(record.mData));
    EXPECT_TRUE(log.Contains("Standalone error: called setUpProcessing with a buffer size of 256, but called process "
                             "with a buffer size of 128."));
    EXPECT_EQ(factory.mJournal.Count("ProcessV6"), 0u);
    EXPECT_FALSE(handler->SetFixedBufferSize(4096u));
    EXPECT_FALSE(handler->GetRebufferizer().GetFixedBlockSize().has_value());
}

TEST(PlugInHandler, MissingOutputChannelIsLoggedThroughTheProcessorsHandler)
{
    LogCapture log({"external"});
    ConfiguredFactory factory;
    auto handler = Initialised(factory);
    Record record(64);
    record.mPointers[1] = nullptr;
    EXPECT_FALSE(handler->Process(record.mData));
    EXPECT_TRUE(log.Contains("Output channel 1 empty (2 should have been allocated)"));
    EXPECT_EQ(log.LevelOf("Output channel 1 empty"), "error");
    record.mData.mOutputs = nullptr;
    EXPECT_FALSE(handler->Process(record.mData));
    EXPECT_TRUE(log.Contains("Ctor failed or no output channel"));
}

TEST(PlugInHandler, ProcessorLogKindsMapToLevels)
{
    LogCapture log({"external"});
    ConfiguredFactory factory;
    PlugInHandler handler("Engine", &factory);
    handler.Log("kind one", 1);
    handler.Log("kind two", 2);
    handler.Log("kind seven", 7);
    handler.Log(nullptr, 2);
    EXPECT_EQ(log.LevelOf("kind one"), "warning");
    EXPECT_EQ(log.LevelOf("kind two"), "error");
    EXPECT_EQ(log.LevelOf("kind seven"), "notice");
}

TEST(PlugInHandler, UnsetPacketIsLoggedAndSkippedOthersStillSent)
{
    LogCapture log({"process"});
    ConfiguredFactory factory;
    auto handler = Initialised(factory);
    Record record(44);
    record.AddPacket(Processor::kUnsetParameterIndex, 0.5f);
    record.AddPacket(2, 0.75f);
    ASSERT_TRUE(handler->Process(record.mData));
    EXPECT_TRUE(log.Contains("Trying to send param id -1 to engine"));
    ASSERT_FALSE(factory.mJournal.mSetValues.empty());
    EXPECT_EQ(factory.mJournal.mSetValues.back(), (std::pair<std::uint32_t, float>{2, 0.75f}));
}

TEST(PlugInHandler, OutputPacketsCarryTheIdOffset)
{
    TestProcessorConfig config;
    config.mOutputPackets = {ParameterPacket{3, 0, 0.5f}};
    ConfiguredFactory factory(config);
    PrePlugInHandler handler("Pre", &factory, 640);
    ASSERT_TRUE(handler.Initialize(false));
    EXPECT_EQ(handler.GetNameToIdMap().at("Alpha"), 640u);
    const float rate = 44100.0f;
    ASSERT_TRUE(handler.SetUpProcessing(&rate));
    Record record(44);
    EXPECT_FALSE(handler.Process(record.mData));
    ASSERT_TRUE(handler.PreProcess(record.mData));
    ASSERT_EQ(record.mData.mOutputParameterCount, 1);
    EXPECT_EQ(record.mData.mOutputParameters[0].mIndex, 643u);
    // Ids below the offset are not the pre-processor's.
    float value = 0.0f;
    EXPECT_FALSE(handler.GetParameterValue(3, &value));
    EXPECT_TRUE(handler.GetParameterValue(641, &value));
}

TEST(PlugInHandler, MidiOutputFlagKeepsTheOutputEventsUnread)
{
    for (const std::uint8_t flag : {0, 1})
    {
        TestProcessorConfig config;
        config.mAuxFlag = flag;
        ConfiguredFactory factory(config);
        auto handler = Initialised(factory);
        Record record(44);
        ASSERT_TRUE(handler->Process(record.mData));
        EXPECT_EQ(factory.mJournal.Count("GetOutputEvents"), flag == 0 ? 1u : 0u);
    }
}

TEST(PlugInHandler, DenormalsAreFlushedInsideTheBlockOnlyAndModeRestored)
{
    ConfiguredFactory factory;
    auto handler = Initialised(factory);
    const unsigned before = ScopedFlushDenormals::CurrentMode();
    Record record(44);
    ASSERT_TRUE(handler->Process(record.mData));
    const unsigned flags = ScopedFlushDenormals::kFlushToZero | ScopedFlushDenormals::kDenormalsAreZero;
    EXPECT_EQ(factory.mJournal.mLastCsr & flags, flags);
    EXPECT_EQ(ScopedFlushDenormals::CurrentMode(), before);
}

TEST(PlugInHandler, DiscreteValuesScaleToAndFromTheProcessor)
{
    ProcessingParamDescriptor descriptor = FloatDescriptor("Wave", "Wave", 0);
    descriptor.mDiscrete = true;
    descriptor.mItemCount = 5;
    descriptor.mProcessorValues = {0, 1, 2, 3, 4};
    float out = 0.0f;
    for (const float x : {0.999f, 1.0f})
    {
        ASSERT_TRUE(PlugInHandler::ScaleParamValueToIProcessor(descriptor, x, 0, out));
        EXPECT_FLOAT_EQ(out, 1.0f) << x;
    }
    ASSERT_TRUE(PlugInHandler::ScaleParamValueToIProcessor(descriptor, 0.5f, 9, out));
    EXPECT_FLOAT_EQ(out, 2.0f / 8.0f);
    EXPECT_FLOAT_EQ(PlugInHandler::ScaleIProcessorValueToParam(descriptor, 1.0f, 0), 1.0f);

    // Given processor values: item 1 sends 7 of 8 processor values.
    descriptor.mAutomaticProcessorValues = false;
    descriptor.mProcessorValues = {2, 7, 3, 0, 5};
    ASSERT_TRUE(PlugInHandler::ScaleParamValueToIProcessor(descriptor, 0.3f, 8, out));
    EXPECT_FLOAT_EQ(out, 7.0f / 7.0f);
    EXPECT_FLOAT_EQ(PlugInHandler::ScaleIProcessorValueToParam(descriptor, 1.0f, 8), 0.25f);

    LogCapture log({"parameters"});
    EXPECT_FLOAT_EQ(PlugInHandler::ScaleIProcessorValueToParam(descriptor, 0.2f, 8), 0.0f);
    EXPECT_TRUE(log.Contains("wrong value to map\n[LOG] ## inDesc.mName = Wave"));
    EXPECT_FALSE(PlugInHandler::ScaleParamValueToIProcessor(descriptor, 0.9f, 3, out));
    EXPECT_TRUE(log.Contains("[LOG] ## inProcessorValueNb = 3"));
    // A continuous descriptor passes the value through.
    EXPECT_FLOAT_EQ(PlugInHandler::ScaleIProcessorValueToParam(FloatDescriptor("c", "c"), 0.3f, 0), 0.3f);
}

TEST(PlugInHandler, CreateParameterPacketNeedsAnInitialisedHandlerAndAKnownId)
{
    LogCapture log({"internal"});
    ConfiguredFactory factory;
    PlugInHandler handler("Engine", &factory);
    ParameterPacket packet;
    EXPECT_FALSE(handler.CreateParameterPacket(FloatDescriptor("Gain", "Beta", 1), 0.5f, packet));
    EXPECT_TRUE(log.Contains(" The Pluginhandler is not initialized "));
    ASSERT_TRUE(handler.Initialize(false));
    EXPECT_FALSE(handler.CreateParameterPacket(FloatDescriptor("Gain", "Beta", 9), 0.5f, packet));
    EXPECT_TRUE(log.Contains("processor param id 9 (Gain) not found on audio engine"));
    ASSERT_TRUE(handler.CreateParameterPacket(FloatDescriptor("Gain", "Beta", 1), 0.5f, packet));
    EXPECT_EQ(packet, (ParameterPacket{1, 0, 0.5f}));
}

TEST(PlugInHandler, RefusedTerminateKeepsItInitialisedButNotProcessing)
{
    LogCapture log({"process"});
    TestProcessorConfig config;
    config.mTerminateResult = false;
    ConfiguredFactory factory(config);
    auto handler = Initialised(factory);
    EXPECT_FALSE(handler->Terminate());
    EXPECT_TRUE(handler->IsInitialised());
    Record record(44);
    EXPECT_FALSE(handler->Process(record.mData));
    factory.mConfig.mTerminateResult = true;
    ASSERT_TRUE(handler->Init(0, false));
    const float rate = 44100.0f;
    ASSERT_TRUE(handler->SetUpProcessing(&rate));
    EXPECT_TRUE(handler->Process(record.mData));

    PlugInHandler fresh("Fresh", &factory);
    EXPECT_FALSE(fresh.Terminate());
    EXPECT_TRUE(log.Contains("ERROR : Handler is not initialized, always call initialize first"));
}

TEST(PlugInHandler, DumpDataWritesTheBytesToATimeNamedFile)
{
    TempFolder folder;
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    ConfiguredFactory factory;
    PlugInHandler handler("Engine", &factory);
    const std::string bytes("\x01\x02\x00\xff", 4);
    handler.DumpData(bytes.data(), bytes.size());
    std::filesystem::current_path(previous);
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u);
    const std::string name = files[0].filename().string();
    EXPECT_EQ(files[0].extension(), ".dumplog");
    EXPECT_EQ(name.find(' '), std::string::npos);
    std::ifstream file(files[0], std::ios::binary);
    const std::string read((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(read, bytes);
}

TEST(MultiPlugInHandler, PreProcessorValuesWaitForAPreHandlerAndArriveInOrder)
{
    ConfiguredFactory mainFactory;
    ConfiguredFactory preFactory(TestProcessorConfig{}, "Pre");
    MultiPlugInHandler multi("Main", &mainFactory);
    ASSERT_TRUE(multi.Initialize(false));
    EXPECT_FALSE(multi.HasPreProcessor());

    ProcessingParamDescriptor pre = FloatDescriptor("PreGain", "Alpha", 3);
    pre.mRouting = EngineRouting::PreProcessor;
    EXPECT_TRUE(multi.SetParameterValue(pre, 0.25f));
    pre.mProcessorParamId = 4;
    EXPECT_TRUE(multi.SetParameterValue(pre, 0.5f));
    const std::uint8_t bytes[3] = {1, 2, 3};
    std::uint32_t size = 3;
    EXPECT_TRUE(multi.SetParameterData(5, bytes, &size));
    EXPECT_EQ(multi.GetPendingValueCount(), 2u);
    EXPECT_EQ(multi.GetPendingDataCount(), 1u);
    EXPECT_TRUE(multi.GetParameterInfoMap(EngineRouting::PreProcessor).empty());

    PrePlugInHandler preHandler("Pre", &preFactory, 3);
    ASSERT_TRUE(preHandler.Initialize(false));
    multi.SetPreProcessorHandler(&preHandler);
    EXPECT_TRUE(multi.HasPreProcessor());
    EXPECT_EQ(multi.GetPendingValueCount(), 0u);
    ASSERT_EQ(preFactory.mJournal.mSetValues.size(), 2u);
    EXPECT_EQ(preFactory.mJournal.mSetValues[0], (std::pair<std::uint32_t, float>{0, 0.25f}));
    EXPECT_EQ(preFactory.mJournal.mSetValues[1], (std::pair<std::uint32_t, float>{1, 0.5f}));
    EXPECT_EQ(preFactory.mJournal.mDataIds, std::vector<std::uint32_t>{2});
    EXPECT_EQ(multi.GetParameterInfoMap(EngineRouting::PreProcessor).size(), 3u);
}

TEST(MultiPlugInHandler, InitialiseGivesThePreHandlerTheMainTableSizeAsOffset)
{
    ConfiguredFactory mainFactory;
    ConfiguredFactory preFactory(TestProcessorConfig{}, "Pre");
    MultiPlugInHandler multi("Main", &mainFactory);
    PrePlugInHandler preHandler("Pre", &preFactory);
    multi.SetPreProcessorHandler(&preHandler);
    ASSERT_TRUE(multi.Initialize(false));
    EXPECT_EQ(preHandler.GetOffset(), 3u);
    EXPECT_EQ(multi.FindPreProcessorParamId("Beta"), std::optional<std::uint32_t>(4));
    // Packets below the main table's size go to the main processor, the rest to the pre-processor.
    EXPECT_TRUE(multi.SetParameterPacket(ParameterPacket{1, 0, 0.1f}));
    EXPECT_TRUE(multi.SetParameterPacket(ParameterPacket{5, 0, 0.2f}));
    EXPECT_EQ(mainFactory.mJournal.mSetValues.back(), (std::pair<std::uint32_t, float>{1, 0.1f}));
    EXPECT_EQ(preFactory.mJournal.mSetValues.back(), (std::pair<std::uint32_t, float>{2, 0.2f}));
    // A shared parameter goes to both processors.
    ProcessingParamDescriptor shared = FloatDescriptor("Shared", "Gamma", 2);
    shared.mRouting = EngineRouting::Shared;
    shared.mPreProcessorParamId = 5;
    EXPECT_TRUE(multi.SetParameterValue(shared, 0.9f));
    EXPECT_EQ(mainFactory.mJournal.mSetValues.back(), (std::pair<std::uint32_t, float>{2, 0.9f}));
    EXPECT_EQ(preFactory.mJournal.mSetValues.back(), (std::pair<std::uint32_t, float>{2, 0.9f}));
    EXPECT_TRUE(multi.Terminate());
}

} // namespace
} // namespace Velbrin::WrapperLib::Testing
