// The names of the action commands 2001 to 2068, in code order, ended by "$EOT$". Held once for
// all tasks; the form command executor and the designer's action list both read it.
#pragma once

namespace plt {

constexpr int kActionCommandFirstCode = 2001;
constexpr int kActionCommandCount = 68;
// kActionCommandNames[code - 2001] for codes 2001..2068; index 68 is the end marker "$EOT$".
extern const char* const kActionCommandNames[kActionCommandCount + 1];

}  // namespace plt
