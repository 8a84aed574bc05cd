#include "wrapperlib/src/VelbrinProcessor/ProcessorDescriptors.h"

#include "basictools/CLog.h"

namespace Velbrin::WrapperLib {

bool ProcessorDescriptors::AddDescriptor(const std::string& path, const std::string& name, bool isMain)
{
    if (path.empty() || name.empty()) {
        VELBRIN_LOG_ERROR("description", "empty id or type of descriptor");
        return false;
    }
    mDescriptors.push_back({path, name, static_cast<std::int32_t>(mDescriptors.size()), isMain});
    return true;
}

const ProcessorDescriptor& ProcessorDescriptors::GetDescriptor(std::int32_t index) const
{
    if (index >= 0 && static_cast<std::size_t>(index) < mDescriptors.size())
        return mDescriptors[static_cast<std::size_t>(index)];
    VELBRIN_LOG_ERROR("description", "parameter not found");
    return mDefault;
}

const ProcessorDescriptor& ProcessorDescriptors::GetDescriptor(const std::string& name) const
{
    for (const ProcessorDescriptor& descriptor : mDescriptors) {
        if (descriptor.mName == name)
            return descriptor;
    }
    VELBRIN_LOG_ERROR("description", "ProcessorDescriptors: processor not found: ", name);
    return mDefault;
}

const ProcessorDescriptor& ProcessorDescriptors::GetDescriptorByPath(const std::string& text) const
{
    for (const ProcessorDescriptor& descriptor : mDescriptors) {
        if (descriptor.mPath.find(text) != std::string::npos)
            return descriptor;
    }
    VELBRIN_LOG_ERROR("description", "The processor fullname has not been found in any libpath xml tags for ", text);
    return mDefault;
}

const ProcessorDescriptor* ProcessorDescriptors::FindMain() const
{
    for (const ProcessorDescriptor& descriptor : mDescriptors) {
        if (descriptor.mIsMain)
            return &descriptor;
    }
    return nullptr;
}

bool ProcessorDescriptors::Contains(const std::string& name) const
{
    for (const ProcessorDescriptor& descriptor : mDescriptors) {
        if (descriptor.mName == name)
            return true;
    }
    return false;
}

std::string ProcessorDescriptors::ToString() const
{
    std::string text;
    for (std::size_t i = 0; i < mDescriptors.size(); ++i) {
        const ProcessorDescriptor& descriptor = mDescriptors[i];
        text += "ProcessorDescriptor idx" + std::to_string(i) + " Type:" + descriptor.mPath + " Name:" +
                descriptor.mName + " Id:" + std::to_string(descriptor.mIndex) + "\n";
    }
    return text;
}

} // namespace Velbrin::WrapperLib
