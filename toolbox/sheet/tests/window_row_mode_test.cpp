// Row mode (operation mode 2) driven by keys: a row edit begins with the first cell edit of a row
// (1294), spans the cells of that row and ends when the active row changes (1292 and its
// leave-row record); a refused move keeps it, clearing data or leaving the mode ends it; button
// cells show only in the row being edited; between row edits the row is the clipboard's unit.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "window_fixture.h"

namespace sheet::testing {
namespace {

using Words = std::array<int16_t, 7>;  // words 0 to 6 of the leave-row record

constexpr UINT kLeaveRow = 1292, kRowEditBegins = 1294;

// Three columns; rows 1 and 2 complete, row 3 holds only its first cell, row 4 is the first row
// after the data.
class RowModeTest : public SheetWindowTest {
 protected:
  void SetUp() override {
    SheetWindowTest::SetUp();
    ASSERT_NE(open(), 0);
    SSSETMAXCOLS(sheet_, 3);
    SSSETMAXROWS(sheet_, 10);
    for (SHORT row = 1; row <= 2; ++row)
      for (SHORT col = 1; col <= 3; ++col) SSSETDATA(sheet_, col, row, std::string(1, 'a' + col - 1).c_str());
    SSSETDATA(sheet_, 1, 3, "x");
    SSSETOPERATIONMODE(sheet_, 2);
    // The receiver keeps each leave-row record and answers with refuse in word 7.
    answer = [this](UINT message, WPARAM, LPARAM lParam) -> LRESULT {
      if (message == kLeaveRow) {
        auto* record = reinterpret_cast<int16_t*>(lParam);
        Words words{};
        std::copy_n(record, 7, words.begin());
        records.push_back(words);
        record[7] = refuse ? 1 : 0;
      }
      return 0;
    };
    log.clear();
  }
  void type(const char* text) {
    PltTestType(text);
    PltPumpUntilIdle();
  }
  int row() {
    SHORT col = 0, r = 0;
    SSGETACTIVECELL(sheet_, &col, &r);
    return r;
  }
  int count(UINT message) const {
    int n = 0;
    for (const Received& r : log) n += r.message == message ? 1 : 0;
    return n;
  }
  // The lParam of the last 1294, -1 for none.
  LPARAM rowEditBegun() const { return last(kRowEditBegins) != nullptr ? last(kRowEditBegins)->lParam : -1; }

  std::vector<Words> records;
  bool refuse = false;
};

struct RowCase {
  const char* name;
  SHORT startRow;
  const char* typed;  // null: no cell of the row is edited
  int leaveKey;       // how the cell edit ends: Enter stores, Escape keeps the old text
  int moveKey;
  LPARAM begun;       // the 1294 lParam, -1 for none
  Words record;
};
void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

const RowCase kRowCases[] = {
    {"MovingWithoutAnEdit", 1, nullptr, 0, VK_DOWN, -1, {1, 2, 0, 0, 0, 0, 0}},
    {"CompleteRowChanged", 1, "z", VK_RETURN, VK_DOWN, MAKELPARAM(1, 0), {1, 2, 1, 1, 0, 1, 0}},
    {"EditEscapedLeavesTheRowUnchanged", 2, "z", VK_ESCAPE, VK_DOWN, MAKELPARAM(2, 0), {2, 3, 1, 0, 0, 1, 0}},
    {"IncompleteRow", 3, "q", VK_RETURN, VK_UP, MAKELPARAM(3, 0), {3, 2, 1, 1, 0, 0, 0}},
    {"NewRowAddsARow", 4, "n", VK_RETURN, VK_UP, MAKELPARAM(4, 1), {4, 3, 1, 1, 0, 0, 1}},
    {"MovingPastTheData", 4, nullptr, 0, VK_DOWN, -1, {4, 5, 0, 0, 1, 0, 0}},
};

class RowModeCaseTest : public RowModeTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(RowModeCaseTest, LeavingTheRowReportsItsEdit) {
  const RowCase& c = GetParam();
  SSSETACTIVECELL(sheet_, 1, c.startRow);
  if (c.typed != nullptr) {
    type(c.typed);
    EXPECT_EQ(record().rowEditActive, 1);
    key(c.leaveKey);
    EXPECT_FALSE(SSGETEDITMODE(sheet_));
  }
  EXPECT_EQ(rowEditBegun(), c.begun);
  key(c.moveKey);
  ASSERT_EQ(records.size(), 1u) << messages();
  EXPECT_EQ(records[0], c.record);
  EXPECT_EQ(count(1289), 0) << "leaving a row sends 1292 only";
  EXPECT_EQ(row(), c.record[1]);
  EXPECT_EQ(record().rowEditActive, 0);
  // The next row's first edit begins a row edit of its own.
  log.clear();
  type("w");
  EXPECT_EQ(rowEditBegun(), MAKELPARAM(c.record[1], c.record[1] >= record().dataRows ? 1 : 0));
  key(VK_ESCAPE);
}

INSTANTIATE_TEST_SUITE_P(Rows, RowModeCaseTest, ::testing::ValuesIn(kRowCases),
                         [](const ::testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

TEST_F(RowModeTest, WithinTheRowTheEditGoesOnAndARefusedMoveKeepsIt) {
  type("z");
  key(VK_RETURN);
  key(VK_RIGHT);  // a move inside the row asks 1289 and keeps the row edit
  EXPECT_EQ(count(1289), 1);
  type("y");
  key(VK_RETURN);
  EXPECT_EQ(data(2, 1), "by");
  EXPECT_EQ(count(kRowEditBegins), 1);
  refuse = true;
  key(VK_DOWN);
  EXPECT_EQ(row(), 1);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(record().rowEditActive, 1) << "a refused move stays in the row edit";
  refuse = false;
  key(VK_DOWN);
  EXPECT_EQ(row(), 2);
  EXPECT_EQ(records.back(), (Words{1, 2, 1, 1, 0, 1, 0}));
}

TEST_F(RowModeTest, ClearingDataEndsTheRowEdit) {
  SSSETACTIVECELL(sheet_, 1, 4);
  type("n");
  key(VK_RETURN);
  ASSERT_EQ(record().dataRows, 5);
  ASSERT_EQ(record().rowEditActive, 1);
  // Rows 3 and 4 are emptied: the data ends at row 2 and the active row comes back to row 3.
  EXPECT_TRUE(SSCLEARDATARANGE(sheet_, -1, 3, -1, 4));
  EXPECT_EQ(record().rowEditActive, 0);
  EXPECT_EQ(row(), 3);
  EXPECT_EQ(data(1, 4), "");
  log.clear();
  type("m");
  EXPECT_EQ(rowEditBegun(), MAKELPARAM(3, 1));
  // Clearing while the cell editor is open stores the typed text first, then clears it.
  EXPECT_TRUE(SSCLEARDATA(sheet_, 1, 3));
  EXPECT_FALSE(SSGETEDITMODE(sheet_));
  EXPECT_EQ(record().rowEditActive, 0);
  EXPECT_EQ(data(1, 3), "");
}

TEST_F(RowModeTest, LeavingRowModeEndsTheRowEdit) {
  type("z");
  key(VK_RETURN);
  SSSETOPERATIONMODE(sheet_, 0);
  SSSETOPERATIONMODE(sheet_, 2);
  log.clear();
  type("z");
  EXPECT_EQ(rowEditBegun(), MAKELPARAM(1, 0));
}

TEST_F(RowModeTest, BetweenRowEditsTheClipboardTakesTheRow) {
  ASSERT_TRUE(SSCLIPBOARDCOPY(sheet_));
  EXPECT_EQ(clipboardText(), "a\tb\tc\r\n");
  EXPECT_FALSE(SSCLIPBOARDPASTE(sheet_)) << "nothing is pasted over a row not being edited";
  type("z");
  key(VK_RETURN);
  ASSERT_TRUE(SSCLIPBOARDCOPY(sheet_));
  EXPECT_EQ(clipboardText(), "az") << "in a row edit the active cell is copied";
  SSSETACTIVECELL(sheet_, 2, 1);
  EXPECT_TRUE(SSCLIPBOARDPASTE(sheet_));
  EXPECT_EQ(data(2, 1), "az");
}

TEST_F(RowModeTest, ButtonsShowInTheEditedRowOnly) {
  CellTypeRecord button{};
  const COLORREF colours[5] = {RGB(255, 0, 0), RGB(0, 0, 0), RGB(128, 0, 0), RGB(255, 128, 128), RGB(0, 0, 0)};
  ASSERT_NE(SSSETTYPEBUTTON(sheet_, &button, 0, "", nullptr, 0, nullptr, 0, 0, 2, colours), nullptr);
  ASSERT_TRUE(SSSETCELLTYPERANGE(sheet_, 3, 1, 3, 2, &button));
  InvalidateRect(sheet_, nullptr, TRUE);
  PltPumpUntilIdle();
  COLORREF plain = pixelAt(sheet_, centre(3, 5));
  auto shows = [&](int row) { return pixelAt(sheet_, centre(3, row)) != plain; };
  EXPECT_FALSE(shows(1));
  EXPECT_FALSE(shows(2));
  type("z");
  key(VK_RETURN);
  EXPECT_TRUE(shows(1)) << "the edited row shows its button";
  EXPECT_FALSE(shows(2));
  key(VK_DOWN);
  EXPECT_FALSE(shows(1)) << "the row left loses its button";
  EXPECT_FALSE(shows(2));
}

}  // namespace
}  // namespace sheet::testing
