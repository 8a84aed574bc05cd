#include "basictools/PortableBinaryOArchive.h"

#include <boost/serialization/vector.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

using Velbrin::portable_binary_oarchive;
using Velbrin::portable_binary_oarchive_exception;
using Bytes = std::vector<unsigned char>;

namespace {

Bytes ToBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

const std::string kHeader = std::string("\x01\x16", 2) + "serialization::archive" + std::string("\x01\x0a\x00", 3);

// The bytes that one value adds after a header-less archive's flags byte.
template <class T>
Bytes Encoded(const T& value, unsigned flags = 0)
{
    std::ostringstream os;
    {
        portable_binary_oarchive ar(os, boost::archive::no_header | flags);
        ar << value;
    }
    const std::string text = os.str();
    return ToBytes(text.substr(1));
}

TEST(PortableBinaryOArchive, HeaderIsTheTwentySevenBytes)
{
    std::ostringstream os;
    {
        portable_binary_oarchive ar(os);
    }
    EXPECT_EQ(os.str().size(), 27u);
    EXPECT_EQ(os.str(), kHeader);
}

TEST(PortableBinaryOArchive, HeaderFlagsByteCarriesTheByteOrder)
{
    struct Case {
        unsigned flags;
        unsigned char last;
        std::size_t size;
    };
    for (const Case& c : {Case{0, 0x00, 27}, Case{Velbrin::endian_big, 0x40, 27},
                          Case{Velbrin::endian_little, 0x80, 27}, Case{boost::archive::no_header, 0x00, 1},
                          Case{boost::archive::no_header | Velbrin::endian_big, 0x40, 1}}) {
        std::ostringstream os;
        portable_binary_oarchive ar(os, c.flags);
        ASSERT_EQ(os.str().size(), c.size) << c.flags;
        EXPECT_EQ(static_cast<unsigned char>(os.str().back()), c.last) << c.flags;
        EXPECT_EQ(ar.GetEndianFlags(), c.flags & Velbrin::endian_mask);
    }
}

TEST(PortableBinaryOArchive, BothByteOrdersAreRefusedBeforeWriting)
{
    std::ostringstream os;
    try {
        portable_binary_oarchive ar(os, Velbrin::endian_big | Velbrin::endian_little);
        FAIL() << "no exception";
    } catch (const portable_binary_oarchive_exception& e) {
        EXPECT_STREQ(e.what(), "cannot be both big and little endian");
        EXPECT_EQ(e.m_exception_code, portable_binary_oarchive_exception::invalid_flags);
    }
    EXPECT_TRUE(os.str().empty());
    const portable_binary_oarchive_exception other(
        static_cast<portable_binary_oarchive_exception::exception_code>(5));
    EXPECT_STREQ(other.what(), "programmer error");
}

TEST(PortableBinaryOArchive, IntegersTakeOnlyTheBytesTheyNeed)
{
    EXPECT_EQ(Encoded(0), (Bytes{0x00}));
    EXPECT_EQ(Encoded(1), (Bytes{0x01, 0x01}));
    EXPECT_EQ(Encoded(-1), (Bytes{0xFF, 0x01}));
    EXPECT_EQ(Encoded(255), (Bytes{0x01, 0xFF}));
    EXPECT_EQ(Encoded(256), (Bytes{0x02, 0x00, 0x01}));
    EXPECT_EQ(Encoded(-300), (Bytes{0xFE, 0x2C, 0x01}));
    EXPECT_EQ(Encoded(std::int64_t{0x0102030405060708}),
              (Bytes{0x08, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01}));
    EXPECT_EQ(Encoded(std::int16_t{-32768}), (Bytes{0xFE, 0x00, 0x80}));
    EXPECT_EQ(Encoded(std::uint8_t{200}), (Bytes{200})); // unsigned char: the raw byte
    EXPECT_EQ(Encoded(std::uint16_t{65535}), (Bytes{0x02, 0xFF, 0xFF}));
    EXPECT_EQ(Encoded(std::numeric_limits<std::uint64_t>::max()), (Bytes{0xFF, 0x01}));
    EXPECT_EQ(Encoded(std::numeric_limits<std::int64_t>::min()),
              (Bytes{0xF8, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80}));
    EXPECT_EQ(Encoded(std::uint64_t{1} << 63), (Bytes{0xF8, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80}));
    EXPECT_EQ(Encoded(false), (Bytes{0x00}));
    EXPECT_EQ(Encoded(true), (Bytes{0x01, 0x01}));
}

TEST(PortableBinaryOArchive, BigEndianWritesMostSignificantFirst)
{
    EXPECT_EQ(Encoded(256, Velbrin::endian_big), (Bytes{0x02, 0x01, 0x00}));
    EXPECT_EQ(Encoded(-300, Velbrin::endian_big), (Bytes{0xFE, 0x01, 0x2C}));
    EXPECT_EQ(Encoded(256, Velbrin::endian_little), (Bytes{0x02, 0x00, 0x01}));
}

TEST(PortableBinaryOArchive, CharactersAndTexts)
{
    EXPECT_EQ(Encoded('A'), (Bytes{0x41}));
    EXPECT_EQ(Encoded(static_cast<signed char>(-2)), (Bytes{0xFE}));
    EXPECT_EQ(Encoded(std::string()), (Bytes{0x00}));
    EXPECT_EQ(Encoded(std::string("abc")), (Bytes{0x01, 0x03, 'a', 'b', 'c'}));
    EXPECT_EQ(Encoded(std::string("a\0b", 3)), (Bytes{0x01, 0x03, 'a', 0x00, 'b'}));
    const Bytes long300 = Encoded(std::string(300, 'x'));
    ASSERT_EQ(long300.size(), 303u);
    EXPECT_EQ((Bytes{long300[0], long300[1], long300[2]}), (Bytes{0x02, 0x2C, 0x01}));
}

struct Point {
    int x = 0;
    int y = 0;
    template <class Archive>
    void serialize(Archive& ar, unsigned)
    {
        ar & x & y;
    }
};

// A class object carries Boost's bookkeeping (tracking flag, class version)
// in the compact form; a vector its count and item version.
TEST(PortableBinaryOArchive, BookkeepingUsesTheCompactIntegers)
{
    const Point p{1, -2};
    EXPECT_EQ(Encoded(p), (Bytes{0x00, 0x00, 0x01, 0x01, 0xFF, 0x02}));
    const std::vector<std::int32_t> v = {5, 300};
    EXPECT_EQ(Encoded(v), (Bytes{0x01, 0x02, 0x00, 0x01, 0x05, 0x02, 0x2C, 0x01}));
}

// A stream buffer that accepts only a few bytes.
class TinyBuffer : public std::streambuf {
public:
    explicit TinyBuffer(std::size_t room) : mRoom(room) {}

protected:
    int_type overflow(int_type c) override
    {
        if (mRoom == 0 || traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::eof();
        --mRoom;
        return c;
    }

private:
    std::size_t mRoom;
};

TEST(PortableBinaryOArchive, FailedWriteRaisesTheOutputStreamError)
{
    TinyBuffer buffer(10);
    try {
        portable_binary_oarchive ar(buffer);
        FAIL() << "no exception";
    } catch (const boost::archive::archive_exception& e) {
        EXPECT_EQ(e.code, boost::archive::archive_exception::output_stream_error);
    }
}

} // namespace
