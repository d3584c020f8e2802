// The PLX disassembler (see plx_assembler.h): loads the library as the engine does and lists its
// blocks.
#include <cstdio>
#include <string>

#include "kernel/locked_block.h"
#include "model/le_bytes.h"
#include "plx_assembler.h"
#include "script/builtins.h"
#include "script/plx_format.h"
#include "script/plx_instructions.h"
#include "win16.h"

namespace plxasm {

namespace {

using namespace plt::script;

// A locked block with its declared size (one byte less than allocated).
struct Block : platform::LockedBlock<const uint8_t> {
  // A null handle gives size 0, so the listing loops over that block run no step and p is not
  // read.
  explicit Block(HGLOBAL h) : platform::LockedBlock<const uint8_t>(h), p(get()), size(h ? GlobalSize(h) - 1 : 0) {}
  const uint8_t* p;
  DWORD size;
};

// The attribute lets the compiler check each format string against its arguments. A text longer
// than 511 characters is cut to fit the buffer, but its newline is appended afterwards, so the
// listing still breaks there.
void line(std::string* out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void line(std::string* out, const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  *out += buffer;
  *out += '\n';
}

// An opcode past the table is treated as having a number operand, so kOpcodes is not read beyond
// its end.
std::string operandText(uint8_t opcode, uint8_t flags, uint16_t value) {
  char text[64];
  OperandKind kind = opcode <= kLastOpcode ? kOpcodes[opcode].operand : kOperandNumber;
  if (kind == kOperandNone) return "";
  if (kind == kOperandVariable) {
    // The whole flags byte is compared before its single bits are looked at. Otherwise value 12
    // prints as "a:12" or "b:12" by the block bit, with "*" in front when indirect.
    if (flags == kFlagImmediate) {
      std::snprintf(text, sizeof text, "#%u", value);
    } else {
      std::snprintf(text, sizeof text, "%s%c:%u", isIndirect(flags) ? "*" : "", (flags & kFlagBlockB) ? 'b' : 'a', value);
    }
    return text;
  }
  if (kind == kOperandCode) {
    // Operator codes are looked up first, counted from kFirstOperator; other codes try the builtin
    // names, and one without a name falls through to the plain number.
    if (opcode == kOpOperator && value >= kFirstOperator && value <= kLastOperator) return kOperatorNames[value - kFirstOperator];
    const char* name = builtinName(value);
    if (name[0] != '\0') return name;
  }
  std::snprintf(text, sizeof text, "%u", value);
  return text;
}

}  // namespace

std::string disassemble(const uint8_t* bytes, size_t size) {
  PlxBlocks blocks;
  if (!loadPlxFromMemory(bytes, static_cast<DWORD>(size), &blocks, true)) return "; not a loadable library\n";
  std::string out;
  // The size test comes first because the two magic words take up bytes 0 to 3.
  bool current = size >= 4 && plt::getU16(bytes, 0) == plx::kMagicLow && plt::getU16(bytes, 2) == plx::kMagicHigh;
  if (current) {
    line(&out, ".version %d", plt::getI16(bytes, plx::kVersion));
  } else {
    line(&out, "; legacy header, base adjustment %u", blocks.baseAdjustment);
  }
  {
    // The inner scope ends these five locks before freePlxBlocks gets the handles.
    Block a(blocks.a), b(blocks.b), c(blocks.c), d(blocks.d), e(blocks.e);
    line(&out, ".data  ; %lu bytes", static_cast<unsigned long>(a.size));
    // A block of 40 bytes gives lines at a:0, a:16 and a:32, the last with 8 bytes.
    for (DWORD at = 0; at < a.size; at += 16) {
      std::string hex;
      for (DWORD k = at; k < a.size && k < at + 16; ++k) {
        char two[3];
        std::snprintf(two, sizeof two, "%02x", a.p[k]);
        hex += two;
      }
      line(&out, "  hex \"%s\"  ; a:%lu", hex.c_str(), static_cast<unsigned long>(at));
    }
    line(&out, ".vars\n  space %lu", static_cast<unsigned long>(b.size));
    for (DWORD at = 0; at + plx::kProcedureSize <= d.size; at += plx::kProcedureSize) {
      // The extra zero byte ends a name that fills its whole field.
      char name[plx::kProcedureNameWidth + 1] = {};
      std::memcpy(name, d.p + at, plx::kProcedureNameWidth);
      line(&out, "; .proc %s %u  at %u", name, plt::getU16(d.p, at + plx::kProcedureParams),
           plt::getU16(d.p, at + plx::kProcedureStart));
    }
    line(&out, ".code");
    // Only whole instructions are listed: opcode byte, flags byte, then a 16-bit value at offset
    // 2.
    for (DWORD i = 0; (i + 1) * kInstructionSize <= c.size; ++i) {
      const uint8_t* in = c.p + i * kInstructionSize;
      uint16_t value = plt::getU16(in, 2);
      if (in[0] > kLastOpcode) {
        line(&out, "%5lu  raw %u %u %u", static_cast<unsigned long>(i), in[0], in[1], value);
      } else {
        line(&out, "%5lu  %s %s", static_cast<unsigned long>(i), kOpcodes[in[0]].mnemonic, operandText(in[0], in[1], value).c_str());
      }
    }
    for (DWORD at = 0; at + plx::kDeclarationSize <= e.size; at += plx::kDeclarationSize) {
      char text[plx::kDeclarationTextWidth + 1] = {};
      std::memcpy(text, e.p + at, plx::kDeclarationTextWidth);
      std::string items;
      // The count byte comes from the library, so the loop also stops at kMaxDeclarationParams.
      // Items are 3 bytes apart, a 16-bit number and a byte that adds "&" when not zero.
      for (size_t k = 0; k < e.p[at + plx::kDeclarationCount] && k < plx::kMaxDeclarationParams; ++k) {
        const uint8_t* item = e.p + at + plx::kDeclarationItems + 3 * k;
        items += " " + std::to_string(plt::getU16(item, 0)) + (item[2] ? "&" : "");
      }
      line(&out, ".decl d%lu \"%s\"%s %u%s", static_cast<unsigned long>(at / plx::kDeclarationSize), text,
           e.p[at + plx::kDeclarationCCall] == 1 ? " cdecl" : "", plt::getU16(e.p, at + plx::kDeclarationResult),
           items.c_str());
    }
  }
  freePlxBlocks(&blocks);
  return out;
}

}  // namespace plxasm
