// The menu preview and the menu text editor (see menu_preview.h).
#include "designer/menu_preview.h"

#include <cstring>
#include <string>

#include "designer/attributes_dialog.h"
#include "designer/designer_state.h"
#include "designer/menu_objects.h"
#include "forms/window/form_menus.h"
#include "kernel/locked_block.h"
#include "model/far_heap.h"
#include "model/form_record.h"
#include "model/object_data.h"
#include "model/task_state.h"
#include "plt.h"
#include "win16.h"

using namespace plt;
using namespace plt::designer;

namespace {

// Shows a form's menu text as a real menu bar and lets its entries be edited. The preview window
// receives kBuildMenu with a form record, parses the text line by line and replaces its menu with
// the result. A chosen entry leads back by its id to a menu item object, whose attributes dialog
// then opens. Objects are added through the design surface, which can change the record's handle,
// so the preview's copy of the handle has to be renewed after every addition.
constexpr char kPreviewClass[] = "PlMenuTst";
constexpr UINT kBuildMenu = WM_USER + 1;
constexpr char kDefaultMenu[] = "DefaultMenu";

// Removes blanks only, not tabs; a text of nothing but blanks becomes empty.
std::string trimmedRight(std::string text) {
  size_t last = text.find_last_not_of(' ');
  text.erase(last == std::string::npos ? 0 : last + 1);
  return text;
}

std::string menuText(HGLOBAL form) {
  HGLOBAL block;
  {
    FormView view(form);
    block = view.valid() ? view.menuHandle() : 0;
  }
  platform::LockedBlock<char> text{block};
  // The block's size bounds the search for the end, so a text that fills its block without a zero
  // is still read correctly.
  return text ? std::string(text.get(), strnlen(text.get(), GlobalSize(block))) : std::string();
}

// One line of the menu text. `popup` is set for an indented line, `named` when a comma separates a
// name from the caption.
struct MenuLine {
  bool popup = false;
  std::string caption, name;
  bool named = false;
};

// "  Open, FileOpen" gives a popup entry with the caption "Open" and the name "FileOpen". The last
// comma separates, so "Save, Exit,Quit" keeps "Save, Exit" as its caption.
MenuLine parseLine(std::string line) {
  MenuLine parsed;
  size_t start = line.find_first_not_of(" \t");
  // An empty line has no first character and also counts as indented; the builder skips it for its
  // empty caption.
  parsed.popup = start != 0;
  line = trimmedRight(start == std::string::npos ? "" : line.substr(start));
  size_t comma = line.rfind(',');
  // With nothing before or after the comma the line is one caption: "Open," stays "Open,".
  if (comma != std::string::npos && comma > 0 && comma + 1 < line.size()) {
    parsed.named = true;
    parsed.caption = trimmedRight(line.substr(0, comma));
    std::string name = line.substr(comma + 1);
    size_t first = name.find_first_not_of(" \t");
    parsed.name = first == std::string::npos ? "" : trimmedRight(name.substr(first));
  } else {
    parsed.caption = line;
  }
  return parsed;
}

// The builder's view of the form: the surface's record, read again after every object it adds
// (adding can move the record), and the preview's word 0 kept equal to it.
class PreviewForm {
 public:
  PreviewForm(HWND preview, HGLOBAL form) : preview_(preview), form_(form) {}
  HGLOBAL form() const { return form_; }

  // The id of the menu item object `name`, made on the design surface when missing.
  WORD idOf(const std::string& name) {
    WORD id = FINDMENUITEMBYNAME(form_, name.c_str());
    if (id != 0) return id;
    HWND surface = state().surface;
    // Objects can be added only while the surface shows this same form; otherwise the entry gets
    // id 0.
    if (surface == 0 || surfaceForm(surface) != form_ || ADDMENUOBJECT(surface, name.c_str()) < 0) return 0;
    form_ = surfaceForm(surface);
    if (preview_ != 0) SetWindowWord(preview_, kFormWindowWordRecord, form_);
    return FINDMENUITEMBYNAME(form_, name.c_str());
  }

 private:
  HWND preview_;
  HGLOBAL form_;
};

// A bar entry held back until the next one begins. Only then is it known whether indented lines
// followed, and so whether to append it with a popup or as a plain command.
struct PendingEntry {
  bool active = false;
  std::string caption;
  WORD id = 0;
  HMENU popup = 0;
};

void appendPending(HMENU bar, const PendingEntry& pending) {
  if (!pending.active) return;
  // An entry with a popup is appended with the popup's handle, and its own id goes unused.
  if (pending.popup != 0) AppendMenu(bar, MF_POPUP, pending.popup, pending.caption.c_str());
  else AppendMenu(bar, MF_STRING, pending.id, pending.caption.c_str());
}

// The menu bar takes its height from the client area: with a bar of 20, a client height of 300
// becomes 280 when a menu appears, and 300 again when it goes.
void adjustClientHeight(HGLOBAL form, bool hadMenu, bool hasMenu) {
  if (hadMenu == hasMenu) return;
  FormView view(form);
  int menuBar = GetSystemMetrics(SM_CYMENU);
  int height = view.clientHeight() + (hasMenu ? -menuBar : menuBar);
  view.setClientHeight(static_cast<int16_t>(height));
}

}  // namespace

HWND OPENMENUPREVIEW(HWND owner, HGLOBAL form) {
  DesignerState& d = state();
  // One preview serves at a time; an open one is brought to the top and keeps its form and menu.
  if (d.menuPreview != 0 && IsWindow(d.menuPreview)) {
    BringWindowToTop(d.menuPreview);
    return d.menuPreview;
  }
  HINSTANCE instance = task().host.instance;
  WNDCLASS known{};
  if (!d.menuPreviewClass && !GetClassInfo(instance, kPreviewClass, &known)) {
    WNDCLASS wc{};
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = MENUWNDPROC;
    // Room for two window words, the form record and the current object.
    wc.cbWndExtra = 4;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = kPreviewClass;
    if (!RegisterClass(&wc)) return 0;
    d.menuPreviewClass = true;
  }
  std::string caption;
  int width = 0;
  {
    FormView view(form);
    if (!view.valid()) return 0;
    caption = view.caption();
    width = view.width();
  }
  // High enough for the frame, caption and menu bar with 5 pixels to spare, since the preview
  // shows nothing but the menu.
  int height = 2 * GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYMENU) + GetSystemMetrics(SM_CYCAPTION) + 5;
  HWND preview = CreateWindow(kPreviewClass, caption.c_str(), WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 0, 40,
                              width, height, owner, 0, instance, nullptr);
  if (preview == 0) return 0;
  SetWindowWord(preview, kFormWindowWordRecord, form);
  // No object is current in the preview.
  SetWindowWord(preview, kFormWindowWordCurrent, static_cast<WORD>(-1));
  ShowWindow(preview, SW_SHOWNORMAL);
  BringWindowToTop(preview);
  d.menuPreview = preview;
  return preview;
}

WORD FINDMENUITEMBYNAME(HGLOBAL form, LPCSTR name) { return MENUITEMIDBYNAME(form, name); }

// Goes through the text once. For bar entries A and B, A creates the bar and is held back, B
// causes A to be appended, and the end of the text appends B.
HMENU BUILDPREVIEWMENU(HWND preview, HGLOBAL form) {
  PreviewForm target(preview, form);
  WORD defaultId = FINDMENUITEMBYNAME(form, kDefaultMenu);
  std::string text = menuText(form);
  if (text.empty()) return 0;
  HMENU bar = 0;
  PendingEntry pending;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    MenuLine line = parseLine(text.substr(start, end - start));
    // A CR LF pair counts as one line end; either character alone counts as one too.
    start = end < text.size() ? end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1) : end;
    WORD id = 0;
    // "_" is a separator and needs no object, even with a name behind it.
    if (line.named && line.caption != "_" && !line.name.empty()) id = target.idOf(line.name);
    if (line.caption.empty()) continue;
    // Entries without a usable object of their own share the id of "DefaultMenu", which is made on
    // first need.
    if (line.caption != "_" && id == 0) {
      if (defaultId == 0) defaultId = target.idOf(kDefaultMenu);
      id = defaultId;
    }
    if (!line.popup) {
      if (bar != 0) appendPending(bar, pending);
      else bar = CreateMenu();
      pending = PendingEntry{true, line.caption, id, 0};
      continue;
    }
    if (!pending.active) break;  // a popup entry before any bar entry ends the text
    // The popup is created with its first line, so a bar entry without indented lines stays a
    // plain command.
    if (pending.popup == 0) pending.popup = CreatePopupMenu();
    if (line.caption == "_") AppendMenu(pending.popup, MF_SEPARATOR, 0, nullptr);
    else AppendMenu(pending.popup, MF_STRING, id, line.caption.c_str());
  }
  if (bar == 0) {
    if (pending.popup != 0) DestroyMenu(pending.popup);
    return 0;
  }
  appendPending(bar, pending);
  // Runs once the last entry has been appended and the bar is complete.
  MAKECASCADES(bar, 0);
  return bar;
}

LRESULT MENUPREVIEWCOMMAND(HWND preview, WORD id, WORD) {
  HWND surface = state().surface;
  HGLOBAL form = formOfWindow(preview);
  int index = -1;
  {
    FormView view(form);
    for (int i = 0; view.valid() && i < view.count(); ++i)
      if (view.object(i).id() == id && view.object(i).kind() == kKindMenuItem) index = i;
  }
  // A command whose id belongs to no menu item object gets a new one with an empty name.
  if (index < 0) {
    index = ADDMENUOBJECT(surface, "");
    // Read again from the surface because adding can change the record's handle.
    SetWindowWord(preview, kFormWindowWordRecord, surfaceForm(surface));
  }
  if (index < 0) return 0;
  // Keeps a second menu choice from arriving while the attributes dialog is open.
  EnableWindow(preview, FALSE);
  ATTRIBUTESDLG(surface, index);
  EnableWindow(preview, TRUE);
  return 0;
}

PLT_API LRESULT MENUWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  PLT_ENTRY(0);
  switch (message) {
    case WM_CREATE: return 0;
    case WM_DESTROY:
      // Lets the next OPENMENUPREVIEW make a new window.
      if (state().menuPreview == window) state().menuPreview = 0;
      return 0;
    case kBuildMenu: {
      // Set before building: the builder may put a newer handle into this word, and setting it
      // afterwards would bring the old one back.
      SetWindowWord(window, kFormWindowWordRecord, static_cast<HGLOBAL>(wParam));
      HMENU menu = BUILDPREVIEWMENU(window, static_cast<HGLOBAL>(wParam));
      REPLACEFORMMENU(window, menu);
      return 0;
    }
    case WM_COMMAND:
      // Commands of controls come with their notification; only a menu's (or code 1) counts.
      if (LOWORD(lParam) != 0 && HIWORD(lParam) != 1) return 0;
      return MENUPREVIEWCOMMAND(window, static_cast<WORD>(wParam), HIWORD(lParam));
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}

// Hands the menu block to the editor dialog through the shared state and takes back whatever
// handle is there when the dialog ends. The shared handle is cleared whether or not the edit was
// confirmed.
WORD EDITFORMMENUTEXT(HWND formWindow) {
  HGLOBAL form = formOfWindow(formWindow);
  HGLOBAL old;
  {
    FormView view(form);
    if (!view.valid()) return 0;
    old = view.menuHandle();
  }
  HGLOBAL& work = state().editorBlock;
  work = old;
  int result = DialogBox(task().host.instance, "EDITPOP", formWindow, EDITORDLGPROC);
  HGLOBAL stored = work;
  work = 0;
  if (result != 1) return 0;
  {
    // The record is looked up again after the dialog instead of using the handle from before it.
    FormView view(formOfWindow(formWindow));
    view.setMenuHandle(stored);
  }
  adjustClientHeight(formOfWindow(formWindow), old != 0, stored != 0);
  return 1;
}
