// Indexes under faults: a disk that fills while an exclusive handle writes its pages, and a program
// that dies with pages it has not written. The file must always hold a whole index: the one of
// the last write that succeeded, with every key added before it.
#include <algorithm>
#include <filesystem>

#include "ndx_test_support.h"

using namespace dbkit_test;

namespace {

constexpr UINT kKeyLength = 100;  // four keys a page: many pages for few keys

std::string keyOf(LONG i) { return padded(std::to_string((i * 2654435761u) % 1000003u), kKeyLength); }

bool before(const NdxEntry& a, const NdxEntry& b) { return a.key != b.key ? a.key < b.key : a.recno < b.recno; }

// Each test fills a page store of 8 MB.
class DbkitNdxFaultTest : public DbkitTest {
 protected:
  PageStoreLimit limit_{kEightMegabytesOfPages};
  void SetUp() override {
    DbkitTest::SetUp();
    ASSERT_EQ(DBICREAT(dos("F.NDX").c_str(), "NAME", kKeyLength, 'C'), 0u);
  }
  uint64_t fileSize() const { return std::filesystem::file_size(host("F.NDX")); }

  // The file holds a sound index of exactly the keys 1 .. count: walked through its bytes, and
  // through the engine from an open.
  void expectKeys(LONG count) {
    const std::vector<uint8_t> file = bytes("F.NDX");
    std::vector<NdxEntry> entries;
    ASSERT_EQ(NdxChecker(file).check(&entries), "");
    std::vector<NdxEntry> expected;
    for (LONG i = 1; i <= count; ++i) expected.push_back({keyOf(i), static_cast<uint32_t>(i)});
    std::sort(expected.begin(), expected.end(), before);
    std::sort(entries.begin(), entries.end(), before);
    ASSERT_EQ(entries.size(), expected.size());
    for (size_t i = 0; i < entries.size(); ++i) {
      ASSERT_TRUE(entries[i].key == expected[i].key && entries[i].recno == expected[i].recno) << "entry " << i;
    }
    WORD h = 0;
    ASSERT_EQ(DBIOPEN(dos("F.NDX").c_str(), DBKIT_OPEN_READ_ONLY, &h), 0u);
    char key[kKeyLength];
    LONG recno = 0, walked = 0;
    while (DBNKEY(h, key, &recno) == 0) ++walked;
    EXPECT_EQ(walked, count);
    EXPECT_EQ(DBICLOSE(h), 0u);
  }
};

// Keys 1 .. flushed are flushed; then the disk has `room` bytes left and keys are added up to
// `total` (stopping at the first that fails) and the index is closed. The program answers the
// first failing add's result times 16 plus the close's result.
TEST_F(DbkitNdxFaultTest, AWriteThatFindsTheDiskFullLeavesTheIndexLastWritten) {
  struct Case {
    const char* what;
    bool image;
    LONG flushed, total;
    uint64_t room;
    int answer;
  } cases[] = {
      {"the close writes the pages kept", false, 2000, 4000, 0, 4},
      {"the memory image is written at close", true, 2000, 4000, 0, 4},
      {"the page store fills", false, 1000, 60000, 1u << 20, 4 * 16 + 4},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(DBICREAT(dos("F.NDX").c_str(), "NAME", kKeyLength, 'C'), 0u);
    const int answer = inChild([&] {
      WORD h = 0;
      if (DBIOPEN(dos("F.NDX").c_str(), 0, &h) != 0) return 100;
      HGLOBAL image = c.image ? GlobalAlloc(GMEM_MOVEABLE, 16u << 20) : 0;
      if (image && DBNDXBUF(h, 16u << 20, image) != 0) return 101;
      for (LONG i = 1; i <= c.flushed; ++i) {
        if (DBAKEY(h, keyOf(i).data(), i) != 0) return 102;
      }
      if (DBIFLSH(h) != 0) return 103;
      limitFileSize(fileSize() + c.room);
      UINT failedAdd = 0;
      for (LONG i = c.flushed + 1; i <= c.total && failedAdd == 0; ++i) failedAdd = DBAKEY(h, keyOf(i).data(), i);
      return static_cast<int>(failedAdd * 16 + DBICLOSE(h));
    });
    EXPECT_EQ(answer, c.answer) << c.what;
    expectKeys(c.flushed);
  }
}

// When the page store fills, the index is written whole (pages, then the header): a program that
// dies after that leaves every key added until then.
TEST_F(DbkitNdxFaultTest, AProgramDyingAfterThePageStoreFilledLeavesEveryKeyWritten) {
  int keys[2];
  ASSERT_EQ(pipe(keys), 0);
  const uint64_t created = fileSize();
  const int answer = inChild([&] {
    WORD h = 0;
    if (DBIOPEN(dos("F.NDX").c_str(), 0, &h) != 0) return 1;
    LONG written = 0;
    for (LONG i = 1; i <= 100000 && written == 0; ++i) {
      if (DBAKEY(h, keyOf(i).data(), i) != 0) return 2;
      if (fileSize() > created) written = i;
    }
    for (LONG i = written + 1; i <= written + 500; ++i) {
      if (DBAKEY(h, keyOf(i).data(), i) != 0) return 2;
    }
    return write(keys[1], &written, sizeof written) == sizeof written ? 0 : 3;  // no close
  });
  ASSERT_EQ(answer, 0);
  LONG written = 0;
  ASSERT_EQ(read(keys[0], &written, sizeof written), static_cast<ssize_t>(sizeof written));
  close(keys[0]);
  close(keys[1]);
  ASSERT_GT(written, 0);
  expectKeys(written);
}

}  // namespace
