#pragma once
// The controller tests' fixture: an initialised base controller (see ControllerHarness.h)
// with the host it talks to, a log that the tests can read, listeners that record what
// they hear, and the look-ups that pick parameters from the descriptors.
#include "wrapperlib/src/VST3/tests/ControllerHarness.h"

#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/ItemList.h"
#include "wrapperlib/src/Params/ParamIds.h"

#include "basictools/CLog.h"
#include "basictools/tests/LogTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <vector>

namespace Velbrin::WrapperLib::Testing {

// Collects the log's lines while it lives (the log writes to the console as well).
class LogCapture : public Velbrin::Testing::CollectingSink {
public:
    explicit LogCapture(const std::string& channels)
    {
        mPath = std::filesystem::temp_directory_path() / ("qv-log-" + std::to_string(::getpid()) + ".conf");
        std::ofstream(mPath) << "LogInRelease 1\nLogOutputColors 0\n" << channels;
        CLog* log = CSingleton<CLog>::GetInstance();
        {
            std::lock_guard lock(log->GetConfigMutex());
            log->InitLog(mPath.string(), "", true);
        }
        log->SetOutput(this);
    }
    ~LogCapture() override
    {
        CSingleton<CLog>::GetInstance()->SetOutput(nullptr);
        std::error_code error;
        std::filesystem::remove(mPath, error);
    }
    bool Contains(const std::string& text)
    {
        for (const std::string& line : Lines()) {
            if (line.find(text) != std::string::npos)
                return true;
        }
        return false;
    }
    std::size_t Count(const std::string& text)
    {
        std::size_t count = 0;
        for (const std::string& line : Lines())
            count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

private:
    std::filesystem::path mPath;
};

// Records every change it is told of.
class RecordingListener : public IParamListener {
public:
    struct Heard {
        std::uint32_t mId;
        ParamValue mValue;
        int mSource;
    };
    void ParamChangedNotification(std::uint32_t id, const ParamValue& value, int source) override
    {
        mHeard.push_back({id, value, source});
    }
    std::vector<Heard> mHeard;
};

// The slot-0 id of a parameter name (bit 31 for an internal one); -1 when unknown.
inline std::uint32_t IdOf(const std::string& name, std::uint32_t slot = 0)
{
    const auto id = FindSlotParamIdByName(kMainInstrumentKey, slot, name);
    return id ? *id : kNoParamId;
}

// The first host-visible parameter that the host may automate and that satisfies the test.
inline std::uint32_t FindHostParam(const std::function<bool(const ParamDescriptor&)>& test)
{
    std::uint32_t index = 0;
    for (const ParamDescriptor& descriptor : QuarvelDescriptors().mVstParamDescriptors) {
        if (descriptor.CanAutomate() && (descriptor.mVstFlags & VstFlag::kIsReadOnly) == 0 && test(descriptor))
            return index;
        ++index;
    }
    return kNoParamId;
}

class ControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(StartController(mController, mHost, mHandler), Steinberg::kResultOk);
    }
    void TearDown() override
    {
        StopController(mController);
    }

    // A further host context that lives as long as the fixture: the controller keeps
    // the context of its last initialize until it terminates (in TearDown at the latest).
    QvHost::HostApplicationContext& OtherHost(std::u16string name)
    {
        return mOtherHosts.emplace_back(std::move(name));
    }

    TestController& C() { return *mController; }
    float Value(std::uint32_t id) { return mController->GetParamFloat(id); }
    // The host's calls of one kind since the last look.
    std::vector<QvHost::HostComponentHandler::Call> HostCalls(const std::string& kind)
    {
        std::vector<QvHost::HostComponentHandler::Call> calls;
        for (auto& call : mHandler.TakeCalls()) {
            if (call.kind == kind)
                calls.push_back(call);
        }
        return calls;
    }

    QvHost::HostApplicationContext mHost{u"Test Host"};
    QvHost::HostComponentHandler mHandler;
    std::list<QvHost::HostApplicationContext> mOtherHosts;
    Steinberg::IPtr<TestController> mController;
};

} // namespace Velbrin::WrapperLib::Testing
