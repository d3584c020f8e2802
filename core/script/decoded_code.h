// A library's code (block C) decoded once for the interpreter's threaded loop.
//
// Each 4-byte instruction becomes one DecodedInstruction: the address of the interpreter's handler
// for it (chosen from the opcode, the flags and, for operators and built-ins, the operand), the
// operand, the checked target of a jump and the variable block it names. One entry more, past the
// last instruction, stands for "no such instruction": falling off the end of the code or jumping
// past it lands there, and the run fails there as it fails at an instruction index outside
// block C. So only returns, whose target comes from the value stack, are checked while running.
//
// A few frequent groups of instructions (a comparison of two longs and the jump on it, a sum of two
// longs stored, the increment and jump that end a FOR loop, a text appended to a text variable,
// the length of a text variable, a text variable joined onto the text on top, STR$ of a long and
// LTRIM$ of it, a literal compared with the long on top and the jump on it, rows of long pushes and pops, a row of pushes ending in a jump or
// a return, an operator whose result is stored or jumped with, a variable pushed as an operator's
// right operand, three variables pushed under two operators, a long moved from one variable to another, the increment and jump of a FOR loop
// together with the comparison it jumps to, a row of pushes jumping to a row of pops, as a call
// inside a library does, a long moved and a jump to a row of pushes ending in a return, as a
// function's result is set and returned, a sum stored or a variable operated on and stored just
// before such a row, the turn of a loop read from a record of its own) are run as one by the handler of their
// first instruction, which counts every instruction of the group; the other instructions keep their
// own handlers, so a jump into the middle of a group runs as before, and a run with fewer
// instructions left than the group takes runs the first instruction alone.
//
// Decoded code is kept per task by the code block's handle, together with a copy of the bytes it
// was decoded from: a block whose bytes changed (or that was freed and allocated again) is decoded
// again when it is next asked for.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "script/plx_instructions.h"
#include "wintypes.h"

namespace plt::script {

// What the interpreter does for an instruction; the interpreter's table of handler addresses is
// indexed by these, in this order.
enum class Handler : uint8_t {
  kGeneric,           // anything else: the interpreter's general step
  kNoInstruction,     // the entry past the last instruction
  kNop,               // opcode 0 and opcodes above 30
  kPushLongImmediate, // pushl #n
  kPushNumber,        // pushi n
  kPushLong,          // pushl v
  kPopLong,           // popl v
  kPushDouble,        // pushd v
  kPopDouble,         // popd v
  kPushString,        // pushs v
  kPopString,         // pops v
  kIncLong,           // incl v
  kJump,              // jmp i
  kJumpIfZero,        // jz i
  kReturn,            // ret
  kEnd,               // end
  kAdd,               // op add
  kSubtract,          // op sub
  kMultiply,          // op mul
  kDivide,            // op div
  kJoin,              // op join
  kEqual,             // op eq
  kGreaterEqual,      // op ge
  kGreater,           // op gt
  kLessEqual,         // op le
  kLess,              // op lt
  kNotEqual,          // op ne
  kPureBuiltin,       // call of a built-in that can neither run scripts nor free or move blocks
  // The first instruction of a group of instructions that is run as one (each still counted):
  kCompareJump,       // pushl a, pushl b, op <comparison>, jz i
  kArithmeticStore,   // pushl a, pushl b, op add|sub|mul, popl v
  kIncrementJump,     // incl v, jmp i
  kAppendText,        // pushs v, pushs w, op join|add, pops v: the text of w appended to v in place
  kTextLength,        // pushs v, call LEN
  kPushLongs,         // pushl and pushi in a row (their number in `target`)
  kPopLongs,          // popl in a row (their number in `target`)
  kPushLongsJump,     // the same followed by jmp i
  kPushLongsReturn,   // the same followed by ret
  kPushLongsOperateJump,  // the same followed by op add|sub|mul and jmp i (a call's arguments)
  kOperateStore,      // op add|sub|mul, popl v
  kOperateJump,       // op add|sub|mul, jmp i
  kPushOperate,       // pushl|pushd v, op add|sub|mul|div: v the right operand of the top entry
  kPushOperateTwice,  // the same, then op add|sub|mul|div on the entry below and that result
  kPushPairOperate,   // pushl|pushd w, pushl|pushd v, op, op: w op v the right operand of the top
                      // entry, then popl|popd x when `target` is 1
  kPushOperateStore,  // pushl|pushd v, op add|sub|mul|div, popl|popd w
  kMoveLong,          // pushl v|#n, popl w
  kMoveLongJump,      // the same, then jmp i
  kIncrementCompare,  // incl v, jmp i, where i starts a comparison group (the turn of a FOR loop)
  kPushLongsCall,     // kPushLongsJump to a row of pops (a call's arguments taken by the procedure)
  kPushLongsOperateCall,  // kPushLongsOperateJump to a row of pops
  kPushTripleOperate, // pushl|pushd u, w, v, op, op: u op (w op v) pushed, or stored by the
                      // popl|popd x that follows when `target` is 1
  kMoveLongReturn,    // kMoveLongJump to a row of pushes ending in a return (a function's result)
  kLoopTurn,          // kIncrementCompare read from one LoopTurn, every variable inside its block;
                      // or the same for a counter stepped by pushl v, pushl #1, op add, popl v
  kArithmeticStoreReturn,   // kArithmeticStore, then a row of pushes ending in a return (a
                            // function's result set and returned)
  kPushOperateStoreReturn,  // kPushOperateStore, then the same
  kModulo,            // op mod
  kBuiltin,           // call of any other built-in: run as the general step runs it, without it
  kBuiltinInPlace,    // call of a pure built-in run on the stack's entries (builtins_in_place.h)
  kLongText,          // call STR$, call LTRIM$: the text of a long, which has no leading blank
  kPushJoin,          // pushs v, op join|add: the text of v joined onto the text entry on top
  kLongTextJoin,      // kLongText, then op join|add: the text joined onto the text entry below
  kLiteralCompareJump,  // pushl #n, op <comparison>, jz i: the long on top (a function's result)
                        // against n, its signs in `target`
  kCount
};

struct DecodedInstruction;

// The turn of a loop (incl v, jmp i, where i starts a comparison group of two long pushes; or,
// as a WHILE loop steps its counter, pushl v, pushl #1, op add, popl v, jmp i) as one
// record, so that the handler reads everything it needs from one place: the counter, the two
// operands of the comparison (a variable, or the value of pushl #n or pushi n), the signs for
// which the loop goes on, and where it goes on to and where it leaves.
struct LoopTurn {
  const DecodedInstruction* body;  // the instruction after the comparison group's jz
  const DecodedInstruction* exit;  // the jz's destination
  int32_t literal[2];              // the operands' values when they are literal
  WORD operand[3];                 // the counter's offset, the operands' offsets
  uint8_t block[3];                // their blocks (0 block A, 1 block B)
  bool isLiteral[2];
  bool comparesCounter;            // the first operand is the counter itself
  WORD signs;                      // as the comparison group's target
  uint8_t rowPushes;               // as the comparison group's, and the step's pushes
  // The instructions of the turn itself: the step (incl, or the four of a sum stored), the jmp
  // and the comparison group.
  uint8_t length;
  bool stepsBySum;                 // the step is a sum stored rather than an incl
  // A body the turns can run as one, with the counter and the variable the body stores kept in
  // registers (loop_kernel.h): a TurnKernel.
  uint8_t kernel = 0;
  // Where the body's pushed operands (in their order), then the comparison's, come from (a
  // TurnSource).
  uint8_t source[7] = {};
  WORD bodyRoom = 0;           // the most the body's pushes take on the stack
  bool bodyImmediate = false;  // the body pushes a pushl #n
};

// The bodies whose turns run as one: nothing else than a sum stored (pushl a, pushl b,
// op add|sub|mul, popl v), or than a sum of doubles stored (pushl|pushd u, w, v, op, op, then
// pushl|pushd y, z, op, op, popd x, both groups on doubles).
enum TurnKernel : uint8_t { kNoKernel, kLongSumKernel, kRealSumKernel };

// A value the body of such a loop reads: the counter, the body's stored variable, or a value no
// turn changes (a literal, or a variable apart from both).
enum TurnSource : uint8_t { kFromFixed, kFromCounter, kFromStored };

struct DecodedInstruction {
  const void* handler;
  union {
    // The first of a row of long pushes or pops, of a comparison group, of a sum stored, of a
    // long moved and of pushes under two operators: the end of the farthest variable its
    // instructions read or write in block A and in block B (0 for none). It is checked against
    // the blocks' sizes once, when decoding: a row or group reaching past them is decoded as its
    // first instruction alone (pushes under two operators check it while running).
    DWORD rowEnd[2] = {};
    // jmp and jz (never the first of a row): the instruction `target` names, so that a jump
    // needs no index arithmetic.
    const DecodedInstruction* destination;
    // The incl of a kLoopTurn: the turn.
    const LoopTurn* turn;
  };
  WORD operand;    // as in block C
  WORD target;     // jmp and jz: the operand when it names an instruction, else the end entry;
                   // the first of a row of pushes or pops: their number; the first of a
                   // comparison group: the signs for which it is true (bits 0, 1, 2: <, =, >);
                   // the first of a pair under two operators: 1 when a store follows
  uint8_t opcode;
  uint8_t flags;
  uint8_t block;   // 0 block A, 1 block B
  Handler plain;   // the handler of this instruction alone
  bool literal;    // pushl #n or pushi n: the operand is the value
  // The first of a row or group: what its pushes leave for SizeOf (kRowPushesLong,
  // kRowPushesImmediate).
  uint8_t rowPushes;
  // The first of a row of pops followed by a comparison group whose first push is the variable
  // this pop writes (and no other pop of the row): a call to the row runs the comparison on the
  // value it pops.
  bool comparesFirstPop = false;
};

// Longest row of pushes or pops run as one.
constexpr unsigned kMaxRowLength = 32;

constexpr uint8_t kRowPushesLong = 1;       // a pushl: the last push kind becomes long
constexpr uint8_t kRowPushesImmediate = 2;  // a pushl #n
// The pushes under two operators (kPushPairOperate, kPushTripleOperate) reach the first operator
// with a pushd among them and any store is a popd: both operators work on doubles, whatever the
// stack holds, and the variables of pushes and store end at rowEnd.
constexpr uint8_t kRowReal = 4;

struct DecodedCode {
  std::vector<uint8_t> source;                   // the bytes of block C it was decoded from
  DWORD blockSizes[2] = {};                      // the sizes of blocks A and B it was decoded for
  std::vector<DecodedInstruction> instructions;  // one per instruction, then the end entry
  std::vector<LoopTurn> turns;                   // the loop turns' records
};

// Whether `decoded` was decoded from the `count` instructions at `code` for variable blocks of
// `blockSizes` bytes, so that it stands for them as they are now. Inline: the interpreter asks
// after every built-in that unlocked the blocks.
inline bool decodedFrom(const DecodedCode& decoded, const uint8_t* code, DWORD count, const DWORD* blockSizes) {
  const std::vector<uint8_t>& source = decoded.source;
  const DWORD* sizes = decoded.blockSizes;
  return sizes[0] == blockSizes[0] && sizes[1] == blockSizes[1] && source.size() == size_t{count} * kInstructionSize &&
         (source.empty() || std::memcmp(source.data(), code, source.size()) == 0);
}

// The decoded form of the `count` instructions at `code`, the locked block `block`, for variable
// blocks A and B of `blockSizes` bytes (0 for a block that is missing). `handlers` holds the
// interpreter's handler addresses indexed by Handler. Cannot fail (memory aside).
std::shared_ptr<const DecodedCode> decodedCode(HGLOBAL block, const uint8_t* code, DWORD count,
                                               const DWORD* blockSizes, const void* const* handlers);

}  // namespace plt::script
