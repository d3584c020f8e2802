// The menu records behind HMENU handles.
#pragma once

#include <string>
#include <vector>

#include "win16.h"

namespace menu {

struct Item {
  UINT flags = 0;      // MF_ state and kind bits
  UINT id = 0;         // command id (not for popups)
  HMENU popup = 0;
  std::string text;    // "&File\tCtrl+F": mnemonic after &, accelerator text after a tab
  HBITMAP bitmap = 0;  // MF_BITMAP
  DWORD data = 0;      // MF_OWNERDRAW
};

struct Menu {
  std::vector<Item> items;
  bool isPopup = false;
};

Menu* Find(HMENU menu);
// The item by id (searching popups too, answering the menu that holds it) or by position.
Item* locate(HMENU menu, UINT item, UINT flags, HMENU* holder = nullptr);
char mnemonicOf(const Item& item);

}  // namespace menu
