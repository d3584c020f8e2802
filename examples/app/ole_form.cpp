// The example's OLE form (see ole_form.h).
#include "ole_form.h"

#include "controls_form.h"
#include "win16.h"

namespace {

constexpr DWORD kBestFit = 0x2000;
// The number of entries passed on is computed from this array, so a further control needs only
// another row.
const CustomObject kObjects[] = {
    {"Note", "PLTOLE", WS_CHILD | WS_VISIBLE | WS_BORDER | kBestFit, ""},
};

}  // namespace

bool setUpOleForm(HGLOBAL record) { return setUpCustomObjects(record, kObjects, sizeof kObjects / sizeof kObjects[0]); }
