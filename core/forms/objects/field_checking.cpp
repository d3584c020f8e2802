// Field checking of running forms (see field_checking.h).
#include "forms/objects/field_checking.h"

#include <cstdint>
#include <cstdio>

#include "forms/window/form_hooks.h"
#include "forms/objects/line_edit.h"
#include "kernel/locked_block.h"
#include "model/far_heap.h"
#include "model/form_record.h"
#include "model/property_blocks.h"
#include "model/task_state.h"
#include "script/check_runs.h"
#include "script/shared_values.h"
#include "win16.h"

namespace plt::forms {
namespace {

// Runs a form's check procedures for its input boxes and data fields and turns their checking on
// or off. The entry points walk the object slots by index, and fieldAt copies what a check needs
// into a CheckedField, so no FormView opened here is still alive while a procedure runs.
// Controlled fields go through checkField to CHECKFIELD, which passes the verdict through the
// shared value "~~C_RET": set before the run, read after it. Evaluated fields only have their
// procedure run, with no verdict read.
constexpr WORD kControlled = 1;
constexpr WORD kEvaluated = 2;
constexpr int kShortNameLimit = 15;
constexpr int kLimitTextWidth = 100;

// A field of the form as checking sees it.
struct CheckedField {
  WORD kind = 0;
  WORD id = 0;
  HWND window = 0;
  char name[kMaxObjectName + 1] = {};
  WORD mode = 0;  // the mode that applies now: 1 controlled, 2 evaluated, 0 none
  bool inputBox = false;
  bool dataField = false;
};

// The input box's defined checking mode (0 when its flag 0x1000 is off) or the data field's
// checking word (0x4000 set when switched off).
WORD checkingModeOf(const ObjectSlot& object) {
  HGLOBAL props = object.props();
  platform::LockedBlock<const uint8_t> p(props);
  if (!p) return 0;
  // A block smaller than its kind's layout gives mode 0, so such a field is treated as unchecked
  // and nothing past its end is read.
  DWORD size = GlobalSize(props);
  if (object.kind() == kKindInputBox && size >= input_box::kSize) {
    if ((getU32(p.get(), input_box::kInputFlags) & kInputChecked) != 0) return getU16(p.get(), input_box::kCheckMode);
  } else if (object.kind() == kKindDataField && size >= data_field::kSize) {
    // The word goes back with bit 0x4000 still in it. A controlled field that is switched off
    // gives 0x4001, which equals neither kControlled nor kEvaluated, so the callers' comparisons
    // skip it.
    return getU16(p.get(), data_field::kCheckWord);
  }
  return 0;
}

// False for an unused slot and for other kinds; the field may then be partly filled and must not
// be used.
bool fieldAt(HGLOBAL record, int index, CheckedField* field) {
  FormView form(record);
  if (!form.inUse(index)) return false;
  ObjectSlot object = form.object(index);
  field->kind = object.kind();
  field->inputBox = field->kind == kKindInputBox;
  field->dataField = field->kind == kKindDataField;
  if (!field->inputBox && !field->dataField) return false;
  field->id = object.id();
  field->window = object.window();
  // The name is copied, cut to the buffer if need be, because the record's text is not held once
  // the view is gone.
  lstrcpyn(field->name, FARTEXT(object.name()), sizeof field->name);
  field->mode = checkingModeOf(object);
  return true;
}

// The null and id tests come first, since a tagged id is not an address that may be read.
bool namesAll(LPCSTR target) { return target != nullptr && !isObjectIdPointer(target) && target[0] == '\0'; }

bool targetNames(LPCSTR target, const CheckedField& field) {
  if (target == nullptr) return false;
  if (isObjectIdPointer(target)) return objectIdOf(target) == field.id;
  // Names match without regard to case. An empty text matches no single field here; callers that
  // mean every field ask namesAll.
  return target[0] != '\0' && lstrcmpi(target, field.name) == 0;
}

// Switches a data field's checking (bit 0x4000 of its checking word); 1 when it was on.
WORD switchDataField(HGLOBAL record, int index, WORD enable) {
  FormView form(record);
  HGLOBAL props = form.object(index).props();
  platform::LockedBlock<uint8_t> p(props);
  if (!p || GlobalSize(props) < data_field::kSize) return 0;
  WORD word = getU16(p.get(), data_field::kCheckWord);
  // Only bit 0x4000 changes, so the mode survives a switch off and on: 1 becomes 0x4001 and then 1
  // again.
  putU16(p.get(), data_field::kCheckWord, static_cast<WORD>(enable ? word & ~0x4000 : word | 0x4000));
  // A word of 0 has no mode to switch, so it answers 0 although its bit was clear.
  return (word & 0x4000) == 0 && word != 0 ? 1 : 0;
}

WORD checkField(HWND formWindow, const CheckedField& field) {
  // CHECKFIELD overwrites the name it is given, so it gets a scratch copy. Cutting it to 33
  // characters does no harm: a name that long is over the limit of 15 and the procedure is named
  // by id anyway.
  char name[kCheckProcedureWidth];
  lstrcpyn(name, field.name, sizeof name);
  return CHECKFIELD(formWindow, field.window, name, field.id);
}

void formatPair(char* buffer, size_t size, int which, const char* min, const char* max, bool text) {
  const char* quote = text ? "\"" : "";
  if (which == 0) {
    std::snprintf(buffer, size, "Min = %s%s%s", quote, min, quote);
  } else if (which == 1) {
    std::snprintf(buffer, size, "Max = %s%s%s", quote, max, quote);
  } else {
    std::snprintf(buffer, size, "Min = %s%s%s\r\nMax = %s%s%s", quote, min, quote, quote, max, quote);
  }
}

// WM_USER+10 with wParam -1 to a running form evaluates the fields up to the one lParam names.
const bool kEvaluationHookRegistered = [] {
  // Registration happens while static objects are initialized; the constant exists only to make
  // this call run.
  registerFormHook(FormHook::kEvaluateFields,
                   [](HWND formWindow, LPARAM target) { EVALUATEFIELDS(formWindow, reinterpret_cast<LPCSTR>(target)); });
  return true;
}();

}  // namespace

// `out` needs at least 18 bytes: the prefix, 15 characters and the NUL. Kind 1 with the name
// "Net.Total" gives "C_Net_Total"; a 16-character name with id 42 gives "C_00042".
void VALIDATIONPROCNAME(char* out, const char* fieldName, int kind, WORD id) {
  const char* prefix = kind == 1 ? "C_" : "E_";
  if (lstrlen(fieldName) > kShortNameLimit) {
    wsprintf(out, "%s%05d", prefix, static_cast<int>(id));
    return;
  }
  lstrcpy(out, prefix);
  lstrcat(out, fieldName);
  for (char* p = out; *p != '\0'; ++p) {
    if (*p == '.') *p = '_';
  }
}

}  // namespace plt::forms

using namespace plt;
using namespace plt::forms;

WORD FIELDCHECKONEXIT(HWND formWindow, HGLOBAL record, HWND control) {
  if (control == 0 || record == 0) return 1;
  int count;
  {
    FormView form(record);
    if (!form.valid()) return 1;
    count = form.count();
  }
  for (int i = 0; i < count; ++i) {
    CheckedField field;
    {
      // The first slot holding this window settles the answer, and the view closes before the
      // check runs.
      FormView form(record);
      if (form.object(i).window() != control) continue;
    }
    if (!fieldAt(record, i, &field) || field.mode != kControlled) return 1;
    // Switching an input box off at run time changes only its control, not the mode in the
    // object's block, so the control has to be asked too. A data field keeps its switch in the
    // mode word already tested.
    if (field.inputBox && LINEDITGETCHECK(control) == 0) return 1;
    return checkField(formWindow, field);
  }
  return 1;
}

WORD CHECKFIELD(HWND formWindow, HWND control, char* objectName, WORD id) {
  char procedure[kCheckProcedureWidth];
  VALIDATIONPROCNAME(procedure, objectName, 1, id);
  lstrcpyn(objectName, procedure, kCheckProcedureWidth);
  int index = OBJECTINDEXFROMID(formOfWindow(formWindow), id);
  // Set before the run, so a procedure that never touches the value passes and an earlier failure
  // does not carry over.
  script::setSharedNumber("~~C_RET", 1.0);
  RUNCHECKPROC(formWindow, static_cast<int16_t>(index), objectName);
  double verdict = 1.0;
  script::getSharedNumber("~~C_RET", &verdict);
  if (verdict != 0.0) return 1;
  MessageBeep(0);
  char message[256];
  FORMATLIMITS(message, sizeof message);
  MessageBox(0, message, "Out of Range!", MB_TASKMODAL | MB_ICONSTOP);
  // The focus moves only after the modal box has closed, because the box takes it while it is up.
  // The window is tested again since it may have been destroyed during the procedure or the
  // message.
  if (control != 0 && IsWindow(control)) SetFocus(control);
  return 0;
}

void FORMATLIMITS(char* buffer, size_t size) {
  double type = 0.0, test = 0.0;
  script::getSharedNumber("~~C_TYP", &type);
  script::getSharedNumber("~~C_TST", &test);
  // The fraction is dropped: 0 shows the minimum, 1 the maximum and other values both. With type
  // 1, test 2 and limits 1 and 10 the text is "Min = 1.00", a line break and "Max = 10.00".
  int which = static_cast<int16_t>(static_cast<int32_t>(test));
  char min[kLimitTextWidth + 1], max[kLimitTextWidth + 1];
  if (type != 0.0) {
    double low = 0.0, high = 0.0;
    script::getSharedNumber("~~C_MIN", &low);
    script::getSharedNumber("~~C_MAX", &high);
    std::snprintf(min, sizeof min, "%.2f", low);
    std::snprintf(max, sizeof max, "%.2f", high);
    formatPair(buffer, size, which, min, max, false);
    return;
  }
  char text[256];
  script::getSharedText("~~C_MIN", text);
  // The first limit is copied out before the same buffer takes the second. Each is cut to 100
  // characters, so two quoted limits come to at most 218 characters and fit CHECKFIELD's message
  // of 256.
  lstrcpyn(min, text, sizeof min);
  script::getSharedText("~~C_MAX", text);
  lstrcpyn(max, text, sizeof max);
  formatPair(buffer, size, which, min, max, true);
}

WORD SETCHECKING(HWND formWindow, LPCSTR target, WORD enable, WORD validate) {
  HGLOBAL record = formOfWindow(formWindow);
  int count;
  {
    FormView form(record);
    if (!form.valid()) return 0;
    count = form.count();
  }
  bool all = namesAll(target);
  // A data field that is named is settled in this first pass and never validated; its previous
  // state is the result.
  for (int i = 0; i < count && !all; ++i) {
    CheckedField field;
    if (fieldAt(record, i, &field) && field.dataField && targetNames(target, field)) {
      return switchDataField(record, i, enable);
    }
  }
  WORD result = 0;
  for (int i = 0; i < count; ++i) {
    CheckedField field;
    if (!fieldAt(record, i, &field)) continue;
    if (field.dataField) {
      if (all) result |= switchDataField(record, i, enable);
      continue;
    }
    bool controlled = field.mode == kControlled;
    if (all) {
      // Previous states are combined with OR, so one field that was on is enough for 1.
      result |= static_cast<WORD>(LINEDITSETCHECK(field.window, enable));
      // The first failure ends the walk, which leaves the fields after it neither checked nor
      // switched.
      if (validate != 0 && controlled && checkField(formWindow, field) == 0) return 0;
    } else if (targetNames(target, field)) {
      // The control is switched before its check runs.
      WORD previous = static_cast<WORD>(LINEDITSETCHECK(field.window, enable));
      return validate != 0 && controlled ? checkField(formWindow, field) : previous;
    }
  }
  return result;
}

WORD EVALUATEFIELDS(HWND formWindow, LPCSTR target) {
  HGLOBAL record = formOfWindow(formWindow);
  int count;
  {
    FormView form(record);
    if (!form.valid()) return 0;
    count = form.count();
  }
  WORD result = 0;
  for (int i = 0; i < count; ++i) {
    CheckedField field;
    // The slot is read afresh on each turn, since a procedure that ran before may have changed the
    // form.
    if (!fieldAt(record, i, &field) || field.mode != kEvaluated) continue;
    result = 1;
    char procedure[kCheckProcedureWidth];
    VALIDATIONPROCNAME(procedure, field.name, 2, field.id);
    RUNCHECKPROC(formWindow, static_cast<int16_t>(i), procedure);
    // Tested after the run, which is what includes the target. A target that is not an evaluated
    // field never gets here, so every evaluated field runs, as with an empty or null target.
    if (reinterpret_cast<uintptr_t>(target) != 0 && targetNames(target, field)) break;
  }
  return result;
}

WORD _PLENABLECHECKING(HWND formWindow, LPCSTR target) {
  PLT_ENTRY(0);
  return SETCHECKING(formWindow, target, 1, 0);
}

WORD _PLDISABLECHECKING(HWND formWindow, LPCSTR target) {
  PLT_ENTRY(0);
  return SETCHECKING(formWindow, target, 0, 0);
}

WORD _PLFIELDVALIDATE(HWND formWindow, LPCSTR target) {
  PLT_ENTRY(0);
  // Validating also leaves checking switched on for the targets.
  return SETCHECKING(formWindow, target, 1, 1);
}

WORD _PLFIELDEVALUATE(HWND formWindow, LPCSTR target) {
  PLT_ENTRY(0);
  return EVALUATEFIELDS(formWindow, target);
}
