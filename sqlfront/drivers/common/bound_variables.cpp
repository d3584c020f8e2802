#include "bound_variables.h"

#include <cctype>

namespace sqldrivers {

namespace {

bool nameCharacter(char c) { return isalnum(static_cast<unsigned char>(c)) || c == '_'; }

}  // namespace

Request withBoundVariables(const Request& request, const BoundVariables& bound) {
  if (bound.empty()) return request;
  Request out{"", request.values};
  const std::string& sql = request.sql;
  size_t at = 0;
  while (at < sql.size()) {
    char c = sql[at];
    if (c == '\'' || c == '"') {
      size_t end = at + 1;
      while (end < sql.size()) {
        if (sql[end++] != c) continue;
        if (end < sql.size() && sql[end] == c) ++end;  // a doubled quote stays inside
        else break;
      }
      out.sql.append(sql, at, end - at);
      at = end;
    } else if (c == '-' && sql.compare(at, 2, "--") == 0) {
      size_t end = sql.find('\n', at);
      end = end == std::string::npos ? sql.size() : end;
      out.sql.append(sql, at, end - at);
      at = end;
    } else if (c == ':' && at + 1 < sql.size() && nameCharacter(sql[at + 1]) && (at == 0 || sql[at - 1] != ':')) {
      size_t end = at + 1;
      while (end < sql.size() && nameCharacter(sql[end])) ++end;
      std::string name = sql.substr(at + 1, end - at - 1);
      for (char& n : name) n = static_cast<char>(toupper(static_cast<unsigned char>(n)));
      auto found = bound.find(name);
      if (found != bound.end()) {
        out.values.push_back(found->second);
        out.sql += ":HV" + std::to_string(out.values.size());
      } else {
        out.sql.append(sql, at, end - at);
      }
      at = end;
    } else {
      out.sql += c;
      ++at;
    }
  }
  return out;
}

}  // namespace sqldrivers
