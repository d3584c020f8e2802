// The look of the library's bars and panels: scroll bars (all buttons, line buttons, disabled),
// a status bar with text, gauge and raised panes, imprints (sunken, raised with band and lines,
// etched group box, caption) and progress bars, compared with their golden image. Run with
// PELTRA_UPDATE_GOLDEN=1 to write the golden image anew (and look at it before committing it).
#include <gtest/gtest.h>

#include "base/tests/edit_fixture.h"
#include "golden_image.h"
#include "pltdll/imprint.h"
#include "pltdll/progress.h"
#include "pltdll/scroll_bar.h"
#include "pltdll/status_bar.h"

namespace {

constexpr LONG kTolerance = 200;

class BarsLook : public edit_test::EditWindow {};

TEST_F(BarsLook, EveryBarAndPanel) {
  MoveWindow(parent_, 0, 0, 520, 360, TRUE);
  auto child = [&](const char* cls, const char* text, LONG style, int x, int y, int w, int h) {
    HWND hwnd = CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent_, 0, 0, nullptr);
    EXPECT_NE(hwnd, 0) << cls;
    return hwnd;
  };
  child("kxScrlBar", "", kScrlBarLine | kScrlBarPage | kScrlBarHomeEnd, 10, 10, 18, 200);
  child("kxScrlBar", "", kScrlBarLine, 40, 10, 18, 200);
  EnableWindow(child("kxScrlBar", "", kScrlBarLine | kScrlBarPage, 70, 10, 18, 200), FALSE);
  int16_t range[3] = {0, 200, 1};
  StatusPaneDef panes[] = {{1, 2, 120, "Ready", kPaneUnitPixels},
                           {2, 4, -1, range, kPaneGauge | kPaneUnitPixels},
                           {3, 4, 60, "NUM", kPaneRaised | kPaneUnitPixels | kStatusCentre}};
  HWND bar = KXCREATESTATUSBAR(parent_, kStatusTopLine, 0, 300, 500, 26, panes, 3);
  SendMessage(bar, kStatusGaugeValue, 2, 50);
  child("kxImprint", "", kImprintOpaque, 110, 10, 100, 60);
  HWND grid = child("kxImprint", "", kImprintRaised | kImprintBandSunken | kImprintOpaque, 220, 10, 120, 80);
  SendMessage(grid, kImprintSetLines, 0, MAKELONG(2, 3));
  child("kxImprint", "Group", kImprintEtched | kImprintGroupBox, 350, 10, 140, 80);
  child("kxImprint", "Caption", kImprintCaptionCentre | kImprintCaptionMiddle | kImprintOuterLine, 110, 100, 180, 40);
  HWND progress = child("kxProgress", "", 0, 110, 160, 250, 22);
  SendMessage(progress, kProgressSetPos, 50, 0);
  HWND vertical = child("kxProgress", "", kProgressVertical, 380, 110, 30, 120);
  SendMessage(vertical, kProgressSetPos, 75, 0);
  PltPumpUntilIdle();
  edit_test::expectGoldenWindow(parent_, "toolbox/lists/tests/golden/bars.png", kTolerance);
}

}  // namespace
