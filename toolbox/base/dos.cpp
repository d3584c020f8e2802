// PLTDLL DOS services: files, directories, find, program start and drives.
#include "pltdll/dos.h"

#include <cstring>

#include "kernel.h"

namespace {

// Wraps the kernel's DOS calls in exported services that pass results back through the caller's
// pointers. The find calls share the current transfer area, which SYSFINDFIRST and SYSFINDNEXT
// point at the caller's record; in an exclusive search that record also carries the request from
// one call to the next. WINEXECPROG builds a counted command tail and hands it to SYSEXECPGM,
// which starts the program. Several services count drive A as 1, while DosGetDrive and DosSetDrive
// count it as 0.
BYTE defaultTransferArea[128];
LPBYTE transferArea = defaultTransferArea;

// Drive (0 = current, 1 = A) as a drive number counted from A.
UINT driveFromA(WORD drive) { return drive == 0 ? DosGetDrive() : static_cast<UINT>(drive - 1); }

// Bit 0 of the map is A, so C (2) tests the value 4. The range test comes first because a shift by
// 32 or more is undefined.
bool driveMapped(UINT driveFromA) { return driveFromA < 26 && (DosGetDriveMap() & (1u << driveFromA)) != 0; }

// Skips entries that have none of the requested bits while the exclusive bit is set, and leaves
// the request in the record's attribute byte.
WORD acceptExclusive(UINT request, LPBYTE record, UINT result) {
  UINT wanted = request & ~kExclusiveAttributes & 0xFF;
  while (result == 0) {
    UINT attributes = record[DOS_FIND_ATTRIB];
    // An entry passes if it shares one requested bit; a request with no other bits passes only
    // entries whose attribute byte is 0.
    if ((attributes & wanted) != 0 || (wanted == 0 && attributes == 0)) break;
    result = DosFindNext(record);
  }
  // SYSFINDNEXT reads the request back from this byte, so it replaces the attributes of the entry
  // just found.
  record[DOS_FIND_ATTRIB] = static_cast<BYTE>(request);
  return static_cast<WORD>(result);
}

}  // namespace

PLT_API WORD SYSREAD(HFILE file, LPVOID buffer, WORD count, LPWORD done) {
  UINT read = _lread(file, buffer, count);
  // Reading fewer bytes than asked, as at the end of a file, is no error: it returns 0 with the
  // smaller count.
  if (read == static_cast<UINT>(HFILE_ERROR)) return static_cast<WORD>(DosGetLastError());
  *done = read;
  return 0;
}

PLT_API WORD SYSWRITE(HFILE file, LPCVOID buffer, WORD count, LPWORD done) {
  UINT written = _lwrite(file, buffer, count);
  if (written == static_cast<UINT>(HFILE_ERROR)) return static_cast<WORD>(DosGetLastError());
  *done = written;
  return 0;
}

PLT_API HFILE SYSXCREATEFILE(WORD attributes, LPCSTR path, LPWORD error) {
  HFILE file = DosCreateFile(path, attributes, TRUE);
  if (file != HFILE_ERROR) return file;
  if (error != nullptr) *error = static_cast<WORD>(DosGetLastError());
  // Failure is handle 0 here, not HFILE_ERROR, and the error word is written only in that case.
  return 0;
}

PLT_API WORD SYSDELETEFILE(LPCSTR path) { return DosDelete(path); }
PLT_API WORD SYSRENAMEFILE(LPCSTR oldPath, LPCSTR newPath) { return DosRename(oldPath, newPath); }

PLT_API WORD SYSGETFILEATTR(LPCSTR path, LPWORD attributes) {
  // A local receives the attributes so that the caller's word keeps its value on failure.
  WORD found = 0;
  UINT result = DosGetFileAttr(path, &found);
  if (result == 0) *attributes = found;
  return result;
}

PLT_API WORD SYSSETFILEATTR(LPCSTR path, WORD attributes) { return DosSetFileAttr(path, attributes); }
PLT_API WORD SYSCREATESUBDIR(LPCSTR path) { return DosMakeDir(path); }
PLT_API WORD SYSDELETESUBDIR(LPCSTR path) { return DosRemoveDir(path); }
PLT_API WORD SYSSETCURRENTDIR(LPCSTR path) { return DosSetCurrentDir(path); }
// No size is passed in, so the caller's buffer must have room for DOS_MAX_CURDIR bytes.
PLT_API WORD SYSGETCURRENTDIR(WORD drive, LPSTR buffer) { return DosGetCurrentDir(drive, buffer, DOS_MAX_CURDIR); }

PLT_API WORD SYSSETDTA(LPBYTE record) {
  // Null returns the transfer area to the library's own 128 bytes.
  transferArea = record != nullptr ? record : defaultTransferArea;
  return 0;
}

PLT_API LPBYTE SYSGETDTA() { return transferArea; }

PLT_API WORD SYSFINDFIRST(WORD attributes, LPCSTR spec, LPBYTE record) {
  SYSSETDTA(record);
  UINT result = DosFindFirst(spec, attributes & 0xFF & ~kExclusiveAttributes, record);
  if ((attributes & kExclusiveAttributes) == 0) return static_cast<WORD>(result);
  return acceptExclusive(attributes, record, result);
}

PLT_API WORD SYSFINDNEXT(LPBYTE record) {
  SYSSETDTA(record);
  // Read the request before DosFindNext fills the record with the next entry.
  UINT request = record[DOS_FIND_ATTRIB];
  UINT result = DosFindNext(record);
  if ((request & kExclusiveAttributes) == 0) return static_cast<WORD>(result);
  return acceptExclusive(request, record, result);
}

PLT_API BOOL FILEGETDATETIME(HFILE file, LPWORD time, LPWORD date) {
  WORD fileDate = 0, fileTime = 0;
  if (DosGetFileTime(file, &fileDate, &fileTime) != 0) return 0;
  *time = fileTime;
  *date = fileDate;
  return 1;
}

PLT_API BOOL FILESETDATETIME(HFILE file, WORD time, WORD date) { return DosSetFileTime(file, date, time) == 0; }

PLT_API WORD SYSEXECPGM(LPCSTR program, const ProgramStartBlock* block) {
  char commandLine[DOS_MAX_PATH + 130];
  size_t length = strnlen(program, DOS_MAX_PATH);
  std::memcpy(commandLine, program, length);
  const BYTE* tail = block != nullptr ? block->commandTail : nullptr;
  if (tail != nullptr && tail[0] > 0) {
    // The first byte of the tail is its length: 3,'a','b','c' adds " abc" to the program. With the
    // cut at 126, the blank and the terminator still fit in the 130 spare bytes.
    size_t tailLength = tail[0] < 126 ? tail[0] : 126;
    commandLine[length++] = ' ';
    std::memcpy(commandLine + length, tail + 1, tailLength);
    length += tailLength;
  }
  commandLine[length] = '\0';
  UINT show = (block != nullptr && block->showWords != nullptr) ? block->showWords[1] : 1;
  HINSTANCE started = WinExec(commandLine, show);
  // WinExec reports success with 32 or more; smaller values are error codes and are returned as
  // they are.
  return started >= 32 ? 0 : started;
}

PLT_API WORD WINEXECPROG(LPCSTR program, LPCSTR tail, WORD show) {
  BYTE commandTail[128];
  size_t length = tail != nullptr ? strnlen(tail, 126) : 0;
  commandTail[0] = static_cast<BYTE>(length);
  if (length > 0) std::memcpy(commandTail + 1, tail, length);
  // With the longest tail of 126 the carriage return lands in the last byte, index 127; it is not
  // part of the count.
  commandTail[length + 1] = '\r';
  WORD showWords[2] = {2, show};
  ProgramStartBlock block{0, commandTail, showWords, nullptr};
  return SYSEXECPGM(program, &block);
}

PLT_API BOOL SYSDISKINFO(WORD drive, DiskInfoRecord* info) {
  DOSDISKFREE free{};
  if (DosGetDiskFree(drive, &free) != 0) return 0;
  info->bytesPerSector = free.bytesPerSector;
  info->totalClusters = free.totalClusters;
  info->sectorsPerCluster = free.sectorsPerCluster;
  info->freeClusters = free.freeClusters;
  return 1;
}

PLT_API WORD SYSSETDEFDRIVE(WORD drive) { return DosSetDrive(static_cast<UINT>(drive - 1)); }
PLT_API WORD SYSGETDEFDRIVE() { return static_cast<WORD>(DosGetDrive() + 1); }

PLT_API WORD SYSGETLOGICALDRIVECOUNT() {
  UINT current = DosGetDrive();
  WORD count = 2;
  // Selecting a drive and reading it back shows whether it exists. Counting stops at the first
  // gap, so C, D and F give 4, and the current drive is restored afterwards.
  for (UINT drive = 2; drive < 26; ++drive) {
    DosSetDrive(drive);
    if (DosGetDrive() != drive) break;
    ++count;
  }
  DosSetDrive(current);
  return count;
}

PLT_API BOOL SYSNETWORKDRIVE(WORD drive) { return GetDriveType(drive) == DRIVE_REMOTE; }
PLT_API BOOL SYSFIXEDDRIVE(WORD drive) { return GetDriveType(static_cast<int>(driveFromA(drive))) == DRIVE_FIXED; }
PLT_API BOOL SYSVALIDDRIVE(WORD drive) { return driveMapped(driveFromA(drive)); }

PLT_API BOOL SYSGETVOLUMENAME(WORD drive, LPSTR buffer) {
  char label[12] = "";
  if (drive == 0 || DosGetVolumeLabel(drive, label) != 0) return 0;
  size_t out = 0;
  for (size_t i = 0; label[i] != '\0' && i < 12; ++i) {
    // The dot between name and extension is dropped: "DATA.ONE" becomes "DATAONE".
    if (label[i] != '.') buffer[out++] = label[i];
  }
  buffer[out] = '\0';
  return 1;
}

PLT_API WORD SYSSETVOLUMENAME(WORD drive, LPCSTR name) {
  // Cut to 11 characters and padded with blanks as in a directory entry; the padding is not part
  // of the label itself.
  char label[12];
  size_t length = strnlen(name, 11);
  std::memcpy(label, name, length);
  while (length > 0 && label[length - 1] == ' ') --length;
  label[length] = '\0';
  return DosSetVolumeLabel(drive, label) == 0 ? 0 : 0xFF;
}
