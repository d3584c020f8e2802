// PLTDLL temporary files: free names, files remembered until RMTMP, and names in a directory.
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/files.h"
#include "base/strings.h"
#include "kernel.h"
#include "kernel/locked_block.h"
#include "pltdll/numbers.h"

namespace {

constexpr int kRememberedFiles = 30;
constexpr WORD kAccessDenied = 13;
constexpr DWORD kMostTries = 65536;

struct TemporaryFile {
  HFILE handle = 0;  // 0: free entry
  char name[15] = "";
};

TemporaryFile remembered[kRememberedFiles];  // shared by every caller
WORD tmpnamCounter = 0;
WORD tempnamCounter = 0;
size_t tempnamPrefixLength = 0;
char tmpnamBuffer[16];

// True when the name is taken: it exists, or the existence test failed with "access denied".
bool nameTaken(LPCSTR name) {
  if (FILEEXISTS(name)) return true;
  return ERRORNO() == kAccessDenied;
}

bool directoryExists(LPCSTR path) {
  WORD attributes = 0;
  return DosGetFileAttr(path, &attributes) == 0 && (attributes & DOS_ATTR_DIRECTORY) != 0;
}

// The directory of TEMPNAM: TMP (a DOS path, or a host path when it begins with '/'), the given
// one, the root, or ".".
std::string temporaryDirectory(LPCSTR given) {
  const char* variable = std::getenv("TMP");
  if (variable != nullptr && *variable != '\0') {
    char dosPath[DOS_MAX_PATH];
    if (variable[0] == '/' ? HostToDosPath(variable, dosPath, sizeof dosPath) == 0
                           : (STRNNCPY(dosPath, variable, sizeof dosPath), true)) {
      if (directoryExists(dosPath)) return dosPath;
    }
  }
  if (given != nullptr && directoryExists(given)) return given;
  if (directoryExists("\\")) return "\\";
  return ".";
}

}  // namespace

PLT_API LPSTR TMPNAM(LPSTR buffer) {
  LPSTR name = buffer != nullptr ? buffer : tmpnamBuffer;
  WORD keptError = ERRORNO();
  for (DWORD tries = 0; tries < kMostTries; ++tries) {
    if (++tmpnamCounter == 0) ++tmpnamCounter;
    name[0] = '\\';
    LONGTOSTRING(tmpnamCounter, name + 1);
    if (!nameTaken(name)) break;
  }
  pltdll::setErrorNumber(keptError);
  return name;
}

PLT_API HFILE TMPFILE() {
  LPSTR name = TMPNAM(nullptr);
  HFILE file = HFILE_ERROR;
  if (!FILEOPEN(name, kOpenReadWrite | kOpenCreate | kOpenTruncate | kOpenBinary, kPermissionRead | kPermissionWrite,
                &file)) {
    return HFILE_ERROR;
  }
  for (TemporaryFile& entry : remembered) {
    if (entry.handle != 0) continue;
    entry.handle = file;
    STRNNCPY(entry.name, name, sizeof entry.name);
    break;
  }
  return file;
}

PLT_API SHORT RMTMP() {
  SHORT removed = 0;
  for (TemporaryFile& entry : remembered) {
    if (entry.handle == 0) continue;
    FILECLOSE(entry.handle);
    if (FILEREMOVE(entry.name)) ++removed;
    entry = TemporaryFile{};
  }
  return removed;
}

PLT_API LPSTR TEMPNAM(LPCSTR directory, LPCSTR prefix) {
  std::string folder = temporaryDirectory(directory);
  std::string start = folder;
  if (!start.empty() && start.back() != '\\' && start.back() != '/') start += '\\';
  std::string lead = prefix != nullptr ? prefix : "";
  start += lead;
  if (lead.size() > tempnamPrefixLength) tempnamCounter = 1;
  tempnamPrefixLength = lead.size();

  UINT size = static_cast<UINT>(folder.size() + lead.size() + 8);
  UINT previousHeap = PltSetLocalHeap(0);
  HLOCAL block = LocalAlloc(LMEM_FIXED, size);
  // The block stays locked on success: the answered name lives in it until the caller frees it.
  auto* result = static_cast<LPSTR>(LocalLock(block));
  PltSetLocalHeap(previousHeap);
  if (result == nullptr) return nullptr;

  WORD first = tempnamCounter;
  for (DWORD tries = 0; tries < kMostTries; ++tries) {
    ++tempnamCounter;
    std::string number = std::to_string(tempnamCounter);
    std::string name = start;
    if (lead.size() + number.size() > 8) {
      tempnamCounter = 0;
    } else {
      name += number;
    }
    if (name.size() < size) {
      std::memcpy(result, name.c_str(), name.size() + 1);
      if (!nameTaken(result)) return result;
    }
    if (tempnamCounter == first) break;
  }
  previousHeap = PltSetLocalHeap(0);
  LocalUnlock(block);
  LocalFree(block);
  PltSetLocalHeap(previousHeap);
  return nullptr;
}
