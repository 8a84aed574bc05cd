#pragma once
// Boost.Serialization input archive for what portable_binary_oarchive writes:
// reads the header and its byte order, then the compact integers.
#include "basictools/PortableBinaryArchiveFormat.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/basic_archive.hpp>
#include <boost/archive/basic_binary_iprimitive.hpp>
#include <boost/archive/detail/common_iarchive.hpp>
#include <boost/archive/detail/register_archive.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/item_version_type.hpp>

#include <cstdint>
#include <istream>
#include <streambuf>
#include <string>
#include <type_traits>

namespace Velbrin {

// Raised when a stored integer is wider than the type it is read into.
class portable_binary_iarchive_exception : public boost::archive::archive_exception {
public:
    // A fixed underlying type: codes of other versions stay valid values.
    enum exception_code : int { incompatible_integer_size };

    explicit portable_binary_iarchive_exception(exception_code code = incompatible_integer_size);
    const char* what() const noexcept override;

    exception_code m_exception_code;
};

class portable_binary_iarchive
    : public boost::archive::basic_binary_iprimitive<portable_binary_iarchive, std::istream::char_type,
                                                     std::istream::traits_type>,
      public boost::archive::detail::common_iarchive<portable_binary_iarchive> {
    using primitive_base_t =
        boost::archive::basic_binary_iprimitive<portable_binary_iarchive, std::istream::char_type,
                                                std::istream::traits_type>;
    using archive_base_t = boost::archive::detail::common_iarchive<portable_binary_iarchive>;

public:
    // Reads the header unless flags hold boost::archive::no_header (the flags
    // byte is read in both cases). Throws boost::archive::archive_exception for
    // a wrong signature or a format version above 10.
    explicit portable_binary_iarchive(std::istream& is, unsigned flags = 0);
    explicit portable_binary_iarchive(std::streambuf& sb, unsigned flags = 0);

    // The endian flags read from the archive's flags byte.
    unsigned GetEndianFlags() const { return mFlags; }

    // ---- Primitive encodings, called by Boost.Serialization ----------------
    template <class T>
    void load(T& t)
    {
        static_assert(std::is_integral_v<T>, "no portable encoding for this type");
        t = static_cast<T>(LoadInteger(sizeof(T)));
    }
    void load(bool& t) { t = LoadInteger(1) != 0; }
    void load(boost::archive::tracking_type& t) { t = boost::archive::tracking_type(LoadInteger(1) != 0); }
    void load(boost::archive::class_id_type& t);
    void load(boost::archive::object_id_type& t);
    void load(boost::archive::version_type& t);
    void load(boost::serialization::library_version_type& t);
    void load(boost::serialization::collection_size_type& t);
    void load(boost::serialization::item_version_type& t);
    void load(std::string& t);
    void load(char& t) { primitive_base_t::load(t); }
    void load(signed char& t) { primitive_base_t::load(t); }
    void load(unsigned char& t) { primitive_base_t::load(t); }
    void load(float& t);
    void load(double& t);

    template <class T>
    void load_override(T& t)
    {
        archive_base_t::load_override(t);
    }
    void load_override(boost::archive::class_name_type& t);
    // The optional class id is not stored.
    void load_override(boost::archive::class_id_optional_type&) {}

private:
    void Init(unsigned flags);
    // Reads one integer whose magnitude may take at most maxBytes bytes.
    std::int64_t LoadInteger(unsigned maxBytes);

    unsigned mFlags = 0;
};

} // namespace Velbrin

BOOST_SERIALIZATION_REGISTER_ARCHIVE(Velbrin::portable_binary_iarchive)
