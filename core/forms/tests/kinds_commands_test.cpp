// Form text exchange and object commands: the edit and input boxes of a form as one TAB-separated
// line, link strings, show / hide / check commands and the edit commands.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "kernel/locked_block.h"
#include "kinds_test_support.h"
#include "model/object_commands.h"

namespace {

using namespace plt;
using plt::testing::formLog;
using plt::testing::KindsTest;
using plt::testing::windowText;

// Takes over the handle: the text is copied out and the block freed, so the caller must not use
// the handle again. A block that cannot be locked reads as an empty string.
std::string takeText(HGLOBAL text) {
  platform::LockedBlock<const char> textLock(text);
  const char* p = textLock.get();
  std::string s = p != nullptr ? p : "";
  // The lock is given up by hand because its destructor would run only after GlobalFree.
  textLock.unlock();
  GlobalFree(text);
  return s;
}

class CommandsTest : public KindsTest {
 protected:
  // The view lives just for this call, so each call reads the flags as they are in the record at
  // that moment.
  WORD slotFlags(int index) {
    FormView form(record());
    return form.object(index).flags();
  }
};

TEST_F(CommandsTest, FormTextJoinsEditAndInputBoxesInRecordOrder) {
  // No boxes gives a zero handle, which differs from boxes that are all empty: two of those still
  // give the one TAB between them.
  EXPECT_EQ(GETFORMDATATEXT(record()), 0) << "a form without edit boxes";
  int a = add(kKindEditBox, "A");
  add(kKindButton, "Skipped");
  int b = add(kKindInputBox, "B");
  EXPECT_EQ(takeText(GETFORMDATATEXT(record())), "\t") << "two empty boxes";
  setText(a, "alpha");
  setText(b, "beta");
  EXPECT_EQ(takeText(GETFORMDATATEXT(record())), "alpha\tbeta");
  createWindows();  // the edit box's text now lives in its control
  EXPECT_EQ(takeText(GETFORMDATATEXT(record())), "alpha\tbeta");
}

TEST_F(CommandsTest, FieldsGoIntoTheBoxesAndTheRestKeepTheirText) {
  int a = add(kKindEditBox, "A");
  int b = add(kKindEditBox, "B");
  int c = add(kKindEditBox, "C");
  setText(c, "kept");
  createWindows();
  // Two fields meet three boxes. The third box has no field, so it is left alone instead of being
  // emptied.
  SETFORMDATAFROMTEXT(record(), NEWTEXTHANDLE("one\ttwo\r\r"));
  EXPECT_EQ(windowText(windowOf(a)), "one");
  EXPECT_EQ(windowText(windowOf(b)), "two") << "trailing CRs are cut";
  EXPECT_EQ(windowText(windowOf(c)), "kept");
}

TEST_F(CommandsTest, FieldsForBoxesWithoutWindowsAndTheFieldSeparator) {
  int a = add(kKindInputBox, "A");
  int b = add(kKindInputBox, "B");
  setText(a, "old");
  // The separator is task-wide state, so it is put back to 0 right after the call.
  task().fieldSeparator = ';';
  // TAB still splits beside the task's own separator: the fields are x, y and z. With two boxes, z
  // has nowhere to go and is dropped.
  SETFORMDATAFROMTEXT(record(), NEWTEXTHANDLE("x;y\tz"));
  task().fieldSeparator = 0;
  EXPECT_EQ(takeText(GETFORMDATATEXT(record())), "x\ty");
  // B never had any text set, so its format was marked as text when the field was stored.
  EXPECT_EQ(dataFormatOf(b) & kDataFormatMask, kDataText);
}

// The part before the bar is the application, the part between bar and exclamation mark the topic,
// and the rest the item. Without a bar the application is empty, without an exclamation mark the
// item is. Leading blanks are skipped.
TEST_F(CommandsTest, LinkStringsSplitIntoApplicationTopicAndItem) {
  struct Case {
    const char* link;
    const char* application;
    const char* topic;
    const char* item;
  };
  const Case cases[] = {
      {"Sheet|Book1!R1C1", "Sheet", "Book1", "R1C1"},
      {"   Sheet|Book1!R1C1", "Sheet", "Book1", "R1C1"},
      {"Book1!R1C1", "", "Book1", "R1C1"},
      {"Book1", "", "Book1", ""},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    char application[16], topic[16], item[16];
    SPLITLINKSTRING(c.link, application, sizeof application, topic, sizeof topic, item, sizeof item);
    EXPECT_STREQ(application, c.application) << c.link;
    EXPECT_STREQ(topic, c.topic) << c.link;
    EXPECT_STREQ(item, c.item) << c.link;
  }
  // Four bytes leave room for three characters and the terminator.
  char small[4];
  char topic[16], item[16];
  SPLITLINKSTRING("LongApplication|T!I", small, sizeof small, topic, sizeof topic, item, sizeof item);
  EXPECT_STREQ(small, "Lon") << "outputs are cut to their buffers";
}

TEST_F(CommandsTest, ShowAndHideChangeWindowsAndRepaintOnlyOnChange) {
  add(kKindRectangle, "Shape", RECT{100, 100, 150, 150});  // drawn shapes go before windowed objects
  int edit = add(kKindEditBox, "Edit");
  createWindows();
  SHOWHIDEOBJECT(window_, kCommandHide, "Edit");
  EXPECT_FALSE(IsWindowVisible(windowOf(edit)));
  EXPECT_NE(slotFlags(edit) & kObjectHidden, 0);
  // The lower-case name still finds "Edit", so object names are matched without regard to case.
  SHOWHIDEOBJECT(window_, kCommandShow, "edit");
  EXPECT_EQ(slotFlags(edit) & kObjectHidden, 0);
  EXPECT_TRUE(IsWindowVisible(windowOf(edit)));

  // Paints still waiting from the earlier steps are handled first, so they cannot be counted as
  // the result of hiding the shape.
  PltPumpUntilIdle();
  int before = formLog().paints;
  SHOWHIDEOBJECT(window_, kCommandHide, "Shape");
  PltPumpUntilIdle();
  // One hide may lead to more than one paint, so just a lower limit is checked here. The repeated
  // hide below must add exactly none.
  EXPECT_GE(formLog().paints, before + 1);
  before = formLog().paints;
  SHOWHIDEOBJECT(window_, kCommandHide, "Shape");
  PltPumpUntilIdle();
  EXPECT_EQ(formLog().paints, before) << "hiding a hidden object repaints nothing";
  SHOWHIDEOBJECT(window_, kCommandHide, "Missing");
}

TEST_F(CommandsTest, CheckCommandsReachButtonsWithOrWithoutWindows) {
  int stored = add(kKindButton, "Stored");
  // There is no window yet, so the check mark is kept as a bit in the object's data format.
  SHOWHIDEOBJECT(window_, kCommandSetCheck, "Stored");
  EXPECT_NE(dataFormatOf(stored) & kDataChecked, 0);
  SHOWHIDEOBJECT(window_, kCommandUncheck, "Stored");
  EXPECT_EQ(dataFormatOf(stored) & kDataChecked, 0);

  int live = add(kKindButton, "Live");
  // The style must be set before the windows are created. A plain push button would answer
  // BM_GETCHECK with 0 whatever was sent to it.
  setStyle32(live, control::kWindowStyle, 0x40010000 | BS_AUTOCHECKBOX);
  createWindows();
  SHOWHIDEOBJECT(window_, kCommandSetCheck, "Live");
  EXPECT_EQ(SendMessage(windowOf(live), BM_GETCHECK, 0, 0), 1);

  // This box is added after createWindows and has no window. A check command that ignored the kind
  // would therefore show up in the stored bit.
  int edit = add(kKindEditBox, "Edit");
  SHOWHIDEOBJECT(window_, kCommandSetCheck, "Edit");
  EXPECT_EQ(dataFormatOf(edit) & kDataChecked, 0) << "only buttons and custom controls check";
}

TEST_F(CommandsTest, MenuItemsAreEnabledGrayedAndChecked) {
  HMENU bar = CreateMenu();
  HMENU popup = CreatePopupMenu();
  int item = add(kKindMenuItem, "Save");
  // The menu entry carries the id of its object, which is how a command given by name reaches the
  // entry.
  WORD id = static_cast<WORD>(OBJECTIDATINDEX(record(), item));
  AppendMenu(popup, MF_STRING, id, "Save");
  AppendMenu(bar, MF_POPUP, popup, "File");
  SetMenu(window_, bar);
  // For a menu item, hide and show mean gray and enable; the entry stays in the menu.
  SHOWHIDEOBJECT(window_, kCommandHide, "Save");
  EXPECT_NE(GetMenuState(bar, id, MF_BYCOMMAND) & MF_GRAYED, 0u);
  SHOWHIDEOBJECT(window_, kCommandShow, "Save");
  EXPECT_EQ(GetMenuState(bar, id, MF_BYCOMMAND) & MF_GRAYED, 0u);
  SHOWHIDEOBJECT(window_, kCommandSetCheck, "Save");
  EXPECT_NE(GetMenuState(bar, id, MF_BYCOMMAND) & MF_CHECKED, 0u);
  // The menu is taken off the window before it is destroyed, so the window never holds a dead
  // handle. Destroying the bar also destroys the popup attached to it.
  SetMenu(window_, 0);
  DestroyMenu(bar);
}

TEST_F(CommandsTest, EditCommandsServeEditAndInputBoxesOnly) {
  int edit = add(kKindEditBox, "Edit");
  add(kKindListBox, "List");
  setText(edit, "cut me");
  createWindows();
  // Selects the first three characters, "cut", so the blank before "me" stays behind after the
  // cut.
  SendMessage(windowOf(edit), EM_SETSEL, 0, MAKELPARAM(0, 3));
  EXPECT_EQ(EDITCOMMANDTOOBJECT(window_, "Edit", kCommandEditCut), 1);
  EXPECT_EQ(windowText(windowOf(edit)), " me");
  EXPECT_EQ(EDITCOMMANDTOOBJECT(window_, "Edit", kCommandEditUndo), 1);
  EXPECT_EQ(windowText(windowOf(edit)), "cut me");
  // The result tells whether the command was carried out: it is 0 for an object of the wrong kind,
  // for a command number that is not accepted, and for an unknown name.
  EXPECT_EQ(EDITCOMMANDTOOBJECT(window_, "List", 2046), 0);
  EXPECT_EQ(EDITCOMMANDTOOBJECT(window_, "Edit", 2049), 0);
  EXPECT_EQ(EDITCOMMANDTOOBJECT(window_, "Missing", kCommandEditCut), 0);
}

TEST_F(CommandsTest, FileListBecomesTheObjectsText) {
  // The process id in the name keeps test runs at the same time out of each other's directory.
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("plt_kinds_files_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  // Each stream is a temporary that closes at the end of its statement, so the files are complete
  // before they are listed.
  for (const char* name : {"ONE.TXT", "TWO.TXT", "SKIP.DAT"}) std::ofstream(dir / name) << "x";
  int list = add(kKindListBox, "Files");
  // No windows have been created for the objects, so the names are expected in the list's data
  // block.
  FILELISTTOOBJECT(window_, list, (dir / "*.TXT").c_str(), 0);
  std::string text = textOfBlock(dataOf(list));
  // The directory is removed before the checks, so a failed check leaves no files behind.
  std::filesystem::remove_all(dir);
  EXPECT_NE(text.find("ONE.TXT"), std::string::npos) << text;
  EXPECT_NE(text.find("TWO.TXT"), std::string::npos) << text;
  EXPECT_EQ(text.find("SKIP"), std::string::npos) << text;
  EXPECT_EQ(GetDlgItem(window_, 0xFFFF), 0) << "the helper list is gone";
}

TEST_F(CommandsTest, ModalLoopEndsOnItsMessageOrWhenTheWindowGoes) {
  HWND popup = newFormWindow("Popup", WS_POPUP | WS_VISIBLE, 50, 50);
  // The message is posted before the loop starts, because the loop does not return until it sees
  // its end message or the window is gone. This first run ends on the message and leaves the
  // window alive.
  PostMessage(popup, kModalLoopEnd, 0, 0);
  MODALMESSAGELOOP(popup);
  EXPECT_TRUE(IsWindow(popup));
  PostMessage(popup, WM_CLOSE, 0, 0);  // the default answer destroys it
  MODALMESSAGELOOP(popup);
  EXPECT_FALSE(IsWindow(popup));
}

}  // namespace
