#pragma once
#include <string>

// `value` written in `radix` 2..36 with the digits 0-9 and A-Z, a leading "-" when it is
// negative; the empty text for any other radix. The map labels use radix 17, so that
// the sixteen maps read 1..9 and A..G.
std::string my_itoa(int value, int radix);
