// The property dialogs of the object kinds (see property_dialogs.h).
#include "designer/property_dialogs.h"

#include "designer/small_dialogs.h"
#include "model/form_record.h"

using namespace plt;

WORD OBJECTPROPERTIESDLG(int kind, HWND surface, HWND, int) {
  switch (kind) {
    case kKindScrollBar: return SCROLLBARPROPERTIESDIALOG(surface);
    default: return 0;
  }
}
