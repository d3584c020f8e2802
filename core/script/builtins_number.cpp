// The number functions: HIWORD, LOWORD, MAKELONG, RGB and the numeric functions ABS to RANDOMIZE.
#include "script/builtin_call.h"
#include "script/string_builtins.h"

namespace plt::script {

namespace {

bool runNumberBuiltin(BuiltinCall& call) {
  const BuiltinCall& a = call;
  BuiltinResult& r = call.result;
  // Unsigned copies make the shift fill with zeros and keep the sign out: HIWORD of -1 is 65535,
  // not -1.
  auto bits = [&](size_t index) { return static_cast<uint32_t>(a[index].number); };
  switch (call.code) {
    case kBiHiWord: r.number = static_cast<int32_t>((bits(0) >> 16) & 0xFFFF); return true;
    case kBiLoWord: r.number = static_cast<int32_t>(bits(0) & 0xFFFF); return true;
    // The first argument is the low word and the second the high one, each cut to 16 bits:
    // MAKELONG(1, 2) is 131073.
    case kBiMakeLong: r.number = static_cast<int32_t>(((bits(1) & 0xFFFF) << 16) | (bits(0) & 0xFFFF)); return true;
    // Each part keeps only its low byte, so 256 counts as 0 and the sum cannot pass 16777215, well
    // within a long.
    case kBiRgb: r.number = (a[0].number & 0xFF) + 256 * (a[1].number & 0xFF) + 65536 * (a[2].number & 0xFF); return true;
    case kBiRnd: r.real = scriptRandom(); return true;
    case kBiAbs: case kBiSgn: case kBiSqr: case kBiCos: case kBiSin: case kBiTan: case kBiAtn: case kBiExp:
    case kBiLog: case kBiFix: case kBiInt: case kBiRandomize:
      r.real = numericBuiltin(call.code, a[0].real);
      return true;
    default: return false;
  }
}

}  // namespace

const bool kWorkerRegistered = registerBuiltinWorker(BuiltinFamily::kNumber, runNumberBuiltin);

}  // namespace plt::script
