// The growing text block of the clip-out texts: its steps of growth and what it holds.
#include <gtest/gtest.h>

#include <string>

#include "kernel.h"
#include "pltdll/sheet_window_exports.h"

namespace {

TEST(TextBufferAppend, GrowsByAtLeast200BytesAndKeepsWhatItHolds) {
  void* buffer = nullptr;
  LONG used = 0, capacity = 0;
  HGLOBAL handle = 0;
  buffer = TEXTBUFFERAPPEND(buffer, &used, "0123456789", 10, &capacity, &handle);
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(capacity, 200);
  EXPECT_GE(GlobalSize(handle), 200u);
  std::string big(500, 'x');
  buffer = TEXTBUFFERAPPEND(buffer, &used, big.c_str(), 500, &capacity, &handle);
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(capacity, 700);
  // A null text appends zero bytes; a piece that still fits does not grow the block.
  buffer = TEXTBUFFERAPPEND(buffer, &used, nullptr, 3, &capacity, &handle);
  buffer = TEXTBUFFERAPPEND(buffer, &used, "end", 3, &capacity, &handle);
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(used, 516);
  EXPECT_EQ(capacity, 700);
  const char* text = static_cast<const char*>(buffer);
  EXPECT_EQ(std::string(text, 10), "0123456789");
  EXPECT_EQ(std::string(text + 10, 500), big);
  EXPECT_EQ(std::string(text + 510, 6), std::string("\0\0\0end", 6));
  GlobalUnlock(handle);
  GlobalFree(handle);
}

TEST(TextBufferAppend, OutOfMemoryGivesUpTheBlock) {
  void* buffer = nullptr;
  LONG used = 0, capacity = 0;
  HGLOBAL handle = 0;
  buffer = TEXTBUFFERAPPEND(buffer, &used, "abc", 3, &capacity, &handle);
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(TEXTBUFFERAPPEND(buffer, &used, nullptr, 0x7FFFFFF0, &capacity, &handle), nullptr);
  EXPECT_EQ(handle, 0);
  EXPECT_EQ(used, 0);
}

}  // namespace
