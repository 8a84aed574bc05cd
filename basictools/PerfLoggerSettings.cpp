#include "basictools/PerfLoggerSettings.h"
#include "basictools/NumberText.h"

#include "basictools/StringHelpers.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace Velbrin {

namespace {

// The environment's value when the variable exists, else the file's, else "".
std::string LookUp(const PerfLoggerSettings::KeyValues& file, const std::string& key)
{
    if (const char* env = std::getenv(key.c_str()))
        return env;
    const auto it = file.find(key);
    return it != file.end() ? it->second : std::string();
}

// The leading decimal integer after an optional sign; 0 when there is none.
std::int32_t ReadInteger(const std::string& text)
{
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    constexpr long long lo = std::numeric_limits<std::int32_t>::min();
    constexpr long long hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value < lo ? lo : (value > hi ? hi : value));
}

// A number followed by its unit (the rest of the text).
struct Quantity {
    double number = 0.0;
    std::string unit;
};

Quantity ReadQuantity(const std::string& text)
{
    const char* begin = text.c_str();
    const char* end = nullptr;
    Quantity q;
    q.number = ParseDoublePrefix(begin, &end); // "1.5ms" whatever the host's locale
    q.unit = end;
    return q;
}

void PrintTooBig(double x, const std::string& unit, std::ostream& errors)
{
    errors << "PerfLogger error: " << x << unit << " is too big for a measure duration." << std::endl;
}

} // namespace

PerfLoggerSettings::KeyValues PerfLoggerSettings::ReadConfiguration(std::istream& in)
{
    KeyValues values;
    std::string word;
    while (in >> word) {
        std::string rest;
        std::getline(in, rest);
        if (word[0] == '#' || word[0] == '/' || word.size() <= 4 || word.rfind("PERF_", 0) != 0)
            continue;
        const std::size_t start = rest.find_first_not_of(" \t");
        std::string value;
        if (start != std::string::npos) {
            if (rest[start] == '"') {
                const std::size_t close = rest.find('"', start + 1);
                value = rest.substr(start + 1, close == std::string::npos ? std::string::npos : close - start - 1);
            } else {
                const std::size_t stop = rest.find_first_of(" \t#/", start);
                value = rest.substr(start, stop == std::string::npos ? std::string::npos : stop - start);
            }
        }
        // A file written on Windows keeps its carriage returns.
        if (!value.empty() && value.back() == '\r')
            value.pop_back();
        values[word] = value;
    }
    return values;
}

std::optional<std::int64_t> PerfLoggerSettings::DurationToNanoseconds(double x, const std::string& unit,
                                                                       std::ostream& errors)
{
    // Negative values are held to the same bound, so that the conversion to
    // an integer never overflows.
    if (std::fabs(x) > 9223372036854775808.0) {
        PrintTooBig(x, unit, errors);
        return std::nullopt;
    }
    std::int64_t factor = 0;
    if (unit == "ns")
        factor = 1;
    else if (unit == "us")
        factor = 1'000;
    else if (unit == "ms")
        factor = 1'000'000;
    else if (unit == "s")
        factor = 1'000'000'000;
    else {
        errors << "PerfLogger error: PERF_HISTO_MIN and PERF_HISTO_MAX must have one of these units: %, ns, us, ms, s."
               << std::endl;
        return std::nullopt;
    }
    const double whole = std::trunc(x);
    const double limit = static_cast<double>(std::numeric_limits<std::int64_t>::max() / factor);
    if (std::isnan(whole) || std::fabs(whole) > limit) {
        PrintTooBig(x, unit, errors);
        return std::nullopt;
    }
    return static_cast<std::int64_t>(whole) * factor;
}

PerfLoggerSettings PerfLoggerSettings::Apply(const KeyValues& file, std::ostream& errors)
{
    PerfLoggerSettings s;
    s.mEnabled = LookUp(file, "PERF_LOGGER") == "1";
    s.mColours = LookUp(file, "PERF_LOGGER_COLOR") != "0";
    s.mHistogramMeasure = LookUp(file, "PERF_HISTO");
    if (s.mHistogramMeasure.empty())
        return s;

    PerfHistogramSettings& h = s.mHistogram;
    const std::string height = LookUp(file, "PERF_HISTO_HEIGHT");
    h.mHeight = height.empty() ? 4 : ReadInteger(height);
    const std::string bars = LookUp(file, "PERF_HISTO_NB_BARS");
    h.mNbBars = bars.empty() ? 10 : ReadInteger(bars);

    const std::string charset = LookUp(file, "PERF_HISTO_CHARSET");
    if (charset.empty() || charset == "FillBlock")
        h.mGlyphSet = PerfHistogramSettings::kFillBlock;
    else if (charset == "Shaded")
        h.mGlyphSet = PerfHistogramSettings::kShaded;
    else if (charset == "Ascii")
        h.mGlyphSet = PerfHistogramSettings::kAscii;
    else {
        errors << "PerfLogger error: unknown PERF_HISTO_CHARSET : " << charset << std::endl;
        h.mGlyphSet = PerfHistogramSettings::kFillBlock;
    }

    const std::string minText = LookUp(file, "PERF_HISTO_MIN");
    const std::string maxText = LookUp(file, "PERF_HISTO_MAX");
    if (minText.empty() || maxText.empty()) {
        errors << "PerfLogger error: PERF_HISTO_MIN and PERF_HISTO_MAX are required if PERF_HISTO is not empty."
               << std::endl;
        h.mRatioLow = 0.0f;
        h.mRatioHigh = 1.0f;
        h.mDurationLow = 0;
        h.mDurationHigh = 1'000'000;
        return s;
    }
    const Quantity low = ReadQuantity(minText);
    Quantity high = ReadQuantity(maxText);
    if (low.unit == "%") {
        if (high.unit != "%") {
            errors << "PerfLogger error: PERF_HISTO_MIN and PERF_HISTO_MAX must have the same unit." << std::endl;
            high.number = 100.0;
        }
        h.mRatioLow = static_cast<float>(low.number * 0.01);
        h.mRatioHigh = static_cast<float>(high.number * 0.01);
    } else {
        h.mDurationLow = DurationToNanoseconds(low.number, low.unit, errors).value_or(0);
        h.mDurationHigh = DurationToNanoseconds(high.number, high.unit, errors).value_or(1'000'000);
    }
    return s;
}

} // namespace Velbrin
