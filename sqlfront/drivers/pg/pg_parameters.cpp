/*
 * Renames host variables through the shared placeholder scan, noting the highest number by which
 * the caller sizes its parameter arrays.
 */
#include "pg/pg_parameters.h"

#include <algorithm>
#include <cctype>

#include "placeholder_scan.h"

namespace pgdriver {

std::string withNumberedParameters(const std::string& sql, size_t& highest) {
  highest = 0;
  return sqldrivers::replacePlaceholders(sql, [&highest](const std::string& name) -> std::optional<std::string> {
    if (name.size() < 3 || name.compare(0, 2, "HV") != 0) return std::nullopt;
    size_t number = 0;
    for (size_t k = 2; k < name.size(); ++k) {
      if (!isdigit(static_cast<unsigned char>(name[k]))) return std::nullopt;
      // Capped at each digit, so long numbers cannot overflow: 99999 followed by 9 gives 999999,
      // held at 100000.
      number = std::min<size_t>(number * 10 + static_cast<size_t>(name[k] - '0'), 100000);
    }
    highest = std::max(highest, number);
    return "$" + name.substr(2);
  });
}

}  // namespace pgdriver
