// The example's input form (see input_form.h).
#include "input_form.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "form_objects.h"
#include "win16.h"

namespace {

using namespace plt;

struct BoxPlan {
  const char* name;
  DWORD flags;
  WORD length;
  WORD decimals;
  const char* templateText;
  WORD checkMode;
  const char* checkArgument;
  const char* help;
};

const BoxPlan kBoxes[] = {
    {"Delivery", kInputTemplate, 8, 0, "99/99/99", 0, "", "The delivery date: day, month and year"},
    {"Quantity", kInputDecimal | kInputChecked, 8, 2, "", 1, "1;100", "How many, from 1 to 100"},
    {"Name", kInputUpperCase, 20, 0, "", 0, "", "The customer's name"},
};

bool setBox(HGLOBAL record, const BoxPlan& plan) {
  example::LockedBytes box(example::objectProps(record, example::objectIndex(record, plan.name)));
  if (!box) return false;
  uint8_t* p = box.get();
  putU32(p, input_box::kInputFlags, plan.flags);
  putU16(p, input_box::kMaxLength, plan.length);
  putU16(p, input_box::kDecimals, plan.decimals);
  lstrcpyn(example::textAt(box, input_box::kTemplate), plan.templateText, input_box::kTemplateWidth);
  putU16(p, input_box::kCheckMode, plan.checkMode);
  lstrcpyn(example::textAt(box, input_box::kCheckArgument), plan.checkArgument,
           static_cast<int>(input_box::kHelpText - input_box::kCheckArgument));
  lstrcpyn(example::textAt(box, input_box::kHelpText), plan.help, static_cast<int>(input_box::kSize - input_box::kHelpText));
  return true;
}

void attachChecks(HGLOBAL record, const std::string& checksFile) {
  std::ifstream in(checksFile, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) return;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, static_cast<DWORD>(bytes.size()));
  {
    example::LockedBytes checks(block);
    if (!checks) {
      if (block != 0) GlobalFree(block);
      return;
    }
    std::copy(bytes.begin(), bytes.end(), checks.get());
  }
  example::LockedBytes form(record);
  if (form) putU16(form.get(), header::kChecksHandle, block);
}

}  // namespace

bool setUpInputForm(HGLOBAL record, const std::string& checksFile) {
  for (const BoxPlan& plan : kBoxes) {
    if (!setBox(record, plan)) return false;
  }
  attachChecks(record, checksFile);
  return true;
}
