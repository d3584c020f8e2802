// Drawing properties of objects (see object_properties.h).
#include "model/object_properties.h"

#include <optional>

#include "kernel/locked_block.h"
#include "model/designer_link.h"
#include "model/selection_marks.h"
#include "model/form_mapping.h"
#include "model/form_record.h"
#include "model/gdi_cache.h"
#include "model/property_blocks.h"
#include "model/sheet_object.h"
#include "model/task_state.h"
#include "win16.h"

using namespace plt;

namespace {

constexpr COLORREF kKeepColor = 0xFFFFFFFF;
constexpr int16_t kPenSolid = 0;
constexpr int16_t kPenNone = 5;

// The object's style record (or a data field's value style) locked for one change; `at` is 0 when
// the object or its block is missing.
class StyleAccess {
 public:
  // Leaves `at` null for an unused index and for a missing or short block, so callers test only
  // that pointer before touching a field.
  StyleAccess(HWND formWindow, int index, bool valueStyle = false) : form_(formOfWindow(formWindow)) {
    if (!form_.inUse(index)) return;
    ObjectSlot object = form_.object(index);
    kind_ = object.kind();
    hidden_ = (object.flags() & kObjectHidden) != 0;
    // Only a data field has a second style record. For other kinds the value flag is ignored and
    // the ordinary style is used.
    size_t base = valueStyle && kind_ == kKindDataField ? data_field::kValueStyle : 0;
    block_.emplace(object.props());
    // Checking for a whole style record here is what lets the store functions write at any style
    // offset without a bounds test of their own.
    if (*block_ && GlobalSize(object.props()) >= base + style::kSize) at = block_->get() + base;
  }
  // `at` points into the block this object has locked, so the lock must have exactly one owner.
  StyleAccess(const StyleAccess&) = delete;
  StyleAccess& operator=(const StyleAccess&) = delete;

  WORD kind() const { return kind_; }
  // The repaint rule: a change is shown unless the object is hidden on a running form.
  bool showsChange() const { return !(hidden_ && task().run.runMode != 0); }
  // Stores a field and tells whether it changed.
  bool store16(size_t offset, WORD value) {
    // Compared before the write, since afterwards the old value is gone. `at` must not be null.
    bool changed = getU16(at, offset) != value;
    putU16(at, offset, value);
    return changed;
  }
  bool store32(size_t offset, DWORD value) {
    bool changed = getU32(at, offset) != value;
    putU32(at, offset, value);
    return changed;
  }

  // Valid only while this object lives; the block is unlocked when it goes out of scope.
  uint8_t* at = nullptr;

 private:
  FormView form_;
  std::optional<platform::LockedBlock<uint8_t>> block_;
  WORD kind_ = 0;
  bool hidden_ = false;
};

void repaintIf(bool wanted, HWND formWindow, int index) {
  if (wanted) REDRAWOBJECT(formWindow, index);
}

// The common path of the colour setters. It answers the previous colour, or the given one when
// there is no style record.
COLORREF setColorField(HWND formWindow, int index, size_t offset, COLORREF color, bool value, bool repaint) {
  bool changed;
  bool shows;
  COLORREF old;
  {
    // The inner scope ends the lock and the form view before the repaint, because REDRAWOBJECT
    // opens the form itself and may change the object's slot.
    StyleAccess style(formWindow, index, value);
    if (style.at == nullptr) return color;
    old = getU32(style.at, offset);
    changed = style.store32(offset, color);
    // Input boxes are left out because repainting one through REDRAWOBJECT takes its window away,
    // which a mere colour change must not do.
    shows = style.showsChange() && style.kind() != kKindInputBox;
  }
  repaintIf(repaint && changed && shows, formWindow, index);
  return old;
}

// The input box hands its text back to its data and loses its window; the form paints it.
void giveInputBoxTextBack(HGLOBAL record, int index) {
  FormView form(record);
  ObjectSlot object = form.object(index);
  HWND window = object.window();
  if (window == 0) return;
  int length = GetWindowTextLength(window);
  if (length > 0) {
    // One byte more than the text length, for the closing NUL.
    HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, length + 1);
    platform::LockedBlock<char> p(text);
    if (p) {
      GetWindowText(window, p.get(), length + 1);
      // Unlocked before the handle is stored, so the slot receives a block that is no longer held
      // here.
      p.unlock();
      // The old data is freed only once the new text is complete; if the allocation fails, the
      // object keeps what it had.
      if (object.data() != 0) GlobalFree(object.data());
      object.setU16(slot::kData, text);
      // Only the format bits are replaced, by 1; the other bits of the word are kept.
      object.setU16(slot::kDataFormat, static_cast<WORD>((object.dataFormat() & ~kDataFormatMask) | 1));
    } else if (text != 0) {
      GlobalFree(text);
    }
  }
  // Cleared before the window is destroyed, because DestroyWindow sends messages before it returns
  // and code reached through them must not find a dying window in the slot.
  object.setU16(slot::kWindow, 0);
  DestroyWindow(window);
}

}  // namespace

void REDRAWOBJECT(HWND formWindow, int index) {
  if (index < 0) return;
  HGLOBAL record = formOfWindow(formWindow);
  // Everything needed is copied out of the form first, so no view is open while the input box is
  // changed or UpdateWindow runs the paint code.
  WORD kind;
  HWND window;
  RECT area;
  {
    FormView form(record);
    if (!form.inUse(index)) return;
    kind = form.object(index).kind();
    window = form.object(index).window();
    area = formToClient(record, form.object(index).rect());
  }
  // Widened so that drawing just outside the rectangle is erased too: an area from 10 to 50
  // becomes 2 to 58. On a running form only lines need this.
  if (task().run.runMode == 0 || kind == kKindLine) InflateRect(&area, 8, 8);
  // Has to come before the window test. An input box may have a window, but that window is about
  // to go, so it is the form's area that must be repainted.
  if (kind == kKindInputBox) {
    giveInputBoxTextBack(record, index);
    InvalidateRect(formWindow, &area, TRUE);
  } else if (window != 0) {
    InvalidateRect(window, nullptr, TRUE);
  } else {
    InvalidateRect(formWindow, &area, TRUE);
    // An object without a window is painted at once; the other two cases wait for the next paint
    // message.
    UpdateWindow(formWindow);
  }
}

WORD SETOBJECTALIGNMENT(HWND formWindow, int index, WORD alignment) {
  WORD old;
  bool repaint;
  {
    StyleAccess style(formWindow, index);
    if (style.at == nullptr) return alignment;
    old = getU16(style.at, style::kAlignment);
    // The store must stand to the left of &&. The other way round, a hidden object on a running
    // form would skip the store and keep its old value. The other setters written this way depend
    // on the same order.
    repaint = style.store16(style::kAlignment, alignment) && style.showsChange();
  }
  repaintIf(repaint, formWindow, index);
  return old;
}

void SETOBJECTFILLPATTERN(HWND formWindow, int index, WORD pattern, BOOL repaint) {
  bool shown;
  {
    StyleAccess style(formWindow, index);
    if (style.at == nullptr) return;
    shown = style.store16(style::kFillPattern, pattern) && style.showsChange();
  }
  repaintIf(repaint && shown, formWindow, index);
}

void SETOBJECTFILLPATTERNREDRAW(HWND formWindow, int index, WORD pattern) {
  SETOBJECTFILLPATTERN(formWindow, index, pattern, TRUE);
}

namespace {
// The window of a spreadsheet object, 0 for other objects.
HWND sheetWindow(HWND formWindow, int index) {
  FormView form(formOfWindow(formWindow));
  if (!form.valid() || !form.inUse(index) || form.object(index).kind() != kKindSpreadsheet) return 0;
  return form.object(index).window();
}
}  // namespace

// A spreadsheet with a window also colours its selected block or active cell and answers that
// cell's colour.
COLORREF SETOBJECTFILLCOLORWINDOW(HWND formWindow, int index, COLORREF color) {
  // The style record is changed for a spreadsheet as well. The sheet is told even when the
  // object's own fill colour was already the same.
  COLORREF old = setColorField(formWindow, index, style::kFillColor, color, false, true);
  HWND sheet = sheetWindow(formWindow, index);
  return sheet != 0 ? XTABLESETBKCOLOR(sheet, color) : old;
}

COLORREF SETOBJECTFILLCOLOR(HWND formWindow, int index, WORD colorLow, WORD colorHigh) {
  // The colour arrives as two words: low 0x3344 and high 0x0022 make 0x00223344.
  return SETOBJECTFILLCOLORWINDOW(formWindow, index, static_cast<COLORREF>(MAKELONG(colorLow, colorHigh)));
}

void SETOBJECTPEN(HWND formWindow, int index, COLORREF color, int width, BOOL repaint) {
  bool changed = false;
  bool shows;
  {
    StyleAccess style(formWindow, index);
    if (style.at == nullptr) return;
    // The |= operator always evaluates its right side, so every store below takes place even after
    // an earlier one reported a change. When both colour and width are to be kept, nothing changes
    // and nothing is repainted.
    if (color != kKeepColor) changed |= style.store32(style::kPenColor, color);
    if (width >= 0) {
      changed |= style.store16(style::kPenWidth, static_cast<WORD>(width));
      changed |= style.store16(style::kPenStyle, static_cast<WORD>(width != 0 ? kPenSolid : kPenNone));
    }
    shows = style.showsChange();
  }
  repaintIf(repaint && changed && shows, formWindow, index);
}

void SETOBJECTPENREDRAW(HWND formWindow, int index, WORD colorLow, WORD colorHigh, int width) {
  SETOBJECTPEN(formWindow, index, static_cast<COLORREF>(MAKELONG(colorLow, colorHigh)), width, TRUE);
}

COLORREF SETOBJECTTEXTCOLOR(HWND formWindow, int index, COLORREF color, BOOL value) {
  COLORREF old = setColorField(formWindow, index, style::kTextColor, color, value != 0, true);
  // A value colour belongs to a data field's second style, so it is never passed on to a sheet.
  HWND sheet = value ? 0 : sheetWindow(formWindow, index);
  return sheet != 0 ? XTABLESETTEXTCOLOR(sheet, color) : old;
}

COLORREF SETOBJECTTEXTCOLORPLAIN(HWND formWindow, int index, COLORREF color) {
  return SETOBJECTTEXTCOLOR(formWindow, index, color, FALSE);
}

LONG GETOBJECTCOLOR(HWND formWindow, int index, WORD number) {
  if (index < 0) {
    if (number != kColorFill) return -1;
    FormView form(formOfWindow(formWindow));
    return form.valid() ? static_cast<LONG>(form.u32(header::kBackColor)) : -1;
  }
  StyleAccess style(formWindow, index, number == kColorValue);
  if (style.at == nullptr) return -1;
  switch (number) {
    case kColorFill: return static_cast<LONG>(getU32(style.at, style::kFillColor));
    // Both numbers read the same offset, because StyleAccess has already moved `at` to the value
    // style when number 3 was asked for.
    case kColorText: case kColorValue: return static_cast<LONG>(getU32(style.at, style::kTextColor));
    case kColorLine: return static_cast<LONG>(getU32(style.at, style::kPenColor));
    default: return -1;
  }
}

COLORREF SETOBJECTCOLORBYINDEX(HWND formWindow, int index, WORD number, COLORREF color, BOOL repaint) {
  if (index < 0) {
    if (number != kColorFill) return color;
    COLORREF old;
    {
      FormView form(formOfWindow(formWindow));
      if (!form.valid()) return color;
      old = form.u32(header::kBackColor);
      form.setU32(header::kBackColor, color);
    }
    // The background shows everywhere, so the whole window is invalidated, even if the colour
    // stayed the same.
    if (repaint) InvalidateRect(formWindow, nullptr, TRUE);
    return old;
  }
  // These cases change only the style record; unlike SETOBJECTFILLCOLORWINDOW and
  // SETOBJECTTEXTCOLOR they do not colour the cells of a sheet.
  switch (number) {
    case kColorText: return setColorField(formWindow, index, style::kTextColor, color, false, repaint);
    case kColorLine: return setColorField(formWindow, index, style::kPenColor, color, false, repaint);
    case kColorValue: return setColorField(formWindow, index, style::kTextColor, color, true, repaint);
    // Takes number 0 and every unknown number as the fill colour, whereas GETOBJECTCOLOR answers
    // -1 for unknown ones.
    default: return setColorField(formWindow, index, style::kFillColor, color, false, repaint);
  }
}

WORD GETOBJECTFONT(HWND formWindow, int index, LOGFONT* font, BOOL value) {
  if (index < 0 || font == nullptr) return 0;
  StyleAccess style(formWindow, index, value != 0);
  if (style.at != nullptr) readLogFont(style.at + style::kFont, font);
  return 1;
}

namespace {

// The kinds whose control is sent a new font. The input box is missing because applyFontToObject
// deals with it earlier.
bool showsTextInWindow(WORD kind) {
  switch (kind) {
    case kKindEditBox: case kKindButton: case kKindListBox: case kKindComboBox: case kKindSpreadsheet:
    case kKindOptionList: case kKindCustomControl:
      return true;
    default:
      return false;
  }
}

// The height of one input line in the font: text line, two borders and a quarter of the dialog
// base height.
int inputLineHeight(const LOGFONT& twipsFont) {
  LOGFONT font = twipsFont;
  // Done on a copy, so the caller's font stays in twips. A twip is 1/1440 inch: 240 twips are 16
  // pixels at 96 dots per inch.
  font.lfHeight = DEVICEFROMTWIPS(font.lfHeight, task().screen.dpiY);
  // Width 0 lets GDI choose the width that suits the converted height.
  font.lfWidth = 0;
  HFONT made = CreateFontIndirect(&font);
  HDC screen = GetDC(0);
  HGDIOBJ old = SelectObject(screen, made);
  TEXTMETRIC metrics{};
  GetTextMetrics(screen, &metrics);
  // The old font goes back first, since a font must not be deleted while it is selected into a
  // device context.
  SelectObject(screen, old);
  ReleaseDC(0, screen);
  DeleteObject(made);
  // With a text height of 16, borders of 1 and a base height of 16 this gives 16 + 2 + 4 = 22
  // pixels.
  return metrics.tmHeight + 2 * GetSystemMetrics(SM_CYBORDER) + HIWORD(GetDialogBaseUnits()) / 4;
}

}  // namespace

void plt::applyFontToObject(HWND formWindow, int index, const LOGFONT& font, bool value, bool repaint) {
  if (index < 0) return;
  WORD kind;
  HWND window;
  {
    StyleAccess style(formWindow, index, value);
    if (style.at == nullptr) return;
    kind = style.kind();
    // Without this test the value flag would overwrite the ordinary font of other kinds, because
    // StyleAccess falls back to their only style record.
    if (value && kind != kKindDataField) return;
    writeLogFont(style.at + style::kFont, font);
  }
  {
    FormView form(formOfWindow(formWindow));
    window = form.object(index).window();
  }
  if (kind == kKindInputBox && !value) {
    // Runs while the rectangle still has its old height, so the old area is invalidated. It also
    // removes the box's window, so the handle read above must not be used after it.
    if (repaint) REDRAWOBJECT(formWindow, index);
    FormView form(formOfWindow(formWindow));
    ObjectSlot object = form.object(index);
    RECT r = object.rect();
    // The top edge stays and the bottom follows the font: top 100 with a line of 22 gives bottom
    // 122.
    r.bottom = static_cast<int16_t>(r.top + inputLineHeight(font));
    object.setRect(r);
    return;
  }
  if (!value && showsTextInWindow(kind)) {
    HGDIOBJ cached = GETCACHEDGDIOBJECT(&font, kCacheFont);
    if (window != 0 && cached != 0) {
      // The common procedure gives the control's old font back to the cache.
      LPARAM redraw = kind == kKindSpreadsheet ? MAKELPARAM(1, 1) : MAKELPARAM(TRUE, 0);
      SendMessage(window, WM_SETFONT, cached, redraw);
    } else if (cached != 0) {
      // No window took the font over, so the reference just obtained from the cache is given back
      // here.
      RELEASECACHEDGDIOBJECT(cached, kCacheFont);
    }
  }
  if (repaint) REDRAWOBJECT(formWindow, index);
}

void SETOBJECTSTYLEHALF(HWND formWindow, int index, WORD value, BOOL high, BOOL repaint) {
  bool shown;
  {
    StyleAccess style(formWindow, index);
    if (style.at == nullptr) return;
    // The high half of the frame style lies two bytes after the low half, so each can be stored as
    // a word without disturbing the other.
    shown = style.store16(style::kFrameStyle + (high ? 2 : 0), value) && style.showsChange();
  }
  repaintIf(repaint && shown, formWindow, index);
}

void APPLYOBJECTFONT(HWND formWindow, int index, BOOL value, BOOL repaint) {
  if (index < 0) return;
  LOGFONT font{};
  DESIGNERDEFAULTFONT(&font);
  bool inputBox;
  {
    FormView form(formOfWindow(formWindow));
    if (!form.valid() || !form.inUse(index)) return;
    inputBox = form.object(index).kind() == kKindInputBox;
  }
  // The selection is redrawn once before and once after, because the new font changes the box's
  // height and with it the place of the marks.
  if (inputBox && !value) REDRAWSELECTION(formWindow);
  plt::applyFontToObject(formWindow, index, font, value != 0, repaint != 0);
  if (inputBox && !value) REDRAWSELECTION(formWindow);
}

void APPLYOBJECTFONTREDRAW(HWND formWindow, int index, BOOL value) { APPLYOBJECTFONT(formWindow, index, value, TRUE); }

WORD SETOBJECTALIGNMENTREDRAW(HWND formWindow, int index, WORD alignment) {
  return SETOBJECTALIGNMENT(formWindow, index, alignment);
}

void SETCLASSCURSOR(HWND window, WORD id) {
  HCURSOR cursor = LoadCursor(GetModuleHandle("PLT"), MAKEINTRESOURCE(id));
  // A class word is shared, so the cursor changes for every window of this class, not just the one
  // given.
  if (window != 0 && cursor != 0) SetClassWord(window, GCW_HCURSOR, cursor);
}

void SETCLASSCURSOR2(HWND window, WORD id) { SETCLASSCURSOR(window, id); }
