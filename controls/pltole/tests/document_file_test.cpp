// PLTOLE's document file: the bytes the writer lays down, a read of them back, and the refusal of
// every count and size that runs past the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "custom_control.h"
#include "document_file.h"

namespace {

using namespace pltole;

std::vector<BYTE> sample() {
  return writeDocument(RECT{10, 20, 410, 320}, RECT{5, 6, 105, 56}, 1234, {'n', 'a', 't', 'i', 'v', 'e'});
}

TEST(DocumentFile, WritesTheHeaderTheRecordAndTheData) {
  const std::vector<BYTE> f = sample();
  ASSERT_EQ(f.size(), 20u + 54u + 6u);
  EXPECT_EQ(ctl::getWord(f.data(), 0), 1);
  EXPECT_EQ(ctl::getWord(f.data(), 2), 0);
  EXPECT_EQ(ctl::getWord(f.data(), 4), 10);
  EXPECT_EQ(ctl::getWord(f.data(), 10), 320);
  EXPECT_EQ(ctl::getDword(f.data(), 12), 0u);
  EXPECT_EQ(ctl::getDword(f.data(), 16), 1u);
  EXPECT_EQ(ctl::getWord(f.data(), 20), 5);
  EXPECT_EQ(ctl::getWord(f.data(), 26), 56);
  EXPECT_EQ(ctl::getWord(f.data(), 28), 1234);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(f.data() + 30)), "1234");
  EXPECT_EQ(ctl::getDword(f.data(), 70), 6u);
  EXPECT_EQ(std::string(f.begin() + 74, f.end()), "native");

  Document d;
  ASSERT_TRUE(readDocument(f.data(), f.size(), &d));
  EXPECT_EQ(d.window.right, 410);
  ASSERT_EQ(d.objects.size(), 1u);
  EXPECT_EQ(d.objects[0].name, "1234");
  EXPECT_EQ(d.objects[0].id, 1234);
  EXPECT_EQ(d.objects[0].rect.bottom, 56);
  EXPECT_EQ(std::string(d.objects[0].data.begin(), d.objects[0].data.end()), "native");
}

struct Damage {
  const char* name;
  size_t offset;  // a 32-bit field set to `value`, or for `cut` the size the file is cut to
  DWORD value;
  bool cut;
};

TEST(DocumentFile, RefusesCountsAndSizesPastTheFile) {
  const Damage cases[] = {
      {"no header", 0, 19, true},
      {"record cut", 0, 60, true},
      {"data cut", 0, 79, true},
      {"data size past the end", 70, 7, false},
      {"huge data size", 70, 0xFFFFFFFF, false},
      {"two objects counted, one there", 16, 2, false},
      {"a huge count", 16, 0x7FFFFFFF, false},
  };
  for (const Damage& c : cases) {
    std::vector<BYTE> f = sample();
    if (c.cut) f.resize(c.offset + c.value);
    else ctl::putDword(f.data(), static_cast<int>(c.offset), c.value);
    Document d;
    EXPECT_FALSE(readDocument(f.data(), f.size(), &d)) << c.name;
  }
  std::vector<BYTE> noNul = sample();
  for (size_t i = 30; i < 70; ++i) noNul[i] = 'x';
  Document d;
  EXPECT_FALSE(readDocument(noNul.data(), noNul.size(), &d));
  // Two objects back to back read both; a count of 0 reads none.
  std::vector<BYTE> two = sample();
  const std::vector<BYTE> again = sample();
  two.insert(two.end(), again.begin() + 20, again.end());
  ctl::putDword(two.data(), 16, 2);
  ASSERT_TRUE(readDocument(two.data(), two.size(), &d));
  EXPECT_EQ(d.objects.size(), 2u);
  ctl::putDword(two.data(), 16, 0);
  ASSERT_TRUE(readDocument(two.data(), two.size(), &d));
  EXPECT_TRUE(d.objects.empty());
}

}  // namespace
