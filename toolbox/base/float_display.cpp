// The display rule of the floating-point edit, shared with FLOATFORMATSTRING(EXT).
#include "base/float_display.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace pltdll {

// Prints the value at a fixed precision, then edits that text: sign off, integer digits grouped,
// separator and symbol added, sign back in front.
std::string floatDisplay(double value, int decimals, char decimal, char thousands, char currency) {
  int precision = decimals > 0 ? (decimals > 40 ? 20 : decimals) : 1;
  char digits[400];
  snprintf(digits, sizeof digits, "%.*f", precision, std::isfinite(value) ? value : 0.0);
  std::string text = digits;
  bool negative = text[0] == '-';
  if (negative) text.erase(0, 1);
  size_t point = text.find('.');
  std::string whole = text.substr(0, point), fraction = point == std::string::npos ? "" : text.substr(point + 1);
  // Works from the right so the positions still to come stay valid: 1234567 gets separators at 4,
  // then at 1.
  if (thousands != 0)
    for (int i = static_cast<int>(whole.size()) - 3; i > 0; i -= 3) whole.insert(static_cast<size_t>(i), 1, thousands);
  text = whole + std::string(1, decimal != 0 ? decimal : '.') + fraction;
  // Cuts the separator and the one printed decimal: 2.96 gives 3, 2.94 gives 2.
  if (decimals <= 0) text.erase(text.size() - 2);
  if (currency != 0) text.insert(0, 1, currency);
  if (negative) text.insert(0, 1, '-');
  return text;
}

}  // namespace pltdll
