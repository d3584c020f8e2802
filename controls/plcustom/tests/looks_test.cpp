// The look of every control in its normal, focused, disabled and pressed states, against golden
// images (looked at when written: PELTRA_UPDATE_GOLDEN=1), and one style dialog.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "kernel/locked_block.h"
#include "test_host.h"

namespace {

using pctest::host;

// One picture to check: how to create the control and what to do to it before it is compared. The
// name serves both as the golden image's name and as the test's name, so it must be unique and may
// contain just letters, digits and underscores, as googletest demands. A row with nothing to
// prepare still needs a function there, since prepare is called without a check.
struct Look {
  const char* name;
  const char* className;
  const char* text;
  DWORD style;
  int width, height;
  std::function<void(HWND)> prepare;
};

// Cases print as their name.
void PrintTo(const Look& look, std::ostream* os) { *os << look.name; }

void focus(HWND w) { SetFocus(w); }
void disable(HWND w) { EnableWindow(w, FALSE); }
// Sends the space bar going down and no key up, so the control stays in its pressed look until the
// picture is taken.
void press(HWND w) { SendMessage(w, WM_KEYDOWN, VK_SPACE, 1); }
// The check mark is set first, so that the picture shows a box that is checked and held down at
// once.
void pressChecked(HWND w) {
  SendMessage(w, BM_SETCHECK, 1, 0);
  press(w);
}
void nothing(HWND) {}

class Looks : public ::testing::TestWithParam<Look> {
 protected:
  void SetUp() override { pctest::createHost(); }
  void TearDown() override { pctest::destroyHost(); }
};

// The order matters: the control is created, brought into its state, and the message queue is
// emptied so that pending input and painting are done before the comparison. The result counts as
// a match at 0.
TEST_P(Looks, MatchGolden) {
  const Look& look = GetParam();
  HWND control = pctest::createControl(look.className, look.text, look.style, 10, 10, look.width, look.height);
  ASSERT_NE(control, 0);
  look.prepare(control);
  PltPumpUntilIdle();
  EXPECT_EQ(pctest::compareWithGolden(control, look.name), 0);
}

// The injected mouse works in screen coordinates, hence the window rectangle. Five pixels from the
// left of the 32-pixel-wide horizontal spin lies in its left half. The button is not released, and
// the queue is pumped so that the press has arrived.
void spinPressed(HWND w) {
  RECT r;
  GetWindowRect(w, &r);
  PltTestMouse(PLT_MOUSE_LDOWN, r.left + 5, r.top + 5);
  PltPumpUntilIdle();
}
// The maximum goes first because setting it does not repaint by itself; the position that follows
// makes the meter show 700 of 1000, that is 70 %.
void meterAt70(HWND w) {
  SendMessage(w, MTM_SETMAX, 1000, 0);
  SendMessage(w, MTM_SETPOS, 700, 0);
}

// Rows for the same control share size and text where they can, so their images differ by state. A
// control is disabled after its creation, through EnableWindow, which also covers the change of
// look. The raw check box and radio styles 3 and 9 are the automatic kinds, and the button's 1 is
// the default push button.
const Look kLooks[] = {
    {"check_normal", "PltCheckBox", "Check box", 3, 110, 20, nothing},
    {"check_checked_focused", "PltCheckBox", "Check box", 3, 110, 20,
     [](HWND w) { SendMessage(w, BM_SETCHECK, 1, 0); focus(w); }},
    {"check_disabled", "PltCheckBox", "Check box", 3, 110, 20, disable},
    {"check_pressed", "PltCheckBox", "Check box", 3, 110, 20, pressChecked},
    {"check_switch_left_text", "PltCheckBox", "Switch", 3 | CB_1 | PCB_LEFTTEXT, 110, 20,
     [](HWND w) { SendMessage(w, BM_SETCHECK, 1, 0); }},
    {"radio_normal", "PltRadio", "Radio", 9, 110, 20, nothing},
    {"radio_checked_focused", "PltRadio", "Radio", 9, 110, 20,
     [](HWND w) { SendMessage(w, BM_SETCHECK, 1, 0); focus(w); }},
    {"radio_disabled", "PltRadio", "Radio", 9, 110, 20, disable},
    {"radio_pressed", "PltRadio", "Radio", 9, 110, 20, press},
    {"radio_square_checked", "PltRadio", "Square", 9 | RB_1, 110, 20, [](HWND w) { SendMessage(w, BM_SETCHECK, 1, 0); }},
    {"button_normal", "PltButton", "", 0, 65, 41, nothing},
    {"button_default_focused", "PltButton", "", 1, 65, 41, focus},
    {"button_disabled", "PltButton", "", 0, 65, 41, disable},
    {"button_pressed", "PltButton", "", 0, 65, 41, press},
    {"meter_horizontal", "PltMeter", "", MTS_LOWERED, 160, 24, meterAt70},
    {"meter_vertical_framed", "PltMeter", "", MTS_VERT | MTS_FRAMED, 30, 100, meterAt70},
    {"meter_user_text", "PltMeter", "Loading", MTS_RAISED | MTS_USERTEXT, 160, 24, meterAt70},
    {"spin_vertical", "PltSpin", "", 0, 16, 32, nothing},
    {"spin_horizontal_pressed", "PltSpin", "", SPS_HORIZ, 32, 16, spinPressed},
    {"spin_disabled", "PltSpin", "", 0, 16, 32, disable},
    {"static_lowered_text", "PltStatic", "Engraved text", SS_LOWEREDTEXT | SS_RAISED | PSS_CENTER | SS_VCENTER | SS_SINGLELINE,
     140, 24, nothing},
    {"static_raised_text", "PltStatic", "Embossed text", SS_RAISEDTEXT | SS_LOWERED | SS_SINGLELINE | SS_VCENTER, 140, 24,
     nothing},
    {"static_framed_disabled", "PltStatic", "Disabled text", SS_FRAMED, 140, 24, disable},
    {"static_bitmap", "PltStatic", "", PSS_BITMAP, 10, 10, nothing},
    {"static_icon", "PltStatic", "HOSTICON", PSS_ICON, 10, 10, nothing},
    {"shade_lowered", "PltShade", "", CVS_LOWERED, 60, 40, nothing},
    {"shade_raised", "PltShade", "", CVS_RAISED, 60, 40, nothing},
    {"shade_horizontal_line", "PltShade", "", CVS_LOWERED | CVS_HORIZ, 60, 6, nothing},
    {"palette_16", "PltColor", "2 8", 0, 160, 40, focus},
    {"palette_spectrum", "PltColor", "3 12", 0, 180, 45, nothing},
};

// Uses the row's name in place of its index, so a failure reads
// Controls/Looks.MatchGolden/check_normal and one look can be picked with a test filter.
INSTANTIATE_TEST_SUITE_P(Controls, Looks, ::testing::ValuesIn(kLooks),
                         [](const ::testing::TestParamInfo<Look>& info) { return std::string(info.param.name); });

// The dialog function does not return until the dialog is closed, so the comparison has to happen
// from inside, in the host's idle hook, which must be set before the call.
TEST(DialogLook, StaticStyleDialogMatchesGolden) {
  pctest::createHost();
  HGLOBAL record = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, ctl::kStyleSize);
  platform::LockedBlock<BYTE> recordLock(record);
  BYTE* p = recordLock.get();
  ctl::putDword(p, ctl::kStyleStyle, WS_CHILD | WS_TABSTOP | SS_LOWEREDTEXT | PSS_CENTER | SS_RAISED);
  ctl::putText(p, ctl::kStyleTitle, ctl::kTitleSize, "Label");
  // The record is unlocked before its handle goes to the dialog function, which works on the block
  // itself.
  recordLock.unlock();
  // Any value but 0 would do here: if the hook does not run, the final check fails instead of
  // passing by accident.
  long differing = -3;
  host().onDialogIdle = [&differing](HWND dialog) {
    HideCaret(GetFocus());  // the title edit's caret blinks on the real clock
    differing = pctest::compareWithGolden(dialog, "dialog_static_style");
    // Cancelling ends the dialog and lets the call below return. The hook writes to a local
    // variable by reference, which is still alive because the test waits in that call.
    SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
  };
  PLTSTATICSTYLE(host().window, record, nullptr, nullptr);
  EXPECT_EQ(differing, 0);
  GlobalFree(record);
  pctest::destroyHost();
}

}  // namespace
