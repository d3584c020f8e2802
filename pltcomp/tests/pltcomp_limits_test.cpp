// The script compiler on sources at the edge of what it takes: nesting far past its depth limit is
// refused at the line where the limit is passed (the parser recurses and must not run out of
// stack), and a record type of many fields compiles.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "pls_compiler.h"

namespace {

// Statements nested: each level opens on a line of its own.
struct Deep {
  const char* construct;
  const char* open;   // repeated before the innermost line
  const char* inner;
  const char* close;  // repeated after it
};

void PrintTo(const Deep& d, std::ostream* os) { *os << d.construct; }

std::string repeated(const char* text, int times) {
  std::string s;
  for (int k = 0; k < times; ++k) s += text;
  return s;
}

std::string nestedSource(const Deep& d, int levels) {
  return "SUB A()\n" + repeated(d.open, levels) + d.inner + repeated(d.close, levels) + "\nEND SUB\n";
}

class DeepNesting : public ::testing::TestWithParam<Deep> {};

TEST_P(DeepNesting, IsRefusedWhereTheLimitIsPassed) {
  const Deep& d = GetParam();
  pltcomp::Compilation fine = pltcomp::compileSource(nestedSource(d, 150));
  EXPECT_TRUE(fine.ok) << fine.line << ": " << fine.message;
  pltcomp::Compilation deep = pltcomp::compileSource(nestedSource(d, 10000));
  ASSERT_FALSE(deep.ok);
  EXPECT_TRUE(deep.library.empty());
  EXPECT_NE(deep.message.find("nest deeper than 200 levels"), std::string::npos) << deep.message;
  EXPECT_EQ(deep.line, 2 + 199);  // the 200th level's condition is the 201st
}

const Deep kDeep[] = {
    {"IF blocks", "IF 1 THEN\n", "x = 1\n", "END IF\n"},
    {"WHILE loops", "WHILE 0\n", "x = 1\n", "WEND\n"},
    {"FOR loops", "FOR i = 1 TO 2\n", "x = 1\n", "NEXT\n"},
    {"DO loops", "DO WHILE 0\n", "x = 1\n", "LOOP\n"},
};

INSTANTIATE_TEST_SUITE_P(Compiler, DeepNesting, ::testing::ValuesIn(kDeep),
                         [](const auto& info) {
                           std::string name;
                           for (const char* c = info.param.construct; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });

TEST(DeepExpressions, AreRefusedWhereTheLimitIsPassed) {
  struct Case {
    const char* construct;
    const char* open;  // one level, repeated before the innermost value
    const char* close;
  };
  const Case cases[] = {
      {"ABS calls", "ABS(", ")"}, {"parentheses", "(", ")"}, {"NOTs", "NOT ", ""},
      {"signs", "- ", ""},        {"plus signs", "+", ""},   {"powers of signs", "2 ^ -", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.construct);
    auto source = [&](int levels) {
      return "SUB A()\n  x = 1\n  y = " + repeated(c.open, levels) + "x" + repeated(c.close, levels) + "\nEND SUB\n";
    };
    pltcomp::Compilation fine = pltcomp::compileSource(source(150));
    EXPECT_TRUE(fine.ok) << fine.line << ": " << fine.message;
    pltcomp::Compilation deep = pltcomp::compileSource(source(50000));
    ASSERT_FALSE(deep.ok);
    EXPECT_EQ(deep.line, 3);
    EXPECT_NE(deep.message.find("nest deeper than 200 levels"), std::string::npos) << deep.message;
  }
}

TEST(ManyFields, ARecordOfSixteenThousandFieldsCompiles) {
  std::string source = "TYPE Wide\n";
  for (int k = 0; k < 16000; ++k) source += "  f" + std::to_string(k) + " AS LONG\n";
  source += "END TYPE\nDIM w AS Wide\nSUB A()\n  w.f15999 = w.F0 + 1\nEND SUB\n";
  pltcomp::Compilation r = pltcomp::compileSource(source);
  EXPECT_TRUE(r.ok) << r.line << ": " << r.message;
  pltcomp::Compilation twice = pltcomp::compileSource("TYPE T\n  a AS LONG\n  b$\n  A AS DOUBLE\nEND TYPE\n");
  EXPECT_FALSE(twice.ok);
  EXPECT_EQ(twice.line, 4);
  EXPECT_NE(twice.message.find("field named twice"), std::string::npos) << twice.message;
}

}  // namespace
