// Form and object printing (see form_print.h).
#include "forms/paint/form_print.h"

#include <string>

#include "forms/window/running_forms.h"
#include "forms/paint/twips_render.h"
#include "model/form_record.h"
#include "model/le_bytes.h"
#include "model/pass_on_entry.h"
#include "model/task_state.h"
#include "plreport.h"
#include "script/builtin_call.h"

using namespace plt::script;

using namespace plt;
using namespace plt::forms;

namespace {

// Prints a whole form as a job of its own, or one object into the context that PLPRINTGETDC
// returns, and draws both in twips through drawObjectTwips. PRINTFORM takes its printer from the
// profile, disables the owner, opens the cancel box and draws the objects band by band until the
// printer hands back an empty band. The task's PrintTask is the shared state: the dialog procedure
// sets its cancelled flag, and the abort procedure and the print loops stop on it. PRINTOBJECT
// converts the context's current position to twips and back.
constexpr size_t kDeviceLine = 65;      // [windows] "device", 64 characters
constexpr int kTitleItem = 10;           // the cancel box's static text of the title
constexpr int kDrawPatternRect = 25;

// The next comma-separated part of `text` from `*at`, blanks in front skipped; empty when none.
std::string nextPart(const std::string& text, size_t* at, bool toBlank) {
  // With "My Printer,DRV,LPT1:" and *at 0 the part is "My Printer" and *at becomes 11; the next
  // calls give "DRV" (15) and "LPT1:" (20, the end).
  size_t start = text.find_first_not_of(' ', *at);
  if (start == std::string::npos) {
    *at = text.size();
    return {};
  }
  size_t end = text.find_first_of(toBlank ? ", " : ",", start);
  std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
  *at = end == std::string::npos ? text.size() : end + 1;
  return part;
}

bool escapeSupported(HDC dc, int escape) {
  uint8_t which[2];
  putI16(which, 0, static_cast<int16_t>(escape));
  return Escape(dc, QUERYESCSUPPORT, sizeof which, reinterpret_cast<LPCSTR>(which), nullptr) > 0;
}

// The graphics answer of the BANDINFO escape for the band (twips), on when it is not supported.
bool bandWantsGraphics(HDC dc, const RECT& band) {
  // A driver that cannot answer, or fails to, counts as wanting graphics, so nothing is left off
  // the page.
  if (!escapeSupported(dc, BANDINFO)) return true;
  // Six 16-bit words: two flags, both on, then the four edges of the band. The answer's first word
  // is the graphics flag.
  uint8_t in[12] = {}, out[12] = {};
  putU16(in, 0, 1);
  putU16(in, 2, 1);
  putI16(in, 4, band.left);
  putI16(in, 6, band.top);
  putI16(in, 8, band.right);
  putI16(in, 10, band.bottom);
  if (Escape(dc, BANDINFO, sizeof in, reinterpret_cast<LPCSTR>(in), out) <= 0) return true;
  return getU16(out, 0) != 0;
}

bool intersects(const RECT& a, const RECT& b) {
  RECT common;
  return IntersectRect(&common, &a, &b) != 0;
}

// PRINTFORMBAND: every object that meets the band (and every line), in table order, until the
// job is cancelled; hidden objects are left out while forms run.
void PRINTFORMBAND(HDC dc, HGLOBAL record, const RECT& band) {
  int count;
  {
    // The view lives only in this block and is opened again for each object, so the record is not
    // held through this view while an object draws and the abort procedure may dispatch messages.
    FormView form(record);
    if (!form.valid()) return;
    count = form.count();
  }
  for (int i = 0; i < count && !printTask().cancelled; ++i) {
    RECT pixels{};
    WORD kind = 0, flags = 0;
    {
      FormView form(record);
      // A slot no longer in use ends the band; the count was taken before the drawing began.
      if (!form.inUse(i)) break;
      pixels = form.object(i).rect();
      kind = form.object(i).kind();
      flags = form.object(i).flags();
    }
    if ((flags & kObjectHidden) != 0 && task().run.runMode != 0) continue;
    RECT twips = twipsRect(pixels);
    // A level or upright line has a rectangle without height or width, which IntersectRect treats
    // as empty, so lines skip the test.
    if (kind != kKindLine && !intersects(twips, band)) continue;
    SETTWIPSMAPPING(dc);
    drawObjectTwips(dc, record, i, twips, ShapeLayout::formPrint);
  }
}

// For a job that was not cancelled; after a cancel PRINTDLGPROC has already destroyed the box.
void endCancelBox() {
  PrintTask& job = printTask();
  if (job.cancelBox != 0) DestroyWindow(job.cancelBox);
  job.cancelBox = 0;
}

}  // namespace

HDC PRINTERDCFROMPROFILE() {
  char device[kDeviceLine] = {};
  GetProfileString("windows", "device", "", device, sizeof device);
  std::string text = device;
  size_t at = 0;
  // Only a comma ends the printer's name, since it may contain blanks; the driver and port also
  // end at a blank.
  std::string name = nextPart(text, &at, false);
  std::string driver = nextPart(text, &at, true);
  std::string port = nextPart(text, &at, true);
  if (name.empty() || driver.empty() || port.empty()) return 0;
  return CreateDC(driver.c_str(), name.c_str(), port.c_str(), nullptr);
}

PLT_API BOOL PRINTDLGPROC(HWND dialog, UINT message, WPARAM, LPARAM) {
  PLT_ENTRY(FALSE);
  if (message == WM_INITDIALOG) return TRUE;
  if (message != WM_COMMAND) return FALSE;
  PrintTask& job = printTask();
  job.cancelled = true;
  // The owner is enabled before the box goes, so that Windows can activate it again; a disabled
  // owner would be passed over.
  EnableWindow(GetParent(dialog), TRUE);
  DestroyWindow(dialog);
  job.cancelBox = 0;
  return TRUE;
}

PLT_API BOOL FORMABORTPROC(HDC, int) {
  PLT_ENTRY(FALSE);
  MSG message;
  // The flag is tested before each message and the box is read afresh, because a dispatched
  // message may have cancelled the job and destroyed the box.
  while (!printTask().cancelled && PeekMessage(&message, 0, 0, 0, PM_REMOVE)) {
    HWND box = printTask().cancelBox;
    if (box != 0 && IsDialogMessage(box, &message)) continue;
    TranslateMessage(&message);
    DispatchMessage(&message);
  }
  return printTask().cancelled ? FALSE : TRUE;
}

// Returns 0 when the form was printed and 1 on failure or cancel, the reverse of PRINTOBJECT.
PLT_API WORD PRINTFORM(HINSTANCE hostInstance, HWND owner, HGLOBAL record, LPCSTR title) {
  PLT_ENTRY(1);
  HDC dc = PRINTERDCFROMPROFILE();
  if (dc == 0) return 1;
  PrintTask& job = printTask();
  job.cancelled = false;
  job.failed = false;
  // The abort procedure keeps dispatching messages during the job, so the owner is disabled to
  // keep the user from working in it meanwhile.
  if (owner != 0) EnableWindow(owner, FALSE);
  std::string caption = title != nullptr ? title : "";
  job.cancelBox = CreateDialog(hostInstance, "PrintDlgBox", owner, PRINTDLGPROC);
  if (job.cancelBox != 0) SetDlgItemText(job.cancelBox, kTitleItem, caption.c_str());
  SetAbortProc(dc, FORMABORTPROC);
  std::string document = "PRINT " + caption;
  job.pictureMet = false;
  job.patternRule = escapeSupported(dc, kDrawPatternRect);
  RECT band{};
  if (Escape(dc, STARTDOC, static_cast<int>(document.size()), document.c_str(), nullptr) <= 0 ||
      Escape(dc, NEXTBAND, 0, nullptr, &band) <= 0) {
    job.failed = true;
  } else {
    SETTWIPSMAPPING(dc);
    job.text = true;
    while (!IsRectEmpty(&band) && !job.cancelled) {
      // NEXTBAND reports device units, while the objects are compared in twips, so the corners are
      // converted under the twips mapping.
      POINT corners[2] = {{band.left, band.top}, {band.right, band.bottom}};
      DPtoLP(dc, corners, 2);
      RECT twips{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
      job.graphics = bandWantsGraphics(dc, twips);
      PRINTFORMBAND(dc, record, twips);
      if (Escape(dc, NEXTBAND, 0, nullptr, &band) < 0) {
        job.failed = true;
        break;
      }
    }
  }
  if (!job.failed) Escape(dc, ENDDOC, 0, nullptr, nullptr);
  if (owner != 0) EnableWindow(owner, TRUE);
  if (!job.cancelled) endCancelBox();
  DeleteDC(dc);
  // Both switches are shared with later drawing, so the last band's graphics answer must not stay
  // behind.
  job.text = job.graphics = true;
  return job.failed || job.cancelled ? 1 : 0;
}

WORD PRINTOBJECT(HWND formWindow, LPCSTR object) {
  int index = _FINDOBJECT(formWindow, object, nullptr, nullptr);
  if (index < 0) return 0;
  PrintTask& options = printTask();
  options.text = options.graphics = true;
  HDC dc = PLPRINTGETDC();
  if (dc == 0) return 0;
  // Asked of this printer: a pattern rule option left from another job must not send it escapes
  // it was never asked about.
  options.patternRule = escapeSupported(dc, kDrawPatternRect);
  HGLOBAL record = formOfWindow(formWindow);
  RECT pixels{};
  {
    FormView form(record);
    if (!form.inUse(index)) return 0;
    pixels = form.object(index).rect();
  }
  // The window extent is taken as the units in an inch. With 300 units, position 150 becomes 150 *
  // 1440 / 300 = 720 twips, and the MoveTo below turns 720 back into 150. Zero would be a divisor,
  // so it is refused.
  DWORD extent = GetWindowExt(dc);
  int unitsX = LOWORD(extent), unitsY = HIWORD(extent);
  if (unitsX <= 0 || unitsY <= 0) return 0;
  PLSETPRINTPENDING(1);
  int width = twipsAcross(pixels.right - pixels.left), height = twipsDown(pixels.bottom - pixels.top);
  DWORD position = GetCurrentPosition(dc);
  int left = MulDiv(static_cast<int16_t>(LOWORD(position)), 1440, unitsX);
  int top = MulDiv(static_cast<int16_t>(HIWORD(position)), 1440, unitsY);
  RECT twips{static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(left + width),
             static_cast<int16_t>(top + height)};
  // The job's origin is read before the mapping changes and set again after it, so the object
  // still lies relative to that origin.
  DWORD margins = GetViewportOrg(dc);
  int saved = SaveDC(dc);
  SETTWIPSMAPPING(dc);
  SetViewportOrg(dc, static_cast<int16_t>(LOWORD(margins)), static_cast<int16_t>(HIWORD(margins)));
  bool drawn = drawObjectTwips(dc, record, index, twips, ShapeLayout::objectPrint);
  RestoreDC(dc, saved);
  // Done after RestoreDC, which would bring back the old position; the point is in the job's own
  // units again.
  MoveTo(dc, MulDiv(twips.right, unitsX, 1440), MulDiv(twips.top, unitsY, 1440));
  return drawn ? 1 : 0;
}

PLT_API WORD _PLPRINTOBJECT(HWND formWindow, LPCSTR object) { return passOn<WORD>(PRINTOBJECT, formWindow, object); }

namespace plt::forms {

namespace {

bool runFormPrintBuiltin(BuiltinCall& call) {
  if (call.code != kBiPrintObject) return false;
  call.result.number = PRINTOBJECT(call.context.formWindow, call[0].text);
  return true;
}

}  // namespace

// The initializer registers the worker when the program's statics are set up.
const bool kWorkerRegistered = registerBuiltinWorker(BuiltinFamily::kFormPrint, runFormPrintBuiltin);

}  // namespace plt::forms
