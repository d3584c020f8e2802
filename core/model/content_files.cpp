// Content files read into object data (see content_files.h).
#include "model/content_files.h"

#include <cstring>
#include <string>
#include <vector>

#include "kernel/locked_block.h"
#include "plfileio.h"
#include "model/dib_pictures.h"
#include "model/form_record.h"
#include "model/le_bytes.h"
#include "model/object_data.h"
#include "model/runtime_pack.h"
#include "model/shared_routines.h"
#include "model/task_state.h"
#include "win16.h"

namespace plt {
namespace {

// Reads text, bitmap, metafile and PCX files into memory handles and can draw such a file straight
// into a rectangle. Except for PCX, a file is opened through withPackedFile, which hands the
// reader an open file and the content's length. LOADOBJECTDATAFILE and DRAWFILEINRECT pick the
// reader by the name's extension. Pictures come back as a DWORD with the bitmap in the low word
// and the palette in the high word, and 0 stands for failure. The caller owns what it receives and
// has to free it.
constexpr UINT kShareFlags = GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE;

// A device bitmap from a raw record: a 16-byte description (width at 4, height at 6, bytes per row
// at 8, planes at 10, bits per pixel at 11), then the rows of every plane.
HBITMAP readRawBitmap(HFILE file, DWORD size) {
  uint8_t head[kRawBitmapHeaderSize];
  if (size < kRawBitmapHeaderSize || !readExact(file, head, sizeof head)) return 0;
  int16_t width = getI16(head, 4), height = getI16(head, 6), rowBytes = getI16(head, 8);
  BYTE planes = head[10], bits = head[11];
  if (width <= 0 || height <= 0 || rowBytes <= 0) return 0;
  // The layer draws device bitmaps of one plane of 1, 4, 8 or 24 bits.
  if (planes != 1 || (bits != 1 && bits != 4 && bits != 8 && bits != 24)) return 0;
  // Ten pixels at 1 bit need one WORD, so 2 bytes; five pixels at 24 bits need 15 bytes and take
  // 16.
  DWORD stride = ((static_cast<DWORD>(width) * bits + 15) / 16) * 2;  // device rows pad to a WORD
  // A shorter row would make the copy below read beyond its own row.
  if (static_cast<DWORD>(rowBytes) < stride) return 0;
  uint64_t total = static_cast<uint64_t>(height) * rowBytes * planes;
  // Checked before the allocation, so a header that promises more than the record holds costs no
  // memory. The subtraction cannot wrap, because the size was compared with the header size above.
  if (total > size - kRawBitmapHeaderSize) return 0;
  std::vector<uint8_t> raw(static_cast<size_t>(total));
  if (!readExact(file, raw.data(), static_cast<DWORD>(total))) return 0;
  // Rows wider than the device's own padding are cut to it.
  std::vector<uint8_t> packed(static_cast<size_t>(stride) * height * planes);
  for (size_t row = 0; row < static_cast<size_t>(height) * planes; ++row) {
    // With 4 bytes per row in the file and a stride of 2, the first 2 bytes of each row are kept.
    std::memcpy(packed.data() + row * stride, raw.data() + row * rowBytes, stride);
  }
  // CreateBitmap copies the bits, so both buffers may go when this method returns.
  return CreateBitmap(width, height, planes, bits, packed.data());
}

// Runs `read(file, length)` on the file found in the pack or on disk; 0 when found nowhere.
template <typename Read>
auto withPackedFile(LPCSTR fileName, Read read) -> decltype(read(HFILE_ERROR, DWORD{})) {
  DWORD offset = 0, length = 0;
  HFILE file = OPENPACKEDFILE(fileName, &offset, &length);
  if (file == HFILE_ERROR) return 0;
  // The file is closed right after this call, so a reader must neither close the handle nor keep
  // it.
  auto result = read(file, length);
  _lclose(file);
  return result;
}

// Shows the hourglass while the object lives and puts the former cursor back in the destructor, so
// early returns restore it too.
class WaitCursor {
 public:
  WaitCursor() : previous_(SetCursor(LoadCursor(0, IDC_WAIT))) {}
  ~WaitCursor() { SetCursor(previous_); }

 private:
  HCURSOR previous_;
};

bool endsWithNoCase(const std::string& name, const char* suffix) {
  size_t n = std::strlen(suffix);
  // The name must be longer than the suffix: "a.bmp" matches ".BMP", a bare ".BMP" does not.
  return name.size() > n && lstrcmpi(name.c_str() + name.size() - n, suffix) == 0;
}

}  // namespace

bool readExact(HFILE file, void* buffer, DWORD count) {
  // A partial read counts as failure and leaves the file position moved. A count of 0 succeeds
  // without touching the file.
  return count == 0 || _hread(file, buffer, static_cast<LONG>(count)) == static_cast<LONG>(count);
}

// Builds the 16-bit METAFILEPICT layout. On failure the metafile still belongs to the caller, who
// must delete it.
HGLOBAL newMetafilePict(int16_t mapMode, int16_t xExt, int16_t yExt, HMETAFILE metafile) {
  HGLOBAL block = GlobalAlloc(kShareFlags, kMetafilePictSize);
  platform::LockedBlock<uint8_t> p(block);
  if (!p) {
    if (block != 0) GlobalFree(block);
    return 0;
  }
  putI16(p.get(), 0, mapMode);
  putI16(p.get(), 2, xExt);
  putI16(p.get(), 4, yExt);
  // DRAWFILEINRECT reads the metafile handle back from this same offset, 6.
  putU16(p.get(), 6, metafile);
  return block;
}

}  // namespace plt

using namespace plt;

PLT_API DWORD __LFILELENGTH(HFILE file) {
  // The position is remembered and restored, so a caller can ask in the middle of reading. A
  // failed seek to the end gives 0, the same as an empty file.
  LONG here = _llseek(file, 0, 1);
  LONG end = _llseek(file, 0, 2);
  _llseek(file, here, 0);
  return end < 0 ? 0 : static_cast<DWORD>(end);
}

PLT_API HGLOBAL _READTEXTFILE(LPCSTR fileName) {
  PLT_ENTRY(0);
  return withPackedFile(fileName, [](HFILE file, DWORD length) -> HGLOBAL {
    if (length == 0 || length >= 0x7FFFFFFF) return 0;
    // One byte more than the file, for the terminator that lets the result be used as a C string.
    HGLOBAL block = GlobalAlloc(kShareFlags, length + 1);
    platform::LockedBlock<char> p(block);
    if (!p) {
      if (block != 0) GlobalFree(block);
      return 0;
    }
    bool read = OWNREADFILE(file, p.get(), length) == length;
    p[length] = '\0';
    if (read && length >= 2) {
      // Byte 26 is the DOS end-of-file mark. Marks and nulls are cleared from the end back to the
      // first other byte: 'A', 26, 'B', 26 loses only the last 26.
      for (DWORD end = length; end > 0 && (p[end - 1] == 26 || p[end - 1] == '\0'); --end) p[end - 1] = '\0';
    }
    // The block has to be unlocked before it is freed or handed out.
    p.unlock();
    if (!read) {
      GlobalFree(block);
      return 0;
    }
    return block;
  });
}

DWORD READBITMAPAT(HFILE file, DWORD size) {
  if (size < 2) return 0;
  LONG start = _llseek(file, 0, 1);
  char magic[2];
  // The two bytes are only peeked at: the position goes back to the start, since the chosen reader
  // expects the whole record.
  if (start < 0 || !readExact(file, magic, 2) || _llseek(file, start, 0) != start) return 0;
  if (magic[0] == 'B' && magic[1] == 'M') {
    HPALETTE palette = 0;
    HBITMAP bitmap = readDibBitmap(file, size, &palette);
    return bitmap != 0 ? MAKELONG(bitmap, palette) : 0;
  }
  // A raw record brings no palette, and a failed read gives 0 in both words, which is the failure
  // value.
  return MAKELONG(readRawBitmap(file, size), 0);
}

HMETAFILE READMETAFILEAT(HFILE file, DWORD size) {
  if (size == 0) return 0;
  LONG start = _llseek(file, 0, 1);
  uint8_t head[kPlaceableHeaderSize];
  // The placeable header is optional. With the key present, the file stands behind the header and
  // the size shrinks to match; otherwise the seek in the other branch undoes the trial read.
  if (size >= kPlaceableHeaderSize && readExact(file, head, sizeof head) && getU32(head, 0) == kPlaceableMetafileKey) {
    size -= kPlaceableHeaderSize;
  } else if (_llseek(file, start, 0) != start) {
    return 0;
  }
  if (size == 0) return 0;
  HGLOBAL bits = GlobalAlloc(GMEM_MOVEABLE, size);
  bool read = false;
  if (platform::LockedBlock<uint8_t> p(bits); p) read = OWNREADFILE(file, p.get(), size) == size;
  // On success the metafile takes over the block, so it must not be freed here any more.
  HMETAFILE metafile = read ? SetMetaFileBits(bits) : 0;
  if (metafile == 0 && bits != 0) GlobalFree(bits);  // no metafile: the block stays ours
  return metafile;
}

PLT_API DWORD _READBITMAPFILE(LPCSTR fileName) {
  PLT_ENTRY(0);
  return withPackedFile(fileName, [](HFILE file, DWORD length) { return READBITMAPAT(file, length); });
}

PLT_API HGLOBAL _READMETAFILEFILE(LPCSTR fileName) {
  PLT_ENTRY(0);
  HMETAFILE metafile =
      withPackedFile(fileName, [](HFILE file, DWORD length) { return READMETAFILEAT(file, length); });
  if (metafile == 0) return 0;
  HGLOBAL picture = newMetafilePict(kMetafileMapMode, 0, 0, metafile);
  // Without a picture block nothing would refer to the metafile, so it is deleted here.
  if (picture == 0) DeleteMetaFile(metafile);
  return picture;
}

DWORD READPCXFILE(LPCSTR fileName) {
  WaitCursor wait;
  SHORT result = PCX2MDIB(PCX_SHOW_ERRORS, fileName);
  // These four values count as failures and the rest are handles. Testing for a negative result
  // would reject valid handles with the top bit set, such as 0x8A36.
  if (result == 0 || result == -1 || result == -4 || result == -5) return 0;
  HGLOBAL packed = static_cast<HGLOBAL>(static_cast<WORD>(result));
  {
    platform::LockedBlock<uint8_t> p(packed);
    if (!p) {
      GlobalFree(packed);
      return 0;
    }
    if (GlobalSize(packed) >= kInfoHeaderSize && getU32(p.get(), dib::kColorsUsed) == 0) {
      WORD bits = getU16(p.get(), dib::kBitCount);
      // In a DIB header 0 colours means the full table. The number is written out: 4 bits give 16,
      // 8 bits give 256.
      if (bits <= 8) putU32(p.get(), dib::kColorsUsed, 1u << bits);
    }
  }
  // The palette is made first because the bitmap conversion takes it; the packed DIB is then no
  // longer needed.
  HPALETTE palette = PALETTEFROMDIB(packed);
  HBITMAP bitmap = DIBTODEVICEBITMAP(packed, palette);
  GlobalFree(packed);
  if (bitmap == 0) {
    if (palette != 0) DeleteObject(palette);
    return 0;
  }
  return MAKELONG(bitmap, palette);
}

DWORD LOADOBJECTDATAFILE(LPCSTR fileName, WORD kind, WORD* format) {
  *format = 0;
  if (fileName == nullptr || fileName[0] == '\0') return 0;
  std::string name = fileName;
  // "NOTES" is read as "NOTES.TXT".
  if (!HASFILEEXTENSION(fileName)) name += ".TXT";
  bool picture = kind == kKindPicture || kind == kKindButton;
  bool wmf = endsWithNoCase(name, ".WMF"), bmp = endsWithNoCase(name, ".BMP"), pcx = endsWithNoCase(name, ".PCX");
  // Picture files are refused for kinds other than pictures and buttons, while text is accepted
  // for all kinds.
  if ((wmf || bmp || pcx) && !picture) return 0;
  DWORD data = 0;
  if (wmf) {
    data = _READMETAFILEFILE(name.c_str());
    *format = kDataMetafile;
  } else if (bmp || pcx) {
    data = bmp ? _READBITMAPFILE(name.c_str()) : READPCXFILE(name.c_str());
    *format = kDataBitmap;
  } else {
    data = _READTEXTFILE(name.c_str());
    *format = kDataText;
  }
  if (data == 0) *format = 0;
  return data;
}

namespace {

// The bitmap drawn centred into the box, at its own size when it fits, else scaled down keeping
// its proportions.
void drawBitmapKeepingAspect(HDC dc, HBITMAP bitmap, HPALETTE palette, RECT box) {
  BITMAP info{};
  if (GetObject(bitmap, sizeof info, &info) == 0 || info.bmWidth <= 0 || info.bmHeight <= 0) return;
  int boxWidth = box.right - box.left, boxHeight = box.bottom - box.top;
  if (boxWidth <= 0 || boxHeight <= 0) return;
  int width = info.bmWidth, height = info.bmHeight;
  if (width > boxWidth || height > boxHeight) {
    // The larger of the two ratios decides: width / boxWidth against height / boxHeight.
    if (static_cast<long>(width) * boxHeight >= static_cast<long>(height) * boxWidth) {
      // The height comes first because it needs the unscaled width. A 400 by 100 bitmap in a 200
      // by 200 box becomes 200 wide and 100 * 200 / 400 = 50 high.
      height = static_cast<int>(static_cast<long>(height) * boxWidth / width);
      width = boxWidth;
    } else {
      width = static_cast<int>(static_cast<long>(width) * boxHeight / height);
      height = boxHeight;
    }
  }
  // Half of the free space goes on each side: a height of 50 in a box of 200 starts 75 below the
  // top.
  int x = box.left + (boxWidth - width) / 2, y = box.top + (boxHeight - height) / 2;
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
  HPALETTE oldPalette = palette != 0 ? SelectPalette(dc, palette, FALSE) : 0;
  if (palette != 0) RealizePalette(dc);
  StretchBlt(dc, x, y, width, height, memory, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
  if (palette != 0) SelectPalette(dc, oldPalette, FALSE);
  // The bitmap must be selected out of the memory DC before the caller can delete it.
  SelectObject(memory, oldBitmap);
  DeleteDC(memory);
}

}  // namespace

// No extension is supplied here, unlike in LOADOBJECTDATAFILE: a name without one gives kNone, and
// DRAWFILEINRECT draws nothing.
ContentFileKind plt::contentFileKind(LPCSTR fileName) {
  std::string name = fileName != nullptr ? fileName : "";
  if (endsWithNoCase(name, ".TXT")) return ContentFileKind::kText;
  if (endsWithNoCase(name, ".WMF")) return ContentFileKind::kMetafile;
  if (endsWithNoCase(name, ".BMP") || endsWithNoCase(name, ".PCX")) return ContentFileKind::kBitmap;
  return ContentFileKind::kNone;
}

void plt::drawTextFile(HDC dc, LPCSTR fileName, const RECT* rect, COLORREF textColor) {
  HGLOBAL text = _READTEXTFILE(fileName);
  if (text == 0) return;
  RECT box = *rect;
  int saved = SaveDC(dc);
  SetTextColor(dc, textColor == kSystemColor ? GetSysColor(COLOR_WINDOWTEXT) : textColor);
  SetBkMode(dc, TRANSPARENT);
  // The length -1 relies on the terminator added by _READTEXTFILE. DT_NOPREFIX prints an ampersand
  // as it stands instead of underlining the next letter.
  if (platform::LockedBlock<const char> lines(text); lines) DrawText(dc, lines.get(), -1, &box, DT_NOPREFIX);
  RestoreDC(dc, saved);
  GlobalFree(text);
}

DWORD plt::readBitmapFile(LPCSTR fileName) {
  return endsWithNoCase(fileName != nullptr ? fileName : "", ".BMP") ? _READBITMAPFILE(fileName) : READPCXFILE(fileName);
}

void DRAWFILEINRECT(HDC dc, LPCSTR fileName, const RECT* rect, COLORREF textColor) {
  RECT box = *rect;
  switch (contentFileKind(fileName)) {
    case ContentFileKind::kText: drawTextFile(dc, fileName, rect, textColor); break;
    case ContentFileKind::kMetafile: {
      HGLOBAL picture = _READMETAFILEFILE(fileName);
      if (picture == 0) return;
      HMETAFILE metafile = 0;
      if (platform::LockedBlock<const uint8_t> p(picture); p) metafile = getU16(p.get(), 6);
      // The metafile's own window extent is mapped onto the rectangle.
      int saved = SaveDC(dc);
      // This mode scales both axes independently and must be set first, because GDI ignores
      // viewport extents in the fixed mapping modes.
      SetMapMode(dc, MM_ANISOTROPIC);
      SetViewportOrg(dc, box.left, box.top);
      SetViewportExt(dc, box.right - box.left, box.bottom - box.top);
      PlayMetaFile(dc, metafile);
      RestoreDC(dc, saved);
      FREEOBJECTDATA(picture, 0, kDataMetafile);
      break;
    }
    case ContentFileKind::kBitmap: {
      WaitCursor wait;
      DWORD picture = readBitmapFile(fileName);
      if (picture == 0) return;
      // The box loses its last column and row before the picture is fitted: 0 to 100 becomes 0 to
      // 99.
      box.right -= 1;
      box.bottom -= 1;
      drawBitmapKeepingAspect(dc, LOWORD(picture), HIWORD(picture), box);
      // The bitmap and palette were made for this one drawing, so they are released here.
      FREEOBJECTDATA(LOWORD(picture), HIWORD(picture), kDataBitmap);
      break;
    }
    case ContentFileKind::kNone: break;
  }
}
