// A processor library with both exports: a pre-processor factory and a
// processor factory, each making a small processor of interface version 7.

#include "processor/VelbrinProcessorInterface.h"

#include <cstdio>
#include <cstring>

namespace
{
using namespace Velbrin::Processor;

class SmallProcessor final : public IProcessor_V7
{
public:
    explicit SmallProcessor(const char* prefix) : mPrefix(prefix) {}
    bool GetParameterValue(std::uint32_t, float* value) noexcept override
    {
        *value = 0.0f;
        return true;
    }
    bool SetParameterValue(std::uint32_t, float) noexcept override { return true; }
    bool GetParameterInfo(std::uint32_t index, ParameterInfo* info) noexcept override
    {
        std::snprintf(info->mName, kProcessorTextSize, "%s%u", mPrefix, index);
        return index < 2;
    }
    std::uint32_t GetParameterCount() noexcept override { return 2; }
    bool SetUpProcessing(const float*) noexcept override { return true; }
    bool ProcessV6(VelbrinProcessData*) noexcept override { return true; }

private:
    const char* mPrefix;
};

class SmallFactory final : public IProcessorFactory
{
public:
    explicit SmallFactory(const char* prefix) : mPrefix(prefix)
    {
        std::strcpy(mNameText, prefix);
        std::strcpy(mVersionText, "2.0");
        std::strcpy(mVendorText, "Velbrin");
    }
    IProcessor* CreateProcessor() noexcept override { return new SmallProcessor(mPrefix); }

private:
    const char* mPrefix;
};
} // namespace

extern "C" __attribute__((visibility("default"))) IProcessorFactory* GetProcessorFactory()
{
    return new SmallFactory("Main");
}

extern "C" __attribute__((visibility("default"))) IProcessorFactory* GetPreProcessorFactory()
{
    return new SmallFactory("Pre");
}
