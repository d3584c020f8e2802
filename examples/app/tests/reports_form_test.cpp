// The example's reports form end to end, headless: the main form's "Reports" button opens it; the
// customer typed into its box is printed (the PDF read back with poppler's tools) and previewed
// in the View Report window, which the script turns to the normal scale and whose picture is
// compared with its golden image (the two lines, then the total, readable); closing the preview
// ends the run. The printed footer names the report and the page of all pages. "Print landscape"
// prints a page turned sideways.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "example_form_fixture.h"
#include "golden_image.h"
#include "pdf_pages.h"

namespace peltra_testing {
namespace {

class ReportsFormTest : public PrintingFormTest {};

TEST_F(ReportsFormTest, PrintsAndPreviewsTheLinesOfTheTypedCustomer) {
  if (!pdf_testing::havePoppler()) GTEST_SKIP() << "poppler-utils missing";
  HWND form = openFrom("ReportsForm");
  ASSERT_NE(form, 0);
  type(form, "Customer", "Morgan");
  click(form, "PrintLines");
  std::string pdf = (copy_.dir() / "Customer lines report.pdf").string();
  ASSERT_EQ(pdf_testing::pdfPages(pdf), 1);
  std::string printed = pdf_testing::pdfText(pdf);
  for (const char* shown : {"OrderlinesofMorgan", "Paper,A4", "Envelopes", "Items:60"}) {
    EXPECT_NE(printed.find(shown), std::string::npos) << shown << " in " << printed;
  }
  // The footer as words, its blanks kept.
  EXPECT_NE(pdf_testing::Run("pdftotext -raw '" + pdf + "' -").find("Customer lines Page 1 of 1"), std::string::npos);
  EXPECT_EQ(printed.find("Stapler"), std::string::npos);
  // The total follows the last line at once.
  size_t last = printed.find("Envelopes");
  ASSERT_NE(last, std::string::npos);
  size_t next = printed.find('\n', last) + 1;
  EXPECT_EQ(printed.compare(next, 8, "Items:60"), 0) << printed.substr(last, 40);
  EXPECT_EQ(text(form, "Status"), "The lines of Morgan were printed");
  click(form, "Preview");
  HWND preview = FindWindow("NEWCLASS", "View Report");
  ASSERT_NE(preview, 0);
  EXPECT_EQ(text(form, "Status"), "The lines of Morgan are in the preview");
  // The script chose Scale, Normal: that item is checked, Fit Window no longer.
  HMENU menu = GetMenu(preview);
  EXPECT_TRUE(GetMenuState(menu, 2, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_FALSE(GetMenuState(menu, 7, MF_BYCOMMAND) & MF_CHECKED);
  // Two lines, then the total: no row of its own holds the end of the result file.
  expectGoldenWindow(preview, "examples/app/tests/golden/reports_preview.png", 300);
  SendMessage(preview, WM_COMMAND, 10, 0);
  PltPumpUntilIdle();
  EXPECT_FALSE(IsWindow(preview));
  // Another customer: the heading and the total are that customer's, not the stored prompt's.
  type(form, "Customer", "Adams");
  click(form, "PrintLines");
  printed = pdf_testing::pdfText(pdf);
  for (const char* shown : {"OrderlinesofAdams", "Stapler", "Items:1"}) {
    EXPECT_NE(printed.find(shown), std::string::npos) << shown << " in " << printed;
  }
  for (const char* absent : {"Morgan", "Envelopes", "Items:60"}) {
    EXPECT_EQ(printed.find(absent), std::string::npos) << absent << " in " << printed;
  }
  EXPECT_EQ(text(form, "Status"), "The lines of Adams were printed");
}

TEST_F(ReportsFormTest, AllLinesOpenThePreviewAtTheNormalScale) {
  HWND form = openFrom("ReportsForm");
  ASSERT_NE(form, 0);
  click(form, "AllLines");
  HWND preview = FindWindow("NEWCLASS", "View Report");
  ASSERT_NE(preview, 0);
  EXPECT_TRUE(GetMenuState(GetMenu(preview), 2, MF_BYCOMMAND) & MF_CHECKED);
  SendMessage(preview, WM_COMMAND, 10, 0);
  PltPumpUntilIdle();
  EXPECT_FALSE(IsWindow(preview));
}

TEST_F(ReportsFormTest, PrintLandscapePrintsAPageWiderThanHigh) {
  if (!pdf_testing::havePoppler()) GTEST_SKIP() << "poppler-utils missing";
  HWND form = openFrom("ReportsForm");
  ASSERT_NE(form, 0);
  click(form, "PrintLandscape");
  EXPECT_EQ(text(form, "Status"), "Printed on a landscape page");
  std::string pdf = (copy_.dir() / "Landscape page.pdf").string();
  ASSERT_EQ(pdf_testing::pdfPages(pdf), 1);
  EXPECT_EQ(pdf_testing::pdfPageSize(pdf), std::make_pair(792, 612));
  EXPECT_NE(pdf_testing::pdfText(pdf).find("Orderlinesacrossalandscapepage"), std::string::npos);
}

}  // namespace
}  // namespace peltra_testing
