// Object and form properties by number (OBJGetProp, OBJSetProp, OBJGetPropString$,
// OBJSetPropString), scroll-bar ranges, spreadsheet blocks, window messages, the decoding of
// user-message texts and form icons, as exports for C callers and as the built-ins of scripts.
#include <algorithm>
#include <cstring>

#include "forms/builtins/object_builtin_support.h"
#include "forms/builtins/object_builtins.h"
#include "kernel/locked_block.h"
#include "plt_script_api.h"
#include "model/far_heap.h"
#include "model/le_bytes.h"
#include "model/object_properties.h"
#include "model/property_blocks.h"
#include "model/task_state.h"
#include "script/builtin_call.h"

using namespace plt;
using namespace plt::forms;
using namespace plt::script;

namespace {

// Reads and writes properties of a form and its objects by number, and passes scroll-bar,
// spreadsheet and message requests on to windows. An exported function resolves the object name
// with findObjectRef; if that fails and the name stands for no object, the property functions turn
// to the form itself. Numbers and texts have separate paths, and a property missing from a path's
// switch answers 0. Scripts reach the same exports through runObjectPropertyBuiltin, which is
// registered when the program's static objects are initialised.
constexpr size_t kFormCaptionChars = 40;
constexpr size_t kKeywordChars = 12;
constexpr size_t kActionTextChars = 120;
constexpr int kMaxLineWidth = 49;
constexpr int kMaxFillPattern = 499;

enum Property : LONG {
  kPropName = 1, kPropId = 2, kPropKind = 3, kPropFormat = 4, kPropEvents = 5, kPropFlags = 6,
  kPropPosition = 7, kPropSize = 8, kPropHotKey = 9, kPropLink = 10, kPropKeyword = 11,
  kPropFirstText = 12, kPropSecondText = 13, kPropTextColor = 16, kPropFillColor = 17,
  kPropLineColor = 18, kPropValueColor = 19, kPropLineWidth = 20, kPropFillPattern = 21,
  kPropAlignment = 22, kPropStyle = 23, kPropIcon = 128, kPropCaption = 129,
};

// Turns a stored word into a signed number, so 0xFFFF becomes -1 and not 65535.
LONG sign16(WORD value) { return static_cast<int16_t>(value); }

// Answers 0 when the object has no style block, when the block is too short or when it cannot be
// locked, so callers cannot tell these from a stored zero.
WORD styleWord(const ObjectRef& object, size_t offset) {
  if (object.props == 0 || GlobalSize(object.props) < style::kSize) return 0;
  platform::LockedBlock<const uint8_t> p(object.props);
  return p ? getU16(p.get(), offset) : 0;
}

LONG formProperty(HWND formWindow, LONG number) {
  FormView form(formOfWindow(formWindow));
  if (!form.valid()) return 0;
  switch (number) {
    // Pairs travel in one LONG, the horizontal part in the low word: left 10 and top 20 give 20 *
    // 65536 + 10 = 1310730.
    case kPropPosition: return MAKELONG(static_cast<WORD>(form.left()), static_cast<WORD>(form.top()));
    case kPropSize: return MAKELONG(static_cast<WORD>(form.width()), static_cast<WORD>(form.height()));
    case kPropFillColor: return static_cast<LONG>(form.backColor());
    case kPropIcon: return form.iconHandle();
    default: return 0;
  }
}

// Reads what the object's slot in the form holds. It does not test the form, so the reference must
// come from a successful findObjectRef.
LONG objectProperty(const ObjectRef& object, LONG number) {
  FormView form(formOfWindow(object.formWindow));
  ObjectSlot slot = form.object(object.index);
  RECT r = slot.rect();
  switch (number) {
    case kPropId: return sign16(slot.id());
    case kPropKind: return sign16(slot.kind());
    case kPropFormat: return slot.dataFormat();
    case kPropEvents: return MAKELONG(slot.eventMask(), slot.eventMaskHigh());
    case kPropFlags: return MAKELONG(slot.flags(), slot.flagsHigh());
    case kPropPosition: return MAKELONG(static_cast<WORD>(r.left), static_cast<WORD>(r.top));
    // The slot keeps edges, not a size: left 10 and right 110 give a width of 100.
    case kPropSize: return MAKELONG(static_cast<WORD>(r.right - r.left), static_cast<WORD>(r.bottom - r.top));
    case kPropHotKey: return MAKELONG(slot.hotKeyKey(), slot.hotKeyModifier());
    case kPropLink: return static_cast<LONG>(slot.panelLink());
    case kPropStyle:
      // The style is read from storage, and only for kinds that get a window at run time.
      return hasRunTimeWindow(object.kind) && object.props != 0 ? static_cast<LONG>(storedWindowStyle(object)) : 0;
    default: return 0;
  }
}

// Handles the colours and the style block first and leaves the other numbers to objectProperty, so
// callers need just this one entry.
LONG objectDrawingProperty(const ObjectRef& object, LONG number) {
  switch (number) {
    case kPropTextColor: return GETOBJECTCOLOR(object.formWindow, object.index, kColorText);
    case kPropFillColor: return GETOBJECTCOLOR(object.formWindow, object.index, kColorFill);
    case kPropLineColor: return GETOBJECTCOLOR(object.formWindow, object.index, kColorLine);
    case kPropValueColor: return GETOBJECTCOLOR(object.formWindow, object.index, kColorValue);
    case kPropLineWidth: return sign16(styleWord(object, style::kPenWidth));
    case kPropFillPattern: return styleWord(object, style::kFillPattern);
    case kPropAlignment: return styleWord(object, style::kAlignment);
    default: return objectProperty(object, number);
  }
}

LONG setFormProperty(HWND formWindow, LONG number, LONG value) {
  switch (number) {
    // The halves are sign-extended, so a form can go to negative coordinates: a low word of 0xFFFB
    // is -5.
    case kPropPosition: objectBuiltinSetWindowPos(formWindow, static_cast<int16_t>(LOWORD(value)), static_cast<int16_t>(HIWORD(value))); return 1;
    case kPropSize: objectBuiltinSetWindowSize(formWindow, static_cast<int16_t>(LOWORD(value)), static_cast<int16_t>(HIWORD(value))); return 1;
    case kPropFillColor: {
      FormView form(formOfWindow(formWindow));
      if (!form.valid()) return 0;
      form.setBackColor(static_cast<COLORREF>(value));
      InvalidateRect(formWindow, nullptr, TRUE);
      return 1;
    }
    case kPropIcon: {
      FormView form(formOfWindow(formWindow));
      if (!form.valid()) return 0;
      // The old handle is released before its place in the form is overwritten, as it could not be
      // found afterwards.
      freeFormIcon(form.iconHandle());
      form.setIconHandle(LOWORD(value));
      // The icon shows only while the form is minimised, so just that state needs a repaint.
      if (IsIconic(formWindow)) InvalidateRect(formWindow, nullptr, TRUE);
      return 1;
    }
    default: return 0;
  }
}

// Answers 1 for a property it passes on or stores and 0 for one it refuses. Id, kind, format and
// style can be read but not set, so they end in the default case.
LONG setObjectProperty(const ObjectRef& object, LONG number, LONG value) {
  HWND w = object.formWindow;
  int i = object.index;
  auto low = LOWORD(value), high = HIWORD(value);
  switch (number) {
    // These four are written straight into the slot and cause no repaint here, unlike the drawing
    // properties below, which go through routines of their own.
    case kPropEvents:
    case kPropFlags:
    case kPropHotKey:
    case kPropLink: {
      FormView form(formOfWindow(w));
      ObjectSlot slot = form.object(i);
      if (number == kPropLink) {
        slot.setPanelLink(static_cast<DWORD>(value));
      } else if (number == kPropHotKey) {
        slot.setHotKeyKey(low);
        slot.setHotKeyModifier(high);
      } else if (number == kPropEvents) {
        slot.setEventMask(low);
        slot.setEventMaskHigh(high);
      } else {
        slot.setFlags(low);
        slot.setFlagsHigh(high);
      }
      return 1;
    }
    case kPropPosition: objectBuiltinSetPos(w, objectIdPointer(object.id), static_cast<int16_t>(low), static_cast<int16_t>(high)); return 1;
    case kPropSize: objectBuiltinSetSize(w, objectIdPointer(object.id), static_cast<int16_t>(low), static_cast<int16_t>(high)); return 1;
    case kPropTextColor: SETOBJECTTEXTCOLORPLAIN(w, i, static_cast<COLORREF>(value)); return 1;
    case kPropFillColor: SETOBJECTFILLCOLOR(w, i, low, high); return 1;
    case kPropLineColor: SETOBJECTPENREDRAW(w, i, low, high, -1); return 1;
    case kPropValueColor:
      // The value colour exists for data fields alone; other kinds are refused, although reading
      // it does not check the kind.
      if (object.kind != kKindDataField) return 0;
      SETOBJECTTEXTCOLOR(w, i, static_cast<COLORREF>(value), TRUE);
      return 1;
    case kPropLineWidth:
      // Checks the whole LONG before it is narrowed: 49 is accepted, 50 and negative widths are
      // refused.
      if (value < 0 || value > kMaxLineWidth) return 0;
      // The same routine serves line colour and width. Here both colour words are 0xFFFF, while
      // the colour case passes -1 as the width.
      SETOBJECTPENREDRAW(w, i, 0xFFFF, 0xFFFF, static_cast<int>(value));
      return 1;
    case kPropFillPattern:
      // Testing the full value matters, since only the low word is passed on: 65536 would
      // otherwise arrive as pattern 0.
      if (value < 0 || value > kMaxFillPattern) return 0;
      SETOBJECTFILLPATTERNREDRAW(w, i, low);
      return 1;
    case kPropAlignment: SETOBJECTALIGNMENT(w, i, low); return 1;
    default: return 0;
  }
}

// The object's action block, made (255 zeroed bytes) when it has none; 0 when it cannot be made.
HGLOBAL actionBlockOf(const ObjectRef& object) {
  FormView form(formOfWindow(object.formWindow));
  ObjectSlot slot = form.object(object.index);
  HGLOBAL block = slot.actionBlock();
  if (block == 0) {
    block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT, action::kSize);
    // The new block is stored in the slot at once, so later calls find it instead of making
    // another. When the allocation fails the slot is left unchanged.
    if (block != 0) slot.setActionBlock(block);
  }
  return block;
}

// Any number other than the keyword or first text yields the offset of the second text, so callers
// must rule out foreign numbers beforehand, as both do.
size_t actionOffset(LONG number) {
  return number == kPropKeyword ? action::kKeyword : number == kPropFirstText ? action::kFirst : action::kSecond;
}

// Copies a name or one of the three action texts into the buffer. It never creates an action
// block: an object without one answers 0.
LONG objectText(const ObjectRef& object, LONG number, LPSTR buffer) {
  if (number == kPropName) {
    lstrcpyn(buffer, objectName(object.formWindow, object.index).c_str(), kObjectTextSize);
    return 1;
  }
  if (number != kPropKeyword && number != kPropFirstText && number != kPropSecondText) return 0;
  HGLOBAL block;
  {
    FormView form(formOfWindow(object.formWindow));
    block = form.object(object.index).actionBlock();
  }
  if (block == 0 || GlobalSize(block) < action::kSize) return 0;
  platform::LockedBlock<const char> p(block);
  if (!p) return 0;
  size_t width = number == kPropKeyword ? action::kKeywordWidth : action::kArgumentWidth;
  // lstrcpyn counts the terminating zero within the width, so at most width - 1 characters are
  // copied.
  lstrcpyn(buffer, p.get() + actionOffset(number), static_cast<int>(width));
  // An empty keyword counts as not set and answers 0, whereas the two argument texts answer 1 even
  // when empty.
  return number == kPropKeyword ? (buffer[0] != '\0' ? 1 : 0) : 1;
}

LONG setObjectText(const ObjectRef& object, LONG number, LPCSTR text) {
  if (number == kPropName) {
    char name[kMaxObjectName + 1] = {};
    // Longer names are cut to kMaxObjectName characters; the extra byte holds the terminating
    // zero.
    lstrcpyn(name, text, sizeof name);
    FormView form(formOfWindow(object.formWindow));
    ObjectSlot slot = form.object(object.index);
    // The copy routine gets the slot's present name and returns the value to keep, which therefore
    // has to be stored back.
    slot.setName(_OPTILSTRCPY(slot.name(), name));
    return 1;
  }
  if (number != kPropKeyword && number != kPropFirstText && number != kPropSecondText) return 0;
  // Writing, unlike reading, makes the action block when the object has none.
  HGLOBAL block = actionBlockOf(object);
  if (block == 0) return 0;
  platform::LockedBlock<char> p(block);
  if (!p) return 0;
  size_t chars = number == kPropKeyword ? kKeywordChars : kActionTextChars;
  // The terminator needs one more byte than the text. That makes 13 for the keyword and 121 for
  // each argument, together the 255 bytes of the block.
  lstrcpyn(p.get() + actionOffset(number), text, static_cast<int>(chars + 1));
  return 1;
}

}  // namespace

PLT_API LONG PLOBJGETPROP(HWND formWindow, LPCSTR object, LONG number) {
  PLT_ENTRY(0);
  // Property numbers fit in the low word. A negative number has its high word set, so it is
  // refused here too.
  if (HIWORD(number) != 0) return 0;
  ObjectRef found = findObjectRef(formWindow, object);
  // The form is used only when the name stands for no object. A name that was given but not found
  // answers 0, so a misspelt one does not read the form by accident.
  if (!found) return namesNoObject(object) ? formProperty(formWindow, number) : 0;
  return objectDrawingProperty(found, number);
}

PLT_API LONG PLOBJSETPROP(HWND formWindow, LPCSTR object, LONG number, LONG value) {
  PLT_ENTRY(0);
  if (HIWORD(number) != 0) return 0;
  ObjectRef found = findObjectRef(formWindow, object);
  if (!found) return namesNoObject(object) ? setFormProperty(formWindow, number, value) : 0;
  return setObjectProperty(found, number, value);
}

PLT_API LONG PLOBJGETPROPSTRING(HWND formWindow, LPCSTR object, LONG number, LPSTR buffer) {
  PLT_ENTRY(0);
  // Emptied before any check, so a failing call leaves an empty string. The buffer must exist and
  // have room for the longest text: no size is passed in, and a caption alone can take 41 bytes.
  buffer[0] = '\0';
  if (HIWORD(number) != 0) return 0;
  ObjectRef found = findObjectRef(formWindow, object);
  if (found) return objectText(found, number, buffer);
  // The caption is the one text a form has here; the name and action texts need an object.
  if (!namesNoObject(object) || number != kPropCaption) return 0;
  FormView form(formOfWindow(formWindow));
  if (!form.valid()) return 0;
  lstrcpyn(buffer, form.caption().c_str(), kFormCaptionChars + 1);
  return 1;
}

PLT_API LONG PLOBJSETPROPSTRING(HWND formWindow, LPCSTR object, LONG number, LPCSTR text) {
  PLT_ENTRY(0);
  if (HIWORD(number) != 0 || text == nullptr) return 0;
  ObjectRef found = findObjectRef(formWindow, object);
  if (found) return setObjectText(found, number, text);
  if (!namesNoObject(object) || number != kPropCaption) return 0;
  {
    // The inner scope ends the form view before SetWindowText, which sends a message to the form's
    // own window procedure.
    FormView form(formOfWindow(formWindow));
    if (!form.valid()) return 0;
    form.setCaption(text);
  }
  // Keeps the visible title in step with the stored caption. The window receives the text in full,
  // while reading the caption back returns at most 40 characters.
  SetWindowText(formWindow, text);
  return 1;
}

PLT_API LONG PLSCROLLSETRANGE(HWND formWindow, LPCSTR object, int16_t minimum, int16_t maximum) {
  PLT_ENTRY(0);
  ObjectRef found = findObjectRef(formWindow, object);
  if (!found || found.kind != kKindScrollBar || found.window == 0) return 0;
  SetScrollRange(found.window, SB_CTL, minimum, maximum, TRUE);
  return 1;
}

// Packs the minimum into the low word and the maximum into the high one: 0 to 100 gives 6553600.
// An answer of 0 can mean a range of 0 to 0 or no such scroll bar.
PLT_API LONG PLSCROLLGETRANGE(HWND formWindow, LPCSTR object) {
  PLT_ENTRY(0);
  ObjectRef found = findObjectRef(formWindow, object);
  if (!found || found.kind != kKindScrollBar || found.window == 0) return 0;
  int low = 0, high = 0;
  GetScrollRange(found.window, SB_CTL, &low, &high);
  return MAKELONG(static_cast<WORD>(low), static_cast<WORD>(high));
}

// The spreadsheet's own code serves its blocks through its kind's procedure.
PLT_API LONG PLXTABLESELECTBLOCK(HWND formWindow, LPCSTR object, int16_t upperRow, int16_t upperColumn,
                                 int16_t lowerRow, int16_t lowerColumn) {
  PLT_ENTRY(0);
  ObjectRef found = findObjectRef(formWindow, object);
  if (!found || found.kind != kKindSpreadsheet || found.window == 0) return 0;
  KindAnswer answer;
  // Each corner is packed with its row in the low word and its column in the high one, so row 2,
  // column 3 becomes 3 * 65536 + 2 = 196610.
  KindCall call{kBiXTableSelectBlock, MAKELONG(upperRow, upperColumn), MAKELONG(lowerRow, lowerColumn)};
  // The answer's number is used only when askKind reports success; otherwise the result is 0.
  return askKind(found, call, answer) ? answer.number : 0;
}

PLT_API LONG PLXTABLEGETSELECTUPPER(HWND formWindow, LPCSTR object) {
  PLT_ENTRY(0);
  ObjectRef found = findObjectRef(formWindow, object);
  if (!found || found.kind != kKindSpreadsheet || found.window == 0) return 0;
  KindAnswer answer;
  return askKind(found, KindCall{kBiXTableGetSelectUpper}, answer) ? answer.number : 0;
}

PLT_API LONG PLXTABLEGETSELECTLOWER(HWND formWindow, LPCSTR object) {
  PLT_ENTRY(0);
  ObjectRef found = findObjectRef(formWindow, object);
  if (!found || found.kind != kKindSpreadsheet || found.window == 0) return 0;
  KindAnswer answer;
  return askKind(found, KindCall{kBiXTableGetSelectLower}, answer) ? answer.number : 0;
}

// Waits for the window to handle the message and returns its result. A handle that is no window
// also gives 0.
PLT_API LONG PLSENDMSG(HWND window, WORD message, WORD wParam, LONG lParam) {
  PLT_ENTRY(0);
  return IsWindow(window) ? static_cast<LONG>(SendMessage(window, message, wParam, lParam)) : 0;
}

// Returns once the message is queued, so a nonzero answer means that it was posted, not that it
// was handled.
PLT_API LONG PLPOSTMSG(HWND window, WORD message, WORD wParam, LONG lParam) {
  PLT_ENTRY(0);
  return IsWindow(window) ? static_cast<LONG>(PostMessage(window, message, wParam, lParam)) : 0;
}

// Reaches the object's own window, so an object without one answers 0 and nothing is sent.
PLT_API LONG PLOBJSENDMSG(HWND formWindow, LPCSTR object, WORD message, WORD wParam, LONG lParam) {
  PLT_ENTRY(0);
  ObjectRef found = findObjectRef(formWindow, object);
  return found && found.window != 0 ? static_cast<LONG>(SendMessage(found.window, message, wParam, lParam)) : 0;
}

PLT_API int16_t PLUSERMESSAGEDECODE(LPCSTR text, void* record) {
  PLT_ENTRY(0);
  return record != nullptr ? static_cast<int16_t>(objectBuiltinDecodeUserMessage(text, static_cast<uint8_t*>(record))) : 0;
}

PLT_API int16_t PLSETICON(HWND formWindow, WORD icon) {
  PLT_ENTRY(0);
  // ExtractIcon answers 0 for a file without icons and 1 for a file of the wrong type. Refusing
  // both lets a script pass on the result of PLEXTRACTICON unchecked and keep the form's present
  // icon on failure. The null object name addresses the form itself.
  return icon > 1 ? static_cast<int16_t>(PLOBJSETPROP(formWindow, nullptr, kPropIcon, icon)) : 0;
}

namespace plt::forms {

namespace {

// Maps a built-in's code to its export and answers false for a code it does not serve. Arguments
// are taken by position, with the calling form as the default target, and r refers to the call's
// numeric result, so assigning it is what returns the value.
bool runObjectPropertyBuiltin(BuiltinCall& call) {
  HWND form = call.context.formWindow;
  const BuiltinCall& a = call;
  int32_t& r = call.result.number;
  // A window argument of 0 means the calling form.
  auto window = [&](size_t i) { return a[i].number != 0 ? static_cast<HWND>(a[i].number) : form; };
  switch (call.code) {
    case kBiObjGetProp: r = PLOBJGETPROP(form, a[0].text, a[1].number); return true;
    case kBiObjSetProp: r = PLOBJSETPROP(form, a[0].text, a[1].number, a[2].number); return true;
    // The result is the text, written straight into the call's buffer; the function's own 0 or 1
    // is dropped.
    case kBiObjGetPropString: PLOBJGETPROPSTRING(form, a[0].text, a[1].number, call.result.text); return true;
    case kBiObjSetPropString: r = PLOBJSETPROPSTRING(form, a[0].text, a[1].number, a[2].text); return true;
    case kBiScrollSetRange: r = PLSCROLLSETRANGE(form, a[0].text, a.shortArgument(1), a.shortArgument(2)); return true;
    case kBiScrollGetRange: r = PLSCROLLGETRANGE(form, a[0].text); return true;
    case kBiXTableSelectBlock:
      r = PLXTABLESELECTBLOCK(form, a[0].text, a.shortArgument(1), a.shortArgument(2), a.shortArgument(3), a.shortArgument(4));
      return true;
    case kBiXTableGetSelectUpper: r = PLXTABLEGETSELECTUPPER(form, a[0].text); return true;
    case kBiXTableGetSelectLower: r = PLXTABLEGETSELECTLOWER(form, a[0].text); return true;
    case kBiSendMsg:
      r = PLSENDMSG(static_cast<HWND>(a[0].number), static_cast<WORD>(a[1].number), static_cast<WORD>(a[2].number), a[3].number);
      return true;
    case kBiPostMsg:
      r = PLPOSTMSG(static_cast<HWND>(a[0].number), static_cast<WORD>(a[1].number), static_cast<WORD>(a[2].number), a[3].number);
      return true;
    case kBiObjSendMsg:
      r = PLOBJSENDMSG(form, a[0].text, static_cast<WORD>(a[1].number), static_cast<WORD>(a[2].number), a[3].number);
      return true;
    case kBiExtractIcon: r = PLEXTRACTICON(form, a[0].text, static_cast<WORD>(a[1].number)); return true;
    case kBiSetIcon: r = PLSETICON(window(0), static_cast<WORD>(a[1].number)); return true;
    default: return false;
  }
}

}  // namespace

// The constant exists for its initialiser, which registers the worker during static
// initialisation, before any script can call it.
const bool kWorkerRegistered = registerBuiltinWorker(BuiltinFamily::kObjectProperty, runObjectPropertyBuiltin);

}  // namespace plt::forms
