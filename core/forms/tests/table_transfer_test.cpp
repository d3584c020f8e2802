// A table row moved into the form's objects named like its column titles and back (TableToScreen,
// ScreenToTable), and the object built-ins of scripts on a table, with scripts compiled by PLTCOMP
// on a running form opened headless.
#include <gtest/gtest.h>

#include <string>

#include "forms/objects/table_transfer.h"
#include "forms/objects/table_window.h"
#include "kernel/locked_block.h"
#include "model/object_data.h"
#include "model/property_blocks.h"
#include "model/table_cells.h"
#include "model/table_props.h"
#include "running_test_support.h"

namespace plt::testing {
namespace {

constexpr const char* kRows =
    "Name\tCity\tMember\tNote\tLabel\r\n"
    "ann\tRome\tY\tfirst\tOK\r\n"
    "bob\tOslo\t\tnone\tGo\r\n";

class TableTransferTest : public RunningFormTest {
 protected:
  HWND openForm(const std::string& script) {
    writeForm("PEOPLE", "People",
              {{kKindMenuItem, "Main", RECT{}, 0},
               {kKindTable, "grid", RECT{10, 10, 390, 120}},
               {kKindInputBox, "Name", RECT{10, 130, 150, 150}},
               {kKindListBox, "City", RECT{160, 130, 260, 190}},
               {kKindButton, "Member", RECT{10, 160, 150, 180}},
               {kKindEditBox, "Note", RECT{10, 200, 150, 240}},
               {kKindButton, "Label", RECT{270, 130, 390, 150}},
               {kKindButton, "Untitled", RECT{270, 160, 390, 180}},
               {kKindButton, "Go", RECT{270, 200, 390, 230}, kEventClick, "SCRIPT"}},
              [](HGLOBAL record) {
                FormView form(record);
                HGLOBAL titles = NEWTEXTHANDLE(kRows);
                form.object(1).setData(titles);
                form.object(1).setDataFormat(1);
                TablePropsView(form.object(1).props()).set(table::kRows, 3);
                form.object(3).setData(NEWTEXTHANDLE("Paris\r\nOslo\r\nRome\r\n"));
                form.object(3).setDataFormat(1);
                // "Member" is a check box.
                HGLOBAL props = form.object(4).props();
                platform::LockedBlock<uint8_t> propsLock(props);
                uint8_t* p = propsLock.get();
                p[control::kOptionByte] = 1;
                putU32(p, control::kWindowStyle, getU32(p, control::kWindowStyle) | BS_AUTOCHECKBOX);
              });
    writeScript("PEOPLE", script);
    form_ = open("PEOPLE");
    return form_;
  }
  int gridIndex() const { return indexOf(form_, "grid"); }
  std::string cell(int row, int column) const {
    char buffer[256];
    TABLEGETCELLTEXT(form_, gridIndex(), MAKELONG(row, column), buffer, sizeof buffer);
    return buffer;
  }
  void makeTitlesRowZero() {
    // The first line becomes the titles and the rows move up.
    HGLOBAL titles = NEWTEXTHANDLE(kRows);
    _SETTABLECONTAINS(formOfWindow(form_), static_cast<int16_t>(gridIndex()), titles, 10);
    GlobalFree(titles);
    TABLEEDITTEXT(form_, gridIndex(), 1, 1, "\b");
  }
  HWND form_ = 0;
};

TEST_F(TableTransferTest, RowGoesIntoNamedObjectsAndBack) {
  ASSERT_NE(openForm("SUB Go(event)\nEND SUB\n"), 0);
  makeTitlesRowZero();
  ASSERT_EQ(cell(0, 2), "City");
  ASSERT_EQ(cell(1, 1), "ann");
  EXPECT_EQ(_PLTABLETOSCREEN(form_, "grid", 1), 5);
  EXPECT_EQ(titleOf(windowOf(form_, "Name")), "ann");
  EXPECT_EQ(SendMessage(windowOf(form_, "City"), LB_GETCURSEL, 0, 0), 2);  // Rome, the list being sorted
  EXPECT_EQ(SendMessage(windowOf(form_, "Member"), BM_GETCHECK, 0, 0), 1);
  EXPECT_EQ(titleOf(windowOf(form_, "Note")), "first");
  EXPECT_EQ(titleOf(windowOf(form_, "Label")), "OK");  // a command button gets its caption
  EXPECT_EQ(titleOf(windowOf(form_, "Untitled")), "");  // named like no column: untouched
  // Row 2: an empty cell unchecks, a text no item holds leaves the list without a current item.
  EXPECT_EQ(_PLTABLETOSCREEN(form_, "grid", 2), 5);
  EXPECT_EQ(SendMessage(windowOf(form_, "Member"), BM_GETCHECK, 0, 0), 0);
  EXPECT_EQ(SendMessage(windowOf(form_, "City"), LB_GETCURSEL, 0, 0), 0);  // Oslo
  TABLEEDITTEXT(form_, gridIndex(), 2, 2, "Lima");
  _PLTABLETOSCREEN(form_, "grid", 2);
  EXPECT_EQ(SendMessage(windowOf(form_, "City"), LB_GETCURSEL, 0, 0), LB_ERR);
  // And back: the check box gives "1" or an empty cell, the edit box loses its carriage returns.
  SendMessage(windowOf(form_, "Member"), BM_SETCHECK, 1, 0);
  SetWindowText(windowOf(form_, "Note"), "two\r\nlines");
  SetWindowText(windowOf(form_, "Name"), "cid");
  EXPECT_EQ(_PLSCREENTOTABLE(form_, "grid", 3), 5);
  EXPECT_EQ(cell(3, 1), "cid");
  EXPECT_EQ(cell(3, 3), "1");
  EXPECT_EQ(cell(3, 5), "Go");  // the caption row 2 gave the command button
  char copy[64];
  HGLOBAL note = TABLECELLPTR(form_, gridIndex(), 3, 4, FALSE);
  ASSERT_NE(note, 0);
  lstrcpyn(copy, platform::LockedBlock<const char>(note).get(), sizeof copy);
  GlobalFree(note);
  EXPECT_STREQ(copy, "two\nlines");
  EXPECT_EQ(_PLSCREENTOTABLE(form_, "Name", 1), 0);  // not a table
  EXPECT_EQ(_PLTABLETOSCREEN(form_, "missing", 1), 0);
}

TEST_F(TableTransferTest, ScriptsReadAndChangeTableCells) {
  ASSERT_NE(openForm(R"(
SUB Go(event)
  n = SetText("grid", "changed", 2, 4)
  n = AddLine("grid", "dan" + CHR$(9) + "Kiev")
  n = InsertCol("grid", "Age", 2)
  n = SetCurPos("grid", 3, 1)
  SetTitle GetText$("grid", 1, 1) + "," + GetCurText$("grid") + "," + STR$(GetNbRow("grid")) + "," + STR$(ScanCol("grid", "BOB", 1, 1)) + "," + GetText$("grid", 0, 2)
  n = TableToScreen("grid", 2, 0)
END SUB
)"),
            0);
  makeTitlesRowZero();
  clickObject(form_, "Go");
  EXPECT_EQ(cell(2, 5), "changed");
  EXPECT_EQ(cell(3, 1), "dan");
  EXPECT_EQ(cell(3, 3), "Kiev");
  EXPECT_EQ(titleOf(form_), "ann,dan,3,2,Age");
  EXPECT_EQ(titleOf(windowOf(form_, "Name")), "bob");
  EXPECT_EQ(titleOf(windowOf(form_, "Note")), "changed");
}

}  // namespace
}  // namespace plt::testing
