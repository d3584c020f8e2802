// The designer's status line (see status_line.h).
#include "designer/status_line.h"

#include <string>

#include "designer/designer_state.h"
#include "forms/window/running_forms.h"
#include "model/data_field_values.h"
#include "model/far_heap.h"
#include "model/form_mapping.h"
#include "model/form_record.h"
#include "model/object_commands.h"
#include "model/object_data.h"
#include "model/task_state.h"
#include "plt.h"
#include "win16.h"

using namespace plt::forms;

using namespace plt;
using namespace plt::designer;

namespace {

// Keeps a strip in the designer frame in step with the current object and writes edits made there
// back into that object or the form's caption. Data runs in a circle: Enter, or a field losing
// focus, applies the fields to the model, and a posted notice then makes the dialog read the model
// again. Surface and current object are looked up anew for each message, so the dialog holds no
// selection of its own. The enabled state of the fields carries meaning too: the refresh sets it
// by object kind, and the apply step writes only enabled fields.
constexpr int kName = 201, kText = 202, kEditData = 203, kObjectList = 204, kToolName = 205;
constexpr int kCommandObjectList = 34;

std::string windowText(HWND window) {
  char text[256] = {};
  if (window != 0) GetWindowText(window, text, sizeof text);
  return text;
}

std::string fieldText(HWND dialog, int id) {
  char text[256] = {};
  GetDlgItemText(dialog, id, text, sizeof text);
  return text;
}

void showText(HWND dialog, const std::string& text, bool enable) {
  SetDlgItemText(dialog, kText, text.c_str());
  EnableWindow(GetDlgItem(dialog, kText), enable);
}

bool isMultiLineKind(WORD kind) {
  return kind == kKindTable || kind == kKindListBox || kind == kKindComboBox || kind == kKindSpreadsheet ||
         kind == kKindOptionList;
}

bool hasNoText(WORD kind) {
  return kind == kKindGroupSelect || kind == kKindMenuItem || kind == kKindScrollBar || kind == kKindPanel ||
         kind == kKindGroup;
}

// A picture box holds text in format 1, a button in formats below 2.
bool holdsText(WORD kind, WORD format) {
  // Format 0 answers false for a picture but true for a button. Kinds other than these two answer
  // true, even those of hasNoText, so a caller has to sort those out first.
  WORD low = format & kDataFormatMask;
  if (kind == kKindPicture) return low == kDataText;
  if (kind == kKindButton) return low < 2;
  return true;
}

HWND designSurface() { return state().surface; }

}  // namespace

void showToolName(int tool) {
  HWND status = task().host.statusWindow;
  char name[40] = {}, shown[40] = {};
  if (status == 0) return;
  if (tool >= 0) LoadString(task().host.instance, static_cast<UINT>(tool), name, sizeof name);
  // A negative tool leaves the name empty, so the comparison below ends in clearing the field. The
  // control is written only when the text differs, which spares a repaint on repeated calls for
  // the same tool.
  GetDlgItemText(status, kToolName, shown, sizeof shown);
  if (lstrcmp(name, shown) != 0) SetDlgItemText(status, kToolName, name);
}

HWND CREATESTATUSLINE(HWND frame) {
  HINSTANCE instance = static_cast<HINSTANCE>(GetWindowWord(frame, GWW_HINSTANCE));
  return CreateDialog(instance, MAKEINTRESOURCE(777), frame, STATUSWNDPROC);
}

void REFRESHSTATUSLINE(HWND dialog, HWND window) {
  HWND surface = designSurface();
  HGLOBAL form = surfaceForm(surface);
  // A notice is posted and may arrive after another form has become the surface; one that names a
  // different window is dropped.
  if (window != surface || surface == 0 || form == 0) return;
  int index = currentObject(surface);
  ObjectSnapshot object = objectSnapshot(surfaceForm(surface), index);
  HWND name = GetDlgItem(dialog, kName), edit = GetDlgItem(dialog, kEditData);
  if (!object.valid) {
    std::string caption;
    {
      FormView view(form);
      caption = view.caption();
    }
    showText(dialog, caption, true);
    SetWindowText(name, "Main");
    EnableWindow(name, FALSE);
    EnableWindow(edit, FALSE);
  } else {
    char objectName[kMaxObjectName + 1];
    objectNameAt(surface, index, objectName, sizeof objectName);
    EnableWindow(name, TRUE);
    SetWindowText(name, objectName);
    std::string data = textOfBlock(object.data);
    WORD kind = object.kind;
    bool editable = true;
    if (kind == kKindEditBox || kind == kKindInputBox || kind == kKindCustomControl) {
      // Without a data block the text comes from the object's live window, as in OBJECTDATAASTEXT.
      showText(dialog, object.data != 0 ? data : windowText(object.window), true);
      editable = kind == kKindEditBox;
    } else if (isMultiLineKind(kind)) {
      showText(dialog, ">> ...", false);
    } else if (hasNoText(kind)) {
      showText(dialog, "", false);
      editable = false;
    } else if (kind == kKindPicture || kind == kKindButton) {
      SetDlgItemText(dialog, kText, holdsText(kind, object.format) ? data.c_str() : "");
    } else {
      showText(dialog, data, true);
    }
    EnableWindow(edit, editable);
  }
  // Moving the focus makes a field send EN_KILLFOCUS, which applies the fields again. They must
  // therefore already show the stored values: after Cancel, an earlier focus change would save the
  // very text being discarded. The notice posted by that apply finds the focus outside the dialog,
  // so the cycle ends.
  HWND focus = GetFocus();
  if (focus != 0 && IsChild(dialog, focus)) SetFocus(surface);
}

void APPLYSTATUSLINE(HWND dialog, int index) {
  HWND surface = designSurface();
  HGLOBAL form = surfaceForm(surface);
  if (form == 0) return;
  ObjectSnapshot object = objectSnapshot(surfaceForm(surface), index);
  if (object.valid && IsWindowEnabled(GetDlgItem(dialog, kName))) {
    std::string name = fieldText(dialog, kName).substr(0, kMaxObjectName);
    {
      FormView view(form);
      ObjectSlot slot = view.object(index);
      slot.setName(_OPTILSTRCPY(slot.name(), name.c_str()));
    }
    if ((object.kind == kKindTable || object.kind == kKindListBox) && object.window != 0)
      SetWindowText(object.window, name.c_str());
  }
  // A disabled text field shows nothing or the ">> ..." placeholder, and neither may be stored as
  // the object's data.
  if (!IsWindowEnabled(GetDlgItem(dialog, kText))) return;
  std::string text = fieldText(dialog, kText);
  if (index < 0 || !object.valid) {
    FormView view(form);
    view.setCaption(text);
    return;
  }
  // The refresh shows a picture or button in format 2 or above as empty text, so an empty field
  // here means that there was no text to show. Storing it would replace the object's data with
  // nothing.
  bool keepPicture = text.empty() && (object.kind == kKindPicture || object.kind == kKindButton) &&
                     (object.format & kDataFormatMask) >= 2;
  if (keepPicture) return;
  HGLOBAL block = text.empty() ? 0 : NEWTEXTHANDLE(text.c_str());
  if (object.kind == kKindDataField) {
    {
      // A data field's block is exchanged in place: the old one is freed before the new handle, or
      // 0 for empty text, takes its slot. Other kinds go through _SETDATA.
      FormView view(form);
      ObjectSlot slot = view.object(index);
      if (slot.data() != 0) GlobalFree(slot.data());
      slot.setData(block);
    }
    INVALIDATEOBJECT(surface, index);
  } else {
    _SETDATA(surface, static_cast<int16_t>(index), block, kDataText, 0);
  }
}

HGLOBAL OBJECTDATAASTEXT(HWND surface) {
  HGLOBAL form = surfaceForm(surface);
  int index = currentObject(surface);
  ObjectSnapshot object = objectSnapshot(surfaceForm(surface), index);
  if (form == 0 || !object.valid) return 0;
  switch (object.kind) {
    case kKindEditBox: case kKindInputBox: case kKindCustomControl:
      if (object.data == 0) return object.window != 0 ? NEWTEXTHANDLE(windowText(object.window).c_str()) : 0;
      break;
    case kKindGroupSelect: case kKindMenuItem: case kKindScrollBar: case kKindPanel: case kKindGroup:
    case kKindSpreadsheet:
      return 0;
    case kKindDataField: {
      FormView view(form);
      return FIELDVALUETOHANDLE(view.object(index).props());
    }
    case kKindOptionList:
      // The list comes back as one text, with ';' and a tab handed over as separators.
      return GETOBJECTDATATEXTSEP(form, index, ';', '\t');
    default:
      break;
  }
  if (object.data == 0 || !holdsText(object.kind, object.format)) return 0;
  return NEWTEXTHANDLE(textOfBlock(object.data).c_str());
}

void STATUSLINEBUTTON(HWND dialog, int id) {
  if (id == kObjectList) {
    PostMessage(task().host.mainWindow, WM_COMMAND, kCommandObjectList, 0);
    return;
  }
  HWND surface = designSurface();
  // A spreadsheet's cells cannot be read out as text yet: editing an empty text would wipe them.
  if (objectSnapshot(surfaceForm(surface), currentObject(surface)).kind == kKindSpreadsheet) return;
  HGLOBAL data = OBJECTDATAASTEXT(surface);
  // On OK the block goes to _SETDATA and is not freed here. On any other answer this method still
  // owns the text made by OBJECTDATAASTEXT and frees it.
  if (EDITDATATEXTDLG(surface, &data) == 1) {
    _SETDATA(surface, currentObject(surface), data, kDataText, 0);
    PostMessage(dialog, kStatusNotice, surface, 0);
  } else if (data != 0) {
    GlobalFree(data);
  }
}

PLT_API BOOL STATUSWNDPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  PLT_ENTRY(FALSE);
  switch (message) {
    case WM_INITDIALOG: {
      HWND frame = GetParent(dialog);
      RECT client, own;
      GetClientRect(frame, &client);
      GetWindowRect(dialog, &own);
      // Takes the full client width of the frame but keeps the height that the template gave the
      // dialog.
      MoveWindow(dialog, 0, 0, client.right, own.bottom - own.top, TRUE);
      SendDlgItemMessage(dialog, kName, EM_LIMITTEXT, kMaxObjectName, 0);
      return TRUE;
    }
    case WM_COMMAND:
      switch (wParam) {
        case IDOK:
          APPLYSTATUSLINE(dialog, currentObject(designSurface()));
          PostMessage(dialog, kStatusNotice, designSurface(), 0);
          return TRUE;
        case IDCANCEL:
          // Nothing is applied: the refresh overwrites the edited fields with the stored values.
          PostMessage(dialog, kStatusNotice, designSurface(), 0);
          return TRUE;
        case kName:
        case kText:
          // The notification code is in the high word of lParam. Others, such as the EN_CHANGE
          // caused by the refresh itself, must not apply half-written fields.
          if (HIWORD(lParam) == EN_KILLFOCUS) {
            APPLYSTATUSLINE(dialog, currentObject(designSurface()));
            PostMessage(dialog, kStatusNotice, designSurface(), 0);
          }
          return FALSE;
        case kEditData:
        case kObjectList:
          STATUSLINEBUTTON(dialog, static_cast<int>(wParam));
          return TRUE;
        default:
          return FALSE;
      }
    case kStatusNotice:
      REFRESHSTATUSLINE(dialog, static_cast<HWND>(wParam));
      return TRUE;
    default:
      return FALSE;
  }
}
