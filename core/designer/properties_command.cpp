// The object property commands (see properties_command.h).
#include "designer/properties_command.h"

#include "designer/attributes_dialog.h"
#include "designer/designer_state.h"
#include "designer/menu_objects.h"
#include "designer/property_dialogs.h"
#include "designer/small_dialogs.h"
#include "designer/style_dialogs.h"
#include "model/form_record.h"
#include "model/form_mapping.h"
#include "model/shared_routines.h"
#include "plt.h"
#include "win16.h"

using namespace plt;
using namespace plt::designer;

// Finds the current object, opens the dialog that suits its kind and the mode, and marks the form
// changed as the branches below decide. Without a current object, a nonzero mode edits the form
// window's own style, while mode 0 works on the menu object "Main". The result is 0 only when the
// surface has no form; a cancelled dialog still gives 1.
WORD OBJECTPROPERTIESCOMMAND(HWND statusLine, HWND surface, int mode) {
  if (surfaceForm(surface) == 0) return 0;
  int index = currentObject(surface);
  if (index < 0) {
    if (mode != 0) {
      if (EDITFORMWINDOWSTYLE(surface) == 1) {
        markChanged();
        if (statusLine != 0) PostMessage(statusLine, kStatusNotice, surface, 0);
        InvalidateRect(surface, nullptr, TRUE);
      }
      return 1;
    }
    // The menu object is created on first use; if that fails too there is nothing to edit.
    index = FINDMENUOBJECT(surface, "Main");
    if (index < 0) index = ADDMENUOBJECT(surface, "Main");
    if (index < 0) return 1;
  }
  ObjectSnapshot object = objectSnapshot(surfaceForm(surface), index);
  if (hasPropertyDialog(object.kind)) {
    if (mode != 0) {
      // A negative kind asks OBJECTPROPERTIESDLG for the second page.
      OBJECTPROPERTIESDLG(mode == 2 ? -object.kind : object.kind, surface, object.window, index);
      markChanged();
    } else if (ATTRIBUTESDLG(surface, index) == 1) {
      markChanged();
    }
  } else if (object.kind == kKindMenuItem) {
    if (ATTRIBUTESDLG(surface, index) == 1) markChanged();
  } else if (object.kind == kKindPanel) {
    if (NEWPANELOBJECT(surface) == 1) markChanged();
  } else if (object.kind != kKindGroupSelect && mode == 0) {
    if (ATTRIBUTESDLG(surface, index) == 1) {
      // These kinds, such as rectangles and lines, are repainted here so that new attributes show.
      INVALIDATEOBJECT(surface, index);
      markChanged();
    }
  }
  if (statusLine != 0) PostMessage(statusLine, kStatusNotice, surface, 0);
  return 1;
}
