// Temporary file names: GetTempFileName and GetTempDrive over the TEMP directory.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "kernel/dos_internal.h"

namespace platform::dos {
namespace {

bool isDirectory(const std::string& dos) {
  WORD attributes;
  return DosGetFileAttr(dos.c_str(), &attributes) == 0 && (attributes & DOS_ATTR_DIRECTORY);
}

// The TEMP directory in DOS form: TEMP from the environment (a DOS path, or a host path when it
// begins with '/') when it names a directory, else the Windows directory.
std::string tempDirectory() {
  char dos[DOS_MAX_PATH];
  if (const char* temp = getenv("TEMP"); temp && *temp) {
    UINT error = temp[0] == '/' ? HostToDosPath(temp, dos, sizeof dos)
                                : DosQualifyPath(temp, dos, sizeof dos);
    if (error == 0 && isDirectory(dos)) return dos;
  }
  UINT length = GetWindowsDirectory(dos, sizeof dos);
  return length > 0 && length < sizeof dos ? dos : "C:\\";
}

std::string tempName(const std::string& dir, const std::string& prefix, UINT unique) {
  char number[8];
  snprintf(number, sizeof number, "%04X", unsigned(unique));
  return dir + (dir.back() == '\\' ? "" : "\\") + "~" + prefix + number + ".TMP";
}

// Where a search for a free number starts: varies with the time and the process.
UINT startingNumber() {
  auto now = std::chrono::steady_clock::now().time_since_epoch();
  auto mix = uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(now).count()) ^
             (uint64_t(getpid()) << 5);
  return UINT(mix & 0xFFFF);
}

}  // namespace
}  // namespace platform::dos

using namespace platform::dos;

// The longest name GetTempFileName writes, with its NUL (Windows' documented buffer).
static constexpr size_t kTempNameSize = 144;

PLT_API UINT GetTempFileName(BYTE driveLetter, LPCSTR prefix, UINT unique, LPSTR tempFileName) {
  if (!tempFileName) return 0;
  std::string dir;
  if (driveLetter & TF_FORCEDRIVE) {
    char letter = upper(char(driveLetter & 0x7F));
    if (letter < 'A' || letter > 'Z' || driveRoot(letter - 'A').empty()) {
      fail(ERROR_INVALID_DRIVE);
      return 0;
    }
    dir = std::string(1, letter) + ":\\";
  } else {
    dir = tempDirectory();
  }
  std::string shortPrefix = upperString(std::string(prefix ? prefix : "").substr(0, 3));
  if (unique != 0) {
    std::string name = tempName(dir, shortPrefix, unique);
    if (copyOut(name, tempFileName, kTempNameSize) != 0) return 0;
    return unique;
  }
  UINT start = startingNumber();
  for (unsigned step = 0; step < 0x10000; ++step) {
    UINT number = UINT(start + step);
    if (number == 0) continue;
    std::string name = tempName(dir, shortPrefix, number);
    if (name.size() + 1 > kTempNameSize) {
      fail(ERROR_PATH_NOT_FOUND);
      return 0;
    }
    HFILE file = DosCreateFile(name.c_str(), DOS_ATTR_NORMAL, TRUE);
    if (file != HFILE_ERROR) {
      _lclose(file);
      copyOut(name, tempFileName, kTempNameSize);
      return number;
    }
    if (DosGetLastError() != ERROR_FILE_EXISTS) return 0;
  }
  return 0;
}

PLT_API BYTE GetTempDrive(char) {
  return BYTE(tempDirectory()[0]);
}
