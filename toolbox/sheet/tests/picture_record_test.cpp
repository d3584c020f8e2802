// Saved pictures of cell types whose record is damaged: a length beyond the block fails the load
// before any room is made for it, and a header that no DIB routine takes leaves the type without
// a picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "gdi.h"
#include "kernel.h"
#include "kernel/locked_block.h"
#include "sheet_fixture.h"
#include "user.h"

namespace sheet::testing {
namespace {

std::vector<uint8_t> saved(HWND window) {
  LONG length = 0;
  HGLOBAL block = SSSAVETOBUFFER(window, &length, FALSE);
  std::vector<uint8_t> bytes;
  if (block == 0) return bytes;
  platform::LockedBlock<const uint8_t> blockLock(block);
  const uint8_t* p = blockLock.get();
  bytes.assign(p, p + length);
  blockLock.unlock();
  GlobalFree(block);
  return bytes;
}

BOOL load(HWND window, const std::vector<uint8_t>& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, DWORD(bytes.size()));
  memcpy(platform::LockedBlock<>(block).get(), bytes.data(), bytes.size());
  BOOL loaded = SSLOADFROMBUFFER(window, block, LONG(bytes.size()));
  GlobalFree(block);
  return loaded;
}

void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

TEST_F(SheetTest, DamagedPictureRecords) {
  HDC screen = GetDC(0);
  HBITMAP picture = CreateCompatibleBitmap(screen, 6, 4);
  ReleaseDC(0, screen);
  CellTypeRecord type{};
  ASSERT_NE(SSSETTYPEPICTUREHANDLE(h, &type, 0, picture, 0, FALSE), nullptr);
  setType(1, 1, type);
  std::vector<uint8_t> good = saved(h);
  // The picture record: tag, length, then the 40-byte header of a 6 by 4 picture.
  const uint8_t header[] = {40, 0, 0, 0, 6, 0, 0, 0, 4, 0, 0, 0, 1, 0};
  auto found = std::search(good.begin(), good.end(), std::begin(header), std::end(header));
  ASSERT_NE(found, good.end());
  size_t length = size_t(found - good.begin()) - 4;

  struct Case {
    const char* what;
    size_t at;
    uint32_t value;
    bool loads;
  } cases[] = {
      {"the record as saved", length, 0, true},
      {"a length far beyond the block", length, 0x7FFFFFF0u, false},
      {"a length one past the block", length, uint32_t(good.size() - length), false},
      {"a header of another size", length + 4, 12, true},
      {"a compressed picture", length + 4 + 16, 1, true},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = good;
    if (c.value != 0) put32(bytes, c.at, c.value);
    open(0);
    EXPECT_EQ(load(h, bytes) != 0, c.loads) << c.what;
  }
  DeleteObject(picture);
}

}  // namespace
}  // namespace sheet::testing
