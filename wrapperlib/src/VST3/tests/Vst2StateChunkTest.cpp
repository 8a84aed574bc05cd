#include "wrapperlib/src/VST3/Vst2StateChunk.h"

#include "public.sdk/source/common/memorystream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using namespace Velbrin::WrapperLib;

namespace {

// Byte fixtures written out by hand, field by field.
std::string Int(std::uint32_t value)
{
    return {static_cast<char>(value >> 24), static_cast<char>((value >> 16) & 0xFF),
            static_cast<char>((value >> 8) & 0xFF), static_cast<char>(value & 0xFF)};
}

std::string Magic(const char* text)
{
    return std::string(text, 4);
}

std::string WrapperHeader(std::uint32_t bypass = 0, std::uint32_t headerSize = 8)
{
    return Magic("VstW") + Int(headerSize) + Int(1) + Int(bypass) + std::string(headerSize - 8, '\0');
}

// An opaque-chunk bank of version 2, program 3 current.
std::string ChunkBank(const std::string& chunk, std::uint32_t uniqueId = 0x51756172)
{
    std::string body = Magic("FBCh") + Int(2) + Int(uniqueId) + Int(3110) + Int(1) + Int(3) +
                       std::string(124, '\0') + Int(static_cast<std::uint32_t>(chunk.size())) + chunk;
    return Magic("CcnK") + Int(static_cast<std::uint32_t>(body.size())) + body;
}

std::string ParamProgram(const std::string& name, int params)
{
    std::string body = Magic("FxCk") + Int(1) + Int(0x51756172) + Int(1) + Int(static_cast<std::uint32_t>(params)) +
                       name + std::string(28 - name.size(), '\0');
    for (int i = 0; i < params; ++i)
        body += Int(0x3F000000); // 0.5f
    return Magic("CcnK") + Int(static_cast<std::uint32_t>(body.size())) + body;
}

// A parameter bank of version 1 with two programs.
std::string ParamBank()
{
    std::string body = Magic("FxBk") + Int(1) + Int(0x51756172) + Int(1) + Int(2) + std::string(128, '\0') +
                       ParamProgram("One", 3) + ParamProgram("Two", 3);
    return Magic("CcnK") + Int(static_cast<std::uint32_t>(body.size())) + body;
}

const std::string kArchive = "22 serialization::archive 10 0 7 0 0";

} // namespace

TEST(Vst2StateChunk, ChunkBankBehindTheWrapperHeaderYieldsItsChunk)
{
    const auto state = ReadVst2BankState(WrapperHeader(1) + ChunkBank(kArchive) + "trailing");
    ASSERT_TRUE(state);
    EXPECT_TRUE(state->mHasWrapperHeader);
    EXPECT_TRUE(state->mBypassed);
    EXPECT_TRUE(state->mIsOpaqueChunk);
    EXPECT_EQ(state->mUniqueId, 0x51756172);
    EXPECT_EQ(state->mPluginVersion, 3110);
    EXPECT_EQ(state->mProgramCount, 1);
    EXPECT_EQ(state->mCurrentProgram, 3);
    EXPECT_EQ(state->mChunk, kArchive);
    EXPECT_EQ(state->mByteCount, 16 + 8 + 152 + kArchive.size());
    EXPECT_EQ(ReadVst2ChunkPayload(WrapperHeader() + ChunkBank(kArchive)), kArchive);
}

TEST(Vst2StateChunk, HeaderIsOptionalAndMayBeLonger)
{
    EXPECT_EQ(ReadVst2ChunkPayload(ChunkBank(kArchive)), kArchive);
    EXPECT_EQ(ReadVst2ChunkPayload(WrapperHeader(0, 12) + ChunkBank(kArchive)), kArchive);
}

TEST(Vst2StateChunk, ParameterBankIsRecognisedWithAnEmptyChunk)
{
    const auto state = ReadVst2BankState(WrapperHeader() + ParamBank());
    ASSERT_TRUE(state);
    EXPECT_FALSE(state->mIsOpaqueChunk);
    EXPECT_EQ(state->mProgramCount, 2);
    EXPECT_EQ(state->mCurrentProgram, 0);
    EXPECT_EQ(ReadVst2ChunkPayload(ParamBank()), std::string());
}

TEST(Vst2StateChunk, EmptyChunkIsRecognised)
{
    EXPECT_EQ(ReadVst2ChunkPayload(WrapperHeader() + ChunkBank("")), std::string());
}

TEST(Vst2StateChunk, WhatIsNoBankIsNotRecognised)
{
    const std::string good = WrapperHeader() + ChunkBank(kArchive);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"archive text", kArchive},
        {"nothing", ""},
        {"three bytes", "Vst"},
        {"header alone", WrapperHeader()},
        {"header too short", Magic("VstW") + Int(4) + Int(1) + Int(0) + ChunkBank(kArchive)},
        {"program instead of bank", Magic("CcnK") + Int(100) + Magic("FPCh") + std::string(100, '\0')},
        {"chunk cut short", good.substr(0, good.size() - 1)},
        {"reserved block cut short", WrapperHeader() + ChunkBank(kArchive).substr(0, 100)},
        {"negative chunk size", Magic("CcnK") + Int(152) + Magic("FBCh") + Int(2) + Int(1) + Int(1) + Int(1) +
                                    Int(0) + std::string(124, '\0') + Int(0xFFFFFFFF)},
        {"parameter bank missing a program", [] {
             std::string bank = ParamBank();
             return bank.substr(0, bank.size() - 40);
         }()},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(ReadVst2ChunkPayload(c.bytes)) << c.what;
}

TEST(Vst2StateChunk, UniqueIdFilter)
{
    const std::string bytes = WrapperHeader() + ChunkBank(kArchive, 0x41424344);
    EXPECT_TRUE(ReadVst2BankState(bytes));
    EXPECT_TRUE(ReadVst2BankState(bytes, 0x41424344));
    EXPECT_FALSE(ReadVst2BankState(bytes, 0x51756172));
}

TEST(Vst2StateChunk, WriterProducesTheBankByteForByte)
{
    const std::string written = WriteVst2ChunkState(kArchive, 0x51756172, 3110);
    EXPECT_EQ(written, WrapperHeader() + ChunkBank(kArchive).replace(28, 4, Int(0)));
    const std::string bypassed = WriteVst2ChunkState("", 7, 1, true);
    EXPECT_EQ(bypassed.substr(0, 16), WrapperHeader(1));
    EXPECT_EQ(bypassed.size(), 16u + 8u + 152u);
}

TEST(Vst2StateChunk, WrittenStateReadsBack)
{
    std::string binary("\0\x01\xFF\x7F payload \n", 13);
    for (const std::string& chunk : {kArchive, std::string(), binary}) {
        const auto state = ReadVst2BankState(WriteVst2ChunkState(chunk, -5, 42, true));
        ASSERT_TRUE(state);
        EXPECT_EQ(state->mChunk, chunk);
        EXPECT_EQ(state->mUniqueId, -5);
        EXPECT_EQ(state->mPluginVersion, 42);
        EXPECT_TRUE(state->mBypassed);
    }
}

TEST(Vst2StateChunk, StreamReaderMovesPastARecognisedBankAndRestoresOtherwise)
{
    using namespace Steinberg;
    const std::string prefix = "xx";
    const std::string bytes = prefix + WriteVst2ChunkState(kArchive, 1, 1) + "rest";
    MemoryStream stream(const_cast<char*>(bytes.data()), static_cast<TSize>(bytes.size()));
    int64 position = 0;
    stream.seek(2, IBStream::kIBSeekSet, &position);
    EXPECT_EQ(ReadVst2ChunkPayload(stream), kArchive);
    stream.tell(&position);
    EXPECT_EQ(position, static_cast<int64>(bytes.size() - 4));

    MemoryStream plain(const_cast<char*>(kArchive.data()), static_cast<TSize>(kArchive.size()));
    plain.seek(3, IBStream::kIBSeekSet, &position);
    EXPECT_FALSE(ReadVst2ChunkPayload(plain));
    plain.tell(&position);
    EXPECT_EQ(position, 3);
}
