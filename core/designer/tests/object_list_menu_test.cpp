// The object list dialog and the form's menu: the preview built from the menu text (with the
// objects its entries name), the menu text editor, and the list's selecting, property and delete
// buttons, driven as a user would and read back from the form's record.
#include <cstring>
#include <string>
#include <vector>

#include "designer/menu_objects.h"
#include "designer/menu_preview.h"
#include "designer/object_list_dialog.h"
#include "designer_test_support.h"
#include "kernel/locked_block.h"
#include "model/add_objects.h"
#include "model/far_heap.h"
#include "model/object_data.h"
#include "model/object_groups.h"

namespace plt::testing {
namespace {

// Builds menus from a form's menu text and works through the object list, checking the form's
// record, the preview window and the design surface. Menu text goes into the record first; the
// preview command then builds the menu and makes an object for each name it meets. Those objects
// are found again either by index, as the list and the views use, or by menu item ID, as menus and
// groups use. Making objects can move the record, so the handle is asked for afresh through form()
// after such a step. Dialog steps are queued before the command that opens their dialog.
constexpr WORD kObjectList = 34, kEditMenu = 39, kMenuPreview = 38;
constexpr int kList = 200, kPropertiesButton = 201, kDeleteButton = 202;

class MenuAndListTest : public DesignerTest {
 protected:
  DialogSteps& steps() { return DialogSteps::get(); }
  // Queue the steps first: the command returns once the dialog is closed, and the check then fails
  // if a queued step never ran.
  void run(WORD id, HWND owner) {
    steps().own(owner);
    command(id);
    EXPECT_TRUE(steps().done());
  }
  // Only stores the new block's handle in the record. No menu is built until the preview command
  // runs.
  void setMenuText(const char* text) {
    HGLOBAL block = NEWTEXTHANDLE(text);
    FormView view(form());
    view.setMenuHandle(block);
  }
  // "(none)" tells a form without a menu text block from one whose text is empty.
  std::string menuText() {
    FormView view(form());
    HGLOBAL block = view.menuHandle();
    platform::LockedBlock<char> text{block};
    return text ? std::string(text.get()) : std::string("(none)");
  }
  // Gives the object's index, negative when no menu object has that name. This is a different
  // number from the menu item ID that idOf returns.
  int menuObject(const char* name) { return FINDMENUOBJECT(surface_, name); }
  std::string itemString(HMENU menu, int position) {
    char text[80] = {};
    GetMenuString(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
    return text;
  }
  WORD idOf(const char* name) { return FINDMENUITEMBYNAME(form(), name); }
  std::vector<std::string> listLines(HWND dialog) {
    std::vector<std::string> lines;
    HWND box = GetDlgItem(dialog, kList);
    for (LRESULT i = 0, n = SendMessage(box, LB_GETCOUNT, 0, 0); i < n; ++i) {
      char text[120] = {};
      SendMessage(box, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      lines.emplace_back(text);
    }
    return lines;
  }
  // LB_SETCURSEL does not notify the parent, so the selection change is sent by hand; without it
  // the dialog would not react to the new line.
  void choose(HWND dialog, int line) {
    SendDlgItemMessage(dialog, kList, LB_SETCURSEL, static_cast<WPARAM>(line), 0);
    press(dialog, kList, LBN_SELCHANGE);
  }
  int16_t addPanel(const char* name) {
    HGLOBAL record = form();
    // The call takes the handle's address because adding an object may replace the record; the
    // surface's window word must then be given the new value before the form is used again.
    int16_t index = ADDOBJECTWITHDEFAULTS(&record, 0, kKindPanel, POINT{-5, -5}, POINT{0, 0});
    SetWindowWord(surface_, kFormWindowWordRecord, record);
    FormView view(form());
    view.object(index).setName(_OPTILSTRCPY(0, name));
    return index;
  }
};

TEST_F(MenuAndListTest, ThePreviewBuildsTheBarAndMakesTheNamedObjects) {
  // Each line is a caption and an optional name after a comma. Two leading spaces put an entry in
  // the popup of the line above, >> puts it one level deeper, and a lone underscore is a
  // separator. Help has no name and so falls to the shared object DefaultMenu.
  setMenuText("File, mnuFile\r\n  Open, mnuOpen\r\n  >>Recent, mnuRecent\r\n  _\r\nHelp\r\n,Odd");
  command(kMenuPreview);
  HWND preview = designer::state().menuPreview;
  ASSERT_NE(preview, 0);
  HMENU bar = GetMenu(preview);
  ASSERT_NE(bar, 0);
  ASSERT_EQ(GetMenuItemCount(bar), 3);
  EXPECT_EQ(itemString(bar, 0), "File");
  EXPECT_EQ(itemString(bar, 1), "Help");
  EXPECT_EQ(itemString(bar, 2), ",Odd") << "a comma that begins the line is part of the caption";
  for (const char* name : {"mnuFile", "mnuOpen", "mnuRecent", "DefaultMenu"}) EXPECT_GE(menuObject(name), 0) << name;
  EXPECT_EQ(GetMenuItemID(bar, 1), idOf("DefaultMenu"));
  HMENU popup = GetSubMenu(bar, 0);
  ASSERT_NE(popup, 0);
  // Open and the separator make two; Recent is counted in Open's own submenu.
  ASSERT_EQ(GetMenuItemCount(popup), 2);
  EXPECT_EQ(itemString(popup, 0), "Open");
  HMENU cascade = GetSubMenu(popup, 0);
  ASSERT_NE(cascade, 0) << "the >> entry hangs on Open";
  EXPECT_EQ(itemString(cascade, 0), "Recent");
  EXPECT_EQ(GetMenuItemID(cascade, 0), idOf("mnuRecent"));
  EXPECT_EQ(GetMenuState(popup, 1, MF_BYPOSITION) & MF_SEPARATOR, static_cast<UINT>(MF_SEPARATOR));
  EXPECT_EQ(formOfWindow(preview), form());
}

// The preview window still opens, but the later unindented line does not bring the bar back.
TEST_F(MenuAndListTest, AnIndentedFirstLineGivesNoMenuBar) {
  setMenuText("  Open, mnuOpen\r\nFile");
  command(kMenuPreview);
  ASSERT_NE(designer::state().menuPreview, 0);
  EXPECT_EQ(GetMenu(designer::state().menuPreview), 0);
}

TEST_F(MenuAndListTest, ThePreviewFollowsTheRecordWhenMakingObjectsMovesIt) {
  std::string text;
  // Sixty new objects make the record grow while the preview is being built. The line break after
  // the last entry must not add a sixty-first.
  for (int i = 0; i < 60; ++i) text += "Item" + std::to_string(i) + ", mnu" + std::to_string(i) + "\r\n";
  setMenuText(text.c_str());
  command(kMenuPreview);
  HWND preview = designer::state().menuPreview;
  ASSERT_NE(preview, 0);
  EXPECT_EQ(formOfWindow(preview), form()) << "the preview holds the record as it is now";
  HMENU bar = GetMenu(preview);
  ASSERT_EQ(GetMenuItemCount(bar), 60);
  // The last and the first entry are both checked, so IDs must hold for objects made before and
  // after a move.
  EXPECT_EQ(GetMenuItemID(bar, 59), idOf("mnu59"));
  EXPECT_EQ(GetMenuItemID(bar, 0), idOf("mnu0"));
}

TEST_F(MenuAndListTest, ChoosingAPreviewEntryOpensItsObjectsAttributes) {
  setMenuText("File, mnuFile");
  command(kMenuPreview);
  HWND preview = designer::state().menuPreview;
  std::string title;
  steps().own(surface_);
  steps().add([&](HWND dialog) {
    char text[40] = {};
    GetWindowText(dialog, text, sizeof text);
    title = text;
    EXPECT_FALSE(IsWindowEnabled(preview));
    SetDlgItemText(dialog, 254, "BEEP");
    press(dialog, IDOK);
  });
  // SendMessage returns only when the attribute dialog has closed, so the title and the action can
  // be checked straight after it. The dialog is opened by this message and not by a command, which
  // is why run() is not used.
  SendMessage(preview, WM_COMMAND, idOf("mnuFile"), 0);
  EXPECT_EQ(title, "mnuFile");
  EXPECT_TRUE(IsWindowEnabled(preview));
  FormView view(form());
  platform::LockedBlock<char> action{view.object(menuObject("mnuFile")).actionBlock()};
  ASSERT_TRUE(action);
  EXPECT_STREQ(action.get(), "BEEP");
}

TEST_F(MenuAndListTest, TheMenuEditorStoresTheTextAndTheClientAreaFollows) {
  int16_t before;
  {
    // The view is closed before the dialog runs, because the editor changes the same record.
    FormView view(form());
    before = view.clientHeight();
  }
  steps().add([](HWND dialog) {
    SetDlgItemText(dialog, 100, "File, mnuFile");
    press(dialog, 101);
  });
  run(kEditMenu, surface_);
  EXPECT_EQ(menuText(), "File, mnuFile");
  ASSERT_NE(designer::state().menuPreview, 0) << "the preview opens after the editor";
  {
    FormView view(form());
    // A menu bar takes its height from the client area; clearing the text below must give exactly
    // that height back.
    EXPECT_EQ(view.clientHeight(), before - GetSystemMetrics(SM_CYMENU));
  }
  steps().add([](HWND dialog) {
    SetDlgItemText(dialog, 100, "");
    press(dialog, 101);
  });
  run(kEditMenu, surface_);
  // Storing an empty text removes the menu block altogether.
  EXPECT_EQ(menuText(), "(none)");
  FormView view(form());
  EXPECT_EQ(view.clientHeight(), before);
}

TEST_F(MenuAndListTest, TheListShowsEveryObjectAndSelectsOnTheSurface) {
  int16_t box = draw(kKindRectangle, 30, 30, 90, 90);
  {
    FormView view(form());
    view.object(box).setName(_OPTILSTRCPY(view.object(box).name(), "AVeryLongObjectNameOfThirtyChars"));
  }
  addPanel("Orders");
  command(kKindEllipse);  // another tool is active while the list selects
  // Starts with nothing current, so any selection seen later was made by the list.
  designer::setCurrentObject(surface_, -1);
  std::vector<std::string> lines;
  steps().add([&](HWND dialog) {
    lines = listLines(dialog);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kPropertiesButton)));
    choose(dialog, 1);  // the panel: nothing selected on the surface
    EXPECT_EQ(designer::currentObject(surface_), -1);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, kDeleteButton)));
    choose(dialog, 0);
    EXPECT_EQ(designer::currentObject(surface_), 0);
    EXPECT_EQ(designer::state().tool, designer::kToolSelection);
    press(dialog, IDOK);
  });
  run(kObjectList, surface_);
  ASSERT_EQ(lines.size(), 2u);
  // The number is the object's index plus one, in three digits. Names fill a column of 22
  // characters: a longer one is cut, and Orders is padded with 16 spaces.
  EXPECT_EQ(lines[0], "001  AVeryLongObjectNameOfT\tRectangle");
  EXPECT_EQ(lines[1], "002  Orders                \tPanel");
}

TEST_F(MenuAndListTest, AnEmptyFormShowsAnEmptyList) {
  steps().add([](HWND dialog) {
    EXPECT_EQ(SendDlgItemMessage(dialog, kList, LB_GETCOUNT, 0, 0), 0);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kPropertiesButton)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kDeleteButton)));
    press(dialog, IDOK);
  });
  run(kObjectList, surface_);
}

TEST_F(MenuAndListTest, DeletingAMenuItemFromTheListLeavesNoStaleReferences) {
  setMenuText("File, mnuFile\r\n  Open, mnuOpen\r\n  Close, mnuClose");
  // Run first because the preview makes the menu objects whose index and ID are used below.
  command(kMenuPreview);
  int16_t a = draw(kKindRectangle, 30, 30, 90, 90);
  int16_t b = draw(kKindRectangle, 120, 30, 180, 90);
  ASSERT_GE(b, 0);
  // The frame encloses both rectangles, so the group starts with two members.
  int16_t current = draw(kKindGroupSelect, 5, 5, 250, 150);
  ASSERT_EQ(TOGGLEGROUP(surface_, &current), 1);
  int group = count() - 1;
  ASSERT_EQ(kindAt(group), kKindGroup);
  WORD open = idOf("mnuOpen");
  {
    std::vector<WORD> members = groupMembers(form(), group);
    // Adds the menu item to the group by its ID, giving the deletion a second reference to clear
    // besides the menu text.
    members.push_back(open);
    FormView view(form());
    ASSERT_TRUE(storeMembers(view.object(group), members, members.size()));
  }
  designer::setCurrentObject(surface_, -1);
  // List lines are in object order, so an object's index serves as its line.
  int line = menuObject("mnuOpen");
  int objects = count();
  steps().add([&](HWND dialog) {
    choose(dialog, line);
    steps().own(dialog);
    // The answer has to be waiting before Delete is pressed, since the confirmation opens inside
    // that call.
    PltTestAnswerMessageBox(task().host.appName, IDOK);
    press(dialog, kDeleteButton);
    EXPECT_EQ(SendDlgItemMessage(dialog, kList, LB_GETCOUNT, 0, 0), objects - 1);
    press(dialog, IDOK);
  });
  run(kObjectList, surface_);
  EXPECT_EQ(count(), objects - 1);
  EXPECT_LT(menuObject("mnuOpen"), 0);
  // The deleted object stood before the group, so the group has moved down one index and is still
  // the last object.
  group = count() - 1;
  std::vector<WORD> members = groupMembers(form(), group);
  EXPECT_EQ(members.size(), 2u);
  EXPECT_EQ(std::count(members.begin(), members.end(), open), 0);
  // Only the name goes from the text; the caption Open and its indentation stay as an entry.
  EXPECT_EQ(menuText(), "File, mnuFile\r\n  Open\r\n  Close, mnuClose");
  (void)a;
}

TEST_F(MenuAndListTest, DeletingAPanelKeepsTheSurfacesCurrentObject) {
  addPanel("Orders");
  int16_t box = draw(kKindRectangle, 30, 30, 90, 90);
  draw(kKindEllipse, 120, 30, 180, 90);
  steps().add([&](HWND dialog) {
    // Makes the rectangle at index 1 current. The panel chosen next has nothing to select on the
    // surface, so the current object is left alone.
    choose(dialog, box);
    choose(dialog, 0);  // the panel: the rectangle stays current
    steps().own(dialog);
    PltTestAnswerMessageBox(task().host.appName, IDOK);
    press(dialog, kDeleteButton);
    press(dialog, IDOK);
  });
  run(kObjectList, surface_);
  ASSERT_EQ(count(), 2);
  // Deleting the panel at index 0 shifts the rectangle from 1 to 0, and the current index has to
  // follow. Left at 1 it would mean the ellipse.
  ASSERT_EQ(designer::currentObject(surface_), 0);
  EXPECT_EQ(kindAt(0), kKindRectangle);
}

}  // namespace
}  // namespace plt::testing
