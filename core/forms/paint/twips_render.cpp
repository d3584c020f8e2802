// The twips object renderer (see twips_render.h): the mapping, the conversions, and the drawing of
// every kind but tables (twips_table.cpp).
#include "forms/paint/twips_render.h"
#include "kernel/locked_block.h"
#include "model/sheet_object.h"

#include <string>

#include "forms/objects/data_field.h"
#include "forms/paint/shapes_paint.h"
#include "model/dib_pictures.h"
#include "model/far_heap.h"
#include "model/form_record.h"
#include "model/le_bytes.h"
#include "model/object_commands.h"
#include "model/object_data.h"
#include "model/property_blocks.h"
#include "model/task_state.h"

namespace plt::forms {
namespace {

constexpr int kTwipsPerInch = 1440;
constexpr int kEffectOffset = 4;        // twips between a text and its engraved or embossed copy
constexpr int kBoxSize = 180;           // check box and radio button box, twips
constexpr int kBoxTextGap = 270;        // from the box's left edge to the caption, twips
constexpr int kCornerEllipse = 360;     // round rectangle corners: a quarter inch
constexpr int kDrawPatternRect = 25;    // printer escape: a filled rule
constexpr int kPatternRectSize = 12;
constexpr UINT kOptionListHasItems = WM_USER + 75;
constexpr WORD kButtonPush = 0, kButtonCheck = 1, kButtonRadio = 2, kButtonRadioPlain = 3, kButtonPicture = 4;
constexpr WORD kFieldCentred = 4096;
constexpr size_t kComboSelectionLimit = 80;
constexpr size_t kWindowTextLimit = 256;

// What a drawer needs of one object, read out of its slot.
struct ObjectView {
  HGLOBAL record;
  int index;
  WORD kind;
  WORD format;
  // Read both as a style record and as the properties of the object's kind, so drawers pass it to
  // the text painters as the style.
  HGLOBAL props;
  HANDLE data;
  HWND window;
  HPALETTE palette;
  DWORD name;
};

// A locked property block of at least `minimum` bytes; null when shorter.
class Props {
 public:
  // A block that is too short is unlocked at once, so the one test `if (!p)` in a drawer covers it
  // too. The readers below don't check offsets: each offset must lie within `minimum`.
  Props(HGLOBAL props, size_t minimum) : block_(props) {
    if (block_ && GlobalSize(props) < minimum) block_.unlock();
  }
  explicit operator bool() const { return static_cast<bool>(block_); }
  const uint8_t* get() const { return block_.get(); }
  WORD u16(size_t offset) const { return getU16(block_.get(), offset); }
  DWORD u32(size_t offset) const { return getU32(block_.get(), offset); }
  // Unlocks early, before the block is handed to a drawer that locks it again.
  void release() { block_.unlock(); }

 private:
  platform::LockedBlock<const uint8_t> block_;
};

TextDrawing twipsText() { return TextDrawing{kTwipsPerInch, kEffectOffset}; }

// The twips text painter: the style's text painter with its font in twips, while texts are on.
void paintText(HDC dc, const std::string& text, const RECT& r, HGLOBAL style, UINT extraFormat) {
  if (!printTask().text || text.empty()) return;
  Props s(style, style::kSize);
  if (!s) return;
  drawStyleText(dc, text, r, s.get(), extraFormat, twipsText());
}

// The object's text: its data when it is text, else its window's text.
std::string objectText(const ObjectView& o) {
  // A data handle without a format counts as text too. Other data falls through to the window's
  // text, cut to 255 characters by the buffer.
  if (o.data != 0 && (o.format == kDataText || o.format == kDataNone)) return textOfBlock(o.data);
  if (o.window == 0) return {};
  char text[kWindowTextLimit] = {};
  GetWindowText(o.window, text, sizeof text);
  return text;
}

// A text in the style's font (twips) and text colour, transparent, with the drawing flags given;
// the bottom is raised by `raise` (numerator over 6) of the text height first.
void styleText(HDC dc, HGLOBAL style, const std::string& text, RECT r, UINT format, int raiseSixths) {
  if (!printTask().text || text.empty()) return;
  Props s(style, style::kSize);
  if (!s) return;
  LOGFONT logFont{};
  readLogFont(s.get() + style::kFont, &logFont);
  // Width 0 lets GDI pick the width that belongs to the height.
  logFont.lfWidth = 0;
  HFONT font = CreateFontIndirect(&logFont);
  HGDIOBJ oldFont = SelectObject(dc, font);
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  // Multiplied before dividing, as 3 / 6 alone would give 0. With a text height of 240 twips, 3
  // takes 120 off the bottom and 4 takes 160; DrawText clips at the raised edge.
  r.bottom = static_cast<int16_t>(r.bottom - metrics.tmHeight * raiseSixths / 6);
  COLORREF oldColor = SetTextColor(dc, resolveColor(s.u32(style::kTextColor), COLOR_WINDOWTEXT));
  int oldMode = SetBkMode(dc, TRANSPARENT);
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
  SetBkMode(dc, oldMode);
  SetTextColor(dc, oldColor);
  // The font must be out of the context before it is deleted.
  SelectObject(dc, oldFont);
  DeleteObject(font);
}

// A rectangle with the given brush and a hairline black pen (no pen when `framed` is false).
void box(HDC dc, const RECT& r, int brush, bool framed = true) {
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(brush));
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(framed ? BLACK_PEN : NULL_PEN));
  Rectangle(dc, r.left, r.top, r.right, r.bottom);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
}

// The white rectangle of a control, while graphics are on.
void controlBox(HDC dc, const RECT& r, bool framed = true) {
  if (printTask().graphics) box(dc, r, WHITE_BRUSH, framed);
}

// Positive amounts move each edge inwards: 100, 100, 500, 400 with 30 on all sides gives 130, 130,
// 470, 370. Coordinates are kept to 16 bits, so in twips they reach about 22.7 inches.
RECT movedIn(const RECT& r, int left, int top, int right = 0, int bottom = 0) {
  return RECT{static_cast<int16_t>(r.left + left), static_cast<int16_t>(r.top + top),
              static_cast<int16_t>(r.right - right), static_cast<int16_t>(r.bottom - bottom)};
}

// One plain frame side sent as a DRAWPATTERNRECT escape: position and size in device units.
void ruleSide(HDC dc, int x, int y, int width, int height) {
  // The escape takes device units and bypasses the mapping, so the conversion is done here from
  // the resolution alone. It agrees with the other drawing only under the mapping of
  // SETTWIPSMAPPING, with both origins at 0.
  int dpiX = GetDeviceCaps(dc, LOGPIXELSX), dpiY = GetDeviceCaps(dc, LOGPIXELSY);
  auto device = [](int twips, int dpi, bool size) {
    int value = MulDiv(twips, dpi, kTwipsPerInch);
    // A size that rounds to nothing becomes one dot, so thin rules don't vanish: at 300 dpi 1 twip
    // gives 0 and is raised to 1, while 30 twips give 6. A position may stay 0.
    return size && twips != 0 && value == 0 ? 1 : value;
  };
  char rule[kPatternRectSize] = {};
  auto put = [&](size_t at, int value) { putI16(reinterpret_cast<uint8_t*>(rule), at, static_cast<int16_t>(value)); };
  put(0, device(x, dpiX, false));
  put(2, device(y, dpiY, false));
  put(4, device(width, dpiX, true));
  put(6, device(height, dpiY, true));
  Escape(dc, kDrawPatternRect, kPatternRectSize, rule, nullptr);
}

// The twips frame painter: the fill, then the frame of the style's bits with its pen width in twips.
void paintFrame(HDC dc, const RECT& r, HBRUSH brush, const uint8_t* style) {
  const PrintTask& options = printTask();
  FrameDrawing how;
  how.width = twipsAcross(getI16(style, style::kPenWidth));
  how.threeD = options.graphics;
  // With graphics off, plain sides are still drawn when the pattern rule is on, through ruleSide;
  // the 3-D frames need graphics.
  how.plainSides = options.graphics || options.patternRule;
  if (options.patternRule) how.side = ruleSide;
  drawStyleFrame(dc, r, brush, style, how);
}

void drawEditBox(HDC dc, const ObjectView& o, const RECT& r) {
  bool input = o.kind == kKindInputBox;
  Props p(o.props, control::kSize);
  if (!p) return;
  controlBox(dc, r, p.u16(control::kBorder) != 0);
  std::string text = objectText(o);
  // Only a low byte of exactly 0x40 hides the input; each character becomes an asterisk, so the
  // length still shows.
  if (input && (p.u32(input_box::kInputFlags) & 0xFF) == 0x40) text.assign(text.size(), '*');
  RECT inside = movedIn(r, twipsAcross(2), twipsDown(2));
  if (input) {
    styleText(dc, o.props, text, inside, DT_NOPREFIX | DT_EXPANDTABS | DT_SINGLELINE, 0);
  } else {
    // An edit box wraps its text and gives up half a line at the bottom; an input box stays on one
    // line at full height.
    styleText(dc, o.props, text, inside, DT_NOPREFIX | DT_EXPANDTABS | DT_WORDBREAK, 3);
  }
}

void drawPicture(HDC dc, const ObjectView& o, const RECT& r) {
  if (o.data == 0) {
    FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
  } else if (o.format == kDataBitmap) {
    if (printTask().graphics) {
      DRAWBITMAPSCALED(dc, static_cast<HBITMAP>(o.data), o.palette, r.left, r.top, r.right - r.left,
                       r.bottom - r.top, TRUE, SRCCOPY);
    }
  } else if (o.format == kDataMetafile) {
    playMetafilePicture(dc, r, o.data);
  } else if (printTask().text) {
    // Any format that is neither bitmap nor metafile is painted as text, with the context put back
    // afterwards.
    int saved = SaveDC(dc);
    paintText(dc, textOfBlock(o.data), r, o.props, DT_NOPREFIX);
    RestoreDC(dc, saved);
  }
}

// A push button's double hairline frame (the rectangle and one 2 twips inside) over `fill`.
void doubleFrame(HDC dc, const RECT& r, HBRUSH fill) {
  // Filled first, because the two boxes have a hollow brush and add only their outlines.
  FillRect(dc, &r, fill);
  box(dc, r, NULL_BRUSH);
  box(dc, movedIn(r, 2, 2, 2, 2), NULL_BRUSH);
}

void drawCheckMark(HDC dc, const RECT& square, bool radio, bool checked) {
  if (radio) {
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    Ellipse(dc, square.left, square.top, square.right, square.bottom);
    if (checked) {
      // No need to keep the white brush this replaces: oldBrush still holds the caller's brush,
      // which goes back at the end. At 96 dpi the dot is inset by 30 twips, leaving 120 of the
      // 180.
      SelectObject(dc, GetStockObject(BLACK_BRUSH));
      RECT inner = movedIn(square, twipsAcross(2), twipsDown(2), twipsAcross(2), twipsDown(2));
      Ellipse(dc, inner.left, inner.top, inner.right, inner.bottom);
    }
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    return;
  }
  box(dc, square, WHITE_BRUSH);
  if (!checked) return;
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  MoveTo(dc, square.left, square.top);
  LineTo(dc, square.right, square.bottom);
  MoveTo(dc, square.right, square.top);
  LineTo(dc, square.left, square.bottom);
  SelectObject(dc, oldPen);
}

void drawButton(HDC dc, const ObjectView& o, const RECT& r) {
  Props p(o.props, control::kSize);
  if (!p) return;
  WORD type = p.get()[control::kOptionByte];
  // Button data is taken as text whatever its format; only without data does the window's text
  // serve as caption.
  std::string caption = o.data != 0 ? textOfBlock(o.data) : objectText(o);
  UINT always = DT_EXPANDTABS | DT_WORDBREAK;
  if (type == kButtonCheck || type == kButtonRadio || type == kButtonRadioPlain) {
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    int left = r.left + twipsAcross(2);
    // Centred in the height: in a rectangle 300 twips high the square starts 60 below the top. In
    // one lower than 180 it sticks out equally above and below.
    int top = r.top + (r.bottom - r.top - kBoxSize) / 2;
    RECT square{static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(left + kBoxSize),
                static_cast<int16_t>(top + kBoxSize)};
    // The check state lives only in the window, so a button without one is drawn unchecked. Any
    // non-zero state counts as checked, the grayed third state included.
    bool checked = o.window != 0 && SendMessage(o.window, BM_GETCHECK, 0, 0) != 0;
    drawCheckMark(dc, square, type != kButtonCheck, checked);
    // At 96 dpi the caption starts 330 twips from the left edge: 30 to the square, 270 for square
    // and gap, and 30 more.
    RECT text{static_cast<int16_t>(left + kBoxTextGap + twipsAcross(2)), static_cast<int16_t>(r.top + twipsDown(2)),
              r.right, r.bottom};
    styleText(dc, o.props, caption, text, DT_VCENTER | DT_SINGLELINE | always, 0);
    return;
  }
  if (type == kButtonPicture) {
    if (printTask().graphics) {
      HBRUSH fill = CreateSolidBrush(resolveColor(p.u32(style::kFillColor), COLOR_WINDOW));
      doubleFrame(dc, r, fill);
      DeleteObject(fill);
    }
    // Drawn after the fill, which would otherwise cover the picture.
    drawPicture(dc, o, r);
    return;
  }
  if (printTask().graphics) doubleFrame(dc, r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  styleText(dc, o.props, caption, movedIn(r, twipsAcross(2), twipsDown(2)), DT_CENTER | DT_VCENTER | DT_SINGLELINE | always, 0);
}

void drawListBox(HDC dc, const ObjectView& o, const RECT& r) {
  Props p(o.props, control::kSize);
  if (!p) return;
  // WS_CAPTION is made of two bits, one of them WS_BORDER, so both must be compared; a plain
  // border is not a caption.
  bool captioned = (p.u32(control::kWindowStyle) & WS_CAPTION) == WS_CAPTION;
  bool sorted = p.u16(control::kSort) != 0;
  p.release();
  controlBox(dc, r);
  RECT items = r;
  if (captioned) {
    int stripBottom = r.top + captionStripHeight();
    if (printTask().graphics) {
      HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
      MoveTo(dc, r.left, stripBottom);
      LineTo(dc, r.right, stripBottom);
      SelectObject(dc, oldPen);
    }
    drawCaptionText(dc, o.name != 0 ? FARTEXT(o.name) : "", RECT{r.left, r.top, r.right, static_cast<int16_t>(stripBottom)});
    // The items start below the strip, so caption and list don't overlap.
    items.top = static_cast<int16_t>(stripBottom);
  }
  HANDLE data = o.data;
  if (sorted && o.window != 0) {
    // The shown order becomes the object's data.
    HGLOBAL text = o.format == kDataText ? o.data : 0;
    LISTBOXTOTEXT(&text, o.window);
    FormView form(o.record);
    ObjectSlot object = form.object(o.index);
    // Drawing changes the record here. The handle may differ after the call, so it goes into the
    // slot and into `data`; o.data is a copy from before and must not be used below.
    object.setData(text);
    // Only the format bits are replaced; the other bits of the word are kept.
    object.setDataFormat(static_cast<WORD>((object.dataFormat() & ~kDataFormatMask) | kDataText));
    data = text;
  }
  styleText(dc, o.props, textOfBlock(data), movedIn(items, twipsAcross(2), twipsDown(2), twipsAcross(2)),
            DT_NOPREFIX | DT_EXPANDTABS, 4);
}

void drawComboBox(HDC dc, const ObjectView& o, const RECT& r) {
  if (o.window == 0) return;
  Props p(o.props, control::kSize);
  if (!p) return;
  RECT window{};
  GetWindowRect(o.window, &window);
  RECT face = r;
  // The face is as high as the window on screen, not as the object's rectangle: 24 pixels at 96
  // dpi give 360 twips.
  face.bottom = static_cast<int16_t>(r.top + twipsDown(window.bottom - window.top));
  controlBox(dc, face, p.u16(control::kBorder) != 0);
  std::string text;
  LRESULT count = SendMessage(o.window, CB_GETCOUNT, 0, 0);
  LRESULT selection = SendMessage(o.window, CB_GETCURSEL, 0, 0);
  // Without a selection CB_GETCURSEL answers a negative value, and the window's own text is used
  // instead.
  if (count > 0 && selection >= 0 && selection < count) {
    LRESULT length = SendMessage(o.window, CB_GETLBTEXTLEN, static_cast<WPARAM>(selection), 0);
    // CB_GETLBTEXT takes no buffer size, so the length is asked first. An item of more than 80
    // characters is left blank, not cut.
    if (length >= 1 && static_cast<size_t>(length) <= kComboSelectionLimit) {
      char item[kComboSelectionLimit + 1] = {};
      SendMessage(o.window, CB_GETLBTEXT, static_cast<WPARAM>(selection), reinterpret_cast<LPARAM>(item));
      text = item;
    }
  } else {
    char item[kWindowTextLimit] = {};
    GetWindowText(o.window, item, sizeof item);
    text = item;
  }
  styleText(dc, o.props, text, movedIn(face, twipsAcross(2), twipsDown(2), twipsAcross(2)),
            DT_NOPREFIX | DT_EXPANDTABS | DT_SINGLELINE, 0);
}

void drawOptionList(HDC dc, const ObjectView& o, const RECT& r) {
  controlBox(dc, r);
  // Without a window, or when it answers 0, just the white box remains.
  if (o.window == 0 || SendMessage(o.window, kOptionListHasItems, 0, 0) == 0) return;
  HGLOBAL items = 0;
  LISTBOXTOTEXT(&items, o.window);
  styleText(dc, o.props, textOfBlock(items), movedIn(r, twipsAcross(2) + kBoxSize, twipsDown(2)),
            DT_NOPREFIX | DT_EXPANDTABS, 4);
  // This text was made for the drawing alone and is freed here, unlike that of a sorted list box,
  // which the object keeps.
  if (items != 0) GlobalFree(items);
}

void drawCustomControl(HDC dc, const ObjectView& o, const RECT& r) {
  controlBox(dc, r);
  std::string text = o.data != 0 && o.format == kDataText ? textOfBlock(o.data) : std::string();
  styleText(dc, o.props, text, movedIn(r, twipsAcross(2), twipsDown(2), twipsAcross(2)), DT_NOPREFIX | DT_EXPANDTABS, 4);
}

void drawScrollBar(HDC dc, const RECT& r) { Rectangle(dc, r.left, r.top, r.right, r.bottom); }

void drawDataField(HDC dc, const ObjectView& o, const RECT& r) {
  Props p(o.props, data_field::kSize);
  if (!p) return;
  bool owned;
  HBRUSH brush = styleBrush(p.get(), &owned);
  paintFrame(dc, r, brush, p.get());
  if (owned) DeleteObject(brush);
  int w = twipsAcross(getI16(p.get(), style::kPenWidth));
  bool withCaption = p.u16(data_field::kPlacement) != kFieldCentred;
  p.release();
  if (!printTask().text) return;
  // The field keeps one pixel plus the frame's width clear: with a pen of 2 at 96 dpi that is 15 +
  // 30 = 45 twips on each side.
  RECT inside = movedIn(r, twipsAcross(1) + w, twipsDown(1) + w, twipsAcross(1) + w, twipsDown(1) + w);
  paintDataField(dc, inside, o.props, o.data, kTwipsPerInch, withCaption);
}

void drawShape(HDC dc, const ObjectView& o, const RECT& r, ShapeLayout layout) {
  Props p(o.props, style::kSize);
  if (!p) return;
  bool owned;
  HBRUSH brush = styleBrush(p.get(), &owned);
  // Aligns a pattern brush with the shape's corner instead of the page's. The brush is unrealized
  // while not selected, then the origin is set, then the brush is selected; in another order the
  // new origin would not take effect. SetBrushOrg wants device points, hence LPtoDP.
  UnrealizeObject(brush);
  POINT origin{r.left, r.top};
  LPtoDP(dc, &origin, 1);
  SetBrushOrg(dc, origin.x, origin.y);
  int w = twipsAcross(getI16(p.get(), style::kPenWidth));
  HPEN pen = CreatePen(getI16(p.get(), style::kPenStyle), w,
                       resolveColor(p.u32(style::kPenColor), COLOR_WINDOWFRAME));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  // The pen is centred on the outline, so the outline moves in by half its width to stay inside
  // the rectangle: 15 twips for a pen of 30.
  int half = w / 2;
  switch (o.kind) {
    case kKindRectangle:
      // The form print follows the style's frame bits here; the other layouts outline the
      // rectangle with the pen.
      if (layout == ShapeLayout::formPrint) paintFrame(dc, r, brush, p.get());
      else Rectangle(dc, r.left + half, r.top + half, r.right - half, r.bottom - half);
      break;
    case kKindRoundRectangle:
      RoundRect(dc, r.left + half, r.top + half, r.right - half, r.bottom - half, kCornerEllipse, kCornerEllipse);
      break;
    case kKindEllipse:
      Ellipse(dc, r.left + half, r.top + half, r.right - half, r.bottom - half);
      break;
    default:  // line, corner to corner
      // Format 0 falls from top left to bottom right, any other value from top right to bottom
      // left. The ends are not moved in by half the pen.
      MoveTo(dc, o.format == 0 ? r.left : r.right, r.top);
      LineTo(dc, o.format == 0 ? r.right : r.left, r.bottom);
      break;
  }
  // Pen and brush leave the context before they are deleted; a stock brush from styleBrush is not
  // deleted.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
  if (owned) DeleteObject(brush);
  p.release();
  if (o.data == 0) return;
  std::string text = textOfBlock(o.data);
  // The layouts differ in the room around the text. With a pen of 1 at 96 dpi, plain uses the full
  // rectangle, formPrint moves all sides in by 45 twips, and objectPrint only left and right by
  // 30. Without DT_NOPREFIX, formPrint treats & as an underline prefix.
  switch (layout) {
    case ShapeLayout::plain: paintText(dc, text, r, o.props, DT_NOPREFIX); break;
    case ShapeLayout::formPrint: {
      int inX = twipsAcross(2) + w, inY = twipsDown(2) + w;
      paintText(dc, text, movedIn(r, inX, inY, inX, inY), o.props, 0);
      break;
    }
    case ShapeLayout::objectPrint: {
      int inX = twipsAcross(1) + w;
      paintText(dc, text, movedIn(r, inX, 0, inX, 0), o.props, DT_NOPREFIX);
      break;
    }
  }
}

}  // namespace

// Kept in the task's state and returned by reference, so an option set through it holds for the
// drawers that follow.
PrintTask& printTask() { return task().printing.get<PrintTask>(); }

// Object sizes are in screen pixels, so the screen's resolution counts here, not that of the
// context drawn to. MulDiv rounds to the nearest: one pixel is 15 twips at 96 dpi and 12 at 120.
int twipsAcross(int pixels) { return MulDiv(pixels, kTwipsPerInch, task().screen.dpiX); }
int twipsDown(int pixels) { return MulDiv(pixels, kTwipsPerInch, task().screen.dpiY); }

// Each edge is converted by itself, so objects that touch in pixels still touch in twips. At 96
// dpi the 16 bits hold up to 2184 pixels.
RECT twipsRect(const RECT& pixels) {
  return RECT{static_cast<int16_t>(twipsAcross(pixels.left)), static_cast<int16_t>(twipsDown(pixels.top)),
              static_cast<int16_t>(twipsAcross(pixels.right)), static_cast<int16_t>(twipsDown(pixels.bottom))};
}

// One pixel more than the system caption: 19 pixels become 20, or 300 twips at 96 dpi.
int captionStripHeight() { return twipsDown(GetSystemMetrics(SM_CYCAPTION) + 1); }

void drawCaptionText(HDC dc, const std::string& name, const RECT& strip) {
  if (!printTask().text || name.empty()) return;
  LOGFONT logFont{};
  GetObject(GetStockObject(ANSI_VAR_FONT), sizeof logFont, &logFont);
  // A fixed factor, independent of the screen's resolution: a stock height of 12 becomes 240
  // twips.
  logFont.lfHeight = static_cast<int16_t>(logFont.lfHeight * 20);
  logFont.lfWidth = 0;
  HFONT font = CreateFontIndirect(&logFont);
  HGDIOBJ old = SelectObject(dc, font);
  int mode = SetBkMode(dc, TRANSPARENT);
  RECT r = strip;
  DrawText(dc, name.c_str(), static_cast<int>(name.size()), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SetBkMode(dc, mode);
  SelectObject(dc, old);
  DeleteObject(font);
}

// False means a bad record, an unused slot or a kind that isn't drawn here. True says only that a
// drawer was called; it may have drawn nothing, for instance for a combo box without a window.
bool drawObjectTwips(HDC dc, HGLOBAL record, int index, const RECT& twips, ShapeLayout layout) {
  ObjectView o{};
  {
    // The slot is copied out and this view closed before drawing, since a drawer may open its own
    // view and change the record.
    FormView form(record);
    if (!form.valid() || !form.inUse(index)) return false;
    ObjectSlot object = form.object(index);
    o = ObjectView{record, index, object.kind(), static_cast<WORD>(object.dataFormat() & kDataFormatMask),
                   object.props(), object.data(), object.window(), static_cast<HPALETTE>(object.palette()),
                   object.name()};
  }
  switch (o.kind) {
    case kKindGroupSelect: case kKindMenuItem: case kKindPanel: case kKindGroup:
      return false;
    case kKindEditBox: case kKindInputBox: drawEditBox(dc, o, twips); break;
    case kKindTable: drawTableTwips(dc, record, index, twips); break;
    case kKindPicture: drawPicture(dc, o, twips); break;
    case kKindButton: drawButton(dc, o, twips); break;
    case kKindListBox: drawListBox(dc, o, twips); break;
    case kKindComboBox: drawComboBox(dc, o, twips); break;
    case kKindScrollBar: drawScrollBar(dc, twips); break;
    case kKindDataField: drawDataField(dc, o, twips); break;
    case kKindSpreadsheet: XTABLEDRAW(dc, record, index, twips); break;  // leaves its rectangle empty
    case kKindOptionList: drawOptionList(dc, o, twips); break;
    case kKindCustomControl: drawCustomControl(dc, o, twips); break;
    // Every kind not named above ends here, and drawShape in turn takes an unknown kind for a
    // line.
    default: drawShape(dc, o, twips, layout); break;
  }
  return true;
}

}  // namespace plt::forms

using namespace plt;
using namespace plt::forms;

void SETTWIPSMAPPING(HDC dc) {
  // The mode comes first, because the extents are ignored in the fixed modes. Then 1440 units span
  // one inch of the device with y running down: at 300 dpi, 720 twips are 150 dots.
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowOrg(dc, 0, 0);
  SetViewportOrg(dc, 0, 0);
  SetWindowExt(dc, kTwipsPerInch, kTwipsPerInch);
  SetViewportExt(dc, GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY));
}

void DRAWONEOBJECT(HGLOBAL record, HDC dc, int index) {
  RECT pixels{};
  {
    FormView form(record);
    if (!form.valid() || !form.inUse(index)) return;
    pixels = form.object(index).rect();
  }
  drawObjectTwips(dc, record, index, twipsRect(pixels), ShapeLayout::plain);
}

void DRAWBITMAPSCALED(HDC dc, HBITMAP bitmap, HPALETTE palette, int x, int y, int width, int height,
                      BOOL keepAspect, DWORD rop) {
  if (bitmap == 0) return;
  BITMAP info{};
  if (GetObject(bitmap, sizeof info, &info) == 0 || info.bmWidth <= 0 || info.bmHeight <= 0) return;
  // The bitmap's pixels count as screen pixels: 100 by 50 at 96 dpi is 1500 by 750 twips, and in
  // an area 750 wide and high it shrinks to 750 by 375. Without keepAspect it fills the area.
  RECT place = keepAspect ? fitBitmap(twipsAcross(info.bmWidth), twipsDown(info.bmHeight), x, y, width, height)
                          : RECT{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x + width),
                                 static_cast<int16_t>(y + height)};
  if (palette == 0) palette = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
  // Through a DIB on every device: a raw copy between contexts of different depths gives garbage.
  HGLOBAL dib = BITMAPTOPACKEDDIB(bitmap, 0, 0, palette);
  if (dib == 0) return;
  // The palette must be selected and realized before the DIB is drawn for its colours to be used.
  // The old one goes back afterwards; bitmap and palette stay the caller's, and only the DIB is
  // freed.
  HPALETTE oldPalette = SelectPalette(dc, palette, FALSE);
  RealizePalette(dc);
  DRAWDIB(dc, &place, dib, POINT{0, 0}, POINT{info.bmWidth, info.bmHeight}, rop);
  SelectPalette(dc, oldPalette, FALSE);
  GlobalFree(dib);
}
