// The Links dialog over links answered by the note server: which buttons a selection enables, and
// Cancel giving every changed link back its object, update option and picture.
#include <gtest/gtest.h>

#include <vector>

#include "ole_fixture.h"

namespace pltole_testing {
namespace {

using namespace pltole;

// Drives the Links dialog by messages, as a user would, over real links to note files. The fixture
// makes controls with links, opens the dialog modeless on the library's document, and selects
// lines and presses buttons by sending the notifications itself. The results are read from the
// dialog's buttons and from the controls' nodes. The links must exist before the dialog opens, and
// the tests address them by their line in its list.
constexpr int kList = 1025;
constexpr int kAutomatic = 1026;
constexpr int kManual = 1027;
constexpr int kUpdateNow = 1028;
constexpr int kCancelLink = 1029;
constexpr int kChangeLink = 1030;

class LinksDialogTest : public OleControlTest {
 protected:
  HWND link(const std::string& file, int id) {
    HWND control = makeControl(0, id);
    // The flag of 1 uses the given path without a file dialog, and the empty item links to the
    // whole file.
    EXPECT_EQ(PTOLELINKFROMFILE(control, "PltNote", dosPath(dir_ / file).c_str(), 1, ""), 1);
    return control;
  }
  HWND open() {
    HWND dialog = CreateDialogParam(library().instance, MAKEINTRESOURCE(1025), parent_,
                                    reinterpret_cast<DLGPROC>(LINKSPROC), reinterpret_cast<LPARAM>(library().doc));
    EXPECT_NE(dialog, 0);
    return dialog;
  }
  static void select(HWND dialog, const std::vector<int>& lines) {
    HWND list = GetDlgItem(dialog, kList);
    // An index of -1 clears every line, so the selection is exactly the lines given.
    SendMessage(list, LB_SETSEL, FALSE, -1);
    for (int line : lines) SendMessage(list, LB_SETSEL, TRUE, line);
    // LB_SETSEL sends no notification to the parent, so the dialog is told of the change here. The
    // 16-bit layout has the window in the low word and the code in the high word.
    SendMessage(dialog, WM_COMMAND, kList, MAKELPARAM(list, LBN_SELCHANGE));
  }
  static void press(HWND dialog, int button) {
    SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(button), MAKELPARAM(GetDlgItem(dialog, button), BN_CLICKED));
  }
  static std::string pictureOf(HWND control) {
    LPOLEOBJECT object = nodeOf(control)->object;
    RECT bounds{};
    OleQueryBounds(object, &bounds);
    // The size stands for the picture: a longer note makes a wider card, so an update shows up in
    // these figures.
    return std::to_string(bounds.right) + "x" + std::to_string(bounds.bottom);
  }
};

struct EnablingCase {
  const char* name;
  std::vector<int> lines;  // 0 and 1 link to A.NOT (automatic, manual), 2 is unavailable
  bool updateNow, cancelLink, changeLink, automatic, manual, radiosEnabled;
};

TEST_F(LinksDialogTest, TheSelectionEnablesTheButtonsByItsLinks) {
  writeNote("A.NOT", "alpha");
  writeNote("B.NOT", "beta");
  link("A.NOT", 21);
  HWND manualLink = link("A.NOT", 22);
  link("B.NOT", 23);
  // The option is kept in the node as well as in the OLE object, so both are set.
  nodeOf(manualLink)->updateOption = kUpdateManual;
  ASSERT_EQ(OleSetLinkUpdateOptions(nodeOf(manualLink)->object, oleupdate_oncall), OLE_WAIT_FOR_RELEASE);
  // The server answers asynchronously; OLE_WAIT_FOR_RELEASE means that the change is still under
  // way until the messages are pumped.
  PltPumpUntilIdle();
  std::filesystem::remove(dir_ / "B.NOT");
  HWND dialog = open();
  select(dialog, {2});
  press(dialog, kUpdateNow);  // B.NOT is gone: that link becomes unavailable
  ASSERT_EQ(SendMessage(GetDlgItem(dialog, kList), LB_GETCOUNT, 0, 0), 3);

  const EnablingCase cases[] = {
      {"one automatic", {0}, true, true, true, true, false, true},
      {"automatic and manual to one file", {0, 1}, true, true, true, false, false, true},
      {"only the unavailable one", {2}, false, false, true, false, false, true},
      {"automatic and unavailable", {0, 2}, false, true, false, true, false, true},
      {"nothing", {}, false, false, false, false, false, false},
  };
  for (const EnablingCase& c : cases) {
    SCOPED_TRACE(c.name);
    select(dialog, c.lines);
    EXPECT_EQ(IsWindowEnabled(GetDlgItem(dialog, kUpdateNow)) != 0, c.updateNow);
    EXPECT_EQ(IsWindowEnabled(GetDlgItem(dialog, kCancelLink)) != 0, c.cancelLink);
    EXPECT_EQ(IsWindowEnabled(GetDlgItem(dialog, kChangeLink)) != 0, c.changeLink);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kAutomatic) != 0, c.automatic);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kManual) != 0, c.manual);
    EXPECT_EQ(IsWindowEnabled(GetDlgItem(dialog, kAutomatic)) != 0, c.radiosEnabled);
  }
  press(dialog, IDOK);
  DestroyWindow(dialog);
}

TEST_F(LinksDialogTest, CancelGivesEveryChangedLinkBackItsObjectOptionAndPicture) {
  writeNote("A.NOT", "alpha");
  HWND control = link("A.NOT", 31);
  HWND other = link("A.NOT", 32);
  const std::string before = pictureOf(control);
  HWND dialog = open();
  select(dialog, {0});
  // press only sends the notification and does not move the radio mark, so the mark is set first.
  CheckRadioButton(dialog, kAutomatic, kManual, kManual);
  press(dialog, kManual);
  EXPECT_EQ(nodeOf(control)->updateOption, kUpdateManual);
  writeNote("A.NOT", "a much longer alpha than before");
  // The answer is queued beforehand because the box appears inside the press, which does not
  // return until it is closed.
  PltTestAnswerMessageBox("Updating Links", IDNO);  // about the other link to A.NOT
  press(dialog, kUpdateNow);
  int unused = 0;
  // False means that the queued answer has been used up, hence that the box appeared.
  EXPECT_FALSE(PltTestTakeAnswer("Updating Links", &unused)) << "asked about the additional link";
  EXPECT_NE(pictureOf(control), before);
  EXPECT_EQ(pictureOf(other), before);  // not updated: the answer was No

  select(dialog, {1});
  press(dialog, kCancelLink);
  EXPECT_EQ(nodeOf(other)->type, OT_STATIC);

  press(dialog, IDCANCEL);
  DestroyWindow(dialog);
  for (HWND c : {control, other}) {
    ObjectNode* node = nodeOf(c);
    EXPECT_EQ(node->type, OT_LINK);
    EXPECT_EQ(node->updateOption, kUpdateAutomatic);
    EXPECT_EQ(node->clone, nullptr);
    // Starts at the opposite of the expected value, so a call that wrote nothing would be noticed.
    OLEOPT_UPDATE option = oleupdate_oncall;
    EXPECT_EQ(OleGetLinkUpdateOptions(node->object, &option), OLE_OK);
    EXPECT_EQ(option, oleupdate_always);
    // The file still holds the longer text, so the old size can come only from the object kept
    // before the changes, not from reading the file again.
    EXPECT_EQ(pictureOf(c), before);
    EXPECT_EQ(atomText(node->documentAtom), dosPath(dir_ / "A.NOT"));
  }
}

}  // namespace
}  // namespace pltole_testing
