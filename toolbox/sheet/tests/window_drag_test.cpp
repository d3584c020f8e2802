// Dragging on the sheet window with injected mouse input: resizing rows and columns by their
// header borders, and dropping a selected block elsewhere with the receiver's choices (copy, clip
// text, cancel), an overlapping move keeping the cells it dropped.
#include <gtest/gtest.h>

#include <string>

#include "window_fixture.h"

namespace sheet::testing {
namespace {

class SheetDragTest : public SheetWindowTest {
 protected:
  void SetUp() override {
    SheetWindowTest::SetUp();
    ASSERT_NE(open(), 0);
  }
  void drag(POINT from, POINT to) { mouseDrag(from, to); }
  SHORT rowHeight(int row) {
    SHORT pixels = 0;
    SSGETROWHEIGHTINPIXELS(sheet_, static_cast<SHORT>(row), &pixels);
    return pixels;
  }
  SHORT colWidth(int col) {
    SHORT pixels = 0;
    SSGETCOLWIDTHINPIXELS(sheet_, static_cast<SHORT>(col), &pixels);
    return pixels;
  }
  // A block of data cells (col1, row1)-(col2, row2) filled with their names ("B2" ...).
  void selectFilled(int col1, int row1, int col2, int row2) {
    for (int c = col1; c <= col2; ++c)
      for (int r = row1; r <= row2; ++r) {
        std::string name = std::string(1, static_cast<char>('A' + c - 1)) + std::to_string(r);
        SSSETDATA(sheet_, static_cast<SHORT>(c), static_cast<SHORT>(r), name.c_str());
      }
    POINT first{static_cast<int16_t>(col1), static_cast<int16_t>(row1)}, last{static_cast<int16_t>(col2), static_cast<int16_t>(row2)};
    SSSETSELECTBLOCK(sheet_, &first, &last);
  }
  // Drags the block by its top edge from (col, row) to (col + dc, row + dr).
  void dragBlock(int col, int row, int dc, int dr) {
    RECT from = SHEETCELLRECT(col, row), to = SHEETCELLRECT(col + dc, row + dr);
    drag(POINT{static_cast<int16_t>((from.left + from.right) / 2), static_cast<int16_t>(from.top + 1)},
         POINT{static_cast<int16_t>((to.left + to.right) / 2), static_cast<int16_t>((to.top + to.bottom) / 2)});
  }
};

TEST_F(SheetDragTest, ARowBorderInTheHeaderResizesTheRow) {
  int before = rowHeight(2);
  RECT header = SHEETCELLRECT(0, 2);
  drag(POINT{static_cast<int16_t>(header.left + 5), header.bottom}, POINT{static_cast<int16_t>(header.left + 5), static_cast<int16_t>(header.bottom + 15)});
  EXPECT_EQ(rowHeight(2), before + 15);
  ASSERT_NE(last(1296), nullptr);
  EXPECT_EQ(last(1296)->lParam, MAKELPARAM(2, 2));
  EXPECT_EQ(GetCapture(), 0);
  // Dragged above its top edge the row closes; the active cell leaves it.
  SSSETACTIVECELL(sheet_, 1, 3);
  header = SHEETCELLRECT(0, 3);
  drag(POINT{static_cast<int16_t>(header.left + 5), header.bottom}, POINT{static_cast<int16_t>(header.left + 5), 2});
  EXPECT_EQ(rowHeight(3), 0);
  SHORT col = 0, row = 0;
  SSGETACTIVECELL(sheet_, &col, &row);
  EXPECT_NE(row, 3);
}

TEST_F(SheetDragTest, AColumnBorderResizesEveryColumnOfAWholeColumnBlock) {
  POINT first{2, -1}, lastCorner{3, -1};
  SSSETSELECTBLOCK(sheet_, &first, &lastCorner);
  RECT header = SHEETCELLRECT(2, 0);
  drag(POINT{header.right, static_cast<int16_t>(header.top + 3)}, POINT{static_cast<int16_t>(header.right + 20), static_cast<int16_t>(header.top + 3)});
  EXPECT_EQ(colWidth(2), colWidth(3));
  ASSERT_NE(last(1295), nullptr);
  EXPECT_EQ(last(1295)->lParam, MAKELPARAM(2, 3));
  // The header column's own border cannot be taken.
  int headerWidth = colWidth(0);
  RECT corner = SHEETCELLRECT(0, 0);
  drag(POINT{corner.right, static_cast<int16_t>(corner.top + 3)}, POINT{static_cast<int16_t>(corner.right + 30), static_cast<int16_t>(corner.top + 3)});
  EXPECT_EQ(colWidth(0), headerWidth);
}

struct DropCase {
  const char* name;
  int copyAnswer;  // -1 keeps the sheet's choice
  int asText;
  int cancel;
  const char* source;  // B2 after the drop
  const char* target;  // D5 after the drop
};
void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }

class SheetDropCases : public SheetDragTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(SheetDropCases, TheReceiverDecides) {
  SSSETBOOL(sheet_, 29, TRUE);
  selectFilled(2, 2, 3, 3);
  const DropCase& c = GetParam();
  answer = [c](UINT message, WPARAM, LPARAM lParam) -> LRESULT {
    if (message != 1299) return 0;
    auto* record = reinterpret_cast<int16_t*>(lParam);
    if (c.copyAnswer >= 0) record[9] = static_cast<int16_t>(c.copyAnswer);
    record[10] = static_cast<int16_t>(c.asText);
    record[11] = static_cast<int16_t>(c.cancel);
    return 0;
  };
  dragBlock(2, 2, 2, 3);
  ASSERT_NE(last(1299), nullptr);
  EXPECT_EQ(data(2, 2), c.source);
  EXPECT_EQ(data(4, 5), c.target);
  POINT first{}, lastCorner{};
  ASSERT_TRUE(SSGETSELECTBLOCK(sheet_, &first, &lastCorner));
  if (c.cancel) {
    EXPECT_EQ(first.x, 2);
  } else {
    EXPECT_EQ(first.x, 4);
    EXPECT_EQ(first.y, 5);
    EXPECT_EQ(lastCorner.x, 5);
    EXPECT_EQ(lastCorner.y, 6);
  }
}

INSTANTIATE_TEST_SUITE_P(Drops, SheetDropCases,
                         ::testing::Values(DropCase{"MoveCells", -1, 0, 0, "", "B2"}, DropCase{"CopyCells", 1, 0, 0, "B2", "B2"},
                                           DropCase{"MoveAsText", -1, 1, 0, "", "B2"},
                                           DropCase{"Cancelled", -1, 0, 1, "B2", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SheetDragTest, AnOverlappingMoveKeepsTheCellsItDropped) {
  SSSETBOOL(sheet_, 29, TRUE);
  selectFilled(2, 2, 4, 4);
  dragBlock(3, 2, 1, 1);  // one column right, one row down
  EXPECT_EQ(data(3, 3), "B2");
  EXPECT_EQ(data(4, 4), "C3");
  EXPECT_EQ(data(5, 5), "D4");
  EXPECT_EQ(data(2, 2), "");  // outside the drop area: cleared
  EXPECT_EQ(data(4, 2), "");
  answer = [](UINT message, WPARAM, LPARAM lParam) -> LRESULT {
    if (message == 1299) reinterpret_cast<int16_t*>(lParam)[10] = 1;  // carried as text
    return 0;
  };
  dragBlock(4, 3, -1, -1);  // and back
  EXPECT_EQ(data(2, 2), "B2");
  EXPECT_EQ(data(4, 4), "D4");
  EXPECT_EQ(data(5, 5), "");
}

}  // namespace
}  // namespace sheet::testing
