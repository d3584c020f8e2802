// The right-button menus of the design surface (SHOWOBJECTPOPUP, design_surface.h): a menu of the
// host by the object's kind, some items grayed, the pattern swatches added where the kind is
// filled, and the object's line width and fill pattern checked.
#include <initializer_list>

#include "designer/design_surface.h"
#include "designer/designer_state.h"
#include "model/form_record.h"
#include "model/task_state.h"
#include "plt.h"
#include "win16.h"

using namespace plt;
using namespace plt::designer;

namespace {

// Turns an object's kind into a PopupChoice and shows the matching host menu at the click point.
// SHOWOBJECTPOPUP takes the choice from popupFor, adjusts the first submenu of the loaded menu and
// tracks it until the user picks or dismisses. The pick goes as a command to the host's main
// window, not to the surface, and drag.popupOpen is true only while the menu is up.
struct PopupChoice {
  const char* menu;
  std::initializer_list<UINT> grayed;
  bool swatches;
  bool checkWidth;
  bool checkFill;
};

PopupChoice popupFor(HWND surface, int index, WORD kind) {
  switch (kind) {
    case kKindRectangle: case kKindGroup: return {"ViewPopup1", {1001}, true, true, true};
    case kKindRoundRectangle: case kKindEllipse: return {"ViewPopup1", {1001, 1007}, true, true, true};
    case kKindLine: return {"ViewPopup6", {1001, 1002, 1007}, false, true, false};
    case kKindEditBox: case kKindTable: case kKindInputBox: case kKindListBox: case kKindComboBox:
    case kKindOptionList: case kKindCustomControl:
      return {"ViewPopup5", {1004}, false, false, false};
    case kKindPicture: return {"ViewPopup5", {1001, 1002}, false, false, false};
    case kKindGroupSelect:
      // A group selection containing a data field gets the data field's menu, but with two items
      // grayed that a single data field keeps.
      return {GROUPHASDATAFIELD(surface, index) ? "ViewPopup2" : "ViewPopup1", {1001, 1003}, true, true, true};
    case kKindMenuItem: return {"ViewPopup8", {}, false, false, false};
    case kKindButton: return {"ViewPopup7", {}, false, true, false};
    case kKindScrollBar: return {"ViewPopup4", {}, false, false, false};
    case kKindDataField: return {"ViewPopup2", {}, true, true, true};
    case kKindSpreadsheet: return {"ViewPopup3", {}, false, false, false};
    default: return {"ViewPopup1", {}, true, true, true};
  }
}

}  // namespace

void SHOWOBJECTPOPUP(int index, WORD kind, POINT point, HWND surface) {
  PopupChoice choice = popupFor(surface, index, kind);
  HMENU menu = LoadMenu(task().host.instance, choice.menu);
  if (menu == 0) return;
  HMENU popup = GetSubMenu(menu, 0);
  if (popup != 0) {
    for (UINT item : choice.grayed) EnableMenuItem(popup, item, MF_BYCOMMAND | MF_GRAYED);
    if (choice.swatches) ADDTOOLBITMAPS(popup);
    // Item ids follow the value: width 2 checks item 1077, and pattern 3 on the next line checks
    // item 1003.
    if (choice.checkWidth) CheckMenuItem(popup, 1075 + OBJECTLINEWIDTH(surface, index), MF_BYCOMMAND | MF_CHECKED);
    if (choice.checkFill) CheckMenuItem(popup, 1000 + OBJECTFILLPATTERN(surface, index), MF_BYCOMMAND | MF_CHECKED);
    ClientToScreen(surface, &point);
    DWORD version = GetVersion();
    // The low byte is the major and the next byte the minor version, so 3.10 gives 10 and 3.0
    // gives 0. TPM_RIGHTBUTTON exists from 3.1 on, so 3.0 gets no flag.
    bool windows30 = LOBYTE(version) == 3 && HIBYTE(version) < 10;
    state().drag.popupOpen = true;
    TrackPopupMenu(popup, windows30 ? 0 : TPM_RIGHTBUTTON, point.x, point.y, 0, task().host.mainWindow, nullptr);
    state().drag.popupOpen = false;
  }
  // Destroying the loaded menu takes its submenu along, so the popup needs no call of its own.
  DestroyMenu(menu);
}
