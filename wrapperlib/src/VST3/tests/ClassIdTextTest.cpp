#include "wrapperlib/src/VST3/ClassIdText.h"
#include "wrapperlib/src/VST3/PluginIds.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Velbrin::WrapperLib;

namespace {

std::string TextOfBytes(const char* bytes)
{
    Steinberg::TUID id;
    std::memcpy(id, bytes, sizeof id);
    return ClassIdText(id);
}

std::string Vst2Text(std::uint32_t uniqueId, std::string_view name)
{
    Steinberg::TUID id;
    Vst2CompatibleClassId(uniqueId, name, id);
    return ClassIdText(id);
}

} // namespace

TEST(ClassIdText, LeadingFieldsReadLittleEndian)
{
    EXPECT_EQ(TextOfBytes(PluginIds::kProcessorClassId), "56656C62415649535175617250726F63");
    EXPECT_EQ(TextOfBytes("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F\x10"),
              "0403020106050807090A0B0C0D0E0F10");
    EXPECT_EQ(TextOfBytes("\xFF\xFE\xFD\xFC\xFB\xFA\xF9\xF8\xF7\xF6\xF5\xF4\xF3\xF2\xF1\xF0"),
              "FCFDFEFFFAFBF8F9F7F6F5F4F3F2F1F0");
}

TEST(ClassIdText, FromTextIsTheInverse)
{
    for (const char* text : {"56656C62415649535175617250726F63", "0403020106050807090A0B0C0D0E0F10",
                             "00000000000000000000000000000000", "FCFDFEFFFAFBF8F9F7F6F5F4F3F2F1F0"}) {
        Steinberg::TUID id;
        ASSERT_TRUE(ClassIdFromText(text, id)) << text;
        EXPECT_EQ(ClassIdText(id), text);
    }
    Steinberg::TUID id;
    ASSERT_TRUE(ClassIdFromText("fcfdfefffafbf8f9f7f6f5f4f3f2f1f0", id));
    EXPECT_EQ(ClassIdText(id), "FCFDFEFFFAFBF8F9F7F6F5F4F3F2F1F0");
}

TEST(ClassIdText, FromTextRefusesBadTextAndLeavesZero)
{
    for (const char* text : {"", "56656C6241564953517561725072 6F63", "56656C62415649535175617250726F6",
                             "56656C62415649535175617250726F633", "G6656C62415649535175617250726F63"}) {
        Steinberg::TUID id;
        std::memset(id, 0x55, sizeof id);
        EXPECT_FALSE(ClassIdFromText(text, id)) << text;
        EXPECT_EQ(ClassIdText(id), "00000000000000000000000000000000") << text;
    }
}

TEST(ClassIdText, Vst2ClassIdFromUniqueIdAndLowerCasedName)
{
    EXPECT_EQ(Vst2Text(PluginIds::kVst2UniqueId, PluginIds::kProductName), "565354517561727175617276656C2063");
    // Only the first nine characters count.
    EXPECT_EQ(Vst2Text(PluginIds::kVst2UniqueId, "quarvel c and more"), "565354517561727175617276656C2063");
    // Shorter names are padded with zero bytes; upper case letters are lowered.
    EXPECT_EQ(Vst2Text(0x41424344, "AbC"), "56535441424344616263000000000000");
    EXPECT_EQ(Vst2Text(0x00000001, ""), "56535400000001000000000000000000");
}
