// The spreadsheet object's design dialogs driven as a user would on a sheet drawn on the design
// surface, read back from the sheet window: the attribute grid's settings applied on OK (insertion,
// frozen rows cut to the rows, switches) and the data dialog's cell types on the active cell or a
// block, with the range dialogs and the formula list.
#include <cstdlib>
#include <filesystem>

#include "designer/properties_command.h"
#include "designer/sheet_dialog_state.h"
#include "designer_test_support.h"
#include "pltdll/cell_type_record.h"
#include "pltdll/sheet_exports.h"
#include "pltdll/typed_edits.h"

namespace plt::testing {
namespace {

using namespace ::sheet;

// Works the attribute dialog and the cell data dialog of a sheet that SetUp draws on the design
// surface, and reads the outcome back from the sheet window itself. Each test prepares the sheet,
// queues its steps and calls open(), which returns when the dialog has closed. The attribute
// dialog is itself a grid with labels in column 1 and values in column 2, so its settings are
// addressed by row number. Cell and block settings go through the active cell or selection, which
// must be set before the dialog opens. The last test compares pictures of both dialogs with stored
// images.
constexpr int kGrid = 266, kHelp = 121;
constexpr int kLength = 242, kFormat = 276, kList = 3, kUseFormula = 283, kLocked = 282, kRange = 118;
constexpr int kIntegerRadio = 291, kFloatRadio = 292;

class SheetDialogTest : public DesignerTest {
 protected:
  // A failed ASSERT here keeps the test body from running, so the tests can rely on a live sheet
  // window.
  void SetUp() override {
    DesignerTest::SetUp();
    int16_t index = draw(kKindSpreadsheet, 20, 20, 300, 220);
    ASSERT_GE(index, 0);
    FormView view(form());
    sheet_ = view.object(index).window();
    ASSERT_TRUE(IsWindow(sheet_));
  }
  DialogSteps& steps() { return DialogSteps::get(); }
  // mode 1 the attribute dialog, 2 the data dialog.
  void open(int mode) {
    steps().own(surface_);
    OBJECTPROPERTIESCOMMAND(0, surface_, mode);
    // Handles messages the dialog left posted before the steps are checked and the sheet is read.
    PltPumpUntilIdle();
    EXPECT_TRUE(steps().done());
  }
  std::string data(int col, int row) {
    char text[200] = {};
    SSGETDATA(sheet_, static_cast<SHORT>(col), static_cast<SHORT>(row), text);
    return text;
  }
  CellTypeRecord typeAt(int col, int row) {
    CellTypeRecord type{};
    SSGETCELLTYPE(sheet_, static_cast<SHORT>(col), static_cast<SHORT>(row), &type);
    return type;
  }
  // Taken once and used throughout, so the dialogs must change this window in place and not
  // replace it.
  HWND sheet_ = 0;
};

// Writes straight into the value column, as if the number had been typed; it takes effect on the
// sheet only through OK.
void setNumber(HWND dialog, int row, long value) {
  SSSETINTEGER(GetDlgItem(dialog, kGrid), 2, static_cast<SHORT>(row), value);
}
// Sends the dialog the click message itself, with the column in the low word and the row in the
// high word, so no mouse position is needed.
void clickGrid(HWND dialog, int col, int row) {
  SendMessage(dialog, 1290, kGrid, MAKELPARAM(col, row));
}

TEST_F(SheetDialogTest, InsertingAColumnShiftsTheColumnsRightAndGrowsTheSheet) {
  SSSETMAXCOLS(sheet_, 10);
  SSSETMAXROWS(sheet_, 10);
  // Each column is marked with its own number, which shows afterwards where it went.
  for (int col = 1; col <= 10; ++col) SSSETDATA(sheet_, static_cast<SHORT>(col), 1, std::to_string(col).c_str());
  steps().add([](HWND dialog) {
    HWND grid = GetDlgItem(dialog, kGrid);
    LONG cols = 0;
    SSGETINTEGER(grid, 2, 2, &cols);
    EXPECT_EQ(cols, 10);
    setNumber(dialog, 8, 2);
    press(dialog, IDOK);
  });
  open(1);
  // Inserting at 2 makes eleven columns: the old column 2 is now 3, the old 10 is now 11, and 2 is
  // empty.
  EXPECT_EQ(SSGETMAXCOLS(sheet_), 11);
  EXPECT_EQ(data(1, 1), "1");
  EXPECT_EQ(data(2, 1), "");
  EXPECT_EQ(data(3, 1), "2");
  EXPECT_EQ(data(11, 1), "10");
}

TEST_F(SheetDialogTest, FrozenRowsAreCutToTheRowsAndDeletingARowLowersTheCount) {
  SSSETMAXROWS(sheet_, 40);
  SSSETDATA(sheet_, 1, 3, "third");
  SSSETDATA(sheet_, 1, 4, "fourth");
  steps().add([](HWND dialog) {
    // Asks in one OK for 20 rows, 50 frozen rows and the deletion of row 3. Twenty less the
    // deleted one is 19, and the frozen rows end at 19 too, never above the row count.
    setNumber(dialog, 1, 20);
    setNumber(dialog, 3, 50);
    setNumber(dialog, 5, 3);
    press(dialog, IDOK);
  });
  open(1);
  SHORT cols = -1, rows = -1;
  SSGETFREEZE(sheet_, &cols, &rows);
  EXPECT_EQ(SSGETMAXROWS(sheet_), 19);
  EXPECT_EQ(rows, 19);
  EXPECT_EQ(data(1, 3), "fourth");
}

TEST_F(SheetDialogTest, SwitchesToggleByClickAndSpaceAndCancelChangesNothing) {
  ASSERT_TRUE(SSGETBOOL(sheet_, 9));
  BOOL formulas = SSGETBOOL(sheet_, 12);
  std::string firstHelp, joinedHelp;
  steps().add([&](HWND dialog) {
    firstHelp = itemText(dialog, kHelp);
    clickGrid(dialog, 2, 13);  // "Show Grid:" off
    clickGrid(dialog, 1, 14);  // the label column toggles nothing
    clickGrid(dialog, 2, 18);
    joinedHelp = itemText(dialog, kHelp);
    clickGrid(dialog, 2, 18);  // "Restrict Rows:" on and off again
    SSSETACTIVECELL(GetDlgItem(dialog, kGrid), 2, 16);
    SendMessage(dialog, 1291, kGrid, MAKELPARAM(VK_SPACE, 0));
    PltPumpUntilIdle();  // the posted toggle of the active row: "Resize:" off
    press(dialog, IDOK);
  });
  open(1);
  EXPECT_FALSE(SSGETBOOL(sheet_, 9));
  EXPECT_EQ(SSGETBOOL(sheet_, 12), formulas);
  EXPECT_FALSE(SSGETBOOL(sheet_, 1));
  EXPECT_FALSE(SSGETBOOL(sheet_, 5));
  char expected[512] = {};
  LoadString(task().host.instance, 1600, expected, sizeof expected);
  EXPECT_EQ(firstHelp, expected);
  // LoadString returns the length copied, so the second text is appended right behind the first.
  // Each load may fill at most half of the 512 characters.
  int length = LoadString(task().host.instance, 1617, expected, 256);
  LoadString(task().host.instance, 1618, expected + length, 256);
  EXPECT_EQ(joinedHelp, expected);

  steps().add([](HWND dialog) {
    clickGrid(dialog, 2, 13);
    setNumber(dialog, 1, 5);
    press(dialog, IDCANCEL);
  });
  // Read before the dialog opens, so that the 5 entered and then cancelled can be told from the
  // real count.
  SHORT rows = SSGETMAXROWS(sheet_);
  open(1);
  EXPECT_FALSE(SSGETBOOL(sheet_, 9));
  EXPECT_EQ(SSGETMAXROWS(sheet_), rows);
}

TEST_F(SheetDialogTest, TheDataDialogTypesTheActiveCellOnlyWhenNothingIsSelected) {
  SSSETACTIVECELL(sheet_, 3, 4);
  steps().add([](HWND dialog) {
    press(dialog, kIntegerRadio);
    press(dialog, IDOK);
  });
  open(2);
  EXPECT_EQ(typeCode(typeAt(3, 4)), kTypeInteger);
  // The cells below and to the left keep the edit type, so neither the column nor the row was
  // changed as a whole.
  EXPECT_EQ(typeCode(typeAt(3, 5)), kTypeEdit);
  EXPECT_EQ(typeCode(typeAt(2, 4)), kTypeEdit);
}

TEST_F(SheetDialogTest, WholeColumnsChangingTypeKeepTheirColours) {
  SSSETCOLOR(sheet_, 2, -1, 0x00FF0000, 0x000000FF);
  SSSETCOLOR(sheet_, 3, -1, 0x0000FF00, 0x00000000);
  SSSETDATA(sheet_, 2, 2, "gone");
  // Row -1 stands for the whole column, so the block covers columns 2 and 3 entirely.
  POINT first{2, -1}, last{3, -1};
  SSSETSELECTBLOCK(sheet_, &first, &last);
  steps().add([](HWND dialog) {
    press(dialog, kFloatRadio);
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the notification follows by hand; otherwise the
    // dialog would not take up the format.
    SendDlgItemMessage(dialog, kFormat, CB_SETCURSEL, 3, 0);  // "#,##0.00"
    press(dialog, kFormat, CBN_SELCHANGE);
    press(dialog, IDOK);
  });
  open(2);
  // Two rows far apart stand for the whole column.
  for (int row : {1, 7}) {
    CellTypeRecord type = typeAt(2, row);
    EXPECT_EQ(typeCode(type), kTypeFloat);
    EXPECT_EQ(typeStyle(type) & 0x3000, 0x2000u);
    EXPECT_EQ(typeI16(type, kFloatDecimals), 2);
  }
  EXPECT_EQ(typeCode(typeAt(4, 1)), kTypeEdit);
  COLORREF back = 0, text = 0;
  SSGETCOLOR(sheet_, 2, -1, &back, &text);
  EXPECT_EQ(back, 0x00FF0000u);
  EXPECT_EQ(text, 0x000000FFu);
  SSGETCOLOR(sheet_, 3, -1, &back, &text);
  EXPECT_EQ(back, 0x0000FF00u);
  // The new type drops the cell's old text, while the colours above survive.
  EXPECT_EQ(data(2, 2), "");
}

TEST_F(SheetDialogTest, TheRangeDialogsOrderTheirValuesAndSetTheLength) {
  SSSETACTIVECELL(sheet_, 1, 1);
  long length = -1;
  steps().add([&](HWND dialog) {
    // The range dialog opens on top of this one, so this dialog is named as its owner before the
    // button is pressed.
    steps().own(dialog);
    press(dialog, kIntegerRadio);
    press(dialog, kRange);  // runs the next step
    LONG value = 0;
    INTGETVALUE(GetDlgItem(dialog, kLength), &value);
    length = value;
    press(dialog, IDOK);
  });
  steps().add([](HWND range) {
    // Entered the wrong way round on purpose: 10 and 5 must be stored as minimum 5 and maximum 10.
    // The length becomes 2, the digits of 10.
    INTSETVALUE(GetDlgItem(range, 129), 10);
    INTSETVALUE(GetDlgItem(range, 130), 5);
    press(range, IDOK);
  });
  open(2);
  CellTypeRecord type = typeAt(1, 1);
  ASSERT_EQ(typeCode(type), kTypeInteger);
  EXPECT_EQ(typeI32(type, kIntMin), 5);
  EXPECT_EQ(typeI32(type, kIntMax), 10);
  EXPECT_EQ(length, 2);

  steps().add([&](HWND dialog) {
    steps().own(dialog);
    press(dialog, kFloatRadio);
    SendDlgItemMessage(dialog, kFormat, CB_SETCURSEL, 2, 0);  // "0.00"
    press(dialog, kFormat, CBN_SELCHANGE);
    press(dialog, kRange);
    LONG value = 0;
    INTGETVALUE(GetDlgItem(dialog, kLength), &value);
    length = value;
    press(dialog, IDOK);
  });
  steps().add([](HWND range) {
    FLOATSETVALUE(GetDlgItem(range, 129), 1234.5);
    FLOATSETVALUE(GetDlgItem(range, 130), 0.5);
    press(range, IDOK);
  });
  open(2);
  type = typeAt(1, 1);
  ASSERT_EQ(typeCode(type), kTypeFloat);
  EXPECT_EQ(length, 8);
  EXPECT_DOUBLE_EQ(typeDouble(type, kFloatMin), 0.5);
  EXPECT_DOUBLE_EQ(typeDouble(type, kFloatMax), 1234.5);
  EXPECT_EQ(typeI16(type, kFloatIntDigits), 6);
}

TEST_F(SheetDialogTest, ANewFormulaJoinsTheListAndAnInvalidOneKeepsTheDialogOpen) {
  SSSETACTIVECELL(sheet_, 2, 2);
  std::vector<std::string> first;
  steps().add([&](HWND dialog) {
    press(dialog, kIntegerRadio);
    CheckDlgButton(dialog, kUseFormula, 1);
    // CheckDlgButton changes the mark without telling the dialog, so the click is sent as well;
    // the dialog answers it by checking Locked too.
    press(dialog, kUseFormula);
    EXPECT_TRUE(IsDlgButtonChecked(dialog, kLocked));
    int count = static_cast<int>(SendDlgItemMessage(dialog, kList, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      char text[80] = {};
      SendDlgItemMessage(dialog, kList, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      first.push_back(text);
    }
    SetDlgItemText(dialog, kList, "ADD(");
    // Queued before OK, because the message box opens inside that press.
    PltTestAnswerMessageBox("Problem", IDOK);
    press(dialog, IDOK);
    EXPECT_TRUE(PltTestTakeAnswer("Problem", nullptr) == 0);  // the message took the answer
    EXPECT_TRUE(IsWindow(dialog));
    SetDlgItemText(dialog, kList, "ADD(3,4)");
    press(dialog, IDOK);
  });
  open(2);
  ASSERT_EQ(first.size(), 10u);
  EXPECT_EQ(first[0], "ADD(a,b)");
  EXPECT_EQ(first[9], "TRUNCATE(Value)");
  char formula[80] = {};
  SSGETFORMULA(sheet_, 2, 2, formula);
  EXPECT_STREQ(formula, "ADD(3,4)");
  EXPECT_TRUE(SSGETLOCK(sheet_, 2, 2));
  // The formula has to be calculated before the cell's text can be read as 7.
  SSRECALC(sheet_);
  EXPECT_EQ(data(2, 2), "7");
  // A later dialog of the task finds the formula as the cell's, the eleventh of the list.
  int count = 0, selected = -1;
  steps().add([&](HWND dialog) {
    EXPECT_TRUE(IsDlgButtonChecked(dialog, kUseFormula));
    count = static_cast<int>(SendDlgItemMessage(dialog, kList, CB_GETCOUNT, 0, 0));
    selected = static_cast<int>(SendDlgItemMessage(dialog, kList, CB_GETCURSEL, 0, 0));
    press(dialog, IDCANCEL);
  });
  open(2);
  EXPECT_EQ(count, 11);
  // Positions count from zero, so 10 is the entry added behind the ten supplied ones.
  EXPECT_EQ(selected, 10);
}

// The two dialogs as they are drawn, against their golden images (looked at); PELTRA_UPDATE_GOLDEN=1
// writes them anew.
TEST_F(SheetDialogTest, TheDialogsLookAsTheirGoldenImages) {
  SSSETACTIVECELL(sheet_, 2, 2);
  CellTypeRecord number{};
  // Gives the cell a float type with a range of -1000 to 1000 and two decimals, so the data dialog
  // has fixed contents to draw.
  SSSETCELLTYPE(sheet_, 2, 2, SSSETTYPEFLOAT(sheet_, &number, 0x2000, 6, 2, -1000, 1000));
  for (auto [mode, name] : {std::pair{1, "sheet_attributes"}, std::pair{2, "sheet_cell_type"}}) {
    std::string image = hostPath(std::string(name) + ".png").string();
    std::string firstPaint = hostPath(std::string(name) + "_first.png").string();
    bool written = false;
    steps().add([&](HWND dialog) {
      // As first painted (the grey background and static texts from WM_CTLCOLOR), then redrawn.
      written = PltWriteWindowPNG(dialog, firstPaint.c_str()) != 0;
      // RDW_UPDATENOW paints before the call returns, so the second picture shows the finished
      // redraw, child controls included.
      RedrawWindow(dialog, nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
      written = written && PltWriteWindowPNG(dialog, image.c_str()) != 0;
      press(dialog, IDCANCEL);
    });
    open(mode);
    ASSERT_TRUE(written);
    // PELTRA_SOURCE_DIR must be set in the environment, since a string cannot be built from a null
    // pointer.
    std::string golden = std::string(std::getenv("PELTRA_SOURCE_DIR")) + "/core/designer/tests/golden/" + name + ".png";
    const char* update = std::getenv("PELTRA_UPDATE_GOLDEN");
    // Only the exact value 1 updates. The redrawn picture then matches its own copy, but the first
    // paint is still compared with it.
    if (update != nullptr && std::string(update) == "1")
      std::filesystem::copy_file(image, golden, std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(PltCompareImages(image.c_str(), golden.c_str()), 0) << name;
    EXPECT_EQ(PltCompareImages(firstPaint.c_str(), golden.c_str()), 0) << name << " as first painted";
  }
}

}  // namespace
}  // namespace plt::testing
