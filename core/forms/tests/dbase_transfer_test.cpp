// The dBase form commands (DBAccess to DBCur as object actions) and DBSearch on a headless
// running form: slot 1's record shown in the edit boxes and input boxes by position and taken
// back from them; and the dBase entries for outside C libraries.
#include "dbkit.h"
#include "dbase_test_support.h"
#include "kernel/locked_block.h"
#include "plt_dbase.h"

namespace plt::testing {
namespace {

constexpr RECT kRect(int row) { return RECT{20, static_cast<int16_t>(10 + 30 * row), 200, static_cast<int16_t>(35 + 30 * row)}; }

class DbaseTransferTest : public DbaseFormTest {
 protected:
  // The objects edit box, button, input box and list box, and one button per command.
  HWND openTransferForm(const char* file) {
    std::string path = dosPath(file);
    writeForm("FORM", "Form",
              {{kKindEditBox, "Name", kRect(0)},
               {kKindButton, "Access", kRect(1), kEventClick, "DBACCESS", "", path.c_str()},
               {kKindInputBox, "Born", kRect(2)},
               {kKindListBox, "List", kRect(3)},
               {kKindButton, "Next", kRect(4), kEventClick, "DBNEXT"},
               {kKindButton, "Prior", kRect(5), kEventClick, "DBPRIOR"},
               {kKindButton, "Write", kRect(6), kEventClick, "DBWRITE"},
               {kKindButton, "Last", kRect(7), kEventClick, "DBLAST"},
               {kKindButton, "Search", kRect(8), kEventClick, "SCRIPT"}});
    writeScript("FORM", "SUB Search(event)\n  SetTitle STR$(DBSearch(1, \"NOBODY\", 1))\nEND SUB\n");
    return open("FORM");
  }

  // The text an object shows: its window's text, or its data block's.
  static std::string shown(HWND form, const char* name) {
    if (HWND window = windowOf(form, name)) return titleOf(window);
    FormView view(formOfWindow(form));
    HGLOBAL data = view.object(indexOf(form, name)).data();
    if (data == 0) return "(none)";
    std::string text(platform::LockedBlock<const char>(data).get());
    return text;
  }
};

TEST_F(DbaseTransferTest, AccessShowsFieldsInEditAndInputBoxesByPosition) {
  writePeople(kPeople);
  HWND form = openTransferForm("PEOPLE.DBF");
  ASSERT_NE(form, 0);
  std::string button = shown(form, "Access"), list = shown(form, "List");
  clickObject(form, "Access");
  EXPECT_EQ(shown(form, "Name"), "SMITH");
  EXPECT_EQ(shown(form, "Born"), "01.03.93");
  EXPECT_EQ(shown(form, "Access"), button);
  EXPECT_EQ(shown(form, "List"), list);
  clickObject(form, "Next");
  EXPECT_EQ(shown(form, "Name"), "Smith");
  clickObject(form, "Prior");
  clickObject(form, "Prior");  // before the first active record: the record read again
  EXPECT_EQ(shown(form, "Name"), "SMITH");
  clickObject(form, "Search");
  EXPECT_EQ(titleOf(form), "0");
  EXPECT_EQ(shown(form, "Name"), "SMITH");
}

TEST_F(DbaseTransferTest, NextOnTheLastRecordShowsBlanksAndWriteAppends) {
  writePeople(kPeople);
  HWND form = openTransferForm("PEOPLE.DBF");
  ASSERT_NE(form, 0);
  clickObject(form, "Access");
  clickObject(form, "Last");
  EXPECT_EQ(shown(form, "Name"), "WHITE");
  clickObject(form, "Next");
  EXPECT_EQ(shown(form, "Name"), "");
  EXPECT_EQ(shown(form, "Born"), "");
  SetWindowText(windowOf(form, "Name"), "NEWMAN");
  clickObject(form, "Write");
  DestroyWindow(form);  // the last running form closes the task's files
  PltPumpUntilIdle();
  EXPECT_EQ(fieldOf("PEOPLE.DBF", 9, 0, 10), "NEWMAN    ");
}

// DBWRITE takes every box back: a date shown and written back unedited keeps its century, one
// that is no calendar day leaves the stored date; each write is in the file at once, read by
// python3-dbfread while the form keeps it open.
TEST_F(DbaseTransferTest, WriteKeepsTheCenturyOfAnUneditedDateAndRefusesImpossibleDays) {
  writeDates({{"OLD", "19450301"}, {"NEW", "19930301"}});
  HWND form = openTransferForm("DATES.DBF");
  ASSERT_NE(form, 0);
  clickObject(form, "Access");
  EXPECT_EQ(shown(form, "Born"), "01.03.45");
  clickObject(form, "Write");
  EXPECT_EQ(datesRead(), "OLD 1945-03-01\nNEW 1993-03-01\n");
  clickObject(form, "Next");
  SetWindowText(windowOf(form, "Name"), "NEWER");
  SetWindowText(windowOf(form, "Born"), "31.02.99");
  clickObject(form, "Write");
  EXPECT_EQ(datesRead(), "OLD 1945-03-01\nNEWER 1993-03-01\n");
}

TEST_F(DbaseTransferTest, AccessOfAMissingFileLeavesTheFormAsItIs) {
  HWND form = openTransferForm("NONE.DBF");
  ASSERT_NE(form, 0);
  SetWindowText(windowOf(form, "Name"), "kept");
  clickObject(form, "Access");
  clickObject(form, "Next");
  EXPECT_EQ(shown(form, "Name"), "kept");
  clickObject(form, "Search");
  EXPECT_EQ(titleOf(form), "0");
}

TEST_F(DbaseTransferTest, ObjectsBeyondTheLastFieldShowEmptyTexts) {
  DbfFieldDef fields[] = {fieldDef("A", 'C', 4), fieldDef("B", 'C', 4)};
  ASSERT_EQ(DBFINIT(), 0u);
  ASSERT_EQ(DBFCREAT(dosPath("TWO.DBF").c_str(), 2, fields), 0u);
  WORD dbf = 0;
  ASSERT_EQ(DBFOPEN(dosPath("TWO.DBF").c_str(), 0, &dbf), 0u);
  ASSERT_EQ(DBPUTR(dbf, DBKIT_APPEND, "abcdefgh"), 0u);
  ASSERT_EQ(DBFCLOSE(dbf), 0u);
  std::string path = dosPath("TWO.DBF");
  writeForm("THREE", "Three",
            {{kKindEditBox, "E1", kRect(0)},
             {kKindEditBox, "E2", kRect(1)},
             {kKindEditBox, "E3", kRect(2)},
             {kKindButton, "Access", kRect(3), kEventClick, "DBACCESS", "", path.c_str()},
             {kKindButton, "Write", kRect(4), kEventClick, "DBWRITE"}});
  HWND form = open("THREE");
  ASSERT_NE(form, 0);
  SetWindowText(windowOf(form, "E3"), "old");
  clickObject(form, "Access");
  EXPECT_EQ(titleOf(windowOf(form, "E1")), "abcd");
  EXPECT_EQ(titleOf(windowOf(form, "E2")), "efgh");
  EXPECT_EQ(titleOf(windowOf(form, "E3")), "");
  SetWindowText(windowOf(form, "E2"), "xy");
  clickObject(form, "Write");
  DestroyWindow(form);
  PltPumpUntilIdle();
  EXPECT_EQ(fieldOf("TWO.DBF", 1, 0, 8), "abcdxy  ");
}

}  // namespace
}  // namespace plt::testing

namespace plt::testing {
namespace {

// The entries for outside C libraries reach the same slots as scripts.
TEST_F(DbaseFormTest, TheCEntriesWorkOnTheCallersSlots) {
  writePeople(kPeople);
  int16_t file = _PLOPENDBFILE(dosPath("PEOPLE.DBF").c_str());
  ASSERT_EQ(file, 1);
  char text[256];
  EXPECT_EQ(_PLGETDBFIELD(file, 1, text), 1);
  EXPECT_STREQ(text, "SMITH");
  EXPECT_EQ(_PLSEEKDBRECORD(file, 7), -7);
  EXPECT_EQ(_PLREADDBRECORD(file, 'N'), 8);
  EXPECT_EQ(_PLGETDBFIELDTYPE(file, 2, text), 1);
  EXPECT_STREQ(text, "D");
  EXPECT_EQ(_PLSETDBFIELD(file, 2, "29.02.24"), 1);
  EXPECT_EQ(_PLWRITEDBRECORD(file), 8);
  EXPECT_EQ(_PLUNDELETEDBRECORD(file, 7), 1);
  EXPECT_EQ(_PLSEEKDBRECORD(file, 7), 7);
  EXPECT_EQ(_PLCLOSEDBFILE(file), 1);
  EXPECT_EQ(fieldOf("PEOPLE.DBF", 8, 10, 8), "20240229");
  EXPECT_EQ(_PLCREATENDXFILE(dosPath("P.NDX").c_str(), "NAME", 5, 'C'), 1);
  int16_t index = _PLOPENNDXFILE(dosPath("P.NDX").c_str());
  EXPECT_EQ(_PLADDNDXKEY(index, "WHITE", 8), 1);
  EXPECT_EQ(_PLSEARCHNDXKEY(index, "W", text), 1);
  EXPECT_STREQ(text, "WHITE");
  EXPECT_EQ(_PLCURNDXRECNB(index), 8);
  EXPECT_EQ(_PLCLOSENDXFILE(index), 1);
  EXPECT_EQ(_PLLOCKDBFILE(5, 1), 1);  // no file in slot 5
}

}  // namespace
}  // namespace plt::testing
