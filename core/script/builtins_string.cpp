// The text functions that need no object: ASC to TIME$, ReplaceStr$, UCASE$, LCASE$, PADDING$
// and FSTR$ (see string_builtins.h for the workers).
#include <cstdio>
#include <cstring>

#include "model/intl_format.h"
#include "script/builtin_call.h"
#include "script/string_builtins.h"
#include "win16.h"

namespace plt::script {

namespace {

// FSTR$: width forced into 0 to 25 and decimals into 0 to 15; "%#*.*lf" with decimals, else "%*lf".
void formatFixed(double x, int32_t width, int32_t decimals, char* out) {
  if (width < 0) width = 0;
  if (width > 25) width = 25;
  if (decimals < 0) decimals = 0;
  if (decimals > 15) decimals = 15;
  // Room for the largest double in full: 309 digits, the sign, the point and 15 decimals come to
  // 326 characters.
  char wide[512];
  if (decimals > 0) {
    std::snprintf(wide, sizeof wide, "%#*.*lf", static_cast<int>(width), static_cast<int>(decimals), x);
  } else {
    // With no precision given, the C library prints six decimals: 2.5 at width 10 comes out as two
    // spaces and 2.500000.
    std::snprintf(wide, sizeof wide, "%*lf", static_cast<int>(width), x);
  }
  // The slot is smaller than the buffer, so a very long number loses its tail here but still ends
  // in a NUL.
  lstrcpyn(out, wide, kTextSlot);
}

// PADDING$: the text followed by copies of the pad's first character up to n (at most 255).
void padText(const char* text, int32_t n, const char* pad, char* out) {
  lstrcpyn(out, text, kTextSlot);
  if (n > static_cast<int32_t>(kMaxText)) n = kMaxText;
  size_t length = std::strlen(out);
  // An empty pad, or an n the text already reaches, leaves the copy as it is: a small or negative
  // n does not shorten it.
  if (pad[0] == '\0' || n <= static_cast<int32_t>(length)) return;
  std::memset(out + length, pad[0], static_cast<size_t>(n) - length);
  // The fill overwrote the copy's NUL, so a new one must follow it: "abc" padded to 5 with "*-"
  // becomes "abc**".
  out[n] = '\0';
}

// The argument's type decides which of its fields is read; a kind that is neither text nor long is
// taken as a real.
int stringCharacterOf(const BuiltinArgument& argument) {
  switch (argument.type) {
    case kTypeText: return stringCharacterOfText(argument.text);
    case kTypeLong: return stringCharacterOfLong(argument.number);
    default: return stringCharacterOfReal(argument.real);
  }
}

}  // namespace

namespace {

bool runStringBuiltin(BuiltinCall& call) {
  const BuiltinCall& a = call;
  BuiltinResult& r = call.result;
  switch (call.code) {
    case kBiAsc: r.number = scriptAsc(a[0].text); return true;
    case kBiChr: scriptChr(a[0].number, r.text); return true;
    case kBiStr:
      if (a[0].type == kTypeLong) {
        scriptStrLong(a[0].number, r.text);
      } else {
        scriptStrReal(a[0].real, r.text);
      }
      return true;
    case kBiVal: r.real = scriptVal(a[0].text); return true;
    case kBiLen: r.number = static_cast<int32_t>(std::strlen(a[0].text)); return true;
    case kBiSpace: scriptSpace(a.shortArgument(0), r.text); return true;
    case kBiString: scriptString(a.shortArgument(0), stringCharacterOf(a[1]), r.text); return true;
    case kBiLeft: scriptLeft(a[0].text, a.shortArgument(1), r.text); return true;
    case kBiRight: scriptRight(a[0].text, a.shortArgument(1), r.text); return true;
    case kBiMid: scriptMid(a[0].text, a.shortArgument(1), a.shortArgument(2), r.text); return true;
    // This form has no start argument, so the search begins at 1 and the two texts sit one place
    // earlier than in the next case.
    case kBiInstrL: r.number = scriptInstr(1, a[0].text, a[1].text); return true;
    case kBiInstr: r.number = scriptInstr(a.shortArgument(0), a[1].text, a[2].text); return true;
    case kBiLTrim: scriptLtrim(a[0].text, r.text); return true;
    case kBiRTrim: scriptRtrim(a[0].text, r.text); return true;
    case kBiDate: plt::scriptDateText(r.text); return true;
    case kBiTime: plt::scriptTimeText(r.text); return true;
    case kBiReplaceStr: scriptReplace(a[0].text, a.shortArgument(1), a[2].text, a.shortArgument(3), r.text); return true;
    case kBiUCase:
      // AnsiUpper changes its text in place, so it works on the result's copy and the argument
      // keeps its case.
      lstrcpyn(r.text, a[0].text, kTextSlot);
      AnsiUpper(r.text);
      return true;
    case kBiLCase:
      lstrcpyn(r.text, a[0].text, kTextSlot);
      AnsiLower(r.text);
      return true;
    case kBiPadding: padText(a[0].text, a[1].number, a[2].text, r.text); return true;
    case kBiFStr: formatFixed(a[0].real, a[1].number, a[2].number, r.text); return true;
    default: return false;
  }
}

}  // namespace

// The worker is local to this file, so this initialiser, run at start-up, is what makes it
// reachable from outside.
const bool kWorkerRegistered = registerBuiltinWorker(BuiltinFamily::kString, runStringBuiltin);

}  // namespace plt::script
