// The runtime pack (`RuntimePack`, .PLR): one file holding the forms, compiled script libraries
// and other files of a finished application, and the lookups that every reader of those files
// tries before the disk.
//
//   offset  width     field
//   0       u16       header size, 114
//   2       6 bytes   magic "!PLRT" and its NUL, compared without regard to case
//   8       u16       names carry extensions (not 0: each file has its own entry named with it)
//   10      u16       number of entries to search
//   12      u16       number of entries in the directory
//   14      100 bytes not read
//   114     count x 25 bytes: PackEntry
//
// PackEntry (25 bytes): u16 in use (0 skipped), 13 bytes name (8.3, OEM, NUL-terminated), u32
// first offset (the form part, or the file), u32 second offset (the compiled library part, or
// the file's length), u16 not read.
//
// With extensions, a form is the entry "NAME.PLT" and its library "NAME.PLX", each at the entry's
// first offset; any other file its full name with offset and length. Without, one entry per form
// named with the bare name gives the form at its first offset and the library at its second;
// other files cannot be looked up. The pack has no writer in this system.
//
// The task keeps the pack's directory (header and entries, one global block) and the file
// reference to reopen the pack; every lookup reopens it and closes it unless it hands it out.
#pragma once

#include "plt.h"

#include "wintypes.h"

namespace plt {
namespace pack {
constexpr size_t kHeaderSize = 114;
constexpr size_t kMagic = 2;
constexpr size_t kWithExtensions = 8;
constexpr size_t kSearchCount = 10;
constexpr size_t kEntryCount = 12;
constexpr size_t kEntrySize = 25;
constexpr size_t kEntryInUse = 0;
constexpr size_t kEntryName = 2;
constexpr size_t kEntryNameWidth = 13;
constexpr size_t kEntryFirst = 15;
constexpr size_t kEntrySecond = 19;
constexpr DWORD kMaxDirectoryBytes = 65535;  // 2,616 entries
}  // namespace pack

enum PackPart : WORD { kPackLibraryPart = 0, kPackFormPart = 1 };

// The name the player runs after opening a pack whose first entry is `entryName`: with an
// extension its last letter becomes `formLetter` ("MAIN.PLR" -> "MAIN.PLT"); a bare name stays
// as it is, since the pack finds forms by their bare names.
void packMainFormName(LPCSTR entryName, char formLetter, LPSTR out, size_t size);
}  // namespace plt


// Offset of the form (part 1) or library (part 0) of the entry for `baseName` in `directory`, or
// -1 (also in edit mode or without a directory).
LONG FINDPACKENTRY(HGLOBAL directory, LPCSTR baseName, WORD part);
// Offset and, through `length`, length of the file `name` in the pack; -1 when not there or when
// the pack's names carry no extensions.
LONG FINDPACKFILE(HGLOBAL directory, LPCSTR name, DWORD* length);
// The task's pack directory (0 for none); copies the pack's 136-byte OFSTRUCT to `fileRef` (may
// be null) when there is a pack.
HGLOBAL GETPACKFILEREF(void* fileRef);

// Opens the form named in `fileName` (at least 128 bytes): in the pack by the last component of
// its path cut at its first "."; else on disk, `fileName` becoming its full path (ANSI), offset 0.
// Returns the open file (the caller closes it) and its start offset, or HFILE_ERROR. An empty name,
// a missing file or a pack that cannot be reopened give HFILE_ERROR.
HFILE OPENFORMFILE(LPSTR fileName, DWORD* startOffset);
// The same lookup for a compiled library (or the library of a form): the pack's library part, else
// the disk under the name as given (which is not changed). HFILE_ERROR when found nowhere.
HFILE OPENPACKEDLIBRARY(LPCSTR fileName, DWORD* startOffset);
// Opens any file, positioned at its start: in the pack by its last path component (only when the
// pack's names carry extensions), else on disk. Offset and length out; HFILE_ERROR when found
// nowhere.
HFILE OPENPACKEDFILE(LPCSTR fileName, DWORD* offset, DWORD* length);
// 1 when the file is in the pack (the buffer becomes its last path component) or on disk (the
// buffer, at least 128 bytes, becomes its full path, ANSI); 0 otherwise.
WORD LOCATEPACKEDFILE(LPSTR fileName);
// 1 when the last component of `fileName` is an entry of the pack.
WORD FINDPACKEDICON(LPCSTR fileName);

// Writes the first `size` bytes of `block` to a new file: 1, or 0 when it cannot be created or the
// block is smaller than `size`.
WORD WRITEBLOBFILE(LPCSTR fileName, HGLOBAL block, DWORD size);
