// The example's custom controls form (see controls_form.h).
#include "controls_form.h"

#include <cstring>
#include <iterator>

#include "form_objects.h"
#include "win16.h"

namespace {

using namespace plt;

// Turns a table of plans into settings of the custom control objects in a form record.
// setUpCustomObjects finds each object by name, writes its class and style into its property
// block, then stores its text through the record; setUpControlsForm runs it over the table here.
// The first object that cannot be found or locked ends the run, and the objects before it stay
// changed.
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

}  // namespace

bool setUpCustomObjects(HGLOBAL record, const CustomObject* objects, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const CustomObject& plan = objects[i];
    const int index = example::objectIndex(record, plan.name);
    if (index < 0) return false;
    {
      example::LockedBytes props(example::objectProps(record, index));
      if (!props) return false;
      uint8_t* p = props.get();
      // The copy leaves out the terminator, so the cleared field has to supply it: a class name
      // must be shorter than kClassNameWidth.
      std::memset(p + custom_control::kClassName, 0, custom_control::kClassNameWidth);
      std::memcpy(p + custom_control::kClassName, plan.className, std::strlen(plan.className));
      putU32(p, control::kWindowStyle, plan.style);
    }
    if (plan.text[0] != '\0') example::setObjectText(record, index, plan.text);
  }
  return true;
}

bool setUpControlsForm(HGLOBAL record) { return setUpCustomObjects(record, kObjects, sizeof kObjects / sizeof kObjects[0]); }
