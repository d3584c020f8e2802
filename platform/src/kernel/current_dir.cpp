// The current drive and the current directory of each drive, as DOS keeps them. They start as
// the DOS form of the host's working directory; the host's working directory follows the current
// directory of the current drive, so relative host and DOS paths name the same files.
#include <unistd.h>

#include <array>
#include <climits>
#include <mutex>

#include "kernel/dos_internal.h"

namespace platform::dos {
namespace {

struct CurrentDirectories {
  std::recursive_mutex mutex;
  int drive = 2;
  std::array<std::vector<std::string>, 26> dirs;
};

// Splits "X:\A\B" into its drive and components.
bool splitDos(const std::string& dos, int& drive, std::vector<std::string>& parts) {
  if (dos.size() < 3 || dos[1] != ':' || dos[2] != '\\') return false;
  drive = dos[0] - 'A';
  parts.clear();
  size_t start = 3;
  while (start < dos.size()) {
    size_t end = dos.find('\\', start);
    if (end == std::string::npos) end = dos.size();
    if (end > start) parts.push_back(dos.substr(start, end - start));
    start = end + 1;
  }
  return drive >= 0 && drive < 26;
}

std::string joinDir(const std::vector<std::string>& parts) {
  std::string text;
  for (size_t i = 0; i < parts.size(); ++i) text += (i ? "\\" : "") + parts[i];
  return text;
}

CurrentDirectories& state() {
  static CurrentDirectories current;
  static std::once_flag started;
  std::call_once(started, [] {
    char cwd[PATH_MAX];
    char dos[PATH_MAX];
    int drive;
    std::vector<std::string> parts;
    // Within DOS's length when the names or their aliases allow it, else as long as it is.
    bool known = getcwd(cwd, sizeof cwd) &&
                 (HostToDosPath(cwd, dos, 3 + DOS_MAX_CURDIR) == 0 ||
                  HostToDosPath(cwd, dos, sizeof dos) == 0);
    if (known && splitDos(dos, drive, parts)) {
      current.drive = drive;
      current.dirs[drive] = parts;
    }
  });
  return current;
}

// Makes the host's working directory that of the current drive (best effort).
void followOnHost(CurrentDirectories& current) {
  std::string text = std::string(1, char('A' + current.drive)) + ":\\" +
                     joinDir(current.dirs[current.drive]);
  ResolvedPath resolved;
  if (resolveDosPath(text.c_str(), resolved) != 0 || !resolved.exists) return;
  // When the host refuses, the DOS view stays valid on its own.
  if (chdir(resolved.host.c_str()) != 0) return;
}

}  // namespace

int currentDrive() {
  CurrentDirectories& current = state();
  std::lock_guard<std::recursive_mutex> lock(current.mutex);
  return current.drive;
}

std::vector<std::string> currentDirOf(int drive) {
  CurrentDirectories& current = state();
  std::lock_guard<std::recursive_mutex> lock(current.mutex);
  if (drive < 0 || drive >= 26) return {};
  return current.dirs[drive];
}

void resetCurrentDir(int drive) {
  CurrentDirectories& current = state();
  std::lock_guard<std::recursive_mutex> lock(current.mutex);
  current.dirs[drive].clear();
  if (drive == current.drive) followOnHost(current);
}

}  // namespace platform::dos

using namespace platform::dos;

PLT_API UINT DosGetDrive() {
  return UINT(currentDrive());
}

PLT_API UINT DosSetDrive(UINT drive) {
  CurrentDirectories& current = state();
  std::lock_guard<std::recursive_mutex> lock(current.mutex);
  if (drive < 26 && !driveRoot(int(drive)).empty()) {
    current.drive = int(drive);
    followOnHost(current);
  }
  return 26;
}

PLT_API UINT DosGetCurrentDir(UINT drive, LPSTR buffer, UINT size) {
  int which = drive == 0 ? currentDrive() : int(drive) - 1;
  if (which < 0 || which >= 26 || driveRoot(which).empty()) return fail(ERROR_INVALID_DRIVE);
  return copyOut(joinDir(currentDirOf(which)), buffer, size);
}

PLT_API UINT DosSetCurrentDir(LPCSTR path) {
  DosPath parsed;
  if (UINT error = parseDosPath(path, false, parsed)) return error;
  ResolvedPath resolved;
  if (UINT error = resolvePath(parsed, resolved)) return error;
  WORD attr = 0;
  if (!resolved.exists || DosGetFileAttr(resolved.dos.c_str(), &attr) != 0 ||
      !(attr & DOS_ATTR_DIRECTORY)) {
    return fail(ERROR_PATH_NOT_FOUND);
  }
  int drive;
  std::vector<std::string> parts;
  if (!splitDos(resolved.dos, drive, parts)) return fail(ERROR_PATH_NOT_FOUND);
  // DOS keeps at most 63 characters: the 8.3 aliases serve when the names are too long.
  if (joinDir(parts).size() + 1 > DOS_MAX_CURDIR) splitDos(resolved.shortDos, drive, parts);
  if (joinDir(parts).size() + 1 > DOS_MAX_CURDIR) return fail(ERROR_PATH_NOT_FOUND);
  CurrentDirectories& current = state();
  std::lock_guard<std::recursive_mutex> lock(current.mutex);
  current.dirs[drive] = parts;
  if (drive == current.drive) followOnHost(current);
  return 0;
}
