// The mnemonics of a menu and of every popup below it: within one menu no two items may underline
// the same letter (Alt and the letter must choose one item). Answers a line for each clash found,
// naming the menu and both items; empty when every menu is sound.
#pragma once

#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "win16.h"

namespace peltra_testing {

// The letter an item's text underlines ("&&" is a plain ampersand), 0 when none.
inline char menuMnemonic(const std::string& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
  }
  return 0;
}

inline void collectMnemonicClashes(HMENU menu, const std::string& path, std::vector<std::string>& clashes) {
  std::map<char, std::string> taken;
  int count = GetMenuItemCount(menu);
  for (int position = 0; position < count; ++position) {
    char text[128] = {};
    GetMenuString(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
    std::string item = text;
    if (char letter = menuMnemonic(item)) {
      auto [at, fresh] = taken.emplace(letter, item);
      if (!fresh) clashes.push_back(path + ": '" + at->second + "' and '" + item + "' both use " + letter);
    }
    if (HMENU popup = GetSubMenu(menu, position)) collectMnemonicClashes(popup, path + " > " + item, clashes);
  }
}

inline std::vector<std::string> mnemonicClashes(HMENU menu, const std::string& name) {
  std::vector<std::string> clashes;
  collectMnemonicClashes(menu, name, clashes);
  return clashes;
}

}  // namespace peltra_testing
