// Painting of a check box or radio button record into any context and rectangle: the picture
// for its state (falling back along its slots), the text beside it, grayed or not, and the focus
// frame around the text.
#include <algorithm>
#include <string>

#include "base/drawing.h"
#include "gdi.h"
#include "kernel/locked_block.h"
#include "lists/button_window.h"
#include "kernel.h"
#include "lists/check_box.h"
#include "user.h"

namespace {

// Draws one record into any context, for a window's own paint or for a cell of another size. The
// parent is asked first for brush and colours, then the picture is chosen and the text measured,
// since the layout depends on both sizes. Picture, text and focus frame follow in that order. With
// scaling on, the picture and gaps grow by the ratio of the rectangle to a reference rectangle,
// while the text keeps its font size.
constexpr LONG kLeftText = 0x0020;

bool threeState(const CheckBoxRecord& r) { return (r.style & 0x0F) == 5 || (r.style & 0x0F) == 6; }

// The slot to draw: from the wanted code back towards the first slot of the list for the state.
const ButtonImage* chooseSlot(const CheckBoxRecord& r) {
  bool checked = r.state != 0;
  // The grayed flag changes the picture for types 5 and 6 only; for other types it shows in the
  // text alone.
  int wanted = r.grayed && threeState(r) ? 4 : r.pressed ? 2 : 0;  // disabled, focus or plain
  static const int kChecked[] = {0, 1, 2, 3, 4, 5}, kUnchecked[] = {0, 2, 4};
  const int* list = checked ? kChecked : kUnchecked;
  // Checked and pressed gives 2 + 1 = 3 and tries slots 3, 2, 1, 0. Unchecked and pressed gives 2
  // / 2 = 1 and tries slots 2 and 0, so an unchecked button never borrows an odd slot, which holds
  // a checked picture.
  int start = checked ? wanted + 1 : wanted / 2;
  for (int i = start; i >= 0; --i)
    if (r.definition.slots[list[i]].kind != 0) return &r.definition.slots[list[i]];
  return nullptr;
}

void drawPicture(HDC dc, const ButtonImage& slot, const RECT& box, int width, int height, bool scaled) {
  int x = box.left, y = box.top + (box.bottom - box.top - height) / 2;
  if (!scaled) {
    if (slot.kind == 1) pltdll::DRAWICONCENTERED(dc, &box, GetBkColor(dc), x, y, HICON(slot.picture));
    else pltdll::DRAWBITMAPCENTERED(dc, HBITMAP(slot.picture), &box, x, y);
    return;
  }
  HBITMAP source = HBITMAP(slot.picture), made = 0;
  // StretchBlt needs a bitmap as its source, so an icon is first drawn into a temporary one,
  // deleted at the end; the slot's own bitmap is left alone.
  if (slot.kind == 1) {
    RECT iconRect = {0, 0, SHORT(GetSystemMetrics(SM_CXICON)), SHORT(GetSystemMetrics(SM_CYICON))};
    source = made = pltdll::DRAWICONSTRETCHED(dc, &iconRect, GetBkColor(dc), HICON(slot.picture));
  }
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, source);
  int oldStretch = SetStretchBltMode(dc, COLORONCOLOR);
  HRGN clip = CreateRectRgn(box.left, box.top, box.right, box.bottom);
  // Saving the context lets RestoreDC bring back the caller's clip region after the stretched
  // picture has been cut to its box.
  SaveDC(dc);
  SelectClipRgn(dc, clip);
  StretchBlt(dc, x, y, width, height, memory, 0, 0, slot.width, slot.height, SRCCOPY);
  RestoreDC(dc, -1);
  DeleteObject(clip);
  SetStretchBltMode(dc, oldStretch);
  // The bitmap must be out of the memory context before it can be deleted or used elsewhere.
  SelectObject(memory, old);
  DeleteDC(memory);
  if (made != 0) DeleteObject(made);
}

}  // namespace

PLT_API void CHECKBOXPAINTCELL(HWND window, CheckBoxRecord* record, HDC dc, LPCRECT rect, BOOL scale, LPCRECT reference) {
  if (record == nullptr || rect == nullptr) return;
  const CheckBoxRecord& r = *record;
  // The parent may set text and background colours in the context here; the icon, the text and the
  // grey brush below use them, so this has to come first.
  HBRUSH brush = HBRUSH(SendMessage(GetParent(window), WM_CTLCOLOR, dc, MAKELONG(window, r.colourType)));
  if (brush != 0) FillRect(dc, rect, brush);
  // An empty reference switches scaling off, which also keeps the divisions below from dividing by
  // zero.
  bool scaling = scale && reference != nullptr && reference->right > reference->left && reference->bottom > reference->top;
  double sx = scaling ? double(rect->right - rect->left) / (reference->right - reference->left) : 1.0;
  double sy = scaling ? double(rect->bottom - rect->top) / (reference->bottom - reference->top) : 1.0;
  const ButtonImage* slot = chooseSlot(r);
  int pw = slot != nullptr ? int(slot->width * sx) : 0, ph = slot != nullptr ? int(slot->height * sy) : 0;
  HGDIOBJ oldFont = r.font != 0 ? SelectObject(dc, r.font) : 0;
  platform::LockedBlock<const char> textLock(r.text);
  const char* text = textLock ? textLock.get() : "";
  RECT measure = {0, 0, 0, 0};
  DrawText(dc, text, -1, &measure, DT_CALCRECT | DT_SINGLELINE);
  int textWidth = measure.right - measure.left;
  RECT group = *rect;
  // Centres picture, gap and text as one group: in a rectangle from 0 to 100, a picture of 13, a
  // gap of 6 and a text of 41 make 60, so the group runs from 20 to 80. A group too wide starts at
  // the left edge.
  if (r.style & kCheckBoxCentred) {
    int groupWidth = pw + int(6 * sx) + textWidth;
    group.left = SHORT(group.left + std::max(0, (rect->right - rect->left - groupWidth) / 2));
    group.right = SHORT(std::min<int>(rect->right, group.left + groupWidth));
  }
  bool leftText = (r.style & kLeftText) != 0;
  if (slot != nullptr) {
    RECT box = group;
    if (leftText) box.left = SHORT(box.right - pw);
    else box.right = SHORT(box.left + pw);
    drawPicture(dc, *slot, box, pw, ph, scaling);
  }
  // Uses the widest picture of the definition instead of the one drawn, so the text does not shift
  // between states.
  int gap = int((r.definition.width + 6) * sx);
  RECT area = group;
  if (leftText) {
    area.right = SHORT(group.right - gap);
    area.left = SHORT(std::max<int>(group.left, area.right - textWidth));
  } else {
    area.left = SHORT(group.left + gap);
    area.right = SHORT(std::min<int>(group.right, area.left + textWidth));
  }
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  int x = area.left + (area.right - area.left - textWidth) / 2, y = area.top + (area.bottom - area.top - tm.tmHeight) / 2;
  RECT textRect = {SHORT(x), SHORT(y), SHORT(x + textWidth), SHORT(y + tm.tmHeight)};
  int oldMode = SetBkMode(dc, OPAQUE);
  if (r.grayed) {
    // GrayString would show an ampersand as a character, where DrawText turns it into an
    // underline.
    std::string plain = pltdll::withoutAmpersands(text);
    HBRUSH grey = CreateSolidBrush(GetTextColor(dc));
    GrayString(dc, grey, nullptr, reinterpret_cast<LPARAM>(plain.c_str()), int(plain.size()), x, y, 0, 0);
    DeleteObject(grey);
  } else {
    DrawText(dc, text, -1, &textRect, DT_SINGLELINE);
  }
  SetBkMode(dc, oldMode);
  if (r.focus && text[0] != '\0') {
    RECT frame = {SHORT(textRect.left - 1), textRect.top, SHORT(textRect.right + 1), SHORT(textRect.bottom + 1)};
    FrameRect(dc, &frame, r.focusBrush);
  }
  if (oldFont != 0) SelectObject(dc, oldFont);
}
