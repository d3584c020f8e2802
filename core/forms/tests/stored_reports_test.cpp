// Stored reports against a SQLite repository of the test's own (its four tables, a sales table
// and report description files): placeholders, printed reports read back with pdftotext and
// pdfinfo, the preview page by page (its first page at normal scale compared with the golden
// image golden/stored_report_preview.png; PELTRA_UPDATE_GOLDEN=1 writes it anew, to be looked at),
// prompts asked in the prompt form, the engine's data requests, and the refusals. Work files
// never stay in the temporary folder, and a user's file of a work form's name is untouched.
#include <filesystem>
#include <fstream>

#include "../../../tools/testing/pdf_pages.h"
#include "kernel/locked_block.h"
#include "plt_script_api.h"
#include "forms/panels/stored_reports.h"
#include "plt_sql.h"
#include "running_test_support.h"

namespace plt::testing {
namespace {

using namespace plt::forms::reports;

// The repository: three stored reports over one sales table.
const char* const kRepository = R"SQL(
CREATE TABLE PLTREPORT (PLTREPORTNAME VARCHAR(80), PLTREPORTID INTEGER, PLTQUERYID INTEGER);
CREATE TABLE PLTQUERY (PLTQUERYID INTEGER, PLTQUERYCONTEXT VARCHAR(2000));
CREATE TABLE PLTPROMPT (PLTQUERYID INTEGER, PLTTABLENAME VARCHAR(40), PLTCOLUMNNAME VARCHAR(40),
  PLTOPERATOR VARCHAR(10), PLTVALUE VARCHAR(80), PLTPOSITIONORDER INTEGER, PLTCOLUMNTYPE VARCHAR(10),
  PLTPROMPTTITLE VARCHAR(80), PLTROWNUMBER INTEGER);
CREATE TABLE PLTCOUNTER (PLTCOUNTERNAME VARCHAR(200), PLTCOUNTERVALUE INTEGER);
CREATE TABLE sales (region VARCHAR(20), product VARCHAR(20), amount INTEGER);
INSERT INTO sales VALUES ('North', 'Apples', 120), ('North', 'Pears', 80), ('North', 'Plums', 65),
  ('North', 'Figs', 55), ('North', 'Kiwis', 10), ('South', 'Apples', 300), ('South', 'Limes', 90);
INSERT INTO PLTREPORT VALUES ('sales', 42, 7), ('o''brien''s', 42, 7), ('mixed', 44, 9), ('seven', 45, 10),
  ('one region', 46, 12);
INSERT INTO PLTQUERY VALUES (7, '###[TITLEINFO]' || char(10) || 'Sales by region' || char(10) || '$END' || char(10) ||
  '###[SQL]' || char(10) || 'SELECT region, product, amount FROM sales' || char(10) ||
  'WHERE region = ''?1'' AND amount >= ?2 ORDER BY amount DESC' || char(10) || '$END' || char(10) || 'ignored');
INSERT INTO PLTQUERY VALUES (9, '###[SQL]' || char(10) || 'SELECT product FROM sales WHERE region = ''?1''');
INSERT INTO PLTQUERY VALUES (10, '###[SQL]' || char(10) || 'SELECT product FROM sales WHERE region = ''?1'' AND' ||
  char(10) || 'product IN (''?2'', ''?3'', ''?4'', ''?5'', ''?6'', ''?7'') ORDER BY product');
INSERT INTO PLTQUERY VALUES (11, '###[SQL]' || char(10) || 'SELECT SUM(amount) FROM sales WHERE region = ''?1''' ||
  char(10) || 'AND product <> ''?2'' AND product <> ''?3''');
INSERT INTO PLTQUERY VALUES (12, '###[SQL]' || char(10) || 'SELECT region, product, amount FROM sales WHERE region = ''?1''');
INSERT INTO PLTPROMPT VALUES (12, 'sales', 'region', '=', 'North', 1, 'CHAR', 'Region', 1);
INSERT INTO PLTPROMPT VALUES (7, 'sales', 'region', '=', 'North', 1, 'CHAR', 'Region', 1),
  (7, 'sales', 'amount', '>=', '0', 2, 'NUMERIC', '', 2);
INSERT INTO PLTPROMPT VALUES (9, 't', 'a', '=', 'c1', 1, 'CHAR', '', 1), (9, 't', 'b', '=', 'n1', 2, 'NUMERIC', '', 2),
  (9, 't', 'c', '=', 'd1', 3, 'DATE', '', 3), (9, 't', 'd', '=', 'n2', 4, 'NUMERIC', '', 4),
  (9, 't', 'e', '=', 'c2', 5, 'CHAR', '', 5);
INSERT INTO PLTPROMPT VALUES (10, 'sales', 'region', '=', '', 1, 'CHAR', 'Region', 1),
  (10, 'sales', 'product', 'in', '', 2, 'CHAR', '', 2), (10, 'sales', 'product', 'in', '', 3, 'CHAR', '', 3),
  (10, 'sales', 'product', 'in', '', 4, 'CHAR', '', 4), (10, 'sales', 'product', 'in', '', 5, 'CHAR', '', 5),
  (10, 'sales', 'product', 'in', '', 6, 'CHAR', '', 6), (10, 'sales', 'product', 'in', '', 7, 'CHAR', 'Seventh', 7);
INSERT INTO PLTCOUNTER VALUES ('R:\REPORTS\2024', -1), ('other', 3);
)SQL";

// Sales in pages of three rows, a heading with the first prompt and a total asked of the caller.
const char* const kSalesDescription =
    "TITLE=Sales of &1\r\nCOLUMN=Region;12\r\nCOLUMN=Product;14\r\nCOLUMN=Amount;10;R\r\nROWS=3\r\n"
    "TOTAL=Total;SELECT SUM(amount) FROM sales WHERE region = '&1'\r\n";

class StoredReportTest : public RunningFormTest {
 protected:
  void SetUp() override {
    RunningFormTest::SetUp();
    if (!pdf_testing::havePoppler()) GTEST_SKIP() << "poppler-utils not installed";
    if (const char* old = std::getenv("PELTRA_WINDIR")) savedWindir_ = old;
    setenv("PELTRA_WINDIR", dir_.c_str(), 1);
    setenv("PELTRA_PRINT_DIR", dir_.c_str(), 1);
    setenv("TEMP", "R:\\TMP", 1);
    WriteProfileString("windows", "device", "PDF Printer,PDF,FILE:");
    std::filesystem::create_directories(dir_ / "TMP");
    std::filesystem::create_directories(dir_ / "REPORTS" / "2024");
    std::ofstream(dir_ / "REPORTS" / "2024" / "R0000042.PRD") << kSalesDescription;
    std::ofstream(dir_ / "repository.sql") << kRepository;
    ASSERT_EQ(std::system(("sqlite3 '" + (dir_ / "repo.db").string() + "' < '" + (dir_ / "repository.sql").string() + "'").c_str()), 0);
    writeForm("MAIN", "Main", {{kKindTable, "ROWS", {10, 10, 200, 100}}});
    form_ = open("MAIN");
    ASSERT_NE(form_, 0);
    ASSERT_EQ(_PLSQLAUTOCONNECT(form_, "", "", "", "R:\\repo.db"), 1);
  }
  void TearDown() override {
    if (HWND preview = storedReports().preview) SendMessage(preview, WM_CLOSE, 0, 0);
    PltPumpUntilIdle();
    _PLSQLDISCONNECT(form_, 1);
    unsetenv("PELTRA_PRINT_DIR");
    unsetenv("TEMP");
    if (savedWindir_.empty()) unsetenv("PELTRA_WINDIR");
    else setenv("PELTRA_WINDIR", savedWindir_.c_str(), 1);
    RunningFormTest::TearDown();
  }

  std::string pdf(const std::string& document) const { return (dir_ / (document + ".pdf")).string(); }
  bool temporaryFolderEmpty() const { return std::filesystem::is_empty(dir_ / "TMP"); }
  static bool answered(const char* caption) {
    int id = 0;
    return !PltTestTakeAnswer(caption, &id);
  }
  // The engine's job block's current page.
  static long currentPage() {
    HGLOBAL block = storedReports().engine.jobBlock();
    platform::LockedBlock<BYTE> blockLock(block);
    BYTE* bytes = blockLock.get();
    long page = static_cast<long>(getU32(bytes, pltutil::kJobCurrentPage));
    return page;
  }

  HWND form_ = 0;
  std::string savedWindir_;
};

struct PlaceholderCase {
  const char* name;
  const char* line;
  std::vector<const char*> values;
  const char* filled;
};
void PrintTo(const PlaceholderCase& c, std::ostream* out) { *out << c.name; }

class PlaceholderTest : public ::testing::TestWithParam<PlaceholderCase> {
 protected:
  TaskScope scope_;
};

// Passed values fill the numbered placeholders in order; 0 and a lone "?" take none.
TEST_P(PlaceholderTest, FillsValuesAsOneLiteralEach) {
  size_t next = 0;
  const auto& values = GetParam().values;
  std::string filled = fillPlaceholders(GetParam().line, [&](int n, bool quoted) -> std::optional<std::string> {
    if (n == 0) return std::nullopt;
    return sqlLiteral(next < values.size() ? values[next++] : "", quoted);
  });
  EXPECT_EQ(filled, GetParam().filled);
}

// A value as long as a literal holds, ending in a quote that no longer fits doubled.
const std::string kLongValue = std::string(252, 'a') + "'";
const std::string kLongFilled = "x = '" + std::string(252, 'a') + "'";

INSTANTIATE_TEST_SUITE_P(
    Lines, PlaceholderTest,
    ::testing::Values(
        PlaceholderCase{"text_outside_quotes_is_quoted", "where x = '?1' and y = ?2", {"A", "B"}, "where x = 'A' and y = 'B'"},
        PlaceholderCase{"number_outside_quotes_stays_bare", "where x = '?1' and y = ?2", {"A", "7"}, "where x = 'A' and y = 7"},
        PlaceholderCase{"decimal_with_sign", "y = ?1", {"-7.25"}, "y = -7.25"},
        PlaceholderCase{"quote_in_value_is_doubled", "x = '?1'", {"O'Brien"}, "x = 'O''Brien'"},
        PlaceholderCase{"hostile_value_stays_a_literal", "x = ?1", {"1; DROP TABLE t"}, "x = '1; DROP TABLE t'"},
        PlaceholderCase{"tildes_in_a_value_name_no_object", "x = '?1' and o = 'me' and n = ?2", {"a~", "~"},
                        "x = 'a~~' and o = 'me' and n = '~~'"},
        PlaceholderCase{"lone_and_zero_take_no_value", "a ? b ?0 c ?1", {"V"}, "a  b  c 'V'"},
        PlaceholderCase{"missing_values_are_empty", "x = '?1' and y = '?2'", {"A"}, "x = 'A' and y = ''"},
        PlaceholderCase{"cut_value_keeps_its_quotes_paired", "x = '?1'", {kLongValue.c_str()}, kLongFilled.c_str()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoredReportTest, PrintingRunsTheSubstitutedQueryAndPrintsItsPages) {
  std::ofstream(dir_ / "BPQRYMEN.PLT") << "the user's own file";
  EXPECT_EQ(PLREPORT(form_, 1, "Sales", "North;50", 0), 1);
  PltPumpUntilIdle();
  std::string file = pdf("Sales report");
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(pdf_testing::pdfPages(file), 2);
  std::string first = pdf_testing::pdfText(file, 1, 1), second = pdf_testing::pdfText(file, 2, 2);
  EXPECT_NE(first.find("SalesofNorth"), std::string::npos) << first;
  EXPECT_NE(first.find("Apples"), std::string::npos);
  EXPECT_NE(first.find("Plums"), std::string::npos);
  EXPECT_NE(first.find("SalesPage1"), std::string::npos);
  EXPECT_NE(second.find("Figs"), std::string::npos) << second;
  EXPECT_NE(second.find("Total330"), std::string::npos);
  EXPECT_NE(second.find("SalesPage2"), std::string::npos);
  for (const char* absent : {"Kiwis", "Limes"}) EXPECT_EQ((first + second).find(absent), std::string::npos) << absent;
  EXPECT_TRUE(temporaryFolderEmpty());
  EXPECT_EQ(pdf_testing::Run("cat '" + (dir_ / "BPQRYMEN.PLT").string() + "'"), "the user's own file");
  EXPECT_EQ(storedReports().menu, 0);
  // The name is looked up with its quote doubled and keeps its case in the job title.
  EXPECT_EQ(PLREPORT(form_, 1, "O'Brien's", "North;100", 0), 1);
  PltPumpUntilIdle();
  EXPECT_EQ(pdf_testing::pdfPages(pdf("O_Brien_s report")), 1);  // the printer's file name keeps no quotes
}

// The heading and the total take the values the run was given, not the stored defaults; a
// report of one prompt takes the whole text, ";" and all, and a value outside quotes in the
// total's statement stays one literal.
TEST_F(StoredReportTest, HeadingAndTotalTakeTheValuesTheRunWasGiven) {
  EXPECT_EQ(PLREPORT(form_, 1, "Sales", "South;50", 0), 1);
  PltPumpUntilIdle();
  std::string text = pdf_testing::pdfText(pdf("Sales report"));
  EXPECT_NE(text.find("SalesofSouth"), std::string::npos) << text;
  EXPECT_NE(text.find("Total390"), std::string::npos);
  EXPECT_EQ(text.find("North"), std::string::npos);
  std::ofstream(dir_ / "REPORTS" / "2024" / "R0000046.PRD")
      << "TITLE=Region &1\r\nTOTAL=Sum;SELECT SUM(amount) FROM sales WHERE region = &1\r\n";
  ASSERT_EQ(_PLSQLEXEC(form_, 1, "", "INSERT INTO sales VALUES ('East; West', 'Dates', 5), ('East', 'Nuts', 7)"), 1);
  EXPECT_EQ(PLREPORT(form_, 1, "One region", "East; West", 0), 1);
  PltPumpUntilIdle();
  text = pdf_testing::pdfText(pdf("One region report"));
  EXPECT_NE(text.find("RegionEast;West"), std::string::npos) << text;
  EXPECT_NE(text.find("Dates"), std::string::npos);
  EXPECT_EQ(text.find("Nuts"), std::string::npos);
  EXPECT_NE(text.find("Sum5"), std::string::npos);
  EXPECT_TRUE(temporaryFolderEmpty());
}

TEST_F(StoredReportTest, RefusalsAnswerZeroWithTheirMessages) {
  PltTestAnswerMessageBox("Error", IDOK);
  EXPECT_EQ(PLREPORT(form_, 1, "Nothing", "", 0), 0);
  EXPECT_TRUE(answered("Error"));
  // One ";" for three prompts is the wrong count: no statement runs, nothing is printed.
  PltTestAnswerMessageBox("Error", IDOK);
  EXPECT_EQ(PLREPORT(form_, 1, "Sales", "A;B;C", 0), 0);
  EXPECT_TRUE(answered("Error"));
  PltPumpUntilIdle();
  EXPECT_FALSE(std::filesystem::exists(pdf("Sales report")));
  EXPECT_TRUE(temporaryFolderEmpty());
  EXPECT_EQ(storedReports().menu, 0);
}

TEST_F(StoredReportTest, ThePreviewShowsPagesTurnsThemPrintsAndEndsTheRun) {
  ASSERT_EQ(PLREPORT(form_, 1, "Sales", "North;50", 1), 1);
  PltPumpUntilIdle();
  HWND preview = storedReports().preview;
  ASSERT_NE(preview, 0);
  char caption[32] = {};
  GetWindowText(preview, caption, sizeof caption);
  EXPECT_STREQ(caption, "View Report");
  EXPECT_EQ(currentPage(), 1);
  SendMessage(preview, WM_COMMAND, 2, 0);  // Normal scale
  UpdateWindow(preview);
  std::filesystem::path painted = dir_ / "stored_report_preview.png";
  ASSERT_TRUE(PltWriteWindowPNG(preview, painted.c_str()));
  std::filesystem::path golden =
      std::filesystem::path(std::getenv("PELTRA_SOURCE_DIR")) / "core/forms/tests/golden/stored_report_preview.png";
  if (std::getenv("PELTRA_UPDATE_GOLDEN") != nullptr) {
    std::filesystem::copy_file(painted, golden, std::filesystem::copy_options::overwrite_existing);
  }
  EXPECT_EQ(PltCompareImages(painted.c_str(), golden.c_str()), 0);
  EXPECT_EQ(GetMenuState(GetMenu(preview), 2, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
  EXPECT_EQ(GetMenuState(GetMenu(preview), 7, MF_BYCOMMAND) & MF_CHECKED, 0u);
  int beeps = PltTestBeepCount();
  SendMessage(preview, WM_COMMAND, 9, 0);
  EXPECT_EQ(currentPage(), 2);
  SendMessage(preview, WM_COMMAND, 9, 0);  // no third page
  EXPECT_EQ(PltTestBeepCount(), beeps + 1);
  SendMessage(preview, WM_COMMAND, 15, 0);
  EXPECT_EQ(currentPage(), 1);
  EXPECT_NE(storedReports().page, 0);
  SendMessage(preview, WM_COMMAND, 9, 0);
  SendMessage(preview, WM_COMMAND, 14, 0);
  EXPECT_EQ(currentPage(), 1);
  // Twenty lines down stop at the end of the range after nineteen.
  for (int i = 0; i < 20; ++i) SendMessage(preview, WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(GetScrollPos(preview, SB_VERT), 1824);
  // Print Current: one page, the report's name as the document.
  SendMessage(preview, WM_COMMAND, 11, 0);
  EXPECT_EQ(pdf_testing::pdfPages(pdf("Sales")), 1);
  EXPECT_NE(pdf_testing::pdfText(pdf("Sales")).find("SalesPage1"), std::string::npos);
  SendMessage(preview, WM_COMMAND, 10, 0);
  PltPumpUntilIdle();
  EXPECT_FALSE(IsWindow(preview));
  EXPECT_EQ(storedReports().preview, 0);
  EXPECT_EQ(storedReports().menu, 0);
  EXPECT_TRUE(temporaryFolderEmpty());
}

// Sends a data request to the menu form as the engine does; answers the text of the answer.
std::string request(const char* text, char* values, LPARAM prompt, bool* answeredWithBlock = nullptr) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, pltutil::kRequestBlockSize);
  platform::LockedBlock<BYTE> blockLock(block);
  BYTE* bytes = blockLock.get();
  std::memcpy(bytes + pltutil::kRequestText, &text, sizeof text);
  std::memcpy(bytes + pltutil::kRequestValues, &values, sizeof values);
  blockLock.unlock();
  SendMessage(storedReports().menu, pltutil::kDataRequest, block, prompt);
  blockLock = platform::LockedBlock<BYTE>(block);
  bytes = blockLock.get();
  auto answer = static_cast<HGLOBAL>(getU16(bytes, pltutil::kRequestAnswer));
  blockLock.unlock();
  GlobalFree(block);
  if (answeredWithBlock != nullptr) *answeredWithBlock = answer != 0;
  std::string out;
  if (answer != 0) {
    out = platform::LockedBlock<const char>(answer).get();
    GlobalFree(answer);
  }
  return out;
}

TEST_F(StoredReportTest, DataRequestsFindPromptsByKindAndRunStoredQueries) {
  ASSERT_EQ(PLREPORT(form_, 1, "Mixed", "a;b;c;d;e", 1), 1);
  PltPumpUntilIdle();
  ASSERT_NE(storedReports().menu, 0);
  // The passed values by position order (a to e for c1, n1, d1, n2, c2); character and date
  // prompts first in row order (c1, d1, c2), then the numeric ones (n1, n2).
  const char* expected[] = {"a", "c", "e", "b", "d"};
  for (int n = 1; n <= 5; ++n) {
    char buffer[pltutil::kPromptBufferSize] = {};
    request(nullptr, buffer, n);
    EXPECT_STREQ(buffer, expected[n - 1]) << n;
  }
  PltTestAnswerMessageBox("", IDOK);
  char unused[pltutil::kPromptBufferSize] = {};
  request(nullptr, unused, 6);
  EXPECT_TRUE(answered(""));
  // A plain statement, then a stored query by name with two values for three placeholders.
  EXPECT_EQ(request("SELECT COUNT(*) FROM sales", nullptr, 0), "7\r\n");
  HWND menu = storedReports().menu;
  _PLSETTEXT(menu, "TEMP", "NORTHSUM", 1, 1);
  _PLSETTEXT(menu, "TEMP", "11", 1, 2);
  char values[] = "North\tKiwis";
  EXPECT_EQ(request("NORTHSUM", values, 0), "320\r\n");  // all but the Kiwis
  EXPECT_STREQ(values, "");
  bool withBlock = true;
  char empty[] = "";
  request("NORTHSUM", empty, 0, &withBlock);
  EXPECT_FALSE(withBlock);
  PltTestAnswerMessageBox("", IDOK);
  char other[] = "North";
  request("NOSUCH", other, 0);
  EXPECT_TRUE(answered(""));
}

// The prompt form's answers: a helper window's timer waits until the form is ready, then sets
// its boxes and accepts or closes it.
struct PromptAnswer {
  std::vector<std::string> values;
  bool accept = true;
  int fields = 0;
  std::vector<std::string> labels;
};
PromptAnswer* pendingAnswer = nullptr;

LRESULT CALLBACK answerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_TIMER) return DefWindowProc(window, message, wParam, lParam);
  HWND prompt = storedReports().promptForm;
  if (prompt == 0 || GetWindowLong(prompt, GWL_WNDPROC) != WndProcToLong(EXECPROC)) return 0;
  KillTimer(window, 1);
  PromptAnswer& a = *pendingAnswer;
  for (int k = 1; _FINDOBJECT(prompt, ("CHAR" + std::to_string(k)).c_str(), nullptr, nullptr) >= 0; ++k) {
    a.fields = k;
    char label[256] = {};
    _PLGETTEXT(prompt, ("TCHAR" + std::to_string(k)).c_str(), label, 0, 1);
    a.labels.emplace_back(label);
    LONG position = _PLOBJGETPOS(prompt, ("TCHAR" + std::to_string(k)).c_str());
    EXPECT_EQ(HIWORD(position), 15 + 47 * (k - 1)) << k;
    if (static_cast<size_t>(k) <= a.values.size()) {
      _PLSETTEXT(prompt, ("CHAR" + std::to_string(k)).c_str(), a.values[k - 1].c_str(), 1, 1);
    }
  }
  if (a.accept) {
    SendMessage(prompt, WM_COMMAND, 4, 0);
  } else {
    SendMessage(prompt, WM_SYSCOMMAND, SC_CLOSE, 0);
  }
  return 0;
}

TEST_F(StoredReportTest, ThePromptFormAsksEveryPromptAndItsCloseCancels) {
  WNDCLASS wc{};
  wc.lpfnWndProc = answerProc;
  wc.hInstance = PltProgramInstance();
  wc.lpszClassName = "PromptAnswer";
  RegisterClass(&wc);
  HWND helper = CreateWindow("PromptAnswer", "", WS_POPUP, 0, 0, 1, 1, 0, 0, PltProgramInstance(), nullptr);
  // Seven prompts: the seventh placeholder takes the seventh box.
  PromptAnswer answer{{"North", "x", "x", "x", "x", "x", "Figs"}};
  pendingAnswer = &answer;
  SetTimer(helper, 1, 5, nullptr);
  EXPECT_EQ(PLREPORT(form_, 1, "Seven", "", 0), 1);
  PltPumpUntilIdle();
  EXPECT_EQ(answer.fields, 7);
  ASSERT_EQ(answer.labels.size(), 7u);
  EXPECT_EQ(answer.labels[0], "Region");
  EXPECT_EQ(answer.labels[1], "sales product in");
  EXPECT_EQ(answer.labels[6], "Seventh");
  std::string text = pdf_testing::pdfText(pdf("Seven report"));
  EXPECT_NE(text.find("Figs"), std::string::npos) << text;
  EXPECT_EQ(text.find("Apples"), std::string::npos);
  EXPECT_TRUE(temporaryFolderEmpty());
  // The heading shows the value as entered, not as it went into the statement.
  PromptAnswer sales{{"Sou'th", "0"}};
  pendingAnswer = &sales;
  SetTimer(helper, 1, 5, nullptr);
  EXPECT_EQ(PLREPORT(form_, 1, "Sales", "", 0), 1);
  PltPumpUntilIdle();
  text = pdf_testing::pdfText(pdf("Sales report"));
  EXPECT_NE(text.find("SalesofSou'th"), std::string::npos) << text;
  // Closing the form by its system menu cancels the report.
  PromptAnswer cancel{{}, false};
  pendingAnswer = &cancel;
  std::filesystem::remove(pdf("Seven report"));
  SetTimer(helper, 1, 5, nullptr);
  EXPECT_EQ(PLREPORT(form_, 1, "Seven", "", 0), 0);
  PltPumpUntilIdle();
  EXPECT_FALSE(std::filesystem::exists(pdf("Seven report")));
  // With nobody to answer, the headless form closes as by its system menu.
  EXPECT_EQ(PLREPORT(form_, 1, "Seven", "", 0), 0);
  PltPumpUntilIdle();
  EXPECT_TRUE(temporaryFolderEmpty());
  DestroyWindow(helper);
  pendingAnswer = nullptr;
}

}  // namespace
}  // namespace plt::testing
