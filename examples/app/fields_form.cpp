// The example's data field form (see fields_form.h).
#include "fields_form.h"

#include "model/far_heap.h"
#include "model/form_record.h"
#include "model/le_bytes.h"
#include "model/property_blocks.h"
#include "model/task_state.h"
#include "win16.h"

namespace {

using namespace plt;

struct FieldPlan {
  const char* name;
  WORD type;
  WORD format1, format2, format3;
};

// Number style 0 with thousands (layout 1); a double with two decimals (layout 4); the date with
// its century in the day-month-year order (code 3); the time on the 24-hour clock (code 3);
// a name typed in capitals.
const FieldPlan kFields[] = {
    {"Quantity", kFieldLong, 0, 0, 1},   {"Price", kFieldDouble, 0, 0, 4}, {"Delivery", kFieldDate, 0, 0, 3},
    {"At", kFieldTime, 0, 0, 3},         {"Customer", kFieldText, 0, 0, 2},
};
constexpr WORD kCaptionLeft = 64;

bool setField(HGLOBAL record, const FieldPlan& plan) {
  HGLOBAL props = 0;
  {
    FormView form(record);
    for (int i = 0; i < form.count(); ++i) {
      if (lstrcmpi(FARTEXT(form.object(i).name()), plan.name) == 0) props = form.object(i).props();
    }
  }
  auto* p = props != 0 ? static_cast<uint8_t*>(GlobalLock(props)) : nullptr;
  if (p == nullptr) return false;
  putU16(p, data_field::kValueType, plan.type);
  putU16(p, data_field::kPlacement, kCaptionLeft);
  GlobalUnlock(props);
  setEmptyFieldValue(props);
  p = static_cast<uint8_t*>(GlobalLock(props));
  putU16(p, data_field::kFormat1, plan.format1);
  putU16(p, data_field::kFormat2, plan.format2);
  putU16(p, data_field::kFormat3, plan.format3);
  putU16(p, data_field::kMaxLength, 30);
  GlobalUnlock(props);
  return true;
}

}  // namespace

bool setUpFieldsForm(HGLOBAL record) {
  // The objects' names live in the core library's per-task heap.
  TaskScope scope;
  for (const FieldPlan& plan : kFields) {
    if (!setField(record, plan)) return false;
  }
  return true;
}
