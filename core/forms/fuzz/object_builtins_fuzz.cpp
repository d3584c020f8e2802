// Feeds random calls of the object built-ins, with random arguments, to the built-in dispatcher
// on a form that holds an object of every kind with its window: each call is a byte choosing the
// built-in, then for each of its arguments a byte choosing an object name (or a text made of the
// next bytes) or two bytes of a number. Every call must leave exactly one result on the stack.
// Messages to windows are left out: their parameters are addresses the sender vouches for.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "forms/objects/object_windows.h"
#include "plt_script_api.h"
#include "model/add_objects.h"
#include "model/form_record.h"
#include "model/object_data.h"
#include "model/table_cells.h"
#include "model/task_state.h"
#include "script/builtin_dispatch.h"
#include "script/builtins.h"
#include "win16.h"

namespace {

using namespace plt;
using namespace plt::script;

const char* const kNames[] = {"Box", "Line", "Edit", "Input", "Button", "List", "Combo", "Scroll",
                              "Options", "Table", "Field", "Panel", "Group", "Menu", "", "Nothing"};

const WORD kCodes[] = {
    kBiGetCurText, kBiGetText, kBiButtonCheck, kBiSetCurText, kBiSetText, kBiGetCurRow, kBiGetCurCol, kBiGetNbRow,
    kBiGetNbCol, kBiSetCurPos, kBiAddLine, kBiInsertLine, kBiDeleteLine, kBiSetColWidth, kBiGetColWidth,
    kBiSetRowHeight, kBiGetRowHeight, kBiScanRow, kBiScanCol, kBiIsHidden, kBiAddCol, kBiInsertCol, kBiDeleteCol,
    kBiSetBkColor, kBiSetTxtColor, kBiSetTxtAlign, kBiObjSetPos, kBiObjGetPos, kBiObjSetSize, kBiObjGetSize,
    kBiSetSeparator, kBiQuoteStr, kBiWinGetHandle, kBiHasFocus, kBiEditSetSel, kBiEditReplaceSel, kBiEnableInput,
    kBiDisableInput, kBiListSelect, kBiListDeselect, kBiListItemSelected, kBiListSelectedCount, kBiObjSetDataText,
    kBiObjGetDataTextLen, kBiObjGetProp, kBiObjSetProp, kBiObjGetPropString, kBiObjSetPropString, kBiScrollSetRange,
    kBiScrollGetRange, kBiMenuCreateBarItem, kBiMenuCreateItem, kBiMenuDelete, kBiMenuCopy,
    kBiUserMessageDecode, kBiClipCopy, kBiClipPaste,
};

HWND makeForm() {
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  wc.cbWndExtra = 6;
  wc.lpszClassName = "PltBuiltinFuzzForm";
  RegisterClass(&wc);
  task().run.runMode = 1;
  task().run.editMode = 0;
  HWND window = CreateWindow("PltBuiltinFuzzForm", "Form", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, 0, 0, 0, nullptr);
  HGLOBAL record = PLINITPLTSTRUCT();
  const WORD kinds[] = {kKindRectangle, kKindLine, kKindEditBox, kKindInputBox, kKindButton, kKindListBox,
                        kKindComboBox, kKindScrollBar, kKindOptionList, kKindTable, kKindDataField, kKindPanel,
                        kKindGroup, kKindMenuItem};
  for (size_t i = 0; i < std::size(kinds); ++i) {
    int16_t index = -1;
    auto y = static_cast<int16_t>(10 + 20 * i);
    ADDNAMEDOBJECT(&record, kinds[i], kNames[i], POINT{10, y}, POINT{150, static_cast<int16_t>(y + 18)}, 0, &index);
    if (index >= 0 && kinds[i] != kKindTable && kinds[i] != kKindGroup) {
      FormView form(record);
      form.object(index).setData(NEWTEXTHANDLE("one\r\ntwo\tthree\r\n"));
      form.object(index).setDataFormat(kDataText);
    }
    if (index >= 0 && kinds[i] == kKindTable) {
      _SETTABLECONTAINS(record, index, NEWTEXTHANDLE("a\tb\r\nc\td\r\n"), kTableTakeText);
    }
  }
  SetWindowWord(window, kFormWindowWordRecord, record);
  SetWindowWord(window, kFormWindowWordCurrent, static_cast<WORD>(-1));
  CREATEOBJECTWINDOWS(window, record);
  return window;
}

class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool more() const { return at_ < size_; }
  uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  int32_t number() {
    // The low byte first, in a statement of its own: the operands of | are evaluated in an order
    // that differs between compilers, and the replay must make the calls the fuzzer made.
    int low = byte();
    return static_cast<int16_t>(low | (byte() << 8));
  }
  std::string text() {
    uint8_t choice = byte();
    if (choice < 0xF0) return kNames[choice % std::size(kNames)];
    std::string out;
    for (size_t n = byte() % 300; n > 0 && more(); --n) out += static_cast<char>(byte() | 1);
    return out;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TaskScope scope;
  static HWND form = makeForm();
  static std::vector<uint8_t> stackBytes(kValueStackSize);
  Input input(data, size);
  for (int calls = 0; input.more() && calls < 64; ++calls) {
    WORD code = kCodes[input.byte() % std::size(kCodes)];
    ValueStack stack(stackBytes.data(), 0, 0);
    for (const char* letter = builtinFunction(code)->arguments; *letter != '\0'; ++letter) {
      if (*letter == 'S') {
        stack.pushText(input.text().c_str());
      } else {
        stack.pushLong(input.number());
      }
    }
    int32_t pc = 0;
    VariableBlock variables;
    BuiltinContext context{form, 0, stack, pc, variables};
    CALLBUILTIN(context, code);
    if (stack.count() != 1) std::abort();
  }
  return 0;
}
