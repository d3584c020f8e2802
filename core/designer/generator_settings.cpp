// The form generator's settings and options dialog (see generator_settings.h).
#include "designer/generator_settings.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "designer/designer_state.h"
#include "designer/small_dialogs.h"
#include "model/custom_classes.h"
#include "model/task_state.h"
#include "win16.h"

using plt::designer::FormGenSettings;
using plt::designer::kFormGenSystemColor;
using plt::kDesignerSettings;

namespace {

// Loads, stores and edits the form generator's settings through the Windows profile functions.
// Reading starts from the structure's defaults and replaces what the file gives in usable form;
// writing is the reverse, with a leading -1 marking a colour that follows another one. The options
// dialog works on one static copy, loaded before it opens and written back only after OK. The form
// size and the frame of repeated labels are not stored: reading derives them from the screen type
// and the style.
constexpr char kSection[] = "FormGen";
constexpr int kValueWidth = 81;
constexpr WORD kFollowsScreenPattern = 41;
constexpr WORD kOwnColorPattern = 42;
// Indexed by screenType, so the order must agree with the numbers readScreen assigns: D is 0, V is
// 1, S is 2 and 8 is 3.
constexpr char kScreenTypes[] = "DVS8";

// The dialog's controls.
constexpr int kScreenTypeCombo = 212;
constexpr int kObjectColorButton = 209;
constexpr int kHiddenControls[] = {1281, 220};
constexpr int kScreenTypeStrings = 1536;
constexpr int kScreenTypeCount = 4;
constexpr WORD kOptionsTemplate = 1275;

// The work copy the options dialog edits.
FormGenSettings& dialogCopy() {
  // Static because the dialog procedure is called by Windows and is handed no pointer to the
  // settings.
  static FormGenSettings copy;
  return copy;
}

std::vector<int> numbersOf(const char* text) {
  std::vector<int> numbers;
  const char* p = text;
  while (*p != '\0') {
    while (*p == ',' || *p == ' ' || *p == '\t') ++p;
    if (*p == '\0') break;
    char* end = nullptr;
    long value = std::strtol(p, &end, 10);
    // Text that is not a number ends the list, and the numbers before it are kept: "1,2,x,4" gives
    // 1 and 2. Without this stop the loop would not advance.
    if (end == p) break;
    numbers.push_back(static_cast<int>(value));
    p = end;
  }
  return numbers;
}

// The width must not exceed kValueWidth, the size of the buffer; longer values are cut.
std::string readValue(const char* key, const char* fallback, int width = kValueWidth) {
  char text[kValueWidth] = {};
  GetPrivateProfileString(kSection, key, fallback, text, width, kDesignerSettings);
  return text;
}

// A colour "r,g,b": -1 first gives `minusOne`; fewer than three numbers keep the colour.
bool readColor(const char* key, const char* fallback, COLORREF minusOne, COLORREF* color) {
  std::vector<int> n = numbersOf(readValue(key, fallback).c_str());
  if (n.size() < 3) return false;
  *color = n[0] == -1 ? minusOne : RGB(n[0], n[1], n[2]);
  return n[0] == -1;
}

void writeValue(const char* key, const char* value) { WritePrivateProfileString(kSection, key, value, kDesignerSettings); }

// The -1 takes the place of red. Green and blue are still written because readColor ignores a
// value with fewer than three numbers.
void writeColor(const char* key, COLORREF color, bool minusOne) {
  char text[40];
  if (minusOne) std::snprintf(text, sizeof text, "-1,%d,%d", GetGValue(color), GetBValue(color));
  else std::snprintf(text, sizeof text, "%d,%d,%d", GetRValue(color), GetGValue(color), GetBValue(color));
  writeValue(key, text);
}

void readScreen(FormGenSettings* s) {
  // Only the first character counts. An empty value gives a null character here and so selects the
  // current screen.
  char type = readValue("ScreenType", "D")[0];
  int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN), dpi = 0;
  s->screenType = 0;
  if (type == '8') {
    s->screenType = 3, width = 1024, height = 768, dpi = 120;
  } else if (type == 'S' || type == 's') {
    s->screenType = 2, width = 800, height = 600, dpi = 96;
  } else if (type == 'V' || type == 'v') {
    s->screenType = 1, width = 640, height = 480, dpi = 96;
  }
  // A dpi of 0 marks the current screen, whose size is already in its own pixels. The fixed sizes
  // are scaled from their base resolution: 800 at 96 becomes 1000 on a 120 dpi display, and 1024
  // at 120 becomes 819 on a 96 dpi one.
  if (dpi != 0) {
    HDC dc = GetDC(0);
    width = MulDiv(width, GetDeviceCaps(dc, LOGPIXELSX), dpi);
    height = MulDiv(height, GetDeviceCaps(dc, LOGPIXELSY), dpi);
    ReleaseDC(0, dc);
  }
  s->formWidth = static_cast<WORD>(width);
  s->formHeight = static_cast<WORD>(height);
}

void readStyle(FormGenSettings* s) {
  std::vector<int> n = numbersOf(readValue("Style", "1,1,4,0").c_str());
  // An incomplete style is ignored as a whole, which leaves the default border and frames.
  if (n.size() < 4) return;
  s->borderWidth = static_cast<WORD>(n[0]);
  WORD side = static_cast<WORD>(n[1] & 0xFF);
  WORD low = static_cast<WORD>(n[2]);
  // The style "1,1,4,0" gives 0x0F010004 for both label frames. With a side of 0 the two differ:
  // the high word is 0x8F00 here and 0x8B00 for repeated labels.
  s->labelFrame = MAKELONG(low, side != 0 ? 0x0F00 | side : 0x8F00);
  s->repeatedLabelFrame = MAKELONG(low, side != 0 ? 0x0F00 | side : 0x8B00);
  s->valueFrame = static_cast<DWORD>(n[3]);
}

void initOptionsDialog(HWND dialog) {
  HWND combo = GetDlgItem(dialog, kScreenTypeCombo);
  for (int i = 0; i < kScreenTypeCount; ++i) {
    char text[64] = {};
    // A string that cannot be loaded still adds an empty entry, so the combo index stays equal to
    // the screen type.
    LoadString(plt::task().host.instance, static_cast<UINT>(kScreenTypeStrings + i), text, sizeof text);
    SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  }
  SendMessage(combo, CB_SETCURSEL, dialogCopy().screenType, 0);
  for (int id : kHiddenControls) {
    if (HWND control = GetDlgItem(dialog, id)) ShowWindow(control, SW_HIDE);
  }
}

// The colour a dialog button edits.
COLORREF* colorOfButton(int id) {
  FormGenSettings& s = dialogCopy();
  switch (id) {
    case 211: return &s.screenColor;
    case kObjectColorButton: return &s.objectColor;
    case 206: return &s.labelColor;
    case 207: return &s.valueColor;
    case 208: return &s.borderColor;
    default: return nullptr;
  }
}

// The designer's colour dialog on the colour the button edits. The object colour starts as the
// system colour while it follows the screen colour; the system colour chosen for it makes it
// follow the screen again (fill pattern 41), any other colour gives it its own (pattern 42).
void chooseColor(HWND dialog, int button, COLORREF* color) {
  FormGenSettings& s = dialogCopy();
  bool object = button == kObjectColorButton;
  COLORREF& slot = plt::designer::state().colourSlot;
  // The slot carries the colour into the colour dialog and the choice back out.
  slot = object && s.fillPattern == kFollowsScreenPattern ? kFormGenSystemColor : *color;
  // Leaving the colour dialog without a choice keeps the work copy as it was.
  if (CHOOSEDESIGNERCOLOR(dialog) != 1) return;
  if (!object) {
    *color = slot;
    return;
  }
  bool follows = slot == kFormGenSystemColor;
  s.objectColor = follows ? s.screenColor : slot;
  s.fillPattern = follows ? kFollowsScreenPattern : kOwnColorPattern;
}

}  // namespace

void READFORMGENSETTINGS(FormGenSettings* s) {
  *s = FormGenSettings{};
  readScreen(s);
  readColor("ScreenColor", "192,192,192", kFormGenSystemColor, &s->screenColor);
  s->objectColor = 0x00C0C0C0;
  COLORREF object = s->objectColor;
  // The screen colour has to be read before this, since a leading -1 here resolves to it.
  bool follows = readColor("ObjectColor", "192,192,192", s->screenColor, &object);
  s->objectColor = object;
  s->fillPattern = follows ? kFollowsScreenPattern : kOwnColorPattern;
  readColor("BorderColor", "128,128,128", kFormGenSystemColor, &s->borderColor);
  readColor("LabelColor", "0,0,128", kFormGenSystemColor, &s->labelColor);
  readColor("ValueColor", "0,0,0", kFormGenSystemColor, &s->valueColor);
  readStyle(s);
  int size = std::atoi(readValue("FontSize", "8", 10).c_str());
  // A size outside 1 to 80, or text that atoi reads as 0, keeps the default.
  if (size >= 1 && size <= 80) s->fontSize = static_cast<WORD>(size);
}

void WRITEFORMGENSETTINGS(const FormGenSettings* s) {
  char text[40] = {kScreenTypes[s->screenType < 4 ? s->screenType : 0], '\0'};
  writeValue("ScreenType", text);
  // Colours made by RGB have a zero high byte, so any bit there marks the system colour.
  auto system = [](COLORREF c) { return (c & kFormGenSystemColor) != 0; };
  writeColor("ScreenColor", s->screenColor, system(s->screenColor));
  // The pattern decides here, not the colour, because an object colour that follows the screen
  // holds an ordinary colour value.
  writeColor("ObjectColor", s->objectColor, s->fillPattern == kFollowsScreenPattern);
  writeColor("LabelColor", s->labelColor, system(s->labelColor));
  writeColor("ValueColor", s->valueColor, system(s->valueColor));
  writeColor("BorderColor", s->borderColor, system(s->borderColor));
  // The low byte of the high word is the side that readStyle put there; for 0x8F00 it is 0, so the
  // frame is rebuilt the same on the next read.
  std::snprintf(text, sizeof text, "%d,%d,%d,%d", s->borderWidth, HIWORD(s->labelFrame) & 0xFF,
                LOWORD(s->labelFrame), static_cast<int>(s->valueFrame));
  writeValue("Style", text);
  std::snprintf(text, sizeof text, "%d", s->fontSize);
  writeValue("FontSize", text);
}

PLT_API BOOL FORMOPTIONSPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: initOptionsDialog(dialog); return TRUE;
    case WM_COMMAND: {
      int id = LOWORD(wParam);
      if (COLORREF* color = colorOfButton(id)) {
        chooseColor(dialog, id, color);
        return TRUE;
      }
      if (id == IDOK) {
        LRESULT chosen = SendDlgItemMessage(dialog, kScreenTypeCombo, CB_GETCURSEL, 0, 0);
        // With no selection the combo returns a negative value and the earlier screen type stays.
        if (chosen >= 0 && chosen < kScreenTypeCount) dialogCopy().screenType = static_cast<WORD>(chosen);
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (id == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    }
    default: return FALSE;
  }
}

WORD EDITFORMGENOPTIONS(HWND owner) {
  // Reloading on each call discards the edits a cancelled dialog left in the static copy.
  READFORMGENSETTINGS(&dialogCopy());
  int answer = DialogBox(plt::task().host.instance, MAKEINTRESOURCE(kOptionsTemplate), owner,
                         reinterpret_cast<DLGPROC>(FORMOPTIONSPROC));
  // Covers Cancel as well as a dialog that could not be created.
  if (answer != IDOK) return 0;
  WRITEFORMGENSETTINGS(&dialogCopy());
  return 1;
}
