// The object built-ins as scripts call them: each case is a script expression compiled by PLTCOMP
// and run on a headless form holding an object of every kind, once with the objects' windows and
// once without them (the objects' stored data then answers).
#include <gtest/gtest.h>

#include <string>

#include "compiled_script_support.h"
#include "kinds_test_support.h"
#include "model/table_cells.h"
#include "script/memory_blocks.h"

namespace plt::testing {
namespace {

// Evaluates script expressions against a form that holds one object of each listed kind and
// compares the text they give. The fixture stores the objects' data without creating windows; the
// rows then run twice, once after createWindows and once on the stored data alone, each time on a
// newly set-up form. Where a built-in needs the window, the two expected texts differ. A separate
// test covers creating an object from a description in script memory, which needs an address known
// only at run time.
struct BuiltinCase {
  const char* name;
  // Parts joined by + run from left to right, so a row can change an object first and read it back
  // after.
  const char* expression;  // a text expression of the script
  const char* withWindows;
  // A call can answer 1 here and still leave the count alone: AddLine on the list followed by
  // GetNbRow gives "1;0", against "1;4" with windows.
  const char* withoutWindows;
};

// gtest prints this for a failing row, so the message shows the expression that was evaluated.
void PrintTo(const BuiltinCase& c, std::ostream* os) { *os << c.name << ": " << c.expression; }

// An object of every kind the built-ins serve, with its data, on a form at the screen's origin.
class ObjectBuiltinsTest : public KindsTest {
 protected:
  // Creates data only; a test that wants windows calls createWindows itself. The names, texts and
  // rectangles are what the table's rows expect, so a change here changes their results.
  void SetUp() override {
    KindsTest::SetUp();
    setText(add(kKindRectangle, "Box", RECT{10, 20, 110, 70}), "A\r\nB");
    setText(add(kKindPicture, "Picture", RECT{120, 20, 160, 50}), "Picture text");
    setText(add(kKindEditBox, "Edit", RECT{10, 80, 200, 140}), "first line\r\nsecond");
    setText(add(kKindInputBox, "Input", RECT{10, 150, 200, 170}), "hello");
    setText(add(kKindButton, "Button", RECT{210, 10, 290, 40}), "Press");
    // Items and columns count from 1, so item 2 from column 3 is "nana".
    setText(add(kKindListBox, "List", RECT{210, 50, 290, 120}), "Apple\r\nBanana\r\nCherry");
    setText(add(kKindComboBox, "Combo", RECT{210, 130, 290, 200}), "One\r\nTwo");
    setText(add(kKindScrollBar, "Scroll", RECT{300, 10, 320, 100}), "");
    int table = add(kKindTable, "Table", RECT{10, 180, 200, 260});
    // A tab separates cells and a line end separates rows: cell (1, 2) is "b" and cell (2, 1) is
    // "c". The table has ten columns whatever the text fills, which is why adding one makes 11.
    _SETTABLECONTAINS(record(), static_cast<int16_t>(table), NEWTEXTHANDLE("a\tb\r\nc\td\r\n"), kTableTakeText);
    add(kKindMenuItem, "Main", RECT{});
  }
  std::string evaluate(const std::string& expression) { return scripts_.evaluate(window_, expression); }

  CompiledScripts scripts_;
};

// Joins the fixture with gtest's parameter interface, so the same objects serve the table's rows
// and the plain test.
class ObjectBuiltinCases : public ObjectBuiltinsTest, public ::testing::WithParamInterface<BuiltinCase> {};

TEST_P(ObjectBuiltinCases, WithWindows) {
  // Comes after SetUp has stored the data, so that the windows are created with it.
  createWindows();
  EXPECT_EQ(evaluate(GetParam().expression), GetParam().withWindows);
}

TEST_P(ObjectBuiltinCases, WithoutWindows) { EXPECT_EQ(evaluate(GetParam().expression), GetParam().withoutWindows); }

// Positions and sizes come back as one number, with x or width in the low word and y or height in
// the high word: 20 * 65536 + 10 = 1310730 for the box's corner and 50 * 65536 + 100 = 3276900 for
// its size. Moving or resizing answers the former value. Digits may run together: "310" is three
// rows, one column and no current row. Values out of range are limited, as a row height of 5000 to
// 2000, a column width of 9999 to 3000, and cell (9, 99) to row 2, column 10.
const BuiltinCase kCases[] = {
    // Texts: row 0 with column 0 is the name; a column beyond a line never reads the next line.
    {"NameOfAnyKind", R"(GetText$("Edit", 0, 0) + GetText$("Scroll", 0, 0) + GetText$("Main", 0, 0))", "EditScrollMain", "EditScrollMain"},
    {"EditLine", R"(GetText$("Edit", 2, 1) + "|" + GetText$("Edit", 1, 7))", "second|line", "second|line"},
    {"EditColumnBeyondLine", R"(GetText$("Edit", 1, 20) + "|" + GetText$("Edit", 9, 1))", "|", "|"},
    {"ListItemFromColumn", R"(GetText$("List", 2, 3))", "nana", "nana"},
    {"ListWithoutSelection", R"(GetCurText$("List"))", "", ""},
    {"InputBoxFromColumn", R"(GetText$("Input", 1, 2))", "ello", "ello"},
    {"DrawnShapeLine", R"(GetText$("Box", 2, 1))", "B", "B"},
    {"PictureText", R"(GetText$("Picture", 1, 9))", "text", "text"},
    {"ButtonText", R"(GetText$("Button", 1, 1))", "Press", "Press"},
    {"MissingObject", R"(GetText$("Nothing", 1, 1) + STR$(SetText("Nothing", "x", 1, 1)))", "0", "0"},
    {"TableCellsAndTitles", R"(GetText$("Table", 1, 2) + GetText$("Table", 2, 1))", "bc", "bc"},
    // Writing texts.
    {"SetTextOfListItem", R"(STR$(SetText("List", "Berry", 2, 1)) + ";" + GetText$("List", 2, 1))", "1;Berry", "0;Banana"},
    {"SetTextOfEditLine", R"(STR$(SetText("Edit", "NEW ", 2, 1)) + ";" + GetText$("Edit", 2, 1))", "1;NEW second", "1;"},
    {"SetTextOfTableCell", R"(STR$(SetText("Table", "X", 2, 2)) + ";" + GetText$("Table", 2, 2))", "1;X", "1;X"},
    {"SetTextWholeObject", R"(STR$(SetText("List", "T", 0, 0)) + STR$(SetText("Box", "new", 1, 1)) + GetText$("Box", 1, 1))", "01new", "01new"},
    // Lines.
    {"AddLineToList", R"(STR$(AddLine("List", "Date")) + ";" + STR$(GetNbRow("List")))", "1;4", "1;0"},
    {"InsertLineIntoSortedListAdds", R"(STR$(InsertLine("List", "Aaron", 9)) + ";" + GetText$("List", 1, 1))", "1;Aaron", "1;Apple"},
    {"DeleteLineOfList", R"(STR$(DeleteLine("List", 1)) + ";" + GetText$("List", 1, 1))", "1;Banana", "1;Apple"},
    {"AddLineToEditBox", R"(STR$(AddLine("Edit", "third")) + ";" + GetText$("Edit", 3, 1))", "1;third", "0;"},
    {"DeleteLineOfInputBox", R"(STR$(DeleteLine("Input", 1)) + ";" + GetText$("Input", 1, 1))", "1;", "1;"},
    {"TableLines", R"(STR$(AddLine("Table", "e")) + STR$(InsertLine("Table", "z", 1)) + STR$(GetNbRow("Table")) + GetText$("Table", 1, 1) + GetText$("Table", 4, 1))", "114ze", "114ze"},
    {"DeleteTableRow", R"(STR$(DeleteLine("Table", 1)) + STR$(GetNbRow("Table")) + GetText$("Table", 1, 1))", "11c", "11c"},
    {"TableColumns", R"(STR$(AddCol("Table", "Last")) + ";" + STR$(GetNbCol("Table")) + ";" + GetText$("Table", 0, 11) + GetText$("Table", 0, 3) + STR$(DeleteCol("Table", 11)) + STR$(GetNbCol("Table")))", "4;11;LastC110", "4;11;LastC110"},
    {"ColumnsOfOtherKinds", R"(STR$(AddCol("List", "x")) + STR$(DeleteCol("Edit", 1)))", "00", "00"},
    // Positions, counts and searches.
    {"ListCounts", R"(STR$(GetNbRow("List")) + STR$(GetNbCol("List")) + STR$(GetCurRow("List")))", "310", "000"},
    {"SetCurPosBeyondLastItem", R"(STR$(SetCurPos("List", 9, 1)) + STR$(GetCurRow("List")) + GetCurText$("List"))", "13Cherry", "00"},
    {"ComboSelection", R"(STR$(SetCurPos("Combo", 2, 1)) + GetText$("Combo", -1, -1))", "1Two", "0"},
    {"EditCaret", R"(STR$(EditSetSel("Edit", 2, 3, 0)) + STR$(GetCurRow("Edit")) + STR$(GetCurCol("Edit")))", "123", "000"},
    {"ScanListIgnoringCase", R"(STR$(ScanCol("List", "banana", 1, 1)) + STR$(ScanCol("List", "Kiwi", 1, 1)))", "20", "00"},
    {"ScanTable", R"(STR$(ScanRow("Table", "d", 2, 1)) + STR$(ScanRow("Table", "D", 2, 1)) + STR$(ScanCol("Table", "C", 1, 1)))", "202", "202"},
    {"TableCurrentCell", R"(STR$(SetCurPos("Table", 9, 99)) + STR$(GetCurRow("Table")) + STR$(GetCurCol("Table")) + ";" + STR$(SetCurPos("Table", 2, 2)) + GetCurText$("Table"))", "1210;1d", "1210;1d"},
    {"TableSizes", R"(STR$(SetRowHeight("Table", 1, 5000)) + ";" + STR$(SetRowHeight("Table", 1, 0)) + ";" + STR$(SetColWidth("Table", 300, 10)) + ";" + STR$(SetColWidth("Table", 1, 9999)) + ";" + STR$(GetColWidth("Table", 1)))", "2000;1;0;3000;3000", "2000;1;0;3000;3000"},
    {"ListSelections", R"(STR$(ListSelectedCount("Combo")) + ";" + STR$(ListSelect("Edit", 1)) + ";" + STR$(ListItemSelected("List", 0)))", "-1;0;0", "-1;0;0"},
    // State and appearance.
    {"HiddenAndChecked", R"(STR$(IsHidden("Box")) + STR$(ButtonCheck("Button")) + STR$(ButtonCheck("Box")))", "000", "000"},
    {"InputSwitches", R"(STR$(EnableInput("List")) + STR$(DisableInput("Edit")) + STR$(EnableInput("Table")))", "000", "000"},
    {"WindowHandles", R"(STR$(WinGetHandle("Edit") <> 0) + STR$(WinGetHandle("Box")))", "10", "00"},
    {"QuoteStr", R"(QuoteStr$("O'Neil", "'") + QuoteStr$("O''Neil", "'") + QuoteStr$("x", ""))", "'O''Neil''O''Neil'", "'O''Neil''O''Neil'"},
    {"FormBackground", R"(STR$(SetBKColor("", 255) <> 255) + STR$(SetBKColor("", 0)) + STR$(SetBKColor("Nothing", 9)))", "12550", "12550"},
    {"FillColourOfShape", R"(STR$(SetBKColor("Box", 5) <> 5) + STR$(SetBKColor("Box", 6)))", "15", "15"},
    // Positions and sizes in the form's coordinates.
    {"ObjectPosition", R"(STR$(OBJGetPos("Box", 0, 0)) + ";" + STR$(OBJGetSize("Box", 0, 0)))", "1310730;3276900", "1310730;3276900"},
    {"MoveObject", R"(STR$(OBJSetPos("Box", 30, 40)) + ";" + STR$(OBJGetPos("Box", 0, 0)) + ";" + STR$(OBJSetPos("Nothing", 1, 1)))", "1310730;2621470;0", "1310730;2621470;0"},
    {"ResizeObject", R"(STR$(OBJSetSize("Box", 200, 10)) + ";" + STR$(OBJGetSize("Box", 0, 0)))", "3276900;655560", "3276900;655560"},
    {"MoveWindowedObject", R"(STR$(OBJSetPos("Edit", 50, 60)) + ";" + STR$(OBJGetPos("Edit", 0, 0)))", "5242890;3932210", "5242890;3932210"},
};

// OBJCreate takes the far address of an ObjectDescription: the new object's name, kind and
// rectangle come from it; an address that holds no whole description adds nothing.
TEST_F(ObjectBuiltinsTest, ObjCreateAddsTheObjectOfTheDescription) {
  createWindows();
  // The description must lie in script memory, because OBJCreate gets it as a far address and
  // reads it from there.
  int32_t address = script::allocateScriptBlock(static_cast<int32_t>(description::kSize));
  ASSERT_NE(address, 0);
  auto d = description("OBJECT", 96, "Made", kKindButton, RECT{40, 300, 140, 330}, 0);
  // Without this the script would read whatever the new block holds, so a failed write ends the
  // test.
  ASSERT_TRUE(script::writeFarBytes(address, d.data(), d.size()));
  std::string at = std::to_string(address);
  // The position answers 300 * 65536 + 40 = 19660840, the description's left and top; the name is
  // read from row 0, column 0.
  EXPECT_EQ(evaluate("STR$(OBJCreate(" + at + ") > 0) + \";\" + STR$(OBJGetPos(\"Made\", 0, 0)) + \";\" + GetText$(\"Made\", 0, 0)"),
            "1;19660840;Made");
  // Builds a new FormView for each question, so the answer comes from the record as the script has
  // left it and not from an earlier view.
  auto count = [this] { return FormView(record()).count(); };
  auto lastKind = [&] { return FormView(record()).object(count() - 1).kind(); };
  // The new object stands last in the form, so its index is the count less one.
  EXPECT_EQ(std::string(FARTEXT(FormView(record()).object(count() - 1).name())), "Made");
  EXPECT_EQ(lastKind(), kKindButton);
  WORD before = count();
  std::string inside = std::to_string(address + 8);  // 96 bytes from there pass the block's end
  EXPECT_EQ(evaluate("STR$(OBJCreate(" + inside + "))"), "0");
  // A refused description must leave the form as it was, so the answer 0 alone is not enough.
  EXPECT_EQ(count(), before);
  // Address 0 is a case of its own: unlike a description that is cut short, it still adds an
  // object.
  EXPECT_EQ(evaluate("STR$(OBJCreate(0) > 0)"), "1") << "no description: a rectangle of the default size";
  EXPECT_EQ(count(), before + 1);
}

// Runs both parameterised tests for each row and names them after it; the names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, ObjectBuiltinCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BuiltinCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace plt::testing
