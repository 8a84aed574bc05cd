#include "wrapperlib/src/Params/ParamNumbers.h"

#include "basictools/NumberText.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Velbrin::WrapperLib {

int ResolveAutoPrecision(float value, int precision)
{
    if (precision >= 0)
        return precision;
    const float a = std::fabs(value);
    if (a < 0.0005f)
        return 2;
    if (a < 1.0f)
        return 3;
    if (a < 10.0f)
        return 2;
    if (a < 100.0f)
        return 1;
    return 0;
}

std::string FormatParamValue(float value, int precision)
{
    precision = ResolveAutoPrecision(value, precision);
    const float scale = std::pow(10.0f, static_cast<float>(precision));
    float rounded = std::roundf(value * scale) / scale;
    if (std::fabs(rounded) < 1.1920929e-7f)
        rounded = 0.0f;
    std::string text = FormatFixed(rounded, precision);
    if (text.size() > 63)
        text.resize(63);
    return text;
}

std::string FormatRangeValue(const PotardRange& range, float value, int mode)
{
    if (mode == 0)
        return FormatParamValue(value, range.GetPrecision());
    if (mode != 2)
        return FormatParamValue(value, range.GetPrecisionFineTune());
    const int coarse = ResolveAutoPrecision(value, range.GetPrecision());
    const int fine = ResolveAutoPrecision(value, range.GetPrecisionFineTune());
    if (coarse >= fine)
        return FormatParamValue(value, coarse);
    std::string text = FormatParamValue(value, fine);
    const std::size_t surplus = static_cast<std::size_t>(fine - coarse);
    if (text.size() > surplus && text.find_first_not_of('0', text.size() - surplus) == std::string::npos) {
        text.resize(text.size() - surplus);
        if (!text.empty() && text.back() == '.')
            text.pop_back();
    }
    return text;
}

float InterpolateCurve(float x0, float y0, float x1, float y1, float x, float curve)
{
    if (x0 == x1)
        return (y0 + y1) * 0.5f;
    if (curve == 0.0f)
        return (y1 - y0) / (x1 - x0) * (x - x0) + y0;
    if (curve >= 1000.0f)
        return y0;
    if (curve <= -1000.0f)
        return y1;
    const float g = -std::fabs(curve);
    float start = y0;
    float end = y1;
    float u = x - x0;
    if (curve > 0.0f) {
        start = y1;
        end = y0;
        u = x1 - x;
    }
    const float t = (u / (x1 - x0)) * g;
    float r = start + (end - start) * std::expm1(t) / std::expm1(g);
    if (std::isnan(r))
        r = end;
    return std::clamp(r, std::min(start, end), std::max(start, end));
}

int NormalizedToIntRange(float value, int low, int high)
{
    const float t = (static_cast<float>(high) - static_cast<float>(low)) * value + static_cast<float>(low);
    return static_cast<int>(t >= 0.0f ? t + 0.5f : t - 0.5f);
}

int NormalizedToIndex(float value, int count)
{
    if (count < 1)
        return 0;
    const float product = static_cast<float>(count) * value;
    // A product outside the 32-bit range (or NaN) gives the smallest integer.
    int index = (product >= -2147483648.0f && product < 2147483648.0f) ? static_cast<int>(product) : INT_MIN;
    return std::max(0, std::min(index, count - 1));
}

float IndexToNormalized(int index, int count)
{
    if (count - 1 == 0)
        return 0.0f;
    return static_cast<float>(index) / static_cast<float>(count - 1);
}

} // namespace Velbrin::WrapperLib
