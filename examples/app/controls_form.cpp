// The example's custom controls form (see controls_form.h).
#include "controls_form.h"

#include <cstring>
#include <iterator>

#include "model/far_heap.h"
#include "model/form_record.h"
#include "model/object_data.h"
#include "model/property_blocks.h"
#include "model/task_state.h"
#include "win16.h"

namespace {

using namespace plt;

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
const CustomObject kObjects[] = {
    {"Frame", "PltShade", kChild | 0x2, ""},
    {"Title", "PltStatic", kChild | 0x10 | 0x1 | 0x1000 | 0x2000, "PLCUSTOM controls"},
    {"Remember", "PltCheckBox", kChild | WS_TABSTOP | 0x3, "Remember me"},
    {"Switch", "PltCheckBox", kChild | WS_TABSTOP | 0x3 | 0x100, "Sound"},
    {"Small", "PltRadio", kChild | WS_TABSTOP | WS_GROUP | 0x9, "Small"},
    {"Large", "PltRadio", kChild | 0x9, "Large"},
    {"Counter", "PltSpin", kChild, ""},
    {"Colours", "PltColor", kChild | WS_BORDER, "2 8"},
    {"Progress", "PltMeter", kChild | 0x2, ""},
};

int indexOf(const FormView& form, const char* name) {
  for (int i = 0; i < form.count(); ++i)
    if (lstrcmpi(FARTEXT(form.object(i).name()), name) == 0) return i;
  return -1;
}

}  // namespace

bool setUpCustomObjects(HGLOBAL record, const CustomObject* objects, size_t count) {
  TaskScope scope;  // object names live in the task's far heap
  for (size_t i = 0; i < count; ++i) {
    const CustomObject& plan = objects[i];
    FormView form(record);
    const int index = indexOf(form, plan.name);
    if (index < 0) return false;
    ObjectSlot object = form.object(index);
    auto* p = object.props() != 0 ? static_cast<uint8_t*>(GlobalLock(object.props())) : nullptr;
    if (p == nullptr) return false;
    std::memset(p + custom_control::kClassName, 0, custom_control::kClassNameWidth);
    std::memcpy(p + custom_control::kClassName, plan.className, std::strlen(plan.className));
    putU32(p, control::kWindowStyle, plan.style);
    GlobalUnlock(object.props());
    if (plan.text[0] != '\0') {
      object.setU16(slot::kData, NEWTEXTHANDLE(plan.text));
      object.setU16(slot::kDataFormat, 1);
    }
  }
  return true;
}

bool setUpControlsForm(HGLOBAL record) { return setUpCustomObjects(record, kObjects, sizeof kObjects / sizeof kObjects[0]); }
