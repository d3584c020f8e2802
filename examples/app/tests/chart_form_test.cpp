// The example's charts form end to end, headless: the main form's "Charts" button opens it, its
// Draw button's script fills the sales table and the chart server draws a bar chart and a pie
// into its two picture objects, each at the object's size, leaving the clipboard empty. A picture
// of the form is written beside the example (chart_form.png) and compared with its golden image.
#include <gtest/gtest.h>

#include "example_form_fixture.h"
#include "golden_image.h"
#include "model/object_data.h"

namespace peltra_testing {
namespace {

class ChartFormTest : public ExampleFormTest {};

TEST_F(ChartFormTest, DrawFillsTheTableAndDrawsTwoChartsOfIt) {
  HWND form = openFrom("ChartForm");
  ASSERT_NE(form, 0);
  click(form, "Draw");
  for (const char* picture : {"Bars", "Pie"}) {
    FormView view(formOfWindow(form));
    ObjectSlot object = view.object(_FINDOBJECT(form, picture, nullptr, nullptr));
    EXPECT_EQ(object.dataFormat() & kDataFormatMask, kDataBitmap) << picture;
    EXPECT_NE(object.data(), 0) << picture;
    // Drawn at the object's size: shown as drawn, nothing squeezed.
    BITMAP info{};
    GetObject(static_cast<HBITMAP>(object.data()), sizeof info, &info);
    RECT r = object.rect();
    EXPECT_EQ(info.bmWidth, r.right - r.left) << picture;
    EXPECT_EQ(info.bmHeight, r.bottom - r.top) << picture;
  }
  EXPECT_EQ(CountClipboardFormats(), 0);
  EXPECT_TRUE(PltWriteWindowPNG(form, buildPath("examples/chart_form.png").c_str()));
  expectGoldenWindow(form, "examples/app/tests/golden/charts.png", 300);
  _CLOSEGSW();
}

}  // namespace
}  // namespace peltra_testing
