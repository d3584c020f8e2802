// The message box resolved at run time (see message_box_link.h). This file includes no USER
// header, so the layer's own declaration, when it comes, cannot clash with the weak one here.
#include "script/message_box_link.h"

extern "C" __attribute__((weak)) int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

namespace plt::script {
int scriptMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
  return MessageBox != nullptr ? MessageBox(owner, text, caption, style) : 0;
}
}  // namespace plt::script
