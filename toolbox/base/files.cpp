// PLTDLL file handles: open, close, seek, items, characters and lines.
#include "base/files.h"

#include <cstring>

#include "base/strings.h"
#include "kernel.h"

namespace {

WORD errorNumber = 0;        // ERRORNO, library-wide
char pathBuffer[DOS_MAX_PATH];  // the library-wide path buffer of FILEOPEN, FILEEXISTS, FILEREMOVE

// These are C error numbers, the values ERRORNO hands out; cErrorFromDos maps DOS codes onto them.
constexpr WORD kNoSuchFile = 2;
constexpr WORD kBadHandle = 9;
constexpr WORD kAccessDenied = 13;
constexpr WORD kExists = 17;
constexpr WORD kInvalid = 22;
constexpr WORD kTooManyFiles = 24;

// The answered pointer is the shared buffer itself, so it holds only until the next call.
LPCSTR copyPath(LPCSTR path) {
  STRNNCPY(pathBuffer, path, sizeof pathBuffer);
  return pathBuffer;
}

// FILEREAD and FILEWRITE keep DOS codes except these two.
void setTransferError(UINT dosError) {
  errorNumber = dosError == ERROR_ACCESS_DENIED ? kAccessDenied
              : dosError == ERROR_INVALID_HANDLE ? kBadHandle
                                                 : static_cast<WORD>(dosError);
}

// A short read is a failure here, with no count for the caller; the error number is left as it
// was.
BOOL readExactly(HFILE file, void* value, LONG bytes) {
  LONG read = _hread(file, value, bytes);
  return read == bytes;
}

BOOL writeExactly(HFILE file, const void* value, LONG bytes) { return _hwrite(file, value, bytes) == bytes; }

}  // namespace

namespace pltdll {

WORD cErrorFromDos(UINT dosError) {
  switch (dosError) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE: return kNoSuchFile;
    case ERROR_TOO_MANY_OPEN_FILES: return kTooManyFiles;
    case ERROR_INVALID_HANDLE: return kBadHandle;
    case ERROR_FILE_EXISTS: return kExists;
    case ERROR_INVALID_PARAMETER: return kInvalid;
    // Every code without a case of its own is reported as access denied.
    default: return kAccessDenied;
  }
}

void setErrorNumber(WORD error) { errorNumber = error; }

}  // namespace pltdll

PLT_API BOOL FILEOPEN(LPCSTR path, WORD flags, WORD permission, HFILE* file) {
  *file = HFILE_ERROR;
  LPCSTR name = copyPath(path);
  WORD existing = 0;
  bool exists = DosGetFileAttr(name, &existing) == 0;
  // Directories are refused before any open call, whatever the flags.
  if (exists && (existing & DOS_ATTR_DIRECTORY) != 0) {
    pltdll::setErrorNumber(kAccessDenied);
    return 0;
  }
  // Create with exclusive asks for a new file, so an existing one is an error; exclusive alone has
  // no effect.
  if (exists && (flags & kOpenCreate) && (flags & kOpenExclusive)) {
    pltdll::setErrorNumber(kExists);
    return 0;
  }
  // The low two bits select the access; a value that is neither write-only nor read-write opens
  // for reading.
  int access = (flags & 3) == kOpenWriteOnly ? WRITE : (flags & 3) == kOpenReadWrite ? READ_WRITE : READ;
  HFILE opened;
  if (!exists && (flags & kOpenCreate)) {
    // The permission matters only for a new file: without its write bit the file gets the
    // read-only attribute.
    UINT attribute = (permission & kPermissionWrite) ? DOS_ATTR_NORMAL : DOS_ATTR_READONLY;
    opened = DosCreateFile(name, attribute, FALSE);
  } else if (exists && (flags & kOpenTruncate) && access != READ) {
    // _lcreat empties an existing file. With read access the truncate flag is ignored and the file
    // is opened normally.
    opened = _lcreat(name, 0);
  } else {
    // A missing file without the create flag also comes here, so that the failed open supplies the
    // DOS error.
    opened = _lopen(name, access);
  }
  if (opened == HFILE_ERROR) {
    pltdll::setErrorNumber(pltdll::cErrorFromDos(DosGetLastError()));
    return 0;
  }
  // Append positions once, at opening; a later FILESEEK can move away from the end.
  if (flags & kOpenAppend) _llseek(opened, 0, 2);
  *file = opened;
  return 1;
}

PLT_API BOOL FILECLOSE(HFILE file) {
  if (_lclose(file) == 0) return 1;
  pltdll::setErrorNumber(kBadHandle);
  return 0;
}

PLT_API BOOL FILESEEK(HFILE file, LONG offset, SHORT origin) {
  if (_llseek(file, offset, origin) != HFILE_ERROR) return 1;
  // An origin outside 0 to 2 is reported as an invalid argument without asking DOS for its error.
  pltdll::setErrorNumber(origin < 0 || origin > 2 ? kInvalid : pltdll::cErrorFromDos(DosGetLastError()));
  return 0;
}

namespace {
// Moves size * count bytes through `transfer` (_hread or _hwrite); answers the whole items moved.
template <typename Transfer>
WORD transferItems(WORD size, WORD count, Transfer transfer) {
  if (size == 0 || count == 0) return 0;
  // Multiplied as LONG, so 1000 items of 100 bytes ask for 100000 bytes, more than a WORD can
  // hold.
  LONG moved = transfer(static_cast<LONG>(size) * count);
  if (moved < 0) {
    setTransferError(DosGetLastError());
    return 0;
  }
  // Clearing the number lets a caller tell the end of the file from an error when fewer items
  // arrive than requested. A zero size or count returns earlier and leaves it alone.
  errorNumber = 0;
  // A partial item is not counted, though its bytes have been moved: 25 bytes at size 10 answer 2.
  return static_cast<WORD>(moved / size);
}
}  // namespace

PLT_API WORD FILEREAD(LPVOID buffer, WORD size, WORD count, HFILE file) {
  return transferItems(size, count, [&](LONG bytes) { return _hread(file, buffer, bytes); });
}

PLT_API WORD FILEWRITE(LPCVOID buffer, WORD size, WORD count, HFILE file) {
  return transferItems(size, count, [&](LONG bytes) { return _hwrite(file, buffer, bytes); });
}

PLT_API BOOL FILEGETC(LPSTR value, HFILE file) { return readExactly(file, value, 1); }

PLT_API BOOL FILEGETW(LPWORD value, HFILE file) {
  // Assembled low byte first, so 34 12 in the file reads as 0x1234. On a short read `*value` keeps
  // its old content.
  BYTE bytes[2];
  if (!readExactly(file, bytes, 2)) return 0;
  *value = static_cast<WORD>(bytes[0] | (bytes[1] << 8));
  return 1;
}

PLT_API BOOL FILEGETL(LPLONG value, HFILE file) {
  // The top byte is widened to DWORD before its shift, because as an int it could run into the
  // sign bit.
  BYTE bytes[4];
  if (!readExactly(file, bytes, 4)) return 0;
  *value = static_cast<LONG>(bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<DWORD>(bytes[3]) << 24));
  return 1;
}

PLT_API BOOL FILEGETF(float* value, HFILE file) {
  BYTE bytes[4];
  if (!readExactly(file, bytes, 4)) return 0;
  std::memcpy(value, bytes, 4);  // the host is little-endian IEEE, as the file is
  return 1;
}

PLT_API BOOL FILEPUTC(SHORT value, HFILE file) {
  // Only the low byte is written: 0x0141 goes out as 0x41.
  BYTE byte = static_cast<BYTE>(value);
  return writeExactly(file, &byte, 1);
}

PLT_API BOOL FILEPUTW(WORD value, HFILE file) {
  BYTE bytes[2] = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8)};
  return writeExactly(file, bytes, 2);
}

PLT_API BOOL FILEPUTL(LONG value, HFILE file) {
  auto bits = static_cast<DWORD>(value);
  BYTE bytes[4] = {static_cast<BYTE>(bits), static_cast<BYTE>(bits >> 8), static_cast<BYTE>(bits >> 16),
                   static_cast<BYTE>(bits >> 24)};
  return writeExactly(file, bytes, 4);
}

PLT_API BOOL FILEPUTF(double value, HFILE file) {
  BYTE bytes[8];
  std::memcpy(bytes, &value, 8);
  return writeExactly(file, bytes, 8);
}

PLT_API BOOL FILEPUTS(LPCSTR text, HFILE file) {
  LONG length = static_cast<LONG>(std::strlen(text));
  // Empty text succeeds without a write call, since a DOS write of zero bytes would cut the file
  // at the current position. The closing zero is not written.
  return length == 0 || writeExactly(file, text, length);
}

PLT_API BOOL FILEGETS(LPSTR buffer, SHORT size, HFILE file) {
  // With no room even for the closing zero, the buffer is not touched.
  if (size <= 0) return 1;
  SHORT stored = 0;
  // One place is kept for the zero. At size 5 the line "ABCDEF" arrives as "ABCD", and the next
  // call continues with "EF" and its newline.
  while (stored < size - 1) {
    char c;
    // Reading single bytes leaves the file position right behind the line.
    if (_hread(file, &c, 1) != 1) break;
    // A zero byte ends the string and is consumed; as the first byte it gives the same answer as
    // the end of the file.
    if (c == '\0') break;
    buffer[stored++] = c;
    if (c == '\n') break;
  }
  buffer[stored] = '\0';
  return stored > 0;
}

PLT_API WORD ERRORNO() { return errorNumber; }

PLT_API BOOL FILEEXISTS(LPCSTR path) {
  WORD attributes = 0;
  // The result is itself the DOS error code, so DosGetLastError is not needed. Directories count
  // as existing.
  UINT result = DosGetFileAttr(copyPath(path), &attributes);
  if (result == 0) return 1;
  pltdll::setErrorNumber(pltdll::cErrorFromDos(result));
  return 0;
}

PLT_API BOOL FILEREMOVE(LPCSTR path) {
  UINT result = DosDelete(copyPath(path));
  if (result == 0) return 1;
  pltdll::setErrorNumber(pltdll::cErrorFromDos(result));
  return 0;
}
