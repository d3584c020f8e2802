// The designer's settings and snap (see designer_settings.h).
#include "designer/designer_settings.h"

#include <cstdio>

#include "designer/designer_state.h"
#include "designer/surface_hits.h"
#include "designer/toolbox.h"
#include "model/form_record.h"
#include "model/host_interface.h"
#include "model/task_state.h"
#include "plt.h"
#include "win16.h"

using namespace plt;
using namespace plt::designer;

namespace {

// Runs two modal dialogs and puts surface points on the grid. A command function opens its dialog,
// the dialog procedure copies the accepted controls into the task's HostSettings and ends with 1,
// and only then does the command write the profile. The snapping functions read the same settings:
// a point goes through twips first and then, with snap on, to a grid multiple counted in form
// coordinates.
constexpr int kRulers = 215, kUnitInches = 216, kUnitCentimetres = 217, kSnap = 241;
constexpr int kToolBox = 263, kCustomToolBox = 264, kFidGen = 265;
constexpr int kHorzSpacing = 202, kVertSpacing = 203;

void writeFlag(const char* key, WORD value) {
  WriteProfileString(task().host.appName, key, value != 0 ? "1" : "0");
}

void writeNumber(const char* key, WORD value) {
  char text[8];
  std::snprintf(text, sizeof text, "%d", value);
  WriteProfileString(task().host.appName, key, text);
}

}  // namespace

PLT_API BOOL OPTIONSDEFPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  PLT_ENTRY(FALSE);
  HostSettings& s = task().settings;
  switch (message) {
    case WM_INITDIALOG:
      CheckDlgButton(dialog, kRulers, s.rulers);
      CheckDlgButton(dialog, kSnap, s.snap);
      CheckDlgButton(dialog, kToolBox, s.toolBox);
      CheckDlgButton(dialog, kCustomToolBox, s.customToolBox);
      CheckDlgButton(dialog, kFidGen, s.fidGen);
      // The radio choice waits in the designer state while the dialog is open; only OK hands it to
      // setRulerUnit, so Cancel leaves the unit alone.
      state().unitChoice = rulerInCentimetres() ? kUnitCentimetres : kUnitInches;
      CheckRadioButton(dialog, kUnitInches, kUnitCentimetres, state().unitChoice);
      SetFocus(GetDlgItem(dialog, kSnap));
      // FALSE tells the dialog manager that the focus is already set; TRUE would let it choose the
      // control itself.
      return FALSE;
    case WM_COMMAND:
      switch (wParam) {
        case IDOK:
          s.rulers = IsDlgButtonChecked(dialog, kRulers) != 0;
          s.snap = IsDlgButtonChecked(dialog, kSnap) != 0;
          s.toolBox = IsDlgButtonChecked(dialog, kToolBox) != 0;
          s.customToolBox = IsDlgButtonChecked(dialog, kCustomToolBox) != 0;
          s.fidGen = IsDlgButtonChecked(dialog, kFidGen) != 0;
          setRulerUnit(state().unitChoice == kUnitCentimetres);
          EndDialog(dialog, 1);
          return TRUE;
        case IDCANCEL:
          EndDialog(dialog, 0);
          return TRUE;
        case kUnitInches:
        case kUnitCentimetres:
          if (HIWORD(lParam) == BN_CLICKED) {
            state().unitChoice = static_cast<int>(wParam);
            CheckRadioButton(dialog, kUnitInches, kUnitCentimetres, state().unitChoice);
          }
          return TRUE;
        default:
          return FALSE;
      }
    default:
      return FALSE;
  }
}

WORD OPTIONSCOMMAND(HWND frame) {
  HostSettings& s = task().settings;
  DesignerState& d = state();
  // Taken from the window itself, so the check box shows whether a toolbox exists and a later
  // difference from oldToolBox means create or destroy it.
  s.toolBox = d.toolbox != 0;
  WORD oldToolBox = s.toolBox, oldCustomToolBox = s.customToolBox;
  if (DialogBox(task().host.instance, "OPTIONS", frame, OPTIONSDEFPROC) != 1) {
    s.toolBox = oldToolBox;
    s.customToolBox = oldCustomToolBox;
    return 0;
  }
  if (s.customToolBox != oldCustomToolBox) {
    if (d.palette != 0) ShowWindow(d.palette, s.customToolBox ? SW_SHOW : SW_HIDE);
    writeFlag("CustomToolBox", s.customToolBox);
  }
  if (s.toolBox != oldToolBox) {
    if (d.toolbox != 0) {
      DestroyWindow(d.toolbox);
      d.toolbox = 0;
    } else if ((d.toolbox = SHOWTOOLBOX(frame)) != 0) {
      // The current tool is kept in the designer state and outlives the toolbox window, so a new
      // toolbox is sent it as a command.
      SendMessage(d.toolbox, WM_COMMAND, d.tool, 0);
    }
    // Stores whether the window exists, not what was ticked: a toolbox that could not be created
    // is saved as 0.
    writeFlag("ToolBox", d.toolbox != 0);
  }
  writeFlag("Rulers", s.rulers);
  writeFlag("Snap", s.snap);
  writeFlag("RulerUnit", s.rulerUnit);
  writeFlag("FidGen", s.fidGen);
  return 1;
}

PLT_API BOOL SETTINGSDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  PLT_ENTRY(FALSE);
  HostSettings& s = task().settings;
  if (message == WM_INITDIALOG) {
    SetDlgItemInt(dialog, kHorzSpacing, s.horzSpacing, FALSE);
    SetDlgItemInt(dialog, kVertSpacing, s.vertSpacing, FALSE);
    SendDlgItemMessage(dialog, kHorzSpacing, EM_LIMITTEXT, 2, 0);
    SendDlgItemMessage(dialog, kVertSpacing, EM_LIMITTEXT, 2, 0);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  if (wParam == IDOK) {
    BOOL ok = FALSE;
    UINT across = GetDlgItemInt(dialog, kHorzSpacing, &ok, FALSE);
    // Empty or non-numeric text makes the conversion fail, and the spacing becomes 0.
    s.horzSpacing = ok ? static_cast<WORD>(across) : 0;
    UINT down = GetDlgItemInt(dialog, kVertSpacing, &ok, FALSE);
    s.vertSpacing = ok ? static_cast<WORD>(down) : 0;
    EndDialog(dialog, 1);
    return TRUE;
  }
  if (wParam == IDCANCEL) {
    EndDialog(dialog, 0);
    return TRUE;
  }
  return FALSE;
}

WORD SETTINGSCOMMAND(HWND surface) {
  HINSTANCE instance = static_cast<HINSTANCE>(GetWindowWord(surface, GWW_HINSTANCE));
  if (DialogBox(instance, MAKEINTRESOURCE(300), surface, SETTINGSDLGPROC) != 1) return 0;
  writeNumber("HorzSpacing", task().settings.horzSpacing);
  writeNumber("VertSpacing", task().settings.vertSpacing);
  return 1;
}

namespace plt::designer {

// 254 is an inch in tenths of a millimetre. At 96 dpi the steps are 960 / 254 = 3 pixels and 96 /
// 16 = 6 pixels, fractions dropped.
int gridStep(int dpi, bool inCentimetres) { return inCentimetres ? dpi * 10 / 254 : dpi / 16; }

// With step 6, 14 leaves a rest of 2 and goes down to 12, while 15 leaves 3 and goes up to 18. For
// -14 the quotient truncates to -2, the rest is -2 and the result -12. The check on step also
// prevents a division by zero.
int snapCoordinate(int value, int step) {
  if (step <= 0) return value;
  int rest = value - step * (value / step);
  return rest < step / 2 ? value - rest : value + step - rest;
}

}  // namespace plt::designer

namespace {

// Through twips and back, so that the point is one a form file holds exactly.
void throughTwips(POINT* point) {
  const ScreenMetrics& screen = task().screen;
  TWIPSFROMDEVICEPOINT(point, screen.dpiX, screen.dpiY);
  DEVICEPOINTFROMTWIPS(point, screen.dpiX, screen.dpiY);
}

}  // namespace

void SNAPPOINTTOGRID(HWND surface, POINT* point) {
  throughTwips(point);
  if (task().settings.snap == 0) return;
  POINT form = toForm(surface, *point);
  // The grid belongs to the form, so the offset between form and surface is added before rounding
  // and taken off after. With an offset of 100 and step 6, surface x 15 is form x 115, which snaps
  // to 114 and comes back as 14.
  int dx = form.x - point->x, dy = form.y - point->y;
  bool cm = rulerInCentimetres();
  point->x = static_cast<int16_t>(snapCoordinate(form.x, gridStep(task().screen.dpiX, cm)) - dx);
  point->y = static_cast<int16_t>(snapCoordinate(form.y, gridStep(task().screen.dpiY, cm)) - dy);
}

// Only x still follows the mouse; y is replaced after the twips conversion, so the height is
// exactly the drag's fixedHeight.
void FIXINPUTBOXHEIGHT(HWND, POINT topLeft, POINT* point) {
  throughTwips(point);
  point->y = topLeft.y + state().drag.fixedHeight;
}

void MOVECURSORTOPOINT(HWND surface, POINT point) {
  ClientToScreen(surface, &point);
  SetCursorPos(point.x, point.y);
}
