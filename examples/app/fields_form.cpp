// The example's data field form (see fields_form.h).
#include "fields_form.h"

#include "form_objects.h"
#include "win16.h"

namespace {

using namespace plt;

struct FieldPlan {
  const char* name;
  WORD type;
  WORD format1, format2, format3;
};

// Number style 0 with thousands (layout 1); a double with two decimals (layout 4); the date with
// its century in the month-day-year order (code 5), the order in which a date field takes what
// is typed under WIN.INI's default [intl] iDate=0 (the form says so beside it); the time on the
// 24-hour clock (code 3); a name typed in capitals.
const FieldPlan kFields[] = {
    {"Quantity", kFieldLong, 0, 0, 1},   {"Price", kFieldDouble, 0, 0, 4}, {"Delivery", kFieldDate, 0, 0, 5},
    {"At", kFieldTime, 0, 0, 3},         {"Customer", kFieldText, 0, 0, 2},
};
constexpr WORD kCaptionLeft = 64;

bool setField(HGLOBAL record, const FieldPlan& plan) {
  HGLOBAL props = example::objectProps(record, example::objectIndex(record, plan.name));
  {
    example::LockedBytes field(props);
    if (!field) return false;
    putU16(field.get(), data_field::kValueType, plan.type);
    putU16(field.get(), data_field::kPlacement, kCaptionLeft);
  }
  // No text: the empty value of the new type.
  TEXTTOFIELDVALUE(props, 0, 0);
  example::LockedBytes field(props);
  if (!field) return false;
  putU16(field.get(), data_field::kFormat1, plan.format1);
  putU16(field.get(), data_field::kFormat2, plan.format2);
  putU16(field.get(), data_field::kFormat3, plan.format3);
  putU16(field.get(), data_field::kMaxLength, 30);
  return true;
}

}  // namespace

bool setUpFieldsForm(HGLOBAL record) {
  for (const FieldPlan& plan : kFields) {
    if (!setField(record, plan)) return false;
  }
  return true;
}
