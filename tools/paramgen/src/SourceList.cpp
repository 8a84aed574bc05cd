#include "tools/paramgen/src/SourceList.h"

#include "processor/QuarvelParameterLayout.h"

#include <array>
#include <cstdio>
#include <initializer_list>

namespace Velbrin::ParamGen
{

std::vector<std::string> MakeNumberItems(int first, int last, const char* format)
{
    std::vector<std::string> texts;
    const int step = first <= last ? 1 : -1;
    for (int n = first;; n += step)
    {
        std::array<char, 64> text{};
        std::snprintf(text.data(), text.size(), format, n);
        // A signed format prints "+0"; zero has no sign.
        texts.emplace_back(n == 0 && text[0] == '+' ? text.data() + 1 : text.data());
        if (n == last)
            break;
    }
    return texts;
}

std::vector<std::string> MakeNoteItems(int first, int last)
{
    static constexpr std::array<const char*, 12> kNames = {"C", "C#", "D", "D#", "E", "F",
                                                            "F#", "G", "G#", "A", "A#", "B"};
    std::vector<std::string> texts;
    for (int note = first; note <= last; ++note)
        texts.push_back(std::string(kNames[static_cast<std::size_t>(note % 12)]) + std::to_string(note / 12 - 2));
    return texts;
}

std::string ReplaceOrdinal(const std::string& text, int ordinal)
{
    std::string result;
    for (const char c : text)
    {
        if (c == '#')
            result += std::to_string(ordinal);
        else
            result += c;
    }
    return result;
}

ProcessorNames ReadQuarvelProcessorNames()
{
    namespace Layout = Velbrin::Processor::QuarvelLayout;
    ProcessorNames names;
    for (const auto name : Layout::kMorphableNames)
        names.mMorphable.emplace_back(name);
    for (const auto& entry : Layout::kPerformanceNames)
        names.mPerformance.push_back({std::string(entry.mFirst), std::string(entry.mSecond)});
    for (const auto name : Layout::kControlNames)
        names.mControls.emplace_back(name);
    return names;
}

namespace
{

std::vector<std::string> Texts(std::initializer_list<const char*> texts)
{
    return {texts.begin(), texts.end()};
}

} // namespace

// Every macro of the data file becomes one statement here, in file order, so the
// order of the rows (which is the NRPN order) survives.
SourceList ReadQuarvelSourceList()
{
    SourceList list;

#define QV_DESCRIPTION(version, instance, libname, libpath, libpath64)                                                \
    list.mHeader = {version, instance, libname, libpath, libpath64};
#define QV_ITEMS(name, ...) list.mItemLists.push_back({name, Texts({__VA_ARGS__}), false});
#define QV_ITEM_NUMBERS(name, first, last, format)                                                                    \
    list.mItemLists.push_back({name, MakeNumberItems(first, last, format), false});
#define QV_ITEM_NOTES(name, first, last) list.mItemLists.push_back({name, MakeNoteItems(first, last), false});
#define QV_ITEM_DESTINATIONS(name) list.mItemLists.push_back({name, {}, true});
#define QV_RANGE(name, mapping, min, max, unit, precision)                                                            \
    list.mRanges.push_back({name, mapping, min, max, unit, precision});
#define QV_SOUND(base, section, display, value, defaultValue)                                                         \
    list.mSounds.push_back({base, section, display, value, defaultValue});
#define QV_LAYER(base, section, display, value, defaultValue)                                                         \
    list.mLayers.push_back({base, section, display, value, defaultValue});
#define QV_LAYER_SERIES(prefix, first, count, section, display, value, defaultValue)                                  \
    for (int i = 0; i < (count); ++i)                                                                              \
        list.mLayers.push_back({std::string(prefix) + std::to_string((first) + i), section,                        \
                                ReplaceOrdinal(display, i + 1), value, defaultValue});
#define QV_PERFORMANCE_DATA(first, section, display, value, defaultValue, storage)                                    \
    list.mPerformance.push_back({first, section, display, value, defaultValue, storage});
#define QV_PARAM(name, processor, scope, section, display, value, defaultValue, storage, nrpn, setting)               \
    list.mParams.push_back({name, processor, scope, section, display, value, defaultValue, storage, nrpn, setting});
#define QV_PARAM_SERIES(prefix, suffix, first, count, section, display, value, defaultValue, storage, nrpn)           \
    for (int i = 0; i < (count); ++i)                                                                              \
        list.mParams.push_back({std::string(prefix) + std::to_string((first) + i) + (suffix), "", "internal",      \
                                section, ReplaceOrdinal(display, i + 1), value, defaultValue, storage, nrpn, -1});
#define QV_DATA(name, section, display, size, fill, storage)                                                          \
    list.mData.push_back({name, section, display, size, fill, storage});
#define QV_NRPN_FILLER(block, name) list.mFillers.push_back({block, name});
#include "tools/paramgen/QuarvelParameterData.def"

    return list;
}

} // namespace Velbrin::ParamGen
