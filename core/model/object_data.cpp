// Object data: free, copy and take out as text (see object_data.h); the store is in
// object_data_store.cpp, the list conversions in list_text.cpp.
#include "model/object_data.h"

#include <cstring>
#include <vector>

#include "kernel/locked_block.h"
#include "model/dib_pictures.h"
#include "model/far_heap.h"
#include "model/form_record.h"
#include "model/property_blocks.h"
#include "model/sheet_object.h"
#include "model/task_state.h"
#include "win16.h"

using namespace plt;

namespace {

// Makes, copies, frees and reads out the data of form objects. The data format decides what a
// handle is: a bitmap with an optional palette, a block that refers to a metafile, or a plain
// memory block. Reading as text goes through objectText, which prefers the live control over the
// saved data, and then through the separator replacement. The results are new blocks that the
// caller must free or pass on, while the slot keeps its own. Two handles travel in one DWORD, the
// data in the low word and the palette in the high word.
constexpr UINT kTextFlags = GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE;

HBITMAP copyBitmap(HBITMAP source) {
  BITMAP info{};
  if (GetObject(source, sizeof info, &info) == 0) return 0;
  // The cast makes the whole product a LONG. A one-plane bitmap of 2 bytes per row and 10 rows
  // takes 2 * 10 * 1 = 20 bytes.
  LONG bytes = static_cast<LONG>(info.bmWidthBytes) * info.bmHeight * info.bmPlanes;
  std::vector<uint8_t> bits(bytes > 0 ? bytes : 1);
  // A short read would give a partly blank picture, so it counts as a failure.
  if (GetBitmapBits(source, bytes, bits.data()) != bytes) return 0;
  return CreateBitmap(info.bmWidth, info.bmHeight, info.bmPlanes, info.bmBitsPixel, bits.data());
}

HGLOBAL copyMetafilePicture(HGLOBAL source) {
  // The metafile's handle is the word at offset 6 of the picture header, so a usable block has at
  // least 8 bytes.
  if (GlobalSize(source) < 8) return 0;
  HGLOBAL copy = copyBlock(source);
  if (copy == 0) return 0;
  HMETAFILE metafile;
  {
    platform::LockedBlock<> p(copy);
    // Copying the block copied only the handle. The metafile itself must be duplicated too, or
    // freeing one picture would destroy the other's metafile.
    metafile = CopyMetaFile(getU16(p.get(), 6), nullptr);
    putU16(p.get(), 6, metafile);
  }
  if (metafile == 0) {
    // Only the new block is released; the source keeps its metafile.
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
        platform::LockedBlock<const uint8_t> p(data);
        // The handle has to be read before the block that holds it is freed. A block too short to
        // hold one is just freed.
        HMETAFILE metafile = p && GlobalSize(data) >= 8 ? getU16(p.get(), 6) : 0;
        p.unlock();
        GlobalFree(data);
        if (metafile != 0) DeleteMetaFile(metafile);
      }
      break;
    default:
      // Every other format is a plain global block; a palette is released for bitmaps only.
      if (data != 0) GlobalFree(data);
      break;
  }
}

DWORD COPYOBJECTDATAWITHPALETTE(WORD format, HANDLE data, HANDLE palette) {
  if (data == 0 && palette == 0) return 0;
  switch (format) {
    case kDataBitmap: {
      // The two halves are copied independently, so either word of the result can be 0 when its
      // copy fails or its source is missing.
      HBITMAP bitmap = data != 0 ? copyBitmap(data) : 0;
      HPALETTE paletteCopy = palette != 0 ? COPYPALETTE(palette) : 0;
      return MAKELONG(bitmap, paletteCopy);
    }
    case kDataMetafile:
      return MAKELONG(data != 0 ? copyMetafilePicture(data) : 0, 0);
    default:
      // The bytes are copied unread, so this branch serves any block, such as the packed DIB from
      // the clipboard.
      return MAKELONG(data != 0 ? copyBlock(data) : 0, 0);
  }
}

HANDLE COPYOBJECTDATA(WORD format, HANDLE data) {
  DWORD copy = COPYOBJECTDATAWITHPALETTE(format, data, 0);
  if (format == kDataBitmap && HIWORD(copy) != 0) DeleteObject(HIWORD(copy));
  return LOWORD(copy);
}

HGLOBAL NEWTEXTHANDLE(const char* text) {
  // The text must not be null and ends at its first NUL; NEWDATAHANDLEFROMBYTES takes a count
  // instead and needs no NUL.
  size_t length = std::strlen(text);
  HGLOBAL block = GlobalAlloc(kTextFlags, length + 1);
  if (block == 0) return 0;
  std::memcpy(platform::LockedBlock<>(block).get(), text, length + 1);
  return block;
}

HGLOBAL NEWDATAHANDLEFROMBYTES(const void* bytes, DWORD count) {
  // The extra byte is already zero through GMEM_ZEROINIT and ends the text, so a count of 0 gives
  // a valid empty text.
  HGLOBAL block = GlobalAlloc(kTextFlags, count + 1);
  if (block == 0) return 0;
  if (count > 0) std::memcpy(platform::LockedBlock<>(block).get(), bytes, count);
  return block;
}

namespace {

// A new text block holding `text`.
HGLOBAL textBlock(const std::string& text) { return NEWDATAHANDLEFROMBYTES(text.data(), static_cast<DWORD>(text.size())); }

// The stored text of a data block, read no further than the block: a new block of its size + 1.
HGLOBAL storedText(HGLOBAL data) {
  DWORD size = data != 0 ? GlobalSize(data) : 0;
  HGLOBAL text = GlobalAlloc(kTextFlags, size + 1);
  // Missing data gives an empty text; 0 comes back only when memory fails. The added zero byte
  // ends a text that fills its block completely.
  if (text == 0 || size == 0) return text;
  std::memcpy(platform::LockedBlock<>(text).get(), platform::LockedBlock<const uint8_t>(data).get(), size);
  return text;
}

// The value of a data field as text: its text for the text types, else empty (the typed values
// are shown by the data field itself).
HGLOBAL dataFieldText(HGLOBAL props) {
  std::string value;
  platform::LockedBlock<const uint8_t> p(props);
  // A property block too short for the value fields is treated like a field without text.
  if (p && GlobalSize(props) >= data_field::kSize) {
    WORD type = getU16(p.get(), data_field::kValueType);
    if (type == kFieldText || type == kFieldMasked) value = FARTEXT(getU32(p.get(), data_field::kValue));
  }
  return textBlock(value);
}

bool isPictureKind(WORD kind) { return kind == kKindPicture || kind == kKindButton; }

// The object's data as text before any separator replacement.
HGLOBAL objectText(HGLOBAL record, int index) {
  FormView form(record);
  if (!form.valid() || !form.inUse(index)) return 0;
  ObjectSlot object = form.object(index);
  WORD kind = object.kind();
  HWND window = object.window();
  // While a control exists its text may be newer than the slot's data, so it is asked first.
  if ((kind == kKindEditBox || kind == kKindInputBox || kind == kKindCustomControl) && window != 0) {
    int length = GetWindowTextLength(window);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    GetWindowText(window, text.data(), length + 1);
    return textBlock(text.c_str());
  }
  if (kind == kKindScrollBar && window != 0) {
    char position[10];
    std::snprintf(position, sizeof position, "%d", GetScrollPos(window, SB_CTL));
    return textBlock(position);
  }
  if (kind == kKindDataField) return dataFieldText(object.props());
  // A sheet's cells can be read only through its window; without one there is no text.
  if (kind == kKindSpreadsheet) return window != 0 ? XTABLEGETCONTENTS(window) : 0;
  if (kind == kKindOptionList) {
    return window != 0 ? static_cast<HGLOBAL>(SendMessage(window, WM_USER + 75, 0, 0)) : 0;
  }
  if ((kind == kKindListBox || kind == kKindComboBox) && window != 0) {
    // The slot's block is reused for the items and may get another handle when it grows, so the
    // handle must be written back to the slot. The caller still receives a separate copy at the
    // end.
    HGLOBAL data = object.data();
    if (kind == kKindListBox) {
      LISTBOXTOTEXT(&data, window);
    } else {
      COMBOBOXTOTEXT(&data, window);
    }
    object.setU16(slot::kData, data);
  }
  WORD format = object.dataFormat() & kDataFormatMask;
  // A button that shows a picture has no text, and its handle must not be read as one.
  if (kind == kKindButton && (format == kDataBitmap || format == kDataMetafile)) return 0;
  return storedText(object.data());
}

void replaceSeparator(HGLOBAL text, char separator, char replacement) {
  // A zero on either side switches the replacement off.
  if (text == 0 || replacement == 0 || separator == 0) return;
  platform::LockedBlock<char> p(text);
  for (DWORD i = 0, size = p ? GlobalSize(text) : 0; i < size && p[i] != '\0'; ++i) {
    // One character replaces one, in place, so neither the text's length nor the block's size
    // changes.
    if (p[i] == separator) p[i] = replacement;
  }
}

// The text GETOBJECTDATATEXTINTO and GETOBJECTDATATEXTLENGTH work on.
std::string textForCaller(HWND formWindow, int index) {
  HGLOBAL record = formOfWindow(formWindow);
  WORD kind = 0, format = 0;
  HGLOBAL data = 0;
  {
    FormView form(record);
    if (!form.valid() || !form.inUse(index)) return "";
    kind = form.object(index).kind();
    format = form.object(index).dataFormat() & kDataFormatMask;
    data = form.object(index).data();
  }
  HGLOBAL text = 0;
  switch (kind) {
    case kKindEditBox:
    case kKindInputBox:
    case kKindListBox:
    case kKindComboBox:
    case kKindDataField:
    case kKindSpreadsheet:
    case kKindOptionList:
    case kKindCustomControl:
      // Replacement 0 leaves the field separators as they are.
      text = GETOBJECTDATATEXT(record, index, 0);
      break;
    case kKindPicture:
    case kKindButton:
      // A bitmap or metafile has no text form, so such an object counts as empty.
      if (format <= kDataText && data != 0) text = storedText(data);
      break;
    case kKindGroupSelect:
    case kKindMenuItem:
    case kKindGroup:
      break;
    default:
      // Tables and scroll bars come here too: they give their stored data, not the state of a
      // control.
      if (data != 0) text = storedText(data);
      break;
  }
  if (text == 0) return "";
  std::string result;
  if (platform::LockedBlock<const char> p(text); p) result.assign(p.get(), strnlen(p.get(), GlobalSize(text)));
  // The block was made for this call alone; the caller works on the string.
  GlobalFree(text);
  return result;
}

}  // namespace

HGLOBAL GETOBJECTDATATEXTSEP(HGLOBAL record, int index, char replacement, char separator) {
  HGLOBAL text = objectText(record, index);
  // Note the order: this function takes the replacement first, replaceSeparator the separator
  // first.
  replaceSeparator(text, separator, replacement);
  return text;
}

HGLOBAL GETOBJECTDATATEXT(HGLOBAL record, int index, char replacement) {
  return GETOBJECTDATATEXTSEP(record, index, replacement, task().fieldSeparator);
}

DWORD GETOBJECTDATACOPY(HWND formWindow, int index, WORD* format, char replacement) {
  *format = kDataText;
  HGLOBAL record = formOfWindow(formWindow);
  WORD kind, dataFormat;
  HGLOBAL data;
  HANDLE palette;
  {
    // The view covers only this block; the text functions below open their own view of the same
    // record.
    FormView form(record);
    if (!form.valid() || !form.inUse(index)) return 0;
    ObjectSlot object = form.object(index);
    kind = object.kind();
    dataFormat = object.dataFormat() & kDataFormatMask;
    data = object.data();
    palette = object.palette();
  }
  switch (kind) {
    case kKindEditBox:
    case kKindTable:
    case kKindInputBox:
    case kKindListBox:
    case kKindComboBox:
    case kKindSpreadsheet:
    case kKindOptionList:
    case kKindCustomControl:
    case kKindDataField:
      // A text handle fills the low word only, so the palette half is 0 and `format` keeps its
      // preset text value.
      return GETOBJECTDATATEXT(record, index, replacement);
    case kKindPicture:
    case kKindButton:
      // Formats beyond the metafile are refused here, while `format` still says text.
      if (data == 0 || dataFormat > kDataMetafile) return 0;
      *format = dataFormat;
      return COPYOBJECTDATAWITHPALETTE(dataFormat, data, palette);
    case kKindGroupSelect:
    case kKindMenuItem:
    case kKindScrollBar:
    case kKindGroup:
      return 0;
    default:
      return data != 0 ? storedText(data) : 0;
  }
}

WORD GETOBJECTDATATEXTLENGTH(HWND formWindow, int index) {
  if (formWindow == 0) return 0;
  std::string text = textForCaller(formWindow, index);
  // Counts the NUL, so "ABC" gives 4, while an empty text gives 0 and not 1. Longer texts are
  // capped at 0xFFFF to fit the WORD.
  return text.empty() ? 0 : static_cast<WORD>(std::min<size_t>(text.size() + 1, 0xFFFF));
}

WORD GETOBJECTDATATEXTINTO(HWND formWindow, int index, LPSTR buffer, WORD size) {
  if (buffer == nullptr || size == 0) return 0;
  buffer[0] = '\0';
  if (formWindow == 0) return 0;
  std::string text = textForCaller(formWindow, index);
  if (text.empty()) return 0;
  // One byte stays for the NUL: size 4 and "HELLO" store "HEL" and return 4, the bytes written and
  // not the full length.
  size_t length = std::min<size_t>(text.size(), size - 1u);
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
  return static_cast<WORD>(length + 1);
}

WORD COPYDATABETWEENOBJECTS(HWND windowA, LPCSTR nameA, HWND windowB, LPCSTR nameB) {
  if (windowA == 0 || windowB == 0) return 0;
  WORD kindA = 0, kindB = 0, formatWord = 0;
  int a = _FINDOBJECT(windowA, nameA, &kindA, &formatWord);
  int b = _FINDOBJECT(windowB, nameB, &kindB, &formatWord);
  // Both objects must exist before anything is copied, so this return has nothing to free.
  if (a < 0 || b < 0) return 0;
  WORD format = kDataText;
  // With replacement 0 the text reaches the target with its own separators.
  DWORD copy = GETOBJECTDATACOPY(windowA, a, &format, 0);
  if (copy == 0) return 0;
  // Only picture boxes and buttons can take a bitmap or metafile; for other targets the copy is
  // released again.
  if (format != kDataText && !isPictureKind(kindB)) {
    FREEOBJECTDATA(LOWORD(copy), HIWORD(copy), format);
    return 0;
  }
  // The copy now passes to the target object and is not freed here.
  SETOBJECTDATA(windowB, b, copy, format, 0);
  return 1;
}
