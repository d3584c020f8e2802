// The dBase built-ins through scripts compiled by PLTCOMP on a headless running form: moving
// through records past deleted ones, seeking, fields and dates, searching, tagging, creating a
// file that python3-dbfread reads, and index keys added and searched.
#include "dbase_test_support.h"

namespace plt::testing {
namespace {

// Runs the dBase and index built-ins inside a button's script and compares everything they answer
// in one string. A test usually writes a data file with DBKIT, then its script opens the file,
// collects each answer in r$ separated by semicolons, and puts r$ in the title that run() returns.
// The answers depend on order, since reads, seeks and searches share the current record of a file
// slot. Where the stored bytes matter, python3-dbfread reads the file afterwards as an independent
// witness.
constexpr RECT kButtonRect{20, 20, 120, 50};

class DbaseScriptTest : public DbaseFormTest {
 protected:
  // Runs the body as the button's script; the script's answer is the form's title.
  std::string run(const std::string& body) {
    writeForm("DATA", "Data", {{kKindButton, "Go", kButtonRect, kEventClick, "SCRIPT"}});
    writeScript("DATA", "SUB Go(event)\n" + body + "\nEND SUB\n");
    HWND form = open("DATA");
    if (form == 0) return "no form";
    clickObject(form, "Go");
    return titleOf(form);
  }
};

TEST_F(DbaseScriptTest, OpeningSkipsDeletedRecordsAndMovesStopAtTheEnds) {
  writePeople(kPeople);
  // Records 1 and 2 are deleted, so opening lands on 3. Moving on from 8 answers 0 and leaves the
  // append position, where the field is empty and the record counts as deleted. Moving back from 3
  // answers 0 but stays there, as the empty command, which reads the current record again, shows
  // with 3. An unknown letter answers 0.
  EXPECT_EQ(run(R"(
  f& = OpenDBFile("R:\PEOPLE.DBF")
  r$ = STR$(f&) + ";" + GetDBField$(f&, 1) + ";" + STR$(IsDeletedDBRecord(f&))
  r$ = r$ + ";" + STR$(ReadDBRecord(f&, "L")) + ";" + STR$(ReadDBRecord(f&, "n"))
  r$ = r$ + ";" + STR$(IsDeletedDBRecord(f&)) + ";[" + GetDBField$(f&, 1) + "]"
  r$ = r$ + ";" + STR$(ReadDBRecord(f&, "F")) + ";" + STR$(ReadDBRecord(f&, "P")) + ";" + STR$(ReadDBRecord(f&, ""))
  r$ = r$ + ";" + STR$(ReadDBRecord(f&, "Z")) + ";" + STR$(GetDBNbRec(f&))
  SetTitle r$
)"),
            "1;SMITH;0;8;0;1;[];3;0;3;0;8");
}

TEST_F(DbaseScriptTest, AFileOfOnlyDeletedRecordsOpensAtTheAppendPosition) {
  writePeople({{"GONE1", true}, {"GONE2", true}});
  // With two records the append position is 3; seeking 0 moves nowhere and answers the current
  // position.
  EXPECT_EQ(run(R"(
  f& = OpenDBFile("R:\PEOPLE.DBF")
  SetTitle STR$(f&) + ";[" + GetDBField$(f&, 1) + "];" + STR$(SeekDBRecord(f&, 0)) + ";" + STR$(IsDeletedDBRecord(f&))
)"),
            "1;[];3;1");
}

TEST_F(DbaseScriptTest, SeekingAnswersNegativeNumbersForDeletedRecords) {
  writePeople(kPeople);
  // Record 7 is deleted, so seeking it answers -7, yet its fields can be read. Seeking 0 then
  // answers plain 7, without the sign. Record 9 of 8 answers 0, -1 goes to the append position 9,
  // and a slot without a file answers 0.
  EXPECT_EQ(run(R"(
  f& = OpenDBFile("R:\PEOPLE.DBF")
  r$ = STR$(SeekDBRecord(f&, 7)) + ";" + GetDBField$(f&, 1) + ";" + STR$(IsDeletedDBRecord(f&))
  r$ = r$ + ";" + STR$(SeekDBRecord(f&, 0)) + ";" + STR$(SeekDBRecord(f&, 9)) + ";" + STR$(SeekDBRecord(f&, 5))
  r$ = r$ + ";" + STR$(SeekDBRecord(f&, -1)) + ";" + STR$(SeekDBRecord(99, 1))
  SetTitle r$
)"),
            "-7;GREEN;1;7;0;5;9;0");
}

TEST_F(DbaseScriptTest, AnEleventhSharedOpenAnswersZero) {
  writePeople(kPeople);
  // Each open takes a slot of its own, even for the same file. After slot 3 is closed, the next
  // open gets 3 again.
  EXPECT_EQ(run(R"(
  r$ = STR$(SetDBShare(1))
  FOR i% = 1 TO 10
    f& = OpenDBFile("R:\PEOPLE.DBF")
  NEXT i%
  r$ = r$ + ";" + STR$(f&) + ";" + STR$(OpenDBFile("R:\PEOPLE.DBF")) + ";" + STR$(OpenDBFile("R:\NONE.DBF"))
  r$ = r$ + ";" + STR$(CloseDBFile(3)) + ";" + STR$(OpenDBFile("R:\PEOPLE.DBF"))
  SetTitle r$
)"),
            "0;10;0;0;1;3");
}

TEST_F(DbaseScriptTest, FieldsAndDatesKeepTheirCentury) {
  writePeople(kPeople);
  // 01.03.05 over 1993 becomes 2005, 12 years away against 88 for 1905. The write happens between
  // the second and third date, so 15.06.50 stays in the record buffer and never reaches the file.
  // "1.3.5" leaves the date alone though the call answers 1. "1234" would need 1234.00, seven
  // characters in a field of five, so 12.50 stays; 3.5 is padded on the left. Field names are
  // found in either case.
  EXPECT_EQ(run(R"(
  f& = OpenDBFile("R:\PEOPLE.DBF")
  r$ = GetDBField$(f&, 2) + ";" + GetDBField$(f&, 3) + ";" + GetDBField$(f&, 4)
  a& = SetDBField(f&, 2, "01.03.05")
  r$ = r$ + ";" + GetDBField$(f&, 2)
  a& = SetDBField(f&, 2, "31.12.49")
  b& = WriteDBRecord(f&)
  a& = SetDBField(f&, 2, "15.06.50")
  r$ = r$ + ";" + STR$(b&) + ";" + GetDBField$(f&, 2)
  a& = SetDBField(f&, 2, "1.3.5")
  r$ = r$ + ";" + GetDBField$(f&, 2) + ";" + STR$(a&)
  a& = SetDBField(f&, 3, "1234")
  r$ = r$ + ";" + GetDBField$(f&, 3)
  a& = SetDBField(f&, 3, "3.5")
  r$ = r$ + ";" + GetDBField$(f&, 3) + ";" + STR$(SetDBField(f&, 9, "x")) + ";" + GetDBFieldType$(f&, 2)
  r$ = r$ + ";" + GetDBFieldName$(f&, 3) + ";" + STR$(GetDBFieldNum(f&, "amount")) + ";" + STR$(GetDBFieldSize(f&, 1))
  r$ = r$ + ";" + STR$(GetDBFieldDec(f&, 3)) + ";" + STR$(GetDBNbFields(f&))
  SetTitle r$
)"),
            "01.03.93;12.50;memo;01.03.05;3;15.06.50;15.06.50;1;12.50; 3.50;0;D;AMOUNT;3;10;2;4");
  // What the file holds while the form is open: 31.12.49 over 2005-03-01 took the nearer century.
  bool ok = false;
  std::string out = readWithDbfread(host("PEOPLE.DBF"), "print(r['BORN'])", &ok);
  ASSERT_TRUE(ok) << out;
  // dbfread passes over deleted records, so the first line printed is record 3, the one the script
  // wrote.
  EXPECT_EQ(out.substr(0, out.find('\n')), "2049-12-31");
}

// SetDBField of a date over the date a record holds, each record written back, and the file read
// by python3-dbfread: a two-digit year takes the century nearest the stored date, the pivot only
// in an empty field, and a day that is not in the calendar leaves the field as it was.
TEST_F(DbaseScriptTest, TwoDigitYearsTakeTheCenturyNearestTheStoredDate) {
  struct Case {
    const char* stored;
    const char* text;
    const char* expected;
  } cases[] = {
      {"19450301", "01.03.45", "1945-03-01"},  // written back as shown
      {"19450301", "02.03.46", "1946-03-02"},
      {"19930301", "01.03.05", "2005-03-01"},
      {"20300101", "01.01.60", "2060-01-01"},
      {"20300101", "01.01.80", "2080-01-01"},  // as near as 1980: the later
      {"        ", "01.03.45", "2045-03-01"},
      {"        ", "01.03.50", "1950-03-01"},
      {"00000000", "01.03.45", "2045-03-01"},  // zeros: no date
      {"19930301", "29.02.96", "1996-02-29"},
      {"19930301", "29.02.00", "2000-02-29"},  // 1900 had no 29 February
      {"19930301", "31.02.99", "1993-03-01"},
      {"19930301", "29.02.01", "1993-03-01"},
      {"19930301", "31.04.93", "1993-03-01"},
      {"19930301", "01.13.93", "1993-03-01"},
      {"19930301", "00.03.93", "1993-03-01"},
  };
  std::vector<std::pair<const char*, const char*>> records;
  std::string body = "  f& = OpenDBFile(\"R:\\DATES.DBF\")\n  r$ = \"\"\n";
  std::string expected;
  int recno = 0;
  for (const Case& c : cases) {
    records.push_back({"X", c.stored});
    // recno is raised before its use, so case n works on record n, counted from 1. Each record is
    // written back even when the date was refused, which shows that a refused date does no harm to
    // the stored one.
    body += "  a& = SeekDBRecord(f&, " + std::to_string(++recno) + ")\n  a& = SetDBField(f&, 2, \"" + c.text +
            "\")\n  r$ = r$ + STR$(WriteDBRecord(f&))\n";
    expected += std::string("X ") + c.expected + "\n";
  }
  // The records have to be in the order of the cases, because the script finds them by number.
  writeDates(records);
  std::string written;
  // WriteDBRecord answers the record number and the script adds no separator, so the title reads
  // 123 and so on up to 15.
  for (int i = 1; i <= recno; ++i) written += std::to_string(i);
  EXPECT_EQ(run(body + "  SetTitle r$"), written);
  EXPECT_EQ(datesRead(), expected);
}

TEST_F(DbaseScriptTest, SearchingComparesPaddedTextsWithCase) {
  writePeople(kPeople);
  // "Smith" passes over SMITH in record 3 and stops at 4. Searching SMITH from 4 on finds nothing
  // and leaves record 4 current. GREEN is there but deleted, and a start at record 0 finds nothing
  // even for an active name.
  EXPECT_EQ(run(R"(
  f& = OpenDBFile("R:\PEOPLE.DBF")
  r$ = STR$(SearchDBRecord(f&, 1, "Smith", 1)) + ";" + GetDBField$(f&, 1)
  r$ = r$ + ";" + STR$(SearchDBRecord(f&, 1, "SMITH", 4)) + ";" + GetDBField$(f&, 1)
  r$ = r$ + ";" + STR$(SearchDBRecord(f&, 1, "GREEN", 1)) + ";" + STR$(SearchDBRecord(f&, 1, "WHITE", 0))
  SetTitle r$
)"),
            "4;Smith;0;Smith;0;0");
}

TEST_F(DbaseScriptTest, TaggingFollowsTheCurrentRecord) {
  writePeople(kPeople);
  // Record number 0 stands for the current one, here 3. Tagging leaves the position alone, so the
  // seek to 3 answers -3 until the tag is taken off; record 9 does not exist. Once record 1 is
  // untagged, it is the first active record.
  EXPECT_EQ(run(R"(
  f& = OpenDBFile("R:\PEOPLE.DBF")
  r$ = STR$(DeleteDBRecord(f&, 0)) + ";" + STR$(IsDeletedDBRecord(f&)) + ";" + STR$(SeekDBRecord(f&, 3))
  r$ = r$ + ";" + STR$(UndeleteDBRecord(f&, 3)) + ";" + STR$(IsDeletedDBRecord(f&)) + ";" + STR$(DeleteDBRecord(f&, 9))
  a& = CloseDBFile(f&)
  f& = OpenDBFile("R:\PEOPLE.DBF")
  r$ = r$ + ";" + STR$(UndeleteDBRecord(f&, 1)) + ";" + STR$(ReadDBRecord(f&, "F"))
  SetTitle r$
)"),
            "1;1;-3;1;0;0;1;1");
}

TEST_F(DbaseScriptTest, ACreatedFileIsReadByDbfread) {
  // The first CreateDBFile has no fields defined and answers 0. The long name is cut to ten
  // capitals; PRICE with width 3 is refused, as two decimals need at least 0.00, and the same name
  // is accepted with width 7. A date takes 8 characters whatever width is given, and type Q is
  // refused.
  EXPECT_EQ(run(R"(
  r$ = STR$(CreateDBFile("R:\NEW.DBF")) + ";" + STR$(DefDBField("name_is_long", "c", 12, 3))
  r$ = r$ + ";" + STR$(DefDBField("PRICE", "N", 3, 2)) + ";" + STR$(DefDBField("PRICE", "N", 7, 2))
  r$ = r$ + ";" + STR$(DefDBField("BORN", "D", 99, 0)) + ";" + STR$(DefDBField("X", "Q", 5, 0))
  r$ = r$ + ";" + STR$(CreateDBFile("R:\NEW.DBF"))
  f& = OpenDBFile("R:\NEW.DBF")
  r$ = r$ + ";" + STR$(ReadDBRecord(f&, "A"))
  a& = SetDBField(f&, 1, "Zo" + CHR$(235))
  a& = SetDBField(f&, 2, "19.5")
  a& = SetDBField(f&, 3, "29.02.00")
  r$ = r$ + ";" + STR$(WriteDBRecord(f&)) + ";" + STR$(ReadDBRecord(f&, "A"))
  a& = SetDBField(f&, 1, "Max")
  r$ = r$ + ";" + STR$(WriteDBRecord(f&)) + ";" + GetDBFieldName$(f&, 1) + ";" + STR$(GetDBFieldSize(f&, 3))
  a& = CloseDBFile(f&)
  SetTitle r$
)"),
            "0;1;0;1;1;0;1;1;1;2;2;NAME_IS_LO;8");
  bool ok = false;
  std::string out = readWithDbfread(host("NEW.DBF"), "print(r['NAME_IS_LO'], r['PRICE'], r['BORN'])", &ok);
  // Without the Python module the file can't be checked from outside, so the test is skipped; the
  // script's answers have been compared by then.
  if (!ok && out.find("No module named") != std::string::npos) GTEST_SKIP() << "python3-dbfread is not installed";
  ASSERT_TRUE(ok) << out;
  // The script wrote ë as character 235, and reading with code page 850 gives ë back, so the file
  // holds the DOS character. The second record shows None twice: an appended record starts blank
  // and takes nothing from the one before.
  EXPECT_EQ(out, "Zoë 19.5 2000-02-29\nMax None None\n");
}

TEST_F(DbaseScriptTest, IndexKeysAreAddedSearchedAndRead) {
  // Keys are cut to the index's length of 6, so SMITHSONIAN is stored as SMITHS. A search without
  // an exact match stops at the next higher key, Dexter giving Edward, and answers an empty text
  // past the last. Reading on past SMITHS is empty too, and P then comes back to SMITHS. The
  // numeric index refuses the text key "5" while open, and again once closed.
  EXPECT_EQ(run(R"(
  r$ = STR$(CreateNDXFile("R:\NAMES.NDX", "NAME", 6, "C")) + ";" + STR$(CreateNDXFile("R:\NUM.NDX", "AMOUNT", 8, "N"))
  i& = OpenNDXFile("R:\NAMES.NDX")
  r$ = r$ + ";" + STR$(i&) + ";[" + ReadNDXKey$(i&, "F") + "]"
  r$ = r$ + ";" + STR$(AddNDXKey(i&, "Edward", 4)) + STR$(AddNDXKey(i&, "Daniel", 2)) + STR$(AddNDXKey(i&, "SMITHSONIAN", 7))
  r$ = r$ + ";" + SearchNDXKey$(i&, "Dexter") + ";" + STR$(CurNDXRecNb(i&)) + ";[" + SearchNDXKey$(i&, "Zeta") + "]"
  r$ = r$ + ";" + SearchNDXKey$(i&, "SMITHS") + ";" + STR$(CurNDXRecNb(i&))
  r$ = r$ + ";" + ReadNDXKey$(i&, "F") + "," + ReadNDXKey$(i&, "n") + "," + ReadNDXKey$(i&, "N") + ",[" + ReadNDXKey$(i&, "N") + "]," + ReadNDXKey$(i&, "P")
  r$ = r$ + ";" + STR$(RemoveNDXKey(i&, "Daniel", 2)) + ";" + ReadNDXKey$(i&, "F") + ";" + GetNDXKeyExpr$(i&) + ";" + STR$(GetNDXKeyLen(i&))
  n& = OpenNDXFile("R:\NUM.NDX")
  r$ = r$ + ";" + STR$(n&) + ";" + STR$(AddNDXKey(n&, "5", 1)) + ";" + STR$(GetNDXKeyLen(n&)) + ";" + STR$(CloseNDXFile(n&))
  r$ = r$ + ";" + STR$(AddNDXKey(n&, "5", 1))
  SetTitle r$
)"),
            "1;1;1;[];111;Edward;4;[];SMITHS;7;Daniel,Edward,SMITHS,[],SMITHS;1;Edward;NAME;6;2;0;8;1;0");
}

}  // namespace
}  // namespace plt::testing
