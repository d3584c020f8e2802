// The host variables of a statement as PostgreSQL's own parameters: :HV1, :HV2 ... become $1,
// $2 ...; quoted texts, quoted names, comments and "::" casts are left as they are.
#pragma once

#include <string>

namespace pgdriver {

// The rewritten statement; `highest` becomes the highest variable number used (at most 100000).
std::string withNumberedParameters(const std::string& sql, size_t& highest);

}  // namespace pgdriver
