#include "core/base/myitoa.h"

#include <algorithm>

std::string my_itoa(int value, int radix)
{
    static const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    if (radix < 2 || radix > 36)
        return {};
    std::string text;
    // Digits from the remainders' absolute values, so the most negative int needs no
    // negation that would overflow.
    int rest = value;
    do {
        const int remainder = rest % radix;
        text.push_back(kDigits[remainder < 0 ? -remainder : remainder]);
        rest /= radix;
    } while (rest != 0);
    if (value < 0)
        text.push_back('-');
    std::reverse(text.begin(), text.end());
    return text;
}
