// The PLX assembler and disassembler the tests rely on: the layout of what the assembler writes,
// its errors with their line numbers, and the listing of a library.
#include <gtest/gtest.h>

#include <string>

#include "model/le_bytes.h"
#include "plx_assembler.h"
#include "script/plx_format.h"
#include "script/plx_instructions.h"

namespace {

using namespace plt;
using namespace plt::script;

// Feeds small sources to the assembler and looks at the bytes, the error text or the listing that
// comes back. The layout test follows the header's size and offset fields to each block and reads
// single values there, relying on four-byte instructions with the opcode first and the flags
// second. The error test compares whole messages, and the listing test sends assembled bytes
// through the disassembler and searches the result.
TEST(PlxAssemblerTest, WritesTheCurrentHeaderAndBlocks) {
  plxasm::Assembly a = plxasm::assemble(R"(
.version 112
.data
  k: long 70000
.vars
  x: long
  s: string 256
.decl other "Proc@OTHER.PLX" 1 1 2&
.proc Main 2
  pushl k
  popl x
  pushs ="hi"
  pops s
  calllib other
  end
)");
  ASSERT_TRUE(a.ok) << a.error;
  const uint8_t* p = a.bytes.data();
  EXPECT_EQ(getU16(p, 0), 0xFFFE);
  EXPECT_EQ(getU16(p, 2), 0xFFFF);
  EXPECT_EQ(getI16(p, plx::kVersion), 112);
  // The long takes 4 bytes and "hi" with its closing zero takes 3.
  EXPECT_EQ(getU32(p, plx::kSizeA), 7u);  // k, then the constant "hi"
  EXPECT_EQ(getU32(p, plx::kOffsetA), 96u);
  EXPECT_EQ(getU32(p, plx::kSizeB), 260u);
  EXPECT_EQ(getU32(p, plx::kSizeC), 7u * 4);  // the supplied nop and six instructions
  uint32_t c = getU32(p, plx::kOffsetC);
  EXPECT_EQ(p[c + 4], kOpPushLong);
  EXPECT_EQ(p[c + 9], kFlagBlockB);  // popl x
  uint32_t d = getU32(p, plx::kOffsetD);
  EXPECT_STREQ(reinterpret_cast<const char*>(p + d), "Main");
  // The entry holds an instruction index, not a byte offset: index 0 is the supplied nop, so Main
  // starts at 1.
  EXPECT_EQ(getU16(p, d + plx::kProcedureStart), 1);
  EXPECT_EQ(getU16(p, d + plx::kProcedureParams), 2);
  uint32_t e = getU32(p, plx::kOffsetE);
  EXPECT_EQ(getU32(p, plx::kSizeE), plx::kDeclarationSize);
  // Three numbers follow the name in the source, yet the count is 2: the first of them is not an
  // item.
  EXPECT_EQ(p[e + plx::kDeclarationCount], 2);
  EXPECT_EQ(p[e + plx::kDeclarationItems + 5], 1);  // the second item by reference
  EXPECT_EQ(a.bytes.size(), e + plx::kDeclarationSize);
}

TEST(PlxAssemblerTest, ReportsErrorsWithTheirLine) {
  struct Case {
    const char* source;
    const char* error;
  } cases[] = {
      {".proc P\n  frobnicate", "line 2: unknown instruction: frobnicate"},
      {".proc P\n  pushl nowhere", "line 2: unknown variable: nowhere"},
      {".proc P\n  jmp nowhere", "line 2: unknown label: nowhere"},
      {".proc P\n  pushi 70000", "line 2: operand above 65535 (make a constant with =)"},
      {".data\n  s: string \"open", "line 2: unterminated text"},
      {".vars\n  x: long\n  x: long", "line 3: defined twice: x"},
      {".proc ThisNameIsMuchTooLongForAnEntry", "line 1: .proc needs a name of at most 21 characters"},
  };
  for (const Case& c : cases) {
    plxasm::Assembly a = plxasm::assemble(c.source);
    EXPECT_FALSE(a.ok) << c.source;
    // The whole message is compared, so line number and wording are both fixed. The name in the
    // last case has 31 characters against the 21 allowed.
    EXPECT_EQ(a.error, c.error) << c.source;
  }
}

TEST(PlxDisassemblerTest, ListsProceduresCodeAndDeclarations) {
  plxasm::Assembly a = plxasm::assemble(".vars\n  x: long\n.decl d \"Proc@LIB.PLX\" 2\n.proc Main 1\n  pushl #5\n  op add\n  call LEFT$\n  popl *x\n  raw 40 1 2\n");
  ASSERT_TRUE(a.ok) << a.error;
  std::string listing = plxasm::disassemble(a.bytes.data(), a.bytes.size());
  // Variable and declaration names are not kept: x comes back as b:0 and d as d0. The source sets
  // no version, and the listing shows 111.
  for (const char* expected : {".version 111", "; .proc Main 1  at 1", "pushl #5", "op add", "call LEFT$", "popl *b:0",
                               "raw 40 1 2", ".decl d0 \"Proc@LIB.PLX\" 2"}) {
    EXPECT_NE(listing.find(expected), std::string::npos) << expected << "\n" << listing;
  }
  // Ten bytes end inside the header, so the answer is a single line and no block is listed.
  EXPECT_EQ(plxasm::disassemble(a.bytes.data(), 10), "; not a loadable library\n");
}

}  // namespace
