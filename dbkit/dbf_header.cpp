// DBF files: the header layout, creating, opening and closing, and the structure queries.
#include <cstring>
#include <vector>

#include "dbkit_internal.h"

namespace dbkit {
namespace {

// Builds and parses the DBF header and manages the life of a DBF handle. DBFCREAT writes a header
// for an empty file; DBFOPEN checks one, fills the handle's field table from it and allocates the
// record buffer. The structure queries then answer from that table without reading the file, and
// DBFCLOSE writes what is pending, stamps the header if it changed and frees the handle.
constexpr size_t kMaxFields = 128;
constexpr DWORD kMaxFieldBytes = 4000;
constexpr size_t kDescriptor = 32;
constexpr BYTE kVersion = 0x03;
constexpr BYTE kVersionMemo = 0x83;

// Buffer size for a record length (flag byte included); always room for one record and the mark.
DWORD bufferBytesFor(WORD recordLength) {
  // A record of 100 bytes gets 1024. One of 20000 is larger than the top step, so the line below
  // raises the size to 20001.
  DWORD bytes = recordLength <= 64 ? 512 : recordLength <= 128 ? 1024 : recordLength <= 256 ? 2048
              : recordLength <= 512 ? 4096 : recordLength <= 1024 ? 8192 : 16384;
  return std::max<DWORD>(bytes, DWORD{recordLength} + 1);
}

// Closes what a failed open opened and frees its handle.
UINT abandonOpen(WORD handle, DbfHandleRecord* h, UINT detail, UINT result) {
  // The file is still HFILE_ERROR when opening it was what failed. The record h must not be used
  // after freeDbf, so that call comes last.
  if (h->file != HFILE_ERROR) _lclose(h->file);
  freeBuffer(*h);
  freeDbf(handle);
  // A detail of 0 leaves the detail code already recorded in place.
  return detail ? fail(detail, result) : result;
}

// Parses the header block into the field table; false when the descriptors do not fit.
bool readDescriptors(DbfHandleRecord& h, const std::vector<BYTE>& header, DWORD* sum) {
  *sum = 0;
  h.fields.clear();
  // The table ends at the 0x0D mark, at the end of the header or after 128 fields. The result is
  // false when no descriptor was found; whether the lengths add up is checked by DBFOPEN from the
  // sum.
  for (size_t i = 0; i < kMaxFields; ++i) {
    size_t at = kDescriptor + i * kDescriptor;
    if (at >= header.size() || header[at] == 0x0D) break;
    if (at + kDescriptor > header.size()) break;
    // Zero-filled, so a name of ten characters still ends in a null byte.
    DbfFieldDef def{};
    for (size_t c = 0; c < 10 && header[at + c] != 0; ++c) def.name[c] = static_cast<CHAR>(header[at + c]);
    def.type = static_cast<CHAR>(header[at + 11]);
    def.length = header[at + 16];
    def.decimals = header[at + 17];
    *sum += def.length;
    h.fields.push_back(def);
  }
  return !h.fields.empty();
}

}  // namespace
}  // namespace dbkit

using namespace dbkit;

PLT_API UINT DBFCREAT(LPCSTR name, UINT count, const DbfFieldDef* fields) {
  // Just the low byte counts, so 256 is refused as 0.
  size_t n = count & 0xFF;
  if (n == 0) return fail(101, DBKIT_FAILED);
  if (n > kMaxFields) return fail(102, DBKIT_FAILED);
  if (!name || !fields) return fail(107, DBKIT_FAILED);
  // Zero-filled, so the record count in bytes 4 to 7 starts at 0. The three extra bytes take the
  // 0x0D mark, the 0 after it and the end-of-file mark.
  std::vector<BYTE> header(kDescriptor + n * kDescriptor + 3, 0);
  today(&header[1], &header[2], &header[3]);
  DWORD sum = 0;
  bool memo = false;
  for (size_t i = 0; i < n; ++i) {
    const DbfFieldDef& def = fields[i];
    BYTE* d = &header[kDescriptor + i * kDescriptor];
    size_t nameLength = strnlen(def.name, sizeof def.name);
    if (nameLength > 10) return fail(103, DBKIT_FAILED);
    memcpy(d, def.name, nameLength);
    // Clears the bit that separates lower from upper case, so 'c' is stored as 'C'.
    char type = static_cast<char>(def.type & ~0x20);
    BYTE length = def.length;
    // Logical, memo and date fields have fixed lengths that replace the caller's, so the length
    // check has to come after this.
    switch (type) {
      case 'L': length = 1; break;
      case 'M': length = 10; memo = true; break;
      case 'D': length = 8; break;
      case 'C': case 'N': break;
      default: return fail(104, DBKIT_FAILED);
    }
    if (length == 0 || length > 254) return fail(105, DBKIT_FAILED);
    sum += length;
    if (sum > kMaxFieldBytes) return fail(106, DBKIT_FAILED);
    d[11] = static_cast<BYTE>(type);
    d[16] = length;
    d[17] = type == 'N' ? def.decimals : 0;
  }
  header[0] = memo ? kVersionMemo : kVersion;
  // Two fields give 32 + 64 + 2 = 98: 0x0D at offset 96, 0 at 97, and 0x1A at 98, which is written
  // but not counted in the header length.
  WORD headerLength = static_cast<WORD>(kDescriptor + n * kDescriptor + 2);
  putLE16(&header[8], headerLength);
  putLE16(&header[10], static_cast<WORD>(sum + 1));
  header[headerLength - 2] = 0x0D;
  header[headerLength - 1] = 0x00;
  header[headerLength] = 0x1A;
  // The file is created after the checks have passed, so a refused definition leaves an existing
  // file of that name alone.
  return createFileWith(name, header.data(), headerLength + 1, 107, 108);
}

PLT_API UINT DBFOPEN(LPCSTR name, UINT mode, LPWORD handleOut) {
  if (handleOut) *handleOut = 0;
  WORD handle = 0;
  DbfHandleRecord* h = newDbf(&handle);
  if (!h) return fail(202, DBKIT_FAILED);
  h->mode = kModeClean;  // in use while the open runs
  bool shared = (mode & DBKIT_OPEN_SHARED) != 0;
  h->file = name ? openShared(name, mode, &h->identity) : HFILE_ERROR;
  if (h->file == HFILE_ERROR) return abandonOpen(handle, h, 203, DBKIT_FAILED);
  if (shared) {
    // Holds the count region so that the record count cannot change under the header reads. If the
    // lock fails there is nothing to unlock, hence abandonOpen and not failOpen.
    UINT r = lockRegion(h->file, kCountOffset, kCountLength, lockModeSetting(), 0);
    if (r != DBKIT_OK) return abandonOpen(handle, h, 0, r);
  }
  // Every failure from here on releases the count region of a shared open.
  auto failOpen = [&](UINT detail, UINT result) {
    // The unlock needs the open file, so it comes before abandonOpen closes it.
    if (shared) lockRegion(h->file, kCountOffset, kCountLength, DB_UNLOCK, 0);
    UINT saved = lastDetail();
    abandonOpen(handle, h, 0, result);
    return fail(detail ? detail : saved, result);
  };
  // The first ten bytes are enough to learn the header length, stored at offset 8; the whole
  // header is then read again from the start.
  BYTE first[10];
  if (!seekTo(h->file, 0) || !readExact(h->file, first, sizeof first)) return failOpen(204, DBKIT_FAILED);
  WORD headerLength = getLE16(&first[8]);
  if (headerLength < kDescriptor + 1) return failOpen(205, DBKIT_FAILED);
  std::vector<BYTE> header(headerLength);
  if (!seekTo(h->file, 0) || !readExact(h->file, header.data(), headerLength)) {
    return failOpen(205, DBKIT_FAILED);
  }
  if (header[0] != kVersion && header[0] != kVersionMemo) return failOpen(206, DBKIT_NOT_DBF);
  h->mode = static_cast<BYTE>(kModeClean | (shared ? kModeShared : 0));
  h->recordCount = getLE32(&header[4]);
  h->lastUpdate[0] = header[2];
  h->lastUpdate[1] = header[3];
  h->lastUpdate[2] = header[1];
  DWORD sum = 0;
  if (!readDescriptors(*h, header, &sum)) return failOpen(207, DBKIT_NOT_DBF);
  h->recordLength = getLE16(&header[10]);
  // The record length must be the sum of the field lengths plus the flag byte: fields of 10 and 8
  // need 19.
  if (DWORD{h->recordLength} != sum + 1) return failOpen(207, DBKIT_NOT_DBF);
  h->headerLength = headerLength;
  DWORD bytes = (mode & DBKIT_OPEN_UNBUFFERED) ? DWORD{h->recordLength} + 1 : bufferBytesFor(h->recordLength);
  if (allocateBuffer(*h, bytes) != DBKIT_OK) return failOpen(3301, DBKIT_MEMORY);
  h->emptyBuffer();
  if (shared) {
    lockRegion(h->file, kCountOffset, kCountLength, DB_UNLOCK, 0);
    // Once the region is released others may append, so the count just read is marked stale.
    h->lockBits = kLockCountStale;
    UINT r = DBLKMTD(0, handle, DB_AUTOLK);
    if (r != DBKIT_OK) {
      // Fetched before the cleanup, which may record another code.
      UINT saved = lastDetail();
      abandonOpen(handle, h, 0, r);
      return fail(saved, r);
    }
  }
  if (handleOut) *handleOut = handle;
  return DBKIT_OK;
}

PLT_API UINT DBFCLOSE(WORD handle) {
  DbfHandleRecord* h = findDbf(handle);
  if (!h) return fail(390, DBKIT_FAILED);
  UINT result = DBKIT_OK;
  UINT detail = 0;
  // A failed flush does not stop the close: its result is kept, the buffer is dropped and the
  // handle is still freed below.
  if ((h->mode & kModePending) && h->recordsInBuffer && !h->automatic()) {
    if (flushBuffer(*h) != DBKIT_OK) {
      result = DBKIT_WRITE;
      detail = lastDetail();
    }
    h->emptyBuffer();
  }
  if (h->headerChanged) {
    BYTE stamp[7];
    today(&stamp[0], &stamp[1], &stamp[2]);
    // The stamp mirrors header bytes 1 to 7: the date, then the count. A shared handle writes just
    // the three date bytes and leaves the count in the file alone.
    putLE32(&stamp[3], h->recordCount);
    bool shared = h->shared();
    bool dateLocked = false;
    if (shared && h->recordLock != -1) {
      UINT r = lockRegion(h->file, 1, 3, lockModeSetting(), 0);
      // This exit leaves the file open and the handle valid, so the caller still has to close it.
      if (r != DBKIT_OK) return fail(302, r);
      dateLocked = true;
    }
    if (!seekTo(h->file, 1)) {
      if (result == DBKIT_OK) { result = DBKIT_FAILED; detail = 301; }
    } else if (!writeAll(h->file, stamp, shared ? 3 : 7)) {
      if (result == DBKIT_OK) { result = DBKIT_WRITE; detail = 303; }
    }
    if (dateLocked) lockRegion(h->file, 1, 3, DB_UNLOCK, 0);
  }
  freeBuffer(*h);
  h->fields.clear();
  // The locks are released through the file handle, so this precedes _lclose.
  if (h->shared()) releaseDbfLocks(*h, true);
  if (_lclose(h->file) != 0 && result == DBKIT_OK) {
    result = DBKIT_FAILED;
    detail = 304;
  }
  h->mode = 0;
  freeDbf(handle);
  // Set last, since the calls in between may record codes of their own. The first failure is the
  // one reported.
  if (result != DBKIT_OK) setDetail(detail);
  return result;
}

PLT_API UINT DBGETF(WORD handle, LPWORD length, LPBYTE month, LPBYTE day, LPBYTE year, LPBYTE count,
                    DbfFieldDef* fields) {
  DbfHandleRecord* h = findDbf(handle);
  if (!h) return fail(390, DBKIT_FAILED);
  // Leaves out the flag byte. Each output pointer may be null; fields needs room for the whole
  // table, whose size count gives.
  if (length) *length = static_cast<WORD>(h->recordLength - 1);
  if (month) *month = h->lastUpdate[0];
  if (day) *day = h->lastUpdate[1];
  if (year) *year = h->lastUpdate[2];
  if (count) *count = static_cast<BYTE>(h->fields.size());
  if (fields) memcpy(fields, h->fields.data(), h->fields.size() * sizeof(DbfFieldDef));
  return DBKIT_OK;
}

PLT_API UINT DBGETFI(WORD handle, LPWORD length, LPWORD count) {
  DbfHandleRecord* h = findDbf(handle);
  if (!h) return fail(390, DBKIT_FAILED);
  if (length) *length = static_cast<WORD>(h->recordLength - 1);
  if (count) *count = static_cast<WORD>(h->fields.size());
  return DBKIT_OK;
}

namespace {
UINT describeField(const DbfHandleRecord& h, size_t index, LPSTR name, LPWORD offset, LPSTR type,
                   LPWORD length, LPWORD decimals) {
  WORD at = 0;
  // Offsets count from the first field, not the flag byte: after lengths 10 and 8 the third field
  // is at 18. The index must be below the field count.
  for (size_t i = 0; i < index; ++i) at = static_cast<WORD>(at + h.fields[i].length);
  const DbfFieldDef& def = h.fields[index];
  if (name) {
    memcpy(name, def.name, sizeof def.name);
    name[10] = 0;
  }
  if (offset) *offset = at;
  if (type) *type = def.type;
  if (length) *length = def.length;
  if (decimals) *decimals = def.decimals;
  return DBKIT_OK;
}
}  // namespace

PLT_API UINT DBGETFNO(WORD handle, UINT number, LPSTR name, LPWORD offset, LPSTR type, LPWORD length,
                      LPWORD decimals) {
  DbfHandleRecord* h = findDbf(handle);
  if (!h) return fail(390, DBKIT_FAILED);
  // Field numbers start at 1, so 0 is refused before the subtraction.
  if (number < 1 || number > h->fields.size()) return fail(461, DBKIT_FAILED);
  return describeField(*h, number - 1, name, offset, type, length, decimals);
}

PLT_API UINT DBGETFNM(WORD handle, LPCSTR name, LPWORD number, LPWORD offset, LPSTR type,
                      LPWORD length, LPWORD decimals) {
  DbfHandleRecord* h = findDbf(handle);
  if (!h) return fail(390, DBKIT_FAILED);
  for (size_t i = 0; name && i < h->fields.size(); ++i) {
    // Compares up to ten characters, case included; with duplicate names the first field wins. A
    // null name skips the loop and ends as not found.
    if (strncmp(name, h->fields[i].name, 10) == 0) {
      if (number) *number = static_cast<WORD>(i + 1);
      return describeField(*h, i, nullptr, offset, type, length, decimals);
    }
  }
  return fail(451, DBKIT_NO_FIELD);
}
