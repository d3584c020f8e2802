// CreateDBScreen through scripts on a headless running form: the generated form file holds a
// label and an input box per field, measured in the system font, in columns of 70 fields.
#include <map>

#include "dbase_test_support.h"
#include "forms/objects/line_edit_model.h"
#include "kernel/locked_block.h"
#include "model/form_file_link.h"
#include "model/object_data.h"
#include "model/property_blocks.h"

namespace plt::testing {
namespace {

// Checks the forms that CreateDBScreen writes, by reading the form file back instead of looking at
// a window. Scripts run first through run(), which hands back their answers as the form's title.
// objectsOf() then loads the generated file into a map by object name, where a field's label has
// the field's name plus an underscore. Positions and widths are recomputed from the dialog base
// units and charWidth(), so the expected numbers follow the display the test runs on.
struct GeneratedObject {
  WORD kind = 0;
  RECT rect{};
  DWORD inputFlags = 0;
  WORD length = 0, decimals = 0;
  std::string text;
};

class DbaseScreenTest : public DbaseFormTest {
 protected:
  // Answers "no form" when the form can't be opened, so a setup failure shows up as a wrong title.
  std::string run(const std::string& body) {
    writeForm("DATA", "Data", {{kKindButton, "Go", RECT{20, 20, 120, 50}, kEventClick, "SCRIPT"}});
    writeScript("DATA", "SUB Go(event)\n" + body + "\nEND SUB\n");
    HWND form = open("DATA");
    if (form == 0) return "no form";
    clickObject(form, "Go");
    return titleOf(form);
  }
  // The objects of a form file by name.
  static std::map<std::string, GeneratedObject> objectsOf(const std::string& file, COLORREF* background) {
    std::map<std::string, GeneratedObject> objects;
    HGLOBAL record = READFORMFILE(file.c_str(), 0);
    // An empty map means the file could not be read; the background is then left as the caller set
    // it.
    if (record == 0) return objects;
    {
      // The inner block ends the view before the record under it is released.
      FormView form(record);
      *background = form.backColor();
      for (int i = 0; i < form.count(); ++i) {
        ObjectSlot slot = form.object(i);
        GeneratedObject& o = objects[FARTEXT(slot.name())];
        o.kind = slot.kind();
        o.rect = slot.rect();
        if (HGLOBAL data = slot.data(); data != 0 && slot.kind() == kKindPicture) {
          o.text = platform::LockedBlock<const char>(data).get();
        }
        if (HGLOBAL props = slot.props(); props != 0 && slot.kind() == kKindInputBox) {
          platform::LockedBlock<const uint8_t> propsLock(props);
          const uint8_t* p = propsLock.get();
          o.inputFlags = getU32(p, input_box::kInputFlags);
          o.length = getU16(p, input_box::kMaxLength);
          o.decimals = getU16(p, input_box::kDecimals);
        }
      }
    }
    PLRELEASEPLTSTRUCT(record);
    return objects;
  }
  // The cast to BYTE keeps characters above 127 from turning into negative codes.
  static int charWidth(char c) {
    HDC dc = GetDC(0);
    HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    int16_t width = 0;
    GetCharWidth(dc, static_cast<BYTE>(c), static_cast<BYTE>(c), &width);
    SelectObject(dc, old);
    ReleaseDC(0, dc);
    return width;
  }
};

TEST_F(DbaseScreenTest, EveryFieldGetsALabelAndAnInputBoxOfItsType) {
  writePeople(kPeople);
  EXPECT_EQ(run(R"(
  SetTitle STR$(CreateDBScreen("R:\PEOPLE", "R:\PEOPLE.DBF")) + ";" + STR$(CreateDBScreen("R:\NONE", "R:\NONE.DBF"))
)"),
            "1;0");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "NONE.PLT"));
  COLORREF background = 0;
  auto objects = objectsOf(dosPath("PEOPLE.PLT"), &background);
  // Four fields give four labels and four boxes. The count comes first because looking up a
  // missing name in the map would add an empty entry.
  ASSERT_EQ(objects.size(), 8u);
  EXPECT_EQ(background, 0x00C0C0C0u);
  EXPECT_EQ(objects["NAME_"].kind, kKindPicture);
  EXPECT_EQ(objects["NAME_"].text, "NAME");
  struct Expected {
    const char* name;
    DWORD flags;
    WORD length, decimals;
  };
  for (const Expected& e : {Expected{"NAME", 0, 10, 0}, Expected{"BORN", kInputDate, 8, 0},
                            Expected{"AMOUNT", kInputDecimal, 5, 2}, Expected{"NOTE", 0, 10, 0}}) {
    SCOPED_TRACE(e.name);
    const GeneratedObject& box = objects[e.name];
    EXPECT_EQ(box.kind, kKindInputBox);
    // The mask compares just the type flags, so other input flags may be set freely.
    EXPECT_EQ(box.inputFlags & (kInputDecimal | kInputDate | kInputLogic), e.flags);
    EXPECT_EQ(box.length, e.length);
    EXPECT_EQ(box.decimals, e.decimals);
  }
  // Labels and boxes stand in rows one gap apart; the boxes start half a base width after the
  // labels, which are as wide as the longest name and one more character.
  DWORD units = GetDialogBaseUnits();
  int bu = LOWORD(units), du = HIWORD(units);
  // With base units of 8 by 16 and a border of 1, rowH is 16 + 4 + 2 = 22 and gap is 22 + 5 = 27.
  // BORN, the second field, then has its label at 54 and its box at 49.
  int rowH = du + du / 4 + 2 * GetSystemMetrics(SM_CYBORDER), gap = rowH + rowH / 4;
  const RECT& label = objects["BORN_"].rect;
  const RECT& box = objects["BORN"].rect;
  EXPECT_EQ(label.left, bu);
  // AMOUNT is the longest name: six characters and one more make 7 base widths, counted from the
  // left edge at one base width.
  EXPECT_EQ(label.right, 7 * bu + bu);
  EXPECT_EQ(label.top, 2 * gap);
  EXPECT_EQ(box.top, rowH + gap);
  EXPECT_EQ(box.left, label.right + bu / 2);
  // A date of length 8 is measured as seven nines and one full stop.
  EXPECT_EQ(box.right - box.left, 7 * charWidth('9') + charWidth('.') + du / 2);
  EXPECT_EQ(objects["AMOUNT"].rect.right - objects["AMOUNT"].rect.left, 5 * charWidth('9') + du / 2);
}

TEST_F(DbaseScreenTest, NarrowWideAndManyFieldsAndTheFileName) {
  // Three named fields and F4 to F71 make 71, one more than a column holds, and the number in each
  // F name is its position. The screen names cover no extension, .plt in small letters, and a
  // foreign extension that gets .PLT added.
  EXPECT_EQ(run(R"(
  a& = DefDBField("TWO", "C", 2, 0) + DefDBField("THREE", "C", 3, 0) + DefDBField("WIDE", "C", 80, 0)
  FOR i% = 4 TO 71
    a& = DefDBField("F" + LTRIM$(STR$(i%)), "L", 1, 0)
  NEXT i%
  r$ = STR$(CreateDBFile("R:\MANY.DBF")) + ";" + STR$(CreateDBScreen("R:\AB", "R:\MANY.DBF"))
  SetTitle r$ + ";" + STR$(CreateDBScreen("R:\MANY.plt", "R:\MANY.DBF")) + ";" + STR$(CreateDBScreen("R:\MANY.TXT", "R:\MANY.DBF"))
)"),
            "1;1;1;1");
  EXPECT_TRUE(std::filesystem::exists(dir_ / "MANY.plt") || std::filesystem::exists(dir_ / "MANY.PLT"));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "MANY.TXT.PLT"));
  COLORREF background = 0;
  auto objects = objectsOf(dosPath("AB.PLT"), &background);
  ASSERT_EQ(objects.size(), 142u);
  int half = HIWORD(GetDialogBaseUnits()) / 2;
  auto width = [&](const char* name) { return objects[name].rect.right - objects[name].rect.left - half; };
  EXPECT_EQ(width("TWO"), 2 * charWidth('W'));
  // Two characters are measured with W, three with X, and the box stops growing at 50 characters
  // although WIDE still accepts 80.
  EXPECT_EQ(width("THREE"), 3 * charWidth('X'));
  EXPECT_EQ(width("WIDE"), 50 * charWidth('X'));
  EXPECT_EQ(objects["WIDE"].length, 80);
  // Field 71 starts the second column, one base width right of the first column's widest box.
  int bu = LOWORD(GetDialogBaseUnits());
  EXPECT_EQ(objects["F71_"].rect.left, objects["WIDE"].rect.right + bu);
  EXPECT_EQ(objects["F71_"].rect.top, objects["TWO_"].rect.top);
}

}  // namespace
}  // namespace plt::testing
