// The example's input form (see input_form.h).
#include "input_form.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "forms/line_edit_model.h"
#include "model/far_heap.h"
#include "model/form_record.h"
#include "model/property_blocks.h"
#include "model/task_state.h"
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
  int index = -1;
  {
    FormView form(record);
    for (int i = 0; i < form.count(); ++i) {
      if (lstrcmpi(FARTEXT(form.object(i).name()), plan.name) == 0) index = i;
    }
    if (index < 0) return false;
    HGLOBAL props = form.object(index).props();
    auto* p = props != 0 ? static_cast<uint8_t*>(GlobalLock(props)) : nullptr;
    if (p == nullptr) return false;
    putU32(p, input_box::kInputFlags, plan.flags);
    putU16(p, input_box::kMaxLength, plan.length);
    putU16(p, input_box::kDecimals, plan.decimals);
    lstrcpyn(reinterpret_cast<char*>(p + input_box::kTemplate), plan.templateText, input_box::kTemplateWidth);
    putU16(p, input_box::kCheckMode, plan.checkMode);
    lstrcpyn(reinterpret_cast<char*>(p + input_box::kCheckArgument), plan.checkArgument,
             static_cast<int>(input_box::kHelpText - input_box::kCheckArgument));
    lstrcpyn(reinterpret_cast<char*>(p + input_box::kHelpText), plan.help,
             static_cast<int>(input_box::kSize - input_box::kHelpText));
    GlobalUnlock(props);
  }
  return true;
}

void attachChecks(HGLOBAL record, const std::string& checksFile) {
  std::ifstream in(checksFile, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) return;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, static_cast<DWORD>(bytes.size()));
  char* p = block != 0 ? static_cast<char*>(GlobalLock(block)) : nullptr;
  if (p == nullptr) {
    if (block != 0) GlobalFree(block);
    return;
  }
  std::copy(bytes.begin(), bytes.end(), p);
  GlobalUnlock(block);
  FormView form(record);
  form.setU16(header::kChecksHandle, block);
}

}  // namespace

bool setUpInputForm(HGLOBAL record, const std::string& checksFile) {
  // The objects' names live in the core library's per-task heap.
  TaskScope scope;
  if (!scope) return false;
  for (const BoxPlan& plan : kBoxes) {
    if (!setBox(record, plan)) return false;
  }
  attachChecks(record, checksFile);
  return true;
}
