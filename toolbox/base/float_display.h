// The display of a floating-point value: the decimals (one, cut again, for none), the integer
// digits grouped by three with the thousands separator when it is nonzero, the decimal separator,
// the currency symbol at the front or after the minus when nonzero.
#pragma once

#include <string>

namespace pltdll {
std::string floatDisplay(double value, int decimals, char decimal, char thousands, char currency);
}  // namespace pltdll
