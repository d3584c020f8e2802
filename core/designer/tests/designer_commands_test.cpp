// The command processor as the host's menu drives it: undo after delete and after other commands,
// menu graying, bring to front and send to back, the tab-order mode typed into, and the start-up
// of the frame's children.
#include "designer/designer_settings.h"
#include "file_lock.h"
#include "designer/tab_order.h"
#include "designer_test_support.h"
#include "model/add_objects.h"
#include "model/host_interface.h"

namespace plt::testing {
namespace {

// Command ids handed to the fixture's `command` and to the menu checks. They must match the ids
// the designer's menu and command processor use. The bare numbers further down (40, 42, 50, 65,
// 76, 401) are menu ids too.
constexpr WORD kUndo = 20, kCut = 21, kCopy = 22, kPaste = 23, kDelete = 24, kHelp = 18, kFront = 60, kBack = 61, kTabOrder = 64, kGroup = 580;

// Runs `_UPDATEMENU` before reading the item, so the answer reflects the form and selection of
// this moment. `GetMenuState` gives -1, with all bits set, for an id the menu lacks, so a missing
// item also counts as grayed here.
bool grayed(HWND frame, UINT item) {
  _UPDATEMENU(frame);
  return (GetMenuState(GetMenu(frame), item, MF_BYCOMMAND) & MF_GRAYED) != 0;
}

TEST_F(DesignerTest, DeleteThenUndoBringsTheObjectBackSelectedOnce) {
  // Its Copy writes the object clipboard's file, which tests in other processes use too.
  peltra_testing::FileLock clipFile(peltra_testing::besideProgram("~clip.tmp.lock"));
  int16_t rectangle = draw(kKindRectangle, 30, 30, 90, 90);
  ASSERT_GE(rectangle, 0);
  EXPECT_TRUE(grayed(frame_, kUndo));
  command(kDelete);
  EXPECT_EQ(count(), 0);
  EXPECT_FALSE(grayed(frame_, kUndo));
  command(kHelp);  // help keeps what there is to undo
  EXPECT_FALSE(grayed(frame_, kUndo));
  command(kUndo);
  ASSERT_EQ(count(), 1);
  EXPECT_EQ(kindAt(0), kKindRectangle);
  // The restored object is also the current one again, and the undo is used up: the item is gray
  // right after it.
  EXPECT_EQ(designer::currentObject(surface_), 0);
  EXPECT_TRUE(grayed(frame_, kUndo));

  // Any other command after the delete leaves nothing to undo.
  command(kDelete);
  command(kCopy);
  EXPECT_TRUE(grayed(frame_, kUndo));
}

// A pasted object takes the place of the copied one but gets an id of its own, goes to the end of
// the object list and becomes the current object.
TEST_F(DesignerTest, CutAndPasteMoveAnObjectThroughTheClipboard) {
  peltra_testing::FileLock clipFile(peltra_testing::besideProgram("~clip.tmp.lock"));
  int16_t rectangle = draw(kKindRectangle, 30, 30, 90, 90);
  ASSERT_GE(rectangle, 0);
  RECT place = rectAt(rectangle);
  command(kCopy);
  command(kPaste);
  ASSERT_EQ(count(), 2);
  WORD ids[2];
  {
    FormView view(form());
    ids[0] = view.object(0).id();
    ids[1] = view.object(1).id();
  }
  EXPECT_NE(ids[0], ids[1]);
  EXPECT_EQ(rectAt(1), place);
  EXPECT_EQ(designer::currentObject(surface_), 1);
  // Paste left the copy at index 1 as the current object, so Cut takes that one and leaves the
  // first rectangle alone.
  command(kCut);
  EXPECT_EQ(count(), 1);
  command(kPaste);
  EXPECT_EQ(count(), 2);
  EXPECT_EQ(kindAt(1), kKindRectangle);
}

// Item 65 needs at least two selected objects: it is gray with none or one and enabled with two.
// Bring to front is the opposite case, enabled for a single object and gray for none or two.
TEST_F(DesignerTest, MenuItemsAreGrayedByWhatIsSelected) {
  EXPECT_TRUE(grayed(frame_, kDelete));
  EXPECT_TRUE(grayed(frame_, kFront));
  EXPECT_TRUE(grayed(frame_, 65));
  draw(kKindRectangle, 30, 30, 90, 90);
  EXPECT_FALSE(grayed(frame_, kDelete));
  EXPECT_FALSE(grayed(frame_, kFront));
  EXPECT_TRUE(grayed(frame_, 65));
  draw(kKindEllipse, 150, 30, 210, 90);
  // The ellipse is still selected from being drawn. The click at the rectangle's centre, with
  // `true` as third argument, adds to the selection instead of replacing it.
  click(60, 60, true);
  EXPECT_FALSE(grayed(frame_, 65));
  EXPECT_TRUE(grayed(frame_, kFront));
}

// An object's index is its place from back to front, and drawn objects keep the lower indexes.
// With a rectangle, an edit box and an ellipse, the rectangle brought to front ends at 1: the
// ellipse is then at 0 and the edit box at 2.
TEST_F(DesignerTest, DrawnObjectsStayBehindWindowedObjectsWhenBroughtToFront) {
  draw(kKindRectangle, 30, 30, 90, 90);
  draw(kKindEditBox, 150, 30, 270, 90);
  draw(kKindEllipse, 30, 150, 90, 210);
  ASSERT_EQ(kindAt(0), kKindRectangle);
  click(60, 60);
  command(kFront);
  EXPECT_EQ(kindAt(1), kKindRectangle) << "stops before the edit box";
  // The selection follows the object to its new index.
  EXPECT_EQ(designer::currentObject(surface_), 1);
  EXPECT_EQ(kindAt(2), kKindEditBox);
  click(200, 60);
  command(kBack);
  EXPECT_EQ(kindAt(2), kKindEditBox) << "stops after the last drawn object";
  // The ellipse is at 0 since the rectangle passed it, so sending it to the back has to leave it
  // there.
  click(60, 180);
  command(kBack);
  EXPECT_EQ(kindAt(0), kKindEllipse);
}

// While the mode is on, each edit box has a number box and the order is kept in `tabOrder.order`.
// Once the mode is switched off, the form's own objects stand in that order, which the last three
// checks read back.
TEST_F(DesignerTest, TypingANumberIntoABoxMovesItsObjectInTheTabOrder) {
  for (int i = 0; i < 3; ++i) draw(kKindEditBox, 30, 30 + 60 * i, 150, 70 + 60 * i);
  WORD ids[3];
  {
    FormView view(form());
    for (int i = 0; i < 3; ++i) ids[i] = view.object(i).id();
  }
  command(kTabOrder);
  ASSERT_TRUE(designer::state().tabOrder.on);
  EXPECT_EQ(_GETPLTORDERING(), 1);
  EXPECT_EQ((GetMenuState(GetMenu(frame_), kTabOrder, MF_BYCOMMAND) & MF_CHECKED), MF_CHECKED);
  // The surface refuses clicks while the mode is on.
  int beeps = PltTestBeepCount();
  // The edit boxes end at x = 150, so this point hits the bare surface. The beep counter is
  // compared with its earlier value because only the increase matters.
  click(200, 200);
  EXPECT_GT(PltTestBeepCount(), beeps);
  // A number box's control id is its object's id with `kNumberBoxBit` set, so it can be found from
  // the object's id alone.
  HWND third = GetDlgItem(surface_, ids[2] | designer::kNumberBoxBit);
  ASSERT_NE(third, 0);
  SetFocus(third);
  PltPumpUntilIdle();
  // The letter must have no effect, the 1 is the wanted place and Tab leaves the box, which
  // applies the number.
  PltTestType("x1\t");
  PltPumpUntilIdle();
  EXPECT_EQ(designer::state().tabOrder.order, (std::vector<WORD>{ids[2], ids[0], ids[1]}));
  char text[8];
  // The other boxes are renumbered as well: the first object has made room and now shows 2.
  GetWindowText(GetDlgItem(surface_, ids[0] | designer::kNumberBoxBit), text, sizeof text);
  EXPECT_STREQ(text, "2");
  command(kTabOrder);
  EXPECT_FALSE(designer::state().tabOrder.on);
  EXPECT_EQ(GetDlgItem(surface_, ids[2] | designer::kNumberBoxBit), 0);
  FormView view(form());
  EXPECT_EQ(view.object(0).id(), ids[2]);
  EXPECT_EQ(view.object(1).id(), ids[0]);
  EXPECT_EQ(view.object(2).id(), ids[1]);
}

// A rectangle cannot take the focus, so there is nothing to number; the command must leave both
// the mode and its menu check off.
TEST_F(DesignerTest, AFormWithoutFocusableObjectsDoesNotEnterTheTabOrderMode) {
  draw(kKindRectangle, 30, 30, 90, 90);
  command(kTabOrder);
  EXPECT_FALSE(designer::state().tabOrder.on);
  EXPECT_EQ((GetMenuState(GetMenu(frame_), kTabOrder, MF_BYCOMMAND) & MF_CHECKED), 0u);
}

// One command works both ways: on several selected objects it makes a group, on a group it takes
// it apart. Afterwards `currentObject` is -1, as no single object is current, and both objects are
// back in the list.
TEST_F(DesignerTest, GroupingTurnsTheSelectionIntoAGroupAndBack) {
  draw(kKindRectangle, 30, 30, 90, 90);
  draw(kKindEllipse, 150, 30, 210, 90);
  click(180, 60);
  click(60, 60, true);
  command(kGroup);
  EXPECT_EQ(kindAt(designer::currentObject(surface_)), kKindGroup);
  command(kGroup);
  EXPECT_EQ(designer::currentObject(surface_), -1);
  EXPECT_EQ(count(), 2);
}

TEST_F(DesignerTest, StartUpMakesTheChildrenTheMenuChecksAndTheToolbox) {
  const designer::DesignerState& d = designer::state();
  EXPECT_NE(task().host.statusWindow, 0);
  for (HWND ruler : d.rulers) {
    ASSERT_NE(ruler, 0);
    EXPECT_FALSE(IsWindowVisible(ruler)) << "rulers are off by default";
  }
  RECT status, surface;
  GetWindowRect(task().host.statusWindow, &status);
  GetWindowRect(surface_, &surface);
  EXPECT_EQ(surface.top, status.bottom);
  ASSERT_NE(d.toolbox, 0);
  EXPECT_TRUE(IsWindowVisible(d.toolbox));
  HMENU menu = GetMenu(frame_);
  // 50 is the command of the toolbox's first button and 42 a fill pattern id; the geometry tests
  // check both mappings.
  EXPECT_EQ(GetMenuState(menu, 50, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
  EXPECT_EQ(GetMenuState(menu, 42, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
  EXPECT_EQ(GetMenuState(menu, 76, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
  // -1 from `GetMenuState` means the menu has no such item, so 40 must be gone and 401 must be
  // there.
  EXPECT_EQ(GetMenuState(menu, 40, MF_BYCOMMAND), static_cast<UINT>(-1)) << "the placeholder gave way to the swatches";
  EXPECT_NE(GetMenuState(menu, 401, MF_BYCOMMAND), static_cast<UINT>(-1));

  // Turning the rulers on needs only the layout call.
  task().settings.rulers = 1;
  _UPDATECHILDSIZE(frame_);
  PltPumpUntilIdle();
  for (HWND ruler : d.rulers) EXPECT_TRUE(IsWindowVisible(ruler));
  GetWindowRect(surface_, &surface);
  // A ruler is a sixth of an inch thick: 96 / 6 = 16 pixels at 96 dpi, which moves the surface
  // down by as much.
  EXPECT_EQ(surface.top, status.bottom + 96 / 6);
  task().settings.rulers = 0;
}

// wParam tells what the message reports: with 2 the low word of lParam becomes the form's client
// width, with 0 lParam is the window's left and top. Only a report that changes something may mark
// the form modified.
TEST_F(DesignerTest, ATestWindowReportsWhereItWasWhenItCloses) {
  SendMessage(surface_, designer::kGeometryReport, 2, MAKELPARAM(300, 200));
  EXPECT_TRUE(formModified());
  // Cleared so that the checks below see only what the later reports do.
  setFormModified(false);
  {
    FormView view(form());
    // Written straight into the form, so that the next report brings the place it already has.
    view.setLeft(10);
    view.setTop(20);
  }
  SendMessage(surface_, designer::kGeometryReport, 0, MAKELPARAM(10, 20));
  EXPECT_FALSE(formModified()) << "the same place changes nothing";
  SendMessage(surface_, designer::kGeometryReport, 3, 0);
  EXPECT_FALSE(formModified());
  FormView view(form());
  EXPECT_EQ(view.flags() & 1, 1);
  EXPECT_EQ(view.clientWidth(), 300);
}

// The frame with rulers, status line and a selected object, against its golden image (looked at);
// PELTRA_UPDATE_GOLDEN=1 writes the image anew.
TEST_F(DesignerTest, TheDesignerWindowLooksAsItsGoldenImage) {
  // The toolbox goes beside the frame.
  RECT frame;
  GetWindowRect(frame_, &frame);
  SetWindowPos(designer::state().toolbox, 0, frame.right, frame.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  task().settings.rulers = 1;
  _UPDATECHILDSIZE(frame_);
  draw(kKindButton, 60, 60, 180, 90);
  draw(kKindEllipse, 240, 60, 330, 150);
  // Pending paint messages must be handled before the shot, or it could show a half-drawn window.
  PltPumpUntilIdle();
  std::string golden = std::string(std::getenv("PELTRA_SOURCE_DIR")) + "/core/designer/tests/golden/designer.png";
  std::string shot = hostPath("designer.png").string();
  ASSERT_TRUE(PltWriteScreenPNG(shot.c_str()));
  task().settings.rulers = 0;
  const char* update = std::getenv("PELTRA_UPDATE_GOLDEN");
  // The copy comes before the comparison, so an updating run compares the new image with itself.
  if (update != nullptr && std::string(update) == "1") std::filesystem::copy_file(shot, golden, std::filesystem::copy_options::overwrite_existing);
  EXPECT_EQ(PltCompareImages(shot.c_str(), golden.c_str()), 0);
}

}  // namespace
}  // namespace plt::testing
