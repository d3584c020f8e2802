// Running forms driven headless with injected mouse and keyboard input: actions of clicked
// buttons, form and focus events in order, tab order, object shortcuts, popups and Chain.
#include "running_test_support.h"

using namespace plt::forms;

namespace plt::testing {
namespace {

// Client coordinates as left, top, right, bottom. clickObject aims at the middle, so this button
// is hit at (70, 35).
constexpr RECT kButtonRect{20, 20, 120, 50};
// Starts 20 units below the first button, so a click at its middle, (70, 85), can only hit this
// one.
constexpr RECT kSecondButtonRect{20, 70, 120, 100};

// Assembler source for writeLibrary. The procedure bears the name of the button whose "script"
// action has to run it, and the title it sets differs from the built-in action's, so the test can
// tell which of the two ran.
const char kGoLibrary[] = R"(
.proc Go 0
  pushs ="Scripted"
  cmd SetTitle
  end
)";

TEST_F(RunningFormTest, ButtonClickRunsItsBuiltInCommandAndItsScriptProcedure) {
  // The keyword is written in mixed case with trailing blanks on purpose: it must still be matched
  // to the built-in command. The new title travels as the second argument, and the first stays
  // empty.
  writeForm("CLICKS", "Clicks",
            {{kKindButton, "Ok", kButtonRect, kEventClick, "SetTitle  ", "", "Clicked"},
             {kKindButton, "Go", kSecondButtonRect, kEventClick, "script"}});
  // The library takes the form's own name and is written before the form opens, so it is in place
  // whenever the form looks for its scripts.
  writeLibrary("CLICKS", kGoLibrary);
  HWND form = open("CLICKS");
  ASSERT_NE(form, 0);
  EXPECT_EQ(titleOf(form), "Clicks");
  clickObject(form, "Ok");
  EXPECT_EQ(titleOf(form), "Clicked");
  clickObject(form, "Go");
  EXPECT_EQ(titleOf(form), "Scripted");
}

TEST_F(RunningFormTest, ClickWithoutTheFocusOrWithoutTheMaskBitFiresNothing) {
  writeForm("QUIET", "Quiet",
            {{kKindButton, "Ok", kButtonRect, kEventClick, "SETTITLE", "", "Clicked"},
             {kKindButton, "Masked", kSecondButtonRect, kEventDoubleClick, "SETTITLE", "", "Masked"}});
  HWND form = open("QUIET");
  ASSERT_NE(form, 0);
  // A click programmed while another control keeps the focus.
  SetFocus(windowOf(form, "Masked"));
  // Built by hand as a Win16 button would send it: the id in wParam, the window in the low word of
  // lParam and the notification in the high word. The focus is on the other button, and that alone
  // must stop the action, since the mask allows clicks.
  SendMessage(form, WM_COMMAND, idOf(form, "Ok"), MAKELONG(windowOf(form, "Ok"), BN_CLICKED));
  PltPumpUntilIdle();
  EXPECT_EQ(titleOf(form), "Quiet");
  // A real mouse click on the button that has the focus already, so only its mask, which holds the
  // double click and not the click, keeps the title unchanged.
  clickObject(form, "Masked");
  EXPECT_EQ(titleOf(form), "Quiet");
}

TEST_F(RunningFormTest, FormEventsRunInOrderFromLoadToUnload) {
  // The mask has to cover the four events expected below. An event without its bit would not reach
  // the action and would be missing from the list.
  writeForm("EVENTS", "Events", {{kKindMenuItem, "Main", RECT{}, 1 | 2 | 4 | 16, "CSCRIPT"}});
  HWND form = open("EVENTS");
  ASSERT_NE(form, 0);
  // Read while the form is open, because the lookup goes through its window. The cast matches the
  // signed id that the hook records.
  int16_t main = static_cast<int16_t>(idOf(form, "Main"));
  // SendMessage returns once the close has been handled, so the window can be tested right away
  // without pumping.
  SendMessage(form, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_FALSE(IsWindow(form));
  EXPECT_EQ(recordedEvents(), (std::vector<RecordedEvent>{{main, kFormActivate}, {main, kFormLoad},
                                                          {main, kFormClose}, {main, kFormUnload}}));
  // Closing the main form must also clear the task's handle to it. The loop in TearDown relies on
  // this to come to an end.
  EXPECT_EQ(task().run.testWindow, 0);
}

TEST_F(RunningFormTest, FocusEventsArriveAsTheFocusMoves) {
  writeForm("FOCUS", "Focus",
            {{kKindEditBox, "A", RECT{20, 20, 200, 44}, kEventGotFocus | kEventLostFocus, "CSCRIPT"},
             {kKindEditBox, "B", RECT{20, 60, 200, 84}, kEventGotFocus | kEventLostFocus, "CSCRIPT"}});
  HWND form = open("FOCUS");
  ASSERT_NE(form, 0);
  // Opening already moved the focus to A. Clearing here leaves only the moves made below in the
  // list.
  recordedEvents().clear();
  auto a = static_cast<int16_t>(idOf(form, "A")), b = static_cast<int16_t>(idOf(form, "B"));
  // The first box of the tab order has the focus from the opening on.
  EXPECT_EQ(GetFocus(), FormView(formOfWindow(form)).object(_FINDOBJECT(form, "A", nullptr, nullptr)).window());
  // The lower case name must find the object "B". Pumping after each move lets its events arrive
  // before the next one starts.
  EXPECT_EQ(_PLSETFOCUS(form, "b"), 1);
  PltPumpUntilIdle();
  EXPECT_EQ(_PLSETFOCUS(form, "A"), 1);
  PltPumpUntilIdle();
  // An unknown name returns 0 and must not disturb the focus: the list below holds two events for
  // each of the two successful moves and nothing else.
  EXPECT_EQ(_PLSETFOCUS(form, "Missing"), 0);
  EXPECT_EQ(recordedEvents(), (std::vector<RecordedEvent>{
                                  {a, kEventLostFocus}, {b, kEventGotFocus}, {b, kEventLostFocus}, {a, kEventGotFocus}}));
}

TEST_F(RunningFormTest, TabAndShiftTabFollowTheTabOrder) {
  // "Hidden" stands between the two visible boxes, so one Tab from "First" shows that hidden
  // objects are skipped.
  writeForm("TABS", "Tabs",
            {{kKindEditBox, "First", RECT{20, 20, 200, 44}},
             {kKindEditBox, "Hidden", RECT{20, 50, 200, 74}, 0, "", "", "", kObjectHidden},
             {kKindEditBox, "Second", RECT{20, 80, 200, 104}},
             {kKindButton, "Last", RECT{20, 120, 120, 150}}});
  HWND form = open("TABS");
  ASSERT_NE(form, 0);
  _PLSETFOCUS(form, "First");
  PltPumpUntilIdle();
  ASSERT_EQ(GetFocus(), windowOf(form, "First"));
  // The key press and release are only queued here; the focus moves when the pump handles them.
  PltTestKey(VK_TAB, TRUE);
  PltTestKey(VK_TAB, FALSE);
  PltPumpUntilIdle();
  EXPECT_EQ(GetFocus(), windowOf(form, "Second"));
  // Shift+Tab on the first object wraps to the last one.
  _PLSETFOCUS(form, "First");
  PltPumpUntilIdle();
  // Shift goes down before Tab and up after it, so that Tab is seen with Shift held and later keys
  // are not.
  PltTestKey(VK_SHIFT, TRUE);
  PltTestKey(VK_TAB, TRUE);
  PltTestKey(VK_TAB, FALSE);
  PltTestKey(VK_SHIFT, FALSE);
  PltPumpUntilIdle();
  EXPECT_EQ(GetFocus(), windowOf(form, "Last"));
  // The search wraps forward too, and finds the object itself when it is the only one.
  EXPECT_EQ(NEXTTABOBJECT(form, indexOf(form, "Last"), TRUE), idOf(form, "First"));
  // The function takes an index and returns an id. FALSE searches backwards, so from the first
  // object it wraps round to the last.
  EXPECT_EQ(NEXTTABOBJECT(form, indexOf(form, "First"), FALSE), idOf(form, "Last"));
}

TEST_F(RunningFormTest, ObjectShortcutIsConsumedBeforeTranslation) {
  writeForm("KEYS", "Keys", {{kKindButton, "Ok", kButtonRect, kEventClick, "SETTITLE", "", "Shortcut"}},
            [](HGLOBAL record) {
              // Runs on the record before it is saved, so the old modifier code goes through the
              // file and is met when the form is opened.
              FormView form(record);
              form.object(0).setHotKeyModifier(17);  // Ctrl as old form files store it
              form.object(0).setHotKeyKey('K');
            });
  HWND form = open("KEYS");
  ASSERT_NE(form, 0);
  PltTestKey(VK_CONTROL, TRUE);
  PltTestKey('K', TRUE);
  PltTestKey('K', FALSE);
  PltTestKey(VK_CONTROL, FALSE);
  // WM_CHAR comes from TranslateMessage. A count of zero therefore shows that the K press was
  // taken out before translation.
  int consumed = 0, characters = 0;
  MSG message;
  // The loop normally ends when the queue is empty. The guard stops it after 1000 messages if
  // something keeps producing new ones.
  for (int guard = 0; guard < 1000 && PeekMessage(&message, 0, 0, 0, PM_REMOVE); ++guard) {
    if (message.message == WM_CHAR) ++characters;
    // A nonzero result means that the message is used up, so it must be neither translated nor
    // dispatched. Of the four queued key messages only the press of K counts; Ctrl and the
    // releases pass through.
    if (_CUSTOMTRANSLATEACCELERATOR(&message) != 0) {
      ++consumed;
      continue;
    }
    TranslateMessage(&message);
    DispatchMessage(&message);
  }
  PltPumpUntilIdle();
  EXPECT_EQ(consumed, 1);
  EXPECT_EQ(characters, 0);
  EXPECT_EQ(titleOf(form), "Shortcut");
  FormView view(formOfWindow(form));
  EXPECT_EQ(view.object(0).hotKeyModifier(), 1) << "the old Ctrl code is rewritten";
}

TEST_F(RunningFormTest, ShortcutOfAHiddenObjectIsIgnored) {
  writeForm("HIDDEN", "Hidden", {{kKindButton, "Ok", kButtonRect, kEventClick, "SETTITLE", "", "X", kObjectHidden}},
            [](HGLOBAL record) {
              FormView form(record);
              form.object(0).setHotKeyKey(VK_F5);
            });
  HWND form = open("HIDDEN");
  ASSERT_NE(form, 0);
  // Handed straight to the function, so neither the queue nor the focus plays a part. The key
  // matches the object's shortcut, which leaves the hidden flag as the reason for the 0.
  MSG message{form, WM_KEYDOWN, VK_F5, 0, 0, {}};
  EXPECT_EQ(_CUSTOMTRANSLATEACCELERATOR(&message), 0);
}

TEST_F(RunningFormTest, ModalPopupDisablesItsCallerUntilItCloses) {
  // ObjectSpec keeps only the pointer. The temporary path string lives until the end of this
  // statement, and by then writeForm has copied it into the action block.
  writeForm("CALLER", "Caller", {{kKindButton, "Open", kButtonRect, kEventClick, "MODALPOPUP", "", dosPath("POPUP").c_str()}});
  writeForm("POPUP", "Popup",
            {{kKindMenuItem, "Main", RECT{}, kFormClose | kFormUnload, "CSCRIPT"},
             {kKindButton, "Done", kButtonRect, kEventClick, "CLOSE"}});
  HWND caller = open("CALLER");
  ASSERT_NE(caller, 0);
  clickObject(caller, "Open");
  // The click gives back no handle, so the popup is found as the window that became active.
  HWND popup = GetActiveWindow();
  ASSERT_NE(popup, caller);
  EXPECT_EQ(titleOf(popup), "Popup");
  EXPECT_EQ(GetParent(popup), caller);
  EXPECT_FALSE(IsWindowEnabled(caller));
  clickObject(popup, "Done");
  EXPECT_FALSE(IsWindow(popup));
  EXPECT_TRUE(IsWindowEnabled(caller));
  EXPECT_TRUE(IsWindow(caller));
  // Asserted before the two elements are read. The caller has no "CSCRIPT" action, so both events
  // belong to the popup.
  ASSERT_EQ(recordedEvents().size(), 2u);
  EXPECT_EQ(recordedEvents()[0].event, kFormClose);
  EXPECT_EQ(recordedEvents()[1].event, kFormUnload);
}

TEST_F(RunningFormTest, ChainReplacesTheFormInTheSameWindowAndLoadsAgain) {
  writeForm("FIRST", "First", {{kKindButton, "Next", kButtonRect, kEventClick, "CHAIN", "", dosPath("SECOND").c_str()}});
  writeForm("SECOND", "Second", {{kKindMenuItem, "Main", RECT{}, kFormLoad, "CSCRIPT"},
                                 {kKindButton, "Other", kSecondButtonRect}});
  HWND form = open("FIRST");
  ASSERT_NE(form, 0);
  clickObject(form, "Next");
  // The handle stays valid across the change of form: Chain swaps the record behind the window and
  // not the window.
  EXPECT_TRUE(IsWindow(form));
  EXPECT_EQ(titleOf(form), "Second");
  // A negative index means not found. The first form's button has gone, and the check after it
  // finds the second form's button with a window.
  EXPECT_LT(indexOf(form, "Next"), 0);
  EXPECT_NE(windowOf(form, "Other"), 0);
  ASSERT_EQ(recordedEvents().size(), 1u);
  EXPECT_EQ(recordedEvents()[0].event, kFormLoad);
}

// Forms named without drive or folder are found beside the form that names them, wherever the
// application lies and whatever the current folder.
TEST_F(RunningFormTest, FormsNamedWithoutAFolderAreFoundBesideTheCallingForm) {
  // One name lacks the extension and the other has it in lower case. Both must lead to
  // R:\NEXT.PLT.
  writeForm("OPENER", "Opener",
            {{kKindButton, "Pop", kButtonRect, kEventClick, "POPUP", "", "NEXT"},
             {kKindButton, "Chain", kSecondButtonRect, kEventClick, "CHAIN", "", "next.plt"}});
  writeForm("NEXT", "Next", {});
  HWND form = open("OPENER");
  ASSERT_NE(form, 0);
  clickObject(form, "Pop");
  HWND popup = GetActiveWindow();
  ASSERT_NE(popup, form) << "the popup did not open";
  EXPECT_EQ(titleOf(popup), "Next");
  // writeForm gives both forms the same position and size, so the popup could cover the Chain
  // button. It has to go before the next click.
  DestroyWindow(popup);
  PltPumpUntilIdle();
  clickObject(form, "Chain");
  EXPECT_EQ(titleOf(form), "Next");
}

TEST_F(RunningFormTest, ClosingTheCancelledFormKeepsItAndSkipsTheUnload) {
  writeForm("KEEP", "Keep", {{kKindMenuItem, "Main", RECT{}, kFormClose | kFormUnload, "CSCRIPT"}});
  HWND form = open("KEEP");
  ASSERT_NE(form, 0);
  recordedEvents().clear();
  // What the script's CancelClose does during the close event.
  using Hook = int16_t (*)(HWND, int16_t, WORD, LPCSTR, LPCSTR, LPCSTR);
  // A lambda without captures converts to a plain function pointer. The hook gets no context
  // argument, so it reports through the shared list and leaves its refusal in the window's run
  // field.
  Hook cancelling = [](HWND window, int16_t id, WORD event, LPCSTR, LPCSTR, LPCSTR) -> int16_t {
    recordedEvents().push_back({id, event});
    setRunField(window, run::kCancelClose, 1);
    return 0;
  };
  // The step through void (*)() is the usual way to cast between unlike function types without a
  // compiler warning. The hook must still be called with exactly the signature of Hook.
  _SETLPDISPATCHPROC(reinterpret_cast<DISPATCHPROC>(reinterpret_cast<void (*)()>(cancelling)));
  SendMessage(form, WM_SYSCOMMAND, SC_CLOSE, 0);
  // The refused form is still cleared away in TearDown, because DestroyWindow sends no WM_CLOSE
  // and so asks for no consent.
  EXPECT_TRUE(IsWindow(form));
  ASSERT_EQ(recordedEvents().size(), 1u);
  EXPECT_EQ(recordedEvents()[0].event, kFormClose);
}

}  // namespace
}  // namespace plt::testing

namespace plt::testing {
namespace {

// Close-all asks each MDI child once: a child whose close event cancels stays open, and the
// command still ends.
TEST_F(RunningFormTest, CloseAllEndsWhenAnMdiChildRefusesToClose) {
  // Returns an edit function for writeForm. The flag is captured by value because the inner lambda
  // outlives this call.
  auto mdiFlag = [](WORD flag) {
    return [flag](HGLOBAL record) {
      FormView form(record);
      form.setFlags(flag);
    };
  };
  writeForm("FRAME", "Frame", {}, mdiFlag(kFormMdiFrame));
  writeForm("KEEPER", "Keeper", {{kKindMenuItem, "Main", RECT{}, kFormClose, "CSCRIPT"}}, mdiFlag(kFormMdiChild));
  writeForm("LEAVER", "Leaver", {{kKindMenuItem, "Main", RECT{}, kFormClose, "CSCRIPT"}}, mdiFlag(kFormMdiChild));
  HWND frame = open("FRAME");
  ASSERT_NE(frame, 0);
  // Mode 1 opens the form as an MDI child. Its parent is then the frame's client window and not
  // the frame itself, as checked below.
  HWND keeper = OPENFORMWINDOW(frame, dosPath("KEEPER.PLT").c_str(), 1);
  HWND leaver = OPENFORMWINDOW(frame, dosPath("LEAVER.PLT").c_str(), 1);
  ASSERT_NE(keeper, 0);
  ASSERT_NE(leaver, 0);
  HWND client = static_cast<HWND>(runField(frame, run::kMdiClient));
  ASSERT_NE(client, 0);
  EXPECT_EQ(GetParent(keeper), client);
  PltPumpUntilIdle();
  using Hook = int16_t (*)(HWND, int16_t, WORD, LPCSTR, LPCSTR, LPCSTR);
  // The same hook serves both children and tells them apart by the form name in its fourth
  // argument, compared without regard to case.
  Hook keepOne = [](HWND window, int16_t id, WORD event, LPCSTR base, LPCSTR, LPCSTR) -> int16_t {
    recordedEvents().push_back({id, event});
    if (lstrcmpi(base, "keeper") == 0) setRunField(window, run::kCancelClose, 1);
    return 0;
  };
  _SETLPDISPATCHPROC(reinterpret_cast<DISPATCHPROC>(reinterpret_cast<void (*)()>(keepOne)));
  recordedEvents().clear();
  EXPECT_EQ(MDIWINDOWCMD(frame, WM_MDIDESTROY, 0), 1);
  EXPECT_TRUE(IsWindow(keeper));
  EXPECT_FALSE(IsWindow(leaver));
  // Two children give two close events. Asking the refusing child again would make it three or
  // more.
  EXPECT_EQ(recordedEvents().size(), 2u) << "each child was asked once";
  EXPECT_EQ(MDIWINDOWCMD(0, WM_MDIDESTROY, 0), 0);
}

}  // namespace
}  // namespace plt::testing

namespace plt::testing {
namespace {

TEST_F(RunningFormTest, ScrollBarReportsTrackingWithMaskTwoAndOtherActionsWithMaskOne) {
  writeForm("SCROLL", "Scroll",
            {{kKindScrollBar, "Tracker", RECT{20, 20, 220, 40}, kEventDoubleClick, "CSCRIPT"},
             {kKindScrollBar, "Stepper", RECT{20, 60, 220, 80}, kEventClick, "CSCRIPT"}});
  HWND form = open("SCROLL");
  ASSERT_NE(form, 0);
  recordedEvents().clear();
  HWND tracker = windowOf(form, "Tracker"), stepper = windowOf(form, "Stepper");
  ASSERT_NE(tracker, 0);
  // Packs WM_HSCROLL the Win16 way: the code in wParam, the position in the low word of lParam and
  // the bar's handle in the high word.
  auto scroll = [&](HWND bar, WORD code, int16_t position) {
    SendMessage(form, WM_HSCROLL, code, MAKELONG(position, bar));
  };
  scroll(tracker, SB_THUMBTRACK, 7);
  scroll(tracker, SB_LINEDOWN, 0);  // not reported: mask 2 serves tracking only
  scroll(stepper, SB_THUMBTRACK, 7);  // not reported: mask 1 serves the other actions
  scroll(stepper, SB_THUMBPOSITION, 9);
  auto t = static_cast<int16_t>(idOf(form, "Tracker")), s = static_cast<int16_t>(idOf(form, "Stepper"));
  // Only two of the four messages get past the masks. The recorded event is the scroll code itself
  // and not the mask bit that let it through.
  EXPECT_EQ(recordedEvents(), (std::vector<RecordedEvent>{{t, SB_THUMBTRACK}, {s, SB_THUMBPOSITION}}));
  EXPECT_EQ(GetScrollPos(stepper, SB_CTL), 9) << "the thumb moves before the action runs";
}

}  // namespace
}  // namespace plt::testing
