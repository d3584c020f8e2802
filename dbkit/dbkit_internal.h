// DBKIT's handle records, module data and the helpers shared by its source files.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "dbkit.h"
#include "kernel.h"
#include "ndx_page_store.h"

namespace dbkit {

// Mode byte bits shared by the three handle kinds.
constexpr BYTE kModeClean = 0x01;
constexpr BYTE kModeAppend = 0x02;
constexpr BYTE kModeInsert = 0x04;
constexpr BYTE kModeUpdate = 0x08;
constexpr BYTE kModeRemove = 0x10;
constexpr BYTE kModeStates = 0x1F;
constexpr BYTE kModePending = 0x1E;
constexpr BYTE kModeShared = 0x20;
constexpr BYTE kModeAuto = 0x40;

// DBF lock bits.
constexpr BYTE kLockCountStale = 0x01;
constexpr BYTE kLockCountHeld = 0x02;
constexpr BYTE kLockRecordHeld = 0x04;
// NDX lock bits.
constexpr BYTE kIndexRootStale = 0x01;
constexpr BYTE kIndexLocked = 0x02;
constexpr BYTE kIndexRefind = 0x04;
constexpr BYTE kIndexUnlockedBits = 0x05;

// Regions locked on the files.
constexpr DWORD kWholeFileLength = 0x7FFFFFFF;
constexpr DWORD kCountOffset = 4;
constexpr DWORD kCountLength = 4;

// Largest file offset DOS seeks reach.
constexpr uint64_t kMaxOffset = 0x7FFFFFFF;

// Memory image states of an index handle.
constexpr BYTE kImageUnchanged = 1;
constexpr BYTE kImageChanged = 30;

struct DbfHandleRecord {
  DbfHandleRecord() = default;
  DbfHandleRecord(const DbfHandleRecord&) = delete;
  DbfHandleRecord& operator=(const DbfHandleRecord&) = delete;
  ~DbfHandleRecord();  // frees the record buffer unless it is the caller's
  HFILE file = HFILE_ERROR;
  BYTE mode = 0;
  DWORD recordCount = 0;
  BYTE headerChanged = 0;
  WORD recordLength = 0;
  DWORD bufferBytes = 0;
  DWORD configuredBufferBytes = 0;
  DWORD recordsPerBuffer = 0;
  DWORD recordsInBuffer = 0;
  BYTE callerOwnedBuffer = 0;
  HGLOBAL buffer = 0;
  BYTE* bufferData = nullptr;
  DWORD firstInBuffer = 0;
  BYTE lastUpdate[3] = {0, 0, 0};  // month, day, year - 1900
  std::vector<DbfFieldDef> fields;
  WORD headerLength = 0;
  LONG recordLock = 0;
  DWORD lockedRecords = 0;
  BYTE lockBits = 0;
  OFSTRUCT identity{};

  BYTE state() const { return mode & kModeStates; }
  void setState(BYTE s) { mode = static_cast<BYTE>((mode & ~kModeStates) | s); }
  bool shared() const { return (mode & kModeShared) != 0; }
  bool automatic() const { return (mode & kModeAuto) != 0; }
  void emptyBuffer() { firstInBuffer = 0; recordsInBuffer = 0; }
};

constexpr int kMaxLevels = 32;

struct NdxPathEntry {
  DWORD page = 0;
  BYTE position = 0;
  std::unique_ptr<std::array<BYTE, kPageSize>> buffer;
  // Page mode on an exclusive handle: the bytes the page store keeps for the page, read in place
  // until the page changes (then the buffer takes a copy).
  const BYTE* kept = nullptr;
  DWORD imageOffset = 0;
  BYTE flags = 0;  // 0x01 as on disk, 0x02 changed
};
constexpr BYTE kPageLoaded = 0x01;
constexpr BYTE kPageChanged = 0x02;

enum class Cursor { BeforeFirst, AfterLast, OnKey };

struct NdxHandleRecord {
  HFILE file = HFILE_ERROR;
  BYTE mode = 0;
  DWORD rootOnDisk = 0, nextFreeOnDisk = 0;
  DWORD root = 0, nextFree = 0;
  BYTE keyLength = 0, entryLength = 0, keysPerPage = 0, keyType = 0;
  BYTE lockBits = 0;
  HGLOBAL image = 0;
  BYTE* imageData = nullptr;
  DWORD imageBytes = 0;
  BYTE imageState = 0;  // kImageUnchanged or kImageChanged
  std::array<NdxPathEntry, kMaxLevels + 1> path;  // levels 1..32; [0] unused
  int deepest = 0;       // 0 = no page loaded
  int cursorLevel = 0;
  Cursor cursor = Cursor::BeforeFirst;
  std::vector<BYTE> currentKey;  // key length + 1 bytes
  LONG currentRecord = 0;
  OFSTRUCT identity{};
  // Opened read-only: a new page is written at once, so that the adding fails where it must.
  bool readOnly = false;
  // Pages kept in page mode on an exclusive handle. Between key operations the store holds every
  // change the file lacks (the path's changed pages are put there when an operation ends).
  NdxPageStore pages;
  // The store filled during a key operation: it kept that operation's pages all the same, and the
  // index is written (pages, then the header) once the operation is done. It stays set while that
  // write fails, and the next change tries the write again first.
  bool storeFilled = false;

  bool shared() const { return (mode & kModeShared) != 0; }
  bool automatic() const { return (mode & kModeAuto) != 0; }
  bool imageMode() const { return imageBytes != 0; }
};

struct DbtHandleRecord {
  HFILE file = HFILE_ERROR;
  BYTE mode = 0;
  DWORD nextFreeOnDisk = 0;
  DWORD nextFree = 0;
  BYTE locked = 0;
  OFSTRUCT identity{};

  bool shared() const { return (mode & kModeShared) != 0; }
  bool automatic() const { return (mode & kModeAuto) != 0; }
};

// ---- Module data (handles.cpp) ----
// Records a detail code and answers `result`.
UINT fail(UINT detail, UINT result);
void setDetail(UINT detail);
UINT lastDetail();
UINT lockModeSetting();
UINT memoWidthSetting();
UINT memoBufferSetting();
void setLastAppended(LONG recno);

// Handle tables: a new zero-filled record in the first free slot (growing the table by 10), its
// handle in `handle`; nullptr when memory runs out. Lookups answer nullptr for an invalid handle.
DbfHandleRecord* newDbf(WORD* handle);
NdxHandleRecord* newNdx(WORD* handle);
DbtHandleRecord* newDbt(WORD* handle);
DbfHandleRecord* findDbf(WORD handle);
NdxHandleRecord* findNdx(WORD handle);
DbtHandleRecord* findDbt(WORD handle);
void freeDbf(WORD handle);
void freeNdx(WORD handle);
void freeDbt(WORD handle);

// ---- DOS file helpers (dos_io.cpp) ----
// Opens `name` with DBKIT's share mode (deny-none shared, deny-read exclusive) and the access of
// open mode bits 1-2. HFILE_ERROR on failure.
HFILE openShared(LPCSTR name, UINT mode, OFSTRUCT* identity);
bool seekTo(HFILE file, uint64_t offset);
// Reads exactly `count` bytes; false on an error or a short read.
bool readExact(HFILE file, void* buffer, DWORD count);
// Reads up to `count` bytes; answers the number read, or -1 on an error.
LONG readSome(HFILE file, void* buffer, DWORD count);
bool writeAll(HFILE file, const void* buffer, DWORD count);
// Creates (or empties) the file `name` and writes `count` bytes into it. DBKIT_OK; when the file
// cannot be created fail(createDetail, DBKIT_FAILED); when the bytes cannot all be written
// fail(writeDetail, DBKIT_WRITE). A null name counts as a file that cannot be created.
UINT createFileWith(LPCSTR name, const void* bytes, DWORD count, UINT createDetail, UINT writeDetail);
DWORD getLE32(const BYTE* p);
WORD getLE16(const BYTE* p);
void putLE32(BYTE* p, DWORD v);
void putLE16(BYTE* p, WORD v);
// Today from the platform clock: year - 1900, month, day.
void today(BYTE* yearSince1900, BYTE* month, BYTE* day);

// ---- Region locks (locks.cpp) ----
// The lock primitive: mode DB_UNLOCK, DB_LOCK (ten one-second retries), DB_TLOCK or DB_TEST.
UINT lockRegion(HFILE file, uint64_t offset, uint64_t length, UINT mode, UINT seekDetail);
// The DBF's records r .. r + k - 1 as a region.
uint64_t recordOffset(const DbfHandleRecord& h, LONG recno);
// Releases whatever locks a DBF handle holds (close and method switch); answers the first failure.
UINT releaseDbfLocks(DbfHandleRecord& h, bool countRegionToo);
// A region an operation holds in automatic locking: taken with the lock mode setting, released
// on every way out (a failure's detail code is kept when the release runs in the destructor).
class HeldRegion {
 public:
  HeldRegion(HFILE file, uint64_t offset, uint64_t length) : file_(file), offset_(offset), length_(length) {}
  HeldRegion(const HeldRegion&) = delete;
  HeldRegion& operator=(const HeldRegion&) = delete;
  UINT acquire();
  // Releases the region; the release's result (0 when nothing was held).
  UINT release();
  ~HeldRegion();

 private:
  HFILE file_;
  uint64_t offset_, length_;
  bool held_ = false;
};
// Whole-index lock of automatic locking and of DBLOCKI: sets or clears the lock bits.
UINT lockIndex(NdxHandleRecord& h, UINT mode);

// ---- Record buffer (record_buffer.cpp) ----
// Allocates the record buffer of `bytes` (unless caller-owned). 0 or 12 (3301).
UINT allocateBuffer(DbfHandleRecord& h, DWORD bytes);
void freeBuffer(DbfHandleRecord& h);
// The record count every operation checks against; reads it again when stale.
UINT effectiveCount(DbfHandleRecord& h, DWORD* count);
UINT flushBuffer(DbfHandleRecord& h);
// Loads the buffer with the run of records from `first` on, which must reach record `needed`.
enum class RunLoad { Loaded, SeekFailed, ReadFailed };
RunLoad loadRun(DbfHandleRecord& h, DWORD first, DWORD needed);
// Reads `recno` into the buffer and copies it out (forward or backward runs); with `hold` the
// record stays locked in automatic locking.
UINT readRecord(DbfHandleRecord& h, LONG recno, LPSTR dest, LPBYTE deleted, bool backward,
                bool hold);

// ---- Index pages (ndx_pages.cpp) ----
UINT loadPage(NdxHandleRecord& h, int level, DWORD page);
// Reads page `page` into `out` (from the pages kept when they hold it); false on a seek or read
// failure (`seekFailed` tells which).
bool readPage(NdxHandleRecord& h, DWORD page, BYTE* out, bool* seekFailed);
// Puts `count` pages from `page` on that a split made or changed: an exclusive handle that may
// write keeps them until the index is flushed, any other handle writes them now. DBKIT_OK or the
// failure with the detail given.
UINT putPages(NdxHandleRecord& h, DWORD page, const BYTE* bytes, DWORD count, UINT seekDetail, UINT writeDetail);
// Writes the page buffer of `level` back to its page and marks it as on disk.
UINT writePage(NdxHandleRecord& h, int level, UINT seekDetail, UINT writeDetail);
// The page bytes of `level`, to read.
const BYTE* pageData(const NdxHandleRecord& h, int level);
// The page bytes of `level`, to change (a page read in place from the store is copied first).
BYTE* changingPage(NdxHandleRecord& h, int level);
void markChanged(NdxHandleRecord& h, int level);
// Writes the changed pages, then the header: pages the index on disk does not use first, then the
// others, so that a write failing for want of room leaves the index on disk as it was.
UINT flushIndex(NdxHandleRecord& h);
// A change to the index begins: an index whose filled page store could not be written is written
// now (DBKIT_OK, or the write's failure, and nothing more is kept then).
UINT writeFilledStore(NdxHandleRecord& h);
void dropPath(NdxHandleRecord& h);
UINT freshenIndex(NdxHandleRecord& h);
// Common frame of the key operations: validate, lock (automatic), freshen. `locked` tells the
// caller to call endKeyOperation.
UINT beginKeyOperation(WORD handle, NdxHandleRecord** out, bool* locked);
UINT endKeyOperation(NdxHandleRecord& h, UINT result, bool locked, bool flushShared);

// Page layout helpers.
inline DWORD pageCount(const BYTE* page) { return page[0]; }
bool pageIsLeaf(const BYTE* page);
// Entries on the page: keys for a leaf, keys + 1 for an interior node.
DWORD pageEntries(const BYTE* page);
inline BYTE* entryAt(const NdxHandleRecord& h, BYTE* page, DWORD i) {
  return page + 4 + (i - 1) * h.entryLength;
}
inline const BYTE* entryAt(const NdxHandleRecord& h, const BYTE* page, DWORD i) {
  return page + 4 + (i - 1) * h.entryLength;
}
inline DWORD entryChild(const BYTE* e) { return getLE32(e); }
inline DWORD entryRecord(const BYTE* e) { return getLE32(e + 4); }
inline const BYTE* entryKey(const BYTE* e) { return e + 8; }
// Key comparison: bytes for character keys, doubles for numeric keys.
int compareKeys(const NdxHandleRecord& h, const BYTE* a, const BYTE* b);
// Full order: key, then record number, record 0 counting as greatest.
int compareEntry(const NdxHandleRecord& h, const BYTE* key, DWORD recno, const BYTE* entryKeyBytes,
                 DWORD entryRecno);
double keyToDouble(const BYTE* key);
void doubleToKey(double value, BYTE* key);

// ---- Key search (ndx_search.cpp) ----
UINT searchKey(NdxHandleRecord& h, const BYTE* key, LONG* recno);
// Whether the pair (key, recno) is in the index: equal keys may lie in several subtrees. On
// `found` the cursor stands on the pair.
UINT findPair(NdxHandleRecord& h, const BYTE* key, DWORD recno, bool* found);

// ---- Conversions (convert.cpp) ----
long julianDay(int year, int month, int day);
bool isLeapYear(int year);

}  // namespace dbkit
