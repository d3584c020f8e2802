// The texts of numbers by cell type: decimals, money format, currency symbol, plain form.
#include "sheet_fixture.h"

namespace sheet::testing {
namespace {

// Each case builds a float cell type from a style and a number of decimals, formats one value with
// it and compares the whole text. The plain flag decides whether the money style takes part:
// 1234.5 with style 0x2000 shows as 1234.50 when plain, and the style groups thousands with a
// comma otherwise.
struct FloatCase {
  const char* name;
  int decimals;
  LONG style;
  double value;
  BOOL plain;
  const char* text;
};

// GoogleTest finds this by argument type and prints the case name in place of the raw bytes of the
// struct.
void PrintTo(const FloatCase& c, std::ostream* os) { *os << c.name; }

class FloatText : public SheetTest, public ::testing::WithParamInterface<FloatCase> {};

TEST_P(FloatText, FormatsByTheType) {
  const FloatCase& c = GetParam();
  CellTypeRecord type{};
  // The limits of plus and minus 1e9 enclose every value in the table, so no case depends on range
  // handling.
  SSSETTYPEFLOAT(h, &type, c.style, 7, static_cast<SHORT>(c.decimals), -1e9, 1e9);
  char buffer[128] = "";
  SSFLOATFORMAT(h, &type, c.value, buffer, c.plain);
  EXPECT_STREQ(buffer, c.text);
}

// A float type without decimals rounds to the whole number (1234.56 shows as 1235).
INSTANTIATE_TEST_SUITE_P(Types, FloatText,
                         ::testing::Values(FloatCase{"no_decimals_rounds", 0, 0, 1234.56, TRUE, "1235"},
                                           FloatCase{"no_decimals_money", 0, 0x2000, 1234.56, FALSE, "1,235"},
                                           FloatCase{"no_decimals_rounds_up", 0, 0, 2.97, TRUE, "3"},
                                           FloatCase{"no_decimals_below_half", 0, 0, 2.4, TRUE, "2"},
                                           FloatCase{"currency_after_the_minus", 0, 0x1000, -5, FALSE, "-$5"},
                                           FloatCase{"two_decimals_money", 2, 0x2000 | 0x1000, 1234.5, FALSE, "$1,234.50"},
                                           FloatCase{"plain_ignores_the_money_style", 2, 0x2000, 1234.5, TRUE, "1234.50"}),
                         [](const ::testing::TestParamInfo<FloatCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sheet::testing
