// Report rows and totals: group changes on the ordering columns, the totals rows made for them,
// number formatting and reading.
#include <gtest/gtest.h>

#include <cstring>

#include "print/print_api.h"
#include "run/report_model.h"
#include "report_testing.h"

namespace report {
namespace {

ReportColumn makeColumn(int16_t number, int16_t level = 0) {
  ReportColumn c;
  c.number = number;
  c.width = 10;
  c.level = level;
  return c;
}

ReportCompute makeCompute(uint8_t operation, int16_t column) {
  ReportCompute c;
  c.operation = operation;
  c.column = column;
  return c;
}

// The model of columns (with levels) and computes per break column index.
struct ModelBuilder {
  ReportModel model;
  std::vector<int16_t> index;
  explicit ModelBuilder(std::initializer_list<int16_t> levels) {
    model.init();
    int16_t n = 1;
    for (int16_t level : levels) index.push_back(model.addColumn(makeColumn(n++, level)));
    model.context.columnCount = static_cast<int16_t>(levels.size());
  }
  ModelBuilder& onBreak(int16_t breakColumn, ReportCompute op) {
    model.addCompute(breakColumn ? index[breakColumn - 1] : 0, op);
    return *this;
  }
};

std::vector<std::string> rowsOf(ReportModel& model, const std::string& data) {
  ReportRows rows;
  rows.build(model, data.c_str(), static_cast<uint32_t>(data.size()));
  std::vector<std::string> out;
  for (size_t i = 0; i < rows.size(); ++i) {
    const char* row = rows.rowAt(i);
    out.emplace_back(row, std::strcspn(row, "\r"));
  }
  return out;
}

class ReportRowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reportSettings() = ReportSettings{};
    reportSettings().thousandsChar = 0;
  }
};

TEST_F(ReportRowsTest, OneTotalsRowPerGroupAndTheReportTotalsLast) {
  ModelBuilder b({1, 0});
  b.onBreak(1, makeCompute(kOpLabel, 1)).onBreak(1, makeCompute(kOpSum, 2)).onBreak(0, makeCompute(kOpSum, 2)).onBreak(0, makeCompute(kOpCount, 1));
  auto rows = rowsOf(b.model, "a\t1\r\na\t2\r\nb\t3.5\rb\t\r\n\x03skipped\r\n");
  // The first data row makes column 2 an integer column: its totals lose their decimals.
  std::vector<std::string> expected = {"a\t1", "a\t2", "\x03\t3", "b\t3.5", "b\t", "\x03\t3", "\x03" "4\t6", ""};
  EXPECT_EQ(rows, expected);
}

TEST_F(ReportRowsTest, InnerLevelsCloseBeforeOuterOnes) {
  ModelBuilder b({1, 2, 0});
  b.onBreak(1, makeCompute(kOpCount, 3)).onBreak(2, makeCompute(kOpSum, 3));
  auto rows = rowsOf(b.model, "x\tp\t1\rx\tq\t2\ry\tq\t4\r");
  std::vector<std::string> expected = {"x\tp\t1", "\x03\t\t1", "x\tq\t2", "\x03\t\t2", "\x03\t\t2",
                                       "y\tq\t4", "\x03\t\t4", "\x03\t\t1", ""};
  EXPECT_EQ(rows, expected);
}

TEST_F(ReportRowsTest, ALevelWithoutValuesStillGetsItsRow) {
  ModelBuilder b({1, 0});
  b.onBreak(1, makeCompute(kOpLabel, 1));
  auto rows = rowsOf(b.model, "a\t1\rb\t2\r");
  std::vector<std::string> expected = {"a\t1", "\x03\t", "b\t2", "\x03\t", ""};
  EXPECT_EQ(rows, expected);
}

TEST_F(ReportRowsTest, TextColumnsCountButDoNotSum) {
  ModelBuilder b({0, 0});
  b.onBreak(0, makeCompute(kOpCount, 1)).onBreak(0, makeCompute(kOpSum, 1)).onBreak(0, makeCompute(kOpAvg, 2)).onBreak(0, makeCompute(kOpMax, 2)).onBreak(0, makeCompute(kOpMin, 2));
  auto rows = rowsOf(b.model, "north\t\rsouth\t\r");
  ASSERT_EQ(rows.size(), 4u);
  // Each total is inserted at the start of its cell: SUM 0 of the text column in front of its
  // COUNT; column 2 (empty in the first row) reads as integers.
  EXPECT_EQ(rows[2], "\x03" "0.002\t000");
}

TEST_F(ReportRowsTest, MaxMinAndAverageOfNumbers) {
  ModelBuilder b({0});
  b.onBreak(0, makeCompute(kOpMax, 1));
  b.model.addCompute(0, makeCompute(kOpMin, 1));
  b.model.addCompute(0, makeCompute(kOpAvg, 1));
  auto rows = rowsOf(b.model, "-4\r 10 \r2\rnot a number\r");
  ASSERT_EQ(rows.size(), 6u);
  // AVG, MIN and MAX inserted in front of each other; the bad cell counts as 0.
  EXPECT_EQ(rows[4], "\x03" "2-410");
}

TEST(ReportNumbers, FormatWithTheReportCharacters) {
  reportSettings() = ReportSettings{};
  reportSettings().decimalChar = ',';
  reportSettings().thousandsChar = '.';
  struct Case {
    double value;
    ColumnKind kind;
    int16_t decimals;
    const char* text;
  } cases[] = {
      {1234567.891, kKindDecimal, 2, "1.234.567,89"}, {-123456, kKindDecimal, 2, "-123.456,00"},
      {1234567.891, kKindInteger, 2, "1.234.567"},    {-123456, kKindInteger, 2, "-123.456"},
      {0.05, kKindDecimal, 2, "0,05"},                {12, kKindDecimal, 0, "12,"},
      {999.5, kKindDecimal, 0, "1.000,"},             {0.5, kKindDecimal, 16, "0,5"},
  };
  for (const Case& c : cases) {
    reportSettings().decimals = c.decimals;
    EXPECT_EQ(REPORTFORMATNUMBER(c.value, c.kind), c.text) << c.value;
  }
  reportSettings() = ReportSettings{};
}

TEST(ReportNumbers, ReadCellNumbers) {
  struct Case {
    const char* cell;
    bool ok;
    double value;
  } cases[] = {{"1,234.5", true, 1234.5}, {"-12", true, -12}, {"+ 3", true, 3}, {"12a", false, 0},
               {"1e999", false, 0},       {"$5", false, 0}};
  for (const Case& c : cases) {
    double v = -1;
    EXPECT_EQ(REPORTPARSENUMBER(c.cell, &v), c.ok) << c.cell;
    EXPECT_DOUBLE_EQ(v, c.value) << c.cell;
  }
}

// The settings are read from a WIN.INI of the test's own, never from the user's.
using ReportWinIni = testing::PrintFixture;

TEST_F(ReportWinIni, SettingsComeFromWinIni) {
  WriteProfileString("PlReport", "sDecimal", ",");
  WriteProfileString("PlReport", "sThousand", "'");
  WriteProfileString("intl", "iDigits", "3");
  REPORTREADSETTINGS();
  EXPECT_EQ(REPORTFORMATNUMBER(1234.5, kKindDecimal), "1'234,500");
  WriteProfileString("PlReport", "sDecimal", nullptr);
  WriteProfileString("PlReport", "sThousand", nullptr);
  WriteProfileString("intl", "iDigits", nullptr);
  REPORTREADSETTINGS();
  EXPECT_EQ(REPORTFORMATNUMBER(1234.5, kKindDecimal), "1 234.50");
}

}  // namespace
}  // namespace report
