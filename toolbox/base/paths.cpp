// PLTDLL path building and splitting.
#include "pltdll/paths.h"

#include <cstring>

#include "base/strings.h"

namespace {
// Joins drive, directory, name and extension into one path, and cuts a path into those parts.
// SYSMAKEPATH appends part by part and adds a colon, backslash or point where one is lacking.
// SYSSPLITPATH leaves these marks on the parts, so its results can be joined again.
constexpr SHORT kPathSize = 148;

bool endsWithSeparator(LPCSTR text) {
  size_t length = std::strlen(text);
  return length > 0 && (text[length - 1] == '\\' || text[length - 1] == '/');
}

// Copies characters [begin, end) cut to size - 1 and terminated.
void copyPart(LPSTR out, SHORT size, LPCSTR begin, LPCSTR end) {
  size_t count = static_cast<size_t>(end - begin);
  // The size counts the terminator and must be at least 1.
  if (count > static_cast<size_t>(size - 1)) count = static_cast<size_t>(size - 1);
  std::memcpy(out, begin, count);
  out[count] = '\0';
}
}  // namespace

PLT_API LPSTR SYSMAKEPATH(LPSTR output, LPCSTR drive, LPCSTR directory, LPCSTR name, LPCSTR extension) {
  output[0] = '\0';
  if (drive != nullptr && drive[0] != '\0') {
    // Only the first character counts, so "C" and "C:" both give "C:".
    output[0] = drive[0];
    output[1] = ':';
    output[2] = '\0';
  }
  if (directory != nullptr) STRNNCAT(output, directory, kPathSize);
  if (output[0] != '\0' && !endsWithSeparator(output)) STRNNCAT(output, "\\", kPathSize);
  if (name != nullptr) STRNNCAT(output, name, kPathSize);
  bool extensionHasPoint = extension != nullptr && extension[0] == '.';
  size_t length = std::strlen(output);
  // The point is added even without an extension: "README" becomes "README.".
  if (!(length > 0 && output[length - 1] == '.') && !extensionHasPoint) STRNNCAT(output, ".", kPathSize);
  if (extension != nullptr) STRNNCAT(output, extension, kPathSize);
  return output;
}

PLT_API LPSTR SYSSPLITPATH(LPCSTR path, LPSTR drive, LPSTR directory, LPSTR name, LPSTR extension) {
  LPCSTR rest = path;
  if (path[0] != '\0' && path[1] == ':') rest = path + 2;
  copyPart(drive, 3, path, rest);
  LPCSTR lastSeparator = std::strrchr(rest, '\\');
  // A slash is looked for only when there is no backslash, so "a\b/c" splits into "a\" and "b/c".
  if (lastSeparator == nullptr) lastSeparator = std::strrchr(rest, '/');
  LPCSTR fileName = lastSeparator == nullptr ? rest : lastSeparator + 1;
  copyPart(directory, 130, rest, fileName);
  // The first point ends the name: "A.B.C" gives "A" and ".B.C".
  LPCSTR point = std::strchr(fileName, '.');
  LPCSTR nameEnd = point == nullptr ? fileName + std::strlen(fileName) : point;
  copyPart(name, 10, fileName, nameEnd);
  copyPart(extension, 5, nameEnd, nameEnd + std::strlen(nameEnd));
  return const_cast<LPSTR>(path);
}
