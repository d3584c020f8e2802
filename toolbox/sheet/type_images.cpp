// Type images of saved sheets: mask texts, combo box items, button texts and pictures. A picture
// travels as a device-independent bitmap; the first one of a block carries the colour table that
// later ones share.
#include "type_images.h"

#include <cstring>
#include <string>

#include "gdi.h"
#include "kernel.h"
#include "kernel/locked_block.h"
#include "pictures/dib.h"
#include "pltdll/sheet_exports.h"
#include "user.h"

namespace sheet {

namespace {

// Saves the parts of a cell type that its record holds only by handle, and builds a working type
// from them on load. writeTypeExtras and readTypeImage mirror each other: both branch on the type
// code, and must treat the same fields in the same order, because nothing in the stream says which
// field comes next. On load, a handle value in the saved record only tells whether a field
// follows; the new handles come from the SSSETTYPE calls. One PictureTable has to accompany all
// pictures of a block, in order, since later pictures lean on the colour table of an earlier one.
// The constants are byte offsets into the type record.
constexpr int kMask = 7, kComboCount = 7, kComboItems = 9, kPicture = 7, kButtonText = 7, kButtonPicture = 9,
              kButtonPictureDown = 11, kButtonFlags = 13, kButtonDownFlags = 15, kButtonKind = 17, kButtonBevel = 18,
              kButtonColours = 21, kDateFormat = 11, kDateRangeSet = 9, kDateMin = 18, kDateMax = 24;
// Size of the bitmap header at the start of a DIB; the colour table follows it directly, then the
// pixels.
constexpr size_t kHeaderSize = 40;

// Copies up to the first NUL, or up to the block's size when there is none, so an unterminated
// block is not read past its end. A zero handle or a failed lock gives an empty text.
std::string blockText(HGLOBAL block) {
  std::string text;
  if (block == 0) return text;
  if (platform::LockedBlock<const char> blockLock(block); const char* p = blockLock.get()) {
    text.assign(p, strnlen(p, GlobalSize(block)));
  }
  return text;
}

HGLOBAL handleAt(const CellTypeRecord& t, int at) { return static_cast<HGLOBAL>(typeI16(t, at)); }

// A bitmap as a picture record (tag, length, DIB made by BITMAPTODIB); length 0 when it cannot
// be converted.
void writePicture(ByteWriter& out, HBITMAP bitmap, PictureTable& table) {
  BITMAP info{};
  // Tag 1 announces a colour table in the record, tag 2 a shared one. The table counts as written
  // only after a successful conversion, so a picture that fails here leaves tag 1 to the next one.
  int tag = table.written ? 2 : 1;
  out.u8(tag);
  if (bitmap == 0 || GetObject(bitmap, sizeof info, &info) == 0 || info.bmWidth <= 0 || info.bmHeight <= 0) {
    out.u32(0);
    return;
  }
  // Colour depth is planes times bits per pixel: 4 planes of 1 bit give 4. Depths other than 1, 4
  // and 8, such as 16 or 32, are saved as 24 bits.
  int bits = info.bmPlanes * info.bmBitsPixel;
  bits = bits == 1 || bits == 4 || bits == 8 ? bits : 24;
  DWORD total = 0;
  WORD tableSize = 0;
  HGLOBAL dib = BITMAPTODIB(bitmap, BI_RGB, WORD(bits), 0, &total, &tableSize);
  platform::LockedBlock<const uint8_t> dibLock(dib);
  const uint8_t* block = dibLock.get();
  if (block == nullptr) {
    if (dib != 0) GlobalFree(dib);
    out.u32(0);
    return;
  }
  size_t pixels = size_t(pltdll::dibRowBytes(info.bmWidth, bits)) * size_t(info.bmHeight);
  // The length must match the bytes that follow exactly, because the reader takes the whole record
  // by it. The table counts only under tag 1.
  size_t length = kHeaderSize + (tag == 1 ? tableSize : 0) + pixels;
  out.u32(static_cast<uint32_t>(length));
  // From here to the second zero after the colour count, the fields add up to the 40 header bytes:
  // three of 4, two of 2, two of 4, 8 zeros, two of 4.
  out.u32(kHeaderSize);
  out.u32(static_cast<uint32_t>(info.bmWidth));
  out.u32(static_cast<uint32_t>(info.bmHeight));
  out.i16(1);
  out.i16(bits);
  out.u32(0);
  out.u32(static_cast<uint32_t>(pixels));
  out.zeros(8);
  // Four bytes per colour, so a 1024-byte table gives 256. The count is written under tag 2 as
  // well, although that record holds no table.
  out.u32(static_cast<uint32_t>(tableSize / 4));
  out.u32(0);
  if (tag == 1) {
    out.raw(block + kHeaderSize, tableSize);
    table.written = true;
  }
  // The pixels lie behind the DIB's own table, which has to be skipped even when it was not
  // written.
  out.raw(block + kHeaderSize + tableSize, pixels);
  // Unlocked by hand because the block is freed before the guard goes out of scope.
  dibLock.unlock();
  GlobalFree(dib);
}

// A packed DIB of the saved header with the load's shared colour table and the record's bits.
HGLOBAL packedDib(const uint8_t* header, const std::vector<uint8_t>& colours, size_t colourSize, const uint8_t* bits,
                  size_t pixels) {
  // The caller owns the returned block and frees it. It must have checked that colours holds at
  // least colourSize bytes and bits at least pixels.
  HGLOBAL dib = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, DWORD(kHeaderSize + colourSize + pixels));
  platform::LockedBlock<uint8_t> dibLock(dib);
  uint8_t* block = dibLock.get();
  if (block == nullptr) {
    if (dib != 0) GlobalFree(dib);
    return 0;
  }
  memcpy(block, header, kHeaderSize);
  // Overwrites the header's colour count, low byte first, so that it agrees with the table really
  // placed here: 1024 bytes are 256 colours, stored as 0, 1, 0, 0.
  block[32] = uint8_t(colourSize / 4), block[33] = uint8_t(colourSize / 4 >> 8), block[34] = block[35] = 0;
  if (colourSize > 0) memcpy(block + kHeaderSize, colours.data(), colourSize);
  memcpy(block + kHeaderSize + colourSize, bits, pixels);
  return dib;
}

// Reads a picture record into a new bitmap (0 for none or a damaged one); false when the block
// ends inside it. The first picture's colour table becomes the load's palette, which every
// picture of the load is made through.
bool readPicture(ByteReader& in, PictureTable& table, HBITMAP* bitmap) {
  *bitmap = 0;
  int tag = in.u8();
  uint32_t length = in.u32();
  if (!in.ok()) return false;
  if (length == 0) return true;
  // Checked before the allocation, so a damaged length cannot ask for up to 4 GB.
  if (!in.has(length)) return false;
  std::vector<uint8_t> record(length);
  if (!in.raw(record.data(), length)) return false;
  // The record has been consumed by now. Each later return of true therefore leaves the reader at
  // the next field, and a damaged picture costs only itself.
  if (length < kHeaderSize) return true;
  ByteReader header(record.data(), kHeaderSize);
  uint32_t size = header.u32();
  int32_t width = static_cast<int32_t>(header.u32()), height = static_cast<int32_t>(header.u32());
  int planes = header.i16(), bits = header.i16();
  uint32_t compression = header.u32();
  // Only uncompressed pictures pass. Negative heights, which mean top-down rows in a DIB, are
  // refused too, and the limits keep the size computed below small enough for its type.
  if (size != kHeaderSize || planes != 1 || compression != 0 || (bits != 1 && bits != 4 && bits != 8 && bits != 24) ||
      width <= 0 || height <= 0 || width > 32767 || height > 32767)
    return true;
  // 1 bit needs 8 bytes, 4 bits 64 and 8 bits 1024; 24-bit pictures have no table.
  size_t colourSize = bits <= 8 ? (size_t{4} << bits) : 0;
  size_t at = kHeaderSize;
  if (tag == 1) {
    if (length - at < colourSize) return true;
    table.colours.assign(record.begin() + static_cast<long>(at), record.begin() + static_cast<long>(at + colourSize));
    at += colourSize;
  } else if (table.colours.size() < colourSize) {
    return true;  // no earlier picture carried the colour table this one shares
  }
  size_t pixels = size_t(pltdll::dibRowBytes(width, bits)) * static_cast<size_t>(height);
  // The subtraction is unsigned but cannot wrap: at has been checked against length on both paths.
  if (length - at < pixels) return true;
  HGLOBAL dib = packedDib(record.data(), table.colours, colourSize, record.data() + at, pixels);
  if (dib == 0) return true;
  // Made once and kept in the table for the following pictures. A 24-bit picture has no colours to
  // make it from, so the first one with a table does it.
  if (table.palette == 0 && colourSize > 0) table.palette = DIBCREATEPALETTE(dib);
  *bitmap = DIBTOBITMAP(dib, table.palette, TRUE);
  GlobalFree(dib);
  return true;
}

// A picture field of a type: a name (text) or, as a handle, a picture record.
void writePictureField(ByteWriter& out, const CellTypeRecord& t, int at, bool handle, PictureTable& pictures) {
  // Nothing at all is written for an empty field, not even a zero length.
  if (typeI16(t, at) == 0) return;
  if (handle) writePicture(out, static_cast<HBITMAP>(typeI16(t, at)), pictures);
  else out.text(blockText(handleAt(t, at)).c_str());
}

}  // namespace

void writeTypeExtras(ByteWriter& out, const CellTypeRecord& t, PictureTable& pictures) {
  switch (typeCode(t)) {
    case kTypePicMask:
      // A set mask handle writes a text even when the block turns out empty, because the reader
      // expects one for any non-zero field.
      if (typeI32(t, kMask) != 0) out.text(blockText(handleAt(t, kMask)).c_str());
      break;
    case kTypePicture:
      if (typeI32(t, kPicture) != 0) writePictureField(out, t, kPicture, (typeStyle(t) & 0x800) != 0, pictures);
      break;
    case kTypeButton:
      if (typeI16(t, kButtonText) != 0) out.text(blockText(handleAt(t, kButtonText)).c_str());
      writePictureField(out, t, kButtonPicture, (typeI16(t, kButtonFlags) & 4) != 0, pictures);
      writePictureField(out, t, kButtonPictureDown, (typeI16(t, kButtonDownFlags) & 4) != 0, pictures);
      break;
    case kTypeComboBox:
      if (typeI32(t, kComboItems) != 0 && typeI16(t, kComboCount) > 0) {
        std::string bytes;
        if (platform::LockedBlock<const char> locked(handleAt(t, kComboItems)); const char* p = locked.get()) {
          // Takes the whole block, since the items stand one after another, separated by NULs.
          bytes.assign(p, GlobalSize(handleAt(t, kComboItems)));
        }
        size_t at = 0;
        // Writes exactly as many texts as the count says, because the reader fetches that many.
        // With "Red", NUL, "Blue" and a count of 3, the ends found are 3 and 8, and the third item
        // is written as an empty text.
        for (int i = 0; i < typeI16(t, kComboCount); ++i) {
          size_t end = std::min(bytes.find('\0', at), bytes.size());
          out.text(at < bytes.size() ? bytes.substr(at, end - at).c_str() : "");
          at = end + 1;
        }
      }
      break;
    default: break;
  }
}

// False means that the block ended inside a field, so nothing after it can be read. True with
// *made false means that no type was built although the reader may go on; *out is then left
// untouched.
bool readTypeImage(Sheet& sheet, ByteReader& in, const CellTypeRecord& saved, PictureTable& pictures,
                   CellTypeRecord* out, bool* made) {
  *made = false;
  HWND h = sheet.window;
  uint32_t style = typeStyle(saved);
  std::string text;
  CellTypeRecord built{};
  auto picture = [&](int at, bool handle, HBITMAP* bitmap, std::string* name) {
    *bitmap = 0;
    // The saver writes a field only for a non-zero 16-bit value (writePictureField).
    if (typeI16(saved, at) == 0) return true;
    if (!handle) return in.text(name);
    if (!readPicture(in, pictures, bitmap)) return false;
    // The sheet keeps the bitmap from here on, even if the type that was to use it is not made.
    if (*bitmap != 0) sheet.typeBitmaps.push_back(*bitmap);
    return true;
  };
  switch (typeCode(saved)) {
    case kTypeDate:
    case kTypeTime: {
      int16_t low[3], high[3];
      for (int i = 0; i < 3; ++i) {
        low[i] = typeI16(saved, kDateMin + 2 * i);
        high[i] = typeI16(saved, kDateMax + 2 * i);
      }
      // Without a saved range the limits are passed as null instead of the values read above.
      bool range = typeI16(saved, kDateRangeSet) == 1;
      const BYTE* format = saved.bytes + kDateFormat;
      *made = (typeCode(saved) == kTypeDate
                   ? SSSETTYPEDATE(h, &built, static_cast<LONG>(style), format, range ? low : nullptr, range ? high : nullptr)
                   : SSSETTYPETIME(h, &built, static_cast<LONG>(style), format, range ? low : nullptr, range ? high : nullptr)) != nullptr;
      break;
    }
    case kTypePicMask:
      if (typeI32(saved, kMask) == 0) return true;
      if (!in.text(&text)) return false;
      *made = SSSETTYPEPIC(h, &built, static_cast<LONG>(style), text.c_str()) != nullptr;
      break;
    case kTypePicture: {
      HBITMAP bitmap;
      if (!picture(kPicture, (style & 0x800) != 0, &bitmap, &text)) return false;
      // With a bitmap, style bit 0x1000 is traded for 0x20: 0x1800 becomes 0x0820. Without one,
      // only a picture saved by name is made; a lost picture record leaves the type unmade.
      if (bitmap != 0)
        *made = SSSETTYPEPICTUREHANDLE(h, &built, static_cast<LONG>((style & ~0x1000u) | ((style & 0x1000) ? 0x20 : 0)),
                                       bitmap, 0, FALSE) != nullptr;
      else if ((style & 0x800) == 0)
        *made = SSSETTYPEPICTURE(h, &built, static_cast<LONG>(style), text.c_str()) != nullptr;
      break;
    }
    case kTypeButton: {
      std::string label, upName, downName;
      if (typeI16(saved, kButtonText) != 0 && !in.text(&label)) return false;
      int upFlags = typeI16(saved, kButtonFlags), downFlags = typeI16(saved, kButtonDownFlags);
      HBITMAP up, down;
      // The upper picture must be read first, as it was written first and may carry the colour
      // table the second one shares.
      if (!picture(kButtonPicture, (upFlags & 4) != 0, &up, &upName) ||
          !picture(kButtonPictureDown, (downFlags & 4) != 0, &down, &downName))
        return false;
      // A picture that came as a record is now a bitmap handle of the sheet.
      auto flagsOf = [](int flags, HBITMAP bitmap) { return bitmap != 0 ? ((flags & ~1) | 2 | 4) : flags; };
      // The button call gets the address of a handle, not its value, so these variables must live
      // until it returns.
      WORD upHandle = up, downHandle = down;
      // Null stands for no picture, which is also the result when a picture record was damaged.
      auto argument = [](HBITMAP bitmap, const WORD* handle, const std::string& name, int flags) -> LPCSTR {
        if (bitmap != 0) return reinterpret_cast<LPCSTR>(handle);
        return (flags & 4) == 0 && !name.empty() ? name.c_str() : nullptr;
      };
      COLORREF colours[5];
      for (int i = 0; i < 5; ++i) colours[i] = static_cast<COLORREF>(typeI32(saved, kButtonColours + 4 * i));
      *made = SSSETTYPEBUTTON(h, &built, static_cast<LONG>(style), label.c_str(), argument(up, &upHandle, upName, upFlags),
                              static_cast<SHORT>(flagsOf(upFlags, up)), argument(down, &downHandle, downName, downFlags),
                              static_cast<SHORT>(flagsOf(downFlags, down)), saved.bytes[kButtonKind],
                              saved.bytes[kButtonBevel], colours) != nullptr;
      break;
    }
    case kTypeComboBox: {
      std::string list;
      if (typeI32(saved, kComboItems) != 0)
        for (int i = 0; i < typeI16(saved, kComboCount); ++i) {
          if (!in.text(&text)) return false;
          // Joins the items with tabs for the combo box call: "Red" and "Blue" become one text
          // with a tab between them.
          list += (i > 0 ? "\t" : "") + text;
        }
      *made = SSSETTYPECOMBOBOX(h, &built, static_cast<LONG>(style), typeI16(saved, kComboCount) > 0 ? list.c_str() : nullptr) !=
              nullptr;
      break;
    }
    default: return true;
  }
  if (*made) *out = built;
  return true;
}

}  // namespace sheet
