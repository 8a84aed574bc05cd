#include "wrapperlib/src/VST3/CTiming.h"

#include "basictools/tests/LogTestSupport.h"

#include <gtest/gtest.h>

using namespace Velbrin;
using namespace Velbrin::WrapperLib;

namespace {

// A clock the tests move by hand.
std::int64_t gNow = 0;
std::int64_t TestClock()
{
    return gNow;
}

class RecordingManager : public Performance::IPerformanceManager {
public:
    void AddNamedDataPoint(const std::string& name, const std::string& unit, float value) override
    {
        mPoints.push_back({name, unit, value});
    }
    struct Point {
        std::string name, unit;
        float value;
    };
    std::vector<Point> mPoints;
};

class CTimingTest : public Testing::LogFixture {
protected:
    void SetUp() override
    {
        LogFixture::SetUp();
        Configure(FileConfiguration("timing info\nquiet error\n"));
        Log()->SetOutput(&mSink);
        gNow = 1'000'000'000;
        CTiming::SetClock(&TestClock);
    }
    void TearDown() override
    {
        CTiming::SetClock(nullptr);
        Log()->SetOutput(nullptr);
        LogFixture::TearDown();
    }
    // The messages written, each the text after the level column.
    std::vector<std::string> Messages()
    {
        std::vector<std::string> messages;
        for (const std::string& line : mSink.Lines()) {
            const auto at = line.rfind("| ");
            messages.push_back(line.substr(at + 2, line.size() - at - 3));
        }
        return messages;
    }
    Testing::CollectingSink mSink;
};

} // namespace

TEST_F(CTimingTest, ElapsedMillisecondsAreTruncated)
{
    {
        CTiming timing("BaseController::createView", LogLevel::Info, "timing");
        gNow += 1'900'000; // 1.9 ms
    }
    {
        CTiming timing("short", LogLevel::Info, "timing");
        gNow += 400'000; // 0.4 ms
    }
    EXPECT_EQ(Messages(), (std::vector<std::string>{"BaseController::createView : 1 ms", "short : 0 ms"}));
}

TEST_F(CTimingTest, EndIsFrozenAtTheFirstReading)
{
    {
        CTiming timing("frozen", LogLevel::Info, "timing");
        gNow += 5'000'000;
        EXPECT_EQ(timing.GetElapsed(), 5);
        gNow += 7'000'000;
        EXPECT_EQ(timing.GetElapsed(), 5);
        EXPECT_EQ(timing.GetUnit(), "ms");
    }
    EXPECT_EQ(Messages(), (std::vector<std::string>{"frozen : 5 ms"}));
}

TEST_F(CTimingTest, NothingIsLoggedBelowTheChannelsLevel)
{
    {
        CTiming debug("debug line", LogLevel::Debug, "timing");
        CTiming quiet("quiet line", LogLevel::Warning, "quiet");
        gNow += 3'000'000;
    }
    EXPECT_TRUE(Messages().empty());
}

TEST_F(CTimingTest, ScopedTimerReportsTheLoggedValue)
{
    RecordingManager manager;
    {
        Performance::ScopedTimer timer("Add vst params", &manager, LogLevel::Info);
        gNow += 12'600'000;
    }
    {
        Performance::ScopedTimer alone("no manager", nullptr, LogLevel::Info);
        gNow += 2'000'000;
    }
    ASSERT_EQ(manager.mPoints.size(), 1u);
    EXPECT_EQ(manager.mPoints[0].name, "Add vst params");
    EXPECT_EQ(manager.mPoints[0].unit, "ms");
    EXPECT_EQ(manager.mPoints[0].value, 12.0f);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Add vst params : 12 ms", "no manager : 2 ms"}));
}

TEST(CTimingClock, RealClockMovesForward)
{
    CTiming timing("real", LogLevel::Debug, "timing");
    EXPECT_GE(timing.GetElapsed(), 0);
    EXPECT_GT(CTiming::SteadyNanoseconds(), 0);
}
