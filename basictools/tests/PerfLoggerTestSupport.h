#pragma once
// Helpers for the performance logger tests: every "PERF_" environment
// variable cleared (or set) for one scope.
#include "CoreTestSupport.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Velbrin::Testing {

class ScopedPerfEnvironment {
public:
    explicit ScopedPerfEnvironment(const std::map<std::string, std::string>& values = {})
    {
        static const char* const kKeys[] = {"PERF_LOGGER",      "PERF_LOGGER_COLOR",  "PERF_HISTO",
                                            "PERF_HISTO_HEIGHT", "PERF_HISTO_NB_BARS", "PERF_HISTO_CHARSET",
                                            "PERF_HISTO_MIN",   "PERF_HISTO_MAX"};
        for (const char* key : kKeys) {
            const auto it = values.find(key);
            mVariables.push_back(std::make_unique<ScopedEnv>(
                key, it != values.end() ? std::optional<std::string>(it->second) : std::nullopt));
        }
    }

private:
    std::vector<std::unique_ptr<ScopedEnv>> mVariables;
};

} // namespace Velbrin::Testing
