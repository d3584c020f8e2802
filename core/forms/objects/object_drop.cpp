// Drops onto form windows (see object_drop.h).
#include "forms/objects/object_drop.h"
#include "kernel/locked_block.h"
#include "model/sheet_object.h"

#include <algorithm>
#include <cstring>

#include "forms/builtins/actions_executor.h"
#include "forms/builtins/object_builtins.h"
#include "forms/window/running_forms.h"
#include "forms/objects/table_window.h"
#include "model/form_record.h"
#include "model/le_bytes.h"
#include "model/pass_on_entry.h"
#include "model/task_state.h"
#include "script/builtin_call.h"
#include "script/builtins.h"
#include "script/memory_blocks.h"

using namespace plt::forms;

using namespace plt::script;

namespace plt::forms {
namespace {

// Passes a drop from one form window to another as a fixed-size block of bytes and keeps the last
// one received for scripts. DROPONFORM fills in the source and the point and posts the block.
// RECEIVEDROP adds the object, row and column under that point, copies the result into memory kept
// for the task, frees the posted block and only then sets off the event, so the event's action can
// already read the new drop. GETDROPINFO hands out that copy, both to the script built-in and to
// the exported function.
constexpr size_t kNameSize = 71;

// The task's last completed drop.
struct DropTask {
  // Owned by the task: allocated at the first drop, reused and overwritten by later ones.
  HGLOBAL lastDrop = 0;
};
DropTask& dropTask() { return task().drops.get<DropTask>(); }

bool isDesignSurfaceClass(const char* name) { return lstrcmpi(name, "PlsForm") == 0; }

// The list item under a control point, from the first visible one down.
void listItemAt(HWND list, POINT point, int* row, int* column) {
  int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
  if (count <= 0) return;
  RECT client;
  GetClientRect(list, &client);
  // Stops at the first item that reaches below the client area. When no item is hit, row and
  // column keep the 0 set by DROPITEMAT.
  for (int i = static_cast<int>(SendMessage(list, LB_GETTOPINDEX, 0, 0)); i < count; ++i) {
    RECT item;
    if (SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item)) == LB_ERR) return;
    // Right and bottom edges are outside: between items at 16 to 32 and 32 to 48, y = 32 hits only
    // the second. Rows count from 1, so item 0 gives row 1.
    if (point.x >= item.left && point.x < item.right && point.y >= item.top && point.y < item.bottom) {
      *row = i + 1;
      *column = 1;
      return;
    }
    if (item.bottom > client.bottom) return;
  }
}

}  // namespace

bool ISFORMWINDOW(HWND window) {
  // The form is looked up before the class name, so a window of a fitting class without a form is
  // refused.
  if (window == 0 || !IsWindow(window) || formOfWindow(window) == 0) return false;
  char name[33] = {};
  GetClassName(window, name, sizeof name);
  return isRunningForm(window) || lstrcmpi(name, "PlsTst") == 0 || lstrcmpi(name, "PleTst") == 0 ||
         isDesignSurfaceClass(name);
}

void DROPONFORM(HWND sourceForm, LPCSTR sourceName, HWND target, POINT screen) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, drop::kSize);
  if (block == 0) return;
  {
    platform::LockedBlock<uint8_t> p(block);
    if (!p) {
      GlobalFree(block);
      return;
    }
    POINT client = screen;
    ScreenToClient(target, &client);
    putU16(p.get(), drop::kWSize, drop::kSize);
    putU16(p.get(), drop::kType, drop::kDropType);
    putU16(p.get(), drop::kSourceWindow, sourceForm);
    putFixedText(p.get(), drop::kSourceObject, drop::kNameWidth, sourceName);
    // Row and column are the source object's current position, not the place where the button went
    // down.
    auto position = [&](WORD code) { return static_cast<WORD>(objectBuiltinPosition(sourceForm, sourceName, code)); };
    putU16(p.get(), drop::kSourceRow, position(script::kBiGetCurRow));
    putU16(p.get(), drop::kSourceColumn, position(script::kBiGetCurCol));
    putU16(p.get(), drop::kDestWindow, target);
    // Client coordinates of the target, which RECEIVEDROP hit-tests as they are.
    putI16(p.get(), drop::kDestX, client.x);
    putI16(p.get(), drop::kDestY, client.y);
  }
  // A successful post gives the block to the receiver; only a failed one leaves it to be freed
  // here.
  if (!PostMessage(target, kMsgDrop, sourceForm, MAKELPARAM(block, 0))) GlobalFree(block);
}

void DROPITEMAT(HWND formWindow, int index, POINT point, int* row, int* column) {
  *row = *column = 0;
  HWND control;
  WORD kind;
  {
    // Only the window and the kind are taken out; the view is gone before messages go to the
    // control.
    FormView form(formOfWindow(formWindow));
    if (!form.inUse(index)) return;
    control = form.object(index).window();
    kind = form.object(index).kind();
  }
  if (control == 0) return;
  // From form to screen to control coordinates, as the item tests below work within the control.
  ClientToScreen(formWindow, &point);
  ScreenToClient(control, &point);
  switch (kind) {
    case kKindTable:
      TABLECELLAT(control, point, row, column);
      break;
    case kKindListBox:
    case kKindOptionList:
      listItemAt(control, point, row, column);
      break;
    case kKindSpreadsheet: {
      int16_t r = 0, c = 0;
      XTABLECELLFROMPOINT(control, point.x, point.y, &r, &c);
      *row = r;
      *column = c;
      break;
    }
    // An object without items counts as a single cell at 1, 1, which differs from the 0, 0 of a
    // list missed by the point.
    default:
      *row = *column = 1;
      break;
  }
}

// Takes over the handle and frees it on success and failure alike. Returns 0 when the drop could
// not be recorded.
WORD RECEIVEDROP(HWND receiver, HGLOBAL handle) {
  if (handle == 0) return 0;
  DropTask& state = dropTask();
  if (state.lastDrop == 0 || GlobalSize(state.lastDrop) < drop::kSize) {
    if (state.lastDrop != 0) GlobalFree(state.lastDrop);
    state.lastDrop = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, drop::kSize);
  }
  platform::LockedBlock<> last(state.lastDrop);
  // A block smaller than the layout is not locked and takes the failure path, so nothing is read
  // past its end.
  platform::LockedBlock<> block(GlobalSize(handle) >= drop::kSize ? handle : 0);
  if (!last || !block) {
    block.unlock();
    GlobalFree(handle);
    return 0;
  }
  // The drop is for the window that received it, whatever window the posted bytes name.
  uint8_t* p = block.get();
  putU16(p, drop::kDestWindow, receiver);
  POINT point{getI16(p, drop::kDestX), getI16(p, drop::kDestY)};
  int index = HITTEST(receiver, point, 2);
  // A point on no object falls back to the one named Main. Without that one the drop is still
  // recorded, with row and column 0, but no event is raised.
  if (index < 0) index = _FINDOBJECT(receiver, "Main", nullptr, nullptr);
  int row = 0, column = 0;
  if (index >= 0) {
    char name[kNameSize];
    objectNameAt(receiver, index, name, sizeof name);
    putFixedText(p, drop::kDestObject, drop::kNameWidth, name);
    DROPITEMAT(receiver, index, point, &row, &column);
  }
  putU16(p, drop::kDestRow, static_cast<WORD>(row));
  putU16(p, drop::kDestColumn, static_cast<WORD>(column));
  std::memcpy(last.get(), p, drop::kSize);
  // Both locks end before the action starts, since it may call GETDROPINFO or lead to another drop
  // that replaces this block.
  last.unlock();
  block.unlock();
  GlobalFree(handle);
  if (index >= 0) SETOBJECTACTIONTEXT(receiver, static_cast<int16_t>(index), kEventDropped, nullptr);
  return 1;
}

WORD GETDROPINFO(uint8_t* buffer) {
  HGLOBAL last = dropTask().lastDrop;
  if (last == 0 || buffer == nullptr) return 0;
  platform::LockedBlock<const uint8_t> p(last);
  if (!p) return 0;
  WORD size = getU16(p.get(), drop::kWSize);
  // The size stored in the block is capped at the layout's size, so the copy cannot run past the
  // layout.
  if (size != 0) std::memcpy(buffer, p.get(), std::min<size_t>(size, drop::kSize));
  return size != 0 ? 1 : 0;
}

namespace {

bool runDropBuiltin(BuiltinCall& call) {
  if (call.code != kBiGetDropInfos) return false;
  uint8_t info[drop::kSize] = {};
  // The result is 1 only when a drop exists and its bytes could be written to the address the
  // script passed.
  call.result.number = GETDROPINFO(info) != 0 && writeFarBytes(call[0].number, info, sizeof info) ? 1 : 0;
  return true;
}

}  // namespace

// Initialising this constant registers the worker at program start.
const bool kWorkerRegistered = registerBuiltinWorker(BuiltinFamily::kDrop, runDropBuiltin);

}  // namespace plt::forms

// No size is passed, so the caller's buffer must have room for drop::kSize bytes.
PLT_API WORD _PLGETDROPINFOS(LPVOID buffer) { return plt::passOn<WORD>(plt::forms::GETDROPINFO, static_cast<uint8_t*>(buffer)); }
