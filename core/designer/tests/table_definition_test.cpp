// The table definition dialog driven as a user would and read back from the table's TableProps:
// the bounded counts, new columns' titles and widths, titles typed into the column list, the
// scroll bar words, the contents edited and kept after Cancel, the colours mapped to the 16.
#include "designer/table_definition_dialog.h"
#include "designer_test_support.h"
#include "kernel/locked_block.h"
#include "model/property_blocks.h"
#include "model/shared_routines.h"

namespace plt::testing {
namespace {

class TableDefinitionTest : public DesignerTest {
 protected:
  DialogSteps& steps() { return DialogSteps::get(); }
  void SetUp() override {
    DesignerTest::SetUp();
    table_ = draw(kKindTable, 20, 20, 300, 160);
    ASSERT_GE(table_, 0);
  }
  WORD word(size_t offset) {
    FormView view(form());
    platform::LockedBlock<> p{view.object(table_).props()};
    return p ? getU16(p.get(), offset) : 0;
  }
  std::string title(int column) {
    FormView view(form());
    platform::LockedBlock<char> p{view.object(table_).props()};
    return p.get() + table::kColumnArray + column * table::kColumnSize + table::kColumnTitle;
  }
  WORD width(int column) { return word(table::kColumnArray + column * table::kColumnSize + table::kColumnWidth); }
  DWORD propsSize() {
    FormView view(form());
    return GlobalSize(view.object(table_).props());
  }
  int16_t table_ = -1;
};

TEST_F(TableDefinitionTest, MoreColumnsGetLetterTitlesAndTheDefaultWidth) {
  int before = word(table::kColumns);
  steps().add([&](HWND dialog) {
    SetDlgItemInt(dialog, 202, before + 2, FALSE);
    press(dialog, IDOK);
  });
  properties();
  ASSERT_EQ(word(table::kColumns), before + 2);
  // The new count is before + 2, and the entry at index 0 adds one more.
  EXPECT_EQ(propsSize(), table::kColumnArray + table::kColumnSize * (before + 3));
  // With 3 columns before, the new ones are 4 and 5, titled "D" and "E". This holds only while the
  // titles have a single letter.
  char letters[3] = {static_cast<char>('A' + before), 0, 0};
  EXPECT_EQ(title(before + 1), letters);
  letters[0] = static_cast<char>('A' + before + 1);
  EXPECT_EQ(title(before + 2), letters);
  EXPECT_EQ(width(before + 2), word(table::kDefaultWidth));
}

TEST_F(TableDefinitionTest, ACountLargerThanItsBlockComesDownToWhatTheBlockHolds) {
  int held = word(table::kColumns);
  {
    FormView view(form());
    platform::LockedBlock<> p{view.object(table_).props()};
    putU16(p.get(), table::kColumns, static_cast<WORD>(held + 5));  // as a damaged file may say
  }
  steps().add([](HWND dialog) { press(dialog, IDOK); });
  properties();
  // The block still has entries for the old count only, and its size decides, not the count word.
  // Trusting the word would mean reading five entries past the end.
  EXPECT_EQ(word(table::kColumns), held);
  EXPECT_EQ(propsSize(), table::kColumnArray + table::kColumnSize * (held + 1));
}

TEST_F(TableDefinitionTest, ColumnAndRowCountsAreBounded) {
  steps().add([](HWND dialog) {
    SendDlgItemMessage(dialog, 202, EM_LIMITTEXT, 5, 0);  // past the dialog's own limit
    SetDlgItemText(dialog, 202, "300");
    SetDlgItemText(dialog, 203, "9999");
    press(dialog, IDOK);
  });
  properties();
  // The column count of 300 is cut to 255, while 9999 rows are accepted as entered.
  EXPECT_EQ(word(table::kColumns), 255);
  EXPECT_EQ(word(table::kRows), 9999);
  EXPECT_EQ(title(255), "IU");
  EXPECT_EQ(word(table::kFirstRow), 1);
}

TEST_F(TableDefinitionTest, ATypedTitleShowsInTheListInItsPlace) {
  steps().add([](HWND dialog) {
    HWND list = GetDlgItem(dialog, 208);
    // LB_SETCURSEL does not notify the dialog, so the selection change is sent by hand. Without it
    // the title field would not show column 2.
    SendMessage(list, LB_SETCURSEL, 1, 0);
    press(dialog, 208, LBN_SELCHANGE);
    EXPECT_EQ(itemText(dialog, 204), "B");
    SetDlgItemText(dialog, 204, "Price");
    press(dialog, 204, EN_CHANGE);
    char line[40] = {};
    SendMessage(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(line));
    EXPECT_STREQ(line, "Price");
    SetDlgItemText(dialog, 209, "120");
    press(dialog, 209, EN_CHANGE);
    press(dialog, IDOK);
  });
  properties();
  EXPECT_EQ(title(2), "Price");
  EXPECT_EQ(width(2), 120);
  // The neighbouring column keeps its title, so the edit reached only the selected one.
  EXPECT_EQ(title(1), "A");
}

TEST_F(TableDefinitionTest, TheBothBarsWordIsSetOnlyWithBothBars) {
  // Both passes use the same table, so the second opens on what the first stored. The vertical
  // bar's word must be 1 each time, and the other word only when 235 is checked too.
  for (bool both : {false, true}) {
    steps().add([&](HWND dialog) {
      CheckDlgButton(dialog, 236, 1);
      CheckDlgButton(dialog, 235, both ? 1 : 0);
      press(dialog, IDOK);
    });
    properties();
    EXPECT_EQ(word(table::kBothBars), both ? 1 : 0);
    EXPECT_EQ(word(table::kVerticalBar), 1);
  }
}

TEST_F(TableDefinitionTest, CancelAfterEditingTheContentsKeepsThemButNoPropertyChange) {
  WORD rows = word(table::kRows);
  steps().add([&](HWND dialog) {
    SetDlgItemText(dialog, 203, "77");
    // Opens the text editor, whose step is queued second and runs before Cancel is pressed. The
    // editor's button 101 stores the text at once, so cancelling afterwards discards the 77 rows
    // but not the contents.
    press(dialog, 239);
    press(dialog, IDCANCEL);
  });
  steps().add([](HWND editor) {
    SetDlgItemText(editor, 100, "1\t2\r\n3\t4");
    press(editor, 101);
  });
  properties();
  EXPECT_EQ(word(table::kRows), rows);
  FormView view(form());
  platform::LockedBlock<char> data{view.object(table_).data()};
  ASSERT_TRUE(data);
  EXPECT_STREQ(data.get(), "1\t2\r\n3\t4");
}

TEST(TableColours, AColourOutsideTheSixteenTakesTheNearest) {
  for (int i = 0; i < 16; ++i) EXPECT_EQ(designer::nearestTableColour(COLORINDEXTORGB(i)), i) << i;
  // Flips the lowest bit of red, green and blue, so the colour is no exact match but lies one step
  // from the first entry in each channel.
  COLORREF nearlyFirst = COLORINDEXTORGB(0) ^ 0x010101;
  EXPECT_EQ(designer::nearestTableColour(nearlyFirst), 0);
}

}  // namespace
}  // namespace plt::testing
