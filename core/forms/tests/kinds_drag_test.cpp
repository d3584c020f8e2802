// Dragging objects of a running form: a drop on another object marks the source's next click as
// suppressed; a drop on the source itself or a plain click leaves no mark; objects without the
// drag flag never start a drag.
#include <gtest/gtest.h>

#include "forms/objects/object_drag.h"
#include "kinds_test_support.h"

using namespace plt::forms;

namespace {

using namespace plt;
using plt::testing::KindsTest;

constexpr WORD kSuppressNextClick = 0x8000;

class DragTest : public KindsTest {
 protected:
  void SetUp() override {
    KindsTest::SetUp();
    // Large enough that the points below lie in its client area, clear of its scroll bars.
    source_ = add(kKindEditBox, "Source", RECT{10, 10, 200, 80});
    target_ = add(kKindButton, "Target", RECT{10, 100, 100, 130});
    setFlags(source_, kObjectDraggable);
    createWindows();
    SetFocus(windowOf(target_));  // the form is active, so the first click is not spent activating it
    PltPumpUntilIdle();
  }
  void gesture(POINT from, POINT to) {
    PltTestMouse(PLT_MOUSE_LDOWN, from.x, from.y);
    PltTestMouse(PLT_MOUSE_MOVE, (from.x + to.x) / 2, (from.y + to.y) / 2);
    PltTestMouse(PLT_MOUSE_MOVE, to.x, to.y);
    PltTestMouse(PLT_MOUSE_LUP, to.x, to.y);
    PltPumpUntilIdle();
  }
  bool suppressed() {
    FormView form(record());
    return (form.object(source_).eventMask() & kSuppressNextClick) != 0;
  }
  int source_ = -1, target_ = -1;
};

TEST_F(DragTest, DropOnAnotherObjectSuppressesTheSourcesNextClick) {
  gesture(POINT{30, 25}, POINT{30, 115});
  EXPECT_TRUE(suppressed());
  EXPECT_FALSE(dragState().buttonDown);
  EXPECT_FALSE(dragState().dragging);
  EXPECT_EQ(GetCapture(), 0) << "the capture is released";
}

TEST_F(DragTest, DropOnItselfOrAPlainClickLeavesNoMark) {
  gesture(POINT{30, 25}, POINT{90, 30});
  EXPECT_FALSE(suppressed());
  PltTestClick(30, 25);
  PltPumpUntilIdle();
  EXPECT_FALSE(suppressed());
  EXPECT_FALSE(dragState().buttonDown);
}

TEST_F(DragTest, ObjectsWithoutTheDragFlagDoNotDrag) {
  setFlags(source_, 0);
  gesture(POINT{30, 25}, POINT{30, 115});
  EXPECT_FALSE(suppressed());
  EXPECT_FALSE(dragState().dragging);
}

}  // namespace
