// The plug-in module as a VST 2 host meets it: opened with dlopen, entered
// through VSTPluginMain (or MAIN) with the host's callback, driven through the
// effect record, closed and unloaded.
#include "../Vst2TestHost.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>
#include <string>

using namespace Velbrin::WrapperLib;
using Velbrin::WrapperLib::Testing::Vst2TestHost;
namespace Op = Vst2::EffectOpcode;

namespace {

using EntryFunction = Vst2::AEffect* (*)(Vst2::HostCallback);

class Vst2Module : public ::testing::Test {
protected:
    void SetUp() override
    {
        Vst2TestHost::Reset();
        mHandle = dlopen(QV_VST3_MODULE, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(mHandle, nullptr) << dlerror();
        mEntry = reinterpret_cast<EntryFunction>(dlsym(mHandle, "VSTPluginMain"));
        ASSERT_NE(mEntry, nullptr);
    }

    void TearDown() override
    {
        if (mHandle != nullptr) {
            EXPECT_EQ(dlclose(mHandle), 0);
        }
    }

    void* mHandle = nullptr;
    EntryFunction mEntry = nullptr;
};

Vst2::PtrInt Dispatch(Vst2::AEffect* effect, std::int32_t opcode, std::int32_t index = 0, Vst2::PtrInt value = 0,
                      void* ptr = nullptr)
{
    return effect->dispatcher(effect, opcode, index, value, ptr, 0.0f);
}

} // namespace

TEST_F(Vst2Module, MainIsTheSameEntryUnderASecondName)
{
    EXPECT_EQ(reinterpret_cast<void*>(mEntry), dlsym(mHandle, "MAIN"));
}

TEST_F(Vst2Module, HostAnsweringZeroToTheVersionRequestGetsNothing)
{
    Vst2TestHost::Get().mVersionAnswer = 0;
    EXPECT_EQ(mEntry(&Vst2TestHost::Callback), nullptr);
    ASSERT_EQ(Vst2TestHost::Get().mCalls.size(), 1u);
    EXPECT_EQ(Vst2TestHost::Get().mCalls[0].opcode, Vst2::HostOpcode::kVersion);
}

TEST_F(Vst2Module, SessionWithChunkRoundTrip)
{
    Vst2::AEffect* effect = mEntry(&Vst2TestHost::Callback);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(Vst2TestHost::Get().mCalls.front().opcode, Vst2::HostOpcode::kVersion);
    EXPECT_EQ(effect->magic, Vst2::kEffectMagic);
    EXPECT_EQ(effect->uniqueID, Vst2::FourCC('Q', 'u', 'a', 'r'));
    EXPECT_EQ(effect->numOutputs, 2);
    ASSERT_GE(effect->numParams, 1);
    Dispatch(effect, Op::kOpen);
    char name[64] = {};
    Dispatch(effect, Op::kGetEffectName, 0, 0, name);
    EXPECT_STREQ(name, "Quarvel Connect");

    effect->setParameter(effect, 0, 0.375f);
    void* data = nullptr;
    const Vst2::PtrInt size = Dispatch(effect, Op::kGetChunk, 0, 0, &data);
    ASSERT_GT(size, 16);
    ASSERT_NE(data, nullptr);
    const std::string chunk(static_cast<const char*>(data), static_cast<std::size_t>(size));
    EXPECT_EQ(chunk.substr(0, 4), "VstW");
    EXPECT_EQ(chunk.substr(16, 4), "CcnK");
    EXPECT_EQ(chunk.substr(24, 4), "FBCh");

    effect->setParameter(effect, 0, 0.875f);
    EXPECT_EQ(Dispatch(effect, Op::kSetChunk, 0, size, const_cast<char*>(chunk.data())), 1);
    EXPECT_FLOAT_EQ(effect->getParameter(effect, 0), 0.375f);

    Dispatch(effect, Op::kMainsChanged, 0, 1);
    float left[32], right[32];
    std::fill_n(left, 32, 1.0f);
    std::fill_n(right, 32, 1.0f);
    float* outputs[2] = {left, right};
    effect->processReplacing(effect, nullptr, outputs, 32);
    EXPECT_EQ(left[0], 0.0f);
    EXPECT_EQ(right[31], 0.0f);
    Dispatch(effect, Op::kMainsChanged, 0, 0);
    EXPECT_EQ(Dispatch(effect, Op::kClose), 1);
}

TEST_F(Vst2Module, TwoInstancesAreIndependent)
{
    Vst2::AEffect* first = mEntry(&Vst2TestHost::Callback);
    Vst2::AEffect* second = mEntry(&Vst2TestHost::Callback);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    first->setParameter(first, 0, 0.125f);
    second->setParameter(second, 0, 0.625f);
    EXPECT_FLOAT_EQ(first->getParameter(first, 0), 0.125f);
    EXPECT_FLOAT_EQ(second->getParameter(second, 0), 0.625f);
    EXPECT_EQ(Dispatch(first, Op::kClose), 1);
    EXPECT_EQ(Dispatch(second, Op::kClose), 1);
}
