// Messages of the running form window beyond input: menu selection, the icon of a minimised
// form, the cursor over objects, palette changes, the debugger's say over closing, the field and
// date requests of message 1034, the hooks of closing, and the designer's test run.
#include <filesystem>
#include <iterator>
#include <vector>

#include "forms/window/form_hooks.h"
#include "model/file_commands.h"
#include "model/form_file_reader.h"
#include "model/shared_routines.h"
#include "plt_script_api.h"
#include "running_test_support.h"

using namespace plt::forms;

namespace plt::testing {
namespace {

constexpr RECT kButtonRect{20, 20, 120, 50};

// Shared by the tests of this process, since the static list is never rebuilt. A test clears it
// before the step whose calls it wants to compare.
std::vector<std::pair<int, HWND>>& hookCalls() {
  static std::vector<std::pair<int, HWND>> calls;
  return calls;
}
// A hook procedure is not told which hook it serves. Each N makes a separate function, so the
// number in the list identifies the registration that was called.
template <int N>
void recordHook(HWND window, LPARAM) { hookCalls().push_back({N, window}); }

// A plain window that keeps the last message it was sent or posted.
struct Received {
  // Zero stands for "nothing received yet", as makeReceiver resets it.
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};
Received& received() {
  static Received r;
  return r;
}
LRESULT CALLBACK receiverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Only commands and messages from WM_USER (1024) upwards are kept, which includes the 1044
  // tested below. Creation, activation and other system messages would otherwise overwrite the one
  // a test waits for.
  if (message == WM_COMMAND || message >= WM_USER) received() = Received{message, wParam, lParam};
  return DefWindowProc(window, message, wParam, lParam);
}
HWND makeReceiver() {
  // The static initialiser registers the class on the first call only, because registering the
  // same name again would fail.
  static ATOM atom = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = receiverProc;
    // Room for three words. The designer and file tests keep the handle of the form record in the
    // one at offset 0.
    wc.cbWndExtra = 6;
    wc.lpszClassName = "PltMessageReceiver";
    return RegisterClass(&wc);
  }();
  (void)atom;
  // Forgets what an earlier test's receiver got, so a stale message cannot satisfy a check.
  received() = Received{};
  return CreateWindow("PltMessageReceiver", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
}

class RunningMessageTest : public RunningFormTest {
 protected:
  // "Main" carries the form's events and "Cmd" is an ordinary menu item. Both record through
  // "CSCRIPT", so tests clear the list after opening.
  HWND openMenuForm() {
    writeForm("MENUS", "Menus",
              {{kKindMenuItem, "Main", RECT{}, kFormUnload, "CSCRIPT"},
               {kKindMenuItem, "Cmd", RECT{}, kEventDoubleClick, "CSCRIPT"},
               {kKindButton, "Ok", kButtonRect}});
    return open("MENUS");
  }
};

TEST_F(RunningMessageTest, MenuSelectionFiresTheItemsEventAndTheMenuClosedFormEvent) {
  HWND form = openMenuForm();
  ASSERT_NE(form, 0);
  recordedEvents().clear();
  WORD cmd = idOf(form, "Cmd");
  // WM_MENUSELECT in its Win16 form: the item's id in wParam, the flags in the low word of lParam
  // and the menu handle in the high word.
  SendMessage(form, WM_MENUSELECT, cmd, MAKELONG(0, 1));
  SendMessage(form, WM_MENUSELECT, cmd, MAKELONG(MF_POPUP, 1));   // a popup: default processing
  SendMessage(form, WM_MENUSELECT, 32001, MAKELONG(0, 1));        // the MDI window list
  SendMessage(form, WM_MENUSELECT, 0, MAKELONG(0xFFFF, 0));       // the menu closed
  PltPumpUntilIdle();
  // Four messages lead to two entries: the popup and the window list id must leave no trace.
  std::vector<RecordedEvent> expected{{static_cast<int16_t>(cmd), kEventDoubleClick},
                                      {static_cast<int16_t>(idOf(form, "Main")), kFormMenuClosed}};
  EXPECT_EQ(recordedEvents(), expected);
}

// The pixels of a minimised form's icon on the screen.
std::vector<COLORREF> iconPixels(HWND form) {
  std::vector<COLORREF> pixels;
  RECT r;
  GetWindowRect(form, &r);
  // Reads row by row, at most 32 by 32 pixels and never beyond the window. Two readings of an
  // unmoved icon can therefore be compared pixel by pixel.
  for (int y = r.top; y < r.top + 32 && y < r.bottom; ++y)
    for (int x = r.left; x < r.left + 32 && x < r.right; ++x) pixels.push_back(PltScreenPixel(x, y));
  return pixels;
}

TEST_F(RunningMessageTest, AMinimisedFormShowsItsOwnIconOrElseTheHostIconNamedLikeItsClass) {
  HWND form = openMenuForm();
  ASSERT_NE(form, 0);
  HICON icon = static_cast<HICON>(SendMessage(form, WM_QUERYDRAGICON, 0, 0));
  EXPECT_NE(icon, 0);
  ShowWindow(form, SW_MINIMIZE);
  PltPumpUntilIdle();
  EXPECT_TRUE(IsIconic(form));
  // Taken before a script icon is set, as the picture that the later reading has to differ from.
  const std::vector<COLORREF> hostPixels = iconPixels(form);

  HICON own = LoadIcon(0, IDI_HAND);
  ASSERT_NE(own, 0);
  EXPECT_EQ(PLSETICON(form, static_cast<WORD>(own)), 1);
  PltPumpUntilIdle();
  EXPECT_EQ(static_cast<HICON>(SendMessage(form, WM_QUERYDRAGICON, 0, 0)), own);
  EXPECT_NE(iconPixels(form), hostPixels) << "the icon a script set shows";
}

TEST_F(RunningMessageTest, PaletteChangeIsRepaintedOnceWhenThePaletteComesBack) {
  HWND form = openMenuForm();
  ASSERT_NE(form, 0);
  EXPECT_EQ(SendMessage(form, WM_QUERYNEWPALETTE, 0, 0), 0);
  // The 0 in wParam names no window, so the change does not count as the form's own. It leaves one
  // repaint due: the next query answers 1 and uses it up, and the one after answers 0 again.
  SendMessage(form, WM_PALETTECHANGED, 0, 0);
  EXPECT_EQ(SendMessage(form, WM_QUERYNEWPALETTE, 0, 0), 1);
  EXPECT_EQ(SendMessage(form, WM_QUERYNEWPALETTE, 0, 0), 0);
}

TEST_F(RunningMessageTest, CursorOverAnObjectWithFlagTwoIsTheHand) {
  writeForm("CURSOR", "Cursor", {{kKindRectangle, "Spot", RECT{20, 20, 120, 80}, 0, "", "", "", 2}});
  HWND form = open("CURSOR");
  ASSERT_NE(form, 0);
  // WM_SETCURSOR carries no position, so the mouse has to be moved over the object first. The
  // point lies inside the rectangle (20, 20, 120, 80).
  POINT inside{50, 50};
  ClientToScreen(form, &inside);
  PltTestMouse(PLT_MOUSE_MOVE, inside.x, inside.y);
  PltPumpUntilIdle();
  // The 1 says that the cursor has been set, which keeps the default processing from putting the
  // class cursor back.
  EXPECT_EQ(SendMessage(form, WM_SETCURSOR, form, MAKELONG(HTCLIENT, WM_MOUSEMOVE)), 1);
  // The core library's own cursor, not the class cursor the default processing would set.
  EXPECT_NE(GetCursor(), 0);
  EXPECT_NE(GetCursor(), static_cast<HCURSOR>(GetClassWord(form, GCW_HCURSOR)));
  // Beyond the object but still within the form of 400 by 300, where the class cursor must return.
  POINT outside{300, 200};
  ClientToScreen(form, &outside);
  PltTestMouse(PLT_MOUSE_MOVE, outside.x, outside.y);
  PltPumpUntilIdle();
  SendMessage(form, WM_SETCURSOR, form, MAKELONG(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), static_cast<HCURSOR>(GetClassWord(form, GCW_HCURSOR)));
}

TEST_F(RunningMessageTest, InDebugModeTheCompilerDecidesAboutClosing) {
  HWND form = openMenuForm();
  ASSERT_NE(form, 0);
  HWND compiler = makeReceiver();
  task().run.debugMode = 1;
  task().host.compilerWindow = compiler;
  // The form answers 1 and stays open, and the compiler window gets command 361 in its place.
  EXPECT_EQ(SendMessage(form, WM_CLOSE, 0, 0), 1);
  PltPumpUntilIdle();
  // Both settings are undone before the receiver is destroyed, so no later close is referred to a
  // window that is gone.
  task().run.debugMode = 0;
  task().host.compilerWindow = 0;
  EXPECT_TRUE(IsWindow(form));
  EXPECT_EQ(received().message, static_cast<UINT>(WM_COMMAND));
  EXPECT_EQ(received().wParam, 361u);
  DestroyWindow(compiler);
}

TEST_F(RunningMessageTest, FieldAndDateRequestsOfTheFormEventMessage) {
  HWND form = openMenuForm();
  ASSERT_NE(form, 0);
  hookCalls().clear();
  // Registering returns the procedure that was there before. It is kept and put back after the
  // request.
  FormHookProc evaluate = registerFormHook(FormHook::kEvaluateFields, recordHook<1>);
  // WM_USER + 10 is message 1034. The wParam selects the request: -1 evaluates the fields and -2,
  // further down, asks for the date order.
  PostMessage(form, WM_USER + 10, static_cast<WPARAM>(-1), 7);
  PltPumpUntilIdle();
  registerFormHook(FormHook::kEvaluateFields, evaluate);
  EXPECT_EQ(hookCalls(), (std::vector<std::pair<int, HWND>>{{1, form}}));
  HWND sql = makeReceiver();
  task().host.sqlWindows[0] = sql;
  PostMessage(form, WM_USER + 10, static_cast<WPARAM>(-2), 1234);
  PltPumpUntilIdle();
  task().host.sqlWindows[0] = 0;
  EXPECT_EQ(received().message, 1044u);
  EXPECT_EQ(received().wParam, task().intl.dateOrder());
  // The lParam of the request comes back unchanged in the answer, next to the date order in
  // wParam.
  EXPECT_EQ(received().lParam, 1234);
  DestroyWindow(sql);
}

TEST_F(RunningMessageTest, ClosingRunsTheRegisteredClean_ups) {
  writeForm("POP", "Pop", {{kKindButton, "Ok", kButtonRect}});
  HWND form = openMenuForm();
  ASSERT_NE(form, 0);
  // The order matters: position i gets recordHook<i>, so the numbers in the expected lists are
  // positions in this array.
  const FormHook hooks[] = {FormHook::kKillWindowTimers, FormHook::kEndWindowDde, FormHook::kEndTaskDde,
                            FormHook::kCloseChartServer, FormHook::kCloseScriptFiles};
  // The subsystems' own procedures come back at the end: later tests of this process need them
  // (a form closed without its timer hook kept its script timer slots).
  const FormHookProc standIns[] = {recordHook<0>, recordHook<1>, recordHook<2>, recordHook<3>, recordHook<4>};
  FormHookProc own[std::size(hooks)];
  for (size_t i = 0; i < std::size(hooks); ++i) own[i] = registerFormHook(hooks[i], standIns[i]);
  HWND popup = OPENFORMWINDOW(form, dosPath("POP.PLT").c_str(), 2);
  ASSERT_NE(popup, 0);
  hookCalls().clear();
  DestroyWindow(popup);
  // Closing a popup ends only what belongs to its window, the timers and the window's DDE. The
  // clean-ups of the whole task must wait for the main form.
  EXPECT_EQ(hookCalls(), (std::vector<std::pair<int, HWND>>{{0, popup}, {1, popup}}));
  hookCalls().clear();
  DestroyWindow(form);
  PltPumpUntilIdle();
  // For the main form the task's DDE and the chart server go first, then the window's timers, and
  // the script files are closed last.
  EXPECT_EQ(hookCalls(), (std::vector<std::pair<int, HWND>>{{2, form}, {3, form}, {0, form}, {4, form}}));
  for (size_t i = 0; i < std::size(hooks); ++i) registerFormHook(hooks[i], own[i]);
}

TEST_F(RunningMessageTest, DesignerTestRunSavesTheFormRunsItAndDeletesTheTestFiles) {
  writeForm("DESIGNED", "Designed", {{kKindButton, "Ok", kButtonRect}});
  char path[128];
  lstrcpyn(path, dosPath("DESIGNED.PLT").c_str(), sizeof path);
  HWND designer = makeReceiver();
  // The test run takes its form from word 0 of the designer window. The test remains the owner of
  // the record and releases it at the end.
  SetWindowWord(designer, 0, PLREADPLT(path, 0));
  task().run.editMode = 1;
  HWND run = _TESTWINDOW(designer);
  ASSERT_NE(run, 0);
  char test[160];
  // Rebuilds the name under which the test run saves the form, so the file can be looked for while
  // the form runs and after it has closed.
  TEMPFILEPATH(0, "~pl001", test);
  lstrcat(test, ".PLT");
  OFSTRUCT ofs{};
  // OF_EXIST only tests for the file and leaves no handle open, so the deletion that follows is
  // not hindered.
  EXPECT_NE(OpenFile(test, &ofs, OF_EXIST), HFILE_ERROR);
  EXPECT_EQ(titleOf(run), "Designed");
  DestroyWindow(run);
  PltPumpUntilIdle();
  task().run.editMode = 0;
  EXPECT_EQ(OpenFile(test, &ofs, OF_EXIST), HFILE_ERROR);
  // The handle is read from the window's extra bytes, so the record must be released before the
  // window is destroyed.
  PLRELEASEPLTSTRUCT(static_cast<HGLOBAL>(GetWindowWord(designer, 0)));
  DestroyWindow(designer);
}

TEST_F(RunningMessageTest, OpenAndSaveAsChooseTheirFileInTheCommonDialogs) {
  writeForm("CHOSEN", "Chosen", {{kKindButton, "Ok", kButtonRect}});
  HWND host = makeReceiver();
  // The player's Open: the chosen form becomes the file to run.
  PltTestType("R:\\CHOSEN.PLT\n");
  EXPECT_EQ(_PROCEEDFILEIO(host, kFileOpen), 1);
  EXPECT_EQ(lstrcmpi(task().host.inFile, "R:\\CHOSEN.PLT"), 0) << task().host.inFile;
  // Cancelled, nothing is chosen.
  PltTestAnswerMessageBox("Open", IDCANCEL);
  // The 0 tells the caller that the user cancelled and that no file was picked.
  EXPECT_EQ(_PROCEEDFILEIO(host, kFileOpen), 0);
  // Save As writes the window's form under the chosen name.
  char path[128];
  lstrcpyn(path, dosPath("CHOSEN.PLT").c_str(), sizeof path);
  SetWindowWord(host, 0, PLREADPLT(path, 0));
  // The keys are supplied before the call, because the dialog keeps control until it is answered.
  // The line end confirms the name.
  PltTestType("R:\\COPY.PLT\n");
  EXPECT_EQ(_PROCEEDFILEIO(host, kFileSaveAs), 1);
  OFSTRUCT ofs{};
  EXPECT_NE(OpenFile("R:\\COPY.PLT", &ofs, OF_EXIST), HFILE_ERROR);
  PLRELEASEPLTSTRUCT(static_cast<HGLOBAL>(GetWindowWord(host, 0)));
  DestroyWindow(host);
}

}  // namespace
}  // namespace plt::testing
