#pragma once
// Text archives of preset data in the layout existing preset files use: Boost's text
// archive with the library-version-10 header ("22 serialization::archive 10") and
// floats printed with eight significant digits ("%.8g").
#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>
#include <boost/serialization/collection_size_type.hpp>

#include <istream>
#include <ostream>
#include <string>

namespace Velbrin::JuceVelbrinLib {

// The newest archive library version these archives write and read.
inline constexpr unsigned int kPresetArchiveLibraryVersion = 10;

// Writes one archive: the header at construction, the final line feed at destruction.
class PresetTextOArchive : public boost::archive::text_oarchive_impl<PresetTextOArchive> {
public:
    explicit PresetTextOArchive(std::ostream& os);
    ~PresetTextOArchive() override = default;

protected:
    friend class boost::archive::detail::interface_oarchive<PresetTextOArchive>;
    friend class boost::archive::basic_text_oarchive<PresetTextOArchive>;
    friend class boost::archive::save_access;

    using Base = boost::archive::text_oarchive_impl<PresetTextOArchive>;

    template <class T>
    void save(const T& t)
    {
        Base::save(t);
    }
    void save(const float& t);
    void save(const double& t);

private:
    void SaveFloatingPoint(double value);
};

// Reads one archive: checks the header at construction (signature, library version at
// most 10). Sizes read from the input are checked against what the input can hold,
// so a corrupt count gives an archive error instead of a huge allocation.
class PresetTextIArchive : public boost::archive::text_iarchive_impl<PresetTextIArchive> {
public:
    explicit PresetTextIArchive(std::istream& is);
    ~PresetTextIArchive() override = default;

protected:
    friend class boost::archive::detail::interface_iarchive<PresetTextIArchive>;
    friend class boost::archive::basic_text_iarchive<PresetTextIArchive>;
    friend class boost::archive::load_access;

    using Base = boost::archive::text_iarchive_impl<PresetTextIArchive>;

    template <class T>
    void load(T& t)
    {
        Base::load(t);
    }
    void load(std::string& s);
    void load(boost::serialization::collection_size_type& t);

private:
    void ReadHeader();
    // Elements a collection may announce: what is left in the input, and at least a
    // generous fixed number for streams that cannot tell.
    std::size_t MaxElementCount() const;
};

// Writes `object` as the top-level object of one archive on `os`.
template <class T>
void WriteArchive(std::ostream& os, T& object)
{
    PresetTextOArchive archive(os);
    archive << object;
}

// Reads the top-level object of one archive from `is` into `object`.
template <class T>
void ReadArchive(std::istream& is, T& object)
{
    PresetTextIArchive archive(is);
    archive >> object;
}

} // namespace Velbrin::JuceVelbrinLib

BOOST_SERIALIZATION_REGISTER_ARCHIVE(Velbrin::JuceVelbrinLib::PresetTextOArchive)
BOOST_SERIALIZATION_REGISTER_ARCHIVE(Velbrin::JuceVelbrinLib::PresetTextIArchive)
