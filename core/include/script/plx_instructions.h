// The instruction set of compiled script libraries (.PLX), shared by the interpreter, the
// assembler and the disassembler.
//
// An instruction is 4 bytes in block C, little-endian:
//
//   byte 0   opcode (0 to 30; higher opcodes do nothing)
//   byte 1   flags: 8 = the variable is in block B (else block A); exactly 1 = immediate operand
//            (instruction 1 only); bit 0 with any other bit = indirect operand: the operand is
//            replaced by the 32-bit value stored at that offset of the variable block plus the
//            library's base adjustment, kept to 16 bits (a by-reference parameter)
//   bytes 2-3 operand (u16)
//
// Operand kinds: v a variable offset in the instruction's variable block, i an instruction index
// in block C, k a built-in or operator code, d an entry of the declaration table (block E),
// n an immediate number.
#pragma once

#include <cstdint>

namespace plt::script {

constexpr size_t kInstructionSize = 4;

constexpr uint8_t kFlagBlockB = 8;
constexpr uint8_t kFlagImmediate = 1;
// An operand is indirect when bit 0 is set together with any other bit.
constexpr bool isIndirect(uint8_t flags) { return (flags & 1) != 0 && flags != kFlagImmediate; }

enum Opcode : uint8_t {
  kOpNop = 0,            // -   nothing
  kOpPushLong = 1,       // v|n push 'N' from the long at v, or the immediate zero-extended (flags 1)
  kOpPushDouble = 2,     // v   push 'D' from the double at v
  kOpPushString = 3,     // v   push 'C' from the string at v (at most 255 characters)
  kOpPushFixed = 4,      // v   pop a size L; push 'C' of the first L bytes at v
  kOpPushRecord = 5,     // v   pop a size s; push (v, s) on the record-reference stack
  kOpPopLong = 6,        // v   pop into the long at v (doubles truncated)
  kOpPopDouble = 7,      // v   pop into the double at v (longs widened; a text is dropped)
  kOpPopString = 8,      // v   pop a text into the string at v
  kOpPopFixed = 9,       // v   pop a size L, then a text; store it as a fixed string of size L
  kOpPopRecord = 10,     // v   pop a size n; copy n bytes from the popped record reference to v
  kOpJump = 11,          // i   pc = i
  kOpJumpIfZero = 12,    // i   pop a number; pc = i when it is 0
  kOpOperator = 13,      // k   operator k (codes 298 to 320, below)
  kOpReturn = 14,        // -   pc = popped number (-1 ends the run)
  kOpBuiltin = 15,       // k   built-in function k (1001 to 1324)
  kOpCommand = 16,       // k   built-in command k (2001 to 2068)
  kOpEnd = 17,           // -   end the run
  kOpDiscard = 18,       // -   pop and discard one entry
  kOpPushShort = 19,     // v   push 'N' from the short at v (sign-extended)
  kOpPopShort = 20,      // v   pop into the short at v
  kOpCallDeclared = 21,  // d   call the declared outside procedure of entry d
  kOpPushByte = 22,      // v   push 'N' from the byte at v
  kOpPopByte = 23,       // v   pop into the byte at v (a text is dropped)
  kOpPushAddress = 24,   // v   push 'N' the far address of v in its block
  kOpPushImmediate = 25, // n   push 'N' the operand zero-extended (the last-push kind is kept)
  kOpCallLibrary = 26,   // d   call a procedure of another compiled library (name@file in entry d)
  kOpIncLong = 27,       // v   add 1 to the long at v
  kOpIncDouble = 28,     // v   add 1.0 to the double at v
  kOpIncShort = 29,      // v   add 1 to the short at v
  kOpIncByte = 30,       // v   add 1 to the byte at v (wrapping after 255)
};
constexpr uint8_t kLastOpcode = kOpIncByte;

enum OperandKind : uint8_t { kOperandNone, kOperandVariable, kOperandIndex, kOperandCode, kOperandDeclaration, kOperandNumber };

struct OpcodeInfo {
  const char* mnemonic;
  OperandKind operand;
};

// One row per opcode, in opcode order.
inline constexpr OpcodeInfo kOpcodes[kLastOpcode + 1] = {
    {"nop", kOperandNone},        {"pushl", kOperandVariable}, {"pushd", kOperandVariable},
    {"pushs", kOperandVariable},  {"pushf", kOperandVariable}, {"pushr", kOperandVariable},
    {"popl", kOperandVariable},   {"popd", kOperandVariable},  {"pops", kOperandVariable},
    {"popf", kOperandVariable},   {"popr", kOperandVariable},  {"jmp", kOperandIndex},
    {"jz", kOperandIndex},        {"op", kOperandCode},        {"ret", kOperandNone},
    {"call", kOperandCode},       {"cmd", kOperandCode},       {"end", kOperandNone},
    {"drop", kOperandNone},       {"pushw", kOperandVariable}, {"popw", kOperandVariable},
    {"calldecl", kOperandDeclaration}, {"pushb", kOperandVariable}, {"popb", kOperandVariable},
    {"pusha", kOperandVariable},  {"pushi", kOperandNumber},   {"calllib", kOperandDeclaration},
    {"incl", kOperandVariable},   {"incd", kOperandVariable},  {"incw", kOperandVariable},
    {"incb", kOperandVariable},
};

// Operators of instruction 13. L is the lower entry (the left operand, pushed first), R the upper.
enum OperatorCode : uint16_t {
  kOperAdd = 298,         // L + R (numbers; texts join as 303)
  kOperSubtract = 299,    // L - R
  kOperMultiply = 300,    // L * R
  kOperDivide = 301,      // L / R; a zero divisor gives 0 (or 0.0)
  kOperAnd = 302,         // bitwise and of the 32-bit values
  kOperJoin = 303,        // L + R, or L followed by R when either is a text (at most 255 characters)
  kOperNone304 = 304,     // both popped, 'N' 0 pushed
  kOperEqual = 305,       // L = R: 'N' 1 or 0 (texts by lstrcmp)
  kOperGreaterEqual = 306,// L >= R
  kOperGreater = 307,     // L > R
  kOperLessEqual = 308,   // L <= R
  kOperLess = 309,        // L < R
  kOperNotEqual = 310,    // L <> R
  kOperModulo = 311,      // L MOD R with the sign of L; a zero divisor gives 0 for longs
  kOperOr = 312,          // bitwise or
  kOperXor = 313,         // bitwise exclusive or
  kOperNone314 = 314,     // both popped, 'N' 0 pushed
  kOperNegate = 315,      // -L (one operand)
  kOperNone316 = 316,     // nothing popped, nothing pushed
  kOperNot = 317,         // 1 when the operand (as a long) is 0, else 0 (one operand)
  kOperPower = 318,       // L ^ R; 0 ^ 0 gives 0
  kOperIntDivide = 319,   // L \ R truncated toward zero (a double stays 'D')
  kOperNone320 = 320,     // both popped, 'N' 0 pushed
};
constexpr uint16_t kFirstOperator = kOperAdd;
constexpr uint16_t kLastOperator = kOperNone320;

// Assembler names of the operators, in code order from 298.
inline constexpr const char* kOperatorNames[kLastOperator - kFirstOperator + 1] = {
    "add", "sub", "mul", "div", "and", "join", "nop304", "eq", "ge", "gt", "le", "lt",
    "ne",  "mod", "or",  "xor", "nop314", "neg", "nop316", "not", "pow", "idiv", "nop320",
};

// Value stack type letters.
constexpr uint8_t kTypeLong = 'N';
constexpr uint8_t kTypeDouble = 'D';
constexpr uint8_t kTypeText = 'C';

// Kinds of the last push, as SizeOf reads them (the pushing opcode's number).
constexpr uint16_t kPushKindLong = kOpPushLong;
constexpr uint16_t kPushKindDouble = kOpPushDouble;
constexpr uint16_t kPushKindString = kOpPushString;
constexpr uint16_t kPushKindFixed = kOpPushFixed;
constexpr uint16_t kPushKindRecord = kOpPushRecord;
constexpr uint16_t kPushKindShort = kOpPushShort;
constexpr uint16_t kPushKindByte = kOpPushByte;
constexpr uint16_t kPushKindAddress = kOpPushAddress;

// Form event codes that name fixed procedures.
constexpr uint16_t kTimerEventCode = 0x810C;  // "TimerEvent"
constexpr uint16_t kKeyEventCode = 0x810D;    // "KeyBEvent"

}  // namespace plt::script
