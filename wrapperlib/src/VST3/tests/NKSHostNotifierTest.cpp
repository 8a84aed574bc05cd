#include "wrapperlib/src/VST3/NKSHostNotifier.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

using namespace Velbrin::WrapperLib;
using Steinberg::TPtrInt;

namespace {

std::int32_t Index(std::uint32_t family, std::uint32_t code)
{
    return static_cast<std::int32_t>((family << 16) | code);
}

constexpr std::uint32_t kNI = 0x4E49, kNi = 0x4E69, kni = 0x6E69;

// An NKS host's interface: records the plug-in's calls and answers as told.
class FakeNKSHost : public nks::INKSHost {
public:
    struct Call {
        Steinberg::int32 index;
        TPtrInt value;
        std::vector<std::uint8_t> data;
        float option;
    };
    TPtrInt PLUGIN_API VendorCall(Steinberg::int32 index, TPtrInt value, void* data, float option) override
    {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        mCalls.push_back({index, value, std::vector<std::uint8_t>(bytes, bytes + value), option});
        return mAnswer;
    }
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void** obj) override
    {
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    TPtrInt mAnswer = 1;
    std::vector<Call> mCalls;
};

} // namespace

TEST(NKSHostNotifier, QuestionsAreAnsweredIntoTheBuffer)
{
    NKSHostNotifier notifier;
    const struct {
        std::uint32_t code;
        std::vector<std::uint8_t> expected;
    } cases[] = {
        {12, {3, 0, 0, 0}},
        {13, {0, 0, 0, 0}},
        {28, {1}},
        {32, {2, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        std::array<std::uint8_t, 16> buffer;
        buffer.fill(0xEE);
        EXPECT_EQ(notifier.HandleVendorCall(Index(kNI, c.code), 0, buffer.data()), 1) << c.code;
        EXPECT_TRUE(std::equal(c.expected.begin(), c.expected.end(), buffer.begin())) << c.code;
        EXPECT_EQ(buffer[c.expected.size()], 0xEE) << "wrote past the answer of " << c.code;
        EXPECT_EQ(notifier.HandleVendorCall(Index(kNI, c.code), 0, nullptr), 0) << c.code;
    }
    std::int32_t unused = 0;
    EXPECT_EQ(notifier.HandleVendorCall(Index(kNI, 14), 0, &unused), 0);
}

TEST(NKSHostNotifier, ItemSizesAreAnsweredEvenWithoutABuffer)
{
    NKSHostNotifier notifier;
    const struct {
        std::uint32_t code;
        std::int64_t size;
        std::uint8_t flag;
    } cases[] = {{12, 4, 0}, {13, 4, 1}, {22, 1, 0}, {28, 1, 0}, {32, 8, 1}};
    for (const auto& c : cases) {
        std::array<std::uint8_t, 16> buffer;
        buffer.fill(0xEE);
        EXPECT_EQ(notifier.HandleVendorCall(Index(kNi, c.code), 0, buffer.data()), 1) << c.code;
        std::int64_t size = 0;
        std::memcpy(&size, buffer.data(), sizeof size);
        EXPECT_EQ(size, c.size) << c.code;
        EXPECT_EQ(buffer[8], c.flag) << c.code;
        EXPECT_EQ(buffer[9], 0xEE) << c.code;
        EXPECT_EQ(notifier.HandleVendorCall(Index(kNi, c.code), 0, nullptr), 1) << c.code;
    }
    EXPECT_EQ(notifier.HandleVendorCall(Index(kNi, 14), 0, nullptr), 0);
}

TEST(NKSHostNotifier, ViewModeAndHostVersionAreTakenAndPrinted)
{
    const struct {
        std::int32_t mode;
        const char* printed;
    } modes[] = {{2, "compact"}, {1, "big"}, {0, "not embedded"}, {7, "not embedded"}};
    for (const auto& m : modes) {
        NKSHostNotifier notifier;
        std::int32_t mode = m.mode;
        testing::internal::CaptureStdout();
        EXPECT_EQ(notifier.HandleVendorCall(Index(kni, 13), 4, &mode), 1);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string("Set the plugin to ") + m.printed + " view\n");
        EXPECT_TRUE(notifier.IsViewModeSet());
    }

    NKSHostNotifier notifier;
    std::int32_t mode = 2;
    testing::internal::CaptureStdout();
    EXPECT_EQ(notifier.HandleVendorCall(Index(kni, 13), 8, &mode), 0);
    EXPECT_EQ(notifier.HandleVendorCall(Index(kni, 13), 4, nullptr), 0);
    std::uint64_t version = 0x1234567890ull;
    EXPECT_EQ(notifier.HandleVendorCall(Index(kni, 32), 4, &version), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(notifier.IsViewModeSet());

    testing::internal::CaptureStdout();
    EXPECT_EQ(notifier.HandleVendorCall(Index(kni, 32), 8, &version), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Current host version is: 78187493520\n");
}

TEST(NKSHostNotifier, OtherFamiliesAreNotHandled)
{
    NKSHostNotifier notifier;
    std::int64_t buffer = 0;
    for (std::int32_t index : {0, Index(0x4B49, 12), Index(0x6E49, 12), -1})
        EXPECT_EQ(notifier.HandleVendorCall(index, 4, &buffer), 0) << index;
    EXPECT_EQ(buffer, 0);
}

TEST(NKSHostNotifier, CallsGoToTheHostsNKSInterface)
{
    NKSHostNotifier notifier;
    EXPECT_FALSE(notifier.SendVendorCall19(1, 2)) << "no host at all";

    FakeNKSHost host;
    notifier.SetHostNKS(&host);
    EXPECT_TRUE(notifier.SendVendorCall19(1, 2));
    EXPECT_TRUE(notifier.SendVendorCall20(3, 4));
    EXPECT_TRUE(notifier.SendVendorCall22(5));
    ASSERT_EQ(host.mCalls.size(), 3u);
    EXPECT_EQ(host.mCalls[0].index, 0x4B490013);
    EXPECT_EQ(host.mCalls[0].value, 2);
    EXPECT_EQ(host.mCalls[0].data, (std::vector<std::uint8_t>{1, 2}));
    EXPECT_EQ(host.mCalls[0].option, 0.0f);
    EXPECT_EQ(host.mCalls[1].index, 0x4B490014);
    EXPECT_EQ(host.mCalls[1].data, (std::vector<std::uint8_t>{3, 4}));
    EXPECT_EQ(host.mCalls[2].index, 0x4B490016);
    EXPECT_EQ(host.mCalls[2].value, 1);
    EXPECT_EQ(host.mCalls[2].data, (std::vector<std::uint8_t>{5}));

    host.mAnswer = 0;
    EXPECT_FALSE(notifier.SendVendorCall(20, nullptr, 0));
}
