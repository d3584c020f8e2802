// Menus built while a form runs: every item is an object of kind 500 whose id is the item's
// command id and whose position property (7) holds (menu handle, zero-based position); a
// separator is a menu entry only. Creating, inserting, deleting and copying items keeps every
// item object's stored position equal to its place in its menu.
#include <string>

#include "forms/builtins/object_builtin_support.h"
#include "plt_script_api.h"
#include "model/task_state.h"
#include "script/builtin_call.h"

using namespace plt;
using namespace plt::forms;
using namespace plt::script;

namespace {

// Builds and changes the menus of a running form, keeping two structures in step: the Windows menu
// and the form's menu item objects. An object is found either by its id, which doubles as the
// command id, or by the menu and position stored in it, so a change of an entry's place has to be
// followed in the objects behind it. The exported calls insert, delete and copy entries, using the
// helpers to move stored positions and to take down nested popups. A script reaches them through
// the builtin worker registered at the end.
constexpr LONG kPositionProperty = 7;
constexpr int kMenuTextSize = 128;

void storePosition(HWND formWindow, WORD id, HMENU menu, int position) {
  // The menu goes in the low word and the position in the high word: menu 0x1234 at position 2 is
  // stored as 0x00021234. A real menu handle is never 0, so callers can read a value of 0 as "no
  // place".
  PLOBJSETPROP(formWindow, objectIdPointer(id), kPositionProperty, MAKELONG(menu, static_cast<WORD>(position)));
}

// The id of the first menu item object stored at (menu, position), 0 when none.
WORD MENUITEMOBJECTID(HWND formWindow, HMENU menu, int position) {
  FormView form(formOfWindow(formWindow));
  for (int i = 0; i < form.count(); ++i) {
    ObjectSlot object = form.object(i);
    RECT r = object.rect();
    // The rectangle holds signed 16-bit values, so the handle is cast the same way before
    // comparing; a handle of 0x9000 is held as -28672.
    if (object.kind() == kKindMenuItem && r.left == static_cast<int16_t>(menu) && r.top == position) return object.id();
  }
  return 0;
}

WORD createItemObject(HWND formWindow, LPCSTR name) {
  return static_cast<WORD>(_PLOBJCREATE(formWindow, name, kKindMenuItem, nullptr));
}

// A separator has no text, and the loops that move positions recognise it by the empty string
// returned here. Longer texts are cut at 127 characters.
std::string entryText(HMENU menu, int position) {
  char text[kMenuTextSize] = {};
  GetMenuString(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
  return text;
}

// Moves the item objects of the entries from `from` down to `to` (with text) one place on.
void shiftItemsOn(HWND formWindow, HMENU menu, int from, int to) {
  // The walk runs from the last entry back so that two objects never share a place. Going upward,
  // the object moved from 1 to 2 could be found again at 2 and moved on to 3.
  for (int p = from; p >= to; --p) {
    if (entryText(menu, p).empty()) continue;
    WORD id = MENUITEMOBJECTID(formWindow, menu, p);
    if (id != 0) storePosition(formWindow, id, menu, p + 1);
  }
}

bool removeEntry(HWND formWindow, HMENU menu, int position);

// Removes every entry of the menu from the last to the first; the menu is destroyed once its
// first entry went. True when it was destroyed.
bool removeAllEntries(HWND formWindow, HMENU menu) {
  if (menu == 0) return false;
  // Removing a later entry leaves the positions of the earlier ones unchanged, so their stored
  // places stay true for the lookup in removeEntry.
  for (int p = GetMenuItemCount(menu) - 1; p >= 0; --p) removeEntry(formWindow, menu, p);
  return DestroyMenu(menu) != 0;
}

// Removes one entry with its popup and its item object; true when the entry had a command id.
bool removeEntry(HWND formWindow, HMENU menu, int position) {
  HMENU popup = GetSubMenu(menu, position);
  WORD id;
  if (popup != 0) {
    // An entry with a popup has no command id, so its object is found by place instead. This comes
    // before the recursion, which empties and destroys the popup.
    id = MENUITEMOBJECTID(formWindow, menu, position);
    removeAllEntries(formWindow, popup);
  } else {
    UINT command = GetMenuItemID(menu, position);
    // GetMenuItemID reports 0xFFFF when it has no command id to give. The id 0 then means that
    // there is no object to delete.
    id = command == 0xFFFF ? 0 : static_cast<WORD>(command);
  }
  if (id != 0) _PLOBJDELETE(formWindow, objectIdPointer(id));
  // RemoveMenu only detaches a popup and does not destroy it, which is why removeAllEntries has
  // destroyed it by now.
  RemoveMenu(menu, static_cast<UINT>(position), MF_BYPOSITION);
  return id != 0;
}

std::string objectNameOfId(HWND formWindow, WORD id) {
  int16_t index = OBJECTINDEXFROMID(formOfWindow(formWindow), id);
  return index >= 0 ? objectName(formWindow, index) : std::string();
}

}  // namespace

PLT_API HMENU PLMENUCREATEBARITEM(HWND formWindow, LPCSTR text, LPCSTR objectNameText, int16_t position) {
  PLT_ENTRY(0);
  if (!IsWindow(formWindow)) return 0;
  HMENU bar = GetMenu(formWindow);
  if (bar == 0) {
    bar = CreateMenu();
    // The object is created before the entry because its id becomes the entry's command id.
    WORD id = createItemObject(formWindow, objectNameText);
    storePosition(formWindow, id, bar, 0);
    AppendMenu(bar, MF_STRING, id, text);
    SetMenu(formWindow, bar);
    return bar;
  }
  WORD id = createItemObject(formWindow, objectNameText);
  int count = GetMenuItemCount(bar);
  if (position < 1) {
    storePosition(formWindow, id, bar, count);
    AppendMenu(bar, MF_STRING, id, text);
    return bar;
  }
  InsertMenu(bar, static_cast<UINT>(position - 1), MF_BYPOSITION | MF_STRING, id, text);
  // The new object gets its place only after the others have moved, so the shift cannot pick it
  // up. With three entries and position 2, the objects at 2 and 1 move to 3 and 2, and the new one
  // is stored at 1. An insertion right behind the last entry moves nothing.
  if (position != count + 1) shiftItemsOn(formWindow, bar, count - 1, position - 1);
  storePosition(formWindow, id, bar, position > count ? count : position - 1);
  return bar;
}

PLT_API HMENU PLMENUCREATEITEM(HWND formWindow, LPCSTR parent, LPCSTR text, LPCSTR objectNameText, int16_t position) {
  PLT_ENTRY(0);
  if (!IsWindow(formWindow)) return 0;
  LONG place = PLOBJGETPROP(formWindow, parent, kPositionProperty);
  if (place == 0) return 0;
  auto parentMenu = static_cast<HMENU>(LOWORD(place));
  int parentPosition = HIWORD(place);
  HMENU popup = GetSubMenu(parentMenu, parentPosition);
  // The first child turns the parent from a command item into a popup entry. Here the child takes
  // position 0, whatever position was asked for.
  if (popup == 0) {
    popup = CreatePopupMenu();
    WORD id = createItemObject(formWindow, objectNameText);
    AppendMenu(popup, MF_STRING, id, text);
    storePosition(formWindow, id, popup, 0);
    auto parentId = static_cast<UINT>(PLOBJGETPROP(formWindow, parent, 2));
    char parentText[kMenuTextSize] = {};
    // ModifyMenu replaces the whole entry, so the text is read first and handed back. From then on
    // the entry has no command id, and its object is reached through its stored place.
    GetMenuString(parentMenu, parentId, parentText, sizeof parentText, MF_BYCOMMAND);
    ModifyMenu(parentMenu, parentId, MF_BYCOMMAND | MF_POPUP | MF_STRING, popup, parentText);
    return popup;
  }
  // A text starting with an underscore asks for a separator, which gets no object and the id 0.
  bool separator = text != nullptr && text[0] == '_';
  WORD id = separator ? 0 : createItemObject(formWindow, objectNameText);
  UINT kind = separator ? MF_SEPARATOR : MF_STRING;
  int count = GetMenuItemCount(popup);
  if (position < 1) {
    if (!separator) storePosition(formWindow, id, popup, count);
    AppendMenu(popup, kind, id, text);
    return popup;
  }
  if (!separator) storePosition(formWindow, id, popup, position > count ? count : position - 1);
  if (position != count + 1) shiftItemsOn(formWindow, popup, count - 1, position - 1);
  InsertMenu(popup, static_cast<UINT>(position - 1), MF_BYPOSITION | kind, id, text);
  return popup;
}

PLT_API int16_t PLMENUDELETE(HWND formWindow, LPCSTR name) {
  PLT_ENTRY(0);
  if (!IsWindow(formWindow)) return 0;
  if (namesNoObject(name)) {
    HMENU bar = GetMenu(formWindow);
    if (bar == 0) return 0;
    bool destroyed = removeAllEntries(formWindow, bar);
    SetMenu(formWindow, 0);
    return destroyed ? 1 : 0;
  }
  LONG place = PLOBJGETPROP(formWindow, name, kPositionProperty);
  if (place == 0) return 0;
  auto menu = static_cast<HMENU>(LOWORD(place));
  int position = HIWORD(place);
  // The count is taken before the removal. Deleting position 1 of 4 leaves three entries, and the
  // loop moves the objects stored at 2 and 3 to 1 and 2. Going upward is right here, since each
  // target place has just been vacated.
  int count = GetMenuItemCount(menu);
  bool result = removeEntry(formWindow, menu, position);
  for (int p = position; p < count - 1; ++p) {
    if (entryText(menu, p).empty()) continue;
    WORD id = MENUITEMOBJECTID(formWindow, menu, p + 1);
    if (id != 0) storePosition(formWindow, id, menu, p);
  }
  return result ? 1 : 0;
}

PLT_API LONG PLMENUDRAW(HWND formWindow) {
  PLT_ENTRY(0);
  if (!IsWindow(formWindow)) return 0;
  // Appending to or inserting into a bar already attached to a window does not show on screen
  // until the bar is redrawn.
  DrawMenuBar(formWindow);
  return GetMenu(formWindow);
}

PLT_API HMENU PLMENUCOPY(HWND source, LPCSTR sourceItem, HWND target, LPCSTR targetParent, int16_t position) {
  PLT_ENTRY(0);
  if (!IsWindow(source) || !IsWindow(target) || source == target) return 0;
  LONG place = PLOBJGETPROP(source, sourceItem, kPositionProperty);
  if (place == 0) return 0;
  auto menu = static_cast<HMENU>(LOWORD(place));
  int at = HIWORD(place);
  std::string text = entryText(menu, at);
  std::string name = objectNameOfId(source, MENUITEMOBJECTID(source, menu, at));
  // Without a named object, as with a separator, nothing is copied and the result is 0.
  if (name.empty()) return 0;
  bool underParent = !namesNoObject(targetParent);
  // The item itself is created first, because its children below name it as their parent in the
  // target window.
  HMENU result = underParent ? PLMENUCREATEITEM(target, targetParent, text.c_str(), name.c_str(), position)
                             : PLMENUCREATEBARITEM(target, text.c_str(), name.c_str(), position);
  HMENU popup = GetSubMenu(menu, at);
  for (int e = 0, count = popup != 0 ? GetMenuItemCount(popup) : 0; e < count; ++e) {
    std::string entryName = objectNameOfId(source, MENUITEMOBJECTID(source, popup, e));
    // Separators inside the popup are skipped, so a later position can lie beyond the target's
    // end. With a separator second in the source, the third entry asks for position 3 while the
    // target holds one item, and its place is stored as 1.
    if (entryName.empty()) continue;
    if (GetSubMenu(popup, e) != 0) {
      // The recursion copies the entry and its whole subtree; e + 1 turns the zero-based place
      // into the one-based position the call expects.
      PLMENUCOPY(source, entryName.c_str(), target, name.c_str(), static_cast<int16_t>(e + 1));
    } else {
      PLMENUCREATEITEM(target, name.c_str(), entryText(popup, e).c_str(), entryName.c_str(), static_cast<int16_t>(e + 1));
    }
  }
  return result;
}

namespace plt::forms {

namespace {

bool runRuntimeMenuBuiltin(BuiltinCall& call) {
  const BuiltinCall& a = call;
  int32_t& r = call.result.number;
  // A window argument of 0 stands for the form the script is running in.
  auto window = [&](size_t i) { return a[i].number != 0 ? static_cast<HWND>(a[i].number) : call.context.formWindow; };
  switch (call.code) {
    case kBiMenuCreateBarItem: r = PLMENUCREATEBARITEM(window(0), a[1].text, a[2].text, a.shortArgument(3)); return true;
    case kBiMenuCreateItem: r = PLMENUCREATEITEM(window(0), a[1].text, a[2].text, a[3].text, a.shortArgument(4)); return true;
    case kBiMenuDelete: r = PLMENUDELETE(window(0), a[1].text); return true;
    case kBiMenuDraw: r = PLMENUDRAW(window(0)); return true;
    case kBiMenuCopy: r = PLMENUCOPY(window(0), a[1].text, window(2), a[3].text, a.shortArgument(4)); return true;
    // False tells the caller that the code is not one of the menu builtins.
    default: return false;
  }
}

}  // namespace

const bool kWorkerRegistered = registerBuiltinWorker(BuiltinFamily::kRuntimeMenu, runRuntimeMenuBuiltin);

}  // namespace plt::forms
