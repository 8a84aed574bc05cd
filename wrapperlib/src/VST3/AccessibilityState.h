#pragma once
// Whether accessibility (texts announced for screen readers) is on: a
// process-wide flag, and the user's setting file that keeps it between runs
// ("1" or "0" in AccessibilityState.txt of the user's Velbrin config folder).
#include <optional>
#include <string>

namespace Velbrin::WrapperLib {

// The process-wide flag.
bool IsAccessibilityEnabled();
void SetAccessibilityEnabled(bool on);

// <user config folder>/Velbrin/AccessibilityState.txt; empty when the folder is unknown.
std::string AccessibilityStateFilePath();

// Writes "1" or "0" (no line end) when the file can be written (its folder is
// not created); sets the process-wide flag in every case.
void WriteAccessibilityState(const std::string& path, bool on);

// True exactly when the first line is "1"; empty when the file cannot be read.
std::optional<bool> ReadAccessibilityState(const std::string& path);

// At start-up: a readable file gives the flag its value, returned so that the
// caller sets "EnableAccessibility" to it; otherwise the file is written from
// the parameter's value (on above 0.5, off without the parameter) and nothing
// is returned.
std::optional<bool> RestoreAccessibilityState(const std::string& path, std::optional<double> parameterValue);

} // namespace Velbrin::WrapperLib
