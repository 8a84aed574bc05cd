#include "basictools/PerfLoggerMeasureSet.h"

#include "basictools/PerfLogger.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iomanip>
#include <limits>
#include <thread>

namespace Velbrin {

namespace {

const char* const kUnitTexts[] = {"ns", "us", "ms"};

// Glyphs from empty to full, per glyph set (UTF-8).
const std::vector<std::string>& Glyphs(std::int32_t glyphSet)
{
    static const std::vector<std::string> fillBlock = {" ", "\u2581", "\u2582", "\u2583", "\u2584",
                                                       "\u2585", "\u2586", "\u2587", "\u2588"};
    static const std::vector<std::string> shaded = {" ", "\u2591", "\u2592", "\u2593", "\u2588"};
    static const std::vector<std::string> ascii = {" ", "_", ".", ":", "!", "|"};
    switch (glyphSet) {
    case PerfHistogramSettings::kShaded:
        return shaded;
    case PerfHistogramSettings::kAscii:
        return ascii;
    default:
        return fillBlock;
    }
}

// Centres a text in `width` characters; a text as wide or wider stays as it is.
std::string Centred(const std::string& text, std::size_t width)
{
    if (text.size() >= width)
        return text;
    const std::size_t free = width - text.size();
    return std::string(free - free / 2, ' ') + text + std::string(free / 2, ' ');
}

// Microseconds per time-stamp tick, measured over 10 ms.
double CalibrateTicksToMicroseconds()
{
    const auto clock0 = std::chrono::steady_clock::now();
    const std::uint64_t stamp0 = ReadPerfTimeStamp();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const std::uint64_t stamp1 = ReadPerfTimeStamp();
    const auto clock1 = std::chrono::steady_clock::now();
    const double micros = std::chrono::duration<double, std::micro>(clock1 - clock0).count();
    const std::uint64_t ticks = stamp1 - stamp0;
    return ticks != 0 ? micros / static_cast<double>(ticks) : 0.0;
}

} // namespace

void PerfMeasureSet::Statistic::ResetDuration()
{
    *this = Statistic();
    mMinNs = std::numeric_limits<std::int64_t>::max();
    mMinRatio = std::numeric_limits<double>::max();
}

void PerfMeasureSet::Statistic::ResetRatio()
{
    ResetDuration();
    mRatio = true;
}

PerfMeasureSet::PerfMeasureSet(std::vector<std::string> names, const std::atomic<std::uint32_t>* bankIndex,
                               bool enabled)
    : mBankIndex(bankIndex), mEnabled(enabled)
{
    mMeasures.reserve(names.size());
    for (std::string& name : names)
        mMeasures.push_back(Measure{std::move(name)});
    for (auto& bank : mBanks) {
        bank.resize(mMeasures.size());
        for (Statistic& stat : bank)
            stat.ResetDuration();
    }
    // The time-stamp counter runs at one rate for the whole process: measured once,
    // so that every further measure set (one per plug-in instance) starts at once.
    static const double ticksToMicroseconds = CalibrateTicksToMicroseconds();
    mTicksToMicroseconds = ticksToMicroseconds;
}

PerfMeasureSet::~PerfMeasureSet()
{
    if (PerfLogger::IsCreated())
        PerfLogger::GetInstance()->Unregister(this);
}

std::int64_t PerfMeasureSet::NanosecondsSince(std::uint64_t stamp) const
{
    const std::uint64_t ticks = ReadPerfTimeStamp() - stamp;
    return static_cast<std::int64_t>(static_cast<double>(ticks) * mTicksToMicroseconds * 1000.0);
}

void PerfMeasureSet::Pause(std::uint32_t index)
{
    Measure& m = mMeasures[index];
    if (m.mStartStamp != 0) {
        m.mAccumulated += NanosecondsSince(m.mStartStamp);
        m.mStartStamp = 0;
    }
}

void PerfMeasureSet::Stop(std::uint32_t index)
{
    Measure& m = mMeasures[index];
    if (m.mStartStamp != 0)
        AddMeasure(index, m.mAccumulated + NanosecondsSince(m.mStartStamp));
    else if (m.mAccumulated != 0)
        AddMeasure(index, m.mAccumulated);
}

int PerfMeasureSet::HistogramBin(const Statistic& stat, std::int64_t value, double ratio) const
{
    const PerfHistogramSettings& h = mHistogramSettings;
    if (stat.mRatio) {
        if (ratio < h.mRatioLow)
            return kBelowRange;
        if (ratio >= h.mRatioHigh)
            return kAboveRange;
        const int bin = static_cast<int>((ratio - h.mRatioLow) * h.mNbBars / (h.mRatioHigh - h.mRatioLow));
        return std::clamp(bin, 0, h.mNbBars - 1);
    }
    if (value < h.mDurationLow)
        return kBelowRange;
    if (value >= h.mDurationHigh)
        return kAboveRange;
    // 128-bit so that wide ranges cannot overflow.
    const __int128 offset = static_cast<__int128>(value) - h.mDurationLow;
    const __int128 span = static_cast<__int128>(h.mDurationHigh) - h.mDurationLow;
    return static_cast<int>(offset * h.mNbBars / span);
}

void PerfMeasureSet::AddMeasure(std::uint32_t index, std::int64_t value)
{
    Measure& m = mMeasures[index];
    if (mEnabled) {
        const std::uint32_t bank = CurrentBank();
        Statistic& s = mBanks[bank][index];
        double ratio = 0.0;
        if (m.mReference <= 0) {
            s.mMinNs = std::min(s.mMinNs, value);
            s.mMaxNs = std::max(s.mMaxNs, value);
            s.mSumNs += value;
            ++s.mCount;
        } else {
            if (value > m.mReference)
                ++s.mCount;
            ratio = static_cast<double>(value) / static_cast<double>(m.mReference);
            s.mSumRatio += ratio;
            if (ratio < s.mMinRatio || std::isnan(s.mMinRatio))
                s.mMinRatio = ratio;
            if (ratio > s.mMaxRatio)
                s.mMaxRatio = ratio;
            ++s.mRatioCount;
        }
        if (mHistogramEnabled && static_cast<std::int32_t>(index) == mHistogramIndex)
            ++mHistogram[bank][HistogramBin(s, value, ratio)];
    }
    m.mStartStamp = 0;
    m.mAccumulated = 0;
}

void PerfMeasureSet::SetReferenceDuration(std::uint32_t index, std::int64_t reference)
{
    Measure& m = mMeasures[index];
    Statistic& s = mBanks[CurrentBank()][index];
    if (m.mReference > 0 && reference <= 0)
        s.ResetDuration();
    else if (m.mReference <= 0 && reference > 0)
        s.ResetRatio();
    m.mReference = reference;
}

void PerfMeasureSet::EnableHistogram(std::int32_t index, const PerfHistogramSettings& settings)
{
    mHistogramIndex = index;
    mHistogramEnabled = true;
    mHistogramSettings = settings;
    PerfHistogramSettings& h = mHistogramSettings;
    // The counters hold 20 bars, and rows are counted down to 1: other values
    // would write past the counters or divide by zero.
    h.mNbBars = std::clamp(h.mNbBars, 1, PerfHistogramSettings::kMaxBars);
    h.mHeight = std::max(h.mHeight, 1);
    if (h.mRatioLow > h.mRatioHigh)
        std::swap(h.mRatioLow, h.mRatioHigh);
    else if (h.mRatioLow == h.mRatioHigh)
        h.mRatioHigh = h.mRatioLow + 1.0f;
    if (h.mDurationHigh < h.mDurationLow)
        std::swap(h.mDurationLow, h.mDurationHigh);
    mHistogram[CurrentBank()].fill(0);
    // Consoles here already take UTF-8 for the block glyphs.
}

void PerfMeasureSet::ResetBank(std::uint32_t bank)
{
    for (std::size_t i = 0; i < mMeasures.size(); ++i) {
        if (mMeasures[i].mReference >= 1)
            mBanks[bank][i].ResetRatio();
        else
            mBanks[bank][i].ResetDuration();
    }
    mHistogram[bank].fill(0);
}

std::size_t PerfMeasureSet::GetLongestNameLength()
{
    std::lock_guard lock(mMutex);
    std::size_t longest = 0;
    for (const Measure& m : mMeasures)
        longest = std::max(longest, m.mName.size());
    return longest;
}

bool PerfMeasureSet::Report(std::ostream& out, std::uint32_t bank, std::size_t nameWidth, bool colours)
{
    std::lock_guard lock(mMutex);
    const std::ios_base::fmtflags flags = out.flags();
    const std::streamsize precision = out.precision();
    bool printed = false;
    const std::int64_t divisor = mUnitIndex == 0 ? 1 : (mUnitIndex == 1 ? 1000 : 1'000'000);
    const char* unit = kUnitTexts[mUnitIndex];
    for (std::size_t i = 0; i < mMeasures.size(); ++i) {
        const Statistic& s = mBanks[bank][i];
        const std::string& name = mMeasures[i].mName;
        if (s.mRatio && s.mRatioCount > 0) {
            const double maxPercent = s.mMaxRatio * 100.0;
            const char* colour = "";
            if (colours)
                colour = maxPercent >= 100.0 ? "\033[1;31m" : maxPercent >= 40.0 ? "\033[1;33m"
                                                            : maxPercent >= 10.0 ? "\033[1;32m" : "";
            const char* reset = colours ? "\033[0m" : "";
            out << std::fixed << std::setprecision(1) << std::setfill(' ') << colour << std::left
                << std::setw(static_cast<int>(nameWidth)) << name << reset << std::right << "| Avg: " << std::setw(4)
                << s.mSumRatio / s.mRatioCount * 100.0 << "%, Min: " << std::setw(4) << s.mMinRatio * 100.0
                << "%, Max: " << colour << std::setw(4) << maxPercent << reset << "%. >100%: " << s.mCount
                << ", N: " << s.mRatioCount << ".\n";
            printed = true;
        } else if (!s.mRatio && s.mCount > 0) {
            out << std::setfill(' ') << std::left << std::setw(static_cast<int>(nameWidth)) << name << std::right
                << "| Avg: " << (s.mSumNs / s.mCount) / divisor << unit << ", Min: " << s.mMinNs / divisor << unit
                << ", Max: " << s.mMaxNs / divisor << unit << ", N: " << s.mCount << ".\n";
            printed = true;
        }
    }
    if (mHistogramEnabled)
        printed = PrintHistogram(out, bank);
    out.flags(flags);
    out.precision(precision);
    return printed;
}

bool PerfMeasureSet::PrintHistogram(std::ostream& out, std::uint32_t bank)
{
    const HistogramCounters& counters = mHistogram[bank];
    const std::int32_t top = *std::max_element(counters.begin(), counters.end());
    if (top <= 0)
        return false;
    const bool known = mHistogramIndex >= 0 && static_cast<std::size_t>(mHistogramIndex) < mMeasures.size();
    const std::string name = known ? mMeasures[mHistogramIndex].mName : std::string();
    const bool ratio = known && mBanks[bank][mHistogramIndex].mRatio;
    if (!name.empty())
        out << name << ":\n";

    const PerfHistogramSettings& h = mHistogramSettings;
    const std::int32_t rows = std::min(top, h.mHeight);
    const std::int32_t perRow = top / rows;

    const std::string unit = ratio ? "%" : "us";
    const std::string highLabel = ratio ? std::to_string(std::lround(h.mRatioHigh * 100.0))
                                        : std::to_string(h.mDurationHigh / 1000);
    const std::string lowLabel = ratio ? std::to_string(std::lround(h.mRatioLow * 100.0))
                                       : std::to_string(h.mDurationLow / 1000);
    const std::size_t labelWidth = std::max(highLabel.size(), lowLabel.size());
    const std::string topText = std::to_string(top);
    const int margin = static_cast<int>(std::max(topText.size() + 1, unit.size() + 2));

    const std::vector<std::string>& glyphs = Glyphs(h.mGlyphSet);
    const std::int32_t nbGlyphs = static_cast<std::int32_t>(glyphs.size());
    const auto cell = [&](std::int32_t counter, std::int32_t row) {
        const std::int32_t d = counter - row * perRow;
        std::int32_t glyph = 0;
        if (d >= perRow)
            glyph = nbGlyphs - 1;
        else if (d > 0)
            glyph = std::max(static_cast<std::int32_t>(static_cast<std::int64_t>(nbGlyphs) * d / perRow),
                             row == 0 ? 1 : 0);
        std::string text;
        for (std::size_t i = 0; i < labelWidth; ++i)
            text += glyphs[glyph];
        return text;
    };

    for (std::int32_t row = rows - 1; row >= 0; --row) {
        out << std::right << std::setfill(' ') << std::setw(margin) << (row == rows - 1 ? topText + "|" : "|");
        out << cell(counters[kBelowRange], row);
        for (std::int32_t b = 0; b < h.mNbBars; ++b)
            out << ' ' << cell(counters[b], row);
        out << ' ' << cell(counters[kAboveRange], row) << "|\n";
    }

    out << std::right << std::setw(margin) << (unit + " |") << std::string(labelWidth / 2 + 1, ' ');
    for (std::int32_t b = 0; b < h.mNbBars; ++b) {
        std::string bound;
        if (ratio) {
            bound = std::to_string(
                std::lround(((h.mRatioHigh - h.mRatioLow) * b / h.mNbBars + h.mRatioLow) * 100.0));
        } else {
            const __int128 span = static_cast<__int128>(h.mDurationHigh) - h.mDurationLow;
            bound = std::to_string(static_cast<std::int64_t>((h.mDurationLow + span * b / h.mNbBars) / 1000));
        }
        out << Centred(bound, labelWidth) << ' ';
    }
    out << Centred(highLabel, labelWidth) << std::string((labelWidth + 1) / 2, ' ') << "|\n";
    return true;
}

} // namespace Velbrin
