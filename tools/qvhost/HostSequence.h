#pragma once
// Drives a VST3 plug-in module through a host's whole session (load, list classes,
// create, initialise, edit, process, save and restore state, terminate, unload),
// prints what a host sees and reports every failure.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace Velbrin::QvHost {

struct HostOptions {
    std::string modulePath; // the bundle folder, or the shared object itself
    int blockCount = 16;
    int blockSize = 256;
    double sampleRate = 48000.0;
};

struct HostClassInfo {
    std::string classId; // the 16 bytes in hex, in stored order
    std::string name;
    std::string category;
    std::string subCategories;
    std::string vendor;
    std::string version;
    std::string sdkVersion;
    std::uint32_t flags = 0;
    std::int32_t cardinality = 0;
};

struct HostBusInfo {
    std::string name;
    bool audio = true;
    bool input = false;
    std::int32_t channels = 0;
    bool main = true;
    bool defaultActive = false;
};

struct HostParamInfo {
    std::uint32_t id = 0;
    std::string title;
    std::string units;
    std::int32_t stepCount = 0;
    double defaultValue = 0.0;
    double value = 0.0;
    std::int32_t flags = 0;
    std::string valueText;
};

struct HostReport {
    std::vector<std::string> failures;
    std::string factoryVendor;
    std::string factoryUrl;
    std::string factoryEmail;
    std::int32_t factoryFlags = 0;
    std::vector<HostClassInfo> classes;
    std::string compatibilityJson;
    bool singleComponent = false;
    std::vector<HostBusInfo> buses;
    std::vector<HostParamInfo> parameters;
    int editedParameters = 0;
    int processedBlocks = 0;
    std::int64_t eventsSent = 0;
    std::int64_t stateSize = 0;
    bool stateRoundTripIdentical = false;
    // Parameters left as the host set them by a restore, which the state does not keep.
    int parametersOutsideState = 0;
    int componentHandlerCalls = 0;
    int threadsBefore = 0;
    int threadsAfter = 0;
    bool moduleStillMapped = false;

    bool Succeeded() const { return failures.empty(); }
};

// Runs the whole session on the module; never throws.
HostReport RunHostSequence(const HostOptions& options, std::ostream& out);

// The number of threads of this process (/proc/self/task), 0 when unknown.
int CountProcessThreads();

} // namespace Velbrin::QvHost
