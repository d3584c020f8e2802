// The icon list's items and selection as pure functions: the 128-byte ListRecord, the list line
// form (type, text, third and fourth field, TAB-separated, one item per LF-ended line), the two
// sort orders and the selection by clicks.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "wintypes.h"

namespace plcustom::list {

// ListRecord: 128 bytes.
constexpr size_t kRecordSize = 128;
constexpr size_t kType = 0;     // 16-bit signed
constexpr size_t kText = 2;     // 80 bytes
constexpr size_t kThird = 82;   // 30 bytes
constexpr size_t kFourth = 112; // 16 bytes

struct Item {
  int16_t type = 0;
  std::string text, third, fourth;  // cut to 79, 29 and 15 characters
};

// The items of the lines ended by LF (a CR before the LF is dropped); text after the last LF is
// not an item. Missing fields stay empty, fields after the fourth are ignored.
std::vector<Item> LISTPARSELINES(const char* text, size_t length);
// Reads and writes the 128-byte form.
Item fromRecord(const BYTE* record);
void toRecord(const Item& item, BYTE* record);

// By text: the lowest text first, ties in their order. By type: groups of equal type in the order
// their type first occurs, each group by text.
void LISTSORTBYTEXT(std::vector<Item>* items);
void LISTSORTBYTYPE(std::vector<Item>* items);

// The selection of a list of `count` items (numbers 1 to count).
class Selection {
 public:
  explicit Selection(int count = 0) : marks_(static_cast<size_t>(count), false) {}
  // A click on item `item` (1-based; outside 1 to count nothing changes). Answers the items whose
  // mark changed, to be repainted.
  std::vector<int> click(int item, bool multiple, bool control, bool shift);
  bool marked(int item) const { return item >= 1 && item <= count() && marks_[static_cast<size_t>(item - 1)]; }
  int current() const { return current_; }
  int count() const { return static_cast<int>(marks_.size()); }
  // The selected items: with multiple selection in the order of selection, else the current one.
  const std::vector<int>& selected() const { return selected_; }

 private:
  void mark(int item, bool on, std::vector<int>* changed);
  void clearAll(std::vector<int>* changed);

  std::vector<bool> marks_;
  std::vector<int> selected_;
  int current_ = 0;
};

}  // namespace plcustom::list
