// The example's tree and list form end to end, headless: with PLCUSTOM listed in PLVIEW.INI, the
// main form's "Tree and list" button opens the form, whose load script fills the tree with
// records and the list from ITEMS.LST; a press on a tree row, a double click that expands it and
// a click on a list item reach the script, which shows each in the status box; a picture of the
// form is written beside the example. The Icon button takes the icon of APP.ICO and draws it on
// the form, and the form's paint event draws it again after the form is painted over.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "example_form_fixture.h"
#include "model/custom_classes.h"

namespace peltra_testing {
namespace {

// The tree's and the list's messages (the library is loaded by name, so the test sends them).
constexpr UINT kTreeSetSelection = WM_USER + 3;
constexpr UINT kTreeSelection = WM_USER + 4;
constexpr UINT kTreeText = WM_USER + 6;
constexpr UINT kListCount = 1031;

LRESULT selection(HWND tree) { return SendMessage(tree, kTreeSelection, 0, 0); }
LRESULT select(HWND tree, int item) { return SendMessage(tree, kTreeSetSelection, static_cast<WPARAM>(item), 0); }

class TreeFormTest : public ExampleFormTest {
 protected:
  void beforeOpening() override { addSettings("PLVIEW.INI", "[CustomControl]\n_!RW_PLCUSTOM=PLCUSTOM.DLL\n"); }
  // Presses (or double-clicks) at a point given from the object's top-left corner.
  static void pressAt(HWND form, const char* name, int dx, int dy, bool twice = false) {
    RECT r;
    GetWindowRect(box(form, name), &r);
    PltTestAdvance(GetDoubleClickTime() + 1);
    PltTestClick(r.left + dx, r.top + dy);
    if (twice) PltTestClick(r.left + dx, r.top + dy);
    PltPumpUntilIdle();
  }
};

// How many pixels of the icon's square on the form differ from the form's grey.
int iconPixels(HWND form) {
  int differing = 0;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      POINT p{static_cast<int16_t>(340 + x), static_cast<int16_t>(146 + y)};
      ClientToScreen(form, &p);
      differing += PltScreenPixel(p.x, p.y) != RGB(192, 192, 192) ? 1 : 0;
    }
  }
  return differing;
}

// The colour in the middle of the icon square of the list's item (from 0). A line is the height of
// the list's font and twice the leading of the system font the list was made with; the square,
// as wide as the font is high, stands half a system character from the left.
COLORREF listSquare(HWND form, int item) {
  HWND list = FormView(formOfWindow(form)).object(_FINDOBJECT(form, "Items", nullptr, nullptr)).window();
  HDC dc = GetDC(list);
  TEXTMETRIC system{}, font{};
  GetTextMetrics(dc, &system);
  HGDIOBJ old = SelectObject(dc, static_cast<HFONT>(SendMessage(list, WM_GETFONT, 0, 0)));
  GetTextMetrics(dc, &font);
  SelectObject(dc, old);
  ReleaseDC(list, dc);
  int line = font.tmHeight + 2 * system.tmInternalLeading;
  POINT p{static_cast<int16_t>(system.tmAveCharWidth / 2 + font.tmHeight / 2), static_cast<int16_t>(item * line + line / 2)};
  ClientToScreen(list, &p);
  return PltScreenPixel(p.x, p.y);
}

TEST_F(TreeFormTest, TheScriptFillsTheTreeAndListAnswersTheirEventsAndDrawsAnIcon) {
  HWND form = openFrom("TreeForm");
  ASSERT_NE(form, 0);
  HWND tree = box(form, "Catalogue");
  char className[32] = {};
  GetClassName(tree, className, sizeof className);
  ASSERT_STREQ(className, "PltTree");
  char buffer[128] = {};
  ASSERT_EQ(SendMessage(tree, kTreeText, 2, reinterpret_cast<LPARAM>(buffer)), 2);
  EXPECT_STREQ(buffer, "Fruit");
  EXPECT_EQ(SendMessage(box(form, "Items"), kListCount, 0, 0), 5);

  // The tree's rows: the catalogue, then its three collapsed groups. A row is the height of the
  // form's font and twice the leading of the system font the tree was made with.
  TEXTMETRIC system{}, font{};
  HDC dc = GetDC(tree);
  GetTextMetrics(dc, &system);
  HGDIOBJ old = SelectObject(dc, static_cast<HFONT>(SendMessage(tree, WM_GETFONT, 0, 0)));
  GetTextMetrics(dc, &font);
  SelectObject(dc, old);
  ReleaseDC(tree, dc);
  const int row = font.tmHeight + 2 * system.tmInternalLeading;
  const int border = 1;
  pressAt(form, "Catalogue", 40, border + row + row / 2);  // "Fruit"
  EXPECT_EQ(selection(tree), 2);
  EXPECT_EQ(text(form, "Status"), "Tree: Fruit (fresh)");
  EXPECT_EQ(select(tree, 5), 0);  // "Apples" is hidden under the collapsed "Fruit"
  pressAt(form, "Catalogue", 40, border + row + row / 2, true);
  EXPECT_EQ(select(tree, 5), 5);  // the double click expanded "Fruit"
  select(tree, 2);
  pressAt(form, "Catalogue", 60, border + 3 * row + row / 2);  // "Pears", shown now
  EXPECT_EQ(text(form, "Status"), "Tree: Pears (crates)");

  pressAt(form, "Items", 40, border + 4);  // the first item
  EXPECT_EQ(text(form, "Status"), "List: Apples");
  // Each item's square has the colour of its type: Apples and Pears (fruit), Carrots and Leeks
  // (vegetables), Bread (bakery).
  std::vector<COLORREF> squares;
  for (int item = 0; item < 5; ++item) squares.push_back(listSquare(form, item));
  EXPECT_EQ(squares[0], squares[1]);
  EXPECT_EQ(squares[2], squares[3]);
  EXPECT_NE(squares[0], squares[2]);
  EXPECT_NE(squares[2], squares[4]);
  EXPECT_NE(squares[0], squares[4]);
  for (COLORREF c : squares) EXPECT_NE(c, RGB(192, 192, 192));

  // The icon is drawn once taken, and again by the form's paint event after a paint over it.
  EXPECT_EQ(iconPixels(form), 0) << "no icon before one is taken";
  click(form, "Icon");
  EXPECT_EQ(text(form, "Status"), "The icon of APP.ICO is shown");
  int drawn = iconPixels(form);
  EXPECT_GT(drawn, 100);
  InvalidateRect(form, nullptr, TRUE);
  UpdateWindow(form);
  PltPumpUntilIdle();
  EXPECT_EQ(iconPixels(form), drawn) << "the paint event draws the icon again";
  EXPECT_TRUE(PltWriteWindowPNG(form, buildPath("examples/tree_form.png").c_str()));
}

}  // namespace
}  // namespace peltra_testing
