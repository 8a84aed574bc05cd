#include "tools/qvhost/HostSequence.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace Velbrin::QvHost;

namespace {

HostReport RunOn(const std::string& path, std::string* output = nullptr)
{
    HostOptions options;
    options.modulePath = path;
    options.blockCount = 12;
    options.blockSize = 128;
    std::ostringstream out;
    HostReport report = RunHostSequence(options, out);
    if (output != nullptr)
        *output = out.str();
    return report;
}

} // namespace

TEST(HostSequence, BuiltBundleGoesThroughAWholeSession)
{
    std::string output;
    const HostReport report = RunOn(QV_VST3_BUNDLE, &output);
    ASSERT_TRUE(report.Succeeded()) << output;

    EXPECT_EQ(report.factoryVendor, "Velbrin");
    EXPECT_EQ(report.factoryFlags, 16);
    ASSERT_EQ(report.classes.size(), 2u);
    EXPECT_EQ(report.classes[0].name, "Quarvel Connect");
    EXPECT_EQ(report.classes[0].category, "Audio Module Class");
    EXPECT_EQ(report.classes[0].subCategories, "Instrument|Synth");
    EXPECT_EQ(report.classes[0].classId, "626C6556564153495175617250726F63"); // "bleVVASIQuarProc"
    EXPECT_EQ(report.classes[0].version, "3.1.1.1188");
    EXPECT_EQ(report.classes[0].sdkVersion, "VST 3.7.5");
    EXPECT_EQ(report.classes[0].flags, 0u);
    EXPECT_EQ(report.classes[1].category, "Plugin Compatibility Class");
    EXPECT_EQ(report.classes[1].subCategories, "Instrument|Synth");
    EXPECT_EQ(report.classes[1].classId, "4AFD4B6A35D7C240A5C31414FB7D15E6");
    EXPECT_EQ(report.compatibilityJson,
              R"([{"New": "56656C62415649535175617250726F63","Old": ["565354517561727175617276656C2063"],},])");

    EXPECT_TRUE(report.singleComponent);
    ASSERT_EQ(report.buses.size(), 2u);
    EXPECT_EQ(report.buses[0].name, "Stereo Out");
    EXPECT_TRUE(report.buses[0].audio);
    EXPECT_FALSE(report.buses[0].input);
    EXPECT_EQ(report.buses[0].channels, 2);
    EXPECT_EQ(report.buses[1].name, "Midi In");
    EXPECT_FALSE(report.buses[1].audio);
    EXPECT_TRUE(report.buses[1].input);
    EXPECT_EQ(report.buses[1].channels, 16);

    // The Quarvel's description: its host-visible parameters, the built-in controls
    // and the 2080 MIDI-controller helpers; the host edits those it may automate.
    EXPECT_GT(report.parameters.size(), 2080u + 100u);
    int editable = 0;
    for (const HostParamInfo& parameter : report.parameters) {
        if ((parameter.flags & 1) != 0 && (parameter.flags & 2) == 0)
            ++editable;
    }
    EXPECT_GT(editable, 100);
    EXPECT_EQ(report.editedParameters, editable);
    EXPECT_EQ(report.processedBlocks, 12 + 2);
    EXPECT_GT(report.eventsSent, 0);
    EXPECT_GT(report.stateSize, 0);
    EXPECT_TRUE(report.stateRoundTripIdentical);
    // The performance controls the host automates are not kept in the state.
    EXPECT_GT(report.parametersOutsideState, 0);
    EXPECT_LT(report.parametersOutsideState, editable);

    // Nothing of the plug-in outlives the session.
    EXPECT_EQ(report.threadsAfter, report.threadsBefore);
    EXPECT_FALSE(report.moduleStillMapped);
    EXPECT_NE(output.find("Result: OK"), std::string::npos);
}

TEST(HostSequence, RepeatedSessionsInOneProcess)
{
    for (int i = 0; i < 3; ++i) {
        std::string output;
        ASSERT_TRUE(RunOn(QV_VST3_MODULE, &output).Succeeded()) << output;
    }
}

TEST(HostSequence, ModulesAHostCannotUseAreReported)
{
    const struct {
        std::string path;
        std::string failure;
    } cases[] = {
        {"/nonexistent/quarveleditor_vst3.vst3", "load: no shared object at /nonexistent/quarveleditor_vst3.vst3/"},
        // A real shared object without the VST3 entry points.
        {"/lib/x86_64-linux-gnu/libz.so.1", "load: the module exports no ModuleEntry"},
        // Not a shared object at all.
        {"/etc/hostname", "load: dlopen failed"},
    };
    for (const auto& c : cases) {
        std::string output;
        const HostReport report = RunOn(c.path, &output);
        ASSERT_FALSE(report.Succeeded()) << c.path;
        EXPECT_EQ(report.failures.front().rfind(c.failure, 0), 0u) << report.failures.front();
        EXPECT_NE(output.find("FAIL: "), std::string::npos);
        EXPECT_EQ(output.find("Result: OK"), std::string::npos);
    }
}
