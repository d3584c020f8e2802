// The selection marks of objects that live in child windows of the design surface: the handles
// show around the selected object and leave no pixel behind on the object's window once another
// object is drawn or selected. The pixels are read back from the screen and compared with a full
// repaint of the same form.
#include <string>
#include <tuple>
#include <vector>

#include "designer_test_support.h"

namespace plt::testing {
namespace {

struct MarkedObject {
  const char* what;
  WORD tool;
  bool window;  // the object lives in a child window of the surface
};

class ChildWindowMarksTest : public DesignerTest, public ::testing::WithParamInterface<std::tuple<MarkedObject, bool>> {
 protected:
  // The screen box of a rectangle of the surface's client area.
  RECT onScreen(RECT r) const {
    POINT a = screen(r.left, r.top), b = screen(r.right, r.bottom);
    return RECT{static_cast<int16_t>(a.x), static_cast<int16_t>(a.y), static_cast<int16_t>(b.x), static_cast<int16_t>(b.y)};
  }
  static std::vector<COLORREF> pixels(const RECT& box) {
    std::vector<COLORREF> all;
    for (int y = box.top; y < box.bottom; ++y)
      for (int x = box.left; x < box.right; ++x) all.push_back(PltScreenPixel(x, y));
    return all;
  }
  // How many pixels of the box differ from the expected picture.
  static int differences(const std::vector<COLORREF>& got, const std::vector<COLORREF>& expected) {
    int count = 0;
    for (size_t i = 0; i < got.size() && i < expected.size(); ++i) count += got[i] != expected[i];
    return count;
  }
  // Object indexes move as objects are added: the current object is told by its id.
  WORD currentId() const {
    int16_t current = designer::currentObject(surface_);
    FormView view(form());
    return view.inUse(current) ? view.object(current).id() : 0;
  }
  void repaintEverything() {
    InvalidateRect(0, nullptr, TRUE);
    PltPumpUntilIdle();
  }
};

// Whether a screen pixel lies in one of the eight 8-by-8 handle squares of the rectangle.
bool onHandle(const RECT& r, int x, int y) {
  int xs[3] = {r.left, r.left + (r.right - r.left) / 2, r.right};
  int ys[3] = {r.top, r.top + (r.bottom - r.top) / 2, r.bottom};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (!(i == 1 && j == 1) && x >= xs[i] - 4 && x < xs[i] + 4 && y >= ys[j] - 4 && y < ys[j] + 4) return true;
  return false;
}

bool inside(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// The object is drawn, then left for another object: one drawn after it, or one drawn before it
// and clicked. Then both are selected by clicks in turn.
TEST_P(ChildWindowMarksTest, HandlesShowAroundTheObjectAndLeaveNothingOnItsWindow) {
  const auto& [c, byClick] = GetParam();
  if (byClick) { ASSERT_GE(draw(kKindRectangle, 260, 40, 320, 100), 0); }
  int16_t object = draw(c.tool, 40, 40, 200, 140);
  ASSERT_GE(object, 0);
  WORD objectId = currentId();
  HWND window = designer::objectSnapshot(form(), object).window;
  ASSERT_EQ(window != 0, c.window);
  RECT marks = onScreen(rectAt(object)), windowBox{};
  if (window != 0) GetWindowRect(window, &windowBox);
  RECT box = marks;
  InflateRect(&box, 4, 4);
  std::vector<COLORREF> selected = pixels(box);

  if (byClick) click(290, 70);
  else ASSERT_GE(draw(kKindRectangle, 260, 40, 320, 100), 0);
  WORD otherId = currentId();
  ASSERT_NE(otherId, objectId);
  std::vector<COLORREF> left = pixels(box);
  repaintEverything();
  std::vector<COLORREF> clean = pixels(box);
  EXPECT_EQ(differences(left, clean), 0) << "marks left on the object";

  // The handles invert the picture around the object, and stay off its window.
  std::vector<COLORREF> expected = clean;
  size_t i = 0;
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x, ++i)
      if (onHandle(marks, x, y) && !inside(windowBox, x, y)) expected[i] = ~expected[i] & 0x00FFFFFF;
  EXPECT_EQ(differences(selected, expected), 0) << "the handles of the new object";

  click(120, 90);
  ASSERT_EQ(currentId(), objectId);
  EXPECT_EQ(differences(pixels(box), expected), 0) << "the handles of the object selected by a click";
  click(290, 70);
  ASSERT_EQ(currentId(), otherId);
  EXPECT_EQ(differences(pixels(box), clean), 0) << "marks left after the other object was selected again";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ChildWindowMarksTest,
    ::testing::Combine(::testing::Values(MarkedObject{"Table", kKindTable, true}, MarkedObject{"ListBox", kKindListBox, true},
                                         MarkedObject{"Spreadsheet", kKindSpreadsheet, true},
                                         MarkedObject{"DataField", kKindDataField, false}),
                       ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<MarkedObject, bool>>& info) {
      return std::string(std::get<0>(info.param).what) + (std::get<1>(info.param) ? "LeftByAClick" : "LeftByDrawing");
    });

}  // namespace
}  // namespace plt::testing
