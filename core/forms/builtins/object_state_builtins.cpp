// The state and appearance of objects and of the form: ButtonCheck, IsHidden, EnableInput,
// DisableInput, SetBKColor, SetTXTColor, SetTXTAlign, SetSeparator$, QuoteStr$, WinGetHandle,
// ActivateObject, HasFocus$, SetKeybEvent, UserMessageDecode, ClipCopy and ClipPaste.
#include <cstdlib>
#include <cstring>
#include <string>

#include "forms/builtins/actions_executor.h"
#include "forms/objects/line_edit_view.h"
#include "forms/builtins/object_builtin_support.h"
#include "forms/builtins/object_builtins.h"
#include "forms/window/subclass_proc.h"
#include "kernel/locked_block.h"
#include "model/le_bytes.h"
#include "model/object_clipboard.h"
#include "model/object_commands.h"
#include "model/object_data.h"
#include "model/object_properties.h"
#include "model/property_blocks.h"
#include "model/running_form_class.h"
#include "model/task_state.h"
#include "plreport.h"
#include "script/builtin_call.h"
#include "script/memory_blocks.h"

namespace plt::forms {

namespace {

using namespace script;

// Three 2-byte words and one 4-byte long, packed without padding; the record is therefore a byte
// array and not a struct.
constexpr size_t kUserMessageRecordSize = 10;
// Carries a posted object event: the object's index in wParam and the event in lParam.
constexpr UINT kRunningFormEvent = WM_USER + 10;

// The answer 0 can mean an invalid form or a previous background of black.
COLORREF setFormBackground(HWND formWindow, COLORREF color) {
  COLORREF old;
  {
    FormView form(formOfWindow(formWindow));
    if (!form.valid()) return 0;
    old = form.backColor();
    form.setBackColor(color);
  }
  InvalidateRect(formWindow, nullptr, TRUE);
  return old;
}

// An input box: its line edit's background with a window, else its stored fill colour.
COLORREF setInputBoxBackground(const ObjectRef& object, COLORREF color) {
  // With a window only the line edit's record changes; the stored fill colour is left as it was.
  if (object.window != 0) {
    COLORREF old;
    {
      // The inner block releases the record before the repaint is requested.
      lineedit::RecordLock r(object.window);
      if (!r) return 0;
      old = r->backColor;
      r->backColor = color;
    }
    InvalidateRect(object.window, nullptr, TRUE);
    return old;
  }
  if (object.props == 0) return 0;
  platform::LockedBlock<> p(object.props);
  if (!p) return 0;
  COLORREF old = getU32(p.get(), style::kFillColor);
  putU32(p.get(), style::kFillColor, color);
  // Without a window, setting the colour already stored answers 0 and not that colour, unlike the
  // branch for an input box with a window.
  return old == color ? 0 : old;
}

// The kinds whose input can be switched: the windowed ones but list boxes, and data fields.
bool takesInput(WORD kind) { return (hasRunTimeWindow(kind) && kind != kKindListBox) || kind == kKindDataField; }

// The meaning of the result depends on the kind. Tables, spreadsheets and data fields answer 0
// even though their flag was switched.
int32_t switchInput(const ObjectRef& object, bool enable) {
  switch (object.kind) {
    case kKindEditBox: {
      if (object.window == 0) return 0;
      LRESULT answer = SendMessage(object.window, EM_SETREADONLY, enable ? FALSE : TRUE, 0);
      // EM_SETREADONLY answers nonzero on success. Enabling passes that on, while disabling turns
      // it round: 0 when it worked and 1 when it failed.
      return enable ? static_cast<int32_t>(answer) : (answer != 0 ? 0 : 1);
    }
    case kKindTable:
    // This flag permits editing, so it takes `enable` as it is; kObjectInputDisabled below takes
    // the opposite.
    case kKindSpreadsheet: setObjectFlag(object, kObjectCellEdit, enable); return 0;
    case kKindDataField: {
      setObjectFlag(object, kObjectInputDisabled, !enable);
      HWND focus = GetFocus();
      // The flag alone would not stop typing in a field that already has the focus, so the focused
      // control is made read-only at once when its id is the field's.
      if (!enable && focus != 0 && GetDlgCtrlID(focus) == object.id) SendMessage(focus, EM_SETREADONLY, TRUE, 0);
      return 0;
    }
    // An input box records the state in its slot and then has its window switched like the default
    // kinds.
    case kKindInputBox: setObjectFlag(object, kObjectInputDisabled, !enable); [[fallthrough]];
    default:
      // EnableWindow answers whether the window was disabled before the call, so the result is the
      // former state and not a sign of success.
      return object.window != 0 ? EnableWindow(object.window, enable ? TRUE : FALSE) : 0;
  }
}

// The next decimal number of the text from `at` up to a TAB; false when the part is empty.
bool nextPart(const char*& at, long* value) {
  const char* end = std::strchr(at, '\t');
  std::string part = end != nullptr ? std::string(at, end) : std::string(at);
  // The position moves on even when the part is empty. After the last part it rests on the closing
  // NUL, so a further call finds an empty part and returns false. For "12", TAB, "7" the calls
  // give 12, then 7, then false.
  at = end != nullptr ? end + 1 : at + part.size();
  if (part.empty()) return false;
  *value = std::strtol(part.c_str(), nullptr, 10);
  return true;
}

}  // namespace

int32_t GETBUTTONCHECK(HWND formWindow, LPCSTR object) {
  ObjectRef found = findObjectRef(formWindow, object);
  if (!found) return 0;
  if ((found.kind == kKindButton || found.kind == kKindCustomControl) && found.window != 0) {
    // The control's check state is passed on unchanged, so a three-state button can answer 2.
    return static_cast<int32_t>(SendMessage(found.window, BM_GETCHECK, 0, 0));
  }
  HMENU menu = GetMenu(formWindow);
  if (found.kind == kKindMenuItem && found.id >= 1 && menu != 0) {
    UINT state = GetMenuState(menu, found.id, MF_BYCOMMAND);
    // GetMenuState answers -1 for an id the menu lacks. That value has all bits set, so without
    // the first test a missing item would read as checked.
    return state != static_cast<UINT>(-1) && (state & MF_CHECKED) != 0 ? 1 : 0;
  }
  return 0;
}

int32_t objectBuiltinIsHidden(HWND formWindow, LPCSTR object) {
  ObjectRef found = findObjectRef(formWindow, object);
  return found && found.hidden() ? 1 : 0;
}

int32_t objectBuiltinInput(HWND formWindow, LPCSTR object, bool enable) {
  ObjectRef found = findObjectRef(formWindow, object);
  return found && takesInput(found.kind) ? switchInput(found, enable) : 0;
}

COLORREF objectBuiltinSetBackColor(HWND formWindow, LPCSTR object, COLORREF color) {
  ObjectRef found = findObjectRef(formWindow, object);
  // The lookup comes first, and the form is coloured only when it fails for a name that names no
  // object. A name that is given but not found answers 0 and changes nothing.
  if (!found) return namesNoObject(object) ? setFormBackground(formWindow, color) : 0;
  switch (found.kind) {
    case kKindInputBox: return setInputBoxBackground(found, color);
    case kKindPanel: return 0;
    case kKindMenuItem:
      // A menu item has no background of its own here; the one named "Main", in any case, stands
      // for the form.
      return lstrcmpi(objectName(formWindow, found.index).c_str(), "Main") == 0 ? setFormBackground(formWindow, color) : 0;
    default: return SETOBJECTFILLCOLORWINDOW(formWindow, found.index, color);
  }
}

COLORREF objectBuiltinSetTextColor(HWND formWindow, LPCSTR object, COLORREF color) {
  ObjectRef found = findObjectRef(formWindow, object);
  if (!found || found.kind == kKindPanel || found.kind == kKindMenuItem) return 0;
  return SETOBJECTTEXTCOLORPLAIN(formWindow, found.index, color);
}

int32_t objectBuiltinSetTextAlign(HWND formWindow, LPCSTR object, WORD alignment) {
  ObjectRef found = findObjectRef(formWindow, object);
  if (!found || found.kind == kKindPanel || found.kind == kKindMenuItem) return 0;
  return SETOBJECTALIGNMENT(formWindow, found.index, alignment);
}

void objectBuiltinSetFieldSeparator(LPCSTR separator, char* out) {
  // The old separator must be copied out before it is replaced below.
  out[0] = task().fieldSeparator;
  out[1] = '\0';
  // A null or empty text makes the separator NUL, and the text returned by the next call is then
  // empty.
  task().fieldSeparator = separator != nullptr ? separator[0] : '\0';
  RP_SETENVIRONMENT(task().fieldSeparator);
}

void objectBuiltinQuoteText(LPCSTR text, LPCSTR quote, char* out) {
  out[0] = '\0';
  if (quote == nullptr || quote[0] == '\0') return;
  const char q = quote[0];
  // Room is kept for the closing quote, and a cut never falls inside a pair of quotes: the text
  // between the quotes always reads as one literal.
  const size_t limit = kObjectTextSize - 2;
  // The opening quote counts towards the limit of 254, which leaves one place for the closing
  // quote within the 255 characters of a result.
  std::string result(1, q);
  for (const char* p = text; *p != '\0' && result.size() < limit; ++p) {
    if (*p != q) {
      result += *p;
      continue;
    }
    // A doubled quote needs two places. At 253 characters it would reach 255, so the text ends
    // there and is closed at 254.
    if (result.size() + 2 > limit) break;
    // Skipping the second quote of a pair keeps it from being doubled again. Three quotes in a row
    // become four: the first two stay a pair and the third is doubled.
    if (p[1] == q) ++p;  // a pair already doubled stays one pair
    result.append(2, q);
  }
  result += q;
  putResultText(out, result);
}

HWND objectBuiltinWindowHandle(HWND formWindow, LPCSTR object) {
  // A name that names no object stands for the form, and this is decided before any lookup. For a
  // named object the answer can still be 0 when it has no window.
  if (namesNoObject(object)) return formWindow;
  ObjectRef found = findObjectRef(formWindow, object);
  return found ? found.window : 0;
}

int32_t ACTIVATEOBJECT(HWND window, LPCSTR object, WORD event, bool post) {
  // The window is a number supplied by the script, so it must prove to be a running form before
  // its objects are searched.
  if (!isRunningFormWindow(window)) return 0;
  ObjectRef found = findObjectRef(window, object);
  if (!found) return 0;
  if (post) {
    // Posting returns before the event runs, and the message holds the object's index as of now,
    // not its name. The other branch runs the action within this call. Either way 1 means only
    // that the object was found.
    PostMessage(window, kRunningFormEvent, static_cast<WPARAM>(found.index), event);
  } else {
    RUNOBJECTACTION(window, found.index, event);
  }
  return 1;
}

void objectBuiltinFocusedName(HWND formWindow, char* out) {
  out[0] = '\0';
  HWND focus = GetFocus();
  // IsChild accepts descendants at any depth, so a focus inside one of the form's controls passes,
  // while a focus in another window leaves the name empty.
  if (focus == 0 || !IsChild(formWindow, focus)) return;
  // The focus can lie in a window inside the object's control, such as the edit part of a combo
  // box, so the parent is compared too.
  HWND parent = GetParent(focus);
  auto focusId = static_cast<WORD>(GetDlgCtrlID(focus));
  FormView form(formOfWindow(formWindow));
  for (int i = 0; i < form.count(); ++i) {
    ObjectSlot object = form.object(i);
    bool match = object.window() != 0 && (object.window() == focus || object.window() == parent);
    // A data field is recognised by the control id of the focused window, not by a window in its
    // slot. The first slot that matches gives the name.
    if (match || (object.kind() == kKindDataField && object.id() == focusId)) {
      lstrcpyn(out, FARTEXT(object.name()), kObjectTextSize);
      return;
    }
  }
}

WORD objectBuiltinSetKeyboardEvents(WORD on) {
  // The switch is not kept per form: no form window is passed, so a change holds for whatever else
  // reads objectControls().
  WORD old = objectControls().reportKeys ? 1 : 0;
  objectControls().reportKeys = on != 0;
  return old;
}

int32_t objectBuiltinDecodeUserMessage(LPCSTR text, uint8_t* record) {
  if (record == nullptr) return 0;
  // Clearing the record first means that a text with too few parts leaves zeros in the fields not
  // reached.
  std::memset(record, 0, kUserMessageRecordSize);
  const char* at = text;
  long value = 0;
  for (size_t part = 0; part < 3; ++part) {
    if (!nextPart(at, &value)) return 0;
    // Each word keeps the low 16 bits of its number, so 65537 is stored as 1.
    putU16(record, part * 2, static_cast<WORD>(value));
  }
  if (!nextPart(at, &value)) return 0;
  // The long follows the three words directly, at offset 6. The parts 1, 2, 3 and 70000 fill bytes
  // 0-1, 2-3, 4-5 and 6-9.
  putU32(record, 6, static_cast<DWORD>(value));
  return 1;
}

// The object's data through the clipboard in its own format; menu items give 0.
int32_t objectBuiltinClipCopy(HWND formWindow, LPCSTR object) {
  ObjectRef found = findObjectRef(formWindow, object);
  if (!found || found.kind == kKindMenuItem) return 0;
  return COPYOBJECTTOCLIPBOARD(formWindow, found.index);
}

int32_t CLIPPASTEOBJECT(HWND formWindow, LPCSTR object) {
  ObjectRef found = findObjectRef(formWindow, object);
  if (!found || found.kind == kKindMenuItem) return 0;
  return PASTEINTOOBJECT(formWindow, formOfWindow(formWindow), found.index);
}

namespace {

bool runObjectStateBuiltin(BuiltinCall& call) {
  HWND form = call.context.formWindow;
  const BuiltinCall& a = call;
  int32_t& r = call.result.number;
  switch (call.code) {
    case kBiButtonCheck: r = GETBUTTONCHECK(form, a[0].text); return true;
    case kBiIsHidden: r = objectBuiltinIsHidden(form, a[0].text); return true;
    case kBiClipCopy: r = objectBuiltinClipCopy(form, a[0].text); return true;
    case kBiClipPaste: r = CLIPPASTEOBJECT(form, a[0].text); return true;
    case kBiSetBkColor: r = static_cast<int32_t>(objectBuiltinSetBackColor(form, a[0].text, static_cast<COLORREF>(a[1].number))); return true;
    case kBiSetTxtColor: r = static_cast<int32_t>(objectBuiltinSetTextColor(form, a[0].text, static_cast<COLORREF>(a[1].number))); return true;
    case kBiSetTxtAlign: r = objectBuiltinSetTextAlign(form, a[0].text, static_cast<WORD>(a[1].number)); return true;
    // Built-ins with a text result write it straight into the call's result area and leave the
    // number untouched.
    case kBiSetSeparator: objectBuiltinSetFieldSeparator(a[0].text, call.result.text); return true;
    case kBiQuoteStr: objectBuiltinQuoteText(a[0].text, a[1].text, call.result.text); return true;
    case kBiWinGetHandle: r = objectBuiltinWindowHandle(form, a[0].text); return true;
    case kBiActivateObject:
      // The first argument is the window to act on, so a script can activate an object of a form
      // other than its own.
      r = ACTIVATEOBJECT(static_cast<HWND>(a[0].number), a[1].text, static_cast<WORD>(a[2].number), a[3].number != 0);
      return true;
    case kBiHasFocus: objectBuiltinFocusedName(form, call.result.text); return true;
    case kBiSetKeybEvent: r = objectBuiltinSetKeyboardEvents(static_cast<WORD>(a[0].number != 0)); return true;
    case kBiEnableInput: r = objectBuiltinInput(form, a[0].text, true); return true;
    case kBiDisableInput: r = objectBuiltinInput(form, a[0].text, false); return true;
    case kBiUserMessageDecode: {
      // Without a target address nothing is decoded and the result number stays as it was.
      if (a[1].number == 0) return true;
      uint8_t record[kUserMessageRecordSize];
      r = objectBuiltinDecodeUserMessage(a[0].text, record);
      // The bytes are written even when decoding failed; as the record was cleared first, the
      // script's memory receives defined values.
      writeFarBytes(a[1].number, record, sizeof record);
      return true;
    }
    default: return false;
  }
}

}  // namespace

// Registration happens as a side effect of initialising this constant, before any script can call
// these built-ins.
const bool kWorkerRegistered = registerBuiltinWorker(BuiltinFamily::kObjectState, runObjectStateBuiltin);

}  // namespace plt::forms
