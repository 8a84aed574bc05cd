#include "jucevelbrinlib/src/Preset/PresetArchive.h"

// Our archive classes instantiate Boost's text archive templates themselves.
#include <boost/archive/impl/archive_serializer_map.ipp>
#include <boost/archive/impl/basic_text_iarchive.ipp>
#include <boost/archive/impl/basic_text_oarchive.ipp>
#include <boost/archive/impl/text_iarchive_impl.ipp>
#include <boost/archive/impl/text_oarchive_impl.ipp>

#include <algorithm>
#include <charconv>
#include <locale>

namespace boost::archive {
template class basic_text_oarchive<Velbrin::JuceVelbrinLib::PresetTextOArchive>;
template class text_oarchive_impl<Velbrin::JuceVelbrinLib::PresetTextOArchive>;
template class detail::archive_serializer_map<Velbrin::JuceVelbrinLib::PresetTextOArchive>;
template class basic_text_iarchive<Velbrin::JuceVelbrinLib::PresetTextIArchive>;
template class text_iarchive_impl<Velbrin::JuceVelbrinLib::PresetTextIArchive>;
template class detail::archive_serializer_map<Velbrin::JuceVelbrinLib::PresetTextIArchive>;
} // namespace boost::archive

namespace Velbrin::JuceVelbrinLib {

namespace {

using boost::archive::archive_exception;

constexpr std::size_t kMinimumCollectionLimit = 1u << 16;
constexpr std::size_t kStringReadChunk = 1u << 16;

} // namespace

PresetTextOArchive::PresetTextOArchive(std::ostream& os)
    : Base(os, boost::archive::no_header)
{
    // Numbers are written the same whatever the caller's locale.
    this->archive_locale = std::locale(std::locale::classic(), &this->codecvt_null_facet);
    this->os.imbue(this->archive_locale);
    const std::string signature(boost::archive::BOOST_ARCHIVE_SIGNATURE());
    *this << signature;
    const boost::serialization::library_version_type version(kPresetArchiveLibraryVersion);
    *this << version;
}

void PresetTextOArchive::save(const float& t)
{
    SaveFloatingPoint(static_cast<double>(t));
}

void PresetTextOArchive::save(const double& t)
{
    SaveFloatingPoint(t);
}

void PresetTextOArchive::SaveFloatingPoint(double value)
{
    this->newtoken();
    if (this->os.fail())
        boost::serialization::throw_exception(archive_exception(archive_exception::output_stream_error));
    // "%.8g" in the classic locale.
    char text[32];
    const auto result = std::to_chars(text, text + sizeof(text), value, std::chars_format::general, 8);
    this->os.write(text, result.ptr - text);
}

PresetTextIArchive::PresetTextIArchive(std::istream& is)
    : Base(is, boost::archive::no_header)
{
    this->archive_locale = std::locale(std::locale::classic(), &this->codecvt_null_facet);
    this->is.imbue(this->archive_locale);
    ReadHeader();
}

void PresetTextIArchive::ReadHeader()
{
    std::string signature;
    *this >> signature;
    if (signature != boost::archive::BOOST_ARCHIVE_SIGNATURE())
        boost::serialization::throw_exception(archive_exception(archive_exception::invalid_signature));
    boost::serialization::library_version_type version;
    *this >> version;
    this->set_library_version(version);
    if (boost::serialization::library_version_type(kPresetArchiveLibraryVersion) < version)
        boost::serialization::throw_exception(archive_exception(archive_exception::unsupported_version));
}

std::size_t PresetTextIArchive::MaxElementCount() const
{
    const std::streamsize available = this->is.rdbuf() ? this->is.rdbuf()->in_avail() : 0;
    return std::max(kMinimumCollectionLimit, available > 0 ? static_cast<std::size_t>(available) : std::size_t(0));
}

void PresetTextIArchive::load(std::string& s)
{
    std::size_t size = 0;
    Base::load(size);
    // The one separating character.
    this->is.get();
    s.clear();
    // Grow while reading, so a corrupt size fails at the end of the input rather
    // than allocating it up front.
    while (s.size() < size) {
        const std::size_t offset = s.size();
        const std::size_t chunk = std::min(kStringReadChunk, size - offset);
        s.resize(offset + chunk);
        this->is.read(s.data() + offset, static_cast<std::streamsize>(chunk));
        if (static_cast<std::size_t>(this->is.gcount()) != chunk)
            boost::serialization::throw_exception(archive_exception(archive_exception::input_stream_error));
    }
}

void PresetTextIArchive::load(boost::serialization::collection_size_type& t)
{
    std::size_t count = 0;
    Base::load(count);
    if (count > MaxElementCount())
        boost::serialization::throw_exception(archive_exception(archive_exception::input_stream_error));
    t = boost::serialization::collection_size_type(count);
}

} // namespace Velbrin::JuceVelbrinLib
