#include "wrapperlib/src/VST3/StandaloneHostNotifier.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Velbrin::WrapperLib;

namespace {

class RecordingListener : public IStandalonePluginListener {
public:
    struct Notice {
        std::int32_t id;
        bool hasData;
        std::string bytes;
        std::uint64_t size;
        bool operator==(const Notice&) const = default;
    };
    void OnPluginNotice(std::int32_t id, const std::uint8_t* data, std::uint64_t size) override
    {
        if (id == StandaloneHostNotifier::kRecords && data != nullptr) {
            const auto* list = reinterpret_cast<const StandaloneHostNotifier::RecordList*>(data);
            mRecordCount = list->mCount;
            mFirstRecordByte = list->mFirst[0][0];
            mLastRecordByte = list->mFirst[list->mCount - 1][511];
        }
        mNotices.push_back({id, data != nullptr,
                            data != nullptr ? std::string(reinterpret_cast<const char*>(data), size) : std::string(),
                            size});
    }
    std::vector<Notice> mNotices;
    std::uint64_t mRecordCount = 0;
    std::uint8_t mFirstRecordByte = 0;
    std::uint8_t mLastRecordByte = 0;
};

} // namespace

TEST(StandaloneHostNotifier, NoticesGoStraightToARegisteredListener)
{
    StandaloneHostNotifier notifier;
    RecordingListener listener;
    notifier.SetListener(&listener);
    notifier.Notify(5, "abc", 3);
    notifier.Notify(0, nullptr, 0);
    EXPECT_EQ(listener.mNotices, (std::vector<RecordingListener::Notice>{{5, true, "abc", 3}, {0, false, "", 0}}));
    EXPECT_EQ(notifier.GetPendingCount(), 0u);
}

TEST(StandaloneHostNotifier, KeptNoticesAreDeliveredOnRegistrationNewestPerId)
{
    StandaloneHostNotifier notifier;
    notifier.Notify(4, "old", 3);
    notifier.Notify(0, nullptr, 0); // "OpenAudioSettings" before the application is there
    notifier.Notify(4, "newer", 5);
    EXPECT_EQ(notifier.GetPendingCount(), 2u);
    RecordingListener listener;
    notifier.SetListener(&listener);
    EXPECT_EQ(listener.mNotices, (std::vector<RecordingListener::Notice>{{0, false, "", 0}, {4, true, "newer", 5}}));
    EXPECT_EQ(notifier.GetPendingCount(), 0u);

    notifier.ClearListener();
    notifier.Notify(7, "x", 1);
    EXPECT_EQ(listener.mNotices.size(), 2u) << "kept again after ClearListener";
    notifier.SetListener(&listener);
    EXPECT_EQ(listener.mNotices.back(), (RecordingListener::Notice{7, true, "x", 1}));
}

TEST(StandaloneHostNotifier, NullListenerKeepsTheNotices)
{
    StandaloneHostNotifier notifier;
    notifier.Notify(1, "a", 1);
    notifier.SetListener(nullptr);
    EXPECT_EQ(notifier.GetPendingCount(), 1u);
}

TEST(StandaloneHostNotifier, RecordsAreHandedOverAsNotification12)
{
    StandaloneHostNotifier notifier;
    StandaloneHostNotifier::Record first{};
    first[0] = 0x11;
    StandaloneHostNotifier::Record second{};
    second[511] = 0x22;
    notifier.AddRecord(first);
    notifier.AddRecord(second);
    RecordingListener listener;
    notifier.SetListener(&listener);
    ASSERT_EQ(listener.mNotices.size(), 1u);
    EXPECT_EQ(listener.mNotices[0].id, 12);
    EXPECT_EQ(listener.mNotices[0].size, sizeof(StandaloneHostNotifier::RecordList));
    EXPECT_EQ(listener.mRecordCount, 2u);
    EXPECT_EQ(listener.mFirstRecordByte, 0x11);
    EXPECT_EQ(listener.mLastRecordByte, 0x22);
    RecordingListener later;
    notifier.SetListener(&later);
    EXPECT_TRUE(later.mNotices.empty()) << "records go once";
}
