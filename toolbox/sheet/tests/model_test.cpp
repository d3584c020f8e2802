// Random inserts, deletes, stores, clears and locks on a sheet, checked after every step
// against a plain map of what each cell should hold.
#include <map>
#include <random>

#include "sheet_fixture.h"

namespace sheet::testing {
namespace {

// Drives one sheet and a pair of maps through the same 400 random edits and compares every data
// cell's text and lock after each one, so a mismatch shows up at the step that caused it.
// Model::apply moves texts and locks together, because a column or row edit carries both. The seed
// is fixed and the numbers come straight from the generator, so a failing step comes back on the
// next run.
constexpr int kMax = 24;  // data columns and rows of the sheet under test

struct Model {
  std::map<std::pair<int, int>, std::string> data;
  std::map<std::pair<int, int>, bool> locks;

  // Inserting (n > 0) or deleting (n < 0) columns or rows from `first` on.
  template <class Map>
  static void shift(Map& cells, bool cols, int first, int last, bool insert) {
    // Keys of a map cannot be changed in place, and a shifted key could land on one not yet moved,
    // so the result is built apart.
    Map moved;
    int n = last - first + 1;
    for (auto& [key, value] : cells) {
      auto [c, r] = key;
      int& pos = cols ? c : r;
      if (insert) {
        // Inserting 3 to 4 gives n = 2: position 3 becomes 5, while 23 becomes 25, beyond kMax,
        // and is dropped.
        if (pos >= first) pos += n;
        if (pos > kMax) continue;
      } else {
        if (pos >= first && pos <= last) continue;
        // Deleting 3 to 4 drops both positions and moves 5 to 3.
        if (pos > last) pos -= n;
      }
      moved[{c, r}] = value;
    }
    cells = std::move(moved);
  }
  void apply(bool cols, int first, int last, bool insert) {
    shift(data, cols, first, last, insert);
    shift(locks, cols, first, last, insert);
  }
};

TEST_F(SheetTest, RandomEditsMatchAPlainModel) {
  SSSETMAXCOLS(h, kMax);
  SSSETMAXROWS(h, kMax);
  std::mt19937 random(35);
  Model model;
  auto pick = [&] { return 1 + static_cast<int>(random() % kMax); };
  for (int step = 0; step < 400; ++step) {
    int c = pick(), r = pick();
    int kind = static_cast<int>(random() % 8);
    std::string what;
    switch (kind) {
      case 0: case 1: {
        std::string text = "v" + std::to_string(random() % 1000);
        ASSERT_TRUE(SSSETDATA(h, c, r, text.c_str()));
        model.data[{c, r}] = text;
        what = "set";
        break;
      }
      case 2:
        ASSERT_TRUE(SSCLEAR(h, c, r));
        model.data.erase({c, r});
        model.locks.erase({c, r});
        what = "clear";
        break;
      case 3: {
        bool lock = random() % 2 == 0;
        ASSERT_TRUE(SSSETLOCK(h, c, r, lock));
        model.locks[{c, r}] = lock;
        what = "lock";
        break;
      }
      default: {
        // Kinds 4 and 5 insert columns and rows, 6 and 7 delete them. The range is cut at kMax, so
        // first 23 plus 2 ends at 24.
        bool cols = kind % 2 == 0, insert = kind < 6;
        int first = cols ? c : r, last = std::min(kMax, first + static_cast<int>(random() % 3));
        BOOL done = cols ? (insert ? SSINSCOLRANGE(h, first, last) : SSDELCOLRANGE(h, first, last))
                         : (insert ? SSINSROWRANGE(h, first, last) : SSDELROWRANGE(h, first, last));
        int alloc = cols ? sheet->allocCols : sheet->allocRows;
        // A column insert at or past allocCols, as read after the call, leaves the model as it was
        // even when the call succeeds. Row inserts and all deletes need only the success.
        if (done && (insert ? first < alloc || !cols : true)) model.apply(cols, first, last, insert);
        what = std::string(insert ? "insert " : "delete ") + (cols ? "columns" : "rows");
        break;
      }
    }
    for (int row = 1; row <= kMax; ++row)
      for (int col = 1; col <= kMax; ++col) {
        auto found = model.data.find({col, row});
        ASSERT_EQ(data(col, row), found == model.data.end() ? "" : found->second)
            << "step " << step << " (" << what << ") at " << col << "," << row;
        auto lock = model.locks.find({col, row});
        ASSERT_EQ(SSGETLOCK(h, col, row), lock != model.locks.end() && lock->second ? 1 : 0)
            << "step " << step << " (" << what << ") lock at " << col << "," << row;
      }
  }
}

}  // namespace
}  // namespace sheet::testing
