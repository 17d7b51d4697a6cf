#pragma once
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

} // namespace enginemath
