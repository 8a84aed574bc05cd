#include "wrapperlib/src/Params/VstParam.h"

#include "basictools/NumberText.h"
#include "wrapperlib/src/Params/ParamNumbers.h"

#include <utf8.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace Velbrin::WrapperLib {

namespace {

using Steinberg::Vst::String128;
using Steinberg::Vst::TChar;

constexpr std::size_t kMaxChars = 127; // String128 without its terminator

// UTF-8 (invalid sequences replaced) to UTF-16, cut to 127 units, terminated.
void CopyToString128(std::string_view text, String128 out)
{
    std::string valid;
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(valid));
    std::u16string wide;
    utf8::utf8to16(valid.begin(), valid.end(), std::back_inserter(wide));
    if (wide.size() > kMaxChars)
        wide.resize(kMaxChars);
    std::copy(wide.begin(), wide.end(), out);
    out[wide.size()] = 0;
}

std::u16string ToUtf16(std::string_view text)
{
    std::string valid;
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(valid));
    std::u16string wide;
    utf8::utf8to16(valid.begin(), valid.end(), std::back_inserter(wide));
    return wide;
}

// UTF-16 to UTF-8; unpaired surrogates become U+FFFD.
std::string ToUtf8(std::u16string_view wide)
{
    std::string text;
    for (std::size_t i = 0; i < wide.size(); ++i) {
        std::uint32_t code = wide[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = 0xFFFD;
        }
        utf8::append(code, std::back_inserter(text));
    }
    return text;
}

std::u16string_view View(const TChar* string)
{
    const auto* chars = reinterpret_cast<const char16_t*>(string);
    return std::u16string_view(chars);
}

bool StartsWith(const std::string& text, std::string_view prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The SDK string class's floating scan: the first comma reads as a decimal point, and
// the number may start anywhere in the text. Read in the classic locale.
bool ScanFloat(std::string text, double& value)
{
    const std::size_t comma = text.find(',');
    if (comma != std::string::npos)
        text[comma] = '.';
    for (const char* p = text.c_str(); *p; ++p) {
        const char* end = nullptr;
        const double read = ParseDoublePrefix(p, &end);
        if (end != p) {
            value = read;
            return true;
        }
    }
    return false;
}

// The SDK string class's integer scan: the first position where a decimal integer reads.
bool ScanInt64(const std::string& text, long long& value)
{
    for (const char* p = text.c_str(); *p; ++p) {
        char* end = nullptr;
        const long long read = std::strtoll(p, &end, 10);
        if (end != p) {
            value = read;
            return true;
        }
    }
    return false;
}

} // namespace

VstParam::VstParam(std::uint32_t id, bool isDiscrete, const std::string& displayName, const std::string& unit,
                   float defaultValue, std::uint32_t vstFlags, const std::vector<std::string>* items,
                   Steinberg::Vst::UnitID unitId, const MappingTools::PotardRange& mapping,
                   ParameterNotifier* notifier)
    : BaseParameter(id, displayName, isDiscrete, items, unit, defaultValue, notifier), mMapping(mapping)
{
    info = {};
    info.id = id;
    CopyToString128(displayName, info.title);
    CopyToString128(displayName, info.shortTitle);
    CopyToString128(HostUnitText(unit), info.units);
    info.stepCount = std::max(0, static_cast<Steinberg::int32>(GetNbItems()) - 1);
    info.defaultNormalizedValue = defaultValue;
    valueNormalized = defaultValue;
    info.flags = static_cast<Steinberg::int32>(vstFlags);
    info.unitId = unitId;
    precision = 4;
    // The host never sees a value outside [0, 1]; the default stays as given.
    const double limited = std::clamp<double>(defaultValue, 0.0, 1.0);
    if (limited != valueNormalized) {
        valueNormalized = limited;
        changed();
    }
}

VstParam::~VstParam() = default;

std::string VstParam::HostUnitText(const std::string& unit)
{
    if (StartsWith(unit, "s-ms"))
        return "s";
    if (StartsWith(unit, "ms-s"))
        return "ms";
    return unit;
}

const WrapperLib::ParamValue& VstParam::GetValue() const
{
    mValue.SetFloat(static_cast<float>(getNormalized()));
    return mValue;
}

void VstParam::OnValueSet(const WrapperLib::ParamValue& value, int source)
{
    const float normalized = value.GetFloat();
    if (source == 0 || source == 1)
        valueNormalized = normalized;
    else
        setNormalized(normalized);
}

void VstParam::SetDisplayName(const std::string& name)
{
    mDisplayName = name.empty() ? std::string("Undefined") : name;
    CopyToString128(mDisplayName, info.title);
    CopyToString128(mDisplayName, info.shortTitle);
}

Steinberg::Vst::ParamValue VstParam::toPlain(Steinberg::Vst::ParamValue valueNormalized) const
{
    if (IsDiscrete())
        return NormalizedToIndex(static_cast<float>(valueNormalized), static_cast<int>(GetNbItems()));
    return mMapping.NormalizedToValue(static_cast<float>(valueNormalized));
}

Steinberg::Vst::ParamValue VstParam::toNormalized(Steinberg::Vst::ParamValue plainValue) const
{
    if (IsDiscrete()) {
        const auto count = static_cast<double>(GetNbItems());
        if (count <= 1.0)
            return 0.0;
        return std::trunc(plainValue) / (count - 1.0);
    }
    return mMapping.ValueToNormalized(static_cast<float>(plainValue));
}

void VstParam::toString(Steinberg::Vst::ParamValue valueNormalized, String128 string) const
{
    if (!string)
        return;
    std::memset(string, 0, sizeof(String128));
    const double plain = toPlain(valueNormalized);
    if (IsDiscrete()) {
        const auto index = static_cast<std::size_t>(plain);
        if (index < GetItems().size())
            CopyToString128(GetItems()[index], string);
        return;
    }
    const double magnitude = std::fabs(plain);
    const int digits = magnitude >= 100.0 ? 0 : magnitude >= 10.0 ? 1 : magnitude >= 1.0 ? 2 : 3;
    CopyToString128(FormatFixed(plain, digits), string);
}

bool VstParam::fromString(const TChar* string, Steinberg::Vst::ParamValue& valueNormalized) const
{
    if (!string)
        return false;
    const std::u16string_view text = View(string);
    if (!IsDiscrete()) {
        double plain = 0.0;
        if (!ScanFloat(ToUtf8(text), plain))
            return false;
        valueNormalized = toNormalized(plain);
        return true;
    }
    if (text.empty())
        return false;
    const std::vector<std::string>& items = GetItems();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (ToUtf16(items[i]) == text) {
            valueNormalized = toNormalized(static_cast<double>(i));
            return true;
        }
    }
    long long index = 0;
    if (!ScanInt64(ToUtf8(text.substr(0, kMaxChars)), index))
        return false;
    // Item numbers count from 0: a negative one names no item.
    if (index < 0 || index > info.stepCount)
        return false;
    valueNormalized = toNormalized(static_cast<double>(index));
    return true;
}

} // namespace Velbrin::WrapperLib
