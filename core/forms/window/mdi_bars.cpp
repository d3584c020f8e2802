// The MDI client of a running form that is an MDI frame, laid out between the form's top and
// bottom bars; and the paint information a script reads while it paints on its form.
#include "forms/window/running_forms.h"
#include "kernel/locked_block.h"
#include "model/le_bytes.h"
#include "model/running_form_hooks.h"
#include "win16.h"

namespace plt::forms {

namespace {

constexpr DWORD kPaintInfoSize = 32;

int16_t defaultTopBar() { return static_cast<int16_t>(GetSystemMetrics(SM_CYCAPTION) * 3 / 2); }
int16_t defaultBottomBar() { return static_cast<int16_t>(GetSystemMetrics(SM_CYCAPTION)); }

// The script engine reaches these two through the running form hooks.
const bool kHooksRegistered = (runningFormHooks().setMdiBarSizes = SETMDIBARSIZES,
                               runningFormHooks().paintInfo = GETPAINTINFOS, true);

}  // namespace

DWORD SETMDIBARSIZES(HWND formWindow, int16_t top, int16_t bottom) {
  HWND client = formWindow != 0 ? static_cast<HWND>(runField(formWindow, run::kMdiClient)) : 0;
  if (client == 0) return 0;
  RunningForms& forms = runningForms();
  DWORD previous = MAKELONG(static_cast<WORD>(forms.mdiTopBar), static_cast<WORD>(forms.mdiBottomBar));
  if (top < 0) top = defaultTopBar();
  if (bottom < 0) bottom = defaultBottomBar();
  RECT area;
  GetClientRect(formWindow, &area);
  if (top + bottom > area.bottom) {
    top = defaultTopBar();
    bottom = defaultBottomBar();
  }
  int height = area.bottom - top - bottom;
  MoveWindow(client, 0, top, area.right, height > 0 ? height : 0, TRUE);
  forms.mdiTopBar = top;
  forms.mdiBottomBar = bottom;
  return previous;
}

void SETPAINTINFOS(HWND formWindow, const PAINTSTRUCT& paint) {
  RunningForms& forms = runningForms();
  if (forms.paintInfo == 0) forms.paintInfo = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT, kPaintInfoSize);
  if (platform::LockedBlock<> locked(forms.paintInfo); locked) {
    uint8_t* bytes = locked.get();
    // The 16-bit PAINTSTRUCT: dc, erase flag, the rectangle, restore and incremental-update
    // flags, then 16 reserved bytes.
    putU16(bytes, 0, static_cast<WORD>(paint.hdc));
    putU16(bytes, 2, static_cast<WORD>(paint.fErase));
    putI16(bytes, 4, paint.rcPaint.left);
    putI16(bytes, 6, paint.rcPaint.top);
    putI16(bytes, 8, paint.rcPaint.right);
    putI16(bytes, 10, paint.rcPaint.bottom);
    putU16(bytes, 12, static_cast<WORD>(paint.fRestore));
    putU16(bytes, 14, static_cast<WORD>(paint.fIncUpdate));
  }
  FORMEVENT(formWindow, kFormPainted, kFormPainted, 0);
}

WORD GETPAINTINFOS(uint8_t* buffer) {
  platform::LockedBlock<const uint8_t> bytes(runningForms().paintInfo);
  if (!bytes) return 0;
  for (DWORD i = 0; i < kPaintInfoSize; ++i) buffer[i] = bytes[i];
  return 1;
}

}  // namespace plt::forms
