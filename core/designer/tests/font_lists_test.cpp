// The designer's font lists and its "FontDlg" dialog: the standard sizes of scalable faces with
// their height allowances, one size per point size of a raster face, and the dialog's style
// boxes and refusals, driven as a user would.
#include <set>

#include "designer/font_lists.h"
#include "designer_test_support.h"
#include "model/object_properties.h"

namespace plt::testing {
namespace {

// Checks the heights of standard font sizes, the face and size lists, and two dialogs that use
// them. The lists live in the designer's shared state: _INITFONTLIST fills them, listFontSizes
// refills the sizes for one face, and the font dialog leaves its chosen style and size there. The
// dialogs are modal, so their steps are queued before the call that opens them.
struct SizeCase {
  int points;
  BYTE family;
  int height;
};
void PrintTo(const SizeCase& c, std::ostream* out) {
  *out << c.points << " points, family 0x" << std::hex << int{c.family};
}
class StandardSizes : public ::testing::TestWithParam<SizeCase> {};
TEST_P(StandardSizes, HaveTheirAllowance) {
  EXPECT_EQ(designer::standardSizeHeight(GetParam().points, GetParam().family), GetParam().height);
}
// A height is 20 units a point plus an allowance that depends on size and family. In family 0x20,
// 12 points give 240 + 60 = 300 and 48 give 960 + 120 = 1080; in family 0x10, 24 points give 480 +
// 45 = 525. Family 0x00 adds nothing at 10 points: 200.
INSTANTIATE_TEST_SUITE_P(Families, StandardSizes,
                         ::testing::Values(SizeCase{7, 0x20, 160}, SizeCase{8, 0x20, 200}, SizeCase{12, 0x20, 300},
                                           SizeCase{14, 0x30, 360}, SizeCase{48, 0x20, 1080}, SizeCase{56, 0x20, 1320},
                                           SizeCase{24, 0x10, 525}, SizeCase{28, 0x40, 620}, SizeCase{80, 0x10, 1720},
                                           SizeCase{10, 0x00, 200}));

using FontListTest = DesignerTest;

TEST_F(FontListTest, FacesAreListedOnceAndSizesByTheirKind) {
  int points = _INITFONTLIST(frame_);
  const designer::FontLists& lists = designer::state().fontLists;
  ASSERT_FALSE(lists.faces.empty());
  EXPECT_LE(lists.faces.size(), 24u);
  std::set<std::string> names;
  for (const auto& face : lists.faces) EXPECT_TRUE(names.insert(face.name).second) << face.name;
  EXPECT_EQ(points, 10) << "the first size of 10 points is chosen";
  HDC dc = GetDC(frame_);
  // Maps 1440 logical units to one inch of the device, so a point is 20 units, the scale of the
  // standard heights.
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExt(dc, 1440, 1440);
  SetViewportExt(dc, GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY));
  bool sawScalable = false;
  for (const auto& face : lists.faces) {
    designer::listFontSizes(dc, face.name);
    const auto& sizes = designer::state().fontLists.sizes;
    std::set<int> seen;
    for (const auto& size : sizes) EXPECT_TRUE(seen.insert(size.points).second) << face.name << " " << size.points;
    // The full run of 25 sizes from 4 to 80 points marks a scalable face; a raster face lists its
    // own sizes. One such face among those installed is enough.
    if (sizes.size() == 25 && sizes.front().points == 4 && sizes.back().points == 80) sawScalable = true;
  }
  ReleaseDC(frame_, dc);
  EXPECT_TRUE(sawScalable);
}

TEST_F(FontListTest, TheDialogTogglesStylesAndRefusesOkWithoutASize) {
  _INITFONTLIST(frame_);
  DialogSteps& steps = DialogSteps::get();
  steps.own(frame_);
  int refused = 0;
  steps.add([&](HWND dialog) {
    EXPECT_TRUE(IsDlgButtonChecked(dialog, 250));
    // Box 250 goes off as soon as another style is on. Pressing 251 twice puts it back off and
    // must leave 254 alone, which is why the style read at the end is 4.
    press(dialog, 251);
    press(dialog, 254);
    EXPECT_FALSE(IsDlgButtonChecked(dialog, 250));
    press(dialog, 251);
    EXPECT_TRUE(IsDlgButtonChecked(dialog, 254));
    SendDlgItemMessage(dialog, 202, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    // The answer is queued before OK, since the message box is modal too. If it is no longer there
    // to take afterwards, the box was shown and used it up.
    PltTestAnswerMessageBox("Select Font", IDOK);
    press(dialog, IDOK);
    if (!PltTestTakeAnswer("Select Font", nullptr)) ++refused;
    EXPECT_TRUE(IsWindow(dialog));
    SendDlgItemMessage(dialog, 202, CB_SETCURSEL, 0, 0);
    press(dialog, IDOK);
  });
  EXPECT_EQ(DialogBox(task().host.instance, "FontDlg", frame_, FONTDLGPROC), 1);
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(designer::state().fontLists.style, 4);
  EXPECT_EQ(designer::state().fontLists.size, 0);
}

TEST_F(FontListTest, TheFontCommandsExtraColourEntryIsTheSystemColour) {
  int16_t button = draw(kKindButton, 30, 30, 150, 60);
  ASSERT_GE(button, 0);
  DialogSteps& steps = DialogSteps::get();
  steps.own(frame_);
  // The second pass starts from a button that already has the system colour, so it also shows that
  // a listed colour replaces it.
  for (bool system : {true, false}) {
    COLORREF listed = 0;
    steps.add([&](HWND dialog) {
      HWND colours = GetDlgItem(dialog, 1139);
      LRESULT count = SendMessage(colours, CB_GETCOUNT, 0, 0);
      ASSERT_GT(count, 1);
      char last[60] = {};
      SendMessage(colours, CB_GETLBTEXT, static_cast<WPARAM>(count - 1), reinterpret_cast<LPARAM>(last));
      EXPECT_STREQ(last, "System colour");
      SendMessage(colours, CB_SETCURSEL, static_cast<WPARAM>(system ? count - 1 : 1), 0);
      listed = static_cast<COLORREF>(SendMessage(colours, CB_GETITEMDATA, 1, 0));
      press(dialog, IDOK);
    });
    command(1006);
    EXPECT_TRUE(steps.done());
    COLORREF colour = static_cast<COLORREF>(GETOBJECTCOLOR(surface_, button, kColorText));
    if (system) EXPECT_EQ(colour, kSystemColor);
    else EXPECT_EQ(colour, listed);
  }
}

}  // namespace
}  // namespace plt::testing
