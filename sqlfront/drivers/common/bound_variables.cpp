/*
 * Rewrites a statement so that names of bound variables become numbered host variables, with their
 * values appended to the request's own.
 */
#include "bound_variables.h"

#include <cctype>

#include "placeholder_scan.h"

namespace sqldrivers {

Request withBoundVariables(const Request& request, const BoundVariables& bound) {
  if (bound.empty()) return request;
  Request out{"", request.values};
  out.sql = replacePlaceholders(request.sql, [&](const std::string& written) -> std::optional<std::string> {
    std::string name = written;
    for (char& n : name) n = static_cast<char>(toupper(static_cast<unsigned char>(n)));
    auto found = bound.find(name);
    if (found == bound.end()) return std::nullopt;
    out.values.push_back(found->second);
    // After two values of its own, the first match becomes :HV3.
    return ":HV" + std::to_string(out.values.size());
  });
  return out;
}

}  // namespace sqldrivers
