// Key search and navigation over NDX indexes: the cursor (before the first key, on a key, after
// the last key), searching, stepping forward and backward, finding the cursor again in a shared
// index changed by another program, the key expression, and reading or writing records by key.
#include <cstring>
#include <vector>

#include "dbkit_internal.h"

namespace dbkit {
namespace {

// Goes down from `page` on `level` taking the first (or last) entry on every level. On reaching
// a leaf the cursor stands on its entry, which is returned in `key` and `recno`.
UINT descendEdge(NdxHandleRecord& h, int level, DWORD page, bool first, UINT emptyDetail, BYTE* key,
                 DWORD* recno) {
  for (;; ++level) {
    // Stops a descent that never meets a leaf, for example when child links form a loop, before it
    // runs beyond the last level the path can hold.
    if (level > kMaxLevels) return fail(2707, DBKIT_FAILED);
    UINT r = loadPage(h, level, page);
    if (r != DBKIT_OK) return r;
    const BYTE* data = pageData(h, level);
    const DWORD n = pageEntries(data);
    // An empty root page means an empty index, which is a normal "not found". An empty page lower
    // down fits no sound tree and is reported as a failure. The caller supplies the detail code,
    // so it shows the direction of travel.
    if (n == 0) return fail(emptyDetail, level == 1 ? DBKIT_NOT_FOUND : DBKIT_FAILED);
    const DWORD pos = first ? 1 : n;
    h.path[level].position = static_cast<BYTE>(pos);
    const BYTE* e = entryAt(h, data, pos);
    if (pageIsLeaf(data)) {
      // The cursor changes only once a leaf entry is reached, so an error on the way down leaves
      // its state and level as they were, although positions in the path may already have been
      // overwritten.
      h.cursorLevel = level;
      h.cursor = Cursor::OnKey;
      memcpy(key, entryKey(e), h.keyLength);
      *recno = entryRecord(e);
      return DBKIT_OK;
    }
    page = entryChild(e);
  }
}

// Moves the cursor one key forward (or back) without touching the current key.
UINT step(NdxHandleRecord& h, bool forward, BYTE* key, DWORD* recno) {
  const UINT edgeDetail = forward ? 2010 : 1810;
  const UINT edgeResult = forward ? DBKIT_END : DBKIT_BEGIN;
  const UINT emptyDetail = forward ? 2020 : 1820;
  // A cursor already beyond the edge it is heading for reports that edge again without reading a
  // page.
  if (h.cursor == (forward ? Cursor::AfterLast : Cursor::BeforeFirst)) return fail(edgeDetail, edgeResult);
  // From the opposite edge there is no position to continue from, so the walk starts at the root:
  // forward to the first key, backward to the last.
  if (h.cursor == (forward ? Cursor::BeforeFirst : Cursor::AfterLast)) {
    return descendEdge(h, 1, h.root, forward, emptyDetail, key, recno);
  }
  // Climbs from the leaf until some page on the path has a neighbouring entry, then goes down that
  // entry's near edge. Example going forward: at position 3 of 3 in the leaf, 4 is past the end;
  // the parent at position 1 moves to 2, and the first key below that child is next.
  for (int level = h.cursorLevel; level >= 1; --level) {
    const BYTE* data = pageData(h, level);
    if (!data || h.path[level].page == 0) return fail(2706, DBKIT_FAILED);
    const DWORD n = pageEntries(data);
    const DWORD at = h.path[level].position;
    // Unsigned arithmetic is harmless here: going back from position 1 gives 0, which the range
    // check below rejects.
    const DWORD pos = forward ? at + 1 : at - 1;
    if (pos < 1 || pos > n) continue;
    h.path[level].position = static_cast<BYTE>(pos);
    const BYTE* e = entryAt(h, data, pos);
    if (pageIsLeaf(data)) {
      h.cursorLevel = level;
      memcpy(key, entryKey(e), h.keyLength);
      *recno = entryRecord(e);
      return DBKIT_OK;
    }
    return descendEdge(h, level + 1, entryChild(e), forward, emptyDetail, key, recno);
  }
  // No page up to the root had a neighbour, so the cursor leaves the keys. A later step in the
  // other direction starts from the root again.
  h.cursor = forward ? Cursor::AfterLast : Cursor::BeforeFirst;
  return fail(edgeDetail, edgeResult);
}

void setCurrent(NdxHandleRecord& h, const BYTE* key, DWORD recno) {
  memcpy(h.currentKey.data(), key, h.keyLength);
  h.currentRecord = static_cast<LONG>(recno);
}

// A shared index whose cursor may be stale finds its current key and record again.
UINT refind(NdxHandleRecord& h) {
  // Nothing to find again unless the index is shared, marked for refinding and on a key; at either
  // edge the next step starts from the root anyway.
  if (!h.shared() || !(h.lockBits & kIndexRefind) || h.cursor != Cursor::OnKey) return DBKIT_OK;
  // Searches with a copy, because searchKey may overwrite currentKey while it still uses the key
  // it was given.
  std::vector<BYTE> key(h.currentKey.begin(), h.currentKey.end());
  LONG recno = 0;
  // Searching for the current key makes searchKey look for the current record among equal keys
  // too. If that pair has gone, even landing on a greater key counts as lost.
  if (searchKey(h, key.data(), &recno) != DBKIT_OK) return DBKIT_LOST_KEY;
  // The mark is cleared only while the index is locked. Without the lock it stays, and the next
  // operation searches again.
  if (h.lockBits & kIndexLocked) h.lockBits &= static_cast<BYTE>(~kIndexRefind);
  return DBKIT_OK;
}

UINT move(WORD handle, bool forward, LPVOID keyOut, LPLONG recnoOut) {
  NdxHandleRecord* h = nullptr;
  bool locked = false;
  UINT r = beginKeyOperation(handle, &h, &locked);
  // Without a handle record there is nothing to end. With one, every path goes through
  // endKeyOperation, even after an error.
  if (!h) return r;
  if (r == DBKIT_OK) r = refind(*h);
  if (r == DBKIT_OK) {
    // The step fills local variables first, so the caller's buffers and the current key change
    // only on success.
    std::vector<BYTE> key(h->keyLength);
    DWORD recno = 0;
    r = step(*h, forward, key.data(), &recno);
    if (r == DBKIT_OK) {
      h->cursor = Cursor::OnKey;
      setCurrent(*h, key.data(), recno);
      if (keyOut) memcpy(keyOut, key.data(), h->keyLength);
      if (recnoOut) *recnoOut = static_cast<LONG>(recno);
    }
  }
  return endKeyOperation(*h, r, locked, false);
}

}  // namespace

// Goes down from the root to the first entry whose key is greater than or equal to `key` (keys
// only) and puts the cursor on it. 0 with the cursor on that entry; 7 for an empty index; 9
// (cursor after the last key) when every key is smaller.
static UINT descendToKey(NdxHandleRecord& h, const BYTE* key) {
  h.cursor = Cursor::OnKey;
  DWORD page = h.root;
  for (int level = 1;; ++level) {
    if (level > kMaxLevels) {
      h.cursor = Cursor::BeforeFirst;
      return fail(2707, DBKIT_FAILED);
    }
    UINT r = loadPage(h, level, page);
    if (r != DBKIT_OK) return r;
    const BYTE* data = pageData(h, level);
    const DWORD n = pageEntries(data);
    const bool leaf = pageIsLeaf(data);
    if (n == 0) {
      h.cursor = Cursor::BeforeFirst;
      return fail(2601, DBKIT_NOT_FOUND);
    }
    // The last entry of an inner page takes part without a key: its child holds whatever is
    // greater than the keys before it. With 3 entries, 2 keys are compared.
    const DWORD keyed = leaf ? n : n - 1;
    // The strict comparison stops at the first of several equal keys. For leaf keys 10, 20, 20,
    // 30, searching 20 gives position 2, and 25 gives position 4.
    DWORD i = 1;
    while (i <= keyed && compareKeys(h, entryKey(entryAt(h, data, i)), key) < 0) ++i;
    // Positions are kept on every level because step climbs back through them to find neighbours.
    h.path[level].position = static_cast<BYTE>(i);
    if (!leaf) {
      page = entryChild(entryAt(h, data, i));
      continue;
    }
    h.cursorLevel = level;
    // In a leaf of 4 keys this is position 5, which is no entry. AfterLast keeps it from being
    // used, since a step back then starts from the root.
    if (i == keyed + 1) {
      h.cursor = Cursor::AfterLast;
      return fail(2603, DBKIT_END);
    }
    return DBKIT_OK;
  }
}

// The entry the cursor stands on.
static const BYTE* cursorEntry(const NdxHandleRecord& h) {
  // Valid only after a descent that returned DBKIT_OK; otherwise the stored position may not name
  // an entry.
  return entryAt(h, pageData(h, h.cursorLevel), h.path[h.cursorLevel].position);
}

UINT searchKey(NdxHandleRecord& h, const BYTE* key, LONG* recnoOut) {
  // The previous key and record decide below which of several equal keys is wanted.
  std::vector<BYTE> before(h.currentKey.begin(), h.currentKey.begin() + h.keyLength);
  const LONG beforeRecord = h.currentRecord;
  UINT r = descendToKey(h, key);
  if (r != DBKIT_OK) return r;
  const BYTE* e = cursorEntry(h);
  const DWORD found = entryRecord(e);
  *recnoOut = static_cast<LONG>(found);
  // No exact match: the next greater entry becomes current, so moving on continues from there.
  if (compareKeys(h, entryKey(e), key) > 0) {
    setCurrent(h, entryKey(e), found);
    return fail(2602, DBKIT_NEXT_GREATER);
  }
  // A key different from the current one takes its first entry, whatever record that has.
  if (memcmp(before.data(), key, h.keyLength) != 0) {
    setCurrent(h, entryKey(e), found);
    return DBKIT_OK;
  }
  // The same key as the current one: keep to the current record among equal keys.
  if (static_cast<LONG>(found) == beforeRecord) return DBKIT_OK;
  // Walks the equal keys from the first one. If they belong to records 5, 9 and 12 and the current
  // record is 9, one step puts the cursor on it. Reaching another key or the end means the pair is
  // not in the index.
  std::vector<BYTE> next(h.keyLength);
  DWORD recno = 0;
  for (;;) {
    UINT moved = step(h, true, next.data(), &recno);
    if (moved != DBKIT_OK) return moved == DBKIT_END ? fail(2602, DBKIT_NEXT_GREATER) : moved;
    if (compareKeys(h, next.data(), key) != 0) return fail(2602, DBKIT_NEXT_GREATER);
    if (static_cast<LONG>(recno) == beforeRecord) return DBKIT_OK;
  }
}

// Looks for an entry matching both key and record. Absence is not an error: the result is DBKIT_OK
// with `found` false. The cursor moves, but the current key and record stay unchanged.
UINT findPair(NdxHandleRecord& h, const BYTE* key, DWORD recno, bool* found) {
  *found = false;
  // Not finding the pair is a normal answer, so the detail code set by the inner calls is put back
  // to this value.
  const UINT saved = lastDetail();
  UINT r = descendToKey(h, key);
  if (r == DBKIT_NOT_FOUND || r == DBKIT_END) {
    setDetail(saved);
    return DBKIT_OK;
  }
  if (r != DBKIT_OK) return r;
  const BYTE* e = cursorEntry(h);
  std::vector<BYTE> next(entryKey(e), entryKey(e) + h.keyLength);
  DWORD at = entryRecord(e);
  while (compareKeys(h, next.data(), key) == 0) {
    if (at == recno) {
      *found = true;
      return DBKIT_OK;
    }
    r = step(h, true, next.data(), &at);
    if (r == DBKIT_END) break;
    if (r != DBKIT_OK) return r;
  }
  setDetail(saved);
  return DBKIT_OK;
}

}  // namespace dbkit

using namespace dbkit;

PLT_API UINT DBREWIND(WORD handle) {
  NdxHandleRecord* h = findNdx(handle);
  if (!h) return fail(1590, DBKIT_FAILED);
  // Only the cursor state changes; no page is read. The next DBNKEY goes down from the root to the
  // first key.
  h->cursor = Cursor::BeforeFirst;
  return DBKIT_OK;
}

PLT_API UINT DBFWD(WORD handle) {
  NdxHandleRecord* h = findNdx(handle);
  if (!h) return fail(1590, DBKIT_FAILED);
  // The next DBPKEY returns the last key, while DBNKEY reports the end at once.
  h->cursor = Cursor::AfterLast;
  return DBKIT_OK;
}

PLT_API UINT DBNKEY(WORD handle, LPVOID key, LPLONG recno) { return move(handle, true, key, recno); }
PLT_API UINT DBPKEY(WORD handle, LPVOID key, LPLONG recno) { return move(handle, false, key, recno); }

PLT_API UINT DBCKEY(WORD handle, LPVOID key, LPLONG recno) {
  NdxHandleRecord* h = findNdx(handle);
  if (!h) return fail(1590, DBKIT_FAILED);
  // The edges are answered before any locking, since there is no current key to check.
  if (h->cursor == Cursor::BeforeFirst) return fail(1901, DBKIT_BEGIN);
  if (h->cursor == Cursor::AfterLast) return fail(1902, DBKIT_END);
  bool locked = false;
  UINT r = beginKeyOperation(handle, &h, &locked);
  if (r == DBKIT_OK) r = refind(*h);
  if (r == DBKIT_OK) {
    // The answer comes from the saved copy, which refind has just confirmed if the cursor was
    // marked stale.
    if (key) memcpy(key, h->currentKey.data(), h->keyLength);
    if (recno) *recno = h->currentRecord;
  }
  return endKeyOperation(*h, r, locked, false);
}

PLT_API UINT DBTKEY(WORD handle, LPCVOID key, LPLONG recno) {
  NdxHandleRecord* h = nullptr;
  bool locked = false;
  UINT r = beginKeyOperation(handle, &h, &locked);
  if (!h) return r;
  if (r == DBKIT_OK && !key) r = fail(1590, DBKIT_FAILED);
  LONG found = 0;
  if (r == DBKIT_OK) r = searchKey(*h, static_cast<const BYTE*>(key), &found);
  // The record number is also given for a next greater key, so the caller must look at the result
  // to tell the two apart.
  if ((r == DBKIT_OK || r == DBKIT_NEXT_GREATER) && recno) *recno = found;
  return endKeyOperation(*h, r, locked, false);
}

PLT_API UINT DBKEXPR(WORD handle, LPSTR type, LPSTR expression, LPWORD length, LPBYTE keyLength) {
  NdxHandleRecord* h = findNdx(handle);
  if (!h) return fail(1590, DBKIT_FAILED);
  bool locked = false;
  // In automatic mode the index is locked just for this header read and released below.
  if (h->automatic()) {
    UINT r = lockIndex(*h, lockModeSetting());
    if (r != DBKIT_OK) return r;
    locked = true;
  }
  std::array<BYTE, kPageSize> header;
  UINT r = DBKIT_OK;
  if (!seekTo(h->file, 0)) r = fail(2501, DBKIT_FAILED);
  else if (!readExact(h->file, header.data(), kPageSize)) r = fail(2502, DBKIT_FAILED);
  if (r == DBKIT_OK) {
    const char* text = reinterpret_cast<const char*>(header.data() + 24);
    // The search for the terminating zero is bounded by the end of the header page. A length of
    // 350 is accepted and 351 rejected, so the caller's buffer needs up to 351 bytes with the
    // terminator.
    size_t size = strnlen(text, kPageSize - 24);
    if (size > 350) {
      r = fail(2503, DBKIT_BAD_INDEX);
    } else {
      if (type) *type = header[16] == 1 ? 'N' : 'C';
      if (expression) {
        memcpy(expression, text, size);
        expression[size] = 0;
      }
      if (length) *length = static_cast<WORD>(size);
      if (keyLength) *keyLength = header[12];
    }
  }
  if (r != DBKIT_OK && !h->imageMode()) dropPath(*h);
  if (locked) {
    // An unlocking error is returned only if the read succeeded; otherwise the first error and its
    // detail code are kept.
    UINT saved = lastDetail();
    UINT unlocked = lockIndex(*h, DB_UNLOCK);
    if (r == DBKIT_OK) r = unlocked;
    else setDetail(saved);
  }
  return r;
}

PLT_API UINT DBGETRK(WORD dbf, WORD ndx, LPCVOID key, LPSTR dest, LPBYTE deleted) {
  if (!findDbf(dbf)) return fail(2201, DBKIT_FAILED);
  if (!findNdx(ndx)) return fail(2202, DBKIT_FAILED);
  LONG recno = 0;
  UINT r = DBTKEY(ndx, key, &recno);
  // All three outcomes mean that no entry has exactly this key. The cursor may still have moved to
  // the next greater one.
  if (r == DBKIT_NOT_FOUND || r == DBKIT_NEXT_GREATER || r == DBKIT_END) return DBKIT_NOT_FOUND;
  if (r != DBKIT_OK) return r;
  r = DBGETR(dbf, recno, dest, deleted);
  // A record number from the index that is out of range for the table gets its own result,
  // distinct from a missing key.
  return r == DBKIT_RANGE ? DBKIT_KEY_RECORD : r;
}

namespace {
UINT readByMove(WORD dbf, WORD ndx, bool forward, LPSTR dest, LPBYTE deleted) {
  // move copies keyLength bytes here, so the key must not be longer than 100 bytes.
  std::array<BYTE, 100> key;
  LONG recno = 0;
  // The cursor moves before the record is read, so after a failed read the next call goes on from
  // the new key.
  UINT r = move(ndx, forward, key.data(), &recno);
  if (r != DBKIT_OK) return r;
  DbfHandleRecord* h = findDbf(dbf);
  if (!h) return fail(390, DBKIT_FAILED);
  r = readRecord(*h, recno, dest, deleted, !forward, false);
  return r == DBKIT_RANGE ? DBKIT_KEY_RECORD : r;
}
}  // namespace

PLT_API UINT DBGETNR(WORD dbf, WORD ndx, LPSTR dest, LPBYTE deleted) {
  if (!findDbf(dbf)) return fail(2301, DBKIT_FAILED);
  if (!findNdx(ndx)) return fail(2302, DBKIT_FAILED);
  return readByMove(dbf, ndx, true, dest, deleted);
}

PLT_API UINT DBGETPR(WORD dbf, WORD ndx, LPSTR dest, LPBYTE deleted) {
  if (!findDbf(dbf)) return fail(2101, DBKIT_FAILED);
  if (!findNdx(ndx)) return fail(2102, DBKIT_FAILED);
  return readByMove(dbf, ndx, false, dest, deleted);
}

PLT_API UINT DBPUTRK(WORD dbf, WORD ndx, LPCVOID key, LPCSTR source) {
  if (!findDbf(dbf)) return fail(2401, DBKIT_FAILED);
  if (!findNdx(ndx)) return fail(2402, DBKIT_FAILED);
  LONG recno = 0;
  UINT r = DBTKEY(ndx, key, &recno);
  // An existing key means its record is overwritten and the index needs no change.
  if (r == DBKIT_OK) return DBUPDR(dbf, recno, source);
  if (r != DBKIT_NOT_FOUND && r != DBKIT_NEXT_GREATER && r != DBKIT_END) return r;
  // The record is appended first because the new index entry needs its record number.
  r = DBPUTR(dbf, DBKIT_APPEND, source);
  if (r != DBKIT_OK) return r;
  LONG appended = 0;
  DBGETAPPENDED(&appended);
  return DBAKEY(ndx, key, appended);
}
