#pragma once
// Boost.Serialization output archive that writes integers in a compact form
// independent of their width and of the machine's byte order.
#include "basictools/PortableBinaryArchiveFormat.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/basic_archive.hpp>
#include <boost/archive/basic_binary_oprimitive.hpp>
#include <boost/archive/detail/common_oarchive.hpp>
#include <boost/archive/detail/register_archive.hpp>
#include <boost/serialization/string.hpp>

#include <cstdint>
#include <ostream>
#include <streambuf>
#include <string>
#include <type_traits>

namespace Velbrin {

// Raised when an output archive is asked for both byte orders at once.
class portable_binary_oarchive_exception : public boost::archive::archive_exception {
public:
    // A fixed underlying type: codes of other versions stay valid values.
    enum exception_code : int { invalid_flags };

    explicit portable_binary_oarchive_exception(exception_code code = invalid_flags);
    const char* what() const noexcept override;

    exception_code m_exception_code;
};

class portable_binary_oarchive
    : public boost::archive::basic_binary_oprimitive<portable_binary_oarchive, std::ostream::char_type,
                                                     std::ostream::traits_type>,
      public boost::archive::detail::common_oarchive<portable_binary_oarchive> {
    using primitive_base_t =
        boost::archive::basic_binary_oprimitive<portable_binary_oarchive, std::ostream::char_type,
                                                std::ostream::traits_type>;
    using archive_base_t = boost::archive::detail::common_oarchive<portable_binary_oarchive>;

public:
    // Writes the header unless flags hold boost::archive::no_header; throws
    // portable_binary_oarchive_exception when flags hold both endian flags.
    explicit portable_binary_oarchive(std::ostream& os, unsigned flags = 0);
    explicit portable_binary_oarchive(std::streambuf& sb, unsigned flags = 0);

    // The endian flags the archive writes with (endian_big, endian_little or 0).
    unsigned GetEndianFlags() const { return mFlags; }

    // ---- Primitive encodings, called by Boost.Serialization ----------------
    // Integers of any width, bool and the bookkeeping values.
    template <class T>
    void save(const T& t)
    {
        static_assert(!std::is_floating_point_v<T>);
        SaveInteger(static_cast<std::int64_t>(t));
    }
    void save(const std::string& t) { primitive_base_t::save(t); }
    void save(const char& t) { primitive_base_t::save(t); }
    void save(const signed char& t) { primitive_base_t::save(t); }
    void save(const unsigned char& t) { primitive_base_t::save(t); }
    // Floating-point values are written as the integer of their bit pattern.
    void save(const float& t);
    void save(const double& t);

    template <class T>
    void save_override(T& t)
    {
        archive_base_t::save_override(t);
    }
    void save_override(const boost::archive::class_name_type& t);
    // The optional class id is not written.
    void save_override(const boost::archive::class_id_optional_type&) {}

private:
    void Init(unsigned flags);
    void SaveInteger(std::int64_t value);

    unsigned mFlags;
};

} // namespace Velbrin

BOOST_SERIALIZATION_REGISTER_ARCHIVE(Velbrin::portable_binary_oarchive)
