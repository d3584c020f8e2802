// GetCurText$ and GetText$ on input boxes: the LINEDIT's text from the column on, and with row -2
// the text without the template's literals and trailing blanks. Without a window, line 1 of the
// object's data text. Other kinds are left to the other object text workers.
#include <cstring>
#include <string>

#include "forms/line_edit.h"
#include "model/form_record.h"
#include "model/object_commands.h"
#include "script/builtin_call.h"
#include "win16.h"

namespace plt::script {
namespace {

constexpr int32_t kRawTextRow = -2;

// Line 1 of the data text.
std::string firstDataLine(HGLOBAL data) {
  std::string text = textOfBlock(data);
  size_t end = text.find_first_of("\r\n");
  return end == std::string::npos ? text : text.substr(0, end);
}

void inputBoxText(HWND formWindow, int index, int32_t row, int32_t column, char* out) {
  HWND window;
  HGLOBAL data;
  {
    FormView form(formOfWindow(formWindow));
    window = form.object(index).window();
    data = form.object(index).data();
  }
  char text[kLineEditTextSize] = {};
  if (window != 0 && row == kRawTextRow) {
    LINEDITGETRAWTEXT(window, out, kLineEditTextSize);
    return;
  }
  if (row == -1) column = 1;
  if (window != 0) {
    GetWindowText(window, text, sizeof text);
  } else {
    lstrcpyn(text, firstDataLine(data).c_str(), sizeof text);
  }
  int length = static_cast<int>(std::strlen(text));
  out[0] = '\0';
  if (column >= 1 && column <= length) lstrcpyn(out, text + column - 1, kLineEditTextSize);
}

}  // namespace

bool runInputBoxTextBuiltin(BuiltinCall& call) {
  if (call.code != kBiGetCurText && call.code != kBiGetText) return false;
  WORD kind = 0;
  int16_t index = _FINDOBJECT(call.context.formWindow, call[0].text, &kind, nullptr);
  if (index < 0 || kind != kKindInputBox) return false;
  bool current = call.code == kBiGetCurText;
  inputBoxText(call.context.formWindow, index, current ? -1 : call[1].number, current ? -1 : call[2].number,
               call.result.text);
  return true;
}

}  // namespace plt::script
