// Object data: free, copy, text and store (see object_data.h).
#include "model/object_data.h"

#include <cstring>
#include <vector>

#include "model/form_record.h"
#include "model/property_blocks.h"
#include "model/task_state.h"
#include "win16.h"

using namespace plt;

namespace {

constexpr UINT kTextFlags = GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE;

HBITMAP copyBitmap(HBITMAP source) {
  BITMAP info{};
  if (GetObject(source, sizeof info, &info) == 0) return 0;
  LONG bytes = static_cast<LONG>(info.bmWidthBytes) * info.bmHeight * info.bmPlanes;
  std::vector<uint8_t> bits(bytes > 0 ? bytes : 1);
  if (GetBitmapBits(source, bytes, bits.data()) != bytes) return 0;
  return CreateBitmap(info.bmWidth, info.bmHeight, info.bmPlanes, info.bmBitsPixel, bits.data());
}

HPALETTE copyPalette(HPALETTE source) {
  WORD entries = 0;
  if (GetObject(source, sizeof entries, &entries) == 0 || entries == 0) return 0;
  std::vector<uint8_t> buffer(sizeof(LOGPALETTE) + entries * sizeof(PALETTEENTRY));
  LOGPALETTE* palette = reinterpret_cast<LOGPALETTE*>(buffer.data());
  palette->palVersion = 0x300;
  palette->palNumEntries = entries;
  GetPaletteEntries(source, 0, entries, palette->palPalEntry);
  return CreatePalette(palette);
}

HGLOBAL copyMetafilePicture(HGLOBAL source) {
  if (GlobalSize(source) < 8) return 0;
  HGLOBAL copy = copyBlock(source);
  if (copy == 0) return 0;
  uint8_t* p = static_cast<uint8_t*>(GlobalLock(copy));
  HMETAFILE metafile = CopyMetaFile(getU16(p, 6), nullptr);
  putU16(p, 6, metafile);
  GlobalUnlock(copy);
  if (metafile == 0) {
    GlobalFree(copy);
    return 0;
  }
  return copy;
}

}  // namespace

void FREEOBJECTDATA(HANDLE data, HANDLE palette, WORD format) {
  switch (format) {
    case kDataBitmap:
      if (data != 0) DeleteObject(data);
      if (palette != 0) DeleteObject(palette);
      break;
    case kDataMetafile:
      if (data != 0) {
        const uint8_t* p = static_cast<const uint8_t*>(GlobalLock(data));
        HMETAFILE metafile = p != nullptr && GlobalSize(data) >= 8 ? getU16(p, 6) : 0;
        GlobalUnlock(data);
        GlobalFree(data);
        if (metafile != 0) DeleteMetaFile(metafile);
      }
      break;
    default:
      if (data != 0) GlobalFree(data);
      break;
  }
}

DWORD COPYOBJECTDATAWITHPALETTE(WORD format, HANDLE data, HANDLE palette) {
  if (data == 0 && palette == 0) return 0;
  switch (format) {
    case kDataBitmap: {
      HBITMAP bitmap = data != 0 ? copyBitmap(data) : 0;
      HPALETTE paletteCopy = palette != 0 ? copyPalette(palette) : 0;
      return MAKELONG(bitmap, paletteCopy);
    }
    case kDataMetafile:
      return MAKELONG(data != 0 ? copyMetafilePicture(data) : 0, 0);
    default:
      return MAKELONG(data != 0 ? copyBlock(data) : 0, 0);
  }
}

HANDLE COPYOBJECTDATA(WORD format, HANDLE data) {
  DWORD copy = COPYOBJECTDATAWITHPALETTE(format, data, 0);
  if (format == kDataBitmap && HIWORD(copy) != 0) DeleteObject(HIWORD(copy));
  return LOWORD(copy);
}

HGLOBAL NEWTEXTHANDLE(const char* text) {
  size_t length = std::strlen(text);
  HGLOBAL block = GlobalAlloc(kTextFlags, length + 1);
  if (block == 0) return 0;
  std::memcpy(GlobalLock(block), text, length + 1);
  GlobalUnlock(block);
  return block;
}

HGLOBAL GETOBJECTDATATEXT(HGLOBAL record, int index, char replacement) {
  HGLOBAL text = 0;
  {
    FormView form(record);
    if (!form.valid() || !form.inUse(index)) return 0;
    ObjectSlot object = form.object(index);
    WORD kind = object.kind();
    bool textWindow = kind == kKindEditBox || kind == kKindInputBox || kind == kKindCustomControl;
    if (textWindow && object.window() != 0) {
      int length = GetWindowTextLength(object.window());
      text = GlobalAlloc(kTextFlags, length + 1);
      if (text == 0) return 0;
      GetWindowText(object.window(), static_cast<LPSTR>(GlobalLock(text)), length + 1);
      GlobalUnlock(text);
    } else if (kind == kKindButton && ((object.dataFormat() & kDataFormatMask) == kDataBitmap ||
                                       (object.dataFormat() & kDataFormatMask) == kDataMetafile)) {
      return 0;
    } else {
      HGLOBAL data = object.data();
      DWORD size = data != 0 ? GlobalSize(data) : 0;
      text = GlobalAlloc(kTextFlags, size + 1);
      if (text == 0) return 0;
      if (size > 0) {
        std::memcpy(GlobalLock(text), GlobalLock(data), size);
        GlobalUnlock(data);
        GlobalUnlock(text);
      }
    }
  }
  char separator = task().fieldSeparator;
  if (replacement != 0 && separator != 0) {
    char* p = static_cast<char*>(GlobalLock(text));
    for (; *p != '\0'; ++p) {
      if (*p == separator) *p = replacement;
    }
    GlobalUnlock(text);
  }
  return text;
}

PLT_API void _SETDATA(HWND formWindow, int16_t index, HANDLE data, WORD format, WORD postEvent) {
  PLT_ENTRY_VOID();
  FormView form(formOfWindow(formWindow));
  if (!form.valid() || !form.inUse(index)) {
    FREEOBJECTDATA(data, 0, format);
    return;
  }
  ObjectSlot object = form.object(index);
  WORD kind = object.kind();
  if (kind == kKindGroup || kind == kKindGroupSelect) return;  // the member list stays
  if (kind == kKindPicture || kind == kKindButton) {
    FREEOBJECTDATA(object.data(), object.palette(), object.dataFormat() & kDataFormatMask);
    WORD kept = object.dataFormat() & kDataChecked;
    bool usable = format >= kDataText && format <= kDataMetafile && !(format == kDataText && data == 0);
    object.setU16(slot::kDataFormat, usable ? (kept | format) : kept);
    object.setU16(slot::kData, data);
    object.setU16(slot::kPalette, 0);
  } else if (format != kDataText) {
    FREEOBJECTDATA(data, 0, format);
    return;
  } else {
    if (object.data() != 0) GlobalFree(object.data());
    object.setU16(slot::kData, data);
    object.setU16(slot::kPalette, 0);
  }
  if (postEvent != 0 && (object.eventMask() & 64) != 0) PostMessage(formWindow, WM_USER + 10, index, 64);
}
