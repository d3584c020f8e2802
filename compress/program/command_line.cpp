#include "command_line.h"

#include <cstring>

#include "win16.h"

namespace pressa {

namespace {

// The next blank-separated token of `*cursor`, or null when none is left; `*length` its length.
const char* nextToken(const char** cursor, size_t* length) {
  const char* start = *cursor;
  while (*start == ' ') ++start;
  if (*start == '\0') return nullptr;
  const char* end = start;
  while (*end != '\0' && *end != ' ') ++end;
  *cursor = end;
  *length = static_cast<size_t>(end - start);
  return start;
}

// Copies the token into `target` of `size` bytes. A token that does not fit is cut when `mayCut`,
// else refused (false).
bool copyToken(const char* token, size_t length, char* target, size_t size, bool mayCut) {
  if (length >= size) {
    if (!mayCut) return false;
    length = size - 1;
  }
  std::memcpy(target, token, length);
  target[length] = '\0';
  return true;
}

bool isOption(const char* text) { return text[0] == '/' && (text[1] == 'C' || text[1] == 'D'); }

}  // namespace

bool parsePressaCommandLine(const char* text, PressaCommandLine& parsed) {
  parsed = PressaCommandLine{};
  if (text == nullptr) return false;
  std::strncpy(parsed.line, text, kCommandLineSize - 1);
  AnsiUpper(parsed.line);

  const char* cursor = parsed.line;
  size_t length = 0;
  const char* token = nextToken(&cursor, &length);
  if (token == nullptr || !copyToken(token, length, parsed.source, kSourceSize, false)) return false;
  token = nextToken(&cursor, &length);
  if (token == nullptr || !copyToken(token, length, parsed.destination, kDestinationSize, false)) return false;

  token = nextToken(&cursor, &length);
  if (token != nullptr) copyToken(token, length, parsed.password, kPasswordSize, true);
  if (isOption(parsed.password)) {
    copyToken(parsed.password, std::strlen(parsed.password), parsed.option, kOptionSize, true);
    parsed.password[0] = '\0';
  } else {
    token = nextToken(&cursor, &length);
    if (token != nullptr) copyToken(token, length, parsed.option, kOptionSize, true);
  }
  parsed.expand = parsed.option[0] != '\0' && parsed.option[1] == 'D';
  return true;
}

}  // namespace pressa
