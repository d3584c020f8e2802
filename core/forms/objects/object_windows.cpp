// Object windows by kind (see object_windows.h).
#include "forms/objects/object_windows.h"

#include <cstring>
#include <string>

#include "forms/objects/custom_controls.h"
#include "forms/objects/input_box.h"
#include "forms/window/running_forms.h"
#include "forms/objects/spreadsheet_object.h"
#include "forms/window/subclass_proc.h"
#include "forms/objects/table_window.h"
#include "kernel/locked_block.h"
#include "model/far_heap.h"
#include "model/form_mapping.h"
#include "model/form_record.h"
#include "model/gdi_cache.h"
#include "model/object_commands.h"
#include "model/object_data.h"
#include "model/property_blocks.h"
#include "model/task_state.h"
#include "win16.h"

namespace plt::forms {
namespace {

constexpr DWORD kCaptionBits = 0x00C00000;
constexpr UINT kOptionListSetItems = 1100;

struct KindWindow {
  WORD kind;
  const char* className;
  DWORD styleWithoutBlock;
  SubclassedClass cls;
  WNDPROC procedure;
};

const KindWindow kKindWindows[] = {
    {kKindEditBox, "EDIT", 0x40810004, kClassEdit, NEWPROC},
    {kKindButton, "BUTTON", 0x40010000, kClassButton, BUTNEWPROC},
    {kKindListBox, "LISTBOX", 0x40A10183, kClassListBox, LISTBNEWPROC},
    {kKindComboBox, "COMBOBOX", 0x40210003, kClassComboBox, COMBONEWPROC},
    {kKindScrollBar, "SCROLLBAR", 0x40010000, kClassScrollBar, SCROLLNEWPROC},
    {kKindOptionList, "PLTOptionList", 0x40810000, kClassOptionList, OPTLISTNEWPROC},
};

const KindWindow* kindWindow(WORD kind) {
  for (const KindWindow& k : kKindWindows) {
    if (k.kind == kind) return &k;
  }
  return nullptr;
}

// The scroll bar's range from the first two words of its data, 0 to 255 without data.
void setScrollBarRange(HWND bar, HGLOBAL data) {
  int low = 0, high = 255;
  if (platform::LockedBlock<const uint8_t> p(data); p && GlobalSize(data) >= 4) {
    low = getI16(p.get(), 0);
    high = getI16(p.get(), 2);
  }
  SetScrollRange(bar, SB_CTL, low, high, FALSE);
}

// The combo box's edit field (its child of class "EDIT"), 0 for a drop-down list.
HWND comboEditField(HWND combo) {
  for (HWND child = GetWindow(combo, GW_CHILD); child != 0; child = GetWindow(child, GW_HWNDNEXT)) {
    char name[16] = {};
    GetClassName(child, name, sizeof name);
    if (lstrcmpi(name, "EDIT") == 0) return child;
  }
  return 0;
}

}  // namespace

HWND createStandardKindWindow(const FormView& form, int index, HWND formWindow, const RECT& client, bool show) {
  if (!form.valid() || !form.inUse(index)) return 0;
  ObjectSlot object = form.object(index);
  const KindWindow* k = kindWindow(object.kind());
  if (k == nullptr) return 0;
  DWORD style = k->styleWithoutBlock;
  if (platform::LockedBlock<const uint8_t> props(object.props()); props && GlobalSize(object.props()) >= control::kSize) {
    style = getU32(props.get(), control::kWindowStyle);
  }
  std::string title;
  if (k->kind == kKindListBox && (style & kCaptionBits) == kCaptionBits) {
    title = FARTEXT(object.name());
    style &= ~static_cast<DWORD>(WS_TABSTOP);
  }
  if (k->kind == kKindButton && (object.dataFormat() & kDataFormatMask) <= kDataText) title = textOfBlock(object.data());
  if (k->kind == kKindEditBox) title = textOfBlock(object.data());
  if (k->kind == kKindOptionList && task().run.runMode == 0) style |= WS_DISABLED;
  style |= WS_CLIPSIBLINGS;
  // An edit box keeps its text in the running form's edit-text block.
  HINSTANCE instance = k->kind == kKindEditBox ? static_cast<HINSTANCE>(runField(formWindow, run::kEditHeap)) : 0;
  if (instance == 0) instance = static_cast<HINSTANCE>(GetWindowWord(formWindow, GWW_HINSTANCE));
  HWND window = CreateWindow(k->className, title.c_str(), style, client.left, client.top,
                             client.right - client.left, client.bottom - client.top, formWindow,
                             static_cast<HMENU>(object.id()), instance, nullptr);
  if (window == 0) return 0;
  subclassControl(window, k->cls, k->procedure);
  switch (k->kind) {
    case kKindComboBox: {
      TEXTTOCOMBOBOX(window, object.data());
      SendMessage(window, CB_LIMITTEXT, 255, 0);
      HWND edit = comboEditField(window);
      if (edit != 0) subclassControl(edit, kClassComboEdit, COMBOEDNEWPROC);
      break;
    }
    case kKindListBox:
      TEXTTOLISTBOX(window, object.data());
      break;
    case kKindOptionList:
      if (object.data() != 0) {
        SendMessage(window, kOptionListSetItems, object.data(), 0);
        object.setData(0);
      }
      break;
    case kKindScrollBar:
      setScrollBarRange(window, object.data());
      break;
    case kKindEditBox:
      if (object.data() != 0) {
        GlobalFree(object.data());
        object.setData(0);
        object.setDataFormat(static_cast<WORD>(object.dataFormat() & ~kDataFormatMask));
      }
      if (!objectControls().editDoubleClicks) {
        objectControls().editDoubleClicks = true;
        SetClassWord(window, GCW_STYLE, static_cast<WORD>(GetClassWord(window, GCW_STYLE) | CS_DBLCLKS));
      }
      break;
    default:
      break;
  }
  if (show) {
    ShowWindow(window, SW_SHOW);
    BringWindowToTop(window);
    UpdateWindow(window);
  }
  return window;
}

HWND createObjectWindow(const FormView& form, int index, HWND formWindow, const RECT& client, WORD show) {
  ObjectSlot object = form.object(index);
  HGLOBAL props = object.props();
  if (object.kind() == kKindInputBox) {
    return CREATEINPUTBOX(object, formWindow, client.left, client.top, client.right, client.bottom, show);
  }
  if (object.kind() == kKindTable) {
    return TABLECREATEWINDOW(FARTEXT(object.name()), client.left, client.top, client.right - client.left,
                             client.bottom - client.top, formWindow, show, object.id(), object.bytes());
  }
  if (object.kind() == kKindSpreadsheet) {
    // The sheet takes its font from its own cells: no WM_SETFONT.
    return createSheetWindow(&object, client.left, client.top, client.right - client.left, client.bottom - client.top,
                             formWindow, show, object.id());
  }
  HWND window = 0;
  if (object.kind() == kKindCustomControl) {
    window = CREATECUSTOMCONTROL(object.bytes(), formWindow, client.left, client.top, client.right,
                                 client.bottom, show);
  } else {
    window = createStandardKindWindow(form, index, formWindow, client, show != 0);
  }
  if (window == 0 || props == 0) return window;
  platform::LockedBlock<const uint8_t> p(props);
  if (p && GlobalSize(props) >= style::kSize) {
    LOGFONT font{};
    readLogFont(p.get() + style::kFont, &font);
    p.unlock();
    HFONT cached = static_cast<HFONT>(GETCACHEDGDIOBJECT(&font, kCacheFont));
    if (cached != 0) {
      SendMessage(window, WM_SETFONT, cached, MAKELPARAM(TRUE, 0));
      // A control that keeps no font (a scroll bar) would never give the reference back.
      if (static_cast<HFONT>(SendMessage(window, WM_GETFONT, 0, 0)) != cached) RELEASECACHEDGDIOBJECT(cached, kCacheFont);
    }
  }
  return window;
}

namespace {
// The window of the first object after `index` in table order that has one, HWND_TOP for none.
HWND windowAbove(const FormView& form, int index) {
  for (int i = index + 1; i < form.count(); ++i) {
    if (form.object(i).window() != 0) return form.object(i).window();
  }
  return HWND_TOP;
}

// A custom control object whose stored style opens a group of the form's tab (table) order.
bool opensGroup(ObjectSlot object) {
  if (object.kind() != kKindCustomControl) return false;
  platform::LockedBlock<const uint8_t> p(object.props());
  return p && GlobalSize(object.props()) >= control::kWindowStyle + 4 &&
         (getU32(p.get(), control::kWindowStyle) & WS_GROUP) != 0;
}

// Each window lies above the windows of the objects before it, so the windows' sibling order is the
// reverse of the table order, and the dialog manager (which walks a group from its WS_GROUP window
// on through the following siblings, as the automatic radio buttons of control libraries do) would
// see the form's groups turned round. The windows carry the group marks at the other end of each
// group instead: on the last object of every group in table order (the first sibling needs none).
void markGroupsInSiblingOrder(const FormView& form) {
  HWND last = 0;
  for (int i = 0; i < form.count(); ++i) {
    ObjectSlot object = form.object(i);
    HWND window = object.window();
    if (window == 0) continue;
    if (last != 0) {
      const DWORD style = static_cast<DWORD>(GetWindowLong(last, GWL_STYLE));
      SetWindowLong(last, GWL_STYLE, static_cast<LONG>(opensGroup(object) ? style | WS_GROUP : style & ~WS_GROUP));
    }
    last = window;
  }
}
}  // namespace

void createObjectWindows(HWND formWindow, const FormView& form) {
  for (int i = 0; i < form.count(); ++i) {
    ObjectSlot object = form.object(i);
    if (!hasRunTimeWindow(object.kind()) || object.window() != 0) continue;
    HWND window = createObjectWindow(form, i, formWindow, formToClient(form, object.rect()), 0);
    object.setWindow(window);
    if (window == 0) continue;
    if (object.kind() == kKindButton && (object.dataFormat() & kDataChecked) != 0) {
      SendMessage(window, BM_SETCHECK, 1, 0);
      object.setDataFormat(static_cast<WORD>(object.dataFormat() & ~kDataChecked));
    }
    bool hidden = task().run.runMode != 0 && (object.flags() & kObjectHidden) != 0;
    SetWindowPos(window, windowAbove(form, i), 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | (hidden ? SWP_HIDEWINDOW : SWP_SHOWWINDOW));
  }
  if (task().run.runMode != 0) markGroupsInSiblingOrder(form);
}

}  // namespace plt::forms

using namespace plt;
using namespace plt::forms;

HWND CREATEOBJECTWINDOW(const uint8_t* object, HWND formWindow, POINT topLeft, POINT bottomRight, WORD show) {
  if (object == nullptr) return 0;
  FormView form(formOfWindow(formWindow));
  int index = form.valid() ? form.indexOf(ObjectSlot(object).id()) : -1;
  if (index < 0) return 0;
  return createObjectWindow(form, index, formWindow, RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y}, show);
}

void CREATEOBJECTWINDOWS(HWND formWindow, HGLOBAL record) {
  FormView form(record);
  if (form.valid()) createObjectWindows(formWindow, form);
}
