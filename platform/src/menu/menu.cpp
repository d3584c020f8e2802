// Menus: the records, building and changing them, templates, window menus and the system menu
// (each window's copy is kept in its window record).
#include "menu/menu_internal.h"

#include <map>
#include <memory>

#include "controls/control_util.h"
#include "user/user_internal.h"

namespace menu {

namespace {

// Keeps the menus in one table keyed by handle, where a popup item refers to its child menu by
// handle, not by pointer. The public calls turn a handle into a record with Find, or into an item
// with locate, then read or change it in place; fillItem builds the new items for append, insert
// and modify. Templates are built through the same AppendMenu path. A pointer from Find lasts
// until that menu is destroyed, one from locate only until its menu's item list changes.
struct Table {
  std::map<HMENU, std::unique_ptr<Menu>> menus;
  HMENU next = 0x4001;
};

// As a function-local static, the table is built on first use, so code that runs during static
// initialisation can reach it too.
Table& menuTable() {
  static Table t;
  return t;
}

HMENU newMenu(bool popup) {
  Table& t = menuTable();
  // Handles run from 0x4001 to 0xFFF0, which is 0xBFF0 values, so 0xC000 tries cover the whole
  // range before 0 reports that it is full.
  for (int tries = 0; tries < 0xC000; ++tries) {
    HMENU h = t.next;
    t.next = static_cast<HMENU>(t.next >= 0xFFF0 ? 0x4001 : t.next + 1);
    if (!t.menus.count(h)) {
      t.menus[h] = std::make_unique<Menu>();
      t.menus[h]->isPopup = popup;
      return h;
    }
  }
  return 0;
}

// Reads newItem and content according to flags: newItem is a child menu handle with MF_POPUP and a
// command id otherwise, while content is a bitmap handle, owner data or text. Lookup bits such as
// MF_BYPOSITION are masked off. A dead popup handle answers false with the item half filled, so
// callers pass a scratch item and leave the menu unchanged on failure.
bool fillItem(Item* item, UINT flags, UINT newItem, LPCSTR content) {
  item->flags = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_BITMAP | MF_OWNERDRAW | MF_POPUP | MF_SEPARATOR |
                         MF_MENUBARBREAK | MF_MENUBREAK | MF_HELP | MF_HILITE | MF_USECHECKBITMAPS);
  item->popup = 0;
  item->id = 0;
  item->text.clear();
  item->bitmap = 0;
  item->data = 0;
  if (flags & MF_POPUP) {
    if (!Find(static_cast<HMENU>(newItem))) return false;
    item->popup = static_cast<HMENU>(newItem);
  } else {
    item->id = newItem;
  }
  if (flags & MF_BITMAP) item->bitmap = static_cast<HBITMAP>(reinterpret_cast<uintptr_t>(content));
  else if (flags & MF_OWNERDRAW) item->data = static_cast<DWORD>(reinterpret_cast<uintptr_t>(content));
  else if (!(flags & MF_SEPARATOR) && content) item->text = content;
  // Null content with neither a bitmap nor owner data makes a separator, even if MF_SEPARATOR was
  // not passed.
  if (!(flags & (MF_BITMAP | MF_OWNERDRAW)) && !(flags & MF_SEPARATOR) && !content) item->flags |= MF_SEPARATOR;
  return true;
}

void destroyRecursive(HMENU h) {
  auto it = menuTable().menus.find(h);
  if (it == menuTable().menus.end()) return;
  // The record leaves the table before its children are visited, so a menu that contains itself is
  // not found a second time and the recursion ends.
  std::unique_ptr<Menu> m = std::move(it->second);
  menuTable().menus.erase(it);
  for (const Item& item : m->items)
    if (item.popup) destroyRecursive(item.popup);
}

// Reads one level of a menu template into menu; depth bounds nesting.
bool readLevel(const uint8_t* p, size_t size, size_t* pos, HMENU menu, int depth) {
  if (depth > 16) return false;
  for (;;) {
    // An item is a flags word, an id word that popups lack, and zero-terminated text; a popup's
    // own items follow at once. Input that ends inside any of these fails the whole load.
    if (*pos + 2 > size) return false;
    WORD flags = static_cast<WORD>(p[*pos] | (p[*pos + 1] << 8));
    *pos += 2;
    WORD id = 0;
    if (!(flags & MF_POPUP)) {
      if (*pos + 2 > size) return false;
      id = static_cast<WORD>(p[*pos] | (p[*pos + 1] << 8));
      *pos += 2;
    }
    std::string text;
    for (;;) {
      if (*pos >= size) return false;
      char c = static_cast<char>(p[(*pos)++]);
      if (!c) break;
      text.push_back(c);
    }
    // MF_END has the same value as MF_HILITE, so without this the last item would be stored as
    // highlighted.
    UINT itemFlags = flags & ~MF_END;
    if (flags & MF_POPUP) {
      HMENU sub = CreatePopupMenu();
      // The submenu is attached only once it has been read whole. Until then no parent holds it,
      // so a failure has to destroy it here.
      if (!readLevel(p, size, pos, sub, depth + 1) || !AppendMenu(menu, itemFlags, sub, text.c_str())) {
        DestroyMenu(sub);
        return false;
      }
    } else if (text.empty() && id == 0 && !(flags & MF_POPUP)) {
      AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    } else {
      AppendMenu(menu, itemFlags, id, text.c_str());
    }
    // Tested after the append, so the item that carries the end mark is kept as well.
    if (flags & MF_END) return true;
  }
}

HMENU loadHook(const void* menuTemplate, DWORD size) { return PltLoadMenuFromBytes(menuTemplate, size); }

// The comma expression makes the hook registration run during static initialisation.
const bool kHook = (PltSetLoadMenuHook(loadHook), true);

HMENU standardSystemMenu() {
  HMENU m = CreatePopupMenu();
  AppendMenu(m, MF_STRING, SC_RESTORE, "&Restore");
  AppendMenu(m, MF_STRING, SC_MOVE, "&Move");
  AppendMenu(m, MF_STRING, SC_SIZE, "&Size");
  AppendMenu(m, MF_STRING, SC_MINIMIZE, "Mi&nimize");
  AppendMenu(m, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
  AppendMenu(m, MF_SEPARATOR, 0, nullptr);
  AppendMenu(m, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
  return m;
}

}  // namespace

Menu* Find(HMENU menu) {
  auto it = menuTable().menus.find(menu);
  return it == menuTable().menus.end() ? nullptr : it->second.get();
}

Item* locate(HMENU menu, UINT item, UINT flags, HMENU* holder) {
  Menu* m = Find(menu);
  if (!m) return nullptr;
  if (flags & MF_BYPOSITION) {
    // A position counts within this menu only; popups are not entered.
    if (item >= m->items.size()) return nullptr;
    if (holder) *holder = menu;
    return &m->items[item];
  }
  // Depth-first search in item order, so with duplicate ids the earliest wins, even if it sits
  // inside a popup. Popup entries and separators do not match by id.
  for (Item& it : m->items) {
    if (!it.popup && it.id == item && !(it.flags & MF_SEPARATOR)) {
      if (holder) *holder = menu;
      return &it;
    }
    if (it.popup)
      if (Item* found = locate(it.popup, item, flags, holder)) return found;
  }
  return nullptr;
}

char mnemonicOf(const Item& item) {
  if (item.flags & (MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR)) return 0;
  // The part after the tab is cut off first, so an & in the accelerator text is not taken for the
  // mnemonic.
  return controls::mnemonic(item.text.substr(0, item.text.find('\t')));
}

}  // namespace menu

using menu::Item;
using menu::Menu;

PLT_API HMENU CreateMenu() { return menu::newMenu(false); }
PLT_API HMENU CreatePopupMenu() { return menu::newMenu(true); }
PLT_API BOOL IsMenu(HMENU h) { return menu::Find(h) != nullptr; }

PLT_API BOOL AppendMenu(HMENU h, UINT flags, UINT newItem, LPCSTR content) {
  Menu* m = menu::Find(h);
  Item item;
  if (!m || !menu::fillItem(&item, flags, newItem, content)) return FALSE;
  m->items.push_back(item);
  return TRUE;
}

PLT_API BOOL InsertMenu(HMENU h, UINT position, UINT flags, UINT newItem, LPCSTR content) {
  Menu* m = menu::Find(h);
  Item item;
  if (!m || !menu::fillItem(&item, flags, newItem, content)) return FALSE;
  if (flags & MF_BYPOSITION) {
    // A position at or past the end, 0xFFFF included, appends.
    size_t at = position == 0xFFFF || position >= m->items.size() ? m->items.size() : position;
    m->items.insert(m->items.begin() + static_cast<long>(at), item);
    return TRUE;
  }
  HMENU holder = 0;
  // The id may belong to a nested popup, so the new item goes into holder, which need not be h.
  Item* before = menu::locate(h, position, MF_BYCOMMAND, &holder);
  if (!before) return FALSE;
  Menu* hm = menu::Find(holder);
  hm->items.insert(hm->items.begin() + (before - hm->items.data()), item);
  return TRUE;
}

PLT_API BOOL ModifyMenu(HMENU h, UINT position, UINT flags, UINT newItem, LPCSTR content) {
  Item* item = menu::locate(h, position, flags);
  if (!item) return FALSE;
  Item changed;
  // Built in a scratch item, so a bad popup handle leaves the old item as it was. The same flags
  // find the item and describe its replacement.
  if (!menu::fillItem(&changed, flags, newItem, content)) return FALSE;
  *item = changed;
  return TRUE;
}

namespace {
// Serves DeleteMenu, which also destroys the item's popup, and RemoveMenu, which leaves the popup
// alive for the caller to attach again or destroy.
BOOL take(HMENU h, UINT position, UINT flags, bool destroy) {
  HMENU holder = 0;
  Item* item = menu::locate(h, position, flags, &holder);
  if (!item) return FALSE;
  // Copied out before the erase, which invalidates item.
  HMENU popup = item->popup;
  Menu* m = menu::Find(holder);
  m->items.erase(m->items.begin() + (item - m->items.data()));
  if (destroy && popup) menu::destroyRecursive(popup);
  return TRUE;
}
}  // namespace

PLT_API BOOL DeleteMenu(HMENU h, UINT position, UINT flags) { return take(h, position, flags, true); }
PLT_API BOOL RemoveMenu(HMENU h, UINT position, UINT flags) { return take(h, position, flags, false); }

PLT_API int CheckMenuItem(HMENU h, UINT id, UINT flags) {
  Item* item = menu::locate(h, id, flags);
  if (!item) return -1;
  int old = item->flags & MF_CHECKED;
  // The lookup mode and the new state share flags, so leaving out MF_CHECKED unchecks the item.
  item->flags = (item->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
  return old;
}

PLT_API int EnableMenuItem(HMENU h, UINT id, UINT flags) {
  Item* item = menu::locate(h, id, flags);
  if (!item) return -1;
  int old = item->flags & (MF_GRAYED | MF_DISABLED);
  // MF_ENABLED is 0, so passing it clears both bits.
  item->flags = (item->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  return old;
}

PLT_API BOOL HiliteMenuItem(HWND hwnd, HMENU h, UINT id, UINT flags) {
  Item* item = menu::locate(h, id, flags);
  if (!item) return FALSE;
  item->flags = (item->flags & ~MF_HILITE) | (flags & MF_HILITE);
  DrawMenuBar(hwnd);
  return TRUE;
}

PLT_API HMENU GetMenu(HWND hwnd) {
  user::Window* w = user::windowOf(hwnd);
  return w && !(w->style & WS_CHILD) ? w->menu : 0;
}

PLT_API BOOL SetMenu(HWND hwnd, HMENU h) {
  user::Window* w = user::windowOf(hwnd);
  // Handle 0 is accepted and removes the bar. The menu set before is not destroyed and stays with
  // the caller.
  if (!w || (w->style & WS_CHILD) || (h && !menu::Find(h))) return FALSE;
  w->menu = h;
  SetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  return TRUE;
}

PLT_API void DrawMenuBar(HWND hwnd) {
  if (IsWindow(hwnd))
    SetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

PLT_API HMENU GetSubMenu(HMENU h, int position) {
  Menu* m = menu::Find(h);
  if (!m || position < 0 || position >= static_cast<int>(m->items.size())) return 0;
  return m->items[position].popup;
}

PLT_API int GetMenuItemCount(HMENU h) {
  Menu* m = menu::Find(h);
  return m ? static_cast<int>(m->items.size()) : -1;
}

PLT_API UINT GetMenuItemID(HMENU h, int position) {
  Menu* m = menu::Find(h);
  if (!m || position < 0 || position >= static_cast<int>(m->items.size())) return 0xFFFF;
  const Item& item = m->items[position];
  // 0xFFFF stands both for a bad position and for a popup, which has no id.
  return item.popup ? 0xFFFF : item.id;
}

PLT_API UINT GetMenuState(HMENU h, UINT id, UINT flags) {
  Item* item = menu::locate(h, id, flags);
  if (!item) return 0xFFFF;
  UINT state = item->flags & 0xFF & ~MF_POPUP;
  // A popup packs its item count above the low byte: a greyed popup with three items gives 0x300 |
  // MF_POPUP | MF_GRAYED, or 0x311.
  if (item->popup) return static_cast<UINT>((GetMenuItemCount(item->popup) << 8) | state | MF_POPUP);
  return item->flags;
}

PLT_API int GetMenuString(HMENU h, UINT id, LPSTR buffer, int size, UINT flags) {
  Item* item = menu::locate(h, id, flags);
  if (!item || !buffer || size <= 0) return 0;
  // The size counts the terminator, so at most size - 1 characters are copied, and the result is
  // the length after any cut.
  lstrcpyn(buffer, item->text.c_str(), size);
  return lstrlen(buffer);
}

PLT_API BOOL DestroyMenu(HMENU h) {
  if (!menu::Find(h)) return FALSE;
  menu::destroyRecursive(h);
  return TRUE;
}

PLT_API HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
  // The window's copy is kept in its record and destroyed with it.
  user::Window* w = user::windowOf(hwnd);
  if (!w) return 0;
  if (revert) {
    if (w->systemMenu) DestroyMenu(w->systemMenu);
    w->systemMenu = 0;
    return 0;
  }
  // Built on first request, and again after a revert or if the application destroyed the last one.
  if (!w->systemMenu || !menu::Find(w->systemMenu)) w->systemMenu = menu::standardSystemMenu();
  return w->systemMenu;
}

PLT_API HMENU PltLoadMenuFromBytes(const void* menuTemplate, DWORD size) {
  const uint8_t* p = static_cast<const uint8_t*>(menuTemplate);
  if (!p || size < 4) return 0;
  size_t headerSize = 4 + (p[2] | (p[3] << 8));  // version word, then the offset to the items
  if (headerSize > size) return 0;
  HMENU m = CreateMenu();
  size_t pos = headerSize;
  if (size == headerSize) return m;
  // On failure, destroying m also frees the submenus already attached to it.
  if (!menu::readLevel(p, size, &pos, m, 0)) {
    DestroyMenu(m);
    return 0;
  }
  return m;
}

PLT_API HMENU LoadMenuIndirect(const void* menuTemplate) { return PltLoadMenuFromBytes(menuTemplate, 0xFFFF); }
