// The example's data-entry form (see entry_form.h).
#include "entry_form.h"

#include <iterator>

#include "controls_form.h"
#include "form_objects.h"
#include "win16.h"

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kFramedEdit = kChild | WS_TABSTOP | 0x0400;  // the edit engine's border
constexpr DWORD kDateFourDigits = 0x1000;
constexpr DWORD kFloatCurrency = 0x1000;
constexpr DWORD kFloatMoney = 0x2000;
const CustomObject kObjects[] = {
    {"Due", "KXDate", kFramedEdit | kDateFourDigits, ""},
    {"Amount", "KXFloat", kFramedEdit | kFloatCurrency | kFloatMoney, ""},
    {"Step", "KXSpinBtn", kChild, ""},
};

}  // namespace

bool setUpEntryForm(HGLOBAL record) {
  if (!setUpCustomObjects(record, kObjects, std::size(kObjects))) return false;
  // The quantity's box is one bordered line, without the edit box's scroll bar.
  example::LockedBytes box(example::objectProps(record, example::objectIndex(record, "Quantity")));
  if (!box) return false;
  plt::putU32(box.get(), plt::control::kWindowStyle, WS_CHILD | WS_BORDER | ES_AUTOHSCROLL);
  return true;
}
