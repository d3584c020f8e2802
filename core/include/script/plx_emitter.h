// The PLX emitter of the script library: assembler text in, the bytes of a compiled script library
// (.PLX) in the current format out. The compiler PLTCOMP writes its libraries through it, so the
// file format is written in one place only; the developer tool plxasm (tools/plxasm) and the
// tests build libraries with it as well.
//
// Source language, one statement a line; ";" starts a comment outside quotes:
//
//   .version N                 header version (default 111)
//   .data                      definitions go to block A (the data image, stored in the file)
//   .vars                      definitions go to block B (variables, zero at load, not stored)
//   name: long N | short N | byte N | double X | string "text" [size] | space N | hex "0a1b..."
//                              a definition; in .vars the values are ignored (only sizes count)
//   .proc Name [params]        a procedure entry at the next instruction (block D)
//   .decl name "text" [result [param ...]]
//                              a declaration entry (block E); a param is a type number, with "&"
//                              appended when it is passed by reference
//   label:                     an instruction index
//   .line N                    the next instruction starts source line N (for a debugger)
//   mnemonic [operand]         an instruction (names as in plx_instructions.h)
//   raw OPCODE FLAGS OPERAND   any 4 bytes
//
// Operands: a number; #N an immediate (pushl); a variable name (its block chosen by where it is
// defined); a:N or b:N a raw offset in block A or B; *name or *a:N an indirect operand; a label;
// an operator name (op add); a built-in or command name (call LEN, cmd Close); a declaration name
// (calldecl, calllib); =N, =X or ="text" a constant placed in block A (constants beyond 16 bits
// and every non-integer constant are made this way, CONVENTIONS.md).
//
// The code block starts with a nop the assembler supplies, since index 0 never starts a procedure.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace plt::script::emitter {

struct Assembly {
  bool ok = false;
  std::string error;  // "line N: what is wrong" when !ok
  std::vector<uint8_t> bytes;
  // Per instruction of the code block: the source line given by .line before it, else 0.
  std::vector<uint16_t> lines;
  // The offset in block B of each variable defined under .vars.
  std::map<std::string, uint32_t> variables;
};

// Assembles a library in the current format.
Assembly assemble(const std::string& source);

}  // namespace plt::script::emitter
