// Sorts and searches of the general library, checked against std::sort.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "kernel.h"
#include "pltdll/sort.h"

namespace {

// Elements of 6 bytes: a key that decides the order and a serial number that shows stability.
struct Item {
  int16_t key;
  int32_t serial;
};

// Comparing instead of subtracting keeps the sign right over the full key range: -32768 - 32767 is
// -65535, which becomes 1 in a SHORT. The serial is ignored, so equal keys tie.
SHORT compareItems(LPCVOID a, LPCVOID b) {
  int16_t ka = static_cast<const Item*>(a)->key;
  int16_t kb = static_cast<const Item*>(b)->key;
  return static_cast<SHORT>((ka > kb) - (ka < kb));
}

// Same order as compareItems; the context is an int that counts the calls.
SHORT compareItemsWithContext(LPCVOID a, LPCVOID b, LPVOID context) {
  ++*static_cast<int*>(context);
  return compareItems(a, b);
}

enum class Shape { kRandom, kSorted, kReversed, kAllEqual, kFewKeys };

// Keys have to fit int16_t, hence the shift of the random values to -32768..32767 and the modulo
// 30000. With at most 5000 items that modulo does not wrap, so the sorted and reversed shapes
// really are monotonic.
std::vector<Item> makeItems(size_t count, Shape shape, std::mt19937& random) {
  std::vector<Item> items(count);
  for (size_t i = 0; i < count; ++i) {
    int key = 0;
    switch (shape) {
      case Shape::kRandom: key = static_cast<int>(random() % 65536) - 32768; break;
      case Shape::kSorted: key = static_cast<int>(i % 30000); break;
      case Shape::kReversed: key = 30000 - static_cast<int>(i % 30000); break;
      case Shape::kAllEqual: key = 7; break;
      case Shape::kFewKeys: key = static_cast<int>(random() % 3); break;
    }
    // The serial is the starting index, which lets a later check see whether equal keys kept their
    // order.
    items[i] = {static_cast<int16_t>(key), static_cast<int32_t>(i)};
  }
  return items;
}

std::vector<int16_t> keys(const std::vector<Item>& items) {
  std::vector<int16_t> out;
  for (const Item& item : items) out.push_back(item.key);
  return out;
}

TEST(Sorting, AgreesWithStdSortOverShapesAndSizes) {
  // The fixed seed gives the same arrays on each run.
  std::mt19937 random(7);
  // 26 to 29 lie on both sides of the 27-element limit noted below; 0 and 1 need no sorting at
  // all.
  const size_t sizes[] = {0, 1, 2, 3, 26, 27, 28, 29, 100, 1000, 5000};
  const Shape shapes[] = {Shape::kRandom, Shape::kSorted, Shape::kReversed, Shape::kAllEqual, Shape::kFewKeys};
  for (size_t size : sizes) {
    for (Shape shape : shapes) {
      std::vector<Item> original = makeItems(size, shape, random);
      std::vector<int16_t> expected = keys(original);
      std::sort(expected.begin(), expected.end());

      std::vector<Item> quick = original;
      EXPECT_EQ(QUICKSORT(quick.data(), static_cast<UINT>(size), sizeof(Item), compareItems), 0);
      EXPECT_EQ(keys(quick), expected) << "quick " << size;

      std::vector<Item> huge = original;
      int calls = 0;
      QUICKSORTHUGE(huge.data(), size, sizeof(Item), &calls, compareItemsWithContext);
      EXPECT_EQ(keys(huge), expected) << "huge " << size;
      // The callback must run for two or more elements and must not run for fewer.
      EXPECT_EQ(calls > 0, size >= 2);

      std::vector<Item> heap = original;
      // HEAPSORT returns 0 when there is nothing to sort, while QUICKSORT returns 0 for each size
      // here.
      EXPECT_EQ(HEAPSORT(heap.data(), static_cast<UINT>(size), sizeof(Item), compareItems), size >= 2 ? 1 : 0);
      EXPECT_EQ(keys(heap), expected) << "heap " << size;

      // Arrays of up to 27 elements go through the stable final pass alone.
      if (size <= 27) {
        std::vector<Item> stable = original;
        std::stable_sort(stable.begin(), stable.end(), [](const Item& a, const Item& b) { return a.key < b.key; });
        for (size_t i = 0; i < size; ++i) EXPECT_EQ(quick[i].serial, stable[i].serial) << size;
      }
    }
  }
}

TEST(Sorting, QuickSortGivesBackItsHoldingCell) {
  UINT before = GlobalLiveBlocks(0, nullptr, 0);
  std::mt19937 random(3);
  // 300 elements are far above the 27 of the final pass, so the main part of the sort runs too.
  std::vector<Item> items = makeItems(300, Shape::kRandom, random);
  QUICKSORT(items.data(), 300, sizeof(Item), compareItems);
  EXPECT_EQ(GlobalLiveBlocks(0, nullptr, 0), before);
}

TEST(Searching, BinaryAndLinear) {
  std::vector<Item> items;
  // Only even keys from 0 to 98 are stored, so odd probes fall into the gaps, and -1 and 100 lie
  // outside both ends.
  for (int16_t k = 0; k < 50; ++k) items.push_back({static_cast<int16_t>(k * 2), k});
  for (int16_t key = -1; key <= 100; ++key) {
    Item probe{key, 0};
    for (size_t count : {size_t{0}, size_t{1}, size_t{2}, size_t{49}, size_t{50}}) {
      // Key k sits at index k / 2. Key 98 has index 49, so it is found only when all 50 elements
      // are searched.
      bool present = key % 2 == 0 && key >= 0 && key / 2 < static_cast<int>(count);
      auto* found = static_cast<Item*>(BINARYSEARCH(&probe, items.data(), static_cast<UINT>(count), sizeof(Item), compareItems));
      auto* foundHuge = static_cast<Item*>(BINARYSEARCHHUGE(&probe, items.data(), count, sizeof(Item), compareItems));
      auto* linear = static_cast<Item*>(LINEARFIND(&probe, items.data(), static_cast<UINT>(count), sizeof(Item), compareItems));
      EXPECT_EQ(found != nullptr, present) << key << " in " << count;
      EXPECT_EQ(found, foundHuge);
      // Keys are unique here, so the searches must return the very same element, or all return
      // null.
      EXPECT_EQ(found, linear);
      if (found != nullptr) EXPECT_EQ(found->key, key);
    }
  }
  std::vector<Item> equal(5, Item{3, 0});
  for (int i = 0; i < 5; ++i) equal[static_cast<size_t>(i)].serial = i;
  Item probe{3, 0};
  // Among equal elements the linear search must return the first.
  EXPECT_EQ(static_cast<Item*>(LINEARFINDHUGE(&probe, equal.data(), 5, sizeof(Item), compareItems))->serial, 0);
}

}  // namespace
