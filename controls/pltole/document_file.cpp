// PLTOLE's document file (see document_file.h).
#include "document_file.h"

#include <cstring>

#include "custom_control.h"

namespace pltole {

namespace {

constexpr int kFirstWord = 0;
constexpr int kSecondWord = 2;
constexpr int kWindowRect = 4;
constexpr int kCount = 16;
// Object record fields.
constexpr int kRect = 0;
constexpr int kId = 8;
constexpr int kName = 10;
constexpr int kDataSize = 50;

// Each edge is cut to 16 bits. A negative one survives the round trip: -5 is stored as 0xFFFB, and
// the int16_t cast in getRect turns it back into -5.
void putRect(BYTE* p, int offset, const RECT& r) {
  ctl::putWord(p, offset, static_cast<WORD>(r.left));
  ctl::putWord(p, offset + 2, static_cast<WORD>(r.top));
  ctl::putWord(p, offset + 4, static_cast<WORD>(r.right));
  ctl::putWord(p, offset + 6, static_cast<WORD>(r.bottom));
}

RECT getRect(const BYTE* p, int offset) {
  return RECT{static_cast<int16_t>(ctl::getWord(p, offset)), static_cast<int16_t>(ctl::getWord(p, offset + 2)),
              static_cast<int16_t>(ctl::getWord(p, offset + 4)), static_cast<int16_t>(ctl::getWord(p, offset + 6))};
}

}  // namespace

std::vector<BYTE> writeHeaderAndRecord(const RECT& window, const RECT& rect, WORD id, DWORD dataSize) {
  // The zero fill matters: it supplies the reserved header bytes and the NUL behind the name,
  // which readDocument insists on.
  std::vector<BYTE> file(kHeaderSize + kRecordSize, 0);
  BYTE* p = file.data();
  ctl::putWord(p, kFirstWord, 1);
  ctl::putWord(p, kSecondWord, 0);
  putRect(p, kWindowRect, window);
  ctl::putDword(p, kCount, 1);
  BYTE* r = p + kHeaderSize;
  putRect(r, kRect, rect);
  ctl::putWord(r, kId, id);
  // A WORD has at most five decimal digits, so the name and its NUL fit the 40 bytes.
  const std::string name = std::to_string(id);
  std::memcpy(r + kName, name.data(), name.size());
  ctl::putDword(r, kDataSize, dataSize);
  return file;
}

std::vector<BYTE> writeDocument(const RECT& window, const RECT& rect, WORD id, const std::vector<BYTE>& data) {
  std::vector<BYTE> file = writeHeaderAndRecord(window, rect, id, static_cast<DWORD>(data.size()));
  file.insert(file.end(), data.begin(), data.end());
  return file;
}

bool readDocument(const BYTE* bytes, size_t size, Document* document) {
  *document = Document{};
  if (bytes == nullptr || size < kHeaderSize) return false;
  document->window = getRect(bytes, kWindowRect);
  const DWORD count = ctl::getDword(bytes, kCount);
  size_t at = kHeaderSize;
  for (DWORD i = 0; i < count; ++i) {
    // `at` never passes `size`, so this unsigned subtraction cannot wrap. A huge count ends here
    // too, as each round needs another 54 bytes.
    if (size - at < kRecordSize) return false;
    const BYTE* r = bytes + at;
    const DWORD dataSize = ctl::getDword(r, kDataSize);
    const void* end = std::memchr(r + kName, 0, kNameWidth);
    // The size is compared with what is left instead of being added to `at`, so a large value
    // cannot overflow. In a file of 84 bytes the first record leaves 84 - 20 - 54 = 10, and a data
    // size of 11 fails.
    if (end == nullptr || dataSize > size - at - kRecordSize) return false;
    DocumentObject object;
    object.rect = getRect(r, kRect);
    object.id = ctl::getWord(r, kId);
    object.name.assign(reinterpret_cast<const char*>(r + kName), static_cast<const BYTE*>(end) - (r + kName));
    object.data.assign(r + kRecordSize, r + kRecordSize + dataSize);
    document->objects.push_back(std::move(object));
    at += kRecordSize + dataSize;
  }
  return true;
}

}  // namespace pltole
