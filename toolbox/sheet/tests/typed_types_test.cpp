// The cell types with formats, lists and editors: their conversions, the combo box item list,
// and the sharing of in-cell editors.
#include "window_fixture.h"

#include <cstring>

#include "sheet/cell_types.h"
#include "user/dialog.h"

namespace sheet::testing {
namespace {

// A month-day-year date format with "/" and four-digit years.
const BYTE kUsDate[7] = {1, 0, '/', 102, 0, 0, 0};

// Reads the cell's value text, the plain form behind the formatted one: "02292000" for a date that
// shows as "02/29/2000", or "1" for a combo box cell that shows "Green".
std::string value(HWND h, int col, int row) {
  char buffer[600] = "";
  SSGETVALUE(h, static_cast<SHORT>(col), static_cast<SHORT>(row), buffer);
  return buffer;
}

// Reads the text as the cell displays it, so a test can set a cell through one form and check it
// through the other.
std::string shown(HWND h, int col, int row) {
  char buffer[600] = "";
  SSGETDATA(h, static_cast<SHORT>(col), static_cast<SHORT>(row), buffer);
  return buffer;
}

TEST_F(SheetWindowTest, ButtonTextsAreSetAndReadOnButtonCellsOnly) {
  ASSERT_NE(open(), 0);
  CellTypeRecord type{};
  ASSERT_TRUE(SSSETCELLTYPE(sheet_, 2, 2, SSSETTYPEBUTTON(sheet_, &type, 0, "Go", nullptr, 0, nullptr, 0, 1, 2, nullptr)));
  char text[64] = "x";
  ASSERT_TRUE(SSGETBUTTONTEXT(sheet_, 2, 2, text));
  EXPECT_STREQ(text, "Go");
  EXPECT_TRUE(SSSETBUTTONTEXT(sheet_, 2, 2, "Stop"));
  ASSERT_TRUE(SSGETBUTTONTEXT(sheet_, 2, 2, text));
  EXPECT_STREQ(text, "Stop");
  // Setting an empty text succeeds, but the cell then counts as having none: the next read returns
  // FALSE and still writes the buffer, replacing "Stop" with "".
  EXPECT_TRUE(SSSETBUTTONTEXT(sheet_, 2, 2, ""));
  EXPECT_FALSE(SSGETBUTTONTEXT(sheet_, 2, 2, text));
  EXPECT_STREQ(text, "");
  EXPECT_FALSE(SSSETBUTTONTEXT(sheet_, 3, 3, "No"));  // an edit cell
  EXPECT_FALSE(SSGETBUTTONTEXT(sheet_, 3, 3, text));
}

TEST_F(SheetWindowTest, DateValueTextsFollowTheCalendar) {
  ASSERT_NE(open(), 0);
  CellTypeRecord type{};
  ASSERT_NE(SSSETTYPEDATE(sheet_, &type, 0, kUsDate, nullptr, nullptr), nullptr);
  ASSERT_TRUE(SSSETCELLTYPE(sheet_, 1, 1, &type));
  EXPECT_FALSE(SSSETVALUE(sheet_, 1, 1, "02291999"));  // 1999 is no leap year
  // Seven digits, one short of the eight that month, day and four-digit year need.
  EXPECT_FALSE(SSSETVALUE(sheet_, 1, 1, "0229200"));
  // 2000 is divisible by 400, so February 29 exists and the eight digits are taken.
  ASSERT_TRUE(SSSETVALUE(sheet_, 1, 1, "02292000"));
  EXPECT_EQ(shown(sheet_, 1, 1), "02/29/2000");
  EXPECT_EQ(value(sheet_, 1, 1), "02292000");
  // Formatted text is checked against the calendar as well: there is no month 13 and no day 45.
  EXPECT_FALSE(SSSETDATA(sheet_, 1, 1, "13/45/2000"));
}

TEST_F(SheetWindowTest, TimeValueTextsNeedAValidClock) {
  ASSERT_NE(open(), 0);
  CellTypeRecord type{};
  ASSERT_NE(SSSETTYPETIME(sheet_, &type, 0x2000, nullptr, nullptr, nullptr), nullptr);
  ASSERT_TRUE(SSSETCELLTYPE(sheet_, 2, 2, &type));
  // Hours end at 23, so "2400" is refused while "2359" is taken.
  EXPECT_FALSE(SSSETVALUE(sheet_, 2, 2, "2400"));
  ASSERT_TRUE(SSSETVALUE(sheet_, 2, 2, "2359"));
  EXPECT_EQ(value(sheet_, 2, 2).substr(0, 4), "2359");
}

TEST_F(SheetWindowTest, ComboBoxCellsStoreTheItemAndItsIndex) {
  ASSERT_NE(open(), 0);
  CellTypeRecord type{};
  ASSERT_NE(SSSETTYPECOMBOBOX(sheet_, &type, 0, "Red\tGreen\t"), nullptr);
  // Row -1 gives the type to the whole column, which is why rows 1, 2, 3 and 5 of column 1 work
  // below without a type of their own.
  ASSERT_TRUE(SSSETCELLTYPE(sheet_, 1, -1, &type));
  // The value is the item's index counted from 0, so "1" picks Green, the second item.
  ASSERT_TRUE(SSSETVALUE(sheet_, 1, 1, "1"));
  EXPECT_EQ(shown(sheet_, 1, 1), "Green");
  EXPECT_EQ(value(sheet_, 1, 1), "1");
  // The match ignores case, and the cell shows the list's spelling rather than the text passed in.
  ASSERT_TRUE(SSSETDATA(sheet_, 1, 2, "green"));
  EXPECT_EQ(shown(sheet_, 1, 2), "Green");
  // A text that is not in the list does not fail the call; the cell ends up empty.
  ASSERT_TRUE(SSSETDATA(sheet_, 1, 3, "Blue"));
  EXPECT_EQ(shown(sheet_, 1, 3), "");
  EXPECT_EQ(SSCOMBOBOXSENDMESSAGE(sheet_, 1, 5, 1035, 0, 0), 0);
  // The new item gets index 0 although the list began with Red and Green, so 1035 has emptied it.
  // 1033 then gives 4, the length of "Only", and 1028 with index 3, past the end, gives -1.
  EXPECT_EQ(SSCOMBOBOXSENDMESSAGE(sheet_, 1, 5, 1027, 0, reinterpret_cast<LPARAM>("Only")), 0);
  EXPECT_EQ(SSCOMBOBOXSENDMESSAGE(sheet_, 1, 5, 1033, 0, 0), 4);
  EXPECT_EQ(SSCOMBOBOXSENDMESSAGE(sheet_, 1, 5, 1028, 3, 0), -1);
  EXPECT_EQ(SSCOMBOBOXSENDMESSAGE(sheet_, 2, 5, 1027, 0, reinterpret_cast<LPARAM>("x")), 0);  // not a combo box
  CellTypeRecord three{};
  // The empty text between the two tabs counts as an item: "a", "" and "b" make 3.
  SSSETTYPECOMBOBOX(sheet_, &three, 0, "a\t\tb");
  EXPECT_EQ(typeI16(three, 7), 3);
}

TEST_F(SheetWindowTest, EditorsAreSharedByTypeAndStyle) {
  ASSERT_NE(open(), 0);
  CellTypeRecord a{}, b{}, c{};
  ASSERT_NE(SSSETTYPEDATE(sheet_, &a, 0x2000, nullptr, nullptr, nullptr), nullptr);
  ASSERT_NE(SSSETTYPEDATE(sheet_, &b, 0x4000, nullptr, nullptr, nullptr), nullptr);
  ASSERT_NE(SSSETTYPECHECKBOX(sheet_, &c, 0, "Paid"), nullptr);
  // Slot 1 of the record holds the child window id of the editor. It is filled in by the type call
  // itself, before the type is put into a cell.
  EXPECT_EQ(typeI16(a, 1), 200);
  EXPECT_EQ(typeI16(b, 1), 200);  // date editors are shared whatever the style
  EXPECT_EQ(typeI16(c, 1), 201);
  char className[32] = "";
  GetClassName(GetDlgItem(sheet_, 201), className, sizeof className);
  EXPECT_STREQ(className, "SSCheckBox");
  EXPECT_EQ(typeStyle(c) & 3, 3u);
}

}  // namespace
}  // namespace sheet::testing
