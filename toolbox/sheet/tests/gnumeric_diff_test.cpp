// The formula evaluator against gnumeric's ssconvert: random formulas over random data are
// written as CSV, recalculated by `ssconvert --recalc` and compared with the sheet's results.
// Formulas are fully parenthesised, because this formula language reads strictly from left to
// right where gnumeric has operator precedence. Deliberate differences, by name:
// - "division by zero": a quotient by zero is an empty value here (a formula goes on with it),
//   gnumeric's #DIV/0! error; such formulas are counted, not compared;
// - "truth values": comparisons give 1 and 0 here, TRUE and FALSE in gnumeric's text;
// - "32-bit integers": integer arithmetic wraps at 32 bits here, so integer data stays small.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "sheet_fixture.h"

namespace sheet::testing {
namespace {

constexpr int kDataCols = 6, kDataRows = 20, kFormulaCols = 40, kFormulaRows = 60;

std::string cellName(int col, int row) { return std::string(1, static_cast<char>('A' + col - 1)) + std::to_string(row); }

class FormulaGenerator {
 public:
  explicit FormulaGenerator(unsigned seed) : random_(seed) {}

  std::string expression(int depth) {
    int pick = static_cast<int>(random_() % (depth > 2 ? 3 : 10));
    switch (pick) {
      case 0: case 1:
        usedReference = true;
        return cellName(1 + static_cast<int>(random_() % kDataCols), 1 + static_cast<int>(random_() % kDataRows));
      case 2: return std::to_string(random_() % 50) + ".5";
      case 3: case 4: case 5: {
        static const char* const ops[] = {"+", "-", "*", "/"};
        return "(" + expression(depth + 1) + ops[random_() % 4] + expression(depth + 1) + ")";
      }
      case 6: return "ABS(" + expression(depth + 1) + ")";
      case 7: {
        static const char* const relations[] = {"<", ">", "=", "<=", ">=", "!="};
        std::string relation = relations[random_() % 6];
        return "IF((" + expression(depth + 1) + relation + expression(depth + 1) + ")," + expression(depth + 1) + "," +
               expression(depth + 1) + ")";
      }
      case 8: return "TRUNCATE(" + expression(depth + 1) + "," + std::to_string(random_() % 3) + ")";
      default:
        usedReference = true;
        return "(" + cellName(2 * (1 + static_cast<int>(random_() % (kDataCols / 2))), 1 + static_cast<int>(random_() % kDataRows)) +
                      "^" + std::to_string(random_() % 3) + ")";
    }
  }
  std::mt19937& random() { return random_; }
  bool usedReference = false;  // since the caller last cleared it

 private:
  std::mt19937 random_;
};

// gnumeric's spelling of the same formula.
std::string forGnumeric(std::string text) {
  for (auto [from, to] : {std::pair{"TRUNCATE(", "TRUNC("}, std::pair{"!=", "<>"}})
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 1)) text.replace(at, std::strlen(from), to);
  return "=" + text;
}

// CSV rows; a field in double quotes may hold commas, and "" stands for one quote.
std::vector<std::vector<std::string>> readCsv(const std::string& path) {
  std::vector<std::vector<std::string>> rows;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
      char c = line[i];
      if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') cells.back() += line[++i];
      else if (c == '"') quoted = !quoted;
      else if (c == ',' && !quoted) cells.emplace_back();
      else cells.back() += c;
    }
    rows.push_back(cells);
  }
  return rows;
}

TEST_F(SheetTest, FormulasAgreeWithGnumeric) {
  if (std::system("command -v ssconvert >/dev/null 2>&1") != 0) GTEST_SKIP() << "ssconvert (gnumeric) is not installed";
  FormulaGenerator generator(36);
  int firstFormulaCol = kDataCols + 2;
  std::vector<std::vector<std::string>> csv(kFormulaRows, std::vector<std::string>(firstFormulaCol + kFormulaCols - 1));
  // Data: integer columns and float columns of two decimals.
  CellTypeRecord results = floatType(6);
  for (int c = 1; c <= kDataCols; ++c) setType(c, -1, c % 2 ? integerType() : floatType(2));
  for (int c = firstFormulaCol; c < firstFormulaCol + kFormulaCols; ++c) setType(c, -1, results);
  for (int r = 1; r <= kDataRows; ++r)
    for (int c = 1; c <= kDataCols; ++c) {
      std::string text = c % 2 ? std::to_string(static_cast<int>(generator.random()() % 19) - 9)
                               : std::to_string(static_cast<int>(generator.random()() % 2000) - 1000) + ".25";
      ASSERT_TRUE(SSSETDATA(h, c, r, text.c_str()));
      csv[r - 1][c - 1] = text;
    }
  std::vector<std::tuple<int, int, std::string>> formulas;
  for (int r = 1; r <= kFormulaRows; ++r)
    for (int c = firstFormulaCol; c < firstFormulaCol + kFormulaCols; ++c) {
      generator.usedReference = false;
      std::string formula = generator.expression(0);
      ASSERT_TRUE(SSSETFORMULA(h, c, r, formula.c_str(), FALSE)) << formula;
      csv[r - 1][c - 1] = "\"" + forGnumeric(formula) + "\"";
      formulas.emplace_back(c, r, generator.usedReference ? formula : "");
    }
  ASSERT_TRUE(SSBUILDDEPENDENCIES(h));
  SSRECALC(h);
  // Formulas without references are computed when they are set with dependencies built.
  for (auto& [c, r, formula] : formulas)
    if (formula.empty()) {
      char text[2048];
      SSGETFORMULA(h, c, r, text);
      formula = text;
      ASSERT_TRUE(SSSETFORMULA(h, c, r, text, TRUE));
    }
  auto dir = std::filesystem::path(::testing::TempDir()) / "sheet_gnumeric";
  std::filesystem::create_directories(dir);
  {
    std::ofstream out(dir / "in.csv");
    for (auto& row : csv) {
      for (size_t i = 0; i < row.size(); ++i) out << (i ? "," : "") << row[i];
      out << "\n";
    }
  }
  std::string command = "ssconvert --recalc " + (dir / "in.csv").string() + " " + (dir / "out.csv").string() + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  auto theirs = readCsv((dir / "out.csv").string());
  int compared = 0, divisionByZero = 0;
  for (auto& [c, r, formula] : formulas) {
    ASSERT_LT(static_cast<size_t>(r - 1), theirs.size());
    ASSERT_LT(static_cast<size_t>(c - 1), theirs[r - 1].size());
    std::string their = theirs[r - 1][c - 1];
    if (their == "#DIV/0!") {
      ++divisionByZero;
      continue;
    }
    if (their == "TRUE") their = "1";
    if (their == "FALSE") their = "0";
    std::string ours = data(c, r);
    double expected = std::strtod(their.c_str(), nullptr);
    double got = ours.empty() ? 0.0 : std::strtod(ours.c_str(), nullptr);
    EXPECT_NEAR(got, expected, 1e-6 * std::max(1.0, std::fabs(expected))) << formula << " at column " << c << ", row " << r
                                                                          << ": ours " << ours << ", gnumeric " << their;
    ++compared;
  }
  EXPECT_GT(compared, 2000);
  RecordProperty("division_by_zero", divisionByZero);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sheet::testing
