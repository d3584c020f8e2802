// What the dialog manager, the MDI client, the common dialogs and the system menus keep for a
// window goes with the window, even when its procedure keeps WM_NCDESTROY from the default
// handling: a window that later gets the same handle finds nothing of it.
#include <algorithm>

#include "controls_test_util.h"
#include "user/user_internal.h"

using namespace ctltest;

namespace {

// Makes the window manager hand out `handle` again for the next window, as it does once its
// handles wrap around.
void ReuseHandleNext(HWND handle) { user::manager().nextHandle = handle; }

LONG g_beforeSubclass = 0;

// A subclass that takes WM_NCDESTROY itself and passes everything else on.
LRESULT KeepsNcDestroy(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCDESTROY) return 0;
  return CallWindowProc(LongToWndProc(g_beforeSubclass), hwnd, message, wParam, lParam);
}

void SubclassKeepingNcDestroy(HWND hwnd) { g_beforeSubclass = SetWindowLong(hwnd, GWL_WNDPROC, WndProcToLong(KeepsNcDestroy)); }

BOOL PlainDlgProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

class KeptStateTest : public ControlsTest {
 protected:
  // A plain visible top-level window made with the handle of a window that is gone.
  HWND PlainWindowWithHandleOf(HWND gone) {
    EXPECT_FALSE(IsWindow(gone));
    ReuseHandleNext(gone);
    HWND plain = CreateWindow("CtlParent", "Plain", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 300, 200, 0, 0, 0, nullptr);
    EXPECT_EQ(plain, gone);
    return plain;
  }
};

TEST_F(KeptStateTest, AGoneDialogTakesItsFontAndAWindowWithItsHandleIsNoDialog) {
  std::vector<uint8_t> bytes = TemplateBuilder(WS_POPUP | WS_CAPTION | WS_VISIBLE, 10, 10, 120, 60, "Gone", 8, "MS Sans Serif")
                                   .Item(kButton, "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 10, 10, 40, 14)
                                   .Bytes();
  HWND dlg = PltCreateDialogFromBytes(0, bytes.data(), static_cast<DWORD>(bytes.size()), parent_, PlainDlgProc, 0);
  ASSERT_TRUE(dlg);
  SubclassKeepingNcDestroy(dlg);
  HFONT font = static_cast<HFONT>(SendMessage(dlg, WM_GETFONT, 0, 0));
  LOGFONT described{};
  ASSERT_NE(GetObject(font, sizeof described, &described), 0);
  DestroyWindow(dlg);
  EXPECT_EQ(GetObject(font, sizeof described, &described), 0);  // the template's font went with it
  HWND plain = PlainWindowWithHandleOf(dlg);
  EndDialog(plain, IDOK);  // ends nothing: the window stays shown
  EXPECT_TRUE(IsWindowVisible(plain));
  RECT r = {0, 0, 4, 8};
  MapDialogRect(plain, &r);  // no dialog units to map with: unchanged
  EXPECT_EQ(r.right, 4);
  EXPECT_EQ(r.bottom, 8);
}

TEST_F(KeptStateTest, ADialogGivesTheFocusBackOnlyToAControlOfItsOwn) {
  std::vector<uint8_t> bytes = TemplateBuilder(WS_POPUP | WS_CAPTION | WS_VISIBLE, 10, 10, 120, 60, "Focus")
                                   .Item(kEdit, "", 101, WS_BORDER | WS_TABSTOP, 10, 10, 60, 12)
                                   .Item(kButton, "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 10, 30, 40, 14)
                                   .Bytes();
  HWND dlg = PltCreateDialogFromBytes(0, bytes.data(), static_cast<DWORD>(bytes.size()), parent_, PlainDlgProc, 0);
  ASSERT_TRUE(dlg);
  HWND edit = GetDlgItem(dlg, 101);
  SetFocus(GetDlgItem(dlg, IDOK));
  SendMessage(dlg, WM_ACTIVATE, WA_INACTIVE, 0);  // the dialog notes OK as the control to go back to
  SendMessage(dlg, WM_SETFOCUS, 0, 0);
  EXPECT_EQ(GetFocus(), GetDlgItem(dlg, IDOK));
  SetFocus(edit);
  SendMessage(dlg, WM_ACTIVATE, WA_INACTIVE, 0);
  DestroyWindow(edit);
  HWND plain = PlainWindowWithHandleOf(edit);
  SendMessage(dlg, WM_SETFOCUS, 0, 0);
  EXPECT_NE(GetFocus(), plain);
  EXPECT_EQ(GetFocus(), GetDlgItem(dlg, IDOK));  // the first control that takes the focus
}

TEST_F(KeptStateTest, AChildOfAWindowWithTheHandleOfAGoneMdiClientIsNoMdiChild) {
  static bool registered = false;
  if (!registered) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefMDIChildProc;
    wc.lpszClassName = "KeptDoc";
    RegisterClass(&wc);
    registered = true;
  }
  CLIENTCREATESTRUCT ccs{0, 500};
  HWND client = CreateWindow("MDICLIENT", "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 150, parent_, 1, 0, &ccs);
  ASSERT_TRUE(client);
  SubclassKeepingNcDestroy(client);
  DestroyWindow(client);
  HWND plain = PlainWindowWithHandleOf(client);
  HWND doc = CreateWindow("KeptDoc", "Doc", WS_CHILD | WS_VISIBLE | WS_CAPTION, 0, 0, 100, 80, plain, 7, 0, nullptr);
  ASSERT_TRUE(doc);
  SendMessage(doc, WM_CLOSE, 0, 0);  // the default closing of a plain child: it is destroyed
  EXPECT_FALSE(IsWindow(doc));
}

TEST_F(KeptStateTest, AWindowsSystemMenuGoesWithItAndTheNextWindowWithItsHandleGetsAFreshOne) {
  HWND first = CreateWindow("CtlParent", "First", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 300, 200, 0, 0, 0, nullptr);
  HMENU changed = GetSystemMenu(first, FALSE);
  ASSERT_TRUE(IsMenu(changed));
  EXPECT_EQ(GetSystemMenu(first, FALSE), changed);
  AppendMenu(changed, MF_STRING, 0x1230, "&Extra");
  DestroyWindow(first);
  EXPECT_FALSE(IsMenu(changed));

  HWND second = PlainWindowWithHandleOf(first);
  HMENU fresh = GetSystemMenu(second, FALSE);
  EXPECT_EQ(GetMenuItemCount(fresh), 7);
  EXPECT_EQ(GetMenuState(fresh, 0x1230, MF_BYCOMMAND), 0xFFFFu);
  EXPECT_EQ(GetSystemMenu(second, TRUE), 0);  // reverting drops the copy
  EXPECT_FALSE(IsMenu(fresh));
}

// The hooks of two colour dialogs: the first keeps WM_NCDESTROY from the dialog, the second notes
// what it is given.
HWND g_firstColorDialog = 0;
UINT FirstColorHook(HWND dlg, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) {
    g_firstColorDialog = dlg;
    SubclassKeepingNcDestroy(dlg);
  }
  return 0;
}
std::vector<UINT>& HookMessages() {
  static std::vector<UINT> messages;
  return messages;
}
HWND g_notedDialog = 0;
UINT NotingColorHook(HWND dlg, UINT message, WPARAM, LPARAM) {
  g_notedDialog = dlg;
  HookMessages().push_back(message);
  return 0;
}

TEST_F(KeptStateTest, ACommonDialogWithTheHandleOfAGoneOneBeginsAtItsOwnInitDialog) {
  COLORREF custom[16] = {};
  CHOOSECOLOR cc{};
  cc.lStructSize = 32;
  cc.hwndOwner = parent_;
  cc.lpCustColors = custom;
  cc.Flags = CC_ENABLEHOOK;
  cc.lpfnHook = FirstColorHook;
  PltTestAnswerMessageBox("Color", IDOK);
  ASSERT_TRUE(ChooseColor(&cc));
  ASSERT_TRUE(g_firstColorDialog);
  ASSERT_FALSE(IsWindow(g_firstColorDialog));

  HookMessages().clear();
  ReuseHandleNext(g_firstColorDialog);
  cc.lpfnHook = NotingColorHook;
  PltTestAnswerMessageBox("Color", IDCANCEL);
  EXPECT_FALSE(ChooseColor(&cc));
  EXPECT_EQ(g_notedDialog, g_firstColorDialog);
  // The hook hears of the window from its WM_INITDIALOG on, never of its creation.
  std::vector<UINT>& heard = HookMessages();
  EXPECT_EQ(std::count(heard.begin(), heard.end(), static_cast<UINT>(WM_INITDIALOG)), 1);
  for (UINT creation : {WM_NCCREATE, WM_CREATE, WM_NCCALCSIZE}) EXPECT_EQ(std::count(heard.begin(), heard.end(), creation), 0) << creation;
}

}  // namespace
