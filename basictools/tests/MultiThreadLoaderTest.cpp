#include "basictools/MultiThreadLoader.h"

#include "XMLTestHelpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace Velbrin;
using namespace std::chrono_literals;

namespace {

// A loader whose reading is a function of the test; it records what it was given.
class TestLoader : public MultiThreadLoader {
public:
    explicit TestLoader(std::function<int(const std::string&)> read) : mRead(std::move(read)) {}

    std::string mSeenFileName;
    std::string mSeenArgument;

protected:
    int ReadContent(const std::string& argument) override
    {
        mSeenFileName = mFileName;
        mSeenArgument = argument;
        return mRead(argument);
    }

private:
    std::function<int(const std::string&)> mRead;
};

// The registry lives as long as the process: every test uses names of its own.
std::string UniqueName(const std::string& name)
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::string(info->name()) + "/" + name;
}

} // namespace

TEST(MultiThreadLoader, SameFileFromManyThreadsIsReadOnce)
{
    const std::string file = UniqueName("params.xml");
    std::atomic<int> reads{0};
    std::atomic<int> inside{0};
    auto read = [&](const std::string&) {
        ++reads;
        ++inside;
        std::this_thread::sleep_for(50ms); // long enough for every other thread to queue up
        --inside;
        return MultiThreadLoader::kRead;
    };

    constexpr int kThreads = 8;
    std::vector<std::future<int>> results;
    std::atomic<bool> go{false};
    for (int i = 0; i < kThreads; ++i) {
        results.push_back(std::async(std::launch::async, [&] {
            TestLoader loader(read);
            while (!go)
                std::this_thread::yield();
            return loader.Load(file, "host");
        }));
    }
    go = true;
    for (auto& result : results)
        EXPECT_EQ(result.get(), MultiThreadLoader::kRead);
    EXPECT_EQ(reads, 1);

    // A later loader gets the stored status without reading.
    TestLoader late(read);
    EXPECT_EQ(late.Load(file, "host"), MultiThreadLoader::kRead);
    EXPECT_EQ(reads, 1);
    EXPECT_TRUE(late.mSeenFileName.empty());
}

TEST(MultiThreadLoader, ReadContentSeesFileNameAndArgument)
{
    const std::string file = UniqueName("a.xml");
    TestLoader loader([](const std::string&) { return 1; });
    EXPECT_EQ(loader.Load(file, "Bitwig"), 1);
    EXPECT_EQ(loader.mSeenFileName, file);
    EXPECT_EQ(loader.mSeenArgument, "Bitwig");
}

TEST(MultiThreadLoader, StatusZeroIsReadAgainAndFailuresAreKept)
{
    int calls = 0;
    TestLoader notYet([&](const std::string&) { return ++calls < 3 ? 0 : 1; });
    const std::string file = UniqueName("retry.xml");
    EXPECT_EQ(notYet.Load(file, ""), 0);
    EXPECT_EQ(notYet.Load(file, ""), 0);
    EXPECT_EQ(notYet.Load(file, ""), 1);
    EXPECT_EQ(notYet.Load(file, ""), 1);
    EXPECT_EQ(calls, 3);

    int failures = 0;
    TestLoader failing([&](const std::string&) {
        ++failures;
        return MultiThreadLoader::kFailed;
    });
    EXPECT_EQ(failing.Load(UniqueName("bad.xml"), ""), 2);
    EXPECT_EQ(failing.Load(UniqueName("bad.xml"), ""), 2);
    EXPECT_EQ(failures, 1);
    // Names compare exactly.
    EXPECT_EQ(failing.Load(UniqueName("BAD.xml"), ""), 2);
    EXPECT_EQ(failures, 2);
}

TEST(MultiThreadLoader, ForgottenFilesAreReadAgain)
{
    int reads = 0;
    TestLoader loader([&](const std::string&) {
        ++reads;
        return MultiThreadLoader::kRead;
    });
    const std::string read = UniqueName("read.xml");
    const std::string failed = UniqueName("failed.xml");
    TestLoader failing([](const std::string&) { return MultiThreadLoader::kFailed; });
    EXPECT_EQ(loader.Load(read, ""), 1);
    EXPECT_EQ(failing.Load(failed, ""), 2);
    EXPECT_EQ(loader.Load(read, ""), 1);
    EXPECT_EQ(reads, 1);

    MultiThreadLoader::ForgetReadFiles();
    EXPECT_EQ(loader.Load(read, ""), 1);
    EXPECT_EQ(reads, 2);
    // A failure is forgotten as well: the file is tried again.
    EXPECT_EQ(loader.Load(failed, ""), 1);
    EXPECT_EQ(reads, 3);
}

class MultiThreadLoaderLogTest : public Velbrin::Testing::CollectingLogFixture {
protected:
    void SetUp() override
    {
        CollectingLogFixture::SetUp();
        ConfigureCollecting("description debug\n");
    }
};

TEST_F(MultiThreadLoaderLogTest, ExceptionsAreLoggedAndGiveStatusTwo)
{
    int calls = 0;
    const std::string standard = UniqueName("std.xml");
    TestLoader throwsStandard([&](const std::string&) -> int {
        ++calls;
        throw std::runtime_error("broken attribute");
    });
    EXPECT_EQ(throwsStandard.Load(standard, ""), 2);
    EXPECT_EQ(throwsStandard.Load(standard, ""), 2);
    EXPECT_EQ(calls, 1);
    auto lines = LinesWith("[XML] Error on parse file " + standard + " : broken attribute");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("| description "), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("| error "), std::string::npos) << lines[0];

    const std::string other = UniqueName("other.xml");
    TestLoader throwsOther([](const std::string&) -> int { throw 42; });
    EXPECT_EQ(throwsOther.Load(other, ""), 2);
    lines = LinesWith("[XML] Error on parse file " + other);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].find(other + " : "), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].substr(lines[0].size() - other.size() - 1), other + "\n");
}

TEST(MultiThreadLoader, WaitingForOneFileDoesNotHoldUpOthers)
{
    const std::string slow = UniqueName("slow.xml");
    const std::string fast = UniqueName("fast.xml");
    std::mutex mutex;
    std::condition_variable changed;
    bool reading = false;
    bool release = false;

    TestLoader first([&](const std::string&) {
        std::unique_lock lock(mutex);
        reading = true;
        changed.notify_all();
        changed.wait(lock, [&] { return release; });
        return 1;
    });
    auto firstResult = std::async(std::launch::async, [&] { return first.Load(slow, ""); });
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return reading; });
    }
    // A second loader of the slow file waits for the first one's read...
    TestLoader second([](const std::string&) { return 2; });
    auto secondResult = std::async(std::launch::async, [&] { return second.Load(slow, ""); });
    std::this_thread::sleep_for(50ms);
    // ...while a loader of another file goes ahead.
    TestLoader other([](const std::string&) { return 1; });
    auto otherResult = std::async(std::launch::async, [&] { return other.Load(fast, ""); });
    const bool otherFinished = otherResult.wait_for(5s) == std::future_status::ready;
    {
        std::lock_guard lock(mutex);
        release = true;
    }
    changed.notify_all();
    EXPECT_TRUE(otherFinished);
    EXPECT_EQ(otherResult.get(), 1);
    EXPECT_EQ(firstResult.get(), 1);
    EXPECT_EQ(secondResult.get(), 1); // the stored status, not its own read
}
