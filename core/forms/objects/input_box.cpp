// The input box object: its LINEDIT from the property block (see input_box.h).
#include "forms/objects/input_box.h"

#include "forms/objects/line_edit.h"
#include "forms/window/subclass_proc.h"
#include "kernel/locked_block.h"
#include "model/form_record.h"
#include "model/object_commands.h"
#include "model/object_data.h"
#include "model/property_blocks.h"
#include "model/task_state.h"
#include "win16.h"

namespace plt::forms {
namespace {

// The character a field shows at its fixed places or for every typed one.
char specialCharacter(DWORD flags) {
  switch (inputType(flags)) {
    case kInputDecimal: case kInputFormatted: return '.';
    case kInputDate: {
      char separator = task().intl.dateSeparator();
      // A task without a date separator falls back to the slash.
      return separator != '\0' ? separator : '/';
    }
    case kInputPassword: return '#';
    default: return ' ';
  }
}

void copyText(char* out, size_t width, const uint8_t* p, size_t offset, size_t fieldWidth) {
  size_t n = 0;
  // Stops one short of both the output and the stored field, leaving room for the NUL even when
  // the stored text fills its field: "ABCD" in a field of 4 comes out as "ABC".
  while (n + 1 < width && n + 1 < fieldWidth && p[offset + n] != 0) {
    out[n] = static_cast<char>(p[offset + n]);
    ++n;
  }
  out[n] = '\0';
}

// The creation block from the object's InputBoxProps.
bool fillCreateBlock(HGLOBAL props, LineEditCreateBlock* block) {
  platform::LockedBlock<const uint8_t> locked(props);
  const uint8_t* p = locked.get();
  if (p == nullptr) return false;
  // Offsets up to kSize are read below, so a shorter block fills nothing and the creator gives up
  // before any window exists.
  bool whole = GlobalSize(props) >= input_box::kSize;
  if (whole) {
    readLogFont(p + style::kFont, &block->font);
    WORD maxLength = getU16(p, input_box::kMaxLength);
    // Compared as an unsigned word before the cast: 0xFFFF becomes the maximum length, not -1.
    // Zero means no limit of its own and also takes the maximum.
    block->maxLength = static_cast<int16_t>(maxLength == 0 || maxLength > kLineEditMaxLength ? kLineEditMaxLength : maxLength);
    block->decimals = static_cast<int16_t>(getU16(p, input_box::kDecimals) & 0xFF);
    block->border = getU16(p, control::kBorder);
    block->flags = getU32(p, input_box::kInputFlags);
    block->special = specialCharacter(block->flags);
    block->backColor = getU32(p, style::kFillColor);
    block->textColor = getU32(p, style::kTextColor);
    copyText(block->templateText, sizeof block->templateText, p, input_box::kTemplate, input_box::kTemplateWidth);
    block->checkMode = getU16(p, input_box::kCheckMode);
    // The distance to the next field's offset serves as the width, so an unterminated argument
    // cannot run into the help text.
    copyText(block->checkArgument, sizeof block->checkArgument, p, input_box::kCheckArgument,
             input_box::kHelpText - input_box::kCheckArgument);
    copyText(block->help, sizeof block->help, p, input_box::kHelpText, input_box::kSize - input_box::kHelpText);
  }
  return whole;
}

}  // namespace
}  // namespace plt::forms

using namespace plt;
using namespace plt::forms;

HWND CREATEINPUTBOX(ObjectSlot object, HWND formWindow, int left, int top, int right, int bottom, WORD show) {
  HGLOBAL props = object.props();
  if (props == 0) return 0;
  LineEditCreateBlock block;
  block.id = object.id();
  // Coordinates are cut to 16 bits and must fit that range.
  block.rect = RECT{static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
                    static_cast<int16_t>(bottom)};
  block.visible = static_cast<int16_t>(show);
  if (!fillCreateBlock(props, &block)) return 0;
  HWND window = CREATELINEEDIT(formWindow, &block);
  if (window == 0) return 0;
  // Subclassed before the text is set, so that WM_SETTEXT already passes through NEWLINEPROC.
  subclassControl(window, kClassLineEdit, NEWLINEPROC);
  HGLOBAL data = object.data();
  if (data != 0) {
    // From here the control holds the text. The block is freed and the slot cleared together, or
    // the record would keep a handle to freed memory. When creation fails earlier, the object
    // still owns its data.
    SetWindowText(window, textOfBlock(data).c_str());
    GlobalFree(data);
    object.setData(0);
  }
  SendMessage(window, EM_LIMITTEXT, static_cast<WPARAM>(block.maxLength), 0);
  if ((object.flags() & kObjectInputDisabled) != 0) EnableWindow(window, FALSE);
  return window;
}

LRESULT NEWLINEPROC(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  PLT_ENTRY(0);
  // The class must be the one given to subclassControl in CREATEINPUTBOX; otherwise messages would
  // end in another class's procedure.
  return CONTROLSUBCLASSPROC(control, message, wParam, lParam, savedProcedure(kClassLineEdit));
}
