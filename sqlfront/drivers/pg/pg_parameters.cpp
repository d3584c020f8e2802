#include "pg/pg_parameters.h"

#include <algorithm>
#include <cctype>

namespace pgdriver {

namespace {

bool identifierCharacter(char c) { return isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Copies a quoted piece (quote character `quote`, doubled inside) from `at`; answers the end.
size_t copyQuoted(const std::string& sql, size_t at, std::string& out) {
  char quote = sql[at];
  out += sql[at++];
  while (at < sql.size()) {
    out += sql[at];
    if (sql[at++] == quote) {
      if (at < sql.size() && sql[at] == quote) {
        out += sql[at++];
      } else {
        break;
      }
    }
  }
  return at;
}

}  // namespace

std::string withNumberedParameters(const std::string& sql, size_t& highest) {
  highest = 0;
  std::string out;
  size_t at = 0;
  while (at < sql.size()) {
    char c = sql[at];
    if (c == '\'' || c == '"') {
      at = copyQuoted(sql, at, out);
    } else if (c == '-' && sql.compare(at, 2, "--") == 0) {
      size_t end = sql.find('\n', at);
      end = end == std::string::npos ? sql.size() : end;
      out.append(sql, at, end - at);
      at = end;
    } else if (c == '/' && sql.compare(at, 2, "/*") == 0) {
      size_t end = sql.find("*/", at + 2);
      end = end == std::string::npos ? sql.size() : end + 2;
      out.append(sql, at, end - at);
      at = end;
    } else if (c == ':' && sql.compare(at, 2, "::") == 0) {
      out += "::";
      at += 2;
    } else if (c == ':' && sql.compare(at + 1, 2, "HV") == 0 && at + 3 < sql.size() &&
               isdigit(static_cast<unsigned char>(sql[at + 3])) && (at == 0 || !identifierCharacter(sql[at - 1]))) {
      out += '$';
      at += 3;
      size_t number = 0;
      while (at < sql.size() && isdigit(static_cast<unsigned char>(sql[at]))) {
        number = std::min<size_t>(number * 10 + static_cast<size_t>(sql[at] - '0'), 100000);
        out += sql[at++];
      }
      highest = std::max(highest, number);
    } else {
      out += c;
      ++at;
    }
  }
  return out;
}

}  // namespace pgdriver
