// Custom control objects (see custom_controls.h).
#include "forms/objects/custom_controls.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "custom_control.h"
#include "forms/window/subclass_proc.h"
#include "kernel/locked_block.h"
#include "model/custom_classes.h"
#include "model/form_record.h"
#include "model/object_commands.h"
#include "model/object_data.h"
#include "model/property_blocks.h"
#include "model/task_state.h"

namespace plt::forms {
namespace {

// Builds the window of a custom control object from the class name and style in its property
// block, subclasses it, and runs the class's style dialog on the object. The object's text lives
// in one place at a time: in its data block until a window exists, then in the window, because
// creation frees the block. The dialog path copies the object into a global record for the class's
// Style procedure and, on an answer of 1, writes style, control data and title back and destroys
// the window. CREATECUSTOMCONTROL must then run again to show the change.
constexpr DWORD kDefaultStyle = 0x40800000;  // WS_CHILD | WS_BORDER
constexpr DWORD kChildBit = WS_CHILD;
constexpr UINT kHostWarningCaption = 599;
constexpr UINT kHostWarningText = 1541;
constexpr UINT kWarningCaption = 5001;
constexpr UINT kWarningText = 5000;
constexpr int kLongestClassName = 40;
constexpr WORD kCurrentObjectWord = 2;
// The control data: its size byte and 255 bytes, at the end of the style record and of the block.
constexpr size_t kControlDataSize = 256;

bool onDesignSurface() { return task().run.editMode != 0 && task().run.runMode == 0; }

// A string the module does not have is replaced by the caller's English text, so the warning still
// says something.
std::string stringOf(HINSTANCE module, UINT id, const char* fallback) {
  char text[256] = {};
  return LoadString(module, id, text, sizeof text) > 0 ? std::string(text) : std::string(fallback);
}

void warnUnknownClass(HWND formWindow) {
  HINSTANCE module = onDesignSurface() ? task().host.instance : GetModuleHandle("PLT");
  const UINT caption = onDesignSurface() ? kHostWarningCaption : kWarningCaption;
  const UINT text = onDesignSurface() ? kHostWarningText : kWarningText;
  MessageBox(formWindow, stringOf(module, text, "Some custom controls in your form cannot be found.").c_str(),
             stringOf(module, caption, "Warning").c_str(), MB_OK | MB_ICONEXCLAMATION);
}

// The class name and window style kept in the object's block (empty and 0x40800000 without one).
void readProps(HGLOBAL props, std::string* className, DWORD* style) {
  // Both outputs get their defaults before the block is checked, so a missing or too short block
  // still leaves the caller usable values.
  className->clear();
  *style = kDefaultStyle;
  platform::LockedBlock<const uint8_t> p(props);
  if (!p || GlobalSize(props) < custom_control::kSize) return;
  // One byte longer than the stored field and zeroed, so a name that fills the whole field is
  // still terminated.
  char name[custom_control::kClassNameWidth + 1] = {};
  std::memcpy(name, p.get() + custom_control::kClassName, custom_control::kClassNameWidth);
  *className = name;
  *style = getU32(p.get(), control::kWindowStyle);
}

// Fills the 384-byte record of a Style call from the object.
void fillStyleRecord(uint8_t* record, ObjectSlot object) {
  const RECT r = object.rect();
  // Position and size go out with the top bit set, the low 15 bits carrying the number: a left of
  // 100 is written as 0x8064. The id below is written plain.
  ctl::putWord(record, ctl::kStyleX, static_cast<WORD>(r.left | 0x8000));
  ctl::putWord(record, ctl::kStyleY, static_cast<WORD>(r.top | 0x8000));
  ctl::putWord(record, ctl::kStyleCx, static_cast<WORD>((r.right - r.left) | 0x8000));
  ctl::putWord(record, ctl::kStyleCy, static_cast<WORD>((r.bottom - r.top) | 0x8000));
  ctl::putWord(record, ctl::kStyleId, object.id());
  std::string className;
  DWORD style;
  readProps(object.props(), &className, &style);
  ctl::putDword(record, ctl::kStyleStyle, style);
  ctl::putText(record, ctl::kStyleClassName, ctl::kClassNameSize, className.c_str());
  // The object's current text: its window's once it has one.
  char title[ctl::kTitleSize] = {};
  if (object.window() != 0) GetWindowText(object.window(), title, sizeof title);
  else lstrcpyn(title, textOfBlock(object.data()).c_str(), sizeof title);
  ctl::putText(record, ctl::kStyleTitle, ctl::kTitleSize, title);
  platform::LockedBlock<const uint8_t> p(object.props());
  // Without a full block the control data in the record stays zero, as GMEM_ZEROINIT left it.
  if (p && GlobalSize(object.props()) >= custom_control::kSize)
    std::memcpy(record + ctl::kStyleDataSize, p.get() + custom_control::kControlData, kControlDataSize);
}

// Takes back the style (a child), the control data and the title; false when no block can be had.
bool takeStyleRecord(const uint8_t* record, int index, HGLOBAL form) {
  FormView view(form);
  ObjectSlot object = view.object(index);
  HGLOBAL props = object.props();
  if (props == 0) {
    props = allocBlock(custom_control::kSize);
    if (props == 0) return false;
    object.setProps(props);
  }
  {
    platform::LockedBlock<uint8_t> p(props);
    if (!p || GlobalSize(props) < custom_control::kSize) return false;
    // WS_CHILD is forced back whatever the dialog returned: the window is created with the object
    // id in the menu argument, which Windows reads as an id only for a child.
    putU32(p.get(), control::kWindowStyle, ctl::getDword(record, ctl::kStyleStyle) | kChildBit);
    std::memcpy(p.get() + custom_control::kControlData, record + ctl::kStyleDataSize, kControlDataSize);
  }
  char title[ctl::kTitleSize] = {};
  std::memcpy(title, record + ctl::kStyleTitle, ctl::kTitleSize - 1);
  if (object.data() != 0) GlobalFree(object.data());
  object.setData(NEWTEXTHANDLE(title));
  // The new style is applied only at creation, so the old window has to go. The new title is
  // already in the data block by now, and a cleared handle makes later readers take the text from
  // there.
  if (object.window() != 0) {
    DestroyWindow(object.window());
    object.setWindow(0);
  }
  return true;
}

}  // namespace
}  // namespace plt::forms

using namespace plt;
using namespace plt::forms;

HWND CREATECUSTOMCONTROL(uint8_t* bytes, HWND formWindow, int left, int top, int right, int bottom, WORD) {
  ObjectSlot object(bytes);
  std::string className;
  DWORD style;
  readProps(object.props(), &className, &style);
  int16_t index = FINDCUSTOMCLASS(className.c_str());
  if (index < 0) {
    warnUnknownClass(formWindow);
    className = "static";
    style = kDefaultStyle;
  }
  WNDCLASS cls{};
  // A class with a background brush erases its whole area; WS_CLIPSIBLINGS keeps that from
  // painting over overlapping controls.
  if (index >= 0 && GetClassInfo(task().host.instance, className.c_str(), &cls) && cls.hbrBackground != 0)
    style |= WS_CLIPSIBLINGS;
  HINSTANCE instance = static_cast<HINSTANCE>(GetWindowWord(formWindow, GWW_HINSTANCE));
  const std::string text = textOfBlock(object.data());
  HWND window = CreateWindow(className.c_str(), text.c_str(), style & ~static_cast<DWORD>(WS_VISIBLE), left, top,
                             right - left, bottom - top, formWindow, static_cast<HMENU>(object.id()), instance, nullptr);
  // A known class can still fail to create its window. The index is then reset, so that the
  // procedure of the static is not saved below as that of the real class.
  if (window == 0) {
    index = -1;
    window = CreateWindow("static", text.c_str(), WS_CHILD | WS_CLIPSIBLINGS | WS_BORDER, left, top, right - left,
                          bottom - top, formWindow, static_cast<HMENU>(object.id()), instance, nullptr);
    if (window == 0) return 0;
  }
  // Freed only now that a window holds the text; when both creations fail, the object keeps its
  // data block.
  if (object.data() != 0) {
    GlobalFree(object.data());
    object.setData(0);
  }
  LONG previous = SetWindowLong(window, GWL_WNDPROC, WndProcToLong(CUSTOMNEWPROC));
  // One saved procedure serves a whole class, so it is recorded only while the class has none.
  // CUSTOMNEWPROC finds it again by class name.
  if (customClassProcedure(index) == 0) setCustomClassProcedure(index, previous);
  // A control with child windows would take mouse input meant for the designer; disabling it also
  // shuts out its children, and the clicks reach the form.
  if (onDesignSurface() && GetWindow(window, GW_CHILD) != 0) EnableWindow(window, FALSE);
  return window;
}

LRESULT CUSTOMNEWPROC(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  PLT_ENTRY(0);
  char name[kLongestClassName + 1] = {};
  GetClassName(control, name, sizeof name);
  int16_t index = -1;
  // The class is looked up again for each message, ignoring case. The loop does not stop at a
  // match, so the last of several equal names wins.
  for (int16_t i = 0; i < static_cast<int16_t>(GETCUSTOMCLASSCOUNT()); ++i) {
    CustomClassInfo info;
    if (customClassAt(i, &info) && lstrcmpi(info.name, name) == 0) index = i;
  }
  LONG saved = customClassProcedure(index);
  WNDPROC procedure = saved != 0 ? LongToWndProc(saved) : DefWindowProc;
  return CONTROLSUBCLASSPROC(control, message, wParam, lParam, procedure);
}

DWORD PLT_FNSTRTOID(LPCSTR text) {
  // "12" gives 0x000C0001. Text that does not start with a number gives id 0, still marked valid,
  // and ids above 65535 keep only their low 16 bits.
  return MAKELONG(1, static_cast<WORD>(std::atoi(text != nullptr ? text : "")));
}

WORD PLT_FNIDTOSTR(WORD id, LPSTR buffer, WORD size) {
  if (buffer == nullptr || size == 0) return 0;
  // The id is printed as signed, so 65535 becomes "-1"; the longest result, "-32768", takes seven
  // bytes with its terminator.
  char text[8];
  wsprintf(text, "%d", static_cast<int>(static_cast<int16_t>(id)));
  lstrcpyn(buffer, text, size);
  // The length is that of the text after cutting: id 1234 with a size of 3 leaves "12" and answers
  // 2.
  return static_cast<WORD>(std::strlen(buffer));
}

WORD CUSTOMPROPERTIESDLG(HWND formWindow) {
  PLT_ENTRY(0);
  HGLOBAL form = formOfWindow(formWindow);
  const int index = static_cast<int16_t>(GetWindowWord(formWindow, kCurrentObjectWord));
  ctl::CTLSTYLEPROC style;
  {
    FormView view(form);
    if (!view.valid() || !view.inUse(index)) return 0;
    std::string className;
    DWORD unused;
    readProps(view.object(index).props(), &className, &unused);
    style = customClassStyle(FINDCUSTOMCLASS(className.c_str()));
  }
  if (style == nullptr) return 0;
  HGLOBAL record = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, ctl::kStyleSize);
  if (record == 0) return 0;
  {
    platform::LockedBlock<uint8_t> p(record);
    if (!p) {
      GlobalFree(record);
      return 0;
    }
    FormView view(form);
    fillStyleRecord(p.get(), view.object(index));
  }
  HWND top = formWindow;
  while (GetParent(top) != 0) top = GetParent(top);
  // The form view and the record lock above have both ended, so neither is held while the dialog
  // runs. The record travels as a handle and is locked again only to read the answer.
  const SHORT answer = style(top, record, PLT_FNSTRTOID, PLT_FNIDTOSTR);
  bool changed = false;
  if (answer == 1) {
    platform::LockedBlock<const uint8_t> p(record);
    changed = p && takeStyleRecord(p.get(), index, form);
  }
  GlobalFree(record);
  return changed ? 1 : 0;
}
