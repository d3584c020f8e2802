#include <gtest/gtest.h>

#include <string>

#include "kernel/handle_table.h"

namespace {

TEST(HandleTable, IssuesFindsAndReleases) {
  platform::HandleTable<std::string> table(0x100, 4, 3);
  HANDLE a = table.issue("a");
  HANDLE b = table.issue("b");
  EXPECT_EQ(a, 0x100);
  EXPECT_EQ(b, 0x104);
  EXPECT_EQ(*table.find(b), "b");
  EXPECT_EQ(table.find(0x102), nullptr);  // between handles
  EXPECT_EQ(table.find(0x10C), nullptr);  // past the table
  EXPECT_EQ(table.live(), 2u);
  EXPECT_TRUE(table.release(a));
  EXPECT_FALSE(table.release(a));
  EXPECT_EQ(table.find(a), nullptr);
  // The released handle comes back only after the others have been used.
  EXPECT_EQ(table.issue("c"), 0x108);
  EXPECT_EQ(table.issue("d"), 0x100);
  EXPECT_EQ(table.issue("full"), 0);
  EXPECT_EQ(table.live(), 3u);
}

TEST(HandleTable, RunsOfHandles) {
  platform::HandleTable<int> table(0x1007, 8, 6);
  HANDLE one = table.issue(1);
  HANDLE run = table.issue(3, 3);
  ASSERT_EQ(run, 0x100F);
  EXPECT_EQ(table.span(run), 3u);
  EXPECT_EQ(table.head(run + 16), run);
  EXPECT_EQ(table.find(run + 8), nullptr);  // only the first handle finds the object
  EXPECT_EQ(table.head(one), one);
  EXPECT_EQ(table.issue(9, 3), 0);          // two handles left, not three
  EXPECT_FALSE(table.resize(run, 6));       // would run past the table's end
  EXPECT_TRUE(table.resize(run, 1));
  EXPECT_EQ(table.head(run + 8), 0);
  EXPECT_TRUE(table.resize(run, 4));
  EXPECT_EQ(table.head(run + 24), run);
  EXPECT_TRUE(table.release(run));
  EXPECT_EQ(table.head(run + 24), 0);
  int visited = 0;
  table.forEach([&](HANDLE, int& value) { visited += value; });
  EXPECT_EQ(visited, 1);
}

}  // namespace
