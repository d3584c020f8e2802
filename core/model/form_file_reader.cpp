// The form file reader (see form_file_reader.h).
#include "model/form_file_reader.h"

#include <cstring>
#include <string>
#include <vector>

#include "kernel/locked_block.h"
#include "model/content_files.h"
#include "model/far_heap.h"
#include "model/form_file_link.h"
#include "model/form_record.h"
#include "model/form_upgrade.h"
#include "model/le_bytes.h"
#include "model/object_data.h"
#include "model/property_blocks.h"
#include "model/runtime_pack.h"
#include "model/task_state.h"
#include "win16.h"

namespace plt {
namespace {

constexpr WORD kMaxSlots = (kMaxFormRecordBytes - kFormHeaderSize) / kObjectRecordSize;  // 796

// The open form: its file, where the form starts and how many bytes follow that start.
class FormSource {
 public:
  FormSource(HFILE file, DWORD start) : file_(file), start_(start) {
    LONG end = _llseek(file, 0, 2);
    available_ = end > static_cast<LONG>(start) ? static_cast<DWORD>(end) - start : 0;
  }
  ~FormSource() { _lclose(file_); }
  FormSource(const FormSource&) = delete;
  FormSource& operator=(const FormSource&) = delete;

  HFILE file() const { return file_; }
  // True when the `size` bytes at `offset` lie within the form's bytes.
  bool holds(DWORD offset, DWORD size) const { return offset <= available_ && size <= available_ - offset; }
  // Positions the file at `offset` of the form when `size` bytes from there lie within it.
  bool seek(DWORD offset, DWORD size) const {
    return holds(offset, size) && _llseek(file_, static_cast<LONG>(start_ + offset), 0) == static_cast<LONG>(start_ + offset);
  }
  bool read(DWORD offset, void* buffer, DWORD size) const {
    return seek(offset, size) && (size == 0 || _hread(file_, buffer, static_cast<LONG>(size)) == static_cast<LONG>(size));
  }
  // A new moveable, shareable block of the `size` bytes at `offset`; 0 for size 0 or no memory.
  HGLOBAL readBlock(DWORD offset, DWORD size) const {
    if (size == 0 || !holds(offset, size)) return 0;
    HGLOBAL block = allocBlock(size);
    bool ok = false;
    if (platform::LockedBlock<> p(block); p) ok = read(offset, p.get(), size);
    if (!ok && block != 0) {
      GlobalFree(block);
      block = 0;
    }
    return block;
  }

 private:
  HFILE file_;
  DWORD start_;
  DWORD available_ = 0;
};

// A file the reader refuses: the host's string 548 in a task-modal box with the default caption.
void showUnreadable() {
  char text[50] = {};
  if (LoadString(task().host.instance, kStringVersionNotSupported, text, sizeof text) == 0) {
    lstrcpyn(text, kVersionNotSupportedText, sizeof text);
  }
  MessageBox(0, text, nullptr, MB_OK | MB_TASKMODAL);
}

// The header blocks read into new blocks: (offset field, size field, handle field).
struct HeaderBlock {
  size_t offset, size, handle;
};
constexpr HeaderBlock kHeaderBlocks[] = {
    {header::kBlockAOffset, header::kBlockASize, header::kBlockAHandle},
    {header::kMenuOffset, header::kMenuSize, header::kMenuHandle},
    {header::kMaskOffset, header::kMaskSize, header::kMaskHandle},
    {header::kChecksOffset, header::kChecksSize, header::kChecksHandle},
    {header::kIconOffset, header::kIconSize, header::kIconHandle},
};

// The six file position fields of a slot: (offset, size) pairs of property block, data, action.
bool slotBlocksWithin(const FormSource& source, const uint8_t* s) {
  for (size_t field : {slot::kPropsOffset, slot::kDataOffset, slot::kActionOffset}) {
    if (getU32(s, field + 4) != 0 && !source.holds(getU32(s, field), getU32(s, field + 4))) return false;
  }
  WORD kind = getU16(s, slot::kKind);
  bool metafile = (kind == kKindPicture || kind == kKindButton) &&
                  (getU16(s, slot::kDataFormat) & kDataFormatMask) == kDataMetafile;
  DWORD dataSize = getU32(s, slot::kDataSize);
  // A metafile's recorded size counts its bits; the 8-byte picture header comes before them.
  return !metafile || dataSize == 0 || (dataSize <= 0xFFFFFFFF - kMetafilePictSize &&
                                        source.holds(getU32(s, slot::kDataOffset), dataSize + kMetafilePictSize));
}

// The names of the name table, in order, each cut to the longest name an object may have.
std::vector<std::string> splitNameTable(const std::vector<char>& table) {
  std::vector<std::string> names;
  size_t at = 0;
  while (at < table.size()) {
    size_t length = strnlen(table.data() + at, table.size() - at);
    names.emplace_back(table.data() + at, std::min(length, kMaxObjectName));
    at += length + 1;
  }
  return names;
}

// Reads the header, the object array and the names into `image` (header and slots, slots
// converted to 82 bytes). False when the file is corrupt or of a newer version.
bool readRecordImage(const FormSource& source, bool keepSelection, std::vector<uint8_t>* image,
                     std::vector<std::string>* names, WORD* version) {
  uint8_t h[kFormHeaderSize];
  if (!source.read(0, h, sizeof h)) return false;
  *version = getU16(h, header::kVersion);
  WORD capacity = getU16(h, header::kCapacity);
  WORD count = getU16(h, header::kCount);
  if (*version > kFormVersion || capacity > kMaxSlots || count > capacity) return false;
  upgradeFormHeader(h, *version, keepSelection);
  for (const HeaderBlock& block : kHeaderBlocks) {
    putU16(h, block.handle, 0);
    if (getU32(h, block.size) != 0 && !source.holds(getU32(h, block.offset), getU32(h, block.size))) return false;
  }
  image->assign(formRecordBytes(capacity), 0);
  std::memcpy(image->data(), h, sizeof h);
  DWORD arrayOffset = getU32(h, header::kObjectsOffset);
  uint8_t* slots = image->data() + kFormHeaderSize;
  if (*version >= kFirstCurrentSlotVersion) {
    if (!source.read(arrayOffset, slots, capacity * kObjectRecordSize)) return false;
    DWORD namesOffset = getU32(h, header::kNamesOffset), namesSize = getU32(h, header::kNamesSize);
    if (!source.holds(namesOffset, namesSize)) return false;
    std::vector<char> table(namesSize);
    if (!source.read(namesOffset, table.data(), namesSize)) return false;
    *names = splitNameTable(table);
  } else {
    std::vector<uint8_t> legacy(capacity * kLegacyObjectRecordSize);
    if (!source.read(arrayOffset, legacy.data(), static_cast<DWORD>(legacy.size()))) return false;
    for (WORD i = 0; i < count; ++i) {
      names->push_back(convertLegacySlot(legacy.data() + i * kLegacyObjectRecordSize, slots + i * kObjectRecordSize));
    }
  }
  for (WORD i = 0; i < count; ++i) {
    if (!slotBlocksWithin(source, slots + i * kObjectRecordSize)) return false;
  }
  return true;
}

void pixelsFromTwips(uint8_t* image) {
  const ScreenMetrics& screen = task().screen;
  for (size_t field : {header::kLeft, header::kWidth, header::kClientWidth}) {
    putI16(image, field, DEVICEFROMTWIPS(getI16(image, field), screen.dpiX));
    putI16(image, field + 2, DEVICEFROMTWIPS(getI16(image, field + 2), screen.dpiY));
  }
  for (WORD i = 0; i < getU16(image, header::kCount); ++i) {
    uint8_t* s = image + kFormHeaderSize + i * kObjectRecordSize;
    for (size_t field : {slot::kLeft, slot::kRight}) {
      putI16(s, field, DEVICEFROMTWIPS(getI16(s, field), screen.dpiX));
      putI16(s, field + 2, DEVICEFROMTWIPS(getI16(s, field + 2), screen.dpiY));
    }
  }
}

// Reads the object's data: pictures of kinds 57 and 551 as bitmap or metafile, all else as a block.
void readObjectData(const FormSource& source, uint8_t* s) {
  DWORD offset = getU32(s, slot::kDataOffset), size = getU32(s, slot::kDataSize);
  if (size == 0) return;
  WORD kind = getU16(s, slot::kKind);
  WORD format = getU16(s, slot::kDataFormat) & kDataFormatMask;
  bool picture = kind == kKindPicture || kind == kKindButton;
  if (picture && format == kDataBitmap) {
    if (!source.seek(offset, size)) return;
    DWORD bitmap = READBITMAPAT(source.file(), size);
    putU16(s, slot::kData, LOWORD(bitmap));
    putU16(s, slot::kPalette, HIWORD(bitmap));
  } else if (picture && format == kDataMetafile) {
    HGLOBAL pict = source.readBlock(offset, kMetafilePictSize);
    if (pict == 0) return;
    HMETAFILE metafile = READMETAFILEAT(source.file(), size);
    if (platform::LockedBlock<> p(pict); p) putU16(p.get(), 6, metafile);
    putU16(s, slot::kData, pict);
  } else {
    putU16(s, slot::kData, source.readBlock(offset, size));
  }
}

void readObjectBlocks(const FormSource& source, uint8_t* s, WORD version) {
  WORD kind = getU16(s, slot::kKind);
  HGLOBAL props = source.readBlock(getU32(s, slot::kPropsOffset), getU32(s, slot::kPropsSize));
  if (props != 0) {
    props = upgradePropertyBlock(props, kind, version);
    if (props != 0 && kind == kKindDataField && version == kFormVersion) props = takeDataFieldTexts(props);
  }
  putU16(s, slot::kProps, props);
  putU16(s, slot::kAction, source.readBlock(getU32(s, slot::kActionOffset), getU32(s, slot::kActionSize)));
  readObjectData(source, s);
}

}  // namespace

HGLOBAL formCompiledChecks(HGLOBAL record) {
  FormView form(record);
  return form.valid() ? form.u16(header::kChecksHandle) : 0;
}

}  // namespace plt

using namespace plt;

PLT_API HGLOBAL PLREADPLT(LPSTR fileName, WORD keepSelection) {
  PLT_ENTRY(0);
  DWORD start = 0;
  HFILE file = OPENFORMFILE(fileName, &start);
  if (file == HFILE_ERROR) return 0;
  HCURSOR previous = SetCursor(LoadCursor(0, IDC_WAIT));
  FormSource source(file, start);
  std::vector<uint8_t> image;
  std::vector<std::string> names;
  WORD version = 0;
  if (!readRecordImage(source, keepSelection != 0, &image, &names, &version)) {
    SetCursor(previous);
    showUnreadable();
    return 0;
  }
  HGLOBAL record = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, static_cast<DWORD>(image.size()));
  if (record == 0) {
    SetCursor(previous);
    return PLINITPLTSTRUCT();
  }
  platform::LockedBlock<> locked(record);
  uint8_t* p = locked.get();
  if (p == nullptr) {
    GlobalFree(record);
    SetCursor(previous);
    return PLINITPLTSTRUCT();
  }
  std::memcpy(p, image.data(), image.size());
  for (const HeaderBlock& block : kHeaderBlocks) {
    putU16(p, block.handle, source.readBlock(getU32(p, block.offset), getU32(p, block.size)));
  }
  WORD count = getU16(p, header::kCount);
  if (!keepSelection && count > 0 && getU16(p + kFormHeaderSize + (count - 1) * kObjectRecordSize, slot::kKind) == kKindGroupSelect) {
    --count;
    putU16(p, header::kCount, count);
    putU16(p, header::kLastId, getU16(p, header::kLastId) - 1);
  }
  pixelsFromTwips(p);
  for (WORD i = 0; i < count; ++i) {
    uint8_t* s = p + kFormHeaderSize + i * kObjectRecordSize;
    for (size_t field : {slot::kProps, slot::kAction, slot::kData, slot::kWindow, slot::kPalette}) putU16(s, field, 0);
    putU32(s, slot::kName, 0);
    putU32(s, slot::kPanelLink, 0);
    putU32(s, slot::kName, i < names.size() ? _OPTILSTRCPY(0, names[i].c_str()) : 0);
    readObjectBlocks(source, s, version);
  }
  // Slots beyond the count carry nothing that belongs to the record.
  std::memset(p + kFormHeaderSize + count * kObjectRecordSize, 0, (getU16(p, header::kCapacity) - count) * kObjectRecordSize);
  locked.unlock();
  SetCursor(previous);
  return record;
}

HGLOBAL READFORMFILE(LPCSTR fileName, WORD keepSelection) {
  char buffer[128] = {};
  lstrcpyn(buffer, fileName, sizeof buffer);
  return PLREADPLT(buffer, keepSelection);
}
