// An object's data through the clipboard (see object_clipboard.h).
#include "kernel/locked_block.h"
#include "model/object_clipboard.h"
#include "model/sheet_object.h"

#include <cstring>

#include "model/dib_pictures.h"
#include "model/form_mapping.h"
#include "model/form_record.h"
#include "model/object_data.h"
#include "model/property_blocks.h"
#include "win16.h"

using namespace plt;

namespace {

// Object data as it comes off the clipboard: MAKELONG(handle, palette) and its format.
struct Picture {
  HANDLE data = 0;
  HANDLE palette = 0;
  WORD format = kDataNone;
  explicit operator bool() const { return data != 0; }
};

// A text block of the clipboard, cut at its first NUL or at the block's end.
HGLOBAL textCopy(HGLOBAL block) {
  DWORD size = GlobalSize(block);
  platform::LockedBlock<const char> p(block);
  if (!p) return 0;
  // The new block is one byte longer than the text and zeroed, so the copy ends in a NUL even if
  // the source had none.
  return NEWDATAHANDLEFROMBYTES(p.get(), static_cast<DWORD>(strnlen(p.get(), size)));
}

Picture clipboardPicture(HWND window) {
  // Each attempt opens and closes the clipboard itself, so the clipboard must not be open when
  // this is called. A metafile wins over a bitmap, and text is the last resort.
  if (HANDLE metafile = GETCLIPBOARDDATACOPY(window, kDataMetafile)) return Picture{metafile, 0, kDataMetafile};
  if (DWORD bitmap = GETCLIPBOARDBITMAP(window)) return Picture{LOWORD(bitmap), HIWORD(bitmap), kDataBitmap};
  if (HANDLE text = GETCLIPBOARDDATACOPY(window, kDataText)) return Picture{text, 0, kDataText};
  return Picture{};
}

// The slot's data handle replaced by a text (the old data freed), its format the text format.
void replaceWithText(const ObjectSlot& object, HGLOBAL text) {
  // The handle may already be the stored one; freeing it then would leave the slot with a dead
  // block.
  if (object.data() != 0 && object.data() != text) GlobalFree(object.data());
  object.setU16(slot::kData, text);
  // Only the bits under the format mask change; the other bits of the word stay as they were.
  object.setU16(slot::kDataFormat, static_cast<WORD>((object.dataFormat() & ~kDataFormatMask) | kDataText));
}

bool isPictureButtonSlot(const ObjectSlot& object) {
  if (object.props() == 0 || GlobalSize(object.props()) < control::kSize) return false;
  platform::LockedBlock<const uint8_t> p(object.props());
  // All three bits of the mask must be set: styles ending in 0xB or 0xF pass, 0x9 does not.
  return p && (getU32(p.get(), control::kWindowStyle) & 0x000B) == 0x000B;
}

// Puts the clipboard's data into the object of the locked form; true when it must be repainted.
bool pasteIntoSlot(HWND formWindow, const ObjectSlot& object) {
  HWND window = object.window();
  switch (object.kind()) {
    case kKindEditBox:
    case kKindInputBox: {
      HGLOBAL text = GETCLIPBOARDDATACOPY(formWindow, kDataText);
      // Without a text nothing is changed, but an object with a window is still reported for
      // repainting.
      if (text == 0) return window != 0;
      if (window == 0) {
        replaceWithText(object, text);
        return false;
      }
      // The temporary lock lasts until the end of this statement, so the block is unlocked again
      // before it is freed.
      SetWindowText(window, platform::LockedBlock<const char>(text).get());
      GlobalFree(text);
      // The window now holds the text and objectText reads it from there, so the stored block is
      // dropped and its handle cleared.
      if (object.data() != 0) GlobalFree(object.data());
      object.setU16(slot::kData, 0);
      return true;
    }
    case kKindTable: {
      if (window == 0) return false;
      HGLOBAL text = GETCLIPBOARDDATACOPY(formWindow, kDataText);
      // This message goes out even when the clipboard has no text; the second one carries the text
      // handle in its low word.
      SendMessage(window, WM_USER, 0, MAKELONG(0, 2));
      if (text != 0) SendMessage(window, WM_USER, 0, MAKELONG(text, 1));
      return true;
    }
    case kKindPicture: {
      // The old picture is freed before the clipboard is read, so a clipboard with nothing usable
      // leaves the box empty, with format 0. The three slot words must be overwritten afterwards,
      // as they still name freed handles.
      FREEOBJECTDATA(object.data(), object.palette(), object.dataFormat() & kDataFormatMask);
      Picture picture = clipboardPicture(formWindow);
      object.setU16(slot::kData, picture.data);
      object.setU16(slot::kPalette, picture.palette);
      object.setU16(slot::kDataFormat, picture ? picture.format : 0);
      return true;
    }
    case kKindButton:
    case kKindCustomControl: {
      if (object.kind() == kKindButton && isPictureButtonSlot(object)) {
        // Unlike a picture box, the button keeps its old picture when the clipboard offers
        // nothing, and the other bits of its format word survive the change.
        if (Picture picture = clipboardPicture(formWindow)) {
          FREEOBJECTDATA(object.data(), object.palette(), object.dataFormat() & kDataFormatMask);
          object.setU16(slot::kData, picture.data);
          object.setU16(slot::kPalette, picture.palette);
          object.setU16(slot::kDataFormat, static_cast<WORD>((object.dataFormat() & ~kDataFormatMask) | picture.format));
          if (window != 0) SetWindowText(window, nullptr);
        }
        return true;
      }
      HGLOBAL text = GETCLIPBOARDDATACOPY(formWindow, kDataText);
      if (text != 0) {
        // The slot keeps the block, so it is not freed after the window has taken its text.
        replaceWithText(object, text);
        if (window != 0) SetWindowText(window, platform::LockedBlock<const char>(text).get());
      }
      return window != 0;
    }
    case kKindListBox:
    case kKindOptionList:
    case kKindComboBox:
    case kKindPanel: {
      HGLOBAL text = GETCLIPBOARDDATACOPY(formWindow, kDataText);
      if (text != 0) {
        replaceWithText(object, text);
        if (window != 0 && object.kind() == kKindComboBox) TEXTTOCOMBOBOX(window, text);
        // The control is filled from the block that the slot now owns. A panel gets the stored
        // text only.
        if (window != 0 && object.kind() != kKindComboBox && object.kind() != kKindPanel) TEXTTOLISTBOX(window, text);
      }
      return window != 0 && (object.kind() == kKindListBox || object.kind() == kKindOptionList);
    }
    case kKindSpreadsheet: {
      // The sheet holds its cells itself: the text fills it (its selected block, if any).
      if (window == 0) return false;
      HGLOBAL text = GETCLIPBOARDDATACOPY(formWindow, kDataText);
      if (text == 0) return false;
      XTABLESETCONTENTS(window, text);
      // The sheet has been filled from the text, and no slot keeps the block, so it is freed here.
      GlobalFree(text);
      return true;
    }
    case kKindGroupSelect:
    case kKindMenuItem:
    case kKindScrollBar:
    case kKindGroup:
      return false;
    default:
      // For the remaining kinds the text is just stored; a repaint is asked for even when there
      // was none.
      if (HGLOBAL text = GETCLIPBOARDDATACOPY(formWindow, kDataText)) replaceWithText(object, text);
      return true;
  }
}

}  // namespace

WORD COPYOBJECTTOCLIPBOARD(HWND formWindow, int index) {
  WORD format = kDataNone;
  // The copy is made before the clipboard is opened, so an object without data leaves the
  // clipboard's present contents alone.
  DWORD copy = GETOBJECTDATACOPY(formWindow, index, &format, '\t');
  HANDLE data = LOWORD(copy), palette = HIWORD(copy);
  if (data == 0) {
    if (palette != 0) DeleteObject(palette);
    return 0;
  }
  if (!OpenClipboard(formWindow)) {
    FREEOBJECTDATA(data, palette, format);
    return 0;
  }
  EmptyClipboard();
  // From here on the system owns the handles given to the clipboard; they must not be freed or
  // changed by this code.
  SetClipboardData(format, data);
  if (format == kDataBitmap && palette != 0) SetClipboardData(CF_PALETTE, palette);
  CloseClipboard();
  return 1;
}

HANDLE GETCLIPBOARDDATACOPY(HWND window, WORD format) {
  // The format is tested first, so a refused format returns without having opened the clipboard.
  if ((format != kDataText && format != kDataMetafile) || !OpenClipboard(window)) return 0;
  HANDLE copy = 0;
  // The handle belongs to the clipboard and is valid only while it is open, hence a copy before
  // closing.
  if (HANDLE data = GetClipboardData(format)) copy = format == kDataText ? textCopy(data) : COPYOBJECTDATA(format, data);
  CloseClipboard();
  return copy;
}

DWORD GETCLIPBOARDBITMAP(HWND window) {
  if (!IsClipboardFormatAvailable(CF_DIB) && !IsClipboardFormatAvailable(CF_BITMAP)) return 0;
  if (!OpenClipboard(window)) return 0;
  HGLOBAL packed = 0;
  HPALETTE palette = 0;
  HPALETTE given = static_cast<HPALETTE>(GetClipboardData(CF_PALETTE));
  if (HGLOBAL dib = GetClipboardData(CF_DIB)) {
    // A DIB that fails this test gives 0 in the end; CF_BITMAP is tried only when no CF_DIB handle
    // was returned.
    if (packedDibIsWhole(dib)) {
      // The text format is passed because it selects a plain copy of the block's bytes, which is
      // what a packed DIB needs.
      packed = static_cast<HGLOBAL>(COPYOBJECTDATA(kDataText, dib));
      palette = given != 0 ? COPYPALETTE(given) : PALETTEFROMDIB(packed);
    }
  } else if (HBITMAP bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP))) {
    // The palette is copied in both cases, so the result can be deleted without touching the
    // clipboard's palette or the stock one.
    palette = COPYPALETTE(given != 0 ? given : static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)));
    packed = BITMAPTOPACKEDDIB(bitmap, BI_RGB, 0, palette);
  }
  CloseClipboard();
  // Only own copies are used from here on, so the clipboard could be closed already. The packed
  // DIB is just an intermediate step.
  HBITMAP device = packed != 0 ? DIBTODEVICEBITMAP(packed, palette) : 0;
  if (packed != 0) GlobalFree(packed);
  if (device == 0) {
    if (palette != 0) DeleteObject(palette);
    return 0;
  }
  return MAKELONG(device, palette);
}

WORD PASTEINTOOBJECT(HWND formWindow, HGLOBAL record, int index) {
  bool repaint;
  {
    FormView form(record);
    if (!form.valid() || !form.inUse(index)) return 0;
    // The form view ends with this block, before INVALIDATEOBJECT works on the same object through
    // its window.
    repaint = pasteIntoSlot(formWindow, form.object(index));
  }
  if (repaint) INVALIDATEOBJECT(formWindow, index);
  return repaint ? 1 : 0;
}
