/*
 * Walks the statement once, taking at each step a quoted piece, a comment, a placeholder or one
 * character. Everything but a replaced placeholder is copied as written. The callback's answer
 * goes straight to the output and is not scanned again, so a ":NAME" inside it stays.
 */
#include "placeholder_scan.h"

#include <cctype>

namespace sqldrivers {

namespace {

bool nameCharacter(char c) { return isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The end of the quoted piece that starts at `at`; an unclosed one runs to the end of the text.
size_t quotedEnd(const std::string& sql, size_t at) {
  char quote = sql[at++];
  while (at < sql.size()) {
    if (sql[at++] != quote) continue;
    if (at < sql.size() && sql[at] == quote) ++at;  // a doubled quote stays inside
    else break;
  }
  return at;
}

size_t commentEnd(const std::string& sql, size_t at) {
  if (sql.compare(at, 2, "--") == 0) {
    size_t end = sql.find('\n', at);
    return end == std::string::npos ? sql.size() : end;
  }
  size_t end = sql.find("*/", at + 2);
  return end == std::string::npos ? sql.size() : end + 2;
}

bool startsPlaceholder(const std::string& sql, size_t at) {
  // In "a::int" the first colon has no name character after it and the second follows a colon, so
  // neither counts.
  return sql[at] == ':' && at + 1 < sql.size() && nameCharacter(sql[at + 1]) &&
         (at == 0 || (sql[at - 1] != ':' && !nameCharacter(sql[at - 1])));
}

}  // namespace

std::string replacePlaceholders(const std::string& sql, const PlaceholderReplacement& replace) {
  std::string out;
  size_t at = 0;
  while (at < sql.size()) {
    char c = sql[at];
    size_t end = at + 1;
    if (c == '\'' || c == '"') {
      end = quotedEnd(sql, at);
    } else if (sql.compare(at, 2, "--") == 0 || sql.compare(at, 2, "/*") == 0) {
      end = commentEnd(sql, at);
    } else if (startsPlaceholder(sql, at)) {
      while (end < sql.size() && nameCharacter(sql[end])) ++end;
      if (std::optional<std::string> replaced = replace(sql.substr(at + 1, end - at - 1))) {
        out += *replaced;
        at = end;
        continue;
      }
    }
    out.append(sql, at, end - at);
    at = end;
  }
  return out;
}

}  // namespace sqldrivers
