// Fuzz target: a form's menu text (any bytes, no NUL of its own) built into a menu bar, with menu
// item objects named "a" to "d" and "DefaultMenu" for its names to find. Every place an object
// records must name one of the bar's menus and a position inside it.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "forms/window/form_menus.h"
#include "kernel/locked_block.h"
#include "model/add_objects.h"
#include "model/form_record.h"
#include "model/task_state.h"
#include "win16.h"

namespace {

bool isMenuOf(HMENU bar, HMENU menu, int position) {
  if (menu == bar) return position >= 0 && position <= GetMenuItemCount(bar);
  for (int i = 0; i < GetMenuItemCount(bar); ++i) {
    HMENU popup = GetSubMenu(bar, i);
    if (popup != 0 && isMenuOf(popup, menu, position)) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  plt::TaskScope scope;
  HGLOBAL record = PLINITPLTSTRUCT();
  if (record == 0) return 0;
  for (const char* name : {"a", "b", "c", "d", "DefaultMenu"}) {
    ADDNAMEDOBJECT(&record, plt::kKindMenuItem, name, POINT{0, 0}, POINT{0, 0}, 0, nullptr);
  }
  HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(size > 0 ? size : 1));
  if (text != 0) {
    if (size > 0) std::memcpy(platform::LockedBlock<>(text).get(), data, size);
    plt::FormView form(record);
    form.setMenuHandle(text);
  }
  HMENU bar = FORMMENU(record, 0);
  if (bar != 0) {
    plt::FormView form(record);
    for (int i = 0; i < form.count(); ++i) {
      RECT r = form.object(i).rect();
      HMENU menu = static_cast<HMENU>(static_cast<WORD>(r.left));
      if (menu != 0 && !isMenuOf(bar, menu, r.top)) std::abort();
    }
    DestroyMenu(bar);
  }
  PLRELEASEPLTSTRUCT(record);
  return 0;
}
