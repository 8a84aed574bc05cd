#include "basictools/PortableBinaryIArchive.h"
#include "basictools/PortableBinaryOArchive.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/export.hpp>
#include <boost/serialization/map.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using Velbrin::portable_binary_iarchive;
using Velbrin::portable_binary_iarchive_exception;
using Velbrin::portable_binary_oarchive;

namespace {

const std::string kSignatureText = std::string("\x01\x16", 2) + "serialization::archive";

std::string Header(unsigned char versionLow, unsigned char flagsByte)
{
    return kSignatureText + std::string{'\x01', static_cast<char>(versionLow), static_cast<char>(flagsByte)};
}

// Reads one value of type T from a header-less archive whose flags byte is 0.
template <class T>
T ReadBare(const std::string& bytes, unsigned char flagsByte = 0)
{
    std::istringstream is(std::string(1, static_cast<char>(flagsByte)) + bytes);
    portable_binary_iarchive ar(is, boost::archive::no_header);
    T value{};
    ar >> value;
    return value;
}

boost::archive::archive_exception::exception_code ArchiveErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const portable_binary_iarchive_exception&) {
        ADD_FAILURE() << "integer size error instead of an archive error";
    } catch (const boost::archive::archive_exception& e) {
        return e.code;
    }
    return boost::archive::archive_exception::no_exception;
}

TEST(PortableBinaryIArchive, ReadsTheHeader)
{
    std::istringstream is(Header(10, 0x00));
    portable_binary_iarchive ar(is);
    EXPECT_EQ(ar.get_library_version(), boost::serialization::library_version_type(10));
    EXPECT_EQ(ar.GetEndianFlags(), 0u);
}

TEST(PortableBinaryIArchive, AcceptsOlderVersionsAndRefusesNewerOnes)
{
    {
        std::istringstream is(Header(9, 0x00));
        portable_binary_iarchive ar(is);
        EXPECT_EQ(ar.get_library_version(), boost::serialization::library_version_type(9));
    }
    EXPECT_EQ(ArchiveErrorOf([] {
                  std::istringstream is(Header(11, 0x00));
                  portable_binary_iarchive ar(is);
              }),
              boost::archive::archive_exception::unsupported_version);
}

TEST(PortableBinaryIArchive, RefusesAWrongSignature)
{
    for (const std::string& bytes :
         {std::string("\x01\x16", 2) + "serialization::archivX" + "\x01\x0a" + std::string(1, '\0'),
          std::string("\x01\x04", 2) + "abcd\x01\x0a" + std::string(1, '\0'), std::string(1, '\0') + "\x01\x0a"}) {
        EXPECT_EQ(ArchiveErrorOf([&] {
                      std::istringstream is(bytes);
                      portable_binary_iarchive ar(is);
                  }),
                  boost::archive::archive_exception::invalid_signature);
    }
}

TEST(PortableBinaryIArchive, FlagsByteSetsTheByteOrder)
{
    std::istringstream is(Header(10, 0x40) + std::string("\x02\x01\x00", 3));
    portable_binary_iarchive ar(is);
    EXPECT_EQ(ar.GetEndianFlags(), Velbrin::endian_big);
    int value = 0;
    ar >> value;
    EXPECT_EQ(value, 256);
    EXPECT_EQ(ReadBare<int>(std::string("\x02\x01\x00", 3), 0x80), 1);
    EXPECT_EQ(ReadBare<int>(std::string("\x02\x01\x00", 3), 0x00), 1);
}

TEST(PortableBinaryIArchive, DecodesIntegers)
{
    EXPECT_EQ(ReadBare<int>(std::string(1, '\0')), 0);
    EXPECT_EQ(ReadBare<int>("\x01\x01"), 1);
    EXPECT_EQ(ReadBare<int>("\xFF\x01"), -1);
    EXPECT_EQ(ReadBare<int>("\xFE\x2C\x01"), -300);
    EXPECT_EQ(ReadBare<std::int16_t>(std::string("\xFE\x00\x80", 3)), -32768);
    EXPECT_EQ(ReadBare<std::int32_t>("\x03\x01\x02\x03"), 0x030201);
    EXPECT_EQ(ReadBare<std::uint64_t>("\xFF\x01"), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(ReadBare<std::int64_t>(std::string("\xF8\x00\x00\x00\x00\x00\x00\x00\x80", 9)),
              std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(ReadBare<bool>("\x01\x01"), true);
    EXPECT_EQ(ReadBare<bool>(std::string(1, '\0')), false);
    EXPECT_EQ(ReadBare<unsigned char>("\xC8"), 200);
    EXPECT_EQ(ReadBare<std::string>(std::string(1, '\0')), "");
    EXPECT_EQ(ReadBare<std::string>("\x01\x03" "abc"), "abc");
}

TEST(PortableBinaryIArchive, RefusesIntegersTooWideForTheirTarget)
{
    for (const std::string& bytes : {std::string("\x03\x01\x02\x03"), std::string("\xFD\x01\x02\x03")}) {
        try {
            ReadBare<std::int16_t>(bytes);
            FAIL() << "no exception";
        } catch (const portable_binary_iarchive_exception& e) {
            EXPECT_STREQ(e.what(), "integer cannot be represented");
            EXPECT_EQ(e.m_exception_code, portable_binary_iarchive_exception::incompatible_integer_size);
        }
    }
    EXPECT_THROW(ReadBare<bool>("\x02\x01\x01"), portable_binary_iarchive_exception);
    EXPECT_THROW(ReadBare<std::int64_t>("\x80"), portable_binary_iarchive_exception);
    EXPECT_THROW(ReadBare<std::int64_t>("\x09\x01\x01\x01\x01\x01\x01\x01\x01\x01"), portable_binary_iarchive_exception);
}

TEST(PortableBinaryIArchive, ShortStreamsRaiseTheInputStreamError)
{
    const auto code = boost::archive::archive_exception::input_stream_error;
    EXPECT_EQ(ArchiveErrorOf([] { ReadBare<int>("\x02\x01"); }), code);
    EXPECT_EQ(ArchiveErrorOf([] { ReadBare<int>(""); }), code);
    EXPECT_EQ(ArchiveErrorOf([] { ReadBare<std::string>("\x01\x05" "abc"); }), code);
    EXPECT_EQ(ArchiveErrorOf([] {
                  std::istringstream is(kSignatureText.substr(0, 10));
                  portable_binary_iarchive ar(is);
              }),
              code);
    // A corrupted length near 2^62 fails on the missing bytes instead of
    // reserving the memory first.
    EXPECT_EQ(ArchiveErrorOf([] { ReadBare<std::string>(std::string("\x08\x00\x00\x00\x00\x00\x00\x00\x40", 9) + "xyz"); }),
              code);
    // A negative length is a huge unsigned one.
    EXPECT_EQ(ArchiveErrorOf([] { ReadBare<std::string>("\xFF\x01" "abc"); }), code);
}

TEST(PortableBinaryIArchive, ClassNamesAreLimitedTo127Bytes)
{
    const auto readName = [](std::size_t length) {
        std::ostringstream os;
        {
            portable_binary_oarchive out(os, boost::archive::no_header);
            out << std::string(length, 'n');
        }
        std::istringstream is(os.str());
        portable_binary_iarchive ar(is, boost::archive::no_header);
        char buffer[BOOST_SERIALIZATION_MAX_KEY_SIZE];
        boost::archive::class_name_type name(buffer);
        ar.load_override(name);
        return std::string(buffer);
    };
    EXPECT_EQ(readName(127), std::string(127, 'n'));
    EXPECT_EQ(ArchiveErrorOf([&] { readName(128); }), boost::archive::archive_exception::invalid_class_name);
}

TEST(PortableBinaryIArchive, BaseExceptionTextForOtherCodes)
{
    const portable_binary_iarchive_exception other(static_cast<portable_binary_iarchive_exception::exception_code>(3));
    EXPECT_STREQ(other.what(), boost::archive::archive_exception(boost::archive::archive_exception::other_exception).what());
}

// ---- Round trips through Boost.Serialization's object machinery -------------

struct Shape {
    virtual ~Shape() = default;
    std::string mName;
    template <class Archive>
    void serialize(Archive& ar, unsigned)
    {
        ar & mName;
    }
};

struct Circle : Shape {
    std::int64_t mRadius = 0;
    template <class Archive>
    void serialize(Archive& ar, unsigned)
    {
        ar & boost::serialization::base_object<Shape>(*this) & mRadius;
    }
};

struct Scene {
    std::vector<std::shared_ptr<Shape>> mShapes;
    std::map<std::string, std::int32_t> mCounts;
    std::uint64_t mBig = 0;
    std::int8_t mSmall = 0;
    float mGain = 0.0f;
    double mRatio = 0.0;
    bool mOn = false;
    template <class Archive>
    void serialize(Archive& ar, unsigned)
    {
        ar & mShapes & mCounts & mBig & mSmall & mGain & mRatio & mOn;
    }
};

} // namespace

BOOST_CLASS_EXPORT(Circle)

namespace {

TEST(PortableBinaryIArchive, RoundTripsObjectsInBothByteOrders)
{
    for (unsigned flags : {0u, Velbrin::endian_big, Velbrin::endian_little}) {
        Scene scene;
        auto circle = std::make_shared<Circle>();
        circle->mName = "wheel";
        circle->mRadius = -123456789012LL;
        scene.mShapes = {circle, circle, std::make_shared<Shape>()};
        scene.mShapes[2]->mName = std::string(200, 's');
        scene.mCounts = {{"a", -1}, {"b", 70000}};
        scene.mBig = std::numeric_limits<std::uint64_t>::max() - 5;
        scene.mSmall = -100;
        scene.mGain = -0.3f;
        scene.mRatio = std::nextafter(1.0, 2.0);
        scene.mOn = true;

        std::ostringstream os;
        {
            portable_binary_oarchive out(os, flags);
            out << scene;
        }
        Scene copy;
        std::istringstream is(os.str());
        portable_binary_iarchive in(is);
        in >> copy;

        ASSERT_EQ(copy.mShapes.size(), 3u);
        const auto* readCircle = dynamic_cast<const Circle*>(copy.mShapes[0].get());
        ASSERT_NE(readCircle, nullptr);
        EXPECT_EQ(readCircle->mName, "wheel");
        EXPECT_EQ(readCircle->mRadius, -123456789012LL);
        EXPECT_EQ(copy.mShapes[1], copy.mShapes[0]); // tracked: one object
        EXPECT_EQ(copy.mShapes[2]->mName, std::string(200, 's'));
        EXPECT_EQ(copy.mCounts, scene.mCounts);
        EXPECT_EQ(copy.mBig, scene.mBig);
        EXPECT_EQ(copy.mSmall, -100);
        EXPECT_EQ(copy.mGain, -0.3f);
        EXPECT_EQ(copy.mRatio, scene.mRatio);
        EXPECT_TRUE(copy.mOn);
    }
}

TEST(PortableBinaryIArchive, ExtremeIntegersRoundTrip)
{
    std::ostringstream os;
    {
        portable_binary_oarchive out(os, Velbrin::endian_big);
        out << std::numeric_limits<std::int16_t>::min() << std::numeric_limits<std::uint16_t>::max()
            << std::numeric_limits<std::int32_t>::min() << std::numeric_limits<std::uint32_t>::max()
            << std::numeric_limits<std::int64_t>::min() << std::numeric_limits<std::int64_t>::max()
            << std::numeric_limits<std::uint64_t>::max();
    }
    std::istringstream is(os.str());
    portable_binary_iarchive in(is);
    std::int16_t a;
    std::uint16_t b;
    std::int32_t c;
    std::uint32_t d;
    std::int64_t e, f;
    std::uint64_t g;
    in >> a >> b >> c >> d >> e >> f >> g;
    EXPECT_EQ(a, std::numeric_limits<std::int16_t>::min());
    EXPECT_EQ(b, std::numeric_limits<std::uint16_t>::max());
    EXPECT_EQ(c, std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(d, std::numeric_limits<std::uint32_t>::max());
    EXPECT_EQ(e, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(f, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(g, std::numeric_limits<std::uint64_t>::max());
}

} // namespace
