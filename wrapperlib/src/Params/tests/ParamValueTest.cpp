#include "wrapperlib/src/Params/ParamValue.h"

#include "ParamsTestSupport.h"

#include <array>
#include <cstring>
#include <vector>

namespace Velbrin::WrapperLib {
namespace {

using Testing::Bytes;
using Testing::LogCaptureFixture;

std::vector<std::uint8_t> Pattern(std::size_t size, std::uint8_t seed)
{
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(seed + i);
    return bytes;
}

class ParamValueTest : public LogCaptureFixture {};

TEST_F(ParamValueTest, DefaultIsNumberZeroWithFourBytes)
{
    const ParamValue value;
    EXPECT_TRUE(value.IsFloat());
    EXPECT_EQ(value.GetKind(), ParamValue::kKindFloat);
    EXPECT_EQ(value.GetSize(), 4u);
    EXPECT_EQ(value.GetFloat(), 0.0f);
    float zero = 0.0f;
    std::vector<std::uint8_t> expected(4);
    std::memcpy(expected.data(), &zero, 4);
    EXPECT_EQ(Bytes(value), expected);
}

TEST_F(ParamValueTest, StoragePlaceFollowsSize)
{
    struct Case {
        std::size_t size;
        int kind;
    };
    for (const Case c : {Case{0, ParamValue::kKindInlineData}, Case{5, ParamValue::kKindInlineData},
                         Case{16, ParamValue::kKindInlineData}, Case{17, ParamValue::kKindHeapData},
                         Case{1000, ParamValue::kKindHeapData}}) {
        const auto bytes = Pattern(c.size, 3);
        const ParamValue value(bytes.data(), bytes.size());
        EXPECT_EQ(value.GetKind(), c.kind) << c.size;
        EXPECT_FALSE(value.IsFloat());
        EXPECT_EQ(value.GetSize(), c.size);
        EXPECT_EQ(Bytes(value), bytes);
    }
}

TEST_F(ParamValueTest, NullBytesGiveZeros)
{
    ParamValue value;
    value.SetData(nullptr, 5);
    EXPECT_EQ(value.GetKind(), ParamValue::kKindInlineData);
    EXPECT_EQ(Bytes(value), std::vector<std::uint8_t>(5, 0));
    value.SetData(nullptr, 40);
    EXPECT_EQ(Bytes(value), std::vector<std::uint8_t>(40, 0));
}

TEST_F(ParamValueTest, HeapBufferReusedBetweenHalfAndFullCapacity)
{
    ParamValue value;
    value.SetData(Pattern(100, 1).data(), 100);
    EXPECT_EQ(value.GetHeapCapacity(), 100u);
    value.SetData(Pattern(60, 2).data(), 60);
    EXPECT_EQ(value.GetHeapCapacity(), 100u); // kept
    EXPECT_EQ(Bytes(value), Pattern(60, 2));
    value.SetData(Pattern(40, 3).data(), 40);
    EXPECT_EQ(value.GetHeapCapacity(), 40u); // 100 > 2 x 40
    EXPECT_EQ(Bytes(value), Pattern(40, 3));
    value.SetData(Pattern(50, 4).data(), 50);
    EXPECT_EQ(value.GetHeapCapacity(), 50u); // 40 < 50
    EXPECT_EQ(Bytes(value), Pattern(50, 4));
}

TEST_F(ParamValueTest, DataFromItsOwnBufferSurvivesShrinking)
{
    ParamValue value(Pattern(64, 9).data(), 64);
    const void* own = nullptr;
    std::uint32_t size = 0;
    value.GetData(own, size);
    value.SetData(own, 8); // heap -> inline, reading its own heap buffer
    EXPECT_EQ(Bytes(value), Pattern(8, 9));
}

TEST_F(ParamValueTest, CopyAndMove)
{
    const ParamValue data(Pattern(30, 5).data(), 30);
    ParamValue copy(data);
    EXPECT_EQ(copy, data);
    EXPECT_EQ(Bytes(copy), Pattern(30, 5));

    ParamValue moved(std::move(copy));
    EXPECT_EQ(moved, data);
    EXPECT_TRUE(copy.IsFloat()); // NOLINT: moved-from is the number 0
    EXPECT_EQ(copy.GetFloat(), 0.0f);
    EXPECT_EQ(copy.GetSize(), 4u);

    ParamValue target(2.5f);
    target = std::move(moved);
    EXPECT_EQ(target, data);
    EXPECT_TRUE(moved.IsFloat());

    ParamValue& alias = target;
    target = std::move(alias); // move to itself does nothing
    EXPECT_EQ(target, data);

    ParamValue number;
    number = ParamValue(0.25f);
    EXPECT_EQ(number.GetFloat(), 0.25f);
    number = data; // a number becomes data
    EXPECT_EQ(number, data);
    number = ParamValue(1.0f); // and back
    EXPECT_TRUE(number.IsFloat());
}

TEST_F(ParamValueTest, Equality)
{
    const float one = 1.0f;
    const ParamValue number(1.0f);
    const ParamValue sameBytes(&one, sizeof(one));
    EXPECT_FALSE(number == sameBytes);
    EXPECT_FALSE(sameBytes == number);
    EXPECT_EQ(number, ParamValue(1.0f));
    EXPECT_NE(number, ParamValue(0.5f));

    const auto longBytes = Pattern(40, 1);
    const ParamValue inlineValue(longBytes.data(), 10);
    const ParamValue heapValue(longBytes.data(), 40);
    EXPECT_NE(inlineValue, heapValue); // common prefix, different sizes
    EXPECT_EQ(ParamValue(longBytes.data(), 40), heapValue);
    EXPECT_EQ(ParamValue(nullptr, 0), ParamValue(nullptr, 0));
}

TEST_F(ParamValueTest, GetFloatOnDataLogsOnceAndReturnsZero)
{
    const ParamValue data(Pattern(8, 1).data(), 8);
    EXPECT_EQ(data.GetFloat(), 0.0f);
    EXPECT_EQ(CountLog("GetFloat called on a ParamValue containing data."), 1u);
    EXPECT_EQ(Bytes(data), Pattern(8, 1));
}

TEST_F(ParamValueTest, SetFloatFreesData)
{
    ParamValue value(Pattern(100, 1).data(), 100);
    value.SetFloat(0.75f);
    EXPECT_TRUE(value.IsFloat());
    EXPECT_EQ(value.GetSize(), 4u);
    EXPECT_EQ(value.GetHeapCapacity(), 0u);
    EXPECT_EQ(value.GetFloat(), 0.75f);
}

} // namespace
} // namespace Velbrin::WrapperLib
