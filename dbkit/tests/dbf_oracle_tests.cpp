// DBF and DBT files against independent dBase readers and writers from Debian: python3-dbfread
// and dbf_dump (libdbd-xbase-perl) read what DBKIT writes; DBKIT reads what python3-dbf writes.
#include <cstring>

#include "dbkit_test_support.h"

using namespace dbkit_test;

namespace {

// Writes dBase files with one implementation and reads them with another, so that a mistake shared
// by DBKIT's own writer and reader can't hide. In two tests writePeople produces a table and its
// memo file through DBKIT, then a Python module or a command-line tool dumps them and the printed
// text is compared. The third test goes the other way: a Python script writes the files and DBKIT
// opens them read-only. A test whose outside tool is not installed is skipped. Both files are
// closed before the other side opens them.
class DbkitDbfOracleTest : public DbkitTest {
 protected:
  // PEOPLE.DBF with a memo file: three records, the second tagged for deletion.
  void writePeople() {
    DbfFieldDef f[] = {field("NAME", 'C', 12), field("AGE", 'N', 5, 1), field("BORN", 'D', 8),
                       field("OK", 'L', 1), field("NOTE", 'M', 10)};
    ASSERT_EQ(DBFCREAT(dos("PEOPLE.DBF").c_str(), 5, f), 0u);
    ASSERT_EQ(DBMCREAT(dos("PEOPLE.DBT").c_str()), 0u);
    WORD dbf = 0, dbt = 0;
    ASSERT_EQ(DBFOPEN(dos("PEOPLE.DBF").c_str(), 0, &dbf), 0u);
    ASSERT_EQ(DBMOPEN(dos("PEOPLE.DBT").c_str(), 0, &dbt), 0u);
    struct Person {
      const char *name, *age, *born, *ok, *note;
    } people[] = {{"Ann", "34.5", "19930301", "T", "first memo"},
                  {"Bob", "-2", "20000229", "F", ""},
                  {"Cyd", "0", "19991231", "T", nullptr}};
    // The string must live until the loop below ends, because the person entry keeps only a
    // pointer into it.
    std::string longNote(700, 'm');
    people[2].note = longNote.c_str();
    for (const Person& p : people) {
      // The buffer has neither a deletion flag nor a terminator. NAME starts at 0, AGE at 12, BORN
      // at 17, OK at 25 and NOTE at 26, which gives 36 bytes; changing a width in the field list
      // moves these literal offsets.
      char rec[36];
      DBFSTRCPY(rec, 'L', 12, p.name);
      ASSERT_EQ(DBATOFLD(p.age, 5, 1, rec + 12), 0u);
      DBFSTRCPY(rec + 17, 'L', 8, p.born);
      DBFSTRCPY(rec + 25, 'L', 1, p.ok);
      // The memo goes first, since storing it fills the ten bytes of the NOTE field that the
      // record then carries. Bob's empty text leaves that field blank.
      ASSERT_EQ(DBPUTM(dbt, p.note, rec + 26), 0u);
      ASSERT_EQ(DBPUTR(dbf, DBKIT_APPEND, rec), 0u);
    }
    ASSERT_EQ(DBDELETE(dbf, 2), 0u);
    ASSERT_EQ(DBMCLOSE(dbt), 0u);
    ASSERT_EQ(DBFCLOSE(dbf), 0u);
  }
};

TEST_F(DbkitDbfOracleTest, DbfreadReadsOurFilesWithMemos) {
  if (!havePythonModule("dbfread")) GTEST_SKIP() << "python3-dbfread is not installed";
  writePeople();
  // The script is passed to the shell inside double quotes, so its Python strings use single
  // quotes only.
  std::string script =
      "import dbfread\n"
      "t = dbfread.DBF('" + host("PEOPLE.DBF") + "', load=True, encoding='latin-1')\n"
      "for r in t.deleted: print('deleted', r['NAME'])\n"
      "for r in t.records: print(r['NAME'], r['AGE'], r['BORN'], r['OK'], r['NOTE'][:12], len(r['NOTE']))\n"
      "print([f.name + f.type + str(f.length) for f in t.fields])\n";
  bool ok = false;
  // Error output is merged into the result, so a Python traceback shows up in the failure message.
  std::string out = run("/usr/bin/python3 -c \"" + script + "\" 2>&1", &ok);
  ASSERT_TRUE(ok) << out;
  // At a memo width of 66 the 700 letters get 10 breaks of two bytes, because 700 / 66 is 10 with
  // a rest; the length read back is therefore 720.
  EXPECT_EQ(out,
            "deleted Bob\n"
            "Ann 34.5 1993-03-01 True first memo 10\n"
            "Cyd 0.0 1999-12-31 True mmmmmmmmmmmm " + std::to_string(700 + 2 * 10) + "\n"
            "['NAMEC12', 'AGEN5', 'BORND8', 'OKL1', 'NOTEM10']\n");
}

TEST_F(DbkitDbfOracleTest, DbfDumpReadsOurFiles) {
  if (!haveCommand("dbf_dump")) GTEST_SKIP() << "libdbd-xbase-perl is not installed";
  writePeople();
  bool ok = false;
  std::string out = run("dbf_dump --fs '|' '" + host("PEOPLE.DBF") + "' 2>&1", &ok);
  ASSERT_TRUE(ok) << out;
  // The deleted record is not dumped; the long memo keeps its stored line breaks.
  EXPECT_EQ(out.find("Bob"), std::string::npos) << out;
  EXPECT_EQ(out.find("Ann|34.5|19930301|1|first memo\n"), 0u) << out;
  // The first stored line is 66 letters, ended by the soft break 0x8D 0x0A, which the tool passes
  // through unchanged.
  size_t cyd = out.find("Cyd|0|19991231|1|" + std::string(66, 'm') + "\x8D\n");
  EXPECT_NE(cyd, std::string::npos) << out;
}

TEST_F(DbkitDbfOracleTest, ReadsFilesWrittenByPythonDbf) {
  if (!havePythonModule("dbf")) GTEST_SKIP() << "python3-dbf is not installed";
  std::string script =
      "import dbf, datetime\n"
      "t = dbf.Table('" + host("OTHER.DBF") + "', 'name C(10); qty N(6,2); born D; ok L; note M', dbf_type='db3')\n"
      "t.open(dbf.READ_WRITE)\n"
      "t.append(('alpha', 12.5, datetime.date(1993, 3, 1), True, 'a memo written elsewhere'))\n"
      "t.append(('beta', -3, datetime.date(2000, 2, 29), False, ''))\n"
      "t.append(('gamma', 0, None, None, 'x' * 600))\n"
      "dbf.delete(t[1])\n"
      "t.close()\n";
  bool ok = false;
  std::string out = run("/usr/bin/python3 -c \"" + script + "\" 2>&1", &ok);
  ASSERT_TRUE(ok) << out;
  WORD dbf = 0, dbt = 0;
  ASSERT_EQ(DBFOPEN(dos("OTHER.DBF").c_str(), DBKIT_OPEN_READ_ONLY, &dbf), 0u) << DBGETERRCODE();
  ASSERT_EQ(DBMOPEN(dos("OTHER.DBT").c_str(), DBKIT_OPEN_READ_ONLY, &dbt), 0u);
  WORD length = 0, count = 0;
  ASSERT_EQ(DBGETFI(dbf, &length, &count), 0u);
  EXPECT_EQ(count, 5);
  // The record length leaves out the deletion flag, which DBGETR hands back separately.
  EXPECT_EQ(length, 10 + 6 + 8 + 1 + 10);
  DWORD records = 0;
  ASSERT_EQ(DBSIZE(dbf, &records), 0u);
  ASSERT_EQ(records, 3u);
  std::vector<char> rec(length);
  BYTE deleted = 0;
  ASSERT_EQ(DBGETR(dbf, 1, rec.data(), &deleted), 0u);
  EXPECT_EQ(deleted, 0);
  // These 24 bytes are the name padded to 10, the number right-justified in 6 as " 12.50", and the
  // date in 8.
  EXPECT_EQ(std::string(rec.data(), 24), "alpha      12.5019930301");
  std::vector<char> memo(DBGETMEMOBUF() + 1);
  // The memo field follows 10 + 6 + 8 + 1 bytes, hence offset 25.
  ASSERT_EQ(DBGETM(dbt, rec.data() + 25, memo.data()), 0u);
  EXPECT_STREQ(memo.data(), "a memo written elsewhere");
  ASSERT_EQ(DBGETR(dbf, 2, rec.data(), &deleted), 0u);
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(std::string(rec.data(), 16), "beta       -3.00");
  ASSERT_EQ(DBGETR(dbf, 3, rec.data(), &deleted), 0u);
  ASSERT_EQ(DBGETM(dbt, rec.data() + 25, memo.data()), 0u);
  // 600 letters run past one 512-byte block, and reading adds no breaks: wrapping happens only
  // when DBKIT stores a memo.
  EXPECT_EQ(std::string(memo.data()), std::string(600, 'x'));
  EXPECT_EQ(DBMCLOSE(dbt), 0u);
  EXPECT_EQ(DBFCLOSE(dbf), 0u);
}

}  // namespace
