// Drives the line edit's text model with a field made from the first bytes (input type and case,
// width, decimals, template text) and a key sequence from the rest: every byte from 0x20 up is
// typed, lower bytes are keys, selections, pastes and focus changes. After every step the text
// must stay inside its buffer and the caret and selection inside the text.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "forms/objects/line_edit_model.h"
#include "win16.h"

using namespace plt::forms;

namespace {

using namespace plt;

void checkInvariants(const LineEditRecord& r) {
  if (r.length < 0 || r.length > kLineEditMaxLength) std::abort();
  if (std::strlen(r.text) != static_cast<size_t>(r.length)) std::abort();
  if (r.caret < 0 || r.caret > r.length) std::abort();
  if (r.selActive && (r.selStart < 0 || r.selStart >= r.selEnd || r.selEnd > r.length)) std::abort();
}

const WORD kKeys[] = {kKeyBack, kKeyDelete, kKeyInsert, kKeyHome, kKeyEnd, kKeyLeft, kKeyRight, kKeyF1};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  LineEditRecord r;
  LineEditModes modes;
  uint8_t type = data[0] % 9;
  r.flags = (type == 0 ? 0 : 1u << (type - 1)) | ((data[0] >> 4) & 3u) << 8;
  r.maxLength = static_cast<int16_t>(static_cast<int8_t>(data[1]) * 3);
  r.decimals = static_cast<int16_t>(data[2] % 40);
  DWORD kind = inputType(r.flags);
  r.special = kind == kInputDecimal ? '.' : kind == kInputDate ? '/' : ' ';
  size_t templateLength = data[3] % 40;
  size_t at = 4;
  char templateText[48] = {};
  for (size_t i = 0; i < templateLength && at < size; ++i) templateText[i] = static_cast<char>(data[at++] | 1);
  compileTemplate(r, templateText);
  r.lastVisible = static_cast<int16_t>(data[2]);
  modes.running = (data[1] & 1) != 0;
  initialText(r, modes);
  checkInvariants(r);
  char buffer[300];
  for (; at < size; ++at) {
    uint8_t b = data[at];
    if (b >= 0x20) {
      LINEDITTYPECHAR(r, modes, static_cast<char>(b));
    } else if (b < 16) {
      LINEDITKEYDOWN(r, modes, kKeys[b % 8], b >= 8, false);
    } else {
      int argument = at + 1 < size ? data[at + 1] : 0;
      switch (b) {
        case 16: lineEditGainFocus(r, modes); break;
        case 17: lineEditLoseFocusText(r, modes); break;
        case 18: LINEDITSETSEL(r, argument % 64, argument / 4); break;
        case 19: lineEditSelectWord(r); break;
        case 20: lineEditMouseAt(r, argument % 40, (argument & 1) != 0); break;
        case 21: lineEditSetCheckText(r, modes, argument & 1); break;
        case 22: {
          size_t n = size - at - 1 < 200 ? size - at - 1 : 200;
          std::memcpy(buffer, data + at + 1, n);
          buffer[n] = '\0';
          lineEditReplaceSelection(r, modes, buffer);
          break;
        }
        case 23: lineEditSetText(r, modes, reinterpret_cast<const char*>(templateText)); break;
        case 24: lineEditGetText(r, modes, buffer, argument % 64); break;
        case 25: lineEditRawText(r, buffer, argument % 64); break;
        case 26: LINEDITSETCARET(r, argument - 20); break;
        default: LINEDITMOVECARET(r, (argument & 1) ? 1 : -1); break;
      }
    }
    checkInvariants(r);
  }
  return 0;
}
