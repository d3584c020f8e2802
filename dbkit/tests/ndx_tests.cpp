// NDX indexes: creation bytes, refused headers, splits and root splits, removal down to the
// empty root, search results, cursor moves, records by key, the memory image, and shared indexes.
#include <functional>

#include "ndx_test_support.h"

using namespace dbkit_test;

namespace {

// Base of the tests below. createIndex makes and opens an index, and walk reads the finished file
// through NdxChecker without DBKIT.
class DbkitNdxTest : public DbkitTest {
 protected:
  // EXPECT is used because an ASSERT cannot return from a function with a result. If the open
  // fails the test goes on with whatever handle DBIOPEN left, and its next calls report it.
  WORD createIndex(const std::string& name, UINT length, char type, UINT mode = 0) {
    EXPECT_EQ(DBICREAT(dos(name).c_str(), "NAME", length, static_cast<UINT>(type)), 0u);
    WORD h = 0;
    EXPECT_EQ(DBIOPEN(dos(name).c_str(), mode, &h), 0u);
    return h;
  }
  static std::string key(const std::string& text, size_t length) { return padded(text, length); }
  // Reads the file and not the handle, so an exclusive index must be flushed or closed first. An
  // unsound tree gives a failure and an empty list.
  std::vector<NdxEntry> walk(const std::string& name) {
    auto file = bytes(name);
    NdxChecker checker(file);
    std::vector<NdxEntry> entries;
    std::string problem = checker.check(&entries);
    EXPECT_EQ(problem, "");
    return entries;
  }
};

TEST_F(DbkitNdxTest, CreatesTheHeaderByteForByte) {
  // The lower-case type is accepted and gives the same header as 'C', whose key type byte is 0.
  ASSERT_EQ(DBICREAT(dos("C.NDX").c_str(), "NAME", 20, 'c'), 0u);
  auto b = bytes("C.NDX");
  ASSERT_EQ(b.size(), 1024u);
  std::vector<uint8_t> expected(1024, 0);
  expected[0] = 1;
  expected[4] = 2;
  expected[12] = 20;
  // An entry is 8 bytes of child page and record number plus the key, here 28. A page has 512 - 4
  // = 508 bytes for entries, and 508 / 28 gives 18.
  expected[14] = 18;
  expected[18] = 28;
  memcpy(&expected[24], "NAME", 4);
  EXPECT_EQ(b, expected);
  ASSERT_EQ(DBICREAT(dos("N.NDX").c_str(), "QTY", 30, 'N'), 0u);
  b = bytes("N.NDX");
  // The length of 30 is ignored for numeric keys, which are 8 bytes: entries of 16, and 508 / 16
  // gives 31 to a page.
  EXPECT_EQ(b[12], 8);
  EXPECT_EQ(b[14], 31);
  EXPECT_EQ(b[16], 1);
  EXPECT_EQ(b[18], 16);
  ASSERT_EQ(DBICREAT(dos("W.NDX").c_str(), "W", 100, 'C'), 0u);
  EXPECT_EQ(bytes("W.NDX")[14], 4);
}

TEST_F(DbkitNdxTest, RefusedCreatesAndHeaders) {
  struct Case {
    const char* what;
    // The call is wrapped so that it runs in the loop, just before DBGETERRCODE is read. Made
    // while the table is built, the calls would leave one detail code for all the rows.
    std::function<UINT()> call;
    UINT result, detail;
  } cases[] = {
      {"type X", [&] { return DBICREAT(dos("X.NDX").c_str(), "E", 10, 'X'); }, 1, 1301},
      {"length 0", [&] { return DBICREAT(dos("X.NDX").c_str(), "E", 0, 'C'); }, 1, 1302},
      {"length 101", [&] { return DBICREAT(dos("X.NDX").c_str(), "E", 101, 'C'); }, 1, 1302},
      {"empty expression", [&] { return DBICREAT(dos("X.NDX").c_str(), "", 10, 'C'); }, 6, 1304},
      {"450 characters", [&] { return DBICREAT(dos("X.NDX").c_str(), std::string(450, 'E').c_str(), 10, 'C'); }, 6, 1304},
      {"no directory", [&] { return DBICREAT("T:\\NO\\X.NDX", "E", 10, 'C'); }, 1, 1305},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.call(), c.result) << c.what;
    EXPECT_EQ(DBGETERRCODE(), c.detail) << c.what;
  }
  // The greatest length accepted, one below the 450 refused above. Its header is the sound one
  // that the next cases damage.
  EXPECT_EQ(DBICREAT(dos("OK.NDX").c_str(), std::string(449, 'E').c_str(), 10, 'C'), 0u);
  auto good = bytes("OK.NDX");
  struct Header {
    const char* what;
    size_t at;
    uint8_t value;
    UINT detail;
  } headers[] = {
      {"key type 2", 16, 2, 1405},       {"key length 0", 12, 0, 1407},  {"entry length short", 18, 10, 1407},
      {"keys per page too many", 14, 40, 1407}, {"root 0", 0, 0, 1407}, {"root past next free", 0, 9, 1407},
      {"next free past the file's pages", 5, 1, 1407},
  };
  // One byte of a sound header changes at a time, so the refusal comes from that field. For
  // example, 1 in byte 5 makes the next free page 2 + 256 = 258, while the file has two pages.
  for (const Header& h : headers) {
    auto b = good;
    b[h.at] = h.value;
    writeBytes("BAD.NDX", b);
    // Starts at a value other than 0 to show that a failed open clears the handle.
    WORD handle = 5;
    EXPECT_EQ(DBIOPEN(dos("BAD.NDX").c_str(), 0, &handle), 5u) << h.what;
    EXPECT_EQ(DBGETERRCODE(), h.detail) << h.what;
    EXPECT_EQ(handle, 0) << h.what;
  }
  // 300 bytes are less than the 512 of a header page. This answers 1, unlike the 5 for a whole
  // header with bad values.
  writeBytes("BAD.NDX", std::vector<uint8_t>(good.begin(), good.begin() + 300));
  WORD handle = 0;
  EXPECT_EQ(DBIOPEN(dos("BAD.NDX").c_str(), 0, &handle), 1u);
  EXPECT_EQ(DBGETERRCODE(), 1404u);
}

// Keys of 100 bytes make entries of 108, four to a page. The fifth key leaves A and B on page 1,
// puts C, D and E on page 2 and makes page 3 the new root.
TEST_F(DbkitNdxTest, FifthKeySplitsTheRoot) {
  WORD h = createIndex("S.NDX", 100, 'C');
  const char* names[] = {"A", "B", "C", "D"};
  for (int i = 0; i < 4; ++i) ASSERT_EQ(DBAKEY(h, key(names[i], 100).data(), i + 1), 0u);
  ASSERT_EQ(DBAKEY(h, key("E", 100).data(), 5), 0u);
  // An exclusive handle keeps its changed pages in memory, so the bytes are read after a flush.
  ASSERT_EQ(DBIFLSH(h), 0u);
  auto b = bytes("S.NDX");
  EXPECT_EQ(le32(b, 0), 3u);
  EXPECT_EQ(le32(b, 4), 4u);
  // Entries count from 1 and start after the 4-byte count: child page at 0, record at 4, key at 8.
  // Entry 2 of page 3 thus has its key at 1536 + 4 + 108 + 8 = 1656.
  auto entryKey = [&](uint32_t page, int i) { return char(b[page * 512 + 4 + (i - 1) * 108 + 8]); };
  auto entryChild = [&](uint32_t page, int i) { return le32(b, page * 512 + 4 + (i - 1) * 108); };
  EXPECT_EQ(le32(b, 512), 2u);
  EXPECT_EQ(entryKey(1, 1), 'A');
  EXPECT_EQ(entryKey(1, 2), 'B');
  EXPECT_EQ(le32(b, 1024), 3u);
  EXPECT_EQ(entryKey(2, 3), 'E');
  // An interior page counts one less than its children: two children give 1. The last child's key
  // is written all the same, as the check for 'E' shows, but the count leaves it out.
  EXPECT_EQ(le32(b, 1536), 1u);
  EXPECT_EQ(entryChild(3, 1), 1u);
  EXPECT_EQ(entryKey(3, 1), 'B');
  EXPECT_EQ(entryChild(3, 2), 2u);
  EXPECT_EQ(entryKey(3, 2), 'E');
  char current[100];
  LONG recno = 0;
  // The cursor follows the new key to the page it moved to in the split.
  ASSERT_EQ(DBCKEY(h, current, &recno), 0u);
  EXPECT_EQ(current[0], 'E');
  EXPECT_EQ(recno, 5);
  ASSERT_EQ(DBICLOSE(h), 0u);
}

TEST_F(DbkitNdxTest, OddFullLeafSplitsByPosition) {
  // 31 numeric keys per page; a full leaf gets its 32nd key at position 17 or 16.
  for (int position : {17, 16}) {
    WORD h = createIndex("P.NDX", 8, 'N');
    for (int i = 1; i <= 31; ++i) {
      // Leaves a gap at `position`: for 17 the keys are 1 to 16 and 18 to 32. The leaf is exactly
      // full, and the key added next falls into the gap.
      double v = i < position ? i : i + 1;
      ASSERT_EQ(DBAKEY(h, doubleKey(v).data(), i), 0u);
    }
    ASSERT_EQ(DBAKEY(h, doubleKey(position).data(), 99), 0u);
    ASSERT_EQ(DBICLOSE(h), 0u);
    auto b = bytes("P.NDX");
    // In both cases the new key comes first on the right page. Position 17 leaves 1 to 16 on the
    // left and 17 to 32 on the right, 16 each; position 16 leaves 15 and 17.
    EXPECT_EQ(le32(b, 512), position == 17 ? 16u : 15u) << position;
    EXPECT_EQ(le32(b, 1024), position == 17 ? 16u : 17u) << position;
    EXPECT_EQ(walk("P.NDX").size(), 32u);
  }
}

TEST_F(DbkitNdxTest, SearchAndMoveResults) {
  WORD h = createIndex("K.NDX", 6, 'C');
  char k[6];
  LONG recno = 0;
  // On an index without keys a search, a move and a removal all answer 7, and the detail code
  // tells which call it was.
  EXPECT_EQ(DBTKEY(h, key("X", 6).data(), &recno), 7u);
  EXPECT_EQ(DBGETERRCODE(), 2601u);
  EXPECT_EQ(DBNKEY(h, k, &recno), 7u);
  EXPECT_EQ(DBRMVKEY(h, key("X", 6).data(), 1), 7u);
  EXPECT_EQ(DBGETERRCODE(), 1701u);
  const char* words[] = {"DANIEL", "EDWARD", "K", "K", "K", "ZED"};
  const LONG recs[] = {1, 2, 9, 3, 5, 4};
  for (int i = 0; i < 6; ++i) ASSERT_EQ(DBAKEY(h, key(words[i], 6).data(), recs[i]), 0u);
  ASSERT_EQ(DBAKEY(h, key("K", 6).data(), 5), 0u);  // present already: nothing changes
  EXPECT_EQ(DBAKEY(h, key("K", 6).data(), 0), 3u);
  EXPECT_EQ(DBGETERRCODE(), 1601u);
  // A missing key answers 8 and stops at the next greater one: EDWARD, record 2, for DEXTER. Past
  // the greatest key the answer is 9, and a step back gives ZED.
  EXPECT_EQ(DBTKEY(h, key("DEXTER", 6).data(), &recno), 8u);
  EXPECT_EQ(recno, 2);
  EXPECT_EQ(DBTKEY(h, key("ZZZ", 6).data(), &recno), 9u);
  ASSERT_EQ(DBPKEY(h, k, &recno), 0u);
  EXPECT_EQ(std::string(k, 6), key("ZED", 6));
  // Equal keys: a fresh search gives the first; a search from (K, 5) keeps to record 5.
  ASSERT_EQ(DBTKEY(h, key("K", 6).data(), &recno), 0u);
  EXPECT_EQ(recno, 3);
  ASSERT_EQ(DBNKEY(h, k, &recno), 0u);
  EXPECT_EQ(recno, 5);
  // The search reports the first record, 3, though the cursor stays on record 5: DBCKEY confirms
  // it, and the next move gives 9. Code that searches again in the middle of equal keys depends on
  // this.
  ASSERT_EQ(DBTKEY(h, key("K", 6).data(), &recno), 0u);
  EXPECT_EQ(recno, 3);
  ASSERT_EQ(DBCKEY(h, k, &recno), 0u);
  EXPECT_EQ(recno, 5);
  ASSERT_EQ(DBNKEY(h, k, &recno), 0u);
  EXPECT_EQ(recno, 9);
  // Ends of the index.
  ASSERT_EQ(DBREWIND(h), 0u);
  EXPECT_EQ(DBCKEY(h, k, &recno), 11u);
  EXPECT_EQ(DBPKEY(h, k, &recno), 11u);
  EXPECT_EQ(DBGETERRCODE(), 1810u);
  ASSERT_EQ(DBNKEY(h, k, &recno), 0u);
  EXPECT_EQ(std::string(k, 6), key("DANIEL", 6));
  ASSERT_EQ(DBFWD(h), 0u);
  EXPECT_EQ(DBCKEY(h, k, &recno), 9u);
  ASSERT_EQ(DBPKEY(h, k, &recno), 0u);
  EXPECT_EQ(recno, 4);
  EXPECT_EQ(DBNKEY(h, k, &recno), 9u);
  EXPECT_EQ(DBGETERRCODE(), 2010u);
  ASSERT_EQ(DBPKEY(h, k, &recno), 0u);
  EXPECT_EQ(recno, 4);
  // Removal leaves the cursor before the first key.
  ASSERT_EQ(DBRMVKEY(h, key("K", 6).data(), 5), 0u);
  EXPECT_EQ(DBCKEY(h, k, &recno), 11u);
  // The key K still has records 3 and 9, but not the pair with 5. The detail differs from the 1701
  // of an empty index.
  EXPECT_EQ(DBRMVKEY(h, key("K", 6).data(), 5), 7u);
  EXPECT_EQ(DBGETERRCODE(), 1702u);
  char type;
  char expression[351];
  WORD length;
  BYTE keyLength;
  ASSERT_EQ(DBKEXPR(h, &type, expression, &length, &keyLength), 0u);
  EXPECT_EQ(type, 'C');
  EXPECT_STREQ(expression, "NAME");
  EXPECT_EQ(length, 4);
  EXPECT_EQ(keyLength, 6);
  ASSERT_EQ(DBICLOSE(h), 0u);
  // A closed handle is refused, not closed twice.
  EXPECT_EQ(DBICLOSE(h), 1u);
  EXPECT_EQ(DBGETERRCODE(), 1590u);
}

TEST_F(DbkitNdxTest, RemovingEveryKeyLeavesTheEmptyRoot) {
  WORD h = createIndex("E.NDX", 100, 'C');
  // Four-digit texts sort like their numbers. Forty keys at four to a page need at least ten
  // leaves, more than one root can point to, so the tree has three levels or more.
  for (int i = 0; i < 40; ++i) ASSERT_EQ(DBAKEY(h, key(std::to_string(1000 + i), 100).data(), i + 1), 0u);
  // Removing from the greatest key down empties the rightmost leaf again and again, so its parents
  // must shrink and the root must come back to page 1.
  for (int i = 39; i >= 0; --i) ASSERT_EQ(DBRMVKEY(h, key(std::to_string(1000 + i), 100).data(), i + 1), 0u) << i;
  ASSERT_EQ(DBICLOSE(h), 0u);
  auto b = bytes("E.NDX");
  EXPECT_EQ(le32(b, 0), 1u);
  EXPECT_EQ(le32(b, 4), 2u);
  EXPECT_EQ(le32(b, 512), 0u);
  EXPECT_GT(b.size(), 1024u);  // the file keeps its length
  DWORD size = 0;
  ASSERT_EQ(DBIOPEN(dos("E.NDX").c_str(), 0, &h), 0u);
  ASSERT_EQ(DBNDXSIZ(h, &size), 0u);
  // DBNDXSIZ counts the pages in use, 2 * 512, not the length of the file.
  EXPECT_EQ(size, 1024u);
  ASSERT_EQ(DBICLOSE(h), 0u);
}

TEST_F(DbkitNdxTest, RecordsByKey) {
  DbfFieldDef f[] = {field("NAME", 'C', 8)};
  ASSERT_EQ(DBFCREAT(dos("R.DBF").c_str(), 1, f), 0u);
  WORD dbf = 0;
  ASSERT_EQ(DBFOPEN(dos("R.DBF").c_str(), 0, &dbf), 0u);
  WORD ndx = createIndex("R.NDX", 8, 'C');
  for (const char* name : {"PEAR", "APPLE", "FIG"}) {
    // A key that is absent appends a record and adds the key with its number: PEAR gets 1, APPLE
    // 2, FIG 3.
    ASSERT_EQ(DBPUTRK(dbf, ndx, key(name, 8).data(), key(name, 8).c_str()), 0u);
  }
  ASSERT_EQ(DBPUTRK(dbf, ndx, key("FIG", 8).data(), key("FIG2", 8).c_str()), 0u);  // rewrites record 3
  DWORD count = 0;
  DBSIZE(dbf, &count);
  EXPECT_EQ(count, 3u);
  char rec[8];
  BYTE deleted;
  ASSERT_EQ(DBGETRK(dbf, ndx, key("FIG", 8).data(), rec, &deleted), 0u);
  EXPECT_EQ(std::string(rec, 8), key("FIG2", 8));
  EXPECT_EQ(DBGETRK(dbf, ndx, key("KIWI", 8).data(), rec, &deleted), 7u);
  ASSERT_EQ(DBREWIND(ndx), 0u);
  std::string order;
  while (DBGETNR(dbf, ndx, rec, &deleted) == 0) order += std::string(rec, 4);
  EXPECT_EQ(order, "APPLFIG2PEAR");
  ASSERT_EQ(DBFWD(ndx), 0u);
  order.clear();
  while (DBGETPR(dbf, ndx, rec, &deleted) == 0) order += std::string(rec, 4);
  EXPECT_EQ(order, "PEARFIG2APPL");
  // A key whose record 44 is not in the table: the search succeeds but the read answers 10, unlike
  // the 7 for a missing key.
  ASSERT_EQ(DBAKEY(ndx, key("GHOST", 8).data(), 44), 0u);
  EXPECT_EQ(DBGETRK(dbf, ndx, key("GHOST", 8).data(), rec, &deleted), 10u);
  EXPECT_EQ(DBGETRK(99, ndx, key("GHOST", 8).data(), rec, &deleted), 1u);
  EXPECT_EQ(DBGETERRCODE(), 2201u);
  EXPECT_EQ(DBGETNR(dbf, 99, rec, &deleted), 1u);
  EXPECT_EQ(DBGETERRCODE(), 2302u);
  ASSERT_EQ(DBICLOSE(ndx), 0u);
  ASSERT_EQ(DBFCLOSE(dbf), 0u);
}

TEST_F(DbkitNdxTest, MemoryImage) {
  WORD h = createIndex("I.NDX", 100, 'C');
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 1500);
  // An image must hold at least the header and one page, 1024 bytes.
  EXPECT_EQ(DBNDXBUF(h, 1000, block), 1u);
  EXPECT_EQ(DBGETERRCODE(), 912u);
  ASSERT_EQ(DBAKEY(h, key("0", 100).data(), 9), 0u);  // changed in page mode, not yet written
  // Cut down to whole pages, the block holds just the header and the root. The change waiting in
  // page mode is not lost: key 0 is in the file below.
  ASSERT_EQ(DBNDXBUF(h, 1500, block), 0u);             // counts as 1024
  for (int i = 0; i < 3; ++i) ASSERT_EQ(DBAKEY(h, key(std::string(1, char('A' + i)), 100).data(), i + 1), 0u);
  EXPECT_EQ(le32(bytes("I.NDX"), 512), 1u);  // the image is not written before a flush
  // The fifth key needs new pages the image has no room for: written back and given up.
  EXPECT_EQ(DBAKEY(h, key("D", 100).data(), 4), 13u);
  EXPECT_EQ(DBGETERRCODE(), 1602u);
  ASSERT_EQ(DBAKEY(h, key("E", 100).data(), 5), 0u);  // page mode again
  ASSERT_EQ(DBICLOSE(h), 0u);
  auto entries = walk("I.NDX");
  ASSERT_EQ(entries.size(), 6u);
  EXPECT_EQ(entries[0].key[0], '0');
  EXPECT_EQ(entries[5].key[0], 'E');
  GlobalFree(block);
  h = 0;
  ASSERT_EQ(DBIOPEN(dos("I.NDX").c_str(), DBKIT_OPEN_SHARED, &h), 0u);
  // An image is refused on a shared handle, where every change must reach the file at once.
  EXPECT_EQ(DBNDXBUF(h, 1024, block), 1u);
  EXPECT_EQ(DBGETERRCODE(), 911u);
  ASSERT_EQ(DBICLOSE(h), 0u);
}

TEST_F(DbkitNdxTest, SharedIndexFindsItsCursorAgain) {
  WORD a = createIndex("SH.NDX", 4, 'C', DBKIT_OPEN_SHARED);
  WORD b = 0;
  ASSERT_EQ(DBIOPEN(dos("SH.NDX").c_str(), DBKIT_OPEN_SHARED, &b), 0u);
  for (int i = 0; i < 30; ++i) ASSERT_EQ(DBAKEY(a, key(std::to_string(100 + i), 4).data(), i + 1), 0u);
  char k[4];
  LONG recno = 0;
  // Handle b keeps its own cursor, on 110, while a changes the file. Its next move must find that
  // key again in the changed tree.
  ASSERT_EQ(DBTKEY(b, key("110", 4).data(), &recno), 0u);
  EXPECT_EQ(recno, 11);
  // Another handle adds a key before the cursor: the cursor still moves to the right next key.
  ASSERT_EQ(DBAKEY(a, key("105A", 4).data(), 99), 0u);
  ASSERT_EQ(DBNKEY(b, k, &recno), 0u);
  EXPECT_EQ(std::string(k, 4), key("111", 4));
  // The current key is removed elsewhere: the next move cannot find it again.
  ASSERT_EQ(DBRMVKEY(a, key("111", 4).data(), 12), 0u);
  EXPECT_EQ(DBNKEY(b, k, &recno), 27u);
  // Locking by hand is refused on b, for which DBLKMTD was not called. Handle a is switched to
  // manual first, and then a second lock answers 21.
  EXPECT_EQ(DBLOCKI(b, DB_TLOCK), 1u);
  EXPECT_EQ(DBGETERRCODE(), 8077u);
  EXPECT_EQ(DBLOCKI(b, DB_TEST), 26u);
  ASSERT_EQ(DBLKMTD(1, a, DB_MANLK), 0u);
  ASSERT_EQ(DBLOCKI(a, DB_TLOCK), 0u);
  EXPECT_EQ(DBLOCKI(a, DB_TLOCK), 21u);
  EXPECT_EQ(DBTKEY(b, key("120", 4).data(), &recno), 20u);  // a holds the index
  // The holder of the lock can still change the index, and b sees the new key once the lock is
  // gone.
  ASSERT_EQ(DBAKEY(a, key("999", 4).data(), 77), 0u);
  ASSERT_EQ(DBLOCKI(a, DB_UNLOCK), 0u);
  EXPECT_EQ(DBLOCKI(a, DB_UNLOCK), 25u);
  ASSERT_EQ(DBFWD(b), 0u);
  ASSERT_EQ(DBPKEY(b, k, &recno), 0u);
  EXPECT_EQ(recno, 77);
  EXPECT_EQ(DBICLOSE(a), 0u);
  EXPECT_EQ(DBICLOSE(b), 0u);
  // 30 keys, plus 105A and 999, less 111, make 31.
  EXPECT_EQ(walk("SH.NDX").size(), 31u);
}

TEST_F(DbkitNdxTest, CorruptPagesAreRefused) {
  WORD h = createIndex("B.NDX", 10, 'C');
  // 7919 shares no factor with 1000, so the 200 keys are all different and arrive out of order.
  // They need more than one page, so the root is an interior page and its first child is at offset
  // 4.
  for (int i = 0; i < 200; ++i) ASSERT_EQ(DBAKEY(h, key(std::to_string(i * 7919 % 1000), 10).data(), i + 1), 0u);
  ASSERT_EQ(DBICLOSE(h), 0u);
  auto good = bytes("B.NDX");
  uint32_t root = le32(good, 0);
  struct Case {
    const char* what;
    size_t at;
    uint32_t value;
  } cases[] = {
      {"count beyond the page", root * 512, 200},
      {"child outside the index", root * 512 + 4, 5000},
      {"child pointing at the header", root * 512 + 4, 0x7FFFFFFF},
      {"child pointing back at the root", root * 512 + 4, root},
  };
  for (const Case& c : cases) {
    auto b = good;
    b[c.at] = uint8_t(c.value);
    b[c.at + 1] = uint8_t(c.value >> 8);
    b[c.at + 2] = uint8_t(c.value >> 16);
    b[c.at + 3] = uint8_t(c.value >> 24);
    writeBytes("X.NDX", b);
    // Opening checks the header, which is intact here. The damage shows when the root page is
    // read.
    ASSERT_EQ(DBIOPEN(dos("X.NDX").c_str(), 0, &h), 0u) << c.what;
    char k[10];
    LONG recno;
    UINT r = DBTKEY(h, key("500", 10).data(), &recno);
    // The answer depends on whether the path to 500 passes the damaged entry, so several are
    // accepted. What counts is that the call comes back.
    EXPECT_TRUE(r == 1 || r == 8 || r == 0) << c.what << " " << r;
    // The walk must end by itself. With a child pointing back at the root, a descent without a
    // limit would never reach a leaf.
    while (DBNKEY(h, k, &recno) == 0) {
    }
    // The results are ignored because either change may be refused. The close after them must
    // still succeed.
    DBAKEY(h, key("501", 10).data(), 1);
    DBRMVKEY(h, key("500", 10).data(), 1);
    EXPECT_EQ(DBICLOSE(h), 0u) << c.what;
  }
}

}  // namespace
