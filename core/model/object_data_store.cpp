// The store of object data: where each kind keeps what it is given (see object_data.h).
#include <cstdlib>
#include <cstring>
#include <string>

#include "kernel/locked_block.h"
#include "model/data_field_values.h"
#include "model/form_mapping.h"
#include "model/form_record.h"
#include "model/object_commands.h"
#include "model/object_data.h"
#include "model/property_blocks.h"
#include "model/sheet_object.h"
#include "model/task_state.h"
#include "win16.h"

using namespace plt;

namespace {

constexpr UINT kOptionListSetItems = WM_USER + 76;  // the control replaces its items, frees the text
constexpr LPARAM kDataReceivedEvent = 64;

// The text of a block (read no further than the block), its trailing CR LF cut.
std::string textOf(HGLOBAL handle) {
  std::string text = textOfBlock(handle);
  if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0) text.resize(text.size() - 2);
  return text;
}

// Cuts a trailing CR LF of the text in the block itself.
void cutTrailingLineEnd(HGLOBAL handle) {
  platform::LockedBlock<char> p(handle);
  if (!p) return;
  size_t length = strnlen(p.get(), GlobalSize(handle));
  if (length >= 2 && p[length - 2] == '\r' && p[length - 1] == '\n') p[length - 2] = '\0';
}

// Replaces the slot's data handle by `handle` (the old one freed), palette 0.
void keepText(ObjectSlot object, HGLOBAL handle) {
  if (object.data() != 0 && object.data() != handle) GlobalFree(object.data());
  object.setU16(slot::kData, handle);
  object.setU16(slot::kPalette, 0);
}

// A picture box or picture button: the old data freed by its format, the new kept with its
// format (bit 0x1000 kept); an empty text or unknown format leaves the format 0.
void storePicture(ObjectSlot object, HANDLE handle, HANDLE palette, WORD format) {
  FREEOBJECTDATA(object.data(), object.palette(), object.dataFormat() & kDataFormatMask);
  WORD kept = object.dataFormat() & ~kDataFormatMask;
  bool usable = format >= kDataText && format <= kDataMetafile && !(format == kDataText && handle == 0);
  object.setU16(slot::kDataFormat, usable ? (kept | format) : kept);
  object.setU16(slot::kData, handle);
  object.setU16(slot::kPalette, palette);
}

bool isPictureButton(HWND window) {
  return window != 0 && (GetWindowLong(window, GWL_STYLE) & 0x000B) == 0x000B;
}

bool isPictureButtonObject(ObjectSlot object) {
  if (object.window() != 0) return isPictureButton(object.window());
  // Without a window the button's property block holds the style it is made with.
  HGLOBAL props = object.props();
  platform::LockedBlock<const uint8_t> p(props);
  return p && GlobalSize(props) >= control::kSize && (getU32(p.get(), control::kWindowStyle) & 0x000B) == 0x000B;
}

void setWindowTextFrom(HWND window, HGLOBAL handle) { SetWindowText(window, textOf(handle).c_str()); }

// Stores a text into the object by its kind; returns false when the object must not be repainted.
bool storeText(HWND formWindow, ObjectSlot object, HGLOBAL handle) {
  HWND window = object.window();
  switch (object.kind()) {
    case kKindEditBox:
    case kKindInputBox:
      if (window == 0) {
        keepText(object, handle);
      } else if (object.kind() == kKindInputBox) {
        setWindowTextFrom(window, handle);
        if (handle != 0) GlobalFree(handle);
      } else {
        SetWindowText(window, "");
        if (handle != 0) {
          std::string copy = textOfBlock(handle);
          SendMessage(window, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(copy.c_str()));
          GlobalFree(handle);
        }
      }
      break;
    case kKindTable:
      // The table's contents are kept by the table itself.
      if (window != 0) {
        SendMessage(window, WM_USER, 0, MAKELONG(0, 2));
        if (handle != 0) SendMessage(window, WM_USER, 0, MAKELONG(handle, 1));
      } else {
        // The old line index goes with the old contents; the table builds a new one when it needs it.
        if (object.palette() != 0) GlobalFree(object.palette());
        keepText(object, handle);
      }
      break;
    case kKindButton:
      keepText(object, handle);
      if (window != 0) setWindowTextFrom(window, handle);
      break;
    case kKindListBox:
    case kKindComboBox:
      keepText(object, handle);
      if (window != 0 && object.kind() == kKindListBox) TEXTTOLISTBOX(window, handle);
      if (window != 0 && object.kind() == kKindComboBox) TEXTTOCOMBOBOX(window, handle);
      break;
    case kKindScrollBar:
      if (window != 0 && handle != 0) {
        std::string text = textOf(handle).substr(0, 6);
        GlobalFree(handle);
        SetScrollPos(window, SB_CTL, std::atoi(text.c_str()), TRUE);
      } else if (handle != 0) {
        GlobalFree(handle);
      }
      return false;
    case kKindDataField: {
      // The text is read into the value by the field's type; the handle is not kept.
      std::string text = textOf(handle);
      if (handle != 0) GlobalFree(handle);
      storeFieldText(object.props(), text, false);
      break;
    }
    case kKindSpreadsheet:
      // The sheet holds its cells itself; without a window the object's data is its saved sheet.
      if (window != 0) XTABLESETCONTENTS(window, handle);
      if (handle != 0) GlobalFree(handle);
      break;
    case kKindOptionList:
      if (object.data() != 0) GlobalFree(object.data());
      object.setU16(slot::kData, 0);
      object.setU16(slot::kPalette, 0);
      if (window != 0 && handle != 0) {
        if (platform::LockedBlock<char> p(handle); p) {
          for (DWORD i = 0, size = GlobalSize(handle); i < size && p[i] != '\0'; ++i) {
            if (p[i] == ';') p[i] = '\t';
          }
        }
        SendMessage(window, kOptionListSetItems, handle, 0);
      } else if (handle != 0) {
        GlobalFree(handle);
      }
      break;
    case kKindCustomControl:
      if (window != 0) {
        setWindowTextFrom(window, handle);
        if (handle != 0) GlobalFree(handle);
        InvalidateRect(window, nullptr, TRUE);
      } else {
        keepText(object, handle);
      }
      break;
    case kKindMenuItem:
      if (handle != 0 && object.id() >= 1) {
        HMENU menu = GetMenu(formWindow);
        if (menu != 0 && ModifyMenu(menu, object.id(), MF_BYCOMMAND | MF_STRING, object.id(), textOf(handle).c_str())) {
          DrawMenuBar(formWindow);
        }
      }
      if (handle != 0) GlobalFree(handle);
      break;
    default:
      cutTrailingLineEnd(handle);
      keepText(object, handle);
      break;
  }
  return true;
}

}  // namespace

void SETOBJECTDATA(HWND formWindow, int index, DWORD data, WORD format, WORD postEvent) {
  HANDLE handle = LOWORD(data), palette = HIWORD(data);
  bool repaint = true;
  WORD eventMask = 0;
  {
    FormView form(formOfWindow(formWindow));
    if (!form.valid() || !form.inUse(index)) {
      if (handle != 0 || palette != 0) FREEOBJECTDATA(handle, palette, format);
      return;
    }
    ObjectSlot object = form.object(index);
    WORD kind = object.kind();
    eventMask = object.eventMask();
    if (kind == kKindGroup || kind == kKindGroupSelect) return;  // the member list stays; the caller keeps the data
    if (kind == kKindPicture || (kind == kKindButton && isPictureButtonObject(object))) {
      storePicture(object, handle, palette, format);
      if (kind == kKindButton && object.window() != 0) SetWindowText(object.window(), "");
    } else if (format != kDataText) {
      if (handle != 0 || palette != 0) FREEOBJECTDATA(handle, palette, format);
      return;
    } else {
      repaint = storeText(formWindow, object, handle);
    }
  }
  if (repaint) INVALIDATEOBJECT(formWindow, index);
  if (postEvent != 0 && (eventMask & kDataReceivedEvent) != 0) {
    PostMessage(formWindow, WM_USER + 10, static_cast<WPARAM>(index), kDataReceivedEvent);
  }
}

PLT_API void _SETDATA(HWND formWindow, int16_t index, HANDLE data, WORD format, WORD postEvent) {
  PLT_ENTRY_VOID();
  SETOBJECTDATA(formWindow, index, MAKELONG(data, 0), format, postEvent);
}
