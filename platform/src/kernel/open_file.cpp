// OpenFile with its OFSTRUCT: open, create, test, delete and parse, the search for bare names, and
// the stored 136-byte form of the structure.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>

#include "kernel/dos_internal.h"

namespace platform::dos {
namespace {

// The colon counts as well, so "C:FOO.TXT" is not a bare name and is searched for elsewhere only
// with OF_SEARCH.
bool hasDirectoryPart(const std::string& name) {
  return name.find_first_of(":\\/") != std::string::npos;
}

std::string fileNamePart(const std::string& name) {
  size_t cut = name.find_last_of(":\\/");
  return cut == std::string::npos ? name : name.substr(cut + 1);
}

// The DOS directory of the running program, "" when unknown.
std::string programDirectory() {
  // readlink adds no terminator, so one byte is held back for it.
  char exe[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (length <= 0) return "";
  exe[length] = '\0';
  std::string host(exe);
  host = host.substr(0, host.rfind('/'));
  char dos[DOS_MAX_PATH];
  if (HostToDosPath(host.empty() ? "/" : host.c_str(), dos, sizeof dos) != 0) return "";
  return dos;
}

// Looks for an existing `name` in the directories Windows searches: the current directory, the
// Windows directory, the system directory and the program's directory.
bool searchFile(const std::string& name, ResolvedPath& found) {
  // The order of this list is the search order. The plain name comes first because resolveDosPath
  // completes it with the current directory.
  std::vector<std::string> candidates = {name};
  char dir[DOS_MAX_PATH];
  for (auto query : {GetWindowsDirectory, GetSystemDirectory}) {
    UINT length = query(dir, sizeof dir);
    if (length > 0 && length < sizeof dir) candidates.push_back(std::string(dir) + "\\" + name);
  }
  std::string program = programDirectory();
  if (!program.empty()) {
    candidates.push_back(program + (program.back() == '\\' ? "" : "\\") + name);
  }
  for (const std::string& candidate : candidates) {
    ResolvedPath resolved;
    // Resolving also succeeds when just the last component is missing, so `exists` has to be
    // tested as well.
    if (resolveDosPath(candidate.c_str(), resolved) == 0 && resolved.exists) {
      found = resolved;
      return true;
    }
  }
  return false;
}

// Stores date, then time, low byte first. If stat fails, all four bytes become zero.
void fillDateTime(const std::string& host, OFSTRUCT* ofs) {
  struct stat info;
  WORD date = 0, time = 0;
  if (stat(host.c_str(), &info) == 0) packDosTime(info.st_mtime, date, time);
  ofs->reserved[0] = LOBYTE(date);
  ofs->reserved[1] = HIBYTE(date);
  ofs->reserved[2] = LOBYTE(time);
  ofs->reserved[3] = HIBYTE(time);
}

// Leaves the error in the caller's structure as well as passing it to failHandle.
HFILE failOpen(OFSTRUCT* ofs, UINT error) {
  ofs->nErrCode = WORD(error);
  return failHandle(error);
}

}  // namespace
}  // namespace platform::dos

using namespace platform::dos;

// The steps run in a fixed order: qualify only (OF_PARSE), resolve, search, store the path,
// verify, then delete or open. `ofs` is written even when the call fails, except when it is null.
PLT_API HFILE OpenFile(LPCSTR fileName, LPOFSTRUCT ofs, UINT style) {
  if (!ofs) return failHandle(ERROR_INVALID_PARAMETER);
  std::string name;
  if (style & OF_REOPEN) {
    // The name is copied out before szPathName is cleared further down; strnlen bounds the read in
    // case the array holds no terminator.
    name.assign(ofs->szPathName, strnlen(ofs->szPathName, sizeof ofs->szPathName));
  } else if (fileName) {
    name = fileName;
  }
  // fillDateTime overwrites `reserved` later, and OF_VERIFY needs the caller's values to compare
  // with.
  BYTE savedDate[4];
  memcpy(savedDate, ofs->reserved, sizeof savedDate);
  ofs->cBytes = sizeof(OFSTRUCT);
  ofs->fFixedDisk = 1;
  ofs->nErrCode = 0;
  if (name.empty()) return failOpen(ofs, ERROR_FILE_NOT_FOUND);

  if (style & OF_PARSE) {
    char full[DOS_MAX_PATH];
    // The file need not exist, and wildcards are accepted in the last component.
    if (UINT error = DosQualifyPath(name.c_str(), full, sizeof full)) return failOpen(ofs, error);
    memset(ofs->szPathName, 0, sizeof ofs->szPathName);
    memcpy(ofs->szPathName, full, strlen(full));
    return 0;
  }

  ResolvedPath resolved;
  // A file to be created belongs where it was named, so OF_CREATE never looks in other
  // directories.
  bool searching = !(style & OF_CREATE);
  if (UINT error = resolveDosPath(name.c_str(), resolved)) {
    if (!searching) return failOpen(ofs, error);
    // A failed resolve is not final yet, since the search may still find the file. The flag is
    // reset because resolvePath sets it to true before it walks the components.
    resolved.exists = false;
  }
  if (searching && !resolved.exists) {
    bool bare = !hasDirectoryPart(name);
    // OF_REOPEN switches off the search for names that have a directory part; a bare name is
    // searched for even then.
    bool searchAnyway = (style & OF_SEARCH) && !(style & OF_REOPEN);
    if (bare || searchAnyway) {
      ResolvedPath found;
      if (searchFile(fileNamePart(name), found)) resolved = found;
    }
    if (!resolved.exists) {
      // Report the path as DOS would: a missing directory is 3, a missing file 2.
      DosPath parsed;
      std::string parent;
      UINT error = parseDosPath(name.c_str(), false, parsed);
      if (error == 0) error = resolveParent(parsed, parent) ? ERROR_PATH_NOT_FOUND : ERROR_FILE_NOT_FOUND;
      return failOpen(ofs, error);
    }
  }
  // The path as named when it fits, else with 8.3 aliases, which are shorter.
  const std::string& shown =
      resolved.dos.size() < sizeof ofs->szPathName ? resolved.dos : resolved.shortDos;
  if (shown.size() + 1 > sizeof ofs->szPathName) return failOpen(ofs, ERROR_PATH_NOT_FOUND);
  // Clearing the whole array supplies the terminator and keeps remains of a longer, earlier path
  // out of what WriteOfstruct stores.
  memset(ofs->szPathName, 0, sizeof ofs->szPathName);
  memcpy(ofs->szPathName, shown.data(), shown.size());

  // Comes before the delete and the open, so a file whose stamp has changed is neither removed nor
  // opened. Without OF_REOPEN, OF_VERIFY has no effect.
  if ((style & OF_REOPEN) && (style & OF_VERIFY)) {
    fillDateTime(resolved.host, ofs);
    if (memcmp(savedDate, ofs->reserved, sizeof savedDate) != 0) {
      return failOpen(ofs, ERROR_INVALID_DATA);
    }
  }
  if (style & OF_DELETE) {
    if (UINT error = DosDelete(resolved.dos.c_str())) return failOpen(ofs, error);
    // A plain success value; no file is open.
    return 1;
  }
  // The mask keeps bits 0, 1 and 4 to 6. The action flags such as OF_CREATE lie higher and are
  // dealt with in this function.
  int mode = style & 0x73;
  bool create = style & OF_CREATE;
  HFILE file = openResolved(resolved, mode, create, create, false, 0);
  if (file == HFILE_ERROR) return failOpen(ofs, DosGetLastError());
  // Done after the open, so that a file just created reports its own date and time.
  fillDateTime(resolved.host, ofs);
  // The number returned for OF_EXIST only tells that the open worked; its handle is already
  // closed.
  if (style & OF_EXIST) _lclose(file);
  return file;
}

// `out` must have room for 136 bytes: size, disk flag, error (low byte first), four reserved
// bytes, and the path from offset 8. Writing field by field keeps the form independent of the
// host's byte order and padding.
PLT_API void WriteOfstruct(const OFSTRUCT* ofs, LPBYTE out) {
  out[0] = ofs->cBytes;
  out[1] = ofs->fFixedDisk;
  out[2] = LOBYTE(ofs->nErrCode);
  out[3] = HIBYTE(ofs->nErrCode);
  memcpy(out + 4, ofs->reserved, 4);
  memcpy(out + 8, ofs->szPathName, 128);
}

PLT_API void ReadOfstruct(const BYTE* in, LPOFSTRUCT ofs) {
  ofs->cBytes = in[0];
  ofs->fFixedDisk = in[1];
  ofs->nErrCode = WORD(in[2] | (in[3] << 8));
  memcpy(ofs->reserved, in + 4, 4);
  memcpy(ofs->szPathName, in + 8, 128);
  // Stored data may fill all 128 bytes, so the last one is forced to zero.
  ofs->szPathName[127] = '\0';
}
