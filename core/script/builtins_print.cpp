// The print built-ins PrintStart to PrintDrawLine: each is one operation of PLREPORT's print API,
// with the running form window first where the operation takes one. The two-value queries (page
// size, position, text size) answer 1 when there is a job and also store their two values, as
// longs, in the variables whose far addresses the script gave (an address of 0 stores nothing).
#include "model/le_bytes.h"
#include "plreport.h"
#include "script/builtin_call.h"
#include "script/memory_blocks.h"
#include "win16.h"

namespace plt::script {

namespace {

// Stores a long, little-endian, into the script variable at a far address.
void storeLongAt(int32_t address, int32_t value) {
  uint8_t bytes[4];
  putU32(bytes, 0, static_cast<uint32_t>(value));
  writeFarBytes(address, bytes, sizeof bytes);
}

// A two-value answer (x or width low, y or height high) stored into the variables of arguments
// `first` and `first + 1`.
int32_t storePair(DWORD pair, const BuiltinCall& call, size_t first) {
  storeLongAt(call[first].number, static_cast<int16_t>(LOWORD(pair)));
  storeLongAt(call[first + 1].number, static_cast<int16_t>(HIWORD(pair)));
  return pair != 0 ? 1 : 0;
}

}  // namespace

namespace {

bool runPrintBuiltin(BuiltinCall& call) {
  const BuiltinCall& a = call;
  int32_t& r = call.result.number;
  HWND formWindow = call.context.formWindow;
  switch (call.code) {
    case kBiPrintStart:
      r = PLPRINTSTART(formWindow, a[0].text, a.shortArgument(1), a.shortArgument(2), a.shortArgument(3));
      return true;
    case kBiPrintEnd: r = PLPRINTEND(formWindow); return true;
    case kBiPrintSetMargins:
      r = PLPRINTSETMARGINS(a.shortArgument(0), a.shortArgument(1), a.shortArgument(2), a.shortArgument(3));
      return true;
    case kBiPrintGetPageDims: r = storePair(PLPRINTGETPAGEDIMS(), a, 0); return true;
    case kBiPrintGetDC: r = static_cast<int32_t>(PLPRINTGETDC()); return true;
    case kBiPrintDefFont: r = PLPRINTDEFFONT(a[0].text, a.shortArgument(1), a.shortArgument(2)); return true;
    case kBiPrintDefCol: r = PLPRINTDEFCOL(a.shortArgument(0), a.shortArgument(1), a.shortArgument(2)); return true;
    case kBiPrintResetCol:
      PLPRINTRESETCOL();
      r = 1;
      return true;
    case kBiPrintSetPen: r = PLPRINTSETPEN(a.shortArgument(0), a.shortArgument(1)); return true;
    case kBiPrintGetPos: r = storePair(PLPRINTGETPOS(), a, 0); return true;
    case kBiPrintSetPos: r = static_cast<int32_t>(PLPRINTSETPOS(a.shortArgument(0), a.shortArgument(1))); return true;
    case kBiPrintSkipPage: r = PLPRINTSKIPPAGE(); return true;
    case kBiPrintGetTextDims: r = storePair(PLPRINTGETTEXTDIMS(a[0].text, 0), a, 1); return true;
    case kBiPrintTextLine: r = PLPRINTTEXTLINE(a[0].text); return true;
    case kBiPrintString: r = PLPRINTSTRING(a[0].text, a.shortArgument(1)); return true;
    case kBiPrintDrawLine:
      // A line from the first position to the second: the print position moves to the first.
      PLPRINTSETPOS(a.shortArgument(0), a.shortArgument(1));
      r = PLPRINTDRAWLINE(a.shortArgument(2), a.shortArgument(3));
      return true;
    default: return false;
  }
}

}  // namespace

const bool kWorkerRegistered = registerBuiltinWorker(BuiltinFamily::kPrint, runPrintBuiltin);

}  // namespace plt::script
