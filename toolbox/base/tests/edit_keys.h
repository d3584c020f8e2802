// Keystroke scripts for the edit tests: plain characters are typed; {NAME} presses a key, and
// {S+NAME} / {C+NAME} press it with Shift or Ctrl held.
#pragma once

#include <string>

#include "user.h"
#include "user/testapi.h"

namespace edit_test {

// play() walks through a script one character or one brace group at a time and uses keyNamed() to
// turn a group's name into a virtual key. It pumps messages until idle after each step, so a key
// is handled before the next is sent.
inline int keyNamed(const std::string& name) {
  static const struct {
    const char* name;
    int vk;
  } kKeys[] = {{"INS", VK_INSERT}, {"DEL", VK_DELETE}, {"BS", VK_BACK}, {"HOME", VK_HOME}, {"END", VK_END},
               {"LEFT", VK_LEFT},  {"RIGHT", VK_RIGHT}, {"UP", VK_UP},   {"DOWN", VK_DOWN}, {"F2", VK_F2},
               {"F3", VK_F3},      {"F4", VK_F4},       {"X", 'X'},      {"C", 'C'},        {"V", 'V'}};
  for (const auto& k : kKeys)
    if (name == k.name) return k.vk;
  // A name outside the table gives 0, which is then sent as the key code.
  return 0;
}

inline void play(const std::string& script) {
  for (size_t i = 0; i < script.size(); ++i) {
    if (script[i] != '{') {
      PltTestType(std::string(1, script[i]).c_str());
      PltPumpUntilIdle();
      continue;
    }
    // Each opening brace needs its closing one, because the position found becomes the new loop
    // position.
    size_t end = script.find('}', i);
    std::string name = script.substr(i + 1, end - i - 1);
    i = end;
    int modifier = 0;
    // "S+RIGHT" becomes Shift with the name "RIGHT". A letter other than S before the plus means
    // Ctrl.
    if (name.size() > 2 && name[1] == '+') {
      modifier = name[0] == 'S' ? VK_SHIFT : VK_CONTROL;
      name = name.substr(2);
    }
    if (modifier != 0) PltTestKey(modifier, TRUE);
    PltTestKey(keyNamed(name), TRUE);
    PltTestKey(keyNamed(name), FALSE);
    if (modifier != 0) PltTestKey(modifier, FALSE);
    PltPumpUntilIdle();
  }
}

}  // namespace edit_test
