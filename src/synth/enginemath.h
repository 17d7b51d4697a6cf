#pragma once
#include <cmath>
#include <cstdint>

// Float-to-integer conversions of the synthesis engine. A plain cast of a float outside
// the target's range (or of a NaN) is undefined; these saturate instead and give 0 for a
// NaN, and are exact truncation toward zero for every value in range.
namespace enginemath {

inline int32_t truncToI32(float value)
{
    if (!(value == value))
        return 0;
    if (value >= 2147483648.0f)
        return INT32_MAX;
    if (value <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

inline uint32_t truncToU32(float value)
{
    if (!(value > -1.0f)) // negative beyond the truncation to 0, or NaN
        return 0;
    if (value >= 4294967296.0f)
        return UINT32_MAX;
    return static_cast<uint32_t>(value);
}

// A value many periods away from 0..period is brought within one period of it in a single
// step, so a period-by-period wrap after it ends within a few steps; a value that is not
// finite reads as 0. Values a voice can reach lie far nearer and pass unchanged, so their
// wrap gives the same result as ever.
inline float nearPeriod(float value, float period)
{
    constexpr float kFarPeriods = 64.0f;
    if (!std::isfinite(value))
        return 0.0f;
    if (std::fabs(value) > kFarPeriods * period)
        return std::fmod(value, period);
    return value;
}

// True for a period the wrap can step by: above 0 and finite.
inline bool isWrappablePeriod(float period)
{
    return period > 0.0f && std::isfinite(period);
}

// `value` brought into 0..period (period excluded) by whole periods.
inline float wrapIntoPeriod(float value, float period)
{
    if (!isWrappablePeriod(period))
        return 0.0f;
    value = nearPeriod(value, period);
    while (value < 0.0f)
        value = period + value;
    while (value >= period)
        value = value - period;
    return value;
}

} // namespace enginemath
