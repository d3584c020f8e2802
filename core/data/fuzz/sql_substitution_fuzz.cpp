// Fuzz target: a statement text (the bytes up to the first NUL) with references between tildes,
// substituted twice: once with hostile values (the bytes after the NUL behind an "x", so never a
// number, and "-1" for names beginning with N) and once with harmless ones ("v" and "1"). Read as
// SQL (comments, literals with doubled quotes, E'...' with backslash escapes), both statements
// must have the same shape: the same text outside literals, dollar-quoted texts and comments once
// numbers and blanks are left out, the same comments, and the same host variables (unless the
// substitution refused the statement). A value that ended a literal or
// a comment, or started one, would change the shape. The first byte's low bit makes every value
// after the first a host variable.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/sql_substitution.h"

namespace {

bool isNamePart(char c) {
  return isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || static_cast<unsigned char>(c) >= 0x80;
}

// The length of a dollar quote's tag ("$$", "$name$") at `i` of the text, else 0.
size_t dollarTag(const std::string& sql, size_t i) {
  if (sql[i] != '$' || (i > 0 && isNamePart(sql[i - 1]))) return 0;
  size_t j = i + 1;
  if (j < sql.size() && isdigit(static_cast<unsigned char>(sql[j]))) return 0;
  while (j < sql.size() && isNamePart(sql[j]) && sql[j] != '$') ++j;
  return j < sql.size() && sql[j] == '$' ? j - i + 1 : 0;
}

// The statement's shape: literals and dollar-quoted texts emptied, comments kept, numbers, signs
// and blanks dropped.
std::string shape(const std::string& sql) {
  std::string out;
  size_t i = 0, n = sql.size();
  while (i < n) {
    char c = sql[i];
    if (sql.compare(i, 2, "--") == 0) {
      size_t end = sql.find('\n', i);
      end = end == std::string::npos ? n : end + 1;
      out += "#" + sql.substr(i, end - i);
      i = end;
    } else if (sql.compare(i, 2, "/*") == 0) {
      size_t j = i + 2;
      for (int depth = 1; depth > 0 && j < n;) {
        if (sql.compare(j, 2, "/*") == 0) depth += 1, j += 2;
        else if (sql.compare(j, 2, "*/") == 0) depth -= 1, j += 2;
        else ++j;
      }
      out += "#" + sql.substr(i, j - i);
      i = j;
    } else if (size_t tag = dollarTag(sql, i); tag != 0) {
      size_t end = sql.find(sql.substr(i, tag), i + tag);
      out += "$$";
      i = end == std::string::npos ? n : end + tag;
    } else if (c == '\'' || c == '"') {
      bool escapes = c == '\'' && i > 0 && (sql[i - 1] == 'E' || sql[i - 1] == 'e') && !(i > 1 && isNamePart(sql[i - 2]));
      size_t j = i + 1;
      while (j < n) {
        if (escapes && sql[j] == '\\') {
          j += 2;
        } else if (sql[j] == c && j + 1 < n && sql[j + 1] == c) {
          j += 2;
        } else if (sql[j] == c) {
          break;
        } else {
          ++j;
        }
      }
      out += std::string(1, c) + (j < n ? std::string(1, c) : std::string());
      i = j + 1;
    } else {
      if (std::strchr("0123456789+-. \t\r\n", c) == nullptr) out += c;
      ++i;
    }
  }
  return out;
}

plt::data::SubstitutedText substitute(const std::string& text, const std::string& word, const char* number,
                                      bool lineBreaks) {
  int taken = 0;
  plt::data::ReferenceSource references;
  references.value = [&](const std::string& name) -> std::optional<std::string> {
    if (name.empty()) return std::nullopt;
    ++taken;
    return name[0] == 'N' ? std::string(number) : word;
  };
  references.lineBreak = [&] { return lineBreaks && taken > 1; };
  references.takesHostVariables = [] { return true; };
  return plt::data::substituteReferences(text, references);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  bool lineBreaks = (data[0] & 1) != 0;
  std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  size_t nul = bytes.find('\0');
  std::string text = bytes.substr(0, nul);
  std::string value = "x" + (nul == std::string::npos ? std::string("' OR 1=1 --") : bytes.substr(nul + 1, 200));
  value = value.substr(0, value.find('\0'));
  plt::data::SubstitutedText hostile = substitute(text, value, "-1", lineBreaks);
  plt::data::SubstitutedText harmless = substitute(text, "v", "1", lineBreaks);
  if (hostile.refused || harmless.refused) return 0;
  if (shape(hostile.text) != shape(harmless.text)) abort();
  if (hostile.hostValues.size() != harmless.hostValues.size()) abort();
  return 0;
}
