// Dialogs from templates navigated by keyboard, menus chosen by mouse and by Alt+letter, and a
// screenshot of a dialog with every control kind.
#include <cstdio>

#include "controls_test_util.h"

using namespace ctltest;

namespace {

// Command ids gather in one function-local vector, filled by the dialog procedures and the menu
// owners' window procedures, so a test injects keys or clicks, lets them be handled and then
// compares the whole vector in order. The dialog fixture builds a template in memory and creates a
// modeless dialog from its bytes; the menu fixture creates a window with a menu bar and discards
// what its creation recorded. The vector outlives a test, so it has to be cleared before input
// whose result is compared. In the menu tests -1 among the ids marks a popup about to open.
std::vector<int>& Commands() {
  static std::vector<int> c;
  return c;
}

// Takes just OK and Cancel and records them without ending the dialog, so one test can press
// Return and then Escape on the same window. Returning TRUE from WM_INITDIALOG leaves the first
// focus to the dialog manager, which the focus checks rely on.
BOOL RecordingDlgProc(HWND dlg, UINT m, WPARAM wp, LPARAM) {
  if (m == WM_INITDIALOG) return TRUE;
  if (m == WM_COMMAND && (wp == IDOK || wp == IDCANCEL)) {
    Commands().push_back(static_cast<int>(wp));
    return TRUE;
  }
  return FALSE;
}

// Ends the dialog only with a command the recorder took, so OK gives IDOK as the dialog's result,
// while 103 returns FALSE here and never reaches EndDialog.
BOOL EndingDlgProc(HWND dlg, UINT m, WPARAM wp, LPARAM lp) {
  BOOL r = RecordingDlgProc(dlg, m, wp, lp);
  if (m == WM_COMMAND && r) EndDialog(dlg, static_cast<int>(wp));
  return r;
}

std::vector<uint8_t> SampleTemplate() {
  TemplateBuilder t(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE, 20, 20, 200, 150, "Sample", 8,
                    "MS Sans Serif");
  // The order of the items carries meaning. The label stands right before the edit, so Alt+N lands
  // in 101. WS_GROUP on 102 opens the radio group and WS_GROUP on 105 closes it, so arrows stay
  // within 102 to 104. Moving an item or dropping a WS_GROUP changes what the keyboard tests see.
  t.Item(kStatic, "&Name:", 100, SS_LEFT, 5, 5, 40, 10)
      .Item(kEdit, "", 101, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 50, 5, 100, 12)
      .Item(kButton, "&Red", 102, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 5, 25, 60, 12)
      .Item(kButton, "&Green", 103, BS_AUTORADIOBUTTON, 5, 40, 60, 12)
      .Item(kButton, "&Blue", 104, BS_AUTORADIOBUTTON, 5, 55, 60, 12)
      .Item(kButton, "&Check", 105, BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, 80, 25, 60, 12)
      .Item(kListBox, "", 106, WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY, 80, 40, 60, 40)
      .Item(kComboBox, "", 107, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 5, 75, 60, 50)
      .Item(kScrollBar, "", 108, SBS_HORZ, 5, 95, 60, 10)
      .Item(kButton, "Frame", 109, BS_GROUPBOX, 150, 20, 45, 60)
      .Item(kButton, "OK", IDOK, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 40, 125, 50, 14)
      .Item(kButton, "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 110, 125, 50, 14);
  return t.Bytes();
}

class DialogTest : public ControlsTest {
 protected:
  // The base SetUp runs first because parent_ comes from it. A failed ASSERT_TRUE here keeps the
  // test body from running with a null dialog, and the pump lets creation settle before any key is
  // injected.
  void SetUp() override {
    ControlsTest::SetUp();
    Commands().clear();
    bytes_ = SampleTemplate();
    dlg_ = PltCreateDialogFromBytes(0, bytes_.data(), static_cast<DWORD>(bytes_.size()), parent_, RecordingDlgProc, 0);
    ASSERT_TRUE(dlg_);
    PltPumpUntilIdle();
  }
  // Kept for the whole test, since the modal test copies these bytes into global memory and the
  // malformed test cuts them short.
  std::vector<uint8_t> bytes_;
  HWND dlg_ = 0;
};

TEST_F(DialogTest, ControlsComeInTemplateOrderWithTheFirstTabStopFocused) {
  // The first child is the label, but a label is no tab stop, so the focus skips 100 and starts in
  // the edit 101.
  EXPECT_EQ(GetWindow(dlg_, GW_CHILD), GetDlgItem(dlg_, 100));
  EXPECT_EQ(GetFocus(), GetDlgItem(dlg_, 101));
  EXPECT_EQ(SendMessage(dlg_, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
  // In dialog units 4 across is one average character and 8 down is one character height, so the
  // mapped rectangle holds the font's size in pixels. A bottom above 8 shows that units were
  // really converted.
  RECT r = {0, 0, 4, 8};
  MapDialogRect(dlg_, &r);
  EXPECT_GT(r.right, 0);
  EXPECT_GT(r.bottom, 8);
}

TEST_F(DialogTest, TabArrowsEnterAndEscape) {
  Key(VK_TAB);
  EXPECT_EQ(GetFocus(), GetDlgItem(dlg_, 102));
  Key(VK_DOWN);  // arrows move inside the group and check auto radio buttons
  EXPECT_EQ(GetFocus(), GetDlgItem(dlg_, 103));
  EXPECT_EQ(IsDlgButtonChecked(dlg_, 103), 1u);
  // From 103 the two presses go to 104 and then, past the end of the group, back to 102.
  Key(VK_DOWN);
  Key(VK_DOWN);  // wraps to the first of the group
  EXPECT_EQ(GetFocus(), GetDlgItem(dlg_, 102));
  Key(VK_TAB);
  EXPECT_EQ(GetFocus(), GetDlgItem(dlg_, 105));
  WithKey(VK_SHIFT, VK_TAB);
  EXPECT_EQ(GetFocus(), GetDlgItem(dlg_, 102));
  // The focus is on a radio button here, so Return is answered by the default button, OK, and
  // Escape by Cancel.
  Key(VK_RETURN);
  Key(VK_ESCAPE);
  EXPECT_EQ(Commands(), (std::vector<int>{IDOK, IDCANCEL}));
}

TEST_F(DialogTest, AMultiLineEditThatWantsReturnTakesItAsALineBreak) {
  // Both rounds send the same three keys. With ES_WANTRETURN the middle one becomes CR LF in the
  // text and no command arrives; without it the text is "ab" and the default button sends IDOK.
  for (DWORD wantReturn : {DWORD{0}, DWORD{ES_WANTRETURN}}) {
    SCOPED_TRACE(wantReturn != 0 ? "wants Return" : "does not want Return");
    Commands().clear();
    TemplateBuilder t(WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE, 20, 20, 160, 90, "Lines", 8, "MS Sans Serif");
    t.Item(kEdit, "", 101, WS_BORDER | WS_TABSTOP | ES_MULTILINE | wantReturn, 5, 5, 150, 50)
        .Item(kButton, "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 55, 65, 50, 14);
    std::vector<uint8_t> bytes = t.Bytes();
    HWND dlg = PltCreateDialogFromBytes(0, bytes.data(), static_cast<DWORD>(bytes.size()), parent_, RecordingDlgProc, 0);
    ASSERT_TRUE(dlg);
    PltPumpUntilIdle();
    Key('A');
    Key(VK_RETURN);
    Key('B');
    char text[16] = {};
    GetDlgItemText(dlg, 101, text, sizeof text);
    EXPECT_STREQ(text, wantReturn != 0 ? "a\r\nb" : "ab");
    EXPECT_EQ(Commands(), wantReturn != 0 ? std::vector<int>{} : std::vector<int>{IDOK});
    // Removed before the next round, so that round's keys meet a single dialog of this kind beside
    // the fixture's own.
    DestroyWindow(dlg);
  }
}

TEST_F(DialogTest, MnemonicsAndItemHelpers) {
  WithKey(VK_MENU, 'C');  // Alt+C clicks the check box
  EXPECT_EQ(IsDlgButtonChecked(dlg_, 105), 1u);
  WithKey(VK_MENU, 'N');  // a label's mnemonic goes to the control after it
  EXPECT_EQ(GetFocus(), GetDlgItem(dlg_, 101));
  SetDlgItemInt(dlg_, 101, static_cast<UINT>(-42), TRUE);
  BOOL ok = FALSE;
  // The cast keeps the low 16 bits, 0xFFD6, and reads them as -42, whatever the width of UINT.
  EXPECT_EQ(static_cast<int16_t>(GetDlgItemInt(dlg_, 101, &ok, TRUE)), -42);
  EXPECT_TRUE(ok);
  SetDlgItemText(dlg_, 101, "12x");
  // ok is still TRUE from the call above, so FALSE afterwards proves that this call wrote it:
  // digits followed by a letter are no number.
  GetDlgItemInt(dlg_, 101, &ok, FALSE);
  EXPECT_FALSE(ok);
  // Checks 104 and clears the rest of the range 102 to 104, whatever was checked before.
  CheckRadioButton(dlg_, 102, 104, 104);
  EXPECT_EQ(IsDlgButtonChecked(dlg_, 102) + IsDlgButtonChecked(dlg_, 103), 0u);
  EXPECT_EQ(IsDlgButtonChecked(dlg_, 104), 1u);
}

TEST_F(DialogTest, ScreenshotOfEveryControlKind) {
  for (const char* s : {"Apples", "Pears", "Plums"}) SendDlgItemMessage(dlg_, 106, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  SendDlgItemMessage(dlg_, 106, LB_SETCURSEL, 1, 0);
  SendDlgItemMessage(dlg_, 107, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Large"));
  SendDlgItemMessage(dlg_, 107, CB_SETCURSEL, 0, 0);
  // The range goes first, because a position is held to the range in force when it is set.
  SetScrollRange(GetDlgItem(dlg_, 108), SB_CTL, 0, 10, FALSE);
  SetScrollPos(GetDlgItem(dlg_, 108), SB_CTL, 4, TRUE);
  SetDlgItemText(dlg_, 101, "Peltra");
  CheckDlgButton(dlg_, 103, 1);
  CheckDlgButton(dlg_, 105, 1);
  // Paints the states set above before the picture is written and the pixels are read.
  UpdateWindow(dlg_);
  PltPumpUntilIdle();
  const char* dir = getenv("PELTRA_BUILD_DIR");
  // Without the environment variable the picture goes to the current directory.
  std::string path = std::string(dir ? dir : ".") + "/controls_dialog.png";
  ASSERT_TRUE(PltWriteWindowPNG(dlg_, path.c_str()));
  // The default button's outline is black and the dialog background white, as in Windows 3.1.
  RECT ok;
  GetWindowRect(GetDlgItem(dlg_, IDOK), &ok);
  // Top row of the button, four pixels in from the left so that the corner is not what gets
  // sampled.
  EXPECT_EQ(PltScreenPixel(ok.left + 4, ok.top), RGB(0, 0, 0));
  RECT d;
  GetClientRect(dlg_, &d);
  // Right and bottom lie just outside the client area, so two less is a point inside its far
  // corner, away from the controls.
  POINT corner{static_cast<int16_t>(d.right - 2), static_cast<int16_t>(d.bottom - 2)};
  ClientToScreen(dlg_, &corner);
  EXPECT_EQ(PltScreenPixel(corner.x, corner.y), GetSysColor(COLOR_WINDOW));
}

TEST_F(DialogTest, ModalDialogAnsweredByCaption) {
  // The answer has to be queued before the call, as DialogBoxIndirect does not return until the
  // dialog has ended. One answer serves one dialog, which is why the third call below finds none.
  PltTestAnswerMessageBox("Sample", IDOK);
  // DialogBoxIndirect takes a handle to global memory, not a pointer. The same block serves three
  // dialogs and is freed after the last.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes_.size()));
  std::copy(bytes_.begin(), bytes_.end(), static_cast<uint8_t*>(GlobalLock(block)));
  GlobalUnlock(block);
  EXPECT_EQ(DialogBoxIndirect(0, block, parent_, EndingDlgProc), IDOK);
  EXPECT_EQ(Commands(), (std::vector<int>{IDOK}));  // the procedure saw the button
  // A procedure that ignores the command still ends with the answer.
  PltTestAnswerMessageBox("Sample", 103);
  EXPECT_EQ(DialogBoxIndirect(0, block, parent_, EndingDlgProc), 103);
  // Unanswered in the headless display: it ends with IDCANCEL when nothing is left to do.
  EXPECT_EQ(DialogBoxIndirect(0, block, parent_, EndingDlgProc), IDCANCEL);
  GlobalFree(block);
  // A modal dialog disables its owner while it runs; all three endings have to leave the owner
  // enabled again.
  EXPECT_TRUE(IsWindowEnabled(parent_));
}

// The low four bits of a button's style hold its kind, and moving the default mark between push
// buttons rewrites them. An owner-drawn button that took part would turn into a plain push button,
// so its bits are checked both with the focus and after losing it.
TEST_F(DialogTest, FocusedOwnerDrawnButtonKeepsItsKind) {
  std::vector<uint8_t> t = TemplateBuilder(WS_POPUP | WS_VISIBLE, 0, 0, 100, 60, "Owner")
                               .Item(kButton, "", 110, BS_OWNERDRAW | WS_TABSTOP, 5, 5, 40, 20)
                               .Item(kButton, "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 50, 5, 40, 14)
                               .Bytes();
  HWND d = PltCreateDialogFromBytes(0, t.data(), static_cast<DWORD>(t.size()), parent_, RecordingDlgProc, 0);
  ASSERT_TRUE(d);
  EXPECT_EQ(GetFocus(), GetDlgItem(d, 110));
  EXPECT_EQ(GetWindowLong(GetDlgItem(d, 110), GWL_STYLE) & 0x0F, BS_OWNERDRAW);
  Key(VK_TAB);  // the push button with the focus shows as the default one
  EXPECT_EQ(GetWindowLong(GetDlgItem(d, IDOK), GWL_STYLE) & 0x0F, BS_DEFPUSHBUTTON);
  EXPECT_EQ(GetWindowLong(GetDlgItem(d, 110), GWL_STYLE) & 0x0F, BS_OWNERDRAW);
}

TEST_F(DialogTest, MalformedTemplatesAreRefused) {
  // Nothing at all, a cut inside the header, half the template and one byte too few. The last
  // shows that the length is checked right to the end; each must give 0, not a partial dialog.
  for (size_t cut : {size_t{0}, size_t{5}, bytes_.size() / 2, bytes_.size() - 1})
    EXPECT_EQ(PltCreateDialogFromBytes(0, bytes_.data(), static_cast<DWORD>(cut), parent_, RecordingDlgProc, 0), 0) << cut;
}

// One WM_MENUSELECT taken apart. With MF_POPUP in flags, item holds the handle of the popup
// instead of a command id.
struct Selection {
  UINT item;
  UINT flags;
  HMENU menu;
};
std::vector<Selection>& Selections() {
  static std::vector<Selection> s;
  return s;
}

class MenuTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    Commands().clear();
    WNDCLASS wc{};
    // The lambda becomes a plain function pointer, so it can capture nothing and records through
    // the two functions instead of fixture members.
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
      if (m == WM_COMMAND) Commands().push_back(static_cast<int>(w));
      if (m == WM_INITMENUPOPUP) Commands().push_back(-1);
      if (m == WM_MENUSELECT) Selections().push_back({static_cast<UINT>(w), LOWORD(l), static_cast<HMENU>(HIWORD(l))});
      return DefWindowProc(h, m, w, l);
    };
    wc.hbrBackground = COLOR_WINDOW + 1;
    wc.lpszClassName = "MenuOwner";
    RegisterClass(&wc);
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    // Positions count the separator: New is 0, the separator 1, Print 2 and Exit 3.
    AppendMenu(file, MF_STRING, 201, "&New");
    AppendMenu(file, MF_SEPARATOR, 0, nullptr);
    AppendMenu(file, MF_STRING | MF_GRAYED, 202, "&Print");
    AppendMenu(file, MF_STRING, 203, "E&xit");
    AppendMenu(bar, MF_POPUP, file, "&File");
    AppendMenu(bar, MF_STRING, 210, "&Run!");
    win_ = CreateWindow("MenuOwner", "Menus", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400, 300, 0, bar, 0, nullptr);
    file_ = file;
    PltPumpUntilIdle();
    // Cleared after the pump, so that messages from creating and showing the window do not count
    // as results of the test.
    Commands().clear();
    Selections().clear();
  }
  HWND win_ = 0;
  HMENU file_ = 0;
};

TEST_F(MenuTest, BuildingAndQuerying) {
  HMENU bar = GetMenu(win_);
  EXPECT_EQ(GetMenuItemCount(bar), 2);
  EXPECT_EQ(GetSubMenu(bar, 0), file_);
  // An item that opens a popup has no command id, which is reported as 0xFFFF.
  EXPECT_EQ(GetMenuItemID(bar, 0), 0xFFFFu);
  // For a popup the high byte of the state is its number of items, four with the separator.
  EXPECT_EQ(GetMenuState(bar, 0, MF_BYPOSITION) >> 8, 4u);
  // Lookup by command starts at the bar and goes down into the popup. The returned value is the
  // state before the change, hence unchecked here and grey for 202 below.
  EXPECT_EQ(CheckMenuItem(bar, 201, MF_CHECKED), MF_UNCHECKED);
  EXPECT_EQ(GetMenuState(bar, 201, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
  EXPECT_EQ(EnableMenuItem(bar, 202, MF_ENABLED), MF_GRAYED);
  EXPECT_EQ(EnableMenuItem(bar, 999, MF_ENABLED), -1);
  char text[32];
  GetMenuString(bar, 203, text, sizeof text, MF_BYCOMMAND);
  EXPECT_STREQ(text, "E&xit");
  // The new item goes in front of 203, which stood at position 3, so 204 takes 3 and Exit moves to
  // 4 until the deletion.
  InsertMenu(bar, 203, MF_BYCOMMAND | MF_STRING, 204, "&Save");
  EXPECT_EQ(GetMenuItemID(file_, 3), 204u);
  EXPECT_TRUE(DeleteMenu(bar, 204, MF_BYCOMMAND));
  EXPECT_EQ(GetMenuItemCount(file_), 4);
}

TEST_F(MenuTest, DestroyingTheWindowDestroysItsMenuBarAndPopups) {
  HMENU bar = GetMenu(win_);
  ASSERT_TRUE(IsMenu(bar));
  DestroyWindow(win_);
  win_ = 0;
  EXPECT_FALSE(IsMenu(bar));
  EXPECT_FALSE(IsMenu(file_));
}

TEST_F(MenuTest, AltLetterOpensThePopupAndEnterChooses) {
  // The menu tracks the input queued behind Alt+F; headless tracking ends when none is left.
  PltTestKey(VK_MENU, TRUE);
  PltTestKey('F', TRUE);
  PltTestKey('F', FALSE);
  PltTestKey(VK_MENU, FALSE);
  for (int vk : {VK_DOWN, VK_DOWN, VK_RETURN, VK_DOWN, VK_RETURN}) {  // New, Print (grey: stays), Exit
    PltTestKey(vk, TRUE);
    PltTestKey(vk, FALSE);
  }
  PltPumpUntilIdle();
  // A single -1 shows that the popup opened once and stayed open through Return on the grey item,
  // whose 202 is missing.
  EXPECT_EQ(Commands(), (std::vector<int>{-1, 203}));
  // The selection moved over File (a popup), New, Print (grey), Exit, and the menu closed.
  ASSERT_GE(Selections().size(), 5u);
  EXPECT_EQ(Selections().front().item, file_);
  EXPECT_TRUE(Selections().front().flags & MF_POPUP);
  bool sawGrey = false;
  for (const Selection& s : Selections()) sawGrey |= s.item == 202 && (s.flags & MF_GRAYED) && s.menu == file_;
  EXPECT_TRUE(sawGrey);
  // Flags of 0xFFFF with a zero menu are the message that says the menu has closed.
  EXPECT_EQ(Selections().back().flags, 0xFFFFu);
  EXPECT_EQ(Selections().back().menu, 0);
}

TEST_F(MenuTest, AltSpaceOpensTheSystemMenu) {
  std::vector<UINT> sys;
  PltTestKey(VK_MENU, TRUE);
  PltTestKey(VK_SPACE, TRUE);
  PltTestKey(VK_SPACE, FALSE);
  PltTestKey(VK_MENU, FALSE);
  PltTestType("n");  // Mi&nimize
  PltPumpUntilIdle();
  // A system menu choice is a WM_SYSCOMMAND, which the recorder does not note, so the window's
  // state is the evidence.
  EXPECT_TRUE(IsIconic(win_));
}

TEST_F(MenuTest, UnknownMnemonicAsksTheOwner) {
  // Static because the window procedure below cannot capture; reset so that a repeated run starts
  // from zero.
  static int asked = 0;
  asked = 0;
  WNDCLASS wc{};
  wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_MENUCHAR) {
      asked++;
      // The low word is the position and the high word 2 asks for the item to be chosen, not just
      // selected.
      return MAKELRESULT(3, 2);  // pick item 3 of the popup: Exit
    }
    if (m == WM_COMMAND) Commands().push_back(static_cast<int>(w));
    return DefWindowProc(h, m, w, l);
  };
  wc.lpszClassName = "MenuCharOwner";
  RegisterClass(&wc);
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  AppendMenu(file, MF_STRING, 201, "&New");
  AppendMenu(file, MF_SEPARATOR, 0, nullptr);
  AppendMenu(file, MF_STRING, 202, "&Print");
  AppendMenu(file, MF_STRING, 203, "E&xit");
  AppendMenu(bar, MF_POPUP, file, "&File");
  HWND w = CreateWindow("MenuCharOwner", "Chars", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60, 60, 300, 200, 0, bar, 0, nullptr);
  PltPumpUntilIdle();
  Commands().clear();
  PltTestKey(VK_MENU, TRUE);
  PltTestKey('F', TRUE);
  PltTestKey('F', FALSE);
  PltTestKey(VK_MENU, FALSE);
  PltTestType("q");
  PltPumpUntilIdle();
  EXPECT_EQ(asked, 1);
  // This procedure does not record WM_INITMENUPOPUP, so no -1 comes before the id. The letter q is
  // the mnemonic of none of the items, which is why the owner was asked.
  EXPECT_EQ(Commands(), (std::vector<int>{203}));
  DestroyWindow(w);
}

TEST_F(MenuTest, AltLetterOfAPlainBarItemSendsItsCommand) {
  WithKey(VK_MENU, 'R');
  PltPumpUntilIdle();
  // Run! has no popup, so its command comes at once with no -1 before it.
  EXPECT_EQ(Commands(), (std::vector<int>{210}));
}

TEST_F(MenuTest, MouseClicksOnTheBarAndThePopup) {
  RECT wr;
  GetWindowRect(win_, &wr);
  POINT client{0, 0};
  ClientToScreen(win_, &client);
  // The bar lies directly above the client area, so half its height up from the client's top is
  // its middle: with the client at 100 and a bar 20 high, 90.
  int barY = client.y - GetSystemMetrics(SM_CYMENU) / 2;
  PltTestClick(client.x + 12, barY);
  // The popup opens under the bar; its first item is New.
  PltTestClick(client.x + 20, client.y + 8);
  PltPumpUntilIdle();
  EXPECT_EQ(Commands(), (std::vector<int>{-1, 201}));
}

TEST_F(MenuTest, AcceleratorsSendCommands) {
  // Two entries: Ctrl+N (virtual key) and the character 'q'.
  const uint8_t entries[] = {FVIRTKEY | FCONTROL, 'N', 0, 201 & 0xFF, 0, 0x80, 'q', 0, 203 & 0xFF, 0};
  HGLOBAL table = GlobalAlloc(GMEM_MOVEABLE, sizeof entries);
  std::copy(entries, entries + sizeof entries, static_cast<uint8_t*>(GlobalLock(table)));
  GlobalUnlock(table);
  // Key messages go to the window with the focus.
  SetFocus(win_);
  PltTestKey(VK_CONTROL, TRUE);
  PltTestKey('N', TRUE);
  PltTestKey('N', FALSE);
  PltTestKey(VK_CONTROL, FALSE);
  PltTestType("q");
  MSG m;
  // The test runs its own loop because accelerators work only where TranslateAccelerator sees a
  // message first. A message it took must not go on to be dispatched. The 'q' entry is matched
  // against WM_CHAR, so a key message it does not take still has to pass TranslateMessage.
  while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
    if (TranslateAccelerator(win_, table, &m)) continue;
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  EXPECT_EQ(Commands(), (std::vector<int>{201, 203}));
  GlobalFree(table);
}

}  // namespace
