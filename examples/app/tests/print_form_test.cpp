// The example's printing end to end, headless: the main form's "Print form" button prints the
// whole form with the Print command, "Print objects" prints the greeting and the stripes side by
// side through the script's PrintStart, PrintObject and PrintEnd; both land in the PDF printer's
// folder and are read back with poppler's tools, and the form names the file each went to. The printed form is written beside the example
// as a picture (print_form.png).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "example_form_fixture.h"
#include "pdf_pages.h"

namespace peltra_testing {
namespace {

class PrintFormTest : public PrintingFormTest {};

TEST_F(PrintFormTest, PrintFormPrintsTheWholeFormAtItsScreenSize) {
  if (!pdf_testing::havePoppler()) GTEST_SKIP() << "poppler-utils missing";
  click(main_, "PrintForm");
  std::string pdf = (copy_.dir() / "PRINT.pdf").string();
  ASSERT_EQ(pdf_testing::pdfPages(pdf), 1);
  std::string text = pdf_testing::pdfText(pdf);
  for (const char* shown : {"Pressabutton", "Hello", "Customers", "Printform", "Printobjects"}) {
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in:\n" << text;
  }
  // The greeting box is 360 pixels wide on the screen: 3.75 inches, 1125 pixels at 300 dpi.
  pdf_testing::GreyPage page = pdf_testing::renderPage(pdf, 1, 300);
  ASSERT_GT(page.width, 0);
  int y = (20 + 1) * 300 / 96, first = -1, last = -1;
  for (int x = 0; x < page.width; ++x) {
    if (!page.Dark(x, y)) continue;
    if (first < 0) first = x;
    last = x;
  }
  EXPECT_NEAR(last - first + 1, 1125, 4);
  pdf_testing::Run("pdftoppm -r 96 -png -singlefile '" + pdf + "' '" + buildPath("examples/print_form") + "'");
  // The form says what it printed and where the file went.
  EXPECT_EQ(ExampleFormTest::text(main_, "Greeting"), "The form was printed to PRINT.pdf in " + copy_.dir().string());
  EXPECT_TRUE(PltWriteWindowPNG(main_, buildPath("examples/main_form_printed.png").c_str()));
}

TEST_F(PrintFormTest, PrintObjectsPutsTwoObjectsSideBySideOnOnePage) {
  if (!pdf_testing::havePoppler()) GTEST_SKIP() << "poppler-utils missing";
  click(main_, "PrintObjects");
  std::string pdf = (copy_.dir() / "Example objects.pdf").string();
  ASSERT_EQ(pdf_testing::pdfPages(pdf), 1);
  EXPECT_NE(pdf_testing::pdfText(pdf).find("Pressabutton"), std::string::npos);
  EXPECT_EQ(text(main_, "Greeting"), "The greeting and the stripes were printed to Example objects.pdf in " + copy_.dir().string());
}

}  // namespace
}  // namespace peltra_testing
