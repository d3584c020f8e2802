// NDX files against independent readers from Debian: index_dump (libdbd-xbase-perl) and Free
// Pascal's TDbf (fp-units-db, through a small program built here) read DBKIT's indexes in the same
// order; DBKIT walks and searches an index that TDbf builds over a DBKIT file, and the indexes
// that other programs made (the shared fixtures).
#include <algorithm>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include "ndx_test_support.h"

using namespace dbkit_test;

namespace {

const char* kWalkProgram = R"(program walk;
{$mode objfpc}{$H+}
uses SysUtils, db, dbf;
var t: TDbf;
begin
  t := TDbf.Create(nil);
  t.FilePathFull := ParamStr(1);
  t.TableName := ParamStr(2);
  if ParamStr(4) = 'build' then t.Exclusive := True else t.ReadOnly := True;
  t.Open;
  if ParamStr(4) = 'build' then
  begin
    t.AddIndex(ParamStr(3), ParamStr(5), []);
    t.Close;
    t.Open;
  end;
  t.OpenIndexFile(ParamStr(3));
  t.IndexName := ParamStr(3);
  t.First;
  while not t.EOF do
  begin
    writeln(t.PhysicalRecNo);
    t.Next;
  end;
  t.Close;
  t.Free;
end.
)";

class DbkitNdxOracleTest : public DbkitTest {
 protected:
  // NAMES.DBF with one character field of `width` and the given names, and an index NAMES.NDX
  // over it built by DBKIT. Answers the record numbers in key order.
  std::vector<LONG> writeNamesAndIndex(const std::vector<std::string>& names, UINT width) {
    DbfFieldDef f[] = {field("NAME", 'C', static_cast<int>(width))};
    EXPECT_EQ(DBFCREAT(dos("NAMES.DBF").c_str(), 1, f), 0u);
    EXPECT_EQ(DBICREAT(dos("NAMES.NDX").c_str(), "NAME", width, 'C'), 0u);
    WORD dbf = 0, ndx = 0;
    EXPECT_EQ(DBFOPEN(dos("NAMES.DBF").c_str(), 0, &dbf), 0u);
    EXPECT_EQ(DBIOPEN(dos("NAMES.NDX").c_str(), 0, &ndx), 0u);
    std::vector<std::pair<std::string, LONG>> sorted;
    for (size_t i = 0; i < names.size(); ++i) {
      std::string k = padded(names[i], width);
      EXPECT_EQ(DBPUTR(dbf, DBKIT_APPEND, k.c_str()), 0u);
      EXPECT_EQ(DBAKEY(ndx, k.data(), static_cast<LONG>(i + 1)), 0u);
      sorted.push_back({k, static_cast<LONG>(i + 1)});
    }
    EXPECT_EQ(DBICLOSE(ndx), 0u);
    EXPECT_EQ(DBFCLOSE(dbf), 0u);
    std::sort(sorted.begin(), sorted.end());
    std::vector<LONG> order;
    for (auto& s : sorted) order.push_back(s.second);
    return order;
  }
  static std::vector<LONG> numbers(const std::string& text, bool lastWordOnly) {
    std::vector<LONG> out;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
      if (line.empty() || line.rfind("Total", 0) == 0) continue;  // index_dump's closing count
      size_t at = lastWordOnly ? line.find_last_of(' ') : std::string::npos;
      out.push_back(std::stol(at == std::string::npos ? line : line.substr(at + 1)));
    }
    return out;
  }
  std::vector<LONG> dbkitWalk(const std::string& name, size_t keyLength) {
    WORD ndx = 0;
    EXPECT_EQ(DBIOPEN(dos(name).c_str(), 0, &ndx), 0u);
    std::vector<LONG> walked;
    std::string k(keyLength, '\0');
    LONG recno;
    while (DBNKEY(ndx, k.data(), &recno) == 0) walked.push_back(recno);
    EXPECT_EQ(DBICLOSE(ndx), 0u);
    return walked;
  }
  // Builds the TDbf walker in the test directory; false when fpc or TDbf is missing.
  bool buildWalker() {
    if (!haveCommand("fpc")) return false;
    std::ofstream(host("walk.pas")) << kWalkProgram;
    bool ok = false;
    run("cd '" + dir_ + "' && fpc -O1 walk.pas >fpc.log 2>&1", &ok);
    return ok;
  }
  std::vector<LONG> tdbfWalk(const std::string& dbf, const std::string& ndx, const std::string& extra = "") {
    bool ok = false;
    std::string out = run("timeout 60 '" + host("walk") + "' '" + dir_ + "/' " + dbf + " " + ndx + " " + extra, &ok);
    EXPECT_TRUE(ok) << out;
    return numbers(out, false);
  }
};

std::vector<std::string> randomNames(size_t count, size_t length, bool unique, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<std::string> names;
  std::set<std::string> seen;
  while (names.size() < count) {
    std::string s(1 + rng() % length, ' ');
    for (char& c : s) c = static_cast<char>('A' + rng() % (unique ? 26 : 3));
    if (unique && !seen.insert(s).second) continue;
    names.push_back(s);
  }
  return names;
}

// Among equal keys the walk follows the tree, so index_dump is compared with DBKIT's own walk,
// which is checked against the sorted keys.
TEST_F(DbkitNdxOracleTest, IndexDumpReadsOurIndexesInOrder) {
  if (!haveCommand("index_dump")) GTEST_SKIP() << "libdbd-xbase-perl is not installed";
  for (UINT width : {5u, 8u, 13u, 100u}) {
    auto names = randomNames(700, std::min<UINT>(width, 6), false, width);
    auto order = writeNamesAndIndex(names, width);
    std::vector<LONG> walked = dbkitWalk("NAMES.NDX", width);
    std::vector<LONG> sortedWalk = walked, sortedOrder = order;
    std::sort(sortedWalk.begin(), sortedWalk.end());
    std::sort(sortedOrder.begin(), sortedOrder.end());
    ASSERT_EQ(sortedWalk, sortedOrder);
    for (size_t i = 1; i < walked.size(); ++i) {
      ASSERT_LE(padded(names[walked[i - 1] - 1], width), padded(names[walked[i] - 1], width));
    }
    bool ok = false;
    std::string out = run("index_dump --type=char '" + host("NAMES.NDX") + "' NAME 2>&1", &ok);
    ASSERT_TRUE(ok) << out;
    EXPECT_EQ(numbers(out, true), walked) << "key length " << width;
  }
  // Numeric keys.
  ASSERT_EQ(DBICREAT(dos("NUM.NDX").c_str(), "QTY", 8, 'N'), 0u);
  WORD ndx = 0;
  ASSERT_EQ(DBIOPEN(dos("NUM.NDX").c_str(), 0, &ndx), 0u);
  std::vector<std::pair<double, LONG>> values;
  for (LONG i = 1; i <= 500; ++i) {
    double v = static_cast<double>((i * 7919) % 2003 - 1000) / 8;
    ASSERT_EQ(DBAKEY(ndx, doubleKey(v).data(), i), 0u);
    values.push_back({v, i});
  }
  ASSERT_EQ(DBICLOSE(ndx), 0u);
  std::sort(values.begin(), values.end());
  bool ok = false;
  std::string out = run("index_dump --type=num '" + host("NUM.NDX") + "' QTY 2>&1", &ok);
  ASSERT_TRUE(ok) << out;
  std::vector<LONG> expected;
  for (auto& v : values) expected.push_back(v.second);
  EXPECT_EQ(numbers(out, true), expected);
}

// TDbf keeps marks of its own in the reserved bytes 8-11 of an index header and misreads indexes
// without them, a real dBase index among them (the fixture NDX-CHAR loops). The walk therefore
// reads a copy of DBKIT's index carrying the four bytes that TDbf writes into an index it builds
// over the same table; every other byte is DBKIT's.
TEST_F(DbkitNdxOracleTest, TdbfWalksOurIndexes) {
  if (!buildWalker()) GTEST_SKIP() << "fpc or fp-units-db is not installed";
  for (UINT width : {5u, 8u, 13u}) {
    auto names = randomNames(400, width, true, 100 + width);
    auto order = writeNamesAndIndex(names, width);
    std::filesystem::remove(host("BUILT.NDX"));
    EXPECT_EQ(tdbfWalk("NAMES.DBF", "BUILT.NDX", "build NAME"), order) << "key length " << width;
    auto ours = bytes("NAMES.NDX");
    auto built = bytes("BUILT.NDX");
    ASSERT_GE(built.size(), 12u);
    std::copy(built.begin() + 8, built.begin() + 12, ours.begin() + 8);
    writeBytes("TDBF.NDX", ours);
    EXPECT_EQ(tdbfWalk("NAMES.DBF", "TDBF.NDX"), order) << "key length " << width;
  }
}

TEST_F(DbkitNdxOracleTest, WalksAndSearchesAnIndexTdbfBuilt) {
  if (!buildWalker()) GTEST_SKIP() << "fpc or fp-units-db is not installed";
  auto names = randomNames(500, 9, false, 77);
  auto order = writeNamesAndIndex(names, 9);
  std::vector<LONG> tdbfOrder = tdbfWalk("NAMES.DBF", "BUILT.NDX", "build NAME");
  ASSERT_EQ(tdbfOrder.size(), names.size());
  WORD dbf = 0, ndx = 0;
  ASSERT_EQ(DBFOPEN(dos("NAMES.DBF").c_str(), 0, &dbf), 0u);
  ASSERT_EQ(DBIOPEN(dos("BUILT.NDX").c_str(), 0, &ndx), 0u);
  std::vector<LONG> walked;
  std::vector<std::string> keys;
  char rec[9];
  BYTE deleted;
  ASSERT_EQ(DBREWIND(ndx), 0u);
  char k[9];
  LONG recno;
  while (DBNKEY(ndx, k, &recno) == 0) {
    walked.push_back(recno);
    keys.push_back(std::string(k, 9));
  }
  EXPECT_EQ(walked, tdbfOrder);
  EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
  for (size_t i = 0; i < names.size(); i += 7) {
    std::string key = padded(names[i], 9);
    ASSERT_EQ(DBGETRK(dbf, ndx, key.data(), rec, &deleted), 0u) << names[i];
    EXPECT_EQ(std::string(rec, 9), key);
  }
  EXPECT_EQ(DBTKEY(ndx, padded("ZZZZ", 9).data(), &recno), 9u);
  ASSERT_EQ(DBICLOSE(ndx), 0u);
  ASSERT_EQ(DBFCLOSE(dbf), 0u);
}

TEST_F(DbkitNdxOracleTest, ReadsTheFixtureIndexes) {
  std::string dir = fixturesDir();
  if (dir.empty() || !std::filesystem::exists(dir)) GTEST_SKIP() << "no fixtures";
  ASSERT_EQ(DosMapDrive('F', dir.c_str()), 0u);
  struct Fixture {
    const char* ndx;
    const char* file;
    const char* type;
    bool numeric;
  } fixtures[] = {{"NDX-CHAR.NDX", "ndx-char.ndx", "char", false},
                  {"NDX-DATE.NDX", "ndx-date.ndx", "date", true},
                  {"NDX-NUM.NDX", "ndx-num.ndx", "num", true}};
  for (const Fixture& f : fixtures) {
    WORD h = 0;
    ASSERT_EQ(DBIOPEN((std::string("F:\\") + f.ndx).c_str(), DBKIT_OPEN_READ_ONLY, &h), 0u) << f.ndx << " " << DBGETERRCODE();
    char type;
    char expression[351];
    WORD length;
    BYTE keyLength;
    ASSERT_EQ(DBKEXPR(h, &type, expression, &length, &keyLength), 0u);
    EXPECT_EQ(type, f.numeric ? 'N' : 'C');
    std::vector<LONG> walked;
    std::vector<NdxEntry> entries;
    std::string k(keyLength, '\0');
    LONG recno;
    while (DBNKEY(h, k.data(), &recno) == 0) {
      walked.push_back(recno);
      entries.push_back({k, static_cast<uint32_t>(recno)});
    }
    EXPECT_GT(walked.size(), 10u) << f.ndx;
    for (size_t i = 1; i < entries.size(); ++i) {
      NdxEntry a{entries[i - 1].key, 0}, b{entries[i].key, 0};
      EXPECT_LE(compareNdx(a, b, f.numeric), 0) << f.ndx << " " << i;
    }
    // Every stored key is found again.
    for (const NdxEntry& e : entries) {
      LONG found = 0;
      ASSERT_EQ(DBTKEY(h, e.key.data(), &found), 0u) << f.ndx;
    }
    if (std::string(f.type) == "date") {
      char text[128] = {0, 'D'};
      ASSERT_EQ(DBKEYTOA(entries.front().key.data(), text), 0u);
      EXPECT_EQ(strlen(text), 8u);
    }
    if (haveCommand("index_dump")) {
      bool ok = false;
      std::string out =
          run(std::string("index_dump --type=") + f.type + " '" + dir + "/" + f.file + "' TAG 2>&1", &ok);
      if (ok) EXPECT_EQ(numbers(out, true), walked) << f.ndx;
    }
    EXPECT_EQ(DBICLOSE(h), 0u);
  }
  DosMapDrive('F', nullptr);
}

}  // namespace
