// PLTDLL key files: flat "key=value" settings files, read line by line and always written anew
// through a temporary copy, never edited in place.
#include <cstring>
#include <string>

#include "base/files.h"
#include "base/format.h"
#include "base/messages.h"
#include "base/strings.h"
#include "kernel.h"
#include "pltdll/paths.h"
#include "user.h"

namespace {

// Reads and updates single settings in "key=value" text files. A lookup scans for the first line
// with the key and falls back to a default text. An update copies the file line by line into a
// temporary file in the same directory, changing the matching lines on the way, and then removes
// the old file and renames the copy to its name. The old file is removed only after the copy was
// written and closed without error.
constexpr SHORT kReadLine = 128;
constexpr SHORT kCopyLine = 128;  // lines of up to 127 characters

// True when `line` begins with the key and '=' (the key without regard to case).
bool lineHasKey(LPCSTR line, LPCSTR key) {
  size_t length = std::strlen(key);
  // Once the first characters match, line[length] is at worst the terminator. The "=" test keeps
  // the key "Name" from matching "Name2=x".
  return STRNICMP(line, key, static_cast<SHORT>(length)) == 0 && line[length] == '=';
}

void fileError(LPCSTR format, LPCSTR first, LPCSTR second) {
  char text[300];
  _STRPRINTF(text, format, first, second);
  MSGBOX(text, "File Error", MB_OK);
}

// The directory part of a file name, with its separator ("" for none).
std::string directoryOf(LPCSTR fileName) {
  std::string text = fileName;
  // "C:\A\B.INI" gives "C:\A\", and "C:B.INI" gives "C:".
  size_t split = text.find_last_of("\\/:");
  return split == std::string::npos ? std::string() : text.substr(0, split + 1);
}

bool writeKeyLine(HFILE file, LPCSTR key, LPCSTR value) {
  return FILEPUTS(key, file) && FILEPUTS("=", file) && FILEPUTS(value, file) && FILEPUTS("\r\n", file);
}

}  // namespace

PLT_API SHORT GETFILESTRING(LPCSTR key, LPCSTR defaultText, LPSTR output, SHORT size, LPCSTR fileName) {
  HFILE file = HFILE_ERROR;
  if (FILEEXISTS(fileName) && FILEOPEN(fileName, kOpenReadOnly | kOpenBinary, kPermissionRead, &file)) {
    char line[kReadLine];
    while (FILEGETS(line, kReadLine, file)) {
      if (!lineHasKey(line, key)) continue;
      FILECLOSE(file);
      STRNNCPY(output, line + std::strlen(key) + 1, size);
      // The result is the length of the text in output. An empty value and a missing key both give
      // 0.
      return STRLEN(output);
    }
    FILECLOSE(file);
  }
  STRNNCPY(output, defaultText != nullptr ? defaultText : "", size);
  return 0;
}

// Sets the key to value, or deletes its lines when value is null.
PLT_API BOOL WRITEFILESTRING(LPCSTR key, LPCSTR value, LPCSTR fileName) {
  char drive[3], directory[130], name[10], extension[5];
  SYSSPLITPATH(fileName, drive, directory, name, extension);
  // This must be asked before the open below, which creates a missing file.
  bool existed = FILEEXISTS(fileName);
  HFILE file = HFILE_ERROR;
  if (!FILEOPEN(fileName, kOpenReadWrite | kOpenCreate | kOpenBinary, kPermissionRead | kPermissionWrite, &file)) {
    fileError(existed ? "Could not reopen file %s%s.\\nNo changes were made."
                      : "Could not create file %s%s.\\nNo changes were made.",
              name, extension);
    return 0;
  }
  std::string folder = directoryOf(fileName);
  std::string temporary;
  for (int number = 1; number < 32767; ++number) {
    temporary = folder + "dt" + std::to_string(number) + ".tmp";
    if (!FILEEXISTS(temporary.c_str())) break;
  }
  HFILE copy = HFILE_ERROR;
  if (!FILEOPEN(temporary.c_str(), kOpenReadWrite | kOpenCreate | kOpenTruncate | kOpenBinary,
                kPermissionRead | kPermissionWrite, &copy)) {
    FILECLOSE(file);
    return 0;
  }
  bool matched = false;
  bool written = true;
  char line[kCopyLine];
  while (FILEGETS(line, kCopyLine, file)) {
    if (!lineHasKey(line, key)) {
      // The write comes before "&& written", so copying goes on after a failure while the failure
      // stays recorded.
      written = FILEPUTS(line, copy) && written;
      continue;
    }
    matched = true;
    // Each line with the key is rewritten, duplicates included; a null value drops them.
    if (value != nullptr) written = writeKeyLine(copy, key, value) && written;
  }
  if (!matched && value != nullptr) written = writeKeyLine(copy, key, value) && written;
  FILECLOSE(file);
  // The close stands first in the condition so that it runs even after a failed write; the copy
  // has to be closed before it is removed.
  if (!FILECLOSE(copy) || !written) {
    // A copy that could not be written completely must not replace the file.
    fileError("Error closing temporary file.\\nThe Old file %s%s will not be removed.", name, extension);
    FILEREMOVE(temporary.c_str());
    return 0;
  }
  if (!FILEREMOVE(fileName)) {
    fileError("Error replacing file %s%s with update.", name, extension);
    return 0;
  }
  // If this fails, the settings exist only in the temporary file, so it is kept and the message
  // names it.
  if (DosRename(temporary.c_str(), fileName) != 0) {
    fileError("Error renaming file %s with update.", temporary.c_str(), "");
    return 0;
  }
  return 1;
}
