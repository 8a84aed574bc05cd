#include "basictools/CSingleton.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace Velbrin;

namespace {

std::atomic<int> gConstructed{0};
std::atomic<int> gDestroyed{0};

class Counted : public CSingleton<Counted> {
public:
    Counted()
    {
        ++gConstructed;
        std::this_thread::sleep_for(std::chrono::milliseconds(20)); // widen the race window
    }
    ~Counted() override { ++gDestroyed; }
    int mValue = 42;
};

class Shared : public CSingleton<Shared> {
public:
    Shared() { ++gConstructed; }
    ~Shared() override { ++gDestroyed; }
};

bool gThrow = true;
class Fragile : public CSingleton<Fragile> {
public:
    Fragile()
    {
        if (gThrow)
            throw std::runtime_error("cannot create");
    }
};

class CSingletonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CSingleton<Counted>::DestroyInstance();
        CSingleton<Shared>::DestroyInstance();
        gConstructed = 0;
        gDestroyed = 0;
    }
    void TearDown() override
    {
        CSingleton<Counted>::DestroyInstance();
        CSingleton<Shared>::DestroyInstance();
    }
};

} // namespace

TEST_F(CSingletonTest, ConcurrentFirstUseConstructsOnce)
{
    std::vector<std::thread> threads;
    std::vector<Counted*> seen(8, nullptr);
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = CSingleton<Counted>::GetInstance(); });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(gConstructed.load(), 1);
    for (auto* p : seen)
        EXPECT_EQ(p, seen[0]);
    EXPECT_EQ(seen[0]->mValue, 42);
}

TEST_F(CSingletonTest, DestroyThenGetCreatesANewInstance)
{
    CSingleton<Counted>::GetInstance();
    EXPECT_TRUE(CSingleton<Counted>::IsCreated());
    CSingleton<Counted>::DestroyInstance();
    EXPECT_FALSE(CSingleton<Counted>::IsCreated());
    EXPECT_EQ(gDestroyed.load(), 1);
    CSingleton<Counted>::DestroyInstance(); // nothing left to destroy
    EXPECT_EQ(gDestroyed.load(), 1);
    CSingleton<Counted>::GetInstance();
    EXPECT_EQ(gConstructed.load(), 2);
}

TEST_F(CSingletonTest, ThrowingConstructorLeavesNoInstance)
{
    gThrow = true;
    EXPECT_THROW(CSingleton<Fragile>::GetInstance(), std::runtime_error);
    EXPECT_FALSE(CSingleton<Fragile>::IsCreated());
    gThrow = false;
    EXPECT_NE(CSingleton<Fragile>::GetInstance(), nullptr);
    CSingleton<Fragile>::DestroyInstance();
}

TEST_F(CSingletonTest, HolderWhoseInstanceCannotBeCreatedCountsNothing)
{
    using Holder = CRefCountedSingleton<Fragile>;
    gThrow = true;
    EXPECT_THROW(Holder::Ref(), std::runtime_error);
    Holder::DeferredRef deferred;
    EXPECT_THROW(deferred.Acquire(), std::runtime_error);
    EXPECT_FALSE(deferred.IsHeld());
    EXPECT_EQ(Holder::GetCount(), 0);

    // The next holders create the instance, and the last of them destroys it.
    gThrow = false;
    {
        Holder::Ref first;
        deferred.Acquire();
        EXPECT_EQ(Holder::GetCount(), 2);
        deferred.Reset();
    }
    EXPECT_EQ(Holder::GetCount(), 0);
    EXPECT_FALSE(CSingleton<Fragile>::IsCreated());
}

TEST_F(CSingletonTest, RefCountedLivesWhileHeld)
{
    using Holder = CRefCountedSingleton<Shared>;
    {
        auto first = std::make_unique<Holder::Ref>();
        EXPECT_EQ(gConstructed.load(), 1);
        Shared* instance = Holder::GetInstance();
        {
            Holder::Ref second;
            EXPECT_EQ(Holder::GetCount(), 2);
            EXPECT_EQ(Holder::GetInstance(), instance);
        }
        EXPECT_EQ(gDestroyed.load(), 0); // one holder left
        first.reset();
        EXPECT_EQ(gDestroyed.load(), 1);
        EXPECT_FALSE(CSingleton<Shared>::IsCreated());
    }
    Holder::Ref fresh;
    EXPECT_EQ(gConstructed.load(), 2);
}

TEST_F(CSingletonTest, DeferredRefCountsOnlyOnceTaken)
{
    using Holder = CRefCountedSingleton<Shared>;
    {
        Holder::DeferredRef deferred;
        EXPECT_EQ(Holder::GetCount(), 0);
        EXPECT_EQ(gConstructed.load(), 0);
        deferred.Acquire();
        deferred.Acquire(); // a second acquire takes nothing more
        EXPECT_EQ(Holder::GetCount(), 1);
        EXPECT_TRUE(deferred.IsHeld());
    }
    EXPECT_EQ(Holder::GetCount(), 0);
    EXPECT_EQ(gDestroyed.load(), 1);
    Holder::Release(); // an extra release does not go below zero
    EXPECT_EQ(Holder::GetCount(), 0);
}

TEST_F(CSingletonTest, RefCountedHoldersFromManyThreads)
{
    using Holder = CRefCountedSingleton<Shared>;
    Holder::Ref keepAlive;
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([] {
            for (int n = 0; n < 1000; ++n) {
                Holder::Ref ref;
                ASSERT_NE(Holder::GetInstance(), nullptr);
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(Holder::GetCount(), 1);
    EXPECT_EQ(gConstructed.load(), 1);
}
