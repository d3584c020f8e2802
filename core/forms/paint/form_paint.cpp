// Painting of forms (see form_paint.h).
#include "forms/paint/form_paint.h"

#include <algorithm>
#include <cstring>

#include "forms/objects/data_field.h"
#include "forms/objects/object_windows.h"
#include "forms/window/running_forms.h"
#include "forms/paint/shapes_paint.h"
#include "kernel/locked_block.h"
#include "model/form_mapping.h"
#include "model/form_record.h"
#include "model/property_blocks.h"
#include "model/selection_marks.h"
#include "model/task_state.h"

using namespace plt;
using namespace plt::forms;

namespace {


bool touches(const RECT& object, const RECT& update) {
  if (IsRectEmpty(&object)) return true;
  RECT common;
  return IntersectRect(&common, &object, &update) != 0;
}

bool isHiddenNow(ObjectSlot object) {
  return (object.flags() & kObjectHidden) != 0 && task().run.runMode != 0;
}

// Pass 1: the missing object windows are made (by object_windows.cpp, their one maker); the
// table and sheet windows in the update area repaint with the form.
void refreshObjectWindows(HWND formWindow, const FormView& form, const RECT& update) {
  createObjectWindows(formWindow, form);
  for (int i = 0; i < form.count(); ++i) {
    ObjectSlot object = form.object(i);
    bool sheet = object.kind() == kKindTable || object.kind() == kKindSpreadsheet;
    if (sheet && object.window() != 0 && touches(object.rect(), update) && !isHiddenNow(object)) {
      InvalidateRect(object.window(), nullptr, TRUE);
    }
  }
}

// Pass 2: the objects the form draws itself.
void drawObjects(HDC dc, const FormView& form, const RECT& update) {
  for (int i = 0; i < form.count(); ++i) {
    ObjectSlot object = form.object(i);
    RECT rect = object.rect();
    if (!touches(rect, update) || isHiddenNow(object)) continue;
    WORD kind = object.kind();
    WORD format = object.dataFormat() & kDataFormatMask;
    switch (kind) {
      case kKindPicture:
        drawPictureBox(dc, rect, format, object.data(), static_cast<HPALETTE>(object.palette()), object.props(), TRUE);
        break;
      case kKindRectangle: case kKindRoundRectangle: case kKindEllipse: case kKindLine:
        if (object.props() != 0) drawShape(dc, kind, object.dataFormat(), rect, object.props(), object.data());
        break;
      case kKindDataField:
        // The data field's frame, then its caption and value inside the frame, where the field's
        // editor lies when it edits the value.
        if (object.props() != 0) {
          platform::LockedBlock<const uint8_t> style(object.props());
          int inset = 2;
          if (style && GlobalSize(object.props()) >= style::kSize) {
            bool owned;
            HBRUSH brush = styleBrush(style.get(), &owned);
            DRAWSTYLEFRAME(dc, &rect, brush, style.get());
            if (owned) DeleteObject(brush);
            inset += std::max<int>(getI16(style.get(), style::kPenWidth), 0);
          }
          style.unlock();
          RECT inside = rect;
          InflateRect(&inside, -inset, -inset);
          inside.right -= 1;
          paintDataField(dc, inside, object.props(), object.data());
        }
        break;
      default:
        break;
    }
  }
}

void markClientExtent(HDC dc, const FormView& form) {
  int cx = form.clientWidth(), cy = form.clientHeight();
  MoveTo(dc, 0, cy);
  LineTo(dc, cx, cy);
  MoveTo(dc, cx, 0);
  LineTo(dc, cx, cy);
}

// A one-pixel 3-D frame just inside the rectangle.
void thinFrame(HDC dc, const RECT& r, bool raised) {
  HBRUSH light = CreateSolidBrush(raised ? 0x00FFFFFF : GetSysColor(COLOR_BTNSHADOW));
  HBRUSH dark = CreateSolidBrush(raised ? GetSysColor(COLOR_BTNSHADOW) : 0x00FFFFFF);
  HGDIOBJ old = SelectObject(dc, light);
  PatBlt(dc, r.left, r.top, r.right - r.left, 1, PATCOPY);
  PatBlt(dc, r.left, r.top, 1, r.bottom - r.top, PATCOPY);
  SelectObject(dc, dark);
  PatBlt(dc, r.left, r.bottom - 1, r.right - r.left, 1, PATCOPY);
  PatBlt(dc, r.right - 1, r.top, 1, r.bottom - r.top, PATCOPY);
  SelectObject(dc, old);
  DeleteObject(light);
  DeleteObject(dark);
}

void drawButtonFace(HDC dc, RECT r, const uint8_t* style, HGLOBAL styleHandle, WORD format, HANDLE data,
                    HPALETTE palette) {
  int w = getI16(style, style::kPenWidth);
  WORD frame = getU16(style, style::kFrameStyle + 2);
  HBRUSH face = CreateSolidBrush(resolveColor(getU32(style, style::kFillColor), COLOR_BTNFACE));
  RECT inside = r;
  InflateRect(&inside, -1, -1);
  if (frame & kFrameSunken) {
    FillRect(dc, &inside, face);
    thinFrame(dc, inside, true);
    InflateRect(&inside, -w, -w);
    thinFrame(dc, inside, false);
  } else if (frame & kFrameRaised) {
    FillRect(dc, &inside, face);
    thinFrame(dc, inside, true);
    InflateRect(&inside, -w, -w);
    thinFrame(dc, inside, true);
  } else if (frame & kFrameEtched) {
    // A raised frame of width w.
    uint8_t raised[style::kSize];
    std::memcpy(raised, style, sizeof raised);
    putU16(raised, style::kFrameStyle + 2, kFrameRaised);
    DRAWSTYLEFRAME(dc, &inside, face, raised);
  } else {
    FillRect(dc, &inside, face);
    InflateRect(&inside, -w, -w);
    DRAWSTYLEFRAME(dc, &inside, face, style);
  }
  DeleteObject(face);
  // A black border without its four corner pixels.
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  HGDIOBJ old = SelectObject(dc, black);
  PatBlt(dc, r.left + 1, r.top, r.right - r.left - 2, 1, PATCOPY);
  PatBlt(dc, r.left + 1, r.bottom - 1, r.right - r.left - 2, 1, PATCOPY);
  PatBlt(dc, r.left, r.top + 1, 1, r.bottom - r.top - 2, PATCOPY);
  PatBlt(dc, r.right - 1, r.top + 1, 1, r.bottom - r.top - 2, PATCOPY);
  SelectObject(dc, old);
  if (data == 0) return;
  RECT content = r;
  InflateRect(&content, -(2 + w), -(2 + w));
  drawPictureBox(dc, content, format, data, palette, styleHandle, FALSE);
}

}  // namespace

void PAINTFORM(HWND formWindow) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(formWindow, &ps);
  HGLOBAL record = formOfWindow(formWindow);
  // The record is locked once for the whole drawing, and every pass works on that one view.
  if (FormView form(record); form.valid()) {
    POINT offset = formScrollOffset(form);
    RECT update = ps.rcPaint;
    OffsetRect(&update, offset.x, offset.y);
    refreshObjectWindows(formWindow, form, update);
    SETFORMMAPPING(dc, offset.x, offset.y);
    drawObjects(dc, form, update);
    if (task().run.editMode != 0) markClientExtent(dc, form);
    // The design surface shows the current object's marks on top of everything.
    if (task().run.editMode != 0 && isDesignSurface(formWindow)) {
      drawSelectionMarks(dc, form, static_cast<int16_t>(GetWindowWord(formWindow, kFormWindowWordCurrent)));
    }
  }
  // A running form's script paints too, before the paint ends (form event 1024), with the paint
  // information it reads. The script may change the form (add objects, grow the record), so it
  // runs once the record is unlocked.
  if (record != 0 && task().run.runMode != 0) SETPAINTINFOS(formWindow, ps);
  EndPaint(formWindow, &ps);
}

void DRAWOWNERBUTTON(HWND formWindow, const DRAWITEMSTRUCT* item) {
  if (item == nullptr || item->CtlType != ODT_BUTTON) return;
  HGLOBAL record = formOfWindow(formWindow);
  int index = OBJECTINDEXFROMID(record, static_cast<WORD>(item->CtlID));
  FormView form(record);
  if (!form.inUse(index)) return;
  ObjectSlot object = form.object(index);
  HGLOBAL props = object.props();
  if (props == 0 || object.window() == 0) return;
  platform::LockedBlock<const uint8_t> style(props);
  if (style && GlobalSize(props) >= style::kSize) {
    RECT r;
    GetClientRect(object.window(), &r);
    int w = getI16(style.get(), style::kPenWidth);
    if (item->itemAction & ODA_DRAWENTIRE) {
      drawButtonFace(item->hDC, r, style.get(), props, object.dataFormat() & kDataFormatMask, object.data(),
                     static_cast<HPALETTE>(object.palette()));
    } else if (item->itemAction & ODA_SELECT) {
      InflateRect(&r, -(2 + w), -(2 + w));
      InvertRect(item->hDC, &r);
    } else if (item->itemAction & ODA_FOCUS) {
      InflateRect(&r, -(4 + w), -(4 + w));
      DrawFocusRect(item->hDC, &r);
    }
  }
}
