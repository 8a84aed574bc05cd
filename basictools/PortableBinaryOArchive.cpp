#include "basictools/PortableBinaryOArchive.h"

#include <boost/archive/impl/archive_serializer_map.ipp>
#include <boost/archive/impl/basic_binary_oprimitive.ipp>

#include <cstring>

namespace Velbrin {

portable_binary_oarchive_exception::portable_binary_oarchive_exception(exception_code code)
    : boost::archive::archive_exception(boost::archive::archive_exception::other_exception), m_exception_code(code)
{
}

const char* portable_binary_oarchive_exception::what() const noexcept
{
    switch (m_exception_code) {
    case invalid_flags:
        return "cannot be both big and little endian";
    }
    return "programmer error";
}

portable_binary_oarchive::portable_binary_oarchive(std::ostream& os, unsigned flags)
    : portable_binary_oarchive(*os.rdbuf(), flags)
{
}

portable_binary_oarchive::portable_binary_oarchive(std::streambuf& sb, unsigned flags)
    : primitive_base_t(sb, (flags & boost::archive::no_codecvt) != 0),
      archive_base_t(flags),
      mFlags(flags & endian_mask)
{
    Init(flags);
}

void portable_binary_oarchive::Init(unsigned flags)
{
    if (mFlags == endian_mask)
        boost::serialization::throw_exception(portable_binary_oarchive_exception());
    if ((flags & boost::archive::no_header) == 0) {
        const std::string signature(PortableBinaryFormat::kSignature);
        *this << signature;
        const boost::serialization::library_version_type version(PortableBinaryFormat::kLibraryVersion);
        *this << version;
    }
    save(static_cast<unsigned char>(mFlags >> 8));
}

void portable_binary_oarchive::SaveInteger(std::int64_t value)
{
    if (value == 0) {
        save(static_cast<unsigned char>(0));
        return;
    }
    // The magnitude as unsigned, so that the most negative value is 2^63.
    const std::uint64_t magnitude =
        value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    int size = 0;
    for (std::uint64_t rest = magnitude; rest != 0; rest >>= 8)
        ++size;
    save(static_cast<unsigned char>(value < 0 ? 0x100 - size : size));

    unsigned char bytes[PortableBinaryFormat::kMaxIntegerBytes];
    for (int i = 0; i < size; ++i) {
        const int index = (mFlags & endian_big) != 0 ? size - 1 - i : i;
        bytes[index] = static_cast<unsigned char>(magnitude >> (8 * i));
    }
    save_binary(bytes, static_cast<std::size_t>(size));
}

void portable_binary_oarchive::save(const float& t)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &t, sizeof bits);
    SaveInteger(static_cast<std::int64_t>(bits));
}

void portable_binary_oarchive::save(const double& t)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &t, sizeof bits);
    SaveInteger(static_cast<std::int64_t>(bits));
}

void portable_binary_oarchive::save_override(const boost::archive::class_name_type& t)
{
    const std::string name(t);
    *this << name;
}

} // namespace Velbrin

namespace boost::archive {
template class detail::archive_serializer_map<Velbrin::portable_binary_oarchive>;
template class basic_binary_oprimitive<Velbrin::portable_binary_oarchive, std::ostream::char_type,
                                       std::ostream::traits_type>;
} // namespace boost::archive
