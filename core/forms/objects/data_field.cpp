// Data fields on running forms: drawing, the shared editor and its subclass procedure (see
// data_field.h).
#include "forms/objects/data_field.h"

#include <algorithm>
#include <string>

#include "forms/builtins/actions_executor.h"
#include "forms/panels/panels.h"
#include "forms/window/running_forms.h"
#include "forms/window/subclass_proc.h"
#include "kernel/locked_block.h"
#include "model/data_field_values.h"
#include "model/far_heap.h"
#include "model/form_mapping.h"
#include "model/form_record.h"
#include "model/gdi_cache.h"
#include "model/le_bytes.h"
#include "model/mask_templates.h"
#include "model/object_commands.h"
#include "model/property_blocks.h"
#include "model/task_state.h"
#include "plt.h"
#include "win16.h"

namespace plt::forms {
namespace {

// Paints data fields and edits them through one editor window per form, which moves from field to
// field. BEGINFIELDEDIT places and fills the editor, DATAFLDNEWPROC filters its typing, and
// COMMITFIELDEDIT stores the text when Tab, Enter or a loss of focus ends the entry. The editor's
// modified flag decides whether there is anything to store, so filling the editor must clear it.
// Painting and editing share one calculation of the value rectangle, and both read the field
// through a copied-out look rather than a locked record.
constexpr WORD kPlaceBottom = 16;
constexpr WORD kPlaceTop = 32;
constexpr WORD kPlaceCaptionLeft = 64;
constexpr WORD kPlaceCaptionRight = 128;
// This bit of the check word turns off the typing filter, the field's own length limit and the
// picture edit together.
constexpr WORD kCheckingOff = 0x4000;
constexpr WORD kTypingLetters = 1;
constexpr WORD kTypingWords = 2;
constexpr WORD kTypingDigits = 3;
constexpr WORD kTypingPassword = 4;
constexpr DWORD kPlainEditStyle = 0x40000080;
// The plain style plus ES_PASSWORD (0x20), the bit by which editorKindOf later tells the two
// apart.
constexpr DWORD kPasswordEditStyle = 0x400000A0;
constexpr DWORD kPictureEditStyle = 0x40000080;
// COMMITFIELDEDIT reads the editor into a buffer of this size plus the terminator, so the editor's
// limit must not go above it.
constexpr int kShownLimit = 255;
constexpr UINT kPictureSetMask = WM_USER + 39;
constexpr UINT kPictureValidate = WM_USER + 31;
constexpr const char* kPictureEditClass = "KXPic";

// The shared editor's kinds: a plain edit, a password edit, PLTDLL's picture edit.
enum class EditorKind { kPlain, kPassword, kPicture };

// The fields of a record the window side reads, copied out.
struct FieldLook {
  // Stays false when the record is missing or shorter than a data field; the other members then
  // keep the defaults given here.
  bool valid = false;
  LOGFONT captionFont{};
  LOGFONT valueFont{};
  COLORREF captionColor = 0;
  COLORREF valueColor = 0;
  WORD placement = kPlaceBottom;
  WORD type = 0;
  WORD typing = 0;
  // For text fields 1 forces lower case and 2 upper case. The same word of the record is the mask
  // number that fieldMaskText reads.
  WORD textCase = 0;
  WORD maxLength = 0;
  WORD checking = 0;
  int penWidth = 0;
  std::string help;
};

// The system colour is resolved at each reading, so a field marked with it follows a change of the
// user's colours at the next paint.
COLORREF colorOrSystem(DWORD color, int system) { return color == kSystemColor ? GetSysColor(system) : color; }

// Copies everything needed, the help text included, so that the block is unlocked again before any
// drawing or message that follows.
FieldLook lookOf(HGLOBAL props) {
  FieldLook look;
  platform::LockedBlock<const uint8_t> block(props);
  if (!block || GlobalSize(props) < data_field::kSize) return look;
  const uint8_t* p = block.get();
  look.valid = true;
  readLogFont(p + data_field::kCaptionStyle + style::kFont, &look.captionFont);
  readLogFont(p + data_field::kValueStyle + style::kFont, &look.valueFont);
  look.captionColor = colorOrSystem(getU32(p, data_field::kCaptionStyle + style::kTextColor), COLOR_WINDOWTEXT);
  look.valueColor = colorOrSystem(getU32(p, data_field::kValueStyle + style::kTextColor), COLOR_WINDOWTEXT);
  WORD placement = getU16(p, data_field::kPlacement);
  // A placement of 0 in the record counts as the value at the bottom.
  look.placement = placement != 0 ? placement : kPlaceBottom;
  look.type = getU16(p, data_field::kValueType);
  look.typing = getU16(p, data_field::kFormat1);
  look.textCase = getU16(p, data_field::kFormat3);
  look.maxLength = getU16(p, data_field::kMaxLength);
  look.checking = getU16(p, data_field::kCheckWord);
  look.penWidth = getI16(p, data_field::kCaptionStyle + style::kPenWidth);
  DWORD help = getU32(p, data_field::kHelpText);
  if (help != 0) look.help = FARTEXT(help);
  return look;
}

// The font in the context's units: `fontDpi` logical units per inch, 0 for the context's own.
HFONT deviceFont(HDC dc, LOGFONT font, int fontDpi) {
  // Heights are kept in twips, 1440 to the inch: 240 twips come to 16 units at 96 dpi. The caller
  // owns the new font and must delete it.
  font.lfHeight = DEVICEFROMTWIPS(font.lfHeight, fontDpi != 0 ? fontDpi : GetDeviceCaps(dc, LOGPIXELSY));
  font.lfWidth = 0;
  return CreateFontIndirect(&font);
}

int captionWidth(HDC dc, const FieldLook& look, const std::string& caption, int limit, int fontDpi) {
  HFONT font = deviceFont(dc, look.captionFont, fontDpi);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint(dc, caption.c_str(), static_cast<int>(caption.size()), &size);
  // The old font goes back first, because a font still selected into a context must not be
  // deleted.
  SelectObject(dc, old);
  DeleteObject(font);
  return std::min<int>(size.cx, limit);
}

RECT valueRect(HDC dc, const RECT& field, const FieldLook& look, const std::string& caption, int* gap,
               int fontDpi) {
  HFONT font = deviceFont(dc, look.valueFont, fontDpi);
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  SelectObject(dc, old);
  DeleteObject(font);
  // One line of the value font plus one spare unit; the value gets just this height and the
  // caption the rest.
  int line = metrics.tmHeight + metrics.tmExternalLeading + 1;
  int top = field.top, bottom = field.bottom, left = field.left, right = field.right;
  if (look.placement == kPlaceBottom) {
    // With a field from 10 to 60 and a line of 17, the value starts at 43. In a field lower than
    // one line the top stays at the field's own edge.
    top = std::max(top, bottom - line);
  } else if (look.placement == kPlaceTop) {
    bottom = std::min(bottom, top + line);
  } else {
    // Beside a caption the value is centred: from 10 to 60 with a line of 17, top moves by 33 / 2
    // = 16 to 26 and bottom becomes 43.
    top += std::max(0, (bottom - top - line) / 2);
    bottom = std::min(bottom, top + line);
  }
  // A field too low for its line is widened by one unit above and below, which may still leave it
  // short of a full line.
  if (bottom - top < line) {
    --top;
    ++bottom;
  }
  *gap = LOWORD(GetDialogBaseUnits());
  // The dialog base width is in screen pixels, so other resolutions scale it: 8 pixels at 96 dpi
  // become 16 at 192.
  if (fontDpi != 0) *gap = MulDiv(*gap, fontDpi, task().screen.dpiX);
  if (!caption.empty() && (look.placement == kPlaceCaptionLeft || look.placement == kPlaceCaptionRight)) {
    // The caption may take at most half the field. In a field from 0 to 200 with a gap of 8, a
    // caption of 60 on the left starts the value at 68, and one of 150 is cut to 100 and starts it
    // at 108. The min and max below keep the value at least one gap wide.
    int width = captionWidth(dc, look, caption, (field.right - field.left) / 2, fontDpi);
    if (look.placement == kPlaceCaptionRight) right = std::max(left + *gap, right - (width + *gap));
    else left = std::min(right - *gap, left + width + *gap);
  }
  return RECT{static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
              static_cast<int16_t>(bottom)};
}

void drawText(HDC dc, const LOGFONT& logFont, COLORREF color, const std::string& text, RECT r, UINT format,
              int fontDpi) {
  if (text.empty() || r.right <= r.left || r.bottom <= r.top) return;
  HFONT font = deviceFont(dc, logFont, fontDpi);
  HGDIOBJ old = SelectObject(dc, font);
  SetTextColor(dc, color);
  int mode = SetBkMode(dc, TRANSPARENT);
  // DT_NOPREFIX shows an "&" in the data as it is instead of underlining the next character.
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r, format | DT_NOPREFIX);
  SetBkMode(dc, mode);
  SelectObject(dc, old);
  DeleteObject(font);
}

// The field being edited and the index of the object of an editor.
int objectOfEditor(HWND editor) {
  HWND form = GetParent(editor);
  // The editor is created with the object's id as its control id, so the window itself tells which
  // field it edits.
  return OBJECTINDEXFROMID(formOfWindow(form), static_cast<WORD>(GetDlgCtrlID(editor)));
}

// Answers 0 for a free slot or an object of another kind, so callers can pass on an index without
// checking it first.
HGLOBAL propsAt(HWND formWindow, int index) {
  FormView form(formOfWindow(formWindow));
  return form.inUse(index) && form.object(index).kind() == kKindDataField ? form.object(index).props() : 0;
}

// Typing filter of the field: the character to type, 0 when it is refused.
char filtered(const FieldLook& look, char c) {
  // With checking off any character passes, without even the change of case.
  if ((look.checking & kCheckingOff) != 0) return c;
  auto u = static_cast<unsigned char>(c);
  bool letter = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
  bool digit = u >= '0' && u <= '9';
  char dateSeparator = task().intl.dateSeparator();
  switch (look.type) {
    case kFieldText:
      // Case is changed before the character set is tested, so "a" in an upper-case letters field
      // is typed as "A". Letters are A to Z only; an accented one is refused where only letters,
      // words or digits are allowed.
      if (look.textCase == 2 && u >= 'a' && u <= 'z') c = static_cast<char>(c - 'a' + 'A');
      if (look.textCase == 1 && u >= 'A' && u <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (look.typing == kTypingLetters) return letter || c == ' ' ? c : 0;
      if (look.typing == kTypingWords) return letter || digit || c == ' ' || c == ',' || c == '-' || c == '.' ? c : 0;
      if (look.typing == kTypingDigits) return digit || c == '.' ? c : 0;
      return c;
    case kFieldLong: return digit || c == '-' ? c : 0;
    case kFieldDouble: return digit || c == '-' || c == '.' ? c : 0;
    // "-" and "/" are accepted under any regional setting, and the system's own date separator,
    // such as ".", in addition.
    case kFieldDate: return digit || c == '-' || c == '/' || (dateSeparator != 0 && c == dateSeparator) ? c : 0;
    default: return c;
  }
}

void fillEditor(HWND editor, HGLOBAL props) {
  FieldLook look = lookOf(props);
  bool off = (look.checking & kCheckingOff) != 0;
  std::string text = fieldValueText(props, off);
  // A maximum of 10 gives 10; a maximum of 400, a maximum of 0 or checking off gives 255.
  int limit = off || look.maxLength == 0 ? kShownLimit : std::min<int>(look.maxLength, kShownLimit);
  SendMessage(editor, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0);
  SetWindowText(editor, text.c_str());
  // Cleared after the text is set, so that only later typing counts as a change for
  // COMMITFIELDEDIT.
  SendMessage(editor, EM_SETMODIFY, 0, 0);
  SendMessage(editor, EM_SETSEL, 0, MAKELPARAM(0, 0x7FFF));
}

// A masked field with checking off gets a plain edit, while a password field keeps its hidden
// typing either way.
EditorKind editorKindFor(const FieldLook& look) {
  if (look.type == kFieldText && look.typing == kTypingPassword) return EditorKind::kPassword;
  if (look.type == kFieldMasked && (look.checking & kCheckingOff) == 0) return EditorKind::kPicture;
  return EditorKind::kPlain;
}

// The kind is read from the window's class and style instead of being stored. BEGINFIELDEDIT uses
// it to judge reuse, and DATAFLDNEWPROC to pick the saved procedure that belongs to the window.
EditorKind editorKindOf(HWND editor) {
  char name[16] = {};
  GetClassName(editor, name, sizeof name);
  if (lstrcmpi(name, kPictureEditClass) == 0) return EditorKind::kPicture;
  return (GetWindowLong(editor, GWL_STYLE) & ES_PASSWORD) != 0 ? EditorKind::kPassword : EditorKind::kPlain;
}

// A new editor of the kind over the value rectangle, subclassed; a picture edit gets the field's
// template from the form's mask list.
HWND createEditor(HWND formWindow, EditorKind kind, WORD id, const RECT& value, HGLOBAL props) {
  HINSTANCE instance = static_cast<HINSTANCE>(GetWindowWord(formWindow, GWW_HINSTANCE));
  bool picture = kind == EditorKind::kPicture;
  DWORD style = picture ? kPictureEditStyle : kind == EditorKind::kPassword ? kPasswordEditStyle : kPlainEditStyle;
  HWND editor = CreateWindow(picture ? kPictureEditClass : "EDIT", "", style, value.left, value.top,
                             value.right - value.left, value.bottom - value.top, formWindow, static_cast<HMENU>(id),
                             instance, nullptr);
  if (editor == 0) return 0;
  char mask[kMaskTextSize];
  // The mask is set at creation, before fillEditor puts in the first text.
  if (picture && fieldMaskText(formWindow, props, mask)) SendMessage(editor, kPictureSetMask, 0, reinterpret_cast<LPARAM>(mask));
  subclassControl(editor, picture ? kClassPictureEdit : kClassEdit, DATAFLDNEWPROC);
  return editor;
}

// After the user or a script changed the field's value: the change event 16 runs at once when the
// field's mask has it, and the panel the field is bound to notes the change.
void announceChange(HWND formWindow, int index) {
  // The mask is copied out and the view closed before the event is sent, so the form record is not
  // held while the handler runs.
  WORD mask;
  {
    FormView form(formOfWindow(formWindow));
    if (!form.inUse(index)) return;
    mask = form.object(index).eventMask();
  }
  if ((mask & kEventChanged) != 0) {
    CLEARFORMCMDBUSY();
    SendMessage(formWindow, kMsgFormEvent, static_cast<WPARAM>(index), kEventChanged);
  }
  panels::panelChangeHook(formWindow, index);
}

void notify(HWND editor, WORD code) {
  HWND form = GetParent(editor);
  // The 16-bit layout of WM_COMMAND: the id in wParam, the window in the low word of lParam and
  // the code in the high word.
  SendMessage(form, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(editor)), MAKELPARAM(editor, code));
}

}  // namespace

bool fieldMaskText(HWND formWindow, HGLOBAL props, char (&mask)[kMaskTextSize]) {
  // Emptied first, so the caller has a terminated string even when the answer is false.
  mask[0] = '\0';
  HGLOBAL masks;
  {
    FormView form(formOfWindow(formWindow));
    if (!form.valid()) return false;
    masks = form.maskHandle();
  }
  WORD number = 0;
  if (platform::LockedBlock<const uint8_t> p(props); p && GlobalSize(props) >= data_field::kSize) {
    number = getU16(p.get(), data_field::kFormat3);
  }
  return masks != 0 && MASKTEXTAT(masks, number, mask) != 0;
}

RECT fieldValueRect(HDC dc, const RECT& field, HGLOBAL props, HGLOBAL caption) {
  int gap;
  return valueRect(dc, field, lookOf(props), textOfBlock(caption), &gap, 0);
}

// The caption gets what the value rectangle leaves over. With the value on the right starting at
// 68 and a gap of 8, the caption area ends at 60, the measured caption width. A fontDpi of 0 means
// the resolution of the context itself.
void paintDataField(HDC dc, const RECT& rect, HGLOBAL props, HGLOBAL captionBlock, int fontDpi, bool withCaption) {
  FieldLook look = lookOf(props);
  if (!look.valid) return;
  std::string caption = textOfBlock(captionBlock);
  int gap;
  RECT value = valueRect(dc, rect, look, caption, &gap, fontDpi);
  RECT around = rect;
  switch (look.placement) {
    case kPlaceBottom: around.bottom = value.top; break;
    case kPlaceTop: around.top = value.bottom; break;
    case kPlaceCaptionLeft: around.right = static_cast<int16_t>(value.left - gap); break;
    case kPlaceCaptionRight: around.left = static_cast<int16_t>(value.right + gap); break;
    // An unknown placement leaves an empty rectangle, for which drawText draws no caption; the
    // value is still painted.
    default: around = RECT{}; break;
  }
  bool beside = look.placement == kPlaceCaptionLeft || look.placement == kPlaceCaptionRight;
  if (withCaption) {
    drawText(dc, look.captionFont, look.captionColor, caption, around, beside ? DT_SINGLELINE | DT_VCENTER : DT_WORDBREAK,
             fontDpi);
  }
  // Passing true asks for the same form of the value that fillEditor uses when checking is off.
  drawText(dc, look.valueFont, look.valueColor, fieldValueText(props, true), value, DT_SINGLELINE | DT_VCENTER, fontDpi);
}

}  // namespace plt::forms

using namespace plt;
using namespace plt::forms;

HWND BEGINFIELDEDIT(HWND formWindow, int index) {
  HGLOBAL props = propsAt(formWindow, index);
  FieldLook look = lookOf(props);
  if (!look.valid) return 0;
  HGLOBAL record = formOfWindow(formWindow);
  RECT field;
  WORD id;
  HGLOBAL caption;
  {
    FormView form(record);
    field = formToClient(record, form.object(index).rect());
    id = form.object(index).id();
    caption = form.object(index).data();
  }
  // Keeps the editor inside the field's frame: a pen of 1 takes 3 pixels from each side, and the
  // right edge gives up one more. A negative pen width counts as 0.
  int inset = std::max(look.penWidth, 0) + 2;
  InflateRect(&field, -inset, -inset);
  field.right -= 1;
  HDC dc = GetDC(formWindow);
  RECT value = fieldValueRect(dc, field, props, caption);
  ReleaseDC(formWindow, dc);
  LOGFONT font = look.valueFont;  // height in twips, as the font cache takes it
  EditorKind kind = editorKindFor(look);
  auto editor = static_cast<HWND>(runField(formWindow, run::kFieldEditor));
  if (editor != 0) ShowWindow(editor, SW_HIDE);
  // Control id, window class and password style are fixed at creation, so the editor is reused
  // only for the same object and kind.
  if (editor != 0 && (GetDlgCtrlID(editor) != id || editorKindOf(editor) != kind)) {
    DestroyWindow(editor);
    editor = 0;
  }
  if (editor == 0) {
    editor = createEditor(formWindow, kind, id, value, props);
    if (editor == 0) return 0;
    // A record without a value font edits in the variable-pitch stock font.
    HFONT cached = font.lfHeight != 0 ? static_cast<HFONT>(GETCACHEDGDIOBJECT(&font, kCacheFont)) : 0;
    SendMessage(editor, WM_SETFONT, cached != 0 ? cached : static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT)), 0);
  }
  // Recorded before the editor is filled and focused, because COMMITFIELDEDIT finds the editor
  // through this entry.
  setRunField(formWindow, run::kFieldEditor, editor);
  setRunField(formWindow, run::kEditedField, props);
  // No repaint is asked for: the editor is still hidden and appears only once it is in place and
  // filled.
  MoveWindow(editor, value.left, value.top, value.right - value.left, value.bottom - value.top, FALSE);
  fillEditor(editor, props);
  ShowWindow(editor, SW_SHOW);
  UpdateWindow(editor);
  // Focus comes last, since on WM_SETFOCUS a picture edit validates the text it holds by then.
  SetFocus(editor);
  return editor;
}

WORD COMMITFIELDEDIT(HWND formWindow, int index) {
  auto editor = static_cast<HWND>(runField(formWindow, run::kFieldEditor));
  HGLOBAL props = propsAt(formWindow, index);
  // The index must be that of the field the editor stands on; otherwise the text would be stored
  // in another field.
  if (editor == 0 || props == 0 || objectOfEditor(editor) != index) return 0;
  if (SendMessage(editor, EM_GETMODIFY, 0, 0) == 0) return 0;
  char text[kShownLimit + 1] = {};
  GetWindowText(editor, text, sizeof text);
  // Cleared before storing: if the change event moves the focus, WM_KILLFOCUS calls this method
  // again, and that call must find nothing to store.
  SendMessage(editor, EM_SETMODIFY, 0, 0);
  bool off = (lookOf(props).checking & kCheckingOff) != 0;
  // Text that cannot be stored answers 0, with no redraw and no change event.
  if (!storeFieldText(props, text, off)) return 0;
  INVALIDATEOBJECT(formWindow, index);
  announceChange(formWindow, index);
  return 1;
}

WORD SETFIELDFROMTEXT(HWND formWindow, int index, HGLOBAL props, LPCSTR text, bool shown) {
  if (!storeFieldText(props, text != nullptr ? text : "", shown)) return 0;
  // Values given in the shown form, and those of forms that are not running, are stored without a
  // change event.
  if (shown || !isRunningForm(formWindow)) return 1;
  announceChange(formWindow, index);
  // An editor open on the field shows the new value: the field takes the focus again.
  auto editor = static_cast<HWND>(runField(formWindow, run::kFieldEditor));
  if (editor != 0 && IsWindowVisible(editor) && objectOfEditor(editor) == index) {
    WORD id;
    {
      FormView form(formOfWindow(formWindow));
      // The slot is checked again because the change event has run in between and may have altered
      // the form.
      if (!form.inUse(index)) return 1;
      id = form.object(index).id();
    }
    _PLSETFOCUS(formWindow, objectIdPointer(id));
  }
  return 1;
}

LRESULT DATAFLDNEWPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  PLT_ENTRY(0);
  WNDPROC previous = savedProcedure(editorKindOf(window) == EditorKind::kPicture ? kClassPictureEdit : kClassEdit);
  HWND form = GetParent(window);
  int index = objectOfEditor(window);
  switch (message) {
    case WM_SETFOCUS:
      // The picture edit checks its text again when the field is entered.
      if (editorKindOf(window) == EditorKind::kPicture) CallWindowProc(previous, window, kPictureValidate, 0, 0);
      break;
    case WM_KEYDOWN:
      if (wParam == VK_TAB) {
        // The value is stored before the form hears of the key, so whatever the form does next
        // already sees it.
        COMMITFIELDEDIT(form, index);
        notify(window, GetKeyState(VK_SHIFT) < 0 ? kNotifyBackTab : kNotifyTab);
        return 0;
      }
      if (wParam == VK_RETURN) {
        COMMITFIELDEDIT(form, index);
        notify(window, kNotifyEnter);
        return 0;
      }
      if (wParam == VK_ESCAPE) {
        // Cleared first, so that a loss of focus during the notification does not store the
        // abandoned text. The refill then brings back the stored value.
        SendMessage(window, EM_SETMODIFY, 0, 0);
        notify(window, kNotifyRefocus);
        fillEditor(window, propsAt(form, index));
        return 0;
      }
      if (wParam == VK_F1) {
        std::string help = lookOf(propsAt(form, index)).help;
        if (!help.empty()) MessageBox(form, help.c_str(), "Help", MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
      }
      break;
    case WM_CHAR: {
      // Their work was done at WM_KEYDOWN; the characters are swallowed so that the edit control
      // does not act on them too.
      if (wParam == '\t' || wParam == '\r' || wParam == 27) return 0;
      // Other control characters, such as Backspace (8) or Ctrl+C (3), go to the edit control
      // unfiltered.
      if (wParam < 32) break;
      char typed = filtered(lookOf(propsAt(form, index)), static_cast<char>(wParam));
      if (typed == 0) {
        MessageBeep(0);
        return 0;
      }
      // Passes on the filtered character, perhaps in another case. The BYTE cast keeps codes above
      // 127 from being sign-extended.
      return CallWindowProc(previous, window, message, static_cast<BYTE>(typed), lParam);
    }
    case WM_KILLFOCUS:
      // Catches leaving by mouse or by code. After Tab or Enter the modified flag is already
      // clear, so nothing is stored twice.
      COMMITFIELDEDIT(form, index);
      break;
    default:
      break;
  }
  return CallWindowProc(previous, window, message, wParam, lParam);
}
