// DIALOGNEW, DIALOGSHOW and their dialog procedure.
#include "pltdll/dialog_manager.h"

#include <cstring>

#include "kernel.h"
#include "kernel/locked_block.h"
#include "pltdll/mem.h"
#include "user.h"
#include "user/dialog.h"
#include "user/resource.h"
#include "user/testapi.h"

namespace {

// Creates a dialog hidden from a template and later runs it modally. DIALOGNEW loads the template,
// adjusts its bytes in memory around the creation and attaches a marker block to the window as a
// property. DIALOGSHOW shows the dialog, disables the owner and pumps messages until WM_QUIT,
// which DLGMANAGERPROC posts on Cancel. It then frees the marker and destroys the dialog, so each
// dialog can be shown once.
const char kMarker[] = "BRENNICK";
constexpr DWORD kVisible = 0x10000000;
constexpr int kStyleOffset = 0;
constexpr int kHeightOffset = 11;  // style (4), item count (1), x, y, cx (2 each), then cy
constexpr int kExtraHeight = 14;

DWORD read32(const BYTE* p) { return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24; }
void write32(BYTE* p, DWORD v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<BYTE>(v >> (8 * i));
}
// Adds to a little-endian word at any alignment, wrapping at 16 bits; a negative delta undoes an
// earlier addition.
void add16(BYTE* p, int delta) {
  WORD v = static_cast<WORD>((p[0] | p[1] << 8) + delta);
  p[0] = static_cast<BYTE>(v), p[1] = static_cast<BYTE>(v >> 8);
}

void freeMarker(HWND dialog) {
  HGLOBAL marker = RemoveProp(dialog, kMarker);
  KXMEMFREE(marker);
}

}  // namespace

PLT_API BOOL DLGMANAGERPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_COMMAND && wParam == IDCANCEL) {
    // Only hides the window; destroying it is left to DIALOGSHOW once its loop has seen the quit
    // message.
    ShowWindow(dialog, SW_HIDE);
    PostQuitMessage(0);
  }
  return FALSE;
}

PLT_API HWND DIALOGNEW(HWND owner, LPCSTR templateName, HINSTANCE instance) {
  HRSRC found = FindResource(instance, templateName, RT_DIALOG);
  if (found == 0) return 0;
  HGLOBAL resource = LoadResource(instance, found);
  if (resource == 0) return 0;
  platform::LockedBlock<BYTE> locked(resource);
  BYTE* bytes = locked.get();
  DWORD size = GlobalSize(resource);
  // At least 11 + 2 = 13 bytes are needed, so that the height word lies inside the block.
  if (bytes == nullptr || size < kHeightOffset + 2) {
    locked.unlock();
    FreeResource(resource);
    return 0;
  }
  write32(bytes + kStyleOffset, read32(bytes + kStyleOffset) & ~kVisible);
  HGLOBAL marker = KXMEMALLOC(0, 6, kSharedBlockFlags);
  add16(bytes + kHeightOffset, kExtraHeight);
  HWND dialog = CreateDialogIndirect(instance, bytes, owner, DLGMANAGERPROC);
  // Takes the extra height back, because a resource still in memory may be handed out again and
  // would grow by 14 with each dialog. The cleared visible bit needs no such undoing.
  add16(bytes + kHeightOffset, -kExtraHeight);
  if (platform::LockedBlock<WORD> words(marker); words) words[2] = resource;
  locked.unlock();
  FreeResource(resource);
  if (dialog == 0) {
    KXMEMFREE(marker);
    return 0;
  }
  SetProp(dialog, kMarker, marker);
  return dialog;
}

PLT_API SHORT DIALOGSHOW(HWND owner, HWND dialog) {
  ShowWindow(dialog, SW_SHOW);
  if (owner != 0) EnableWindow(owner, FALSE);
  WPARAM code = 0;
  bool headless = strcmp(PltDisplayName(), "headless") == 0;
  for (;;) {
    MSG msg;
    if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      // Without a display, a dialog whose input has run out ends as Cancel, like the layer's own.
      if (headless) break;
      WaitMessage();
      continue;
    }
    if (msg.message == WM_QUIT) {
      code = msg.wParam;
      break;
    }
    // A message that IsDialogMessage has handled must not be dispatched a second time.
    if (!IsDialogMessage(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  if (IsWindow(dialog)) {
    freeMarker(dialog);
    DestroyWindow(dialog);
  }
  if (owner != 0) {
    // The owner must be enabled before it can take the focus.
    EnableWindow(owner, TRUE);
    SetFocus(owner);
  }
  return static_cast<SHORT>(code);
}
