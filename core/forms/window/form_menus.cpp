// The menu bar of a running form from its menu text (see form_menus.h).
#include "forms/window/form_menus.h"

#include <cstring>
#include <string>

#include "kernel/locked_block.h"
#include "model/far_heap.h"
#include "model/form_record.h"
#include "win16.h"

namespace plt::forms {
namespace {

constexpr size_t kFieldWidth = 79;  // characters of a line, a caption and a name
constexpr int kItemTextSize = 80;
constexpr char kDefaultMenu[] = "DefaultMenu";

bool isIndent(char c) { return c == ' ' || c == '\t'; }

void cutTrailingBlanks(std::string* text) {
  while (!text->empty() && text->back() == ' ') text->pop_back();
}

struct MenuLine {
  bool indented = false;
  std::string caption;
  std::string name;
  WORD id = 0;
  bool named = false;  // the name is that of a menu item object
};

// The object index of the menu item object with the id, -1 when none.
int menuItemIndexById(HGLOBAL record, WORD id) {
  FormView form(record);
  for (int i = 0; i < form.count(); ++i) {
    if (form.object(i).kind() == kKindMenuItem && form.object(i).id() == id) return i;
  }
  return -1;
}

int menuItemIndexByName(HGLOBAL record, const std::string& name) {
  if (name.empty()) return -1;
  FormView form(record);
  for (int i = 0; i < form.count(); ++i) {
    ObjectSlot object = form.object(i);
    if (object.kind() == kKindMenuItem && lstrcmpi(FARTEXT(object.name()), name.c_str()) == 0) return i;
  }
  return -1;
}

// Property 7 of a menu item object: where it stands in which menu.
void recordPlace(HGLOBAL record, int index, HMENU menu, int position) {
  FormView form(record);
  if (!form.inUse(index)) return;
  ObjectSlot object = form.object(index);
  RECT place = object.rect();
  place.left = static_cast<int16_t>(menu);
  place.top = static_cast<int16_t>(position);
  object.setRect(place);
}

MenuLine parseLine(HGLOBAL record, const char* start) {
  MenuLine line;
  const char* end = start;
  while (*end != '\0' && *end != '\r' && *end != '\n') ++end;
  std::string text(start, std::min<size_t>(static_cast<size_t>(end - start), kFieldWidth));
  cutTrailingBlanks(&text);
  line.indented = !text.empty() && isIndent(text[0]);
  size_t first = text.find_first_not_of(" \t");
  text = first == std::string::npos ? std::string() : text.substr(first);
  size_t comma = text.rfind(',');
  if (comma != std::string::npos && comma > 0) {
    line.caption = text.substr(0, comma);
    std::string name = text.substr(comma + 1);
    size_t from = name.find_first_not_of(" \t");
    line.name = from == std::string::npos ? std::string() : name.substr(from);
  } else {
    line.caption = text;
  }
  cutTrailingBlanks(&line.caption);
  cutTrailingBlanks(&line.name);
  int named = menuItemIndexByName(record, line.name);
  line.named = named >= 0;
  line.id = line.named ? static_cast<WORD>(OBJECTIDATINDEX(record, named)) : MENUITEMIDBYNAME(record, kDefaultMenu);
  return line;
}

struct PendingBarItem {
  bool active = false;
  MenuLine line;
  HMENU popup = 0;
};

void appendBarItem(HGLOBAL record, HMENU bar, PendingBarItem* pending) {
  if (!pending->active) return;
  if (pending->line.named) recordPlace(record, menuItemIndexByName(record, pending->line.name), bar, GetMenuItemCount(bar));
  if (pending->popup != 0) {
    AppendMenu(bar, MF_POPUP, pending->popup, pending->line.caption.c_str());
  } else {
    AppendMenu(bar, MF_STRING, pending->line.id, pending->line.caption.c_str());
  }
  pending->active = false;
  pending->popup = 0;
}

bool startsCascade(const char* text) { return text[0] == '>' && text[1] == '>'; }

}  // namespace
}  // namespace plt::forms

using namespace plt;
using namespace plt::forms;

const char* TEXTLINESKIP(int n, const char* text) {
  const char* p = text;
  for (int line = 0; line < n && *p != '\0';) {
    if (*p == '\r') {
      p += p[1] == '\n' ? 2 : 1;
      ++line;
    } else if (*p == '\n') {
      ++p;
      ++line;
    } else {
      ++p;
    }
  }
  return p;
}

WORD MENUITEMIDBYNAME(HGLOBAL record, const char* name) {
  int index = menuItemIndexByName(record, name != nullptr ? name : "");
  return index >= 0 ? static_cast<WORD>(OBJECTIDATINDEX(record, index)) : 0;
}

HMENU FORMMENU(HGLOBAL record, HWND window) {
  HGLOBAL block;
  {
    FormView form(record);
    if (!form.valid()) return 0;
    block = form.menuHandle();
  }
  if (block == 0) return 0;
  std::string text;
  {
    platform::LockedBlock<const char> p(block);
    if (!p) return 0;
    // The text ends at its NUL or at the end of its block.
    text.assign(p.get(), strnlen(p.get(), GlobalSize(block)));
  }
  HMENU bar = 0;
  PendingBarItem pending;
  // Minus the ">>" items of the current popup that will leave it for a cascade (those after an
  // item that stays), so that the places recorded are those of the finished popup. An item stays
  // when it is not a ">>" item or when no item stays above it: the cascade step makes such a ">>"
  // item the one that later ">>" items hang on.
  int cascadeShift = 0;
  bool ordinarySeen = false;
  for (int n = 0;; ++n) {
    const char* start = TEXTLINESKIP(n, text.c_str());
    if (*start == '\0') break;
    MenuLine line = parseLine(record, start);
    if (line.caption.empty()) continue;
    if (!line.indented) {
      if (bar != 0) appendBarItem(record, bar, &pending);
      else bar = CreateMenu();
      if (bar == 0) return 0;
      pending.active = true;
      pending.line = line;
      pending.popup = 0;
      cascadeShift = 0;
      ordinarySeen = false;
      continue;
    }
    if (bar == 0) return 0;  // an indented line before any bar line: no menu
    if (pending.popup == 0) pending.popup = CreatePopupMenu();
    if (line.caption == "_") {
      AppendMenu(pending.popup, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    bool cascade = startsCascade(line.caption.c_str()) && ordinarySeen;
    if (cascade) --cascadeShift;
    if (!cascade) ordinarySeen = true;
    if (line.named && !cascade) {
      recordPlace(record, menuItemIndexByName(record, line.name), pending.popup,
                  GetMenuItemCount(pending.popup) + cascadeShift);
    }
    AppendMenu(pending.popup, MF_STRING, line.id, line.caption.c_str());
  }
  if (bar == 0) return 0;
  appendBarItem(record, bar, &pending);
  MAKECASCADES(bar, window);
  return bar;
}

int MAKECASCADES(HMENU menu, HWND window) {
  int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    HMENU popup = GetSubMenu(menu, i);
    if (popup != 0) MAKECASCADE(popup, window);
  }
  return count;
}

void MAKECASCADE(HMENU popup, HWND window) {
  HGLOBAL record = formOfWindow(window);
  HMENU cascade = 0;
  std::string lastOrdinary;
  for (int i = 0; i < GetMenuItemCount(popup);) {
    char text[kItemTextSize] = {};
    GetMenuString(popup, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    if (startsCascade(text) && !lastOrdinary.empty() && i > 0) {
      const char* rest = text + 2;
      while (*rest == ' ') ++rest;
      if (cascade == 0) {
        cascade = CreatePopupMenu();
        ModifyMenu(popup, static_cast<UINT>(i - 1), MF_BYPOSITION | MF_POPUP, cascade, lastOrdinary.c_str());
      }
      if (std::strcmp(rest, "_") == 0) {
        AppendMenu(cascade, MF_SEPARATOR, 0, nullptr);
      } else {
        UINT id = GetMenuItemID(popup, i);
        int object = record != 0 ? menuItemIndexById(record, static_cast<WORD>(id)) : -1;
        if (object >= 0) recordPlace(record, object, cascade, GetMenuItemCount(cascade));
        AppendMenu(cascade, MF_STRING, id, rest);
      }
      DeleteMenu(popup, static_cast<UINT>(i), MF_BYPOSITION);
      continue;
    }
    if (text[0] != '\0') {
      cascade = 0;
      lastOrdinary = text;
    }
    ++i;
  }
}

void REPLACEFORMMENU(HWND window, HMENU menu) {
  HMENU old = GetMenu(window);
  SetMenu(window, menu);
  if (old != 0 && old != menu) DestroyMenu(old);
  DrawMenuBar(window);
}
