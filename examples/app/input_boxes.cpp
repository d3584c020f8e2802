// Input box settings of the example's forms (see input_boxes.h).
#include "input_boxes.h"

#include "form_objects.h"
#include "win16.h"

namespace {

using namespace plt;

// Copies input box plans into the property blocks of a form's objects. setInputBoxes hands each
// plan to setBox, which finds the box by name and overwrites its settings; the first failure stops
// the run, leaving earlier boxes changed.
bool setBox(HGLOBAL record, const InputBoxPlan& plan) {
  example::LockedBytes box(example::objectProps(record, example::objectIndex(record, plan.name)));
  if (!box) return false;
  uint8_t* p = box.get();
  putU32(p, input_box::kInputFlags, plan.flags);
  putU16(p, input_box::kMaxLength, plan.length);
  putU16(p, input_box::kDecimals, plan.decimals);
  lstrcpyn(example::textAt(box, input_box::kTemplate), plan.templateText, input_box::kTemplateWidth);
  putU16(p, input_box::kCheckMode, plan.checkMode);
  // The room is the distance to the next field. lstrcpyn counts the terminator in it, so a longer
  // text is cut rather than running into the help text.
  lstrcpyn(example::textAt(box, input_box::kCheckArgument), plan.checkArgument,
           static_cast<int>(input_box::kHelpText - input_box::kCheckArgument));
  lstrcpyn(example::textAt(box, input_box::kHelpText), plan.help, static_cast<int>(input_box::kSize - input_box::kHelpText));
  return true;
}

}  // namespace

bool setInputBoxes(HGLOBAL record, std::initializer_list<InputBoxPlan> plans) {
  for (const InputBoxPlan& plan : plans) {
    if (!setBox(record, plan)) return false;
  }
  return true;
}
