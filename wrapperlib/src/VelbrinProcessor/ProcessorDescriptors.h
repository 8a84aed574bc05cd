#pragma once

#include "basictools/CSingleton.h"

#include <cstddef>
#include <cstdint>
#include <deque>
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
// Reads and writes are guarded; entries are never moved, so that a pointer to
// one stays valid while others are added.
class ProcessorDescriptors : public CSingleton<ProcessorDescriptors>
{
public:
    ProcessorDescriptors() = default;
    ~ProcessorDescriptors() override = default;

    // Appends {path, name, its position, main}; false (logged) when a text is empty.
    bool AddDescriptor(const std::string& path, const std::string& name, bool isMain);
    // By position; out of range: logged, the default descriptor.
    ProcessorDescriptor GetDescriptor(std::int32_t index) const;
    // By exact instance name; none: logged, the default descriptor.
    ProcessorDescriptor GetDescriptor(std::string_view name) const;
    // The first entry whose path contains the text; none: logged, the default descriptor.
    ProcessorDescriptor GetDescriptorByPath(std::string_view text) const;
    // The first entry marked main, or null (not logged).
    const ProcessorDescriptor* FindMain() const;
    // The entry marked main; none: logged, the default descriptor.
    ProcessorDescriptor GetMainDescriptor() const;
    // Whether an entry bears the name (not logged).
    bool Contains(std::string_view name) const;
    // A copy of the entries, in order.
    std::vector<ProcessorDescriptor> GetDescriptors() const;
    std::size_t GetCount() const;
    // "ProcessorDescriptor idx<i> Type:<path> Name:<name> Id:<index>\n" per entry.
    std::string ToString() const;
    void Clear();

    static const ProcessorDescriptor& GetDefaultDescriptor();

private:
    mutable std::shared_mutex mMutex;
    std::deque<ProcessorDescriptor> mDescriptors;
};

} // namespace Velbrin::WrapperLib
