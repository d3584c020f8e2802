// Virtual mode: the sheet keeps a buffer of rows and asks its owner (1298) for the rows it is about
// to show. An owner over a data set of 1,000,000 rows serves it page by page; the requests it gets
// are logged and checked: the rows after the buffer while paging down (keeping the overlap), the
// last rows on a jump to the bottom, and a data set's end shrinking the sheet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "window_fixture.h"

namespace sheet::testing {
namespace {

constexpr long kDataRows = 1000000;

struct Request {
  int first, count, reason;
};

class SheetVirtualTest : public SheetWindowTest {
 protected:
  void SetUp() override {
    SheetWindowTest::SetUp();
    ASSERT_NE(open(), 0);
    SSVSETBUFFERSIZE(sheet_, 50, 10);
    answer = [this](UINT message, WPARAM, LPARAM lParam) -> LRESULT {
      if (message != 1298) return 0;
      auto* r = reinterpret_cast<int16_t*>(lParam);
      requests.push_back({r[0], r[1], r[3]});
      // Sheet rows near the top are the data set's first rows; a jump to the bottom shows its last.
      if (r[3] == 4) offset = kDataRows - SSGETMAXROWS(sheet_);
      int count = r[1];
      if (endAfter > 0) count = std::min(count, endAfter - r[0] + 1);
      for (int i = 0; i < count; ++i) {
        std::string text = "D" + std::to_string(offset + r[0] + i);
        SSSETDATA(sheet_, 1, static_cast<SHORT>(r[0] + i), text.c_str());
      }
      r[2] = static_cast<int16_t>(count);
      r[5] = endAfter > 0 && r[0] + count - 1 >= endAfter ? 1 : 0;
      return 0;
    };
    SSSETBOOL(sheet_, 28, TRUE);
    UpdateWindow(sheet_);
    PltPumpUntilIdle();
  }
  std::string data(int row) {
    char text[64] = {};
    SSGETDATA(sheet_, 1, static_cast<SHORT>(row), text);
    return text;
  }

  std::vector<Request> requests;
  long offset = 0;
  int endAfter = 0;
};

TEST_F(SheetVirtualTest, PagingDownAsksForTheRowsAfterTheBuffer) {
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].first, 1);
  EXPECT_EQ(requests[0].count, 50);
  EXPECT_EQ(data(1), "D1");
  for (int i = 0; i < 8; ++i) key(VK_NEXT);
  ASSERT_GE(requests.size(), 2u);
  for (size_t i = 1; i < requests.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(requests[i].reason, 1);
    EXPECT_EQ(requests[i].count, 50);
    EXPECT_EQ(requests[i].first, requests[i - 1].first + (i == 1 ? 50 : 50));
  }
  SHORT col = 0, row = 0;
  SSGETACTIVECELL(sheet_, &col, &row);
  EXPECT_EQ(data(row), "D" + std::to_string(row));
  // The overlap stays: the ten rows before the new ones are still held.
  int kept = requests.back().first - 1;
  EXPECT_EQ(data(kept), "D" + std::to_string(kept));
  EXPECT_EQ(data(kept - 20), "");
}

TEST_F(SheetVirtualTest, AJumpToTheBottomAsksForTheLastRows) {
  requests.clear();
  SendMessage(sheet_, WM_VSCROLL, SB_BOTTOM, 0);
  UpdateWindow(sheet_);
  PltPumpUntilIdle();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.back().reason, 4);
  int last = SSGETMAXROWS(sheet_);
  EXPECT_EQ(requests.back().first + requests.back().count - 1, last);
  EXPECT_EQ(data(last), "D" + std::to_string(kDataRows));
}

TEST_F(SheetVirtualTest, TheEndOfTheDataShrinksTheSheet) {
  endAfter = 80;
  for (int i = 0; i < 6; ++i) key(VK_NEXT);
  EXPECT_EQ(SSGETMAXROWS(sheet_), 80);
  EXPECT_EQ(data(80), "D80");
}

}  // namespace
}  // namespace sheet::testing
