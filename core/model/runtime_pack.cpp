// The runtime pack and the file lookups that try it before the disk (see runtime_pack.h).
#include "model/runtime_pack.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "kernel/locked_block.h"
#include "model/content_files.h"
#include "model/le_bytes.h"
#include "model/task_state.h"
#include "win16.h"

namespace plt {
namespace {

// The task's open pack: its directory block and the reference that reopens its file.
struct PackState {
  // Owned by this state: _INITPLR replaces it and _RELEASEPLR frees it. 0 means that no pack is
  // open.
  HGLOBAL directory = 0;
  OFSTRUCT fileRef{};
};

PackState& packState() { return task().runtimePack.get<PackState>(); }

// The last component of a DOS path (after its last "\", "/" or ":").
std::string lastComponent(LPCSTR path) {
  const char* start = path;
  for (const char* p = path; *p != '\0'; ++p) {
    // A path that ends in a separator leaves an empty name, which findEntry refuses.
    if (*p == '\\' || *p == '/' || *p == ':') start = p + 1;
  }
  return start;
}

// The last component cut at its first ".".
std::string baseName(LPCSTR path) {
  std::string name = lastComponent(path);
  // The first dot counts here, not the last as in withoutExtension: "A.B.PLT" becomes "A".
  size_t dot = name.find('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// The entry of the directory named `name` (without regard to case) among the entries to search;
// false when there is none. The first and second offsets go out.
bool findEntry(HGLOBAL directory, const std::string& name, DWORD* first, DWORD* second) {
  if (directory == 0 || name.empty()) return false;
  platform::LockedBlock<const uint8_t> locked(directory);
  const uint8_t* p = locked.get();
  if (p == nullptr) return false;
  DWORD size = GlobalSize(directory);
  bool found = false;
  if (size >= pack::kHeaderSize) {
    DWORD fits = (size - pack::kHeaderSize) / pack::kEntrySize;
    // The smallest of the three wins: a search count of 9, an entry count of 5 and room for 3
    // entries search 3, so wrong counts in the file cannot lead past the block.
    DWORD searched = std::min<DWORD>({getU16(p, pack::kSearchCount), getU16(p, pack::kEntryCount), fits});
    for (DWORD i = 0; i < searched && !found; ++i) {
      const uint8_t* entry = p + pack::kHeaderSize + i * pack::kEntrySize;
      // An unused entry is skipped but still uses up one of the searched places.
      if (getU16(entry, pack::kEntryInUse) == 0) continue;
      // One byte wider than the stored field, so a name that fills the field is still terminated.
      char entryName[pack::kEntryNameWidth + 1] = {};
      std::memcpy(entryName, entry + pack::kEntryName, pack::kEntryNameWidth);
      if (lstrcmpi(entryName, name.c_str()) != 0) continue;
      *first = getU32(entry, pack::kEntryFirst);
      *second = getU32(entry, pack::kEntrySecond);
      found = true;
    }
  }
  return found;
}

bool namesCarryExtensions(HGLOBAL directory) {
  platform::LockedBlock<const uint8_t> p(directory);
  return p && GlobalSize(directory) >= pack::kHeaderSize && getU16(p.get(), pack::kWithExtensions) != 0;
}

// The pack reopened for reading and positioned at `offset`, or HFILE_ERROR.
HFILE reopenPackAt(DWORD offset) {
  // With OF_REOPEN the file is found through the saved OFSTRUCT, so no name is passed.
  HFILE file = OpenFile(nullptr, &packState().fileRef, OF_READ | OF_REOPEN);
  if (file == HFILE_ERROR) return HFILE_ERROR;
  if (_llseek(file, static_cast<LONG>(offset), 0) == HFILE_ERROR) {
    _lclose(file);
    return HFILE_ERROR;
  }
  return file;
}

// The file opened on disk for reading; `fullPath` (may be null, at least 128 bytes) receives its
// full path in ANSI characters.
HFILE openOnDisk(LPCSTR fileName, LPSTR fullPath) {
  OFSTRUCT ofs{};
  HFILE file = OpenFile(fileName, &ofs, OF_READ);
  // Converted only after a successful open. That lets OPENFORMFILE pass one buffer as both name
  // and result, and leaves it unchanged on failure.
  if (file != HFILE_ERROR && fullPath != nullptr) OemToAnsi(ofs.szPathName, fullPath);
  return file;
}

// In edit mode a pack is ignored even if its directory is still held.
bool packOpen() { return !task().run.editMode && packState().directory != 0; }

}  // namespace

void packMainFormName(LPCSTR entryName, char formLetter, LPSTR out, size_t size) {
  if (size == 0) return;
  lstrcpyn(out, entryName, static_cast<int>(size));
  size_t length = std::strlen(out);
  // "MAIN.PLT" with the letter X becomes "MAIN.PLX"; a name without a dot, or ending in one, stays
  // as it is.
  if (length > 0 && std::strchr(out, '.') != nullptr && out[length - 1] != '.') out[length - 1] = formLetter;
}

}  // namespace plt

using namespace plt;

PLT_API HGLOBAL _INITPLR(LPSTR fileName) {
  PLT_ENTRY(0);
  if (task().run.editMode) return 0;
  PackState& state = packState();
  OFSTRUCT ofs{};
  HFILE file = OpenFile(fileName, &ofs, OF_READ);
  if (file == HFILE_ERROR) return 0;
  uint8_t header[pack::kHeaderSize];
  // A short read is no pack. The zero byte after the five magic characters is checked before
  // lstrcmpi, which needs a terminated string.
  bool isPack = _lread(file, header, sizeof header) == sizeof header &&
                getU16(header, 0) == pack::kHeaderSize && header[pack::kMagic + 5] == '\0' &&
                lstrcmpi(reinterpret_cast<const char*>(header + pack::kMagic), "!PLRT") == 0;
  // The block includes the header, so offsets in it equal offsets from the start of the file.
  DWORD bytes = pack::kHeaderSize + pack::kEntrySize * static_cast<DWORD>(getU16(header, pack::kEntryCount));
  HGLOBAL directory = 0;
  if (isPack && bytes <= pack::kMaxDirectoryBytes) {
    directory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    platform::LockedBlock<> locked(directory);
    uint8_t* p = locked.get();
    // Back to the start, because the header already read belongs in the block as well.
    bool read = p != nullptr && _llseek(file, 0, 0) == 0 && _hread(file, p, static_cast<LONG>(bytes)) == static_cast<LONG>(bytes);
    if (read && getU16(p, pack::kEntryCount) > 0) {
      char name[pack::kEntryNameWidth + 1] = {};
      std::memcpy(name, p + pack::kHeaderSize + pack::kEntryName, pack::kEntryNameWidth);
      // The first entry's name replaces the caller's file name, so that buffer must have room for
      // kEntryNameWidth + 1 bytes.
      OemToAnsi(name, fileName);
    } else if (read) {
      // A pack without entries still opens, and the empty name tells the caller so.
      fileName[0] = '\0';
    }
    // Released by hand because the block may be freed just below.
    locked.unlock();
    if (!read && directory != 0) {
      GlobalFree(directory);
      directory = 0;
    }
  }
  _lclose(file);
  if (directory == 0) return 0;
  // The former pack goes only once the new directory is completely read, so a failed call leaves
  // it in use.
  if (state.directory != 0) GlobalFree(state.directory);
  state.directory = directory;
  // The file itself is closed by now; reopenPackAt uses this reference for each later read.
  state.fileRef = ofs;
  return directory;
}

PLT_API void _RELEASEPLR() {
  PLT_ENTRY_VOID();
  PackState& state = packState();
  if (state.directory != 0) GlobalFree(state.directory);
  state.directory = 0;
}

LONG FINDPACKENTRY(HGLOBAL directory, LPCSTR name, WORD part) {
  if (task().run.editMode || directory == 0) return -1;
  DWORD first = 0, second = 0;
  if (namesCarryExtensions(directory)) {
    // Here each part has an entry of its own: "MAIN" is looked up as "MAIN.PLT" for the form part
    // and "MAIN.PLX" otherwise, and both answer with their first offset.
    std::string full = std::string(name) + (part == kPackFormPart ? ".PLT" : ".PLX");
    return findEntry(directory, full, &first, &second) ? static_cast<LONG>(first) : -1;
  }
  if (!findEntry(directory, name, &first, &second)) return -1;
  // Without extensions one entry serves both parts and holds an offset for each.
  return static_cast<LONG>(part == kPackFormPart ? first : second);
}

LONG FINDPACKFILE(HGLOBAL directory, LPCSTR name, DWORD* length) {
  // Only a directory with extensions keeps a length in the second number; in the other kind it is
  // the library's offset.
  if (task().run.editMode || directory == 0 || !namesCarryExtensions(directory)) return -1;
  DWORD first = 0, second = 0;
  if (!findEntry(directory, name, &first, &second)) return -1;
  if (length != nullptr) *length = second;
  return static_cast<LONG>(first);
}

HGLOBAL GETPACKFILEREF(void* fileRef) {
  if (!packOpen()) return 0;
  if (fileRef != nullptr) WriteOfstruct(&packState().fileRef, static_cast<LPBYTE>(fileRef));
  // The handle is lent, not copied: it ends with _RELEASEPLR or the next successful _INITPLR.
  return packState().directory;
}

HFILE OPENFORMFILE(LPSTR fileName, DWORD* startOffset) {
  *startOffset = 0;
  if (fileName == nullptr || fileName[0] == '\0') return HFILE_ERROR;
  if (packOpen()) {
    LONG offset = FINDPACKENTRY(packState().directory, baseName(fileName).c_str(), kPackFormPart);
    if (offset >= 0) {
      *startOffset = static_cast<DWORD>(offset);
      // Once the entry is found the disk is not tried, even if the pack cannot be reopened. The
      // caller's file name then stays unchanged.
      return reopenPackAt(*startOffset);
    }
  }
  // The name is overwritten with the full path, so the buffer needs at least 128 bytes.
  return openOnDisk(fileName, fileName);
}

HFILE OPENPACKEDLIBRARY(LPCSTR fileName, DWORD* startOffset) {
  *startOffset = 0;
  if (fileName == nullptr || fileName[0] == '\0') return HFILE_ERROR;
  if (packOpen()) {
    LONG offset = FINDPACKENTRY(packState().directory, baseName(fileName).c_str(), kPackLibraryPart);
    if (offset >= 0) {
      *startOffset = static_cast<DWORD>(offset);
      return reopenPackAt(*startOffset);
    }
  }
  return openOnDisk(fileName, nullptr);
}

HFILE OPENPACKEDFILE(LPCSTR fileName, DWORD* offset, DWORD* length) {
  *offset = 0;
  *length = 0;
  if (fileName == nullptr || fileName[0] == '\0') return HFILE_ERROR;
  if (packOpen()) {
    // The extension is kept, as FINDPACKFILE compares whole names.
    LONG found = FINDPACKFILE(packState().directory, lastComponent(fileName).c_str(), length);
    if (found >= 0) {
      *offset = static_cast<DWORD>(found);
      HFILE file = reopenPackAt(*offset);
      // An entry that reaches past the end of the pack is no file that can be read.
      DWORD packLength = file != HFILE_ERROR ? __LFILELENGTH(file) : 0;
      // Testing the offset first keeps the subtraction from wrapping, and no sum can overflow. In
      // a pack of 1000 bytes, offset 900 leaves 100, so a length of 200 is refused.
      if (file != HFILE_ERROR && (*offset > packLength || *length > packLength - *offset)) {
        _lclose(file);
        return HFILE_ERROR;
      }
      return file;
    }
  }
  HFILE file = openOnDisk(fileName, nullptr);
  if (file != HFILE_ERROR) *length = __LFILELENGTH(file);
  return file;
}

WORD LOCATEPACKEDFILE(LPSTR fileName) {
  if (FINDPACKEDICON(fileName)) {
    // Copied out first because the name lies inside the buffer being overwritten; the result is
    // never longer than the path was.
    std::string last = lastComponent(fileName);
    std::memmove(fileName, last.c_str(), last.size() + 1);
    return 1;
  }
  OFSTRUCT ofs{};
  if (OpenFile(fileName, &ofs, OF_EXIST) == HFILE_ERROR) return 0;
  OemToAnsi(ofs.szPathName, fileName);
  return 1;
}

WORD FINDPACKEDICON(LPCSTR fileName) {
  if (!packOpen() || fileName == nullptr) return 0;
  DWORD first = 0, second = 0;
  // Only presence counts, so the offsets are dropped.
  return findEntry(packState().directory, lastComponent(fileName), &first, &second) ? 1 : 0;
}

PLT_API HGLOBAL READBLOBFILE(DWORD* size, LPCSTR fileName) {
  PLT_ENTRY(0);
  DWORD offset = 0, length = 0;
  *size = 0;
  HFILE file = OPENPACKEDFILE(fileName, &offset, &length);
  if (file == HFILE_ERROR) return 0;
  HGLOBAL block = 0;
  // The upper limit keeps length + 1 and the casts to LONG in range. An empty file gives 0, just
  // as a failure does.
  if (length > 0 && length < 0x7FFFFFFF) {
    // The extra byte stays zero and ends the data when it is read as text; the size handed out
    // does not count it.
    block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, length + 1);
    bool read = false;
    if (platform::LockedBlock<> p(block); p) read = _hread(file, p.get(), static_cast<LONG>(length)) == static_cast<LONG>(length);
    if (!read && block != 0) {
      GlobalFree(block);
      block = 0;
    }
  }
  _lclose(file);
  if (block != 0) *size = length;
  return block;
}

WORD WRITEBLOBFILE(LPCSTR fileName, HGLOBAL block, DWORD size) {
  // The size check keeps the write from reading past the end of the block.
  if (block == 0 || GlobalSize(block) < size) return 0;
  HFILE file = _lcreat(fileName, 0);
  if (file == HFILE_ERROR) return 0;
  // With size 0 nothing is written, and the file that _lcreat made or truncated stays empty.
  if (platform::LockedBlock<const uint8_t> p(block); p && size > 0) _hwrite(file, p.get(), static_cast<LONG>(size));
  _lclose(file);
  return 1;
}
