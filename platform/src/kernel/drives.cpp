// Drive letters mapped to host directories, the Windows and system directories, drive types,
// disk space and volume labels.
#include <pwd.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "kernel/dos_internal.h"

namespace platform::dos {
namespace {

std::string homeDirectory() {
  // An empty HOME counts as unset, so the lookup falls through to the password database and then
  // to /tmp.
  if (const char* home = getenv("HOME"); home && *home) return home;
  if (passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return "/tmp";
}

// The canonical form of an existing directory, "" when it is not one.
std::string canonicalDirectory(const std::string& path, bool create) {
  std::error_code error;
  // A failure to create is not examined here; realpath and the directory test below decide the
  // result.
  if (create) std::filesystem::create_directories(path, error);
  char resolved[PATH_MAX];
  if (!realpath(path.c_str(), resolved)) return "";
  if (!std::filesystem::is_directory(resolved, error)) return "";
  return resolved;
}

// Index 0 is A and an empty root means the drive is unmapped. After construction, roots is read
// and written only with mutex held.
struct DriveTable {
  std::mutex mutex;
  std::array<std::string, 26> roots;

  DriveTable() {
    for (int drive = 0; drive < 26; ++drive) {
      std::string variable = std::string("PELTRA_DRIVE_") + char('A' + drive);
      const char* value = getenv(variable.c_str());
      if (value && *value) {
        // Only C (index 2) has its directory created; another letter naming a missing directory
        // stays unmapped.
        roots[drive] = canonicalDirectory(value, drive == 2);
      }
    }
    // The default applies only when the variable is absent. A variable that is set but empty or
    // unusable leaves C unmapped.
    if (roots[2].empty() && !getenv("PELTRA_DRIVE_C")) {
      roots[2] = canonicalDirectory(homeDirectory() + "/.peltra/c", true);
    }
    if (roots[25].empty() && !getenv("PELTRA_DRIVE_Z")) roots[25] = "/";
  }
};

// The table is built on the first call, so the PELTRA_DRIVE_ variables are read once and later
// changes to them have no effect.
DriveTable& drives() {
  static DriveTable table;
  return table;
}

// Turns the DOS numbering (0 = current, 1 = A) into the table's index, so 3 gives 2 for C.
// Out-of-range results are left to driveRoot, which answers "" for them.
int driveFromNumber(UINT drive) {
  return drive == 0 ? currentDrive() : int(drive) - 1;
}

std::string volumeLabelName(const std::string& label) {
  return label.size() > 8 ? label.substr(0, 8) + "." + label.substr(8) : label;
}

}  // namespace

std::string driveRoot(int drive) {
  if (drive < 0 || drive >= 26) return "";
  DriveTable& table = drives();
  std::lock_guard<std::mutex> lock(table.mutex);
  // The root is copied out while the lock is held, so a concurrent DosMapDrive cannot change the
  // string the caller works with.
  return table.roots[drive];
}

std::string windowsDirHost() {
  const char* value = getenv("PELTRA_WINDIR");
  std::string path = value && *value ? value : homeDirectory() + "/.peltra";
  std::string canonical = canonicalDirectory(path, true);
  // When the directory cannot be created or resolved, the plain path is returned, so the result is
  // never empty.
  return canonical.empty() ? path : canonical;
}

// The label as shown in a find record ("LONGLABE.L12" for an 11-character label).
std::string volumeLabelEntry(int drive) {
  char label[12];
  // The drive goes up by one because 0 would mean the current drive to DosGetVolumeLabel.
  if (DosGetVolumeLabel(UINT(drive + 1), label) != 0) return "";
  return volumeLabelName(label);
}

}  // namespace platform::dos

using namespace platform::dos;

// A null hostDir unmaps the letter. A directory that does not resolve fails before the table is
// touched, so the old mapping stays.
PLT_API UINT DosMapDrive(char letter, LPCSTR hostDir) {
  char up = upper(letter);
  if (up < 'A' || up > 'Z') return fail(ERROR_INVALID_DRIVE);
  int drive = up - 'A';
  std::string root;
  if (hostDir) {
    root = canonicalDirectory(hostDir, false);
    if (root.empty()) return fail(ERROR_PATH_NOT_FOUND);
  }
  {
    DriveTable& table = drives();
    std::lock_guard<std::mutex> lock(table.mutex);
    table.roots[drive] = root;
  }
  // Runs after the lock's scope has ended: the mutex is not recursive, and a call back into
  // driveRoot would lock it again.
  resetCurrentDir(drive);
  return 0;
}

PLT_API DWORD DosGetDriveMap() {
  DWORD map = 0;
  for (int drive = 0; drive < 26; ++drive) {
    if (!driveRoot(drive).empty()) map |= DWORD(1) << drive;
  }
  return map;
}

PLT_API UINT GetDriveType(int drive) {
  return driveRoot(drive).empty() ? 0 : DRIVE_FIXED;
}

// Copies `text` the way GetWindowsDirectory answers: its length, or the size it needs.
static UINT answerDirectory(const std::string& text, LPSTR buffer, UINT size) {
  if (text.empty()) return 0;
  // The size needed counts the NUL but the length on success does not: "C:\WINDOWS" returns 10
  // when it fits and 11 when size is 10 or less.
  if (!buffer || text.size() + 1 > size) return UINT(text.size() + 1);
  copyOut(text, buffer, size);
  return UINT(text.size());
}

static std::string windowsDirDos() {
  char dos[DOS_MAX_PATH];
  if (HostToDosPath(windowsDirHost().c_str(), dos, sizeof dos) != 0) return "";
  std::string text = dos;
  // A drive root such as "C:\" is three characters long and keeps its backslash.
  if (text.size() > 3 && text.back() == '\\') text.pop_back();
  return text;
}

PLT_API UINT GetWindowsDirectory(LPSTR buffer, UINT size) {
  return answerDirectory(windowsDirDos(), buffer, size);
}

PLT_API UINT GetSystemDirectory(LPSTR buffer, UINT size) {
  std::string windows = windowsDirDos();
  if (windows.empty()) return 0;
  if (windows.back() != '\\') windows += '\\';
  return answerDirectory(windows + "SYSTEM", buffer, size);
}

PLT_API UINT DosGetDiskFree(UINT drive, DOSDISKFREE* info) {
  std::string root = driveRoot(driveFromNumber(drive));
  struct statvfs stats;
  if (root.empty() || !info || statvfs(root.c_str(), &stats) != 0) {
    return fail(ERROR_INVALID_DRIVE);
  }
  const uint64_t bytesPerSector = 512;
  uint64_t total = uint64_t(stats.f_blocks) * stats.f_frsize / bytesPerSector;
  uint64_t free = uint64_t(stats.f_bavail) * stats.f_frsize / bytesPerSector;
  // The cluster doubles until the count fits a WORD: 1 GiB is 2097152 sectors, still 65536
  // clusters at 32 sectors, so it ends at 64 with 32768.
  uint64_t sectorsPerCluster = 1;
  while (sectorsPerCluster < 64 && total / sectorsPerCluster > 0xFFFF) sectorsPerCluster *= 2;
  info->bytesPerSector = WORD(bytesPerSector);
  info->sectorsPerCluster = WORD(sectorsPerCluster);
  // Past 64 sectors per cluster the counts are capped, so a larger disk reports at most 65535 * 64
  // * 512 bytes, just under 2 GiB.
  info->totalClusters = WORD(std::min<uint64_t>(0xFFFF, total / sectorsPerCluster));
  info->freeClusters = WORD(std::min<uint64_t>(0xFFFF, free / sectorsPerCluster));
  return 0;
}

static const char kLabelAttribute[] = "user.dos.label";

PLT_API UINT DosGetVolumeLabel(UINT drive, LPSTR label) {
  std::string root = driveRoot(driveFromNumber(drive));
  if (root.empty() || !label) return fail(ERROR_INVALID_DRIVE);
  char value[12] = {};
  // getxattr adds no NUL, so one byte of value is kept for it. A stored value longer than 11 bytes
  // makes the call fail and reads as no label.
  ssize_t length = getxattr(root.c_str(), kLabelAttribute, value, 11);
  if (length <= 0) return fail(ERROR_NO_MORE_FILES);
  value[length] = '\0';
  copyOut(value, label, 12);
  return 0;
}

PLT_API UINT DosSetVolumeLabel(UINT drive, LPCSTR label) {
  std::string root = driveRoot(driveFromNumber(drive));
  if (root.empty() || !label) return fail(ERROR_INVALID_DRIVE);
  // An empty label is stored as an empty value, which DosGetVolumeLabel reports as no label.
  std::string value = upperString(std::string(label).substr(0, 11));
  if (setxattr(root.c_str(), kLabelAttribute, value.data(), value.size(), 0) != 0) {
    return fail(ERROR_ACCESS_DENIED);
  }
  return 0;
}
