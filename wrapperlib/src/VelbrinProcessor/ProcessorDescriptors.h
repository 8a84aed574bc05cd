#pragma once
// The process-wide list of the processors the parameter description declares: the path
// of each processor library and its instance name. Lookups never fail outright: a
// missing entry is logged and the empty default descriptor comes back.
#include "basictools/CSingleton.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Velbrin::WrapperLib {

struct ProcessorDescriptor {
    std::string mPath;  // full path of the processor library
    std::string mName;  // instance name, unique in the list
    std::int32_t mIndex = -1;
    bool mIsMain = false;
};

class ProcessorDescriptors : public CSingleton<ProcessorDescriptors> {
public:
    ~ProcessorDescriptors() override = default;

    // Appends {path, name, its position, main}; false (logged) when a text is empty.
    bool AddDescriptor(const std::string& path, const std::string& name, bool isMain);
    // By position; out of range: logged, the default descriptor.
    const ProcessorDescriptor& GetDescriptor(std::int32_t index) const;
    // By exact instance name; none: logged, the default descriptor.
    const ProcessorDescriptor& GetDescriptor(const std::string& name) const;
    // The first entry whose path contains the text; none: logged, the default descriptor.
    const ProcessorDescriptor& GetDescriptorByPath(const std::string& text) const;
    // The first entry marked main, or null (not logged).
    const ProcessorDescriptor* FindMain() const;
    // Whether an entry bears the name (not logged).
    bool Contains(const std::string& name) const;
    // "ProcessorDescriptor idx<i> Type:<path> Name:<name> Id:<index>\n" per entry.
    std::string ToString() const;

    const std::vector<ProcessorDescriptor>& GetDescriptors() const { return mDescriptors; }
    const ProcessorDescriptor& GetDefaultDescriptor() const { return mDefault; }

private:
    friend class CSingleton<ProcessorDescriptors>;
    ProcessorDescriptors() = default;

    std::vector<ProcessorDescriptor> mDescriptors;
    ProcessorDescriptor mDefault;
};

} // namespace Velbrin::WrapperLib
