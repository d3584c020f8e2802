// The report description language and its compiler: accepted layouts, every kind of message, and
// the CompiledReport blocks read back field by field.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "lang/compiled_report.h"
#include "lang/compiler.h"
#include "lang/report_lang.h"
#include "report_testing.h"

namespace report {
namespace {

// Each test feeds a report description through `compile`, which hands the text to RP_INTERPRETE in
// a global memory handle and reads the compiled handle back into a ReportLayout. The last message
// and its caption come back beside the layout, so accepted and refused texts take the same path.
// Accepted layouts are compared field by field, refused ones by the exact caption and message. The
// final test drives RP_INTERPRETE directly, because it has to set the shared busy flag around the
// call.
struct Compiled {
  bool ok = false;
  ReportLayout layout;
  std::string message;
  std::string caption;
};

// Both handles are freed before returning, while the tests read `layout` afterwards, so the layout
// must hold copies and not pointers into the compiled block.
Compiled compile(const std::string& text) {
  HGLOBAL h = testing::globalText(text);
  HGLOBAL compiled = RP_INTERPRETE(h);
  GlobalFree(h);
  Compiled result;
  result.message = lastReportMessage();
  result.caption = lastReportCaption();
  // A refused text gives handle 0: `ok` then stays false and the layout keeps its defaults, and
  // there is nothing to free.
  if (compiled) {
    result.ok = readCompiledReport(compiled, result.layout);
    freeCompiledReport(compiled);
  }
  return result;
}

// One column with a title and a width is enough; the FONTS, PAGE and COMPUTES sections may be left
// out. REPORT LAYOUT alone is refused in the table below.
const char* const kMinimal = "REPORT LAYOUT COLUMNS 1 \"A\" WIDTH 5\n";

// The text mixes upper and lower case keywords, puts comments behind an apostrophe and ends in a
// comment, so these are checked along with the blocks.
TEST(ReportCompiler, FullLayoutCompilesIntoItsBlocks) {
  Compiled c = compile(
      "report layout ' a comment\n"
      "FONTS 1 \"Arial\" 10 BOLD ITALIC\n 2 \"Courier\" 9 underline strikeout\n"
      "PAGE LANDSCAPE MARGINS 2 1.5 2 1.5 CM\n"
      "HEADER \"Sales \"\"Q1\"\"\" FONT 1 CENTER\n"
      "FOOTER \"&p of &d\" FONT 2 RIGHT\n"
      "COLUMNS FONT 1 LEFT\n"
      "1 \"Region\" FONT 2 WIDTH 12 ASC 1\n"
      "2 \"Amount\" FONT 2 RIGHT WIDTH 10.5\n"
      "COMPUTES\nBREAK ON 1 FONT 1\nLABEL ON 1 \"Total\" LEFT\nSUM ON 2\nBREAKLINE\n"
      "BREAK ON 0\nLABEL ON 1 \"Grand total\"\nSUM ON 2\nCOUNT\n' last line without end");
  // Stops the test on failure, since the lines below index into the vectors and follow the page.
  ASSERT_TRUE(c.ok) << c.message;
  const ReportLayout& l = c.layout;
  ASSERT_EQ(l.fonts.size(), 2u);
  EXPECT_STREQ(l.fonts[0].face, "Arial");
  EXPECT_EQ(l.fonts[0].points, 10);
  // Styles add up as bits: BOLD ITALIC gives 5 and UNDERLINE STRIKEOUT gives 10, so the two pairs
  // share no bit.
  EXPECT_EQ(l.fonts[0].style, 1 | 4);
  EXPECT_EQ(l.fonts[1].style, 2 | 8);
  ASSERT_TRUE(l.page);
  EXPECT_EQ(l.page->orientation, 1);
  EXPECT_EQ(l.page->unit, 1);
  // Margins keep the order of the text: 2 1.5 2 1.5 puts 1.5 at index 1 and 2 at index 2.
  EXPECT_FLOAT_EQ(l.page->margins[1], 1.5f);
  EXPECT_FLOAT_EQ(l.page->margins[2], 2.0f);
  // A doubled quote inside a string stands for one quote and does not end it.
  EXPECT_STREQ(l.page->header, "Sales \"Q1\"");
  EXPECT_EQ(l.page->headerFont, 1);
  // Alignment codes are 0 for LEFT, 1 for RIGHT and 2 for CENTER, as the header, the footer and
  // the titles show.
  EXPECT_EQ(l.page->headerAlign, 2);
  EXPECT_STREQ(l.page->footer, "&p of &d");
  EXPECT_EQ(l.page->footerFont, 2);
  EXPECT_EQ(l.page->footerAlign, 1);
  // FONT and LEFT directly after COLUMNS belong to the title line; each column still names its own
  // font.
  EXPECT_EQ(l.titleFont, 1);
  EXPECT_EQ(l.titleAlign, 0);
  ASSERT_EQ(l.columns.size(), 2u);
  EXPECT_EQ(l.columns[0].number, 1);
  EXPECT_STREQ(l.columns[0].title, "Region");
  EXPECT_EQ(l.columns[0].font, 2);
  EXPECT_FLOAT_EQ(l.columns[0].width, 12.0f);
  EXPECT_EQ(l.columns[0].orderDirection, 1);
  EXPECT_EQ(l.columns[0].orderIndex, 1);
  EXPECT_EQ(l.columns[1].align, 1);
  EXPECT_FLOAT_EQ(l.columns[1].width, 10.5f);
  ASSERT_EQ(l.breaks.size(), 2u);
  EXPECT_EQ(l.breaks[0].column, 1);
  EXPECT_EQ(l.breaks[0].font, 1);
  ASSERT_EQ(l.breaks[0].computes.size(), 3u);
  // Computes stay in the order written, here LABEL, SUM, BREAKLINE.
  EXPECT_EQ(l.breaks[0].computes[0].operation, kOpLabel);
  EXPECT_STREQ(l.breaks[0].computes[0].label, "Total");
  EXPECT_EQ(l.breaks[0].computes[1].operation, kOpSum);
  EXPECT_EQ(l.breaks[0].computes[1].column, 2);
  EXPECT_EQ(l.breaks[0].computes[2].operation, kOpBreakLine);
  EXPECT_EQ(l.breaks[1].column, 0);
  ASSERT_EQ(l.breaks[1].computes.size(), 3u);
  EXPECT_EQ(l.breaks[1].computes[2].operation, kOpCount);
  // COUNT was written without ON, which is stored as column 0.
  EXPECT_EQ(l.breaks[1].computes[2].column, 0);
}

// Overlong texts are cut without an error: 40 characters of face name become 31, 200 of title 127
// and 80 of label 63, each one short of a power of two, which leaves room for a terminating zero.
TEST(ReportCompiler, DefaultsWithoutUnitAndLongTextsCut) {
  std::string face(40, 'F'), label(80, 'L'), title(200, 'T');
  Compiled c = compile("REPORT LAYOUT FONTS 1 \"" + face + "\" 8 PAGE MARGINS 1 1 1 1\nCOLUMNS 1 \"" + title +
                       "\" WIDTH 3 COMPUTES BREAK ON 0 LABEL ON 1 \"" + label + "\"");
  ASSERT_TRUE(c.ok) << c.message;
  EXPECT_EQ(std::strlen(c.layout.fonts[0].face), 31u);
  // MARGINS without a unit stores 0, where CM stored 1 above.
  EXPECT_EQ(c.layout.page->unit, 0);
  EXPECT_EQ(c.layout.page->orientation, 0);
  EXPECT_EQ(std::strlen(c.layout.columns[0].title), 127u);
  EXPECT_EQ(std::strlen(c.layout.breaks[0].computes[0].label), 63u);
}

// Each broken description, the caption and text of the one message it shows.
struct BrokenCase {
  const char* text;
  const char* caption;
  const char* message;
};
// GoogleTest finds this by its name and argument type, and shows the expected message as the
// parameter's value in its output.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.message; }

class ReportCompilerErrors : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(ReportCompilerErrors, ShowsTheFirstError) {
  Compiled c = compile(GetParam().text);
  EXPECT_FALSE(c.ok);
  EXPECT_EQ(c.caption, GetParam().caption);
  // The comparison is exact, so the trailing blanks in the table's messages count.
  EXPECT_EQ(c.message, GetParam().message);
}

// Syntax errors name the token where reading stopped, sort errors a font, column or ordering
// number that does not fit. LEFT after WIDTH is refused because alignment has to come before the
// width. Integers keep their low 16 bits, so 70000 is reported as 70000 - 65536 = 4464. Fonts
// numbered 1 and 3 break the sequence at 3, and ordering indexes 1 and 3 on two columns leave 2
// missing.
INSTANTIATE_TEST_SUITE_P(
    Table, ReportCompilerErrors,
    ::testing::Values(
        BrokenCase{"REPORT LAYOUT", "syntax error", "Unexpected END OF FILE  "},
        BrokenCase{"REPORT LAYOUT\nCOLUMNS 1 \"A\nB\" WIDTH 2", "syntax error",
                   "at line 2 : missing string constant delimiter"},
        BrokenCase{"REPORT LAYOUT COLUMNS 1 \"A", "syntax error", "Unexpected END OF FILE  "},
        BrokenCase{"REPORT_LAYOUT", "syntax error", "at line 1 position 8 near _"},
        BrokenCase{"REPORT\nLAYOUT\nCOLUMNS 1 \"A\" WIDTH 5 LEFT", "syntax error",
                   "at line 3 near reserved word LEFT "},
        BrokenCase{"REPORT LAYOUT COLUMNS 1 \"A\" WIDTH 5 ASC 1 RIGHT", "syntax error",
                   "at line 1 near reserved word RIGHT "},
        BrokenCase{"REPORT LAYOUT COLUMNS 1 \"A\" WIDTH 5 bogus", "syntax error", "at line 1 near bogus "},
        BrokenCase{"REPORT LAYOUT COLUMNS 1 \"A\" WIDTH 5 \"s\"", "syntax error", "at line 1 near string s "},
        BrokenCase{"REPORT LAYOUT COLUMNS 1 \"A\" WIDTH 5 2 \"B\" WIDTH 5 2.25", "syntax error",
                   "at line 1 near real 2.25"},
        BrokenCase{"REPORT LAYOUT COLUMNS 1 \"A\" WIDTH 5 70000 70000", "syntax error",
                   "at line 1 near integer 4464 "},
        BrokenCase{"REPORT LAYOUT COLUMNS 1 \"A\" WIDTH 5 \x01", "syntax error", "at line 1 near char 1"},
        BrokenCase{"REPORT LAYOUT COLUMNS 1 \"A\" WIDTH 5 COMPUTES BREAK 1 SUM", "syntax error",
                   "at line 1 near integer 1 "},
        BrokenCase{"REPORT LAYOUT COLUMNS 1 \"A\" WIDTH 5 COMPUTES BREAK ON 1", "syntax error",
                   "Unexpected END OF FILE  "},
        BrokenCase{"REPORT LAYOUT FONTS 1 \"A\" 8\n3 \"B\" 9 COLUMNS 1 \"A\" WIDTH 5", "sort error",
                   "at line 2 : incorrect Font Order 3"},
        BrokenCase{"REPORT LAYOUT FONTS 1 \"A\" 8 COLUMNS FONT 2 1 \"A\" WIDTH 5", "sort error",
                   "at line 1 : Font 2 doesn't exist"},
        BrokenCase{"REPORT LAYOUT COLUMNS 1 \"A\" FONT 1 WIDTH 5", "sort error", "at line 1 : Font 1 doesn't exist"},
        BrokenCase{"REPORT LAYOUT COLUMNS 2 \"A\" WIDTH 5", "sort error", "at line 1 : incorrect Column Order 2"},
        BrokenCase{"REPORT LAYOUT COLUMNS 1 \"A\" WIDTH 5 COMPUTES BREAK ON 0 SUM ON 0", "sort error",
                   "at line 1 : column 0 doesn't exist"},
        BrokenCase{"REPORT LAYOUT COLUMNS 1 \"A\" WIDTH 5 COMPUTES BREAK ON 4 SUM", "sort error",
                   "at line 1 : column 4 doesn't exist"},
        BrokenCase{"REPORT LAYOUT COLUMNS 1 \"A\" WIDTH 5 ASC 1 2 \"B\" WIDTH 5 ASC 3", "sort error",
                   "Ordering index duplicate or missing"}));

// Among the accepted forms are mixed-case keywords, SUM without ON, a width without a leading
// digit (.5) and a closing comment without a line end.
TEST(ReportCompiler, AcceptedVariants) {
  for (const char* text : {
           "Report Layout COLUMNS 1 \"A\" WIDTH 5 ASC 1 2 \"B\" WIDTH 5 DESC 2",
           "REPORT LAYOUT COLUMNS 1 \"A\" WIDTH 5 ASC 2 2 \"B\" WIDTH 5 ASC 2",
           "REPORT LAYOUT COLUMNS 1 \"A\" WIDTH 5 COMPUTES BREAK ON 0 SUM",
           "REPORT LAYOUT FONTS 1 \"A\" 8 2 \"B\" 9 3 \"C\" 10 COLUMNS 1 \"A\" FONT 3 WIDTH .5\n' end",
       }) {
    Compiled c = compile(text);
    EXPECT_TRUE(c.ok) << text << ": " << c.message;
  }
}

TEST(ReportCompiler, OnlyOneCompilationAtATime) {
  HGLOBAL h = testing::globalText(kMinimal);
  // The flag is set by hand to stand for a compilation already running; it must be cleared again,
  // or later compilations in this process would be refused too.
  reportBusy() = true;
  EXPECT_EQ(RP_INTERPRETE(h), 0);
  reportBusy() = false;
  // The same handle compiles once the flag is cleared, so the refusal left the text intact.
  HGLOBAL compiled = RP_INTERPRETE(h);
  EXPECT_NE(compiled, 0);
  freeCompiledReport(compiled);
  GlobalFree(h);
  EXPECT_EQ(RP_INTERPRETE(0), 0);
}

}  // namespace
}  // namespace report
