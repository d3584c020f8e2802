// The message box that a failed PCX conversion shows when its caller asks for it.
#pragma once

#include "wintypes.h"

namespace fileio {

// The caption of the box (the library's string 100).
LPCSTR pcxErrorCaption();
// The text of the box for a converter code (string 100 minus the code: 101, 102, 104 or 105);
// null for a code that has none.
LPCSTR pcxErrorText(SHORT code);
// Shows the box (no owner, an OK button) for `code`; nothing for a code without a text.
void showPcxError(SHORT code);

}  // namespace fileio
