// Parsing of PRESSA's command line and the acceptance of the compressed file header.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "command_line.h"
#include "compressed_header.h"

namespace pressa {
namespace {

struct LineCase {
  std::string line;
  bool valid;
  const char* source;
  const char* destination;
  const char* password;
  const char* option;
  bool expand;
};

TEST(PressaCommandLine, TokensOptionAndDirection) {
  const LineCase cases[] = {
      {"in.txt out.cpr /C", true, "IN.TXT", "OUT.CPR", "", "/C", false},
      {"in.txt out.cpr secret /C", true, "IN.TXT", "OUT.CPR", "SECRET", "/C", false},
      {"in.txt out.cpr", true, "IN.TXT", "OUT.CPR", "", "", false},
      {"in.cpr out.txt Secret /D", true, "IN.CPR", "OUT.TXT", "SECRET", "/D", true},
      {"in.cpr out.txt /d", true, "IN.CPR", "OUT.TXT", "", "/D", true},
      // A password with a blank: its second word is the option, read by its second character only.
      {"a b pass word", true, "A", "B", "PASS", "WORD", false},
      {"a b pass xdx", true, "A", "B", "PASS", "XDX", true},
      // A third token beginning with /C or /D is always the option; the rest is ignored.
      {"a b /dpass /c", true, "A", "B", "", "/DPASS", true},
      {"a b /x /d", true, "A", "B", "/X", "/D", true},
      {"  a   b   /D  ", true, "A", "B", "", "/D", true},
      {"a\tb c", true, "A\tB", "C", "", "", false},
      {"c:\\data\\k\xe9y.dbf c:\\out.cpr", true, "C:\\DATA\\K\xc9Y.DBF", "C:\\OUT.CPR", "", "", false},
      {"only-one", false, "", "", "", "", false},
      {"", false, "", "", "", "", false},
      {"   ", false, "", "", "", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    PressaCommandLine parsed;
    ASSERT_EQ(parsePressaCommandLine(c.line.c_str(), parsed), c.valid);
    if (!c.valid) continue;
    EXPECT_STREQ(parsed.source, c.source);
    EXPECT_STREQ(parsed.destination, c.destination);
    EXPECT_STREQ(parsed.password, c.password);
    EXPECT_STREQ(parsed.option, c.option);
    EXPECT_EQ(parsed.expand, c.expand);
  }
}

// Over-long file names are refused rather than cut (a cut name could name another file, which a
// failed run would then delete); over-long passwords and options are cut, as only their first 80
// and 2 characters count.
TEST(PressaCommandLine, LongTokensAndLines) {
  PressaCommandLine parsed;
  const std::string source155(155, 'S'), destination135(135, 'D');
  EXPECT_TRUE(parsePressaCommandLine((source155 + " b").c_str(), parsed));
  EXPECT_EQ(parsed.source, source155);
  EXPECT_TRUE(parsePressaCommandLine(("a " + destination135).c_str(), parsed));
  EXPECT_EQ(parsed.destination, destination135);
  EXPECT_FALSE(parsePressaCommandLine((source155 + "S b").c_str(), parsed));
  EXPECT_FALSE(parsePressaCommandLine(("a " + destination135 + "D").c_str(), parsed));

  EXPECT_TRUE(parsePressaCommandLine(("a b " + std::string(200, 'p') + " /D").c_str(), parsed));
  EXPECT_EQ(std::string(parsed.password), std::string(127, 'P'));
  EXPECT_TRUE(parsed.expand);
  EXPECT_TRUE(parsePressaCommandLine(("a b pw x" + std::string(100, 'd')).c_str(), parsed));
  EXPECT_EQ(std::string(parsed.option), "X" + std::string(24, 'D'));
  EXPECT_TRUE(parsed.expand);

  // Only 255 characters of the line are kept: an option beyond them is lost.
  std::string line = std::string(150, 's') + " " + std::string(104, 'd') + " /D";
  EXPECT_TRUE(parsePressaCommandLine(line.c_str(), parsed));
  EXPECT_EQ(std::string(parsed.destination), std::string(104, 'D'));
  EXPECT_STREQ(parsed.option, "");
  EXPECT_FALSE(parsed.expand);
}

TEST(PressaHeader, WrittenAndAccepted) {
  uint8_t written[kHeaderSize];
  buildCompressedHeader(written);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(written), kHeaderSize), std::string("CpR\x91\x03\x00", 6));

  struct HeaderCase {
    const char* name;
    std::string bytes;
    bool accepted;
  };
  const HeaderCase cases[] = {
      {"as written", std::string("CpR\x91\x03\x00", 6), true},
      {"method 0", std::string("CpR\x91\x00\x00", 6), true},
      {"method 4", std::string("CpR\x91\x04\x00", 6), true},
      {"method 0x80 is negative", std::string("CpR\x91\x80\x00", 6), true},
      {"method 5", std::string("CpR\x91\x05\x00", 6), false},
      {"byte 5 not 0", std::string("CpR\x91\x03\x01", 6), false},
      {"byte 3 not 0x91", std::string("CpR\x90\x03\x00", 6), false},
      {"magic in another case", std::string("CPR\x91\x03\x00", 6), false},
      {"magic cut by a NUL", std::string("C\0R\x91\x03\x00", 6), false},
      {"short file", std::string("CpR\x91\x03", 5), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(acceptCompressedHeader(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()), c.accepted);
  }
}

}  // namespace
}  // namespace pressa
