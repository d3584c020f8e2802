// Support of the dBase tests on running forms: a fixture with the date order day-month-year and a
// full stop as separator, a data file of people written by DBKIT, fields read back by DBKIT and
// files read by python3-dbfread.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "dbfread_runner.h"
#include "dbkit.h"
#include "running_test_support.h"

namespace plt::testing {

inline DbfFieldDef fieldDef(const char* name, char type, BYTE width, BYTE decimals = 0) {
  DbfFieldDef def{};
  lstrcpyn(def.name, name, sizeof def.name);
  def.type = type;
  def.length = width;
  def.decimals = decimals;
  return def;
}

// Runs python3 with dbfread on the lines of `loop`, once per record `r` of the host file (a memo
// field without its memo file reads as None).
inline std::string readWithDbfread(const std::string& file, const std::string& loop, bool* ok) {
  return peltra_testing::runDbfread(file, "load=True, encoding='cp850', ignore_missing_memofile=True", loop, ok);
}

class DbaseFormTest : public RunningFormTest {
 protected:
  void SetUp() override {
    RunningFormTest::SetUp();
    savedIntl_ = task().intl;
    task().intl.bytes[intl_field::kDateOrder] = 1;  // day-month-year
    task().intl.bytes[intl_field::kDateSeparator] = '.';
  }
  // The task's settings outlive the test: later tests of the process see the dates as before.
  void TearDown() override {
    task().intl = savedIntl_;
    RunningFormTest::TearDown();
  }

  // R:\PEOPLE.DBF: NAME C10, BORN D8, AMOUNT N5.2, NOTE M10 and the records below; those marked
  // deleted are tagged for deletion.
  void writePeople(const std::vector<std::pair<const char*, bool>>& names) {
    DbfFieldDef fields[] = {fieldDef("NAME", 'C', 10), fieldDef("BORN", 'D', 8), fieldDef("AMOUNT", 'N', 5, 2),
                            fieldDef("NOTE", 'M', 10)};
    ASSERT_EQ(DBFINIT(), 0u);
    ASSERT_EQ(DBFCREAT(dosPath("PEOPLE.DBF").c_str(), 4, fields), 0u);
    WORD dbf = 0;
    ASSERT_EQ(DBFOPEN(dosPath("PEOPLE.DBF").c_str(), 0, &dbf), 0u);
    LONG recno = 0;
    for (const auto& [name, deleted] : names) {
      char record[33];
      DBFSTRCPY(record, 'l', 10, name);
      DBFSTRCPY(record + 10, 'l', 8, "19930301");
      ASSERT_EQ(DBATOFLD("12.5", 5, 2, record + 18), 0u);
      DBFSTRCPY(record + 23, 'l', 10, "");
      ASSERT_EQ(DBPUTR(dbf, DBKIT_APPEND, record), 0u);
      ++recno;
      if (deleted) {
        ASSERT_EQ(DBDELETE(dbf, recno), 0u);
      }
    }
    ASSERT_EQ(DBFCLOSE(dbf), 0u);
  }

  // R:\DATES.DBF: NAME C10 and BORN D8, one record per pair of name and date (YYYYMMDD or blanks).
  void writeDates(const std::vector<std::pair<const char*, const char*>>& records) {
    DbfFieldDef fields[] = {fieldDef("NAME", 'C', 10), fieldDef("BORN", 'D', 8)};
    ASSERT_EQ(DBFINIT(), 0u);
    ASSERT_EQ(DBFCREAT(dosPath("DATES.DBF").c_str(), 2, fields), 0u);
    WORD dbf = 0;
    ASSERT_EQ(DBFOPEN(dosPath("DATES.DBF").c_str(), 0, &dbf), 0u);
    for (const auto& [name, born] : records) {
      char record[19];
      DBFSTRCPY(record, 'l', 10, name);
      DBFSTRCPY(record + 10, 'l', 8, born);
      ASSERT_EQ(DBPUTR(dbf, DBKIT_APPEND, record), 0u);
    }
    ASSERT_EQ(DBFCLOSE(dbf), 0u);
  }

  // The names and dates of R:\DATES.DBF's active records as python3-dbfread reads them, a line each.
  std::string datesRead() {
    bool ok = false;
    std::string out = readWithDbfread(host("DATES.DBF"), "print(r['NAME'], r['BORN'])", &ok);
    return ok ? out : "dbfread failed: " + out;
  }

  std::string host(const std::string& file) const { return (dir_ / file).string(); }

  // `width` bytes at `offset` of record `recno` of the file, read by DBKIT.
  std::string fieldOf(const std::string& file, LONG recno, size_t offset, size_t width) {
    WORD dbf = 0;
    if (DBFINIT() != 0 || DBFOPEN(dosPath(file).c_str(), 0, &dbf) != 0) return "(no file)";
    char record[256] = {};
    BYTE deleted = 0;
    UINT result = DBGETR(dbf, recno, record, &deleted);
    DBFCLOSE(dbf);
    return result == 0 ? std::string(record + offset, width) : "(no record)";
  }

  IntlRecord savedIntl_;
};

// Eight records: 1 and 2 deleted, 7 deleted, 8 the last active one.
inline const std::vector<std::pair<const char*, bool>> kPeople = {
    {"GONE1", true}, {"GONE2", true}, {"SMITH", false}, {"Smith", false},
    {"JONES", false}, {"BROWN", false}, {"GREEN", true}, {"WHITE", false}};

}  // namespace plt::testing
