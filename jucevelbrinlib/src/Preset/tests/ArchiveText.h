#pragma once
// Builds archive text token by token, the way the text archive lays it out, so tests
// can spell out archives of older class versions.
#include <cstdint>
#include <string>

namespace Velbrin::JuceVelbrinLib::Test {

class ArchiveText {
public:
    explicit ArchiveText(unsigned int libraryVersion = 10)
    {
        Str("serialization::archive").Num(libraryVersion);
    }

    ArchiveText& Num(long long value) { return Token(std::to_string(value)); }
    ArchiveText& Token(const std::string& token)
    {
        if (!mText.empty())
            mText += ' ';
        mText += token;
        return *this;
    }
    // Byte count, one blank, the bytes.
    ArchiveText& Str(const std::string& text)
    {
        Num(static_cast<long long>(text.size()));
        mText += ' ';
        mText += text;
        return *this;
    }
    // Preamble of a type's first occurrence: tracking 0 and the class version.
    ArchiveText& Preamble(unsigned int version) { return Num(0).Num(version); }

    std::string Text() const { return mText + "\n"; }

private:
    std::string mText;
};

} // namespace Velbrin::JuceVelbrinLib::Test
