// The icon list's items and selection (see list_model.h).
#include "list_model.h"

#include <algorithm>
#include <cstring>

#include "custom_control.h"

namespace plcustom::list {

namespace {

// Field widths in a record including the final zero, so text holds up to 79 characters, the third
// field 29 and the fourth 15.
constexpr size_t kTextWidth = 80, kThirdWidth = 30, kFourthWidth = 16;

// Reads leading blanks, one sign and digits, and stops at the first other character: " -12ab"
// gives -12 and an empty field 0. Unsigned arithmetic makes large numbers wrap without undefined
// behaviour, so "65535" becomes -1.
int16_t readType(const std::string& field) {
  size_t i = 0;
  while (i < field.size() && (field[i] == ' ' || field[i] == '\t')) ++i;
  bool negative = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
  unsigned value = 0;
  for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) value = value * 10u + static_cast<unsigned>(field[i] - '0');
  return static_cast<int16_t>(negative ? 0u - value : value);
}

std::string cut(const std::string& s, size_t width) { return s.substr(0, width - 1); }

void putField(BYTE* record, size_t offset, size_t width, const std::string& text) {
  // Clears the whole field first, so no bytes of an earlier record remain and the text ends in a
  // zero.
  std::memset(record + offset, 0, width);
  std::memcpy(record + offset, text.data(), std::min(text.size(), width - 1));
}

std::string fieldAt(const BYTE* record, size_t offset, size_t width) {
  const char* p = reinterpret_cast<const char*>(record + offset);
  // Bounded by the width, so a field without a final zero does not run into the next one.
  return std::string(p, strnlen(p, width - 1));
}

// Selection sort by text: the first lowest of the rest next (ties keep their order).
void orderByText(std::vector<Item>::iterator first, std::vector<Item>::iterator last) {
  std::stable_sort(first, last, [](const Item& a, const Item& b) { return std::strcmp(a.text.c_str(), b.text.c_str()) < 0; });
}

}  // namespace

// Columns are separated by tabs: "3\tLeft\r\n" gives type 3, text "Left" and two empty fields.
// Characters after the last '\n' make no item.
std::vector<Item> LISTPARSELINES(const char* text, size_t length) {
  std::vector<Item> items;
  std::vector<std::string> fields(1);
  for (size_t i = 0; i < length; ++i) {
    const char c = text[i];
    if (c == '\n') {
      if (!fields.back().empty() && fields.back().back() == '\r') fields.back().pop_back();
      // Fills up missing columns with empty ones and drops those beyond the fourth, so the four
      // accesses below are valid.
      fields.resize(4);
      items.push_back(Item{readType(fields[0]), cut(fields[1], kTextWidth), cut(fields[2], kThirdWidth),
                           cut(fields[3], kFourthWidth)});
      fields.assign(1, std::string());
    } else if (c == '\t') {
      // Columns past the fourth are still counted, which is how the branch below knows to skip
      // their characters.
      fields.emplace_back();
    } else if (fields.size() <= 4 && fields.back().size() < 255) {
      fields.back() += c;
    }
  }
  return items;
}

Item fromRecord(const BYTE* record) {
  return Item{static_cast<int16_t>(ctl::getWord(record, kType)), fieldAt(record, kText, kTextWidth),
              fieldAt(record, kThird, kThirdWidth), fieldAt(record, kFourth, kFourthWidth)};
}

void toRecord(const Item& item, BYTE* record) {
  ctl::putWord(record, kType, static_cast<WORD>(item.type));
  putField(record, kText, kTextWidth, item.text);
  putField(record, kThird, kThirdWidth, item.third);
  putField(record, kFourth, kFourthWidth, item.fourth);
}

void LISTSORTBYTEXT(std::vector<Item>* items) { orderByText(items->begin(), items->end()); }

// Groups follow the first occurrence of their type, not its number: types 5, 2, 5, 7 come out as
// 5, 5, 2, 7, with each group sorted by text.
void LISTSORTBYTYPE(std::vector<Item>* items) {
  std::vector<int16_t> order;  // the types in the order they first occur
  for (const Item& item : *items)
    if (std::find(order.begin(), order.end(), item.type) == order.end()) order.push_back(item.type);
  auto rank = [&order](int16_t type) { return std::find(order.begin(), order.end(), type) - order.begin(); };
  std::stable_sort(items->begin(), items->end(), [&rank](const Item& a, const Item& b) { return rank(a.type) < rank(b.type); });
  // Equal types are adjacent by now, so each pass sorts one run and continues where it ended.
  for (auto first = items->begin(); first != items->end();) {
    auto last = std::find_if(first, items->end(), [first](const Item& i) { return i.type != first->type; });
    orderByText(first, last);
    first = last;
  }
}

// Needs an item from 1 to count(). It keeps marks_ and selected_ in step, so a marked item is
// always found below, and reports real changes only. Removing 4 from {4, 7, 9} leaves {9, 7}, so
// the order is not kept.
void Selection::mark(int item, bool on, std::vector<int>* changed) {
  if (marks_[static_cast<size_t>(item - 1)] == on) return;
  marks_[static_cast<size_t>(item - 1)] = on;
  changed->push_back(item);
  if (on) {
    selected_.push_back(item);
  } else {
    auto found = std::find(selected_.begin(), selected_.end(), item);
    *found = selected_.back();  // the last entry takes the freed place
    selected_.pop_back();
  }
}

void Selection::clearAll(std::vector<int>* changed) {
  while (!selected_.empty()) mark(selected_.back(), false, changed);
}

// Returns the items to repaint. One may appear twice when it is cleared and marked again, so
// callers should draw the final state, not toggle. A number outside the list changes nothing.
std::vector<int> Selection::click(int item, bool multiple, bool control, bool shift) {
  std::vector<int> changed;
  if (item < 1 || item > count()) return changed;
  if (!multiple) {
    if (item != current_) {
      clearAll(&changed);
      mark(item, true, &changed);
      current_ = item;
    }
  } else if (control) {
    const bool on = !marked(item);
    mark(item, on, &changed);
    // Turning an item off leaves no anchor, so a following shift click acts as a plain click.
    current_ = on ? item : 0;
  } else if (shift && current_ > 0) {
    clearAll(&changed);
    // The anchor stays where it was, so a range can be redrawn from it: with current 3, shift
    // clicks on 6 and then 2 select 3 to 6 and then 2 to 3.
    for (int i = std::min(current_, item); i <= std::max(current_, item); ++i) mark(i, true, &changed);
  } else {
    clearAll(&changed);
    mark(item, true, &changed);
    current_ = item;
  }
  return changed;
}

}  // namespace plcustom::list
