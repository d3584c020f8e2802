// The ways of working on an index write the same file byte for byte: page mode on an exclusive
// handle (pages kept in memory until a flush), a shared handle (written through after every
// change) and a memory image. Also what an index opened read-only answers when it must change.
#include <random>

#include "ndx_test_support.h"

using namespace dbkit_test;

namespace {

enum class Mode { Exclusive, Shared, Image };

struct Step {
  bool add;
  std::string key;
  LONG recno;
};

class DbkitNdxModeTest : public DbkitTest {
 protected:
  // Runs `steps` on a new index in `mode`, flushing every `flushEvery` steps, and answers the file.
  std::vector<uint8_t> indexWritten(Mode mode, UINT keyLength, const std::vector<Step>& steps, size_t flushEvery,
                                    DWORD imageBytes = 0) {
    const std::string name = mode == Mode::Exclusive ? "X.NDX" : mode == Mode::Shared ? "S.NDX" : "I.NDX";
    EXPECT_EQ(DBICREAT(dos(name).c_str(), "NAME", keyLength, 'C'), 0u);
    WORD h = 0;
    EXPECT_EQ(DBIOPEN(dos(name).c_str(), mode == Mode::Shared ? DBKIT_OPEN_SHARED : 0, &h), 0u);
    HGLOBAL image = 0;
    if (mode == Mode::Image) {
      image = GlobalAlloc(GMEM_MOVEABLE, imageBytes);
      EXPECT_EQ(DBNDXBUF(h, imageBytes, image), 0u);
    }
    for (size_t i = 0; i < steps.size(); ++i) {
      const Step& s = steps[i];
      UINT r = s.add ? DBAKEY(h, s.key.data(), s.recno) : DBRMVKEY(h, s.key.data(), s.recno);
      EXPECT_EQ(r, 0u) << "step " << i << " detail " << DBGETERRCODE();
      if (r != 0) break;
      if ((i + 1) % flushEvery == 0) {
        EXPECT_EQ(DBIFLSH(h), 0u);
      }
    }
    EXPECT_EQ(DBIFLSH(h), 0u);
    if (image) {
      EXPECT_EQ(DBNDXBUF(h, 0, 0), 0u);
      GlobalFree(image);
    }
    EXPECT_EQ(DBICLOSE(h), 0u);
    return bytes(name);
  }
};

// Random adds, then mostly removes, of keys with many duplicates: splits, emptied leaves, interior
// nodes left with one child and a shrinking root all happen.
std::vector<Step> randomSteps(size_t count, UINT keyLength, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<Step> steps;
  std::vector<Step> present;
  for (size_t i = 0; i < count; ++i) {
    const bool grow = i < count * 2 / 3 ? rng() % 10 < 7 : rng() % 10 < 2;
    if (grow || present.empty()) {
      std::string key(keyLength, ' ');
      for (size_t c = 0; c < 3 && c < keyLength; ++c) key[c] = static_cast<char>('A' + rng() % 8);
      Step s{true, key, static_cast<LONG>(1 + rng() % 5000)};
      steps.push_back(s);
      present.push_back(s);
    } else {
      const size_t at = rng() % present.size();
      steps.push_back({false, present[at].key, present[at].recno});
      present[at] = present.back();
      present.pop_back();
    }
  }
  return steps;
}

TEST_F(DbkitNdxModeTest, EveryModeWritesTheSameFile) {
  struct Case {
    const char* what;
    UINT keyLength;
    size_t flushEvery;
  } cases[] = {{"short keys, flushed often", 6, 97}, {"long keys, flushed once", 60, 100000}};
  for (const Case& c : cases) {
    const std::vector<Step> steps = randomSteps(5000, c.keyLength, c.keyLength);
    const std::vector<uint8_t> exclusive = indexWritten(Mode::Exclusive, c.keyLength, steps, c.flushEvery);
    ASSERT_EQ(NdxChecker(exclusive).check(nullptr), "") << c.what;
    EXPECT_TRUE(indexWritten(Mode::Shared, c.keyLength, steps, c.flushEvery) == exclusive) << c.what;
    EXPECT_TRUE(indexWritten(Mode::Image, c.keyLength, steps, c.flushEvery, 4u << 20) == exclusive) << c.what;
  }
}

// More pages than an exclusive handle keeps in memory (held here to 8 MB): some are written and
// read again before the end. The file is the one a handle keeping every page writes.
TEST_F(DbkitNdxModeTest, AnIndexLargerThanThePagesKeptIsTheSame) {
  constexpr UINT kKeyLength = 100;
  std::vector<Step> steps;
  for (LONG i = 1; i <= 48000; ++i) {
    std::string key = std::to_string((i * 2654435761u) % 1000003u);
    key.resize(kKeyLength, ' ');
    steps.push_back({true, key, i});
  }
  std::vector<uint8_t> exclusive;
  {
    PageStoreLimit limit(kEightMegabytesOfPages);
    exclusive = indexWritten(Mode::Exclusive, kKeyLength, steps, steps.size());
  }
  ASSERT_GT(exclusive.size(), size_t{8} << 20);
  EXPECT_TRUE(indexWritten(Mode::Exclusive, kKeyLength, steps, steps.size()) == exclusive);
  std::vector<NdxEntry> entries;
  ASSERT_EQ(NdxChecker(exclusive).check(&entries), "");
  EXPECT_EQ(entries.size(), steps.size());
  EXPECT_TRUE(indexWritten(Mode::Image, kKeyLength, steps, steps.size(), 16u << 20) == exclusive);
}

// A read-only handle keeps a change in its page until the change must reach the file: a new page
// fails the adding at once, a changed page fails the flush, and the close says that the keys kept
// never reached the file.
TEST_F(DbkitNdxModeTest, AReadOnlyIndexFailsWhereItMustWrite) {
  ASSERT_EQ(DBICREAT(dos("R.NDX").c_str(), "NAME", 100, 'C'), 0u);
  const std::vector<uint8_t> empty = bytes("R.NDX");
  WORD h = 0;
  ASSERT_EQ(DBIOPEN(dos("R.NDX").c_str(), DBKIT_OPEN_READ_ONLY, &h), 0u);
  for (LONG i = 1; i <= 4; ++i) ASSERT_EQ(DBAKEY(h, padded(std::to_string(i), 100).data(), i), 0u);
  EXPECT_EQ(DBIFLSH(h), 4u);
  EXPECT_EQ(DBGETERRCODE(), 2802u);
  EXPECT_EQ(DBAKEY(h, padded("5", 100).data(), 5), 4u);  // the root splits
  EXPECT_EQ(DBGETERRCODE(), 1605u);
  EXPECT_EQ(DBICLOSE(h), 4u);
  EXPECT_EQ(DBGETERRCODE(), 2802u);
  EXPECT_TRUE(bytes("R.NDX") == empty);
}

}  // namespace
