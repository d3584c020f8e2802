// The form master: panel 1 of a form run over one table with immediate statements (see
// form_master.cpp). The workers take the form window and the panel number.
#pragma once

#include <cstdint>

#include "wintypes.h"

namespace plt::forms::panels {

// The form commands SQLAccess, FormRequest .. FormInsert (codes of script/builtins.h).
void formMasterCommand(HWND window, WORD code, const char* text1, const char* text2);
// The select by the values on the form: the row count. With `fallback` an empty key field makes it
// a query by example of every filled-in field.
int32_t formMasterRequest(HWND window, int number, bool fallback);
// FormNext (+1) and FormPrior (-1) with wrap-around.
int32_t formMasterMove(HWND window, int number, int sign);
int32_t formMasterClear(HWND window, int number);
int32_t formMasterUpdate(HWND window, int number);
int32_t formMasterInsert(HWND window, int number);
int32_t formMasterDelete(HWND window, int number);

}  // namespace plt::forms::panels
