// The example's objects form end to end, headless: the main form's "Objects" button opens it; Make
// builds an object description in a memory block and has OBJCreate add the ellipse it describes,
// which the script then colours by its name (a second Make adds nothing).
#include <gtest/gtest.h>

#include "example_form_fixture.h"
#include "model/object_data.h"

namespace peltra_testing {
namespace {

class ObjectsFormTest : public ExampleFormTest {
 protected:
  static WORD objectCount(HWND form) { return FormView(formOfWindow(form)).count(); }
  // The colour the screen shows at a point of the form's client area.
  static COLORREF pixelAt(HWND form, int x, int y) {
    POINT p{static_cast<int16_t>(x), static_cast<int16_t>(y)};
    ClientToScreen(form, &p);
    return PltScreenPixel(p.x, p.y);
  }
};

TEST_F(ObjectsFormTest, MakeAddsTheDescribedObjectOnce) {
  HWND form = openFrom("Objects");
  ASSERT_NE(form, 0);
  WORD before = objectCount(form);
  click(form, "Make");
  ASSERT_EQ(objectCount(form), before + 1);
  int16_t index = _FINDOBJECT(form, "Sun", nullptr, nullptr);
  ASSERT_GE(index, 0);
  ObjectSlot sun = FormView(formOfWindow(form)).object(index);
  EXPECT_EQ(text(form, "Status"), "The sun is made: object " + std::to_string(sun.id()));
  EXPECT_EQ(sun.kind(), kKindEllipse);
  RECT r = sun.rect();
  EXPECT_EQ(r.left, 20);
  EXPECT_EQ(r.top, 224);
  EXPECT_EQ(r.right, 120);
  EXPECT_EQ(r.bottom, 256);
  EXPECT_EQ(pixelAt(form, 70, 240), RGB(255, 200, 0)) << "the made object is coloured by its name";

  click(form, "Make");
  EXPECT_EQ(objectCount(form), before + 1);
  EXPECT_EQ(text(form, "Status"), "The sun is made already");
  EXPECT_TRUE(PltWriteWindowPNG(form, buildPath("examples/objects_form.png").c_str()));
}

}  // namespace
}  // namespace peltra_testing
