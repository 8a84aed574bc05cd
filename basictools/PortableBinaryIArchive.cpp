#include "basictools/PortableBinaryIArchive.h"

#include <boost/archive/impl/archive_serializer_map.ipp>
#include <boost/archive/impl/basic_binary_iprimitive.ipp>
#include <boost/serialization/extended_type_info.hpp>

#include <algorithm>
#include <cstring>

namespace Velbrin {

namespace {

// Texts are read in pieces of this size, so that a corrupted length cannot
// make the reader allocate more than the stream really holds.
constexpr std::size_t kTextChunk = 64 * 1024;

} // namespace

portable_binary_iarchive_exception::portable_binary_iarchive_exception(exception_code code)
    : boost::archive::archive_exception(boost::archive::archive_exception::other_exception), m_exception_code(code)
{
}

const char* portable_binary_iarchive_exception::what() const noexcept
{
    switch (m_exception_code) {
    case incompatible_integer_size:
        return "integer cannot be represented";
    }
    return boost::archive::archive_exception::what();
}

portable_binary_iarchive::portable_binary_iarchive(std::istream& is, unsigned flags)
    : portable_binary_iarchive(*is.rdbuf(), flags)
{
}

portable_binary_iarchive::portable_binary_iarchive(std::streambuf& sb, unsigned flags)
    : primitive_base_t(sb, (flags & boost::archive::no_codecvt) != 0), archive_base_t(flags)
{
    Init(flags);
}

void portable_binary_iarchive::Init(unsigned flags)
{
    if ((flags & boost::archive::no_header) == 0) {
        std::string signature;
        *this >> signature;
        if (signature != PortableBinaryFormat::kSignature)
            boost::serialization::throw_exception(
                boost::archive::archive_exception(boost::archive::archive_exception::invalid_signature));
        boost::serialization::library_version_type version;
        *this >> version;
        if (version > boost::serialization::library_version_type(PortableBinaryFormat::kLibraryVersion))
            boost::serialization::throw_exception(
                boost::archive::archive_exception(boost::archive::archive_exception::unsupported_version));
        set_library_version(version);
    }
    unsigned char flagsByte = 0;
    load(flagsByte);
    mFlags = static_cast<unsigned>(flagsByte) << 8;
}

std::int64_t portable_binary_iarchive::LoadInteger(unsigned maxBytes)
{
    signed char sizeByte = 0;
    load(sizeByte);
    if (sizeByte == 0)
        return 0;
    const bool negative = sizeByte < 0;
    const unsigned size = negative ? static_cast<unsigned>(-static_cast<int>(sizeByte)) : static_cast<unsigned>(sizeByte);
    if (size > maxBytes)
        boost::serialization::throw_exception(portable_binary_iarchive_exception());

    unsigned char bytes[PortableBinaryFormat::kMaxIntegerBytes];
    load_binary(bytes, size);
    std::uint64_t magnitude = 0;
    for (unsigned i = 0; i < size; ++i) {
        const unsigned index = (mFlags & endian_big) != 0 ? size - 1 - i : i;
        magnitude |= static_cast<std::uint64_t>(bytes[index]) << (8 * i);
    }
    return static_cast<std::int64_t>(negative ? std::uint64_t{0} - magnitude : magnitude);
}

void portable_binary_iarchive::load(boost::archive::class_id_type& t)
{
    t = boost::archive::class_id_type(static_cast<int>(LoadInteger(sizeof(boost::archive::class_id_type))));
}

void portable_binary_iarchive::load(boost::archive::object_id_type& t)
{
    t = boost::archive::object_id_type(static_cast<std::size_t>(LoadInteger(sizeof(boost::archive::object_id_type))));
}

void portable_binary_iarchive::load(boost::archive::version_type& t)
{
    t = boost::archive::version_type(static_cast<unsigned>(LoadInteger(sizeof(boost::archive::version_type))));
}

void portable_binary_iarchive::load(boost::serialization::library_version_type& t)
{
    t = boost::serialization::library_version_type(
        static_cast<std::uint16_t>(LoadInteger(sizeof(boost::serialization::library_version_type))));
}

void portable_binary_iarchive::load(boost::serialization::collection_size_type& t)
{
    t = boost::serialization::collection_size_type(
        static_cast<std::size_t>(LoadInteger(sizeof(boost::serialization::collection_size_type))));
}

void portable_binary_iarchive::load(boost::serialization::item_version_type& t)
{
    t = boost::serialization::item_version_type(
        static_cast<unsigned>(LoadInteger(sizeof(boost::serialization::item_version_type))));
}

void portable_binary_iarchive::load(std::string& t)
{
    const std::size_t length = static_cast<std::size_t>(LoadInteger(sizeof(std::size_t)));
    std::string text;
    while (text.size() < length) {
        const std::size_t done = text.size();
        const std::size_t piece = std::min(kTextChunk, length - done);
        text.resize(done + piece);
        load_binary(text.data() + done, piece);
    }
    t = std::move(text);
}

void portable_binary_iarchive::load(float& t)
{
    const auto bits = static_cast<std::uint32_t>(LoadInteger(sizeof(float)));
    std::memcpy(&t, &bits, sizeof t);
}

void portable_binary_iarchive::load(double& t)
{
    const auto bits = static_cast<std::uint64_t>(LoadInteger(sizeof(double)));
    std::memcpy(&t, &bits, sizeof t);
}

void portable_binary_iarchive::load_override(boost::archive::class_name_type& t)
{
    std::string name;
    load_override(name);
    if (name.size() > BOOST_SERIALIZATION_MAX_KEY_SIZE - 1)
        boost::serialization::throw_exception(
            boost::archive::archive_exception(boost::archive::archive_exception::invalid_class_name));
    std::memcpy(t, name.data(), name.size());
    t.t[name.size()] = '\0';
}

} // namespace Velbrin

namespace boost::archive {
template class detail::archive_serializer_map<Velbrin::portable_binary_iarchive>;
template class basic_binary_iprimitive<Velbrin::portable_binary_iarchive, std::istream::char_type,
                                       std::istream::traits_type>;
} // namespace boost::archive
