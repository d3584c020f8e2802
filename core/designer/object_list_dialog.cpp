// The object list dialog (see object_list_dialog.h).
#include "designer/object_list_dialog.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "designer/attributes_dialog.h"
#include "designer/designer_state.h"
#include "designer/dialog_controls.h"
#include "designer/generator_validation.h"
#include "designer/property_dialogs.h"
#include "kernel/locked_block.h"
#include "model/far_heap.h"
#include "model/form_mapping.h"
#include "model/form_record.h"
#include "model/object_groups.h"
#include "model/property_blocks.h"
#include "model/selection_marks.h"
#include "model/task_state.h"
#include "plt.h"
#include "win16.h"

using namespace plt;
using namespace plt::designer;

namespace {

// Lists the objects of the form on a design surface and lets the user select, edit or delete them.
// Line n of the list stands for object n of the form, and the procedures pass the line number on
// as the object index, so the list is refilled after a deletion. Selecting a line also makes the
// object current on the surface, except for menu items and panels. The surface is kept in the
// designer state for as long as the dialog needs it.
constexpr int kList = 200, kPropertiesButton = 201, kDeleteButton = 202;
constexpr UINT kDeleteQuestion = 512;
constexpr int kTabStop = 124;

bool isNeverSelected(WORD kind) { return kind == kKindMenuItem || kind == kKindPanel; }

HWND list(HWND dialog) { return GetDlgItem(dialog, kList); }

// -1 when no line is selected, which the callers test for.
int selectedLine(HWND dialog) { return static_cast<int>(SendMessage(list(dialog), LB_GETCURSEL, 0, 0)); }

// Properties and delete need a selected line; OK stays enabled either way.
void enableButtons(HWND dialog, bool on) {
  enable(dialog, kPropertiesButton, on);
  enable(dialog, kDeleteButton, on);
  enable(dialog, IDOK, true);
}

// Empties and refills the list; `select` is the line to select afterwards (-1 none).
void fillList(HWND dialog, int select) {
  HWND box = list(dialog);
  HGLOBAL form = surfaceForm(state().objectListSurface);
  // Drawing is off while the lines change, so the list is painted once at the end.
  SendMessage(box, WM_SETREDRAW, FALSE, 0);
  SendMessage(box, LB_RESETCONTENT, 0, 0);
  int count = 0;
  {
    FormView view(form);
    count = view.valid() ? view.count() : 0;
  }
  // An object not in use still gets a line, an empty one, because skipping it would shift the
  // later lines away from their indices.
  for (int i = 0; i < count; ++i) {
    std::string line = objectListLine(form, i, false);
    SendMessage(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
  }
  if (select >= 0 && count > 0) SendMessage(box, LB_SETCURSEL, static_cast<WPARAM>(std::min(select, count - 1)), 0);
  SendMessage(box, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(box, nullptr, TRUE);
}

// The kind number is itself the id of the host string that names it.
std::string hostKindName(WORD kind) {
  char name[40] = {};
  LoadString(task().host.instance, kind, name, sizeof name);
  return name;
}

// The name is copied while the view is open, and the question is asked after it has closed.
bool confirmDelete(HWND surface, int index) {
  std::string name;
  {
    FormView view(surfaceForm(surface));
    if (!view.inUse(index)) return false;
    name = FARTEXT(view.object(index).name());
  }
  return MESSAGEBYIDOKCANCEL(kDeleteQuestion, name.c_str()) == IDOK;
}

// Removes ", name" from every line of the menu text that names `name` (the entry's object is
// gone; the caption stays).
void dropMenuTextName(HGLOBAL form, const std::string& name) {
  if (name.empty()) return;
  HGLOBAL block;
  {
    FormView view(form);
    block = view.valid() ? view.menuHandle() : 0;
  }
  // The text is changed in place, in the same block, so the form's menu handle stays valid.
  platform::LockedBlock<char> text{block};
  if (!text) return;
  std::string all(text.get(), strnlen(text.get(), GlobalSize(block))), result;
  size_t start = 0;
  while (start < all.size()) {
    size_t end = all.find_first_of("\r\n", start);
    if (end == std::string::npos) end = all.size();
    std::string line = all.substr(start, end - start);
    size_t comma = line.rfind(',');
    if (comma != std::string::npos && comma > 0) {
      std::string named = line.substr(comma + 1);
      size_t first = named.find_first_not_of(" \t"), last = named.find_last_not_of(" \t");
      // Names are compared without regard to case. The blanks before the comma go too: "Open ,
      // FileOpen" becomes "Open".
      if (first != std::string::npos && lstrcmpi(named.substr(first, last - first + 1).c_str(), name.c_str()) == 0)
        line.erase(line.find_last_not_of(" \t", comma - 1) + 1);
    }
    result += line;
    size_t next = end;
    if (next < all.size()) next += all.compare(next, 2, "\r\n") == 0 ? 2 : 1;
    // Line ends are copied as they were, whether CR LF or a single character.
    result += all.substr(end, next - end);
    start = next;
  }
  // Text is only taken out, so the result fits the block, and the zeros behind it end the shorter
  // text.
  std::memset(text.get(), 0, GlobalSize(block));
  std::memcpy(text.get(), result.data(), result.size());
}

}  // namespace

namespace plt::designer {

std::string objectListLine(HGLOBAL form, int index, bool plainKind) {
  FormView view(form);
  if (!view.inUse(index)) return "";
  ObjectSlot object = view.object(index);
  char head[40];
  std::string name = FARTEXT(object.name());
  // Object 0 is shown as 001. The name is cut to 22 characters, which keeps the whole head at 28
  // and within its buffer.
  std::snprintf(head, sizeof head, "%03d  %-22s\t", index + 1, name.substr(0, 22).c_str());
  std::string kind;
  // A custom control is listed by its window class, if its block is large enough to hold one. An
  // empty class name falls back to the name of the kind.
  if (!plainKind && object.kind() == kKindCustomControl) {
    if (platform::LockedBlock<char> props{object.props()};
        props && GlobalSize(object.props()) >= custom_control::kClassName + custom_control::kClassNameWidth)
      kind.assign(props.get() + custom_control::kClassName,
                  strnlen(props.get() + custom_control::kClassName, custom_control::kClassNameWidth));
  }
  if (kind.empty()) kind = hostKindName(object.kind());
  return head + kind;
}

// Takes one object out of the form and out of what refers to it: the menu text by name, the groups
// by id. Both are read first, since the slot is gone after removeSlot. The contents are then freed
// from the saved slot bytes.
void removeObjectDirectly(HWND surface, int index) {
  HGLOBAL form = surfaceForm(surface);
  WORD id = 0;
  std::string name;
  {
    FormView view(form);
    if (!view.inUse(index)) return;
    id = view.object(index).id();
    name = FARTEXT(view.object(index).name());
  }
  if (objectSnapshot(form, index).kind == kKindMenuItem) dropMenuTextName(form, name);
  SlotBytes removed;
  if (!removeSlot(form, index, removed.data())) return;
  freeSlotContents(surface, removed.data());
  // The surface's current object moved up with the records after the removed one.
  if (int16_t current = currentObject(surface); current > index)
    setCurrentObject(surface, static_cast<int16_t>(current - 1));
  int count;
  {
    FormView view(form);
    count = view.count();
  }
  // Groups hold ids and not indices, so the shift of the later objects does not touch them; only
  // the removed id has to go. Groups without it are not written again.
  for (int i = 0; i < count; ++i) {
    WORD kind = objectSnapshot(form, i).kind;
    if (kind != kKindGroup && kind != kKindGroupSelect) continue;
    std::vector<WORD> members = groupMembers(form, i);
    std::vector<WORD> kept;
    for (WORD member : members)
      if (member != id) kept.push_back(member);
    if (kept.size() == members.size()) continue;
    FormView view(form);
    storeMembers(view.object(i), kept, kept.size());
  }
  markChanged();
}

}  // namespace plt::designer

WORD OPENOBJECTLIST(HWND surface) {
  state().objectListSurface = surface;
  return DialogBox(task().host.instance, "FIDS", surface, FIDSDLGPROC) == 1 ? 1 : 0;
}

WORD SELECTOBJECTONSURFACE(HWND surface, int index) {
  ObjectSnapshot object = objectSnapshot(surfaceForm(surface), index);
  if (!object.valid) return 0;
  // Menu items and panels count as handled, but the surface's current object stays as it is.
  if (isNeverSelected(object.kind)) return 1;
  // SendMessage returns after the command is handled, so the selection tool is active before the
  // object becomes current.
  if (state().tool != kToolSelection) SendMessage(task().host.mainWindow, WM_COMMAND, kToolSelection, 0);
  // Called once while the old object is still current and once more for the new one, so the order
  // around setCurrentObject matters.
  if (currentObject(surface) >= 0) REDRAWSELECTION(surface);
  setCurrentObject(surface, static_cast<int16_t>(index));
  postStatusNotice(surface);
  REDRAWSELECTION(surface);
  return 1;
}

// Kinds with a property dialog of their own use it, the others the attributes dialog. `dialog` is
// the list dialog whose line is to be renewed, or 0 when there is none.
WORD OPENOBJECTPROPERTIES(HWND surface, int index, HWND dialog) {
  ObjectSnapshot object = objectSnapshot(surfaceForm(surface), index);
  if (!object.valid) return 0;
  if (hasPropertyDialog(object.kind)) {
    OBJECTPROPERTIESDLG(object.kind, surface, object.window, index);
    // For these kinds the object's area on the surface is not invalidated.
    markChanged();
  } else if (object.kind == kKindMenuItem || object.kind == kKindGroup || object.kind == kKindPanel) {
    if (ATTRIBUTESDLG(surface, index) == 1) markChanged();
  } else if (ATTRIBUTESDLG(surface, index) == 1) {
    INVALIDATEOBJECT(surface, index);
    markChanged();
  }
  if (dialog != 0) {
    HWND box = list(dialog);
    std::string line = objectListLine(surfaceForm(surface), index, true);
    // A list box cannot change a line in place, so the line is deleted and inserted again at the
    // same index. Deleting drops the selection, which is then set once more.
    SendMessage(box, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
    SendMessage(box, LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(line.c_str()));
    SendMessage(box, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  }
  postStatusNotice(surface);
  return 1;
}

PLT_API BOOL FIDSDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  PLT_ENTRY(FALSE);
  HWND surface = state().objectListSurface;
  if (message == WM_INITDIALOG) {
    int stop = kTabStop;
    SendMessage(list(dialog), LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&stop));
    fillList(dialog, -1);
    enableButtons(dialog, false);
    SetFocus(list(dialog));
    // FALSE tells the dialog manager that the focus has already been set.
    return FALSE;
  }
  if (message != WM_COMMAND) return FALSE;
  switch (wParam) {
    case kList:
      if (HIWORD(lParam) == LBN_SELCHANGE) {
        int line = selectedLine(dialog);
        enableButtons(dialog, line >= 0);
        if (line >= 0) SELECTOBJECTONSURFACE(surface, line);
        return TRUE;
      }
      if (HIWORD(lParam) != LBN_DBLCLK) return TRUE;
      [[fallthrough]];
    case kPropertiesButton: {
      // A double click arrives here too and acts like the properties button.
      int line = selectedLine(dialog);
      if (line < 0) return TRUE;
      overDisabled(dialog, dialog, [&] { OPENOBJECTPROPERTIES(surface, line, dialog); });
      return TRUE;
    }
    case kDeleteButton: {
      int line = selectedLine(dialog);
      if (line < 0 || !confirmDelete(surface, line)) return TRUE;
      // Menu items and panels cannot become current on the surface, so they are removed here by
      // index. For other kinds the command carries no index; selecting the line has already made
      // the object current.
      if (isNeverSelected(objectSnapshot(surfaceForm(surface), line).kind)) removeObjectDirectly(surface, line);
      else SendMessage(task().host.mainWindow, WM_COMMAND, 24, 0);
      enableButtons(dialog, false);
      // The objects behind the deleted one have moved up, so the lines are built anew with no
      // selection.
      fillList(dialog, -1);
      SetFocus(list(dialog));
      return TRUE;
    }
    case IDOK:
      EndDialog(dialog, 1);
      return TRUE;
    // Edits and deletions are made on the form as they happen, so cancel only closes the dialog
    // and undoes nothing.
    case IDCANCEL:
      EndDialog(dialog, 0);
      return TRUE;
    default:
      return FALSE;
  }
}
