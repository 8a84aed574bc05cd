#pragma once

#include "basictools/CSingleton.h"

#include <cstddef>
#include <cstdint>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Velbrin::WrapperLib
{

// One processor that the parameter description declares.
struct ProcessorDescriptor
{
    std::string mPath; // full path of the processor's library
    std::string mName; // instance name, unique in the list
    std::int32_t mIndex = -1;
    bool mIsMain = false;
};

// The process-wide list of processors declared by the parameter description:
// their libraries and names. The processor manager creates one slot when it
// holds one entry and three otherwise. Lookups never fail outright: a miss is
// logged and the default descriptor (index -1, empty texts) comes back.
// Reads and writes are guarded, and entries are handed out as copies.
class ProcessorDescriptors : public CSingleton<ProcessorDescriptors>
{
public:
    // Appends an entry when both texts are set.
    bool AddDescriptor(const std::string& path, const std::string& name, bool isMain);
    ProcessorDescriptor GetDescriptor(std::int32_t index) const;
    ProcessorDescriptor GetDescriptor(std::string_view name) const;
    // The first entry whose path contains the text.
    ProcessorDescriptor GetDescriptorByPath(std::string_view text) const;
    // The entry with the main flag; logs and gives the default without one.
    ProcessorDescriptor GetMainDescriptor() const;
    std::vector<ProcessorDescriptor> GetAll() const;
    std::size_t GetCount() const;
    // One line per entry: "ProcessorDescriptor idx<i> Type:<path> Name:<name> Id:<index>".
    std::string ToString() const;
    void Clear();

    static const ProcessorDescriptor& GetDefaultDescriptor();

    ProcessorDescriptors() = default;

private:
    mutable std::shared_mutex mMutex;
    std::vector<ProcessorDescriptor> mDescriptors;
};

} // namespace Velbrin::WrapperLib
