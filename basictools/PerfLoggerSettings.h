#pragma once
// The performance logger's settings: the "PERF_" keys of the log configuration
// file, each overridable by an environment variable of the same name.
#include <cstdint>
#include <istream>
#include <map>
#include <optional>
#include <ostream>
#include <string>

namespace Velbrin {

// How a measure set draws the histogram of its chosen measure.
struct PerfHistogramSettings {
    enum GlyphSet : std::int32_t { kFillBlock = 0, kShaded = 1, kAscii = 2 };
    static constexpr std::int32_t kMaxBars = 20;

    std::int32_t mNbBars = 10;
    std::int32_t mHeight = 4; // rows
    std::int64_t mDurationLow = 0; // ns
    std::int64_t mDurationHigh = 1'000'000;
    float mRatioLow = 0.0f;
    float mRatioHigh = 100.0f;
    std::int32_t mGlyphSet = kFillBlock;
};

struct PerfLoggerSettings {
    bool mEnabled = false;
    bool mColours = true;
    std::string mHistogramMeasure; // empty: no histogram
    PerfHistogramSettings mHistogram;

    using KeyValues = std::map<std::string, std::string>;

    // Collects the "PERF_" keys of a configuration file; a later line with the
    // same key replaces the value. Other lines are skipped.
    static KeyValues ReadConfiguration(std::istream& in);

    // Settings from the file's keys, each overridden by the environment
    // variable of the same name when it exists (even empty). Configuration
    // errors are written to `errors` and fall back to defaults.
    static PerfLoggerSettings Apply(const KeyValues& file, std::ostream& errors);

    // A duration of x units ("ns", "us", "ms", "s") in nanoseconds; writes the
    // error and gives nothing when the unit is unknown or the value too big.
    static std::optional<std::int64_t> DurationToNanoseconds(double x, const std::string& unit, std::ostream& errors);
};

} // namespace Velbrin
