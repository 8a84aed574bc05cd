#pragma once
// Log lines on the "preset" channel written by a helper on behalf of a public operation:
// the source prefix names that operation instead of the helper.
#include "basictools/CLog.h"

#define PRESET_LOG_AS(level, function, ...)                                                                           \
    VELBRIN_LOGGER()->Log("preset", (level), ::Velbrin::SourcePrefix{VELBRIN_SOURCE_FILE, __LINE__, (function)},     \
                          __VA_ARGS__)
