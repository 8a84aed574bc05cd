#include "wrapperlib/src/VelbrinProcessor/ProcessorDescriptors.h"

#include "basictools/CLog.h"

#include <mutex>
#include <sstream>

namespace Velbrin::WrapperLib
{

const ProcessorDescriptor& ProcessorDescriptors::GetDefaultDescriptor()
{
    static const ProcessorDescriptor kDefault;
    return kDefault;
}

bool ProcessorDescriptors::AddDescriptor(const std::string& path, const std::string& name, bool isMain)
{
    if (path.empty() || name.empty())
    {
        VELBRIN_LOG("description", LogLevel::Error, "empty id or type of descriptor");
        return false;
    }
    std::unique_lock lock(mMutex);
    mDescriptors.push_back({path, name, static_cast<std::int32_t>(mDescriptors.size()), isMain});
    return true;
}

ProcessorDescriptor ProcessorDescriptors::GetDescriptor(std::int32_t index) const
{
    {
        std::shared_lock lock(mMutex);
        if (index >= 0 && static_cast<std::size_t>(index) < mDescriptors.size())
            return mDescriptors[static_cast<std::size_t>(index)];
    }
    VELBRIN_LOG("description", LogLevel::Error, "parameter not found");
    return GetDefaultDescriptor();
}

ProcessorDescriptor ProcessorDescriptors::GetDescriptor(std::string_view name) const
{
    {
        std::shared_lock lock(mMutex);
        for (const auto& descriptor : mDescriptors)
            if (descriptor.mName == name)
                return descriptor;
    }
    VELBRIN_LOG("description", LogLevel::Error, "ProcessorDescriptors: processor not found: ", name);
    return GetDefaultDescriptor();
}

ProcessorDescriptor ProcessorDescriptors::GetDescriptorByPath(std::string_view text) const
{
    {
        std::shared_lock lock(mMutex);
        for (const auto& descriptor : mDescriptors)
            if (descriptor.mPath.find(text) != std::string::npos)
                return descriptor;
    }
    VELBRIN_LOG("description", LogLevel::Error,
                "The processor fullname has not been found in any libpath xml tags for ", text);
    return GetDefaultDescriptor();
}

const ProcessorDescriptor* ProcessorDescriptors::FindMain() const
{
    std::shared_lock lock(mMutex);
    for (const auto& descriptor : mDescriptors)
        if (descriptor.mIsMain)
            return &descriptor;
    return nullptr;
}

ProcessorDescriptor ProcessorDescriptors::GetMainDescriptor() const
{
    if (const ProcessorDescriptor* main = FindMain())
        return *main;
    VELBRIN_LOG("description", LogLevel::Error, "ProcessorDescriptors: main processor not found.");
    return GetDefaultDescriptor();
}

bool ProcessorDescriptors::Contains(std::string_view name) const
{
    std::shared_lock lock(mMutex);
    for (const auto& descriptor : mDescriptors)
        if (descriptor.mName == name)
            return true;
    return false;
}

std::vector<ProcessorDescriptor> ProcessorDescriptors::GetDescriptors() const
{
    std::shared_lock lock(mMutex);
    return {mDescriptors.begin(), mDescriptors.end()};
}

std::size_t ProcessorDescriptors::GetCount() const
{
    std::shared_lock lock(mMutex);
    return mDescriptors.size();
}

std::string ProcessorDescriptors::ToString() const
{
    std::shared_lock lock(mMutex);
    std::ostringstream text;
    for (std::size_t i = 0; i < mDescriptors.size(); ++i)
        text << "ProcessorDescriptor idx" << i << " Type:" << mDescriptors[i].mPath << " Name:" << mDescriptors[i].mName
             << " Id:" << mDescriptors[i].mIndex << "\n";
    return text.str();
}

void ProcessorDescriptors::Clear()
{
    std::unique_lock lock(mMutex);
    mDescriptors.clear();
}

} // namespace Velbrin::WrapperLib
