// The one reading of a statement's text that finds its placeholders ":NAME". Quoted texts and
// quoted names (a doubled quote stays inside), "--" line comments, "/* */" comments and "::" casts
// are copied as they stand, as is a colon right after a name character or another colon.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace sqldrivers {

// Answers what a placeholder (its name without the colon, as written) becomes, or nothing to keep it.
using PlaceholderReplacement = std::function<std::optional<std::string>(const std::string& name)>;

std::string replacePlaceholders(const std::string& sql, const PlaceholderReplacement& replace);

}  // namespace sqldrivers
