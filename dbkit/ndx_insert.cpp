// NDX key insertion and removal: DBAKEY splits full pages from the leaf up and grows a new root
// when the root splits; DBRMVKEY unlinks emptied pages and bypasses interior nodes left with one
// child. Pages are never rebalanced and never reused.
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "dbkit_internal.h"

namespace dbkit {
namespace {

struct EntryValue {
  DWORD child = 0;
  DWORD recno = 0;
  std::array<BYTE, 100> key{};
};

EntryValue readEntry(const NdxHandleRecord& h, const BYTE* e) {
  EntryValue v;
  v.child = entryChild(e);
  v.recno = entryRecord(e);
  memcpy(v.key.data(), entryKey(e), h.keyLength);
  return v;
}

// Entries are zero-filled before they are written; exactly key length bytes of key are copied.
void writeEntry(const NdxHandleRecord& h, BYTE* e, const EntryValue& v) {
  memset(e, 0, h.entryLength);
  putLE32(e, v.child);
  putLE32(e + 4, v.recno);
  memcpy(e + 8, v.key.data(), h.keyLength);
}

// Entries of interior nodes carry record number 0, as dBase writes them: a separator stands for
// every entry of its key in the subtree (record 0 counts as greater than any record).
void writeSeparator(const NdxHandleRecord& h, BYTE* e, EntryValue v) {
  v.recno = 0;
  writeEntry(h, e, v);
}

void setCount(BYTE* page, DWORD count) { putLE32(page, count); }

// ---- Adding ----

struct AddReport {
  enum Kind { Nothing, Greatest, Split } kind = Nothing;
  EntryValue greatest;     // Greatest: the new greatest entry, child = the reporting page
  EntryValue left, right;  // Split: the two separators
  bool targetInNew = false;  // Split: the path to the added key went into the new page
};

class KeyAdder {
 public:
  KeyAdder(NdxHandleRecord& h, const BYTE* key, DWORD recno) : h_(h), recno_(recno) {
    memcpy(key_.data(), key, h.keyLength);
  }
  UINT run() {
    // Equal keys may lie in several subtrees, so a pair present already is looked for first.
    bool present = false;
    UINT r = findPair(h_, key_.data(), recno_, &present);
    if (r != DBKIT_OK) return r;
    if (present) {
      memcpy(h_.currentKey.data(), key_.data(), h_.keyLength);
      h_.currentRecord = static_cast<LONG>(recno_);
      return DBKIT_OK;
    }
    AddReport report;
    r = add(1, h_.root, report);
    if (r != DBKIT_OK) return r;
    h_.cursorLevel = leafLevel_;
    h_.cursor = Cursor::OnKey;
    memcpy(h_.currentKey.data(), key_.data(), h_.keyLength);
    h_.currentRecord = static_cast<LONG>(recno_);
    if (imageGivenUp_) {
      r = flushIndex(h_);
      dropPath(h_);
      return r != DBKIT_OK ? r : fail(1602, DBKIT_IMAGE_GIVEN_UP);
    }
    return DBKIT_OK;
  }

 private:
  UINT add(int level, DWORD page, AddReport& out);
  UINT insertAt(int level, DWORD q, const EntryValue& x, DWORD keyed, bool leaf, DWORD target,
                AddReport& out);
  UINT greatestOf(const BYTE* page, EntryValue* out);
  UINT giveUpImage();

  NdxHandleRecord& h_;
  std::array<BYTE, 100> key_{};
  DWORD recno_;
  int leafLevel_ = 1;
  bool imageGivenUp_ = false;
};

UINT KeyAdder::add(int level, DWORD page, AddReport& out) {
  UINT r = loadPage(h_, level, page);
  if (r != DBKIT_OK) return r;
  const BYTE* data = pageData(h_, level);
  const bool leaf = pageIsLeaf(data);
  const DWORD n = pageEntries(data);
  const DWORD keyed = leaf ? n : n - 1;
  DWORD p = 1;
  while (p <= keyed) {
    const BYTE* e = entryAt(h_, data, p);
    if (compareEntry(h_, key_.data(), recno_, entryKey(e), entryRecord(e)) <= 0) break;
    ++p;
  }
  h_.path[level].position = static_cast<BYTE>(p);
  if (leaf) {
    leafLevel_ = level;
    EntryValue x;
    x.recno = recno_;
    x.key = key_;
    return insertAt(level, p, x, keyed, true, p, out);
  }
  if (level >= kMaxLevels) return fail(2707, DBKIT_FAILED);
  AddReport child;
  r = add(level + 1, entryChild(entryAt(h_, data, p)), child);
  if (r != DBKIT_OK) return r;
  switch (child.kind) {
    case AddReport::Nothing:
      return DBKIT_OK;
    case AddReport::Greatest:
      writeSeparator(h_, entryAt(h_, changingPage(h_, level), p), child.greatest);
      markChanged(h_, level);
      return DBKIT_OK;
    case AddReport::Split:
      writeSeparator(h_, entryAt(h_, changingPage(h_, level), p), child.left);
      markChanged(h_, level);
      return insertAt(level, p + 1, child.right, keyed, false, child.targetInNew ? p + 1 : p, out);
  }
  return DBKIT_OK;
}

// Inserts `x` at position `q` of the page on `level`; `target` is the position of the entry that
// leads to the added key, which the path must record.
UINT KeyAdder::insertAt(int level, DWORD q, const EntryValue& x, DWORD keyed, bool leaf, DWORD target,
                        AddReport& out) {
  BYTE* data = changingPage(h_, level);
  const DWORD n = pageEntries(data);
  const DWORD el = h_.entryLength;
  const DWORD thisPage = h_.path[level].page;
  if (n < h_.keysPerPage) {
    memmove(entryAt(h_, data, q + 1), entryAt(h_, data, q), (n - q + 1) * el);
    writeEntry(h_, entryAt(h_, data, q), x);
    setCount(data, pageCount(data) + 1);
    markChanged(h_, level);
    h_.path[level].position = static_cast<BYTE>(target);
    if (leaf ? q == n + 1 : q == keyed + 2) {
      out.kind = AddReport::Greatest;
      out.greatest = x;
      out.greatest.child = thisPage;
    }
    return DBKIT_OK;
  }
  // Split. The combined run of n + 1 entries is divided: this page keeps entries 1 .. m of the
  // old ones (and x when it falls among them), the new page takes the rest.
  DWORD m = n / 2;
  if (n % 2 == 1 && q > m + 1) m = m + 1;
  const bool isRoot = level == 1;
  if (isRoot && h_.deepest >= kMaxLevels) return fail(2707, DBKIT_FAILED);
  if (h_.imageMode() && uint64_t{h_.nextFree + (isRoot ? 2 : 1)} * kPageSize > h_.imageBytes) {
    UINT r = giveUpImage();
    if (r != DBKIT_OK) return r;
    data = changingPage(h_, level);
  }
  std::vector<BYTE> combined((n + 1) * el);
  memcpy(combined.data(), entryAt(h_, data, 1), (q - 1) * el);
  writeEntry(h_, combined.data() + (q - 1) * el, x);
  memcpy(combined.data() + q * el, entryAt(h_, data, q), (n - q + 1) * el);
  const DWORD leftSize = q <= m ? m + 1 : m;
  const DWORD rightSize = n + 1 - leftSize;
  const DWORD newPage = h_.nextFree;
  const DWORD newRoot = newPage + 1;

  std::array<BYTE, 2 * kPageSize> fresh{};  // the new page, and the new root after a root split
  setCount(fresh.data(), leaf ? rightSize : rightSize - 1);
  memcpy(fresh.data() + 4, combined.data() + leftSize * el, rightSize * el);
  memset(data, 0, kPageSize);
  setCount(data, leaf ? leftSize : leftSize - 1);
  memcpy(data + 4, combined.data(), leftSize * el);

  EntryValue left = readEntry(h_, entryAt(h_, data, leftSize));
  left.child = thisPage;
  EntryValue right;
  UINT r = greatestOf(fresh.data(), &right);
  if (r != DBKIT_OK) return r;
  right.child = newPage;
  right.recno = 0;
  const bool targetInNew = target > leftSize;
  const DWORD position = targetInNew ? target - leftSize : target;
  if (isRoot) {
    BYTE* root = fresh.data() + kPageSize;
    setCount(root, 1);
    writeSeparator(h_, entryAt(h_, root, 1), left);
    writeSeparator(h_, entryAt(h_, root, 2), right);
  }
  const DWORD freshBytes = isRoot ? 2 * kPageSize : kPageSize;
  NdxPathEntry& e = h_.path[level];
  if (h_.imageMode()) {
    memcpy(h_.imageData + newPage * kPageSize, fresh.data(), freshBytes);
    markChanged(h_, level);
    if (targetInNew) {
      e.page = newPage;
      e.imageOffset = newPage * kPageSize;
    }
  } else {
    UINT r = putPages(h_, newPage, fresh.data(), freshBytes / kPageSize, 1604, 1605);
    if (r != DBKIT_OK) return r;
    if (targetInNew) {
      r = putPages(h_, thisPage, data, 1, 1606, 1607);
      if (r != DBKIT_OK) return r;
      memcpy(data, fresh.data(), kPageSize);
      e.page = newPage;
      e.flags = kPageLoaded;
    } else {
      markChanged(h_, level);
    }
  }
  e.position = static_cast<BYTE>(position);
  h_.nextFree += isRoot ? 2 : 1;
  if (!isRoot) {
    out.kind = AddReport::Split;
    out.left = left;
    out.right = right;
    out.targetInNew = targetInNew;
    return DBKIT_OK;
  }
  // The root split: every level moves one down and level 1 takes the new root.
  for (int j = h_.deepest; j >= 1; --j) h_.path[j + 1] = std::move(h_.path[j]);
  NdxPathEntry& top = h_.path[1];
  top = NdxPathEntry();
  top.page = newRoot;
  top.position = static_cast<BYTE>(targetInNew ? 2 : 1);
  if (h_.imageMode()) {
    top.imageOffset = newRoot * kPageSize;
  } else {
    top.buffer.reset(new (std::nothrow) std::array<BYTE, kPageSize>());
    if (!top.buffer) return fail(1608, DBKIT_MEMORY);
    memcpy(top.buffer->data(), fresh.data() + kPageSize, kPageSize);
    top.flags = kPageLoaded;
  }
  h_.deepest++;
  leafLevel_++;
  h_.root = newRoot;
  return DBKIT_OK;
}

// The greatest entry of the subtree of `page`: its last entry, followed down to a leaf. Pages on
// the path are taken from their buffers (they may hold changes not yet written).
UINT KeyAdder::greatestOf(const BYTE* page, EntryValue* out) {
  std::array<BYTE, kPageSize> work;
  const BYTE* data = page;
  for (int depth = 0; depth <= kMaxLevels; ++depth) {
    const DWORD n = pageEntries(data);
    if (n == 0 || n > h_.keysPerPage) return fail(2706, DBKIT_FAILED);
    const BYTE* last = entryAt(h_, data, n);
    if (pageIsLeaf(data)) {
      *out = readEntry(h_, last);
      return DBKIT_OK;
    }
    const DWORD child = entryChild(last);
    if (child < 1 || child >= h_.nextFree) return fail(2706, DBKIT_FAILED);
    const BYTE* held = nullptr;
    for (int level = 1; level <= h_.deepest && !held; ++level) {
      if (h_.path[level].page == child && pageData(h_, level)) held = pageData(h_, level);
    }
    if (held) {
      data = held;
    } else if (h_.imageMode()) {
      if (uint64_t{child + 1} * kPageSize > h_.imageBytes) return fail(2706, DBKIT_FAILED);
      data = h_.imageData + child * kPageSize;
    } else {
      bool seekFailed = false;
      if (!readPage(h_, child, work.data(), &seekFailed)) return fail(seekFailed ? 1631 : 1632, DBKIT_FAILED);
      data = work.data();
    }
  }
  return fail(2707, DBKIT_FAILED);
}

// The image has no room for new pages: write it back and go on in page mode, each level taking
// a page buffer with its page's bytes.
UINT KeyAdder::giveUpImage() {
  h_.imageState = kImageChanged;
  UINT r = flushIndex(h_);
  if (r != DBKIT_OK) return r;
  for (int level = 1; level <= h_.deepest; ++level) {
    NdxPathEntry& e = h_.path[level];
    if (e.page == 0) continue;
    e.buffer.reset(new (std::nothrow) std::array<BYTE, kPageSize>());
    if (!e.buffer) return fail(1603, DBKIT_MEMORY);
    memcpy(e.buffer->data(), h_.imageData + e.imageOffset, kPageSize);
    e.imageOffset = 0;
    e.flags = kPageLoaded;
  }
  h_.image = 0;
  h_.imageData = nullptr;
  h_.imageBytes = 0;
  imageGivenUp_ = true;
  return DBKIT_OK;
}

// ---- Removing ----

struct RemoveReport {
  enum Kind { Nothing, RemoveMe, Greatest, ChildOnly } kind = Nothing;
  EntryValue entry;  // Greatest: the new greatest entry; ChildOnly: only its child counts
};

class KeyRemover {
 public:
  KeyRemover(NdxHandleRecord& h, const BYTE* key, DWORD recno) : h_(h), recno_(recno) {
    memcpy(key_.data(), key, h.keyLength);
  }
  UINT run() {
    RemoveReport report;
    return remove(1, h_.root, report);
  }

 private:
  UINT remove(int level, DWORD page, RemoveReport& out);
  UINT removeEntry(int level, DWORD i, RemoveReport& out);
  UINT takeRoot(DWORD page);

  NdxHandleRecord& h_;
  std::array<BYTE, 100> key_{};
  DWORD recno_;
};

UINT KeyRemover::remove(int level, DWORD page, RemoveReport& out) {
  UINT r = loadPage(h_, level, page);
  if (r != DBKIT_OK) return r;
  const BYTE* data = pageData(h_, level);
  const DWORD n = pageEntries(data);
  if (n == 0) return fail(1701, DBKIT_NOT_FOUND);
  const bool leaf = pageIsLeaf(data);
  for (DWORD i = 1; i <= n; ++i) {
    data = pageData(h_, level);
    const BYTE* e = entryAt(h_, data, i);
    const int c = compareKeys(h_, entryKey(e), key_.data());
    if (leaf) {
      if (c > 0) break;
      if (c == 0 && entryRecord(e) == recno_) {
        h_.path[level].position = static_cast<BYTE>(i);
        return removeEntry(level, i, out);
      }
      continue;
    }
    if (c < 0 && i < n) continue;
    if (level >= kMaxLevels) return fail(2707, DBKIT_FAILED);
    h_.path[level].position = static_cast<BYTE>(i);
    RemoveReport child;
    r = remove(level + 1, entryChild(e), child);
    if (r == DBKIT_NOT_FOUND && c == 0 && i < n) continue;
    if (r != DBKIT_OK) return r;
    if (child.kind == RemoveReport::Nothing) return DBKIT_OK;
    if (child.kind == RemoveReport::RemoveMe) return removeEntry(level, i, out);
    BYTE* mine = entryAt(h_, changingPage(h_, level), i);
    switch (child.kind) {
      case RemoveReport::ChildOnly:
        putLE32(mine, child.entry.child);
        markChanged(h_, level);
        return DBKIT_OK;
      case RemoveReport::Greatest:
        if (i == n) {
          putLE32(mine, child.entry.child);
          out.kind = RemoveReport::Greatest;
          out.entry = child.entry;
          out.entry.child = h_.path[level].page;
        } else {
          writeSeparator(h_, mine, child.entry);
        }
        markChanged(h_, level);
        return DBKIT_OK;
      default:
        return DBKIT_OK;
    }
  }
  return fail(1702, DBKIT_NOT_FOUND);
}

UINT KeyRemover::removeEntry(int level, DWORD i, RemoveReport& out) {
  const BYTE* read = pageData(h_, level);
  const DWORD n = pageEntries(read);
  const bool leaf = pageIsLeaf(read);
  const bool isRoot = level == 1;
  if (n == 1) {
    if (!isRoot) {
      out.kind = RemoveReport::RemoveMe;  // the page is abandoned as it stands
      return DBKIT_OK;
    }
    // The last key is gone: page 1 becomes the empty root again.
    h_.nextFree = 2;
    UINT r = takeRoot(1);
    if (r != DBKIT_OK) return r;
    BYTE* root = changingPage(h_, 1);
    setCount(root, 0);
    memset(root + 4, 0, h_.entryLength);
    markChanged(h_, 1);
    return DBKIT_OK;
  }
  if (!leaf && n == 2) {
    // One child remains. The page itself is left untouched: the root moves to that child, or
    // the parent is told to point past this page.
    const EntryValue remaining = readEntry(h_, entryAt(h_, read, i == 1 ? 2 : 1));
    if (isRoot) return takeRoot(remaining.child);
    out.kind = i == 1 ? RemoveReport::ChildOnly : RemoveReport::Greatest;
    out.entry = remaining;
    return DBKIT_OK;
  }
  BYTE* data = changingPage(h_, level);
  memmove(entryAt(h_, data, i), entryAt(h_, data, i + 1), (n - i) * h_.entryLength);
  memset(entryAt(h_, data, n), 0, h_.entryLength);
  if (i == n) {
    out.kind = RemoveReport::Greatest;
    out.entry = readEntry(h_, entryAt(h_, data, n - 1));
    out.entry.child = h_.path[level].page;
  }
  setCount(data, pageCount(data) - 1);
  markChanged(h_, level);
  return DBKIT_OK;
}

// Makes `page` the root held by level 1. The levels below level 1 are given up; pages changed
// there are written first (the abandoned ones are never read again, so writing them is harmless).
UINT KeyRemover::takeRoot(DWORD page) {
  for (int level = 2; level <= kMaxLevels; ++level) {
    NdxPathEntry& e = h_.path[level];
    if (!h_.imageMode() && (e.flags & kPageChanged)) {
      UINT r = writePage(h_, level, 2801, 2802);
      if (r != DBKIT_OK) return r;
    }
    e.page = 0;
    e.position = 0;
    e.flags = 0;
    e.imageOffset = 0;
    e.kept = nullptr;
    e.buffer.reset();
  }
  h_.deepest = 1;
  h_.root = page;
  return loadPage(h_, 1, page);
}

}  // namespace
}  // namespace dbkit

using namespace dbkit;

PLT_API UINT DBAKEY(WORD handle, LPCVOID key, LONG recno) {
  NdxHandleRecord* h = nullptr;
  bool locked = false;
  UINT r = beginKeyOperation(handle, &h, &locked);
  if (!h) return r;
  if (r == DBKIT_OK && !key) r = fail(1590, DBKIT_FAILED);
  if (r == DBKIT_OK && recno < 1) r = fail(1601, DBKIT_RANGE);
  if (r == DBKIT_OK) r = writeFilledStore(*h);
  if (r == DBKIT_OK) {
    h->cursor = Cursor::BeforeFirst;
    r = KeyAdder(*h, static_cast<const BYTE*>(key), static_cast<DWORD>(recno)).run();
    if (h->imageMode()) h->imageState = kImageChanged;
  }
  return endKeyOperation(*h, r, locked, true);
}

PLT_API UINT DBRMVKEY(WORD handle, LPCVOID key, LONG recno) {
  NdxHandleRecord* h = nullptr;
  bool locked = false;
  UINT r = beginKeyOperation(handle, &h, &locked);
  if (!h) return r;
  if (r == DBKIT_OK && !key) r = fail(1590, DBKIT_FAILED);
  if (r == DBKIT_OK) r = writeFilledStore(*h);
  if (r == DBKIT_OK) {
    h->cursor = Cursor::BeforeFirst;
    r = KeyRemover(*h, static_cast<const BYTE*>(key), static_cast<DWORD>(recno)).run();
    if (h->imageMode()) h->imageState = kImageChanged;
  }
  h->cursor = Cursor::BeforeFirst;
  h->cursorLevel = 0;
  return endKeyOperation(*h, r, locked, true);
}
