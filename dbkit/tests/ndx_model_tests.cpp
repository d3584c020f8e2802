// Model-based test of NDX key insertion and removal: thousands of random adds and removes of
// character (several lengths), numeric and date keys with many duplicates, against a multiset of
// (key, record); after every flush the file's tree is checked (order, separators, counts within
// capacity, uniform depth, every pair reachable once) and walked through DBKIT both ways.
#include <algorithm>
#include <random>
#include <set>

#include "ndx_test_support.h"

using namespace dbkit_test;

namespace {

// One set of parameters for the model test. keyLength goes to DBICREAT as it stands, but keys of a
// type other than 'C' are 8-byte doubles whatever it says. No entry of the suite sets both image
// and shared, since DBNDXBUF refuses a shared handle.
struct NdxModelConfig {
  const char* name;
  char type;
  UINT keyLength;
  bool image;  // work in memory-image mode between flushes
  bool shared;
};
// GoogleTest finds this through the namespace of its argument, so it must stay beside the struct;
// without it a failing case would print the parameter's raw bytes.
void PrintTo(const NdxModelConfig& c, std::ostream* os) { *os << c.name; }

class DbkitNdxModelTest : public DbkitTest, public ::testing::WithParamInterface<NdxModelConfig> {};

TEST_P(DbkitNdxModelTest, RandomAddsAndRemovesKeepTheTreeSound) {
  const NdxModelConfig config = GetParam();
  const bool numeric = config.type != 'C';
  const size_t keyLength = numeric ? 8 : config.keyLength;
  ASSERT_EQ(DBICREAT(dos("M.NDX").c_str(), "EXPR", config.keyLength, static_cast<UINT>(config.type)), 0u);
  WORD h = 0;
  ASSERT_EQ(DBIOPEN(dos("M.NDX").c_str(), config.shared ? DBKIT_OPEN_SHARED : 0, &h), 0u);
  HGLOBAL image = 0;
  // Room for 4000 pages of 512 bytes, so that no add runs out of image pages and answers 13.
  const DWORD imageBytes = 512 * 4000;
  if (config.image) {
    image = GlobalAlloc(GMEM_MOVEABLE, imageBytes);
    ASSERT_EQ(DBNDXBUF(h, imageBytes, image), 0u);
  }
  // Ordering by key and then record makes find() and count() match a whole pair, so equal keys
  // with different records stay apart in the model.
  auto less = [numeric](const NdxEntry& a, const NdxEntry& b) { return compareNdx(a, b, numeric) < 0; };
  std::multiset<NdxEntry, decltype(less)> model(less);
  std::mt19937 rng(2024u + static_cast<unsigned>(config.keyLength) * 31u + static_cast<unsigned>(config.type));
  auto randomKey = [&]() {
    // 400 values from -50.0 to 49.75 in quarters, which a double holds exactly: equal numbers have
    // equal bytes, and keys can be compared as strings.
    if (config.type == 'N') return doubleKey(static_cast<double>(static_cast<int>(rng() % 400) - 200) / 4.0);
    if (config.type == 'D') return doubleKey(2448000.0 + rng() % 500);
    std::string k(keyLength, ' ');
    // One to three letters out of six, then spaces: at most 6 + 36 + 216 = 258 different keys, so
    // thousands of adds bring many duplicates.
    size_t used = 1 + rng() % std::min<size_t>(keyLength, 3);
    for (size_t i = 0; i < used; ++i) k[i] = static_cast<char>('A' + rng() % 6);
    return k;
  };
  // An ASSERT in a lambda leaves just the lambda, so the main loop asks HasFatalFailure after
  // calling it. A shared handle gets no flush here because its changes are in the file already.
  auto checkFile = [&](int step) {
    if (config.image) ASSERT_EQ(DBIFLSH(h), 0u);
    else if (!config.shared) ASSERT_EQ(DBIFLSH(h), 0u);
    auto file = bytes("M.NDX");
    NdxChecker checker(file);
    std::vector<NdxEntry> entries;
    ASSERT_EQ(checker.check(&entries), "") << "step " << step;
    ASSERT_EQ(entries.size(), model.size()) << "step " << step;
    // The model is compared with a sorted copy, because equal keys on different pages may stand
    // out of record order. The walks below are compared with the unsorted entries, the order of
    // the tree itself.
    std::vector<NdxEntry> sorted = entries;
    std::sort(sorted.begin(), sorted.end(), less);
    size_t i = 0;
    for (const NdxEntry& e : model) {
      ASSERT_EQ(sorted[i].key, e.key) << "step " << step << " entry " << i;
      ASSERT_EQ(sorted[i].recno, e.recno) << "step " << step << " entry " << i;
      ++i;
    }
    // DBKIT walks the tree's order forward and backward.
    std::string k(keyLength, '\0');
    LONG recno = 0;
    ASSERT_EQ(DBREWIND(h), 0u);
    for (i = 0; i < entries.size(); ++i) {
      ASSERT_EQ(DBNKEY(h, k.data(), &recno), 0u) << "step " << step << " entry " << i;
      ASSERT_EQ(k, entries[i].key);
      ASSERT_EQ(static_cast<uint32_t>(recno), entries[i].recno);
    }
    // Running off the end answers 9, but an index without keys answers 7.
    EXPECT_EQ(DBNKEY(h, k.data(), &recno), model.empty() ? 7u : 9u);
    ASSERT_EQ(DBFWD(h), 0u);
    for (i = entries.size(); i-- > 0;) {
      ASSERT_EQ(DBPKEY(h, k.data(), &recno), 0u) << "step " << step;
      ASSERT_EQ(k, entries[i].key);
      ASSERT_EQ(static_cast<uint32_t>(recno), entries[i].recno);
    }
  };
  const int steps = 6000;
  for (int step = 1; step <= steps; ++step) {
    // Grow for the first two thirds, then shrink towards empty.
    const bool grow = step < steps * 2 / 3 ? rng() % 10 < 7 : rng() % 10 < 2;
    if (grow || model.empty()) {
      NdxEntry e{randomKey(), 1 + static_cast<uint32_t>(rng() % 3000)};
      UINT r = DBAKEY(h, e.key.data(), static_cast<LONG>(e.recno));
      ASSERT_EQ(r, 0u) << "step " << step << " detail " << DBGETERRCODE();
      // Adding a pair that is present succeeds and changes nothing, so the model must not count it
      // twice. The cursor still lands on that pair, as the next checks show.
      if (model.find(e) == model.end()) model.insert(e);
      char current[100];
      LONG recno = 0;
      ASSERT_EQ(DBCKEY(h, current, &recno), 0u);
      ASSERT_EQ(std::string(current, keyLength), e.key);
      ASSERT_EQ(static_cast<uint32_t>(recno), e.recno);
    } else if (rng() % 8 == 0) {
      // Adds use records 1 to 3000, so a record from 5000 up is absent even when its key exists:
      // removal must match the record too.
      NdxEntry absent{randomKey(), 5000 + static_cast<uint32_t>(rng() % 100)};
      ASSERT_EQ(DBRMVKEY(h, absent.key.data(), static_cast<LONG>(absent.recno)), 7u) << "step " << step;
    } else {
      auto it = model.begin();
      std::advance(it, static_cast<long>(rng() % model.size()));
      ASSERT_EQ(DBRMVKEY(h, it->key.data(), static_cast<LONG>(it->recno)), 0u)
          << "step " << step << " detail " << DBGETERRCODE();
      model.erase(it);
    }
    if (step % 500 == 0) checkFile(step);
    if (::testing::Test::HasFatalFailure()) return;
    // Searching a key the model holds finds its first record.
    if (step % 97 == 0 && !model.empty()) {
      auto it = model.begin();
      std::advance(it, static_cast<long>(rng() % model.size()));
      LONG recno = 0;
      // Without the rewind a search could start from a cursor already on an equal key and keep its
      // place there. The count then shows that the record found belongs to the key.
      ASSERT_EQ(DBREWIND(h), 0u);
      ASSERT_EQ(DBTKEY(h, it->key.data(), &recno), 0u);
      ASSERT_EQ(model.count(NdxEntry{it->key, static_cast<uint32_t>(recno)}), 1u);
    }
  }
  while (!model.empty()) {
    auto it = model.begin();
    ASSERT_EQ(DBRMVKEY(h, it->key.data(), static_cast<LONG>(it->recno)), 0u);
    model.erase(it);
  }
  // The model is empty now, so this check takes the path where the first DBNKEY answers 7.
  checkFile(steps + 1);
  ASSERT_EQ(DBICLOSE(h), 0u);
  if (image) GlobalFree(image);
  auto file = bytes("M.NDX");
  // Page 0 is the header, so root 1 and next free page 2 mean that one root page is left, however
  // many pages the tree once had.
  EXPECT_EQ(le32(file, 0), 1u);
  EXPECT_EQ(le32(file, 4), 2u);
}

// Keys of 100 bytes fit four to a page and split soonest. The last argument names each case, and
// GoogleTest needs those names unique and free of punctuation.
INSTANTIATE_TEST_SUITE_P(
    KeyKinds, DbkitNdxModelTest,
    ::testing::Values(NdxModelConfig{"Char1", 'C', 1, false, false},
                      NdxModelConfig{"Char4", 'C', 4, false, false},
                      NdxModelConfig{"Char10", 'C', 10, false, false},
                      NdxModelConfig{"Char13", 'C', 13, false, false},
                      NdxModelConfig{"Char100", 'C', 100, false, false},
                      NdxModelConfig{"Numeric", 'N', 8, false, false},
                      NdxModelConfig{"Date", 'D', 8, false, false},
                      NdxModelConfig{"Char7Image", 'C', 7, true, false},
                      NdxModelConfig{"Char6Shared", 'C', 6, false, true}),
    [](const ::testing::TestParamInfo<NdxModelConfig>& info) { return std::string(info.param.name); });

}  // namespace
