// DecimalNumber: reads a floating-point number written in decimal ("0.5", "-1.25e3"), the
// whole text and nothing else, to the nearest double. It stands in for the floating-point
// std::from_chars, which not every standard library the program is built with has, and
// reads the same on each: an optional '-', digits with an optional '.' and fraction (at
// least one digit in all), an optional exponent ('e' or 'E', an optional sign, digits). No
// spaces, no '+' in front, no hexadecimal, no "inf" or "nan".
//
// Failure: text of another form, or a number beyond double's range (either way), returns
// false and leaves `value` as it was.
#pragma once

#include <string_view>

namespace Quilo {

bool ParseDecimalNumber(std::string_view text, double& value);

} // namespace Quilo
