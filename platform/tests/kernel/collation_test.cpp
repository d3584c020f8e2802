#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "win16.h"

namespace {

std::string chars(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += char(b);
  return s;
}

// Checks that `ordered` is strictly increasing under `compare`, in both directions of each pair.
void expectStrictOrder(const std::vector<std::string>& ordered, int (*compare)(LPCSTR, LPCSTR)) {
  for (size_t i = 0; i + 1 < ordered.size(); ++i) {
    EXPECT_EQ(compare(ordered[i].c_str(), ordered[i + 1].c_str()), -1) << ordered[i] << " < " << ordered[i + 1];
    EXPECT_EQ(compare(ordered[i + 1].c_str(), ordered[i].c_str()), 1) << ordered[i + 1] << " > " << ordered[i];
  }
}

TEST(Collation, CaseInsensitiveOrderIsNotByteOrder) {
  // Byte order would give "B" < "_" < "a".
  expectStrictOrder({"_", "a", "B"}, lstrcmpi);
  EXPECT_EQ(lstrcmpi("PELTRA", "peltra"), 0);
  EXPECT_EQ(lstrcmpi("\xC9t\xE9", "\xE9T\xC9"), 0);  // été in any case
  EXPECT_EQ(lstrcmpi("", nullptr), 0);
  EXPECT_EQ(lstrcmpi("a", nullptr), 1);
}

TEST(Collation, WordSortOrder) {
  expectStrictOrder({"",
                     "-",
                     " ",
                     "!",
                     "_",
                     "~",
                     "+",
                     "0",
                     "10",
                     "9",
                     "a",
                     "A",
                     "\xE1",  // á
                     "\xC1",  // Á
                     "ab",
                     "ae",
                     "\xE6",  // æ sorts as "ae", after it
                     "\xC6",  // Æ
                     "af",
                     "b",
                     "B",
                     "coop",
                     "co-op",  // the hyphen counts only when all else is equal
                     "cooper",
                     "e",
                     "\xE9",  // é
                     "f",
                     "strasse",
                     "stra\xDF" "e",  // straße
                     "strat",
                     "z",
                     "\xFE"},  // þ after z
                    lstrcmp);
}

TEST(Collation, EveryCharacterHasItsOwnPlace) {
  // A total order over the 255 one-character strings: no two compare equal.
  std::vector<std::string> all;
  for (int c = 1; c < 256; ++c) all.push_back(chars({c}));
  std::sort(all.begin(), all.end(), [](const std::string& a, const std::string& b) {
    return lstrcmp(a.c_str(), b.c_str()) < 0;
  });
  expectStrictOrder(all, lstrcmp);
  // Symbols, then digits, then letters.
  auto position = [&](int c) { return std::find(all.begin(), all.end(), chars({c})) - all.begin(); };
  EXPECT_LT(position('~'), position('0'));
  EXPECT_LT(position('9'), position('a'));
  EXPECT_LT(position('\xA7'), position('0'));  // §
}

// Texts alike at their start and told apart by what follows: their end, an ignorable, a
// character of two elements, an accent.
TEST(Collation, TextsAlikeAtTheirStart) {
  const struct {
    const char* a;
    const char* b;
    int expected;
  } cases[] = {{"ab", "abc", -1}, {"abc", "ab", 1}, {"ab", "ab-", -1}, {"ab-", "ab", 1}, {"ab-c", "abc", 1},
               {"abd", "ab-c", 1}, {"a\xE6", "aae", 1}, {"a\xE6", "aaf", -1}, {"Main", "MAIN", 0},
               {"ROWS", "rows ", -1}, {"cafe", "caf\xE9", -1}, {"caf\xE9", "cafe", 1}, {"", "-", -1}};
  for (const auto& c : cases) {
    EXPECT_EQ(lstrcmpi(c.a, c.b), c.expected) << c.a << " / " << c.b;
    EXPECT_EQ(lstrcmpi(c.b, c.a), -c.expected) << c.b << " / " << c.a;
  }
}

TEST(Collation, CaseSensitiveAndInsensitiveAgreeExceptOnCase) {
  const char* words[] = {"Apple", "apple", "APPLE", "\xC4pfel", "banana", "Zebra", "_x", "1a"};
  for (const char* a : words) {
    for (const char* b : words) {
      int insensitive = lstrcmpi(a, b), sensitive = lstrcmp(a, b);
      if (insensitive != 0) {
        EXPECT_EQ(sensitive, insensitive) << a << " / " << b;
      }
    }
  }
  EXPECT_EQ(lstrcmp("apple", "Apple"), -1);  // lower case first
  EXPECT_EQ(lstrcmp("Apple", "APPLE"), -1);
}

}  // namespace
