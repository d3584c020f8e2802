// A line edit text model driven by a keystroke text, as the control window would drive it: plain
// characters are typed; {BS} {DEL} {INS} {HOME} {END} {LEFT} {RIGHT} are keys, with "S-" for Shift;
// {FOCUS} and {BLUR} gain and lose the focus; {CHECKON} and {CHECKOFF} switch field checking.
#pragma once

#include <string>

#include "forms/objects/line_edit_model.h"

namespace plt::forms::testing {

struct ModelHarness {
  LineEditRecord record;
  LineEditModes modes;

  ModelHarness(DWORD flags, const char* templateText, int width, int decimals) {
    record.flags = flags;
    record.maxLength = static_cast<int16_t>(width);
    record.decimals = static_cast<int16_t>(decimals);
    DWORD type = inputType(flags);
    record.special = type == kInputDecimal ? '.' : type == kInputDate ? '/' : ' ';
    if (type == kInputTemplate) compileTemplate(record, templateText);
    record.lastVisible = kLineEditMaxLength;  // everything is in view
    initialText(record, modes);
  }

  // Runs the keystrokes; answers the number of beeps.
  int run(const std::string& keys) {
    int beeps = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
      if (keys[i] != '{') {
        beeps += LINEDITTYPECHAR(record, modes, keys[i]).beep;
        continue;
      }
      size_t close = keys.find('}', i);
      std::string token = keys.substr(i + 1, close - i - 1);
      i = close;
      bool shift = token.rfind("S-", 0) == 0;
      if (shift) token = token.substr(2);
      if (token == "FOCUS") lineEditGainFocus(record, modes);
      else if (token == "BLUR") lineEditLoseFocusText(record, modes);
      else if (token == "CHECKON") lineEditSetCheckText(record, modes, TRUE);
      else if (token == "CHECKOFF") lineEditSetCheckText(record, modes, FALSE);
      else beeps += LINEDITKEYDOWN(record, modes, keyOf(token), shift, false).edit.beep;
    }
    return beeps;
  }

  std::string selection() const {
    if (!record.selActive) return "-";
    return std::to_string(record.selStart) + "," + std::to_string(record.selEnd);
  }

  static WORD keyOf(const std::string& token) {
    if (token == "BS") return kKeyBack;
    if (token == "DEL") return kKeyDelete;
    if (token == "INS") return kKeyInsert;
    if (token == "HOME") return kKeyHome;
    if (token == "END") return kKeyEnd;
    if (token == "LEFT") return kKeyLeft;
    if (token == "RIGHT") return kKeyRight;
    return 0;
  }
};

}  // namespace plt::forms::testing
