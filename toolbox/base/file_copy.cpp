// PLTDLL file copies: one file through a buffer, and many files by wildcard.
#include <cstring>
#include <string>

#include "base/files.h"
#include "kernel.h"
#include "pltdll/dos.h"
#include "pltdll/mem.h"
#include "user.h"

namespace {

// Has to fit in a WORD, because both FILECOPY calls below cast it to one.
constexpr DWORD kMultipleCopyBuffer = 20480;
// The test is "at or above", so the longest source accepted has 147 characters.
constexpr size_t kLongestSource = 148;

// Lets one waiting message through the message loop, so windows stay alive during a copy.
void passOneMessage() {
  MSG message;
  if (PeekMessage(&message, 0, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessage(&message);
  }
}

bool isDirectory(const std::string& path) {
  BYTE record[DOS_FIND_RECORD_SIZE] = {};
  return SYSFINDFIRST(kExclusiveAttributes | DOS_ATTR_DIRECTORY, path.c_str(), record) == 0;
}

// destination joined to name: "\" between them unless the destination ends in ':'.
std::string joined(const std::string& destination, const char* name) {
  // "A:" with X.TXT gives "A:X.TXT", which stays relative to the current directory of that drive;
  // a backslash would make it the root.
  if (!destination.empty() && destination.back() == ':') return destination + name;
  return destination + "\\" + name;
}

}  // namespace

PLT_API BOOL FILECOPY(LPVOID buffer, WORD size, LPCSTR source, LPCSTR destination) {
  HFILE in = _lopen(source, READ);
  if (in == HFILE_ERROR) return 0;
  HFILE out = _lcreat(destination, 0);
  if (out == HFILE_ERROR) {
    _lclose(in);
    return 0;
  }
  WORD attributes = 0;
  DosGetFileAttr(source, &attributes);
  WORD date = 0, time = 0;
  bool haveTime = DosGetFileTime(in, &date, &time) == 0;
  bool copied = size > 0;
  while (copied) {
    UINT read = _lread(in, buffer, size);
    if (read == static_cast<UINT>(HFILE_ERROR)) {
      copied = false;
      break;
    }
    // Zero bytes is the end of the source and leaves `copied` true, so an empty file copies
    // successfully.
    if (read == 0) break;
    passOneMessage();
    UINT written = _lwrite(out, buffer, read);
    // A write shorter than asked for, as on a full disk, counts as failure and ends the loop.
    if (written == static_cast<UINT>(HFILE_ERROR) || written < read) copied = false;
    passOneMessage();
  }
  // Stamped after the last write, since writing would replace the time, and while the handle is
  // still open.
  if (haveTime) DosSetFileTime(out, date, time);
  _lclose(in);
  _lclose(out);
  // Set by path once the file is closed, so a read-only source cannot hinder the writing. The mask
  // drops directory and volume bits.
  DosSetFileAttr(destination, attributes & (DOS_ATTR_READONLY | DOS_ATTR_HIDDEN | DOS_ATTR_SYSTEM | DOS_ATTR_ARCHIVE));
  return copied ? 1 : 0;
}

PLT_API BOOL FILEMULTIPLECOPY(LPCSTR source, LPCSTR destination) {
  if (std::strlen(source) >= kLongestSource) return 0;
  HGLOBAL block = KXMEMALLOC(0, kMultipleCopyBuffer, kSharedBlockFlags);
  auto* buffer = static_cast<BYTE*>(KXMEMLOCK(block));
  if (buffer == nullptr) {
    KXMEMFREE(block);
    return 0;
  }
  std::string from = source;
  // The separator stays with the directory: "C:\DATA\*.TXT" splits into "C:\DATA\" and "*.TXT", so
  // a found name can simply be appended.
  size_t split = from.find_last_of("\\/:");
  std::string directory = split == std::string::npos ? std::string() : from.substr(0, split + 1);
  std::string file = split == std::string::npos ? from : from.substr(split + 1);
  std::string to = destination;
  BOOL result = 1;
  if (file.find_first_of("*?") == std::string::npos) {
    // A drive such as "C:" or "C:\" is accepted by its form, because a find call does not report a
    // root directory as an entry.
    bool toDirectory = isDirectory(to) || (to.size() <= 3 && to.size() >= 2 && to[1] == ':');
    std::string target = toDirectory ? joined(to, file.c_str()) : to;
    result = FILECOPY(buffer, static_cast<WORD>(kMultipleCopyBuffer), source, target.c_str());
  } else {
    BYTE record[DOS_FIND_RECORD_SIZE] = {};
    // The record carries the search position from one call to the next. The first failed copy ends
    // the run; a pattern that matches nothing leaves the result at 1.
    for (UINT found = SYSFINDFIRST(DOS_ATTR_NORMAL, source, record); found == 0 && result;
         found = SYSFINDNEXT(record)) {
      const char* name = reinterpret_cast<const char*>(record + DOS_FIND_NAME);
      result = FILECOPY(buffer, static_cast<WORD>(kMultipleCopyBuffer), (directory + name).c_str(),
                        joined(to, name).c_str());
    }
  }
  KXMEMFREELOCK(block);
  return result;
}
