// Opening, replacing and closing running forms: the main running form, popups owned by the form
// that opened them, MDI children, the Chain replacement and the MDI window commands.
#include <cstring>
#include <string>

#include "forms/window/form_hooks.h"
#include "forms/objects/object_windows.h"
#include "forms/window/form_menus.h"
#include "forms/window/running_forms.h"
#include "kernel/locked_block.h"
#include "model/form_file_link.h"
#include "model/form_record.h"
#include "model/task_state.h"
#include "forms/builtins/actions_executor.h"
#include "script/script_libraries.h"
#include "script/script_state.h"
#include "win16.h"

namespace plt::forms {
namespace {

// Turns a form file into a running window, or puts a new form into an existing one. The file is
// read into a record, a window is created with it or handed it, and finishOpening adds the menu
// and object windows and shows the result; focus and the load event come last.
// task().run.testWindow decides whether a form opens as the main one or as a later one. What must
// outlast the opening, such as owner, MDI client, zoom rectangle and file name, is kept in the
// window's run record.
constexpr DWORD kThinBorderBit = 0x00800000L;
constexpr DWORD kDialogFrameBit = 0x00000001L;
// Windows numbers the entries for MDI children in the window menu upward from this id, so menu
// commands of a form need ids outside that run.
constexpr UINT kMdiFirstChild = 32001;

// A copy of the header values, so that no FormView has to stay open while windows are created. An
// invalid record leaves everything zero and the caption empty.
struct FormGeometry {
  std::string caption;
  int16_t left = 0, top = 0, width = 0, height = 0;
  WORD flags = 0;
  DWORD style = 0;
};

FormGeometry geometryOf(HGLOBAL record) {
  FormGeometry g;
  FormView form(record);
  if (!form.valid()) return g;
  g.caption = form.caption();
  g.left = form.left();
  g.top = form.top();
  g.width = form.width();
  g.height = form.height();
  g.flags = form.flags();
  g.style = form.style();
  return g;
}

// A form without a main object counts as visible.
bool mainStartsHidden(HWND formWindow) {
  int index = mainObjectIndex(formWindow);
  if (index < 0) return false;
  FormView form(formOfWindow(formWindow));
  return (form.object(index).flags() & kObjectHidden) != 0;
}

void storeFileName(HWND formWindow, LPCSTR fileName) {
  HGLOBAL block = static_cast<HGLOBAL>(GetWindowWord(formWindow, kRunWordRunRecord));
  if (platform::LockedBlock<char> bytes(block); bytes) lstrcpyn(bytes.get() + run::kFileName, fileName, run::kFileNameWidth);
}

// Four consecutive words, left, top, right, bottom, which REPLACEFORM reads back at the same
// offsets. kNoZoom has the opposite sense of the setting: 1 when the zoom effect is off.
void storeZoomRect(HWND formWindow, const RECT& r) {
  setRunField(formWindow, run::kZoomRect, static_cast<WORD>(r.left));
  setRunField(formWindow, run::kZoomRect + 2, static_cast<WORD>(r.top));
  setRunField(formWindow, run::kZoomRect + 4, static_cast<WORD>(r.right));
  setRunField(formWindow, run::kZoomRect + 6, static_cast<WORD>(r.bottom));
  setRunField(formWindow, run::kNoZoom, script::scriptState().zoomEffect ? 0 : 1);
}

// A form named by a running form without drive or root folder ("NEXT.PLT", "FORMS\NEXT.PLT") is
// taken beside the file of that form when it is there, so that an application's forms find each
// other wherever the application is installed; otherwise the name stands as given.
std::string besideCallingForm(HWND callingWindow, LPCSTR fileName) {
  std::string name = fileName;
  // A colon anywhere counts as anchored, so "C:NEXT.PLT" stands as given.
  bool anchored = name[0] == '\\' || name[0] == '/' || name.find(':') != std::string::npos;
  if (name.empty() || callingWindow == 0 || anchored || !isRunningForm(callingWindow)) return name;
  char caller[run::kFileNameWidth];
  runFileName(callingWindow, caller, sizeof caller);
  std::string folder = caller;
  size_t cut = folder.find_last_of("\\/:");
  if (cut == std::string::npos) return name;
  // The separator is kept: a caller "C:\APPS\MAIN.PLT" and the name "FORMS\NEXT.PLT" give
  // "C:\APPS\FORMS\NEXT.PLT".
  std::string beside = folder.substr(0, cut + 1) + name;
  OFSTRUCT info{};
  // The length is tested first, since a path that does not fit the run record's name field with
  // its NUL would be cut there. OF_EXIST closes the file again, so there is no handle to release.
  bool there = beside.size() < run::kFileNameWidth && OpenFile(beside.c_str(), &info, OF_EXIST) != HFILE_ERROR;
  return there ? beside : name;
}

HWND CREATEMDICLIENT(HWND frame) {
  CLIENTCREATESTRUCT create{};
  HMENU menu = GetMenu(frame);
  // The frame's first popup becomes the window menu that lists the MDI children; without a menu,
  // both this and the first id stay 0.
  create.hWindowMenu = menu != 0 ? GetSubMenu(menu, 0) : 0;
  create.idFirstChild = menu != 0 ? kMdiFirstChild : 0;
  // Created with no size; SETMDIBARSIZES gives it its place between the bars.
  HWND client = CreateWindow("MDICLIENT", nullptr, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL,
                             0, 0, 0, 0, frame, 0, static_cast<HINSTANCE>(GetWindowWord(frame, GWW_HINSTANCE)), &create);
  if (client != 0) ShowWindow(client, SW_SHOW);
  return client;
}

// Builds the menu bar, creates the windows of the form's objects and shows the form unless "Main" is
// hidden.
void finishOpening(HWND window, LPCSTR fileName) {
  // besideCallingForm later takes the folder from this name when this window opens another form.
  storeFileName(window, fileName);
  RESETFORMDISPLAY(window);
  // The form's menu bar (child windows have none).
  if ((GetWindowLong(window, GWL_STYLE) & WS_CHILD) == 0) REPLACEFORMMENU(window, FORMMENU(formOfWindow(window), window));
  CREATEOBJECTWINDOWS(window, formOfWindow(window));
  if (!mainStartsHidden(window)) ShowWindow(window, SW_SHOWNORMAL);
  BringWindowToTop(window);
}

// Opens the first form of a run. `record` points to a local variable of OPENFORMWINDOW and travels
// as the creation parameter, so the handle must be copied out during creation and the pointer not
// kept.
HWND openMainForm(HWND callingWindow, HGLOBAL* record, LPCSTR fileName, HINSTANCE instance) {
  TaskState& state = task();
  RunningForms& forms = runningForms();
  forms.runningCount = 0;
  state.run.runMode = 1;
  if (_TSTCLASSREGISTRATION(instance) == 0) return 0;
  if (state.host.mainWindow != 0) ShowWindow(state.host.mainWindow, SW_HIDE);
  FormGeometry g = geometryOf(*record);
  // The main form is an ordinary overlapped window whatever its own style says; only child
  // clipping and, unless it is an MDI frame, the scroll bars are taken from the form. In a frame
  // the MDI client has the scroll bars.
  DWORD style = WS_OVERLAPPEDWINDOW | (g.style & WS_CLIPCHILDREN);
  if ((g.flags & kFormMdiFrame) == 0) style |= g.style & (WS_HSCROLL | WS_VSCROLL);
  (void)callingWindow;
  HWND window = CreateWindow(forms.className, g.caption.c_str(), style, g.left, g.top, g.width, g.height, 0, 0, instance, record);
  if (window == 0) return 0;
  for (HWND& sql : state.host.sqlWindows) sql = 0;
  // From here on OPENFORMWINDOW takes the path of later forms. It is set only after the window
  // exists, so after a failed creation the next form is again tried as the main one.
  state.run.testWindow = window;
  if ((g.flags & kFormMdiFrame) != 0) setRunField(window, run::kMdiClient, CREATEMDICLIENT(window));
  return window;
}

HWND openLaterForm(HWND callingWindow, HGLOBAL* record, WORD mode, HINSTANCE instance) {
  RunningForms& forms = runningForms();
  FormGeometry g = geometryOf(*record);
  DWORD style = g.style;
  int width = g.width, height = g.height;
  // The stored size includes a thick frame. For other borders that frame is taken off and the real
  // one added, which keeps the client area the same: with a frame of 4 and a thin border of 1, a
  // width of 300 becomes 300 - 8 + 2 = 294.
  if ((style & WS_THICKFRAME) == 0) {
    width -= 2 * GetSystemMetrics(SM_CXFRAME);
    height -= 2 * GetSystemMetrics(SM_CYFRAME);
    if ((style & kDialogFrameBit) != 0) {
      width += 2 * GetSystemMetrics(SM_CXDLGFRAME);
      height += 2 * GetSystemMetrics(SM_CYDLGFRAME);
    } else if ((style & kThinBorderBit) != 0) {
      width += 2 * GetSystemMetrics(SM_CXBORDER);
      height += 2 * GetSystemMetrics(SM_CYBORDER);
    }
  }
  // WS_CAPTION is made of two bits, border and dialog frame, so both must be set; a test for
  // nonzero would take a bare border for a caption.
  bool fullCaption = (style & WS_CAPTION) == WS_CAPTION;
  if (!fullCaption) height -= GetSystemMetrics(SM_CYCAPTION);
  bool child = (style & WS_CHILD) != 0;
  if (child) style |= WS_CLIPSIBLINGS;
  RECT place{g.left, g.top, static_cast<int16_t>(g.left + width), static_cast<int16_t>(g.top + height)};
  if (mode == 2) {
    // Mode 2 opens the form in the zoom rectangle, given in client coordinates of the calling
    // window. Windows that are not children are placed in screen coordinates and need the
    // conversion. `zoom` is a reference, so the converted values are also what storeZoomRect saves
    // below.
    RECT& zoom = forms.zoomRect;
    if (!child) {
      POINT a{zoom.left, zoom.top}, b{zoom.right, zoom.bottom};
      ClientToScreen(callingWindow, &a);
      ClientToScreen(callingWindow, &b);
      zoom = RECT{a.x, a.y, b.x, b.y};
    }
    place = zoom;
  }
  LPCSTR title = fullCaption ? g.caption.c_str() : "";
  HWND callingClient = static_cast<HWND>(runField(callingWindow, run::kMdiClient));
  HWND window;
  // A form marked as MDI child opens as one only if the caller has an MDI client; otherwise it
  // becomes a window of the calling form in the other branch.
  if ((g.flags & kFormMdiChild) != 0 && callingClient != 0) {
    MDICREATESTRUCT create{};
    create.szClass = forms.className;
    create.szTitle = title;
    create.hOwner = instance;
    // The default flags win over `place`, even over the zoom rectangle of mode 2.
    create.x = (g.flags & kFormDefaultPosition) != 0 ? CW_USEDEFAULT : place.left;
    create.y = (g.flags & kFormDefaultPosition) != 0 ? CW_USEDEFAULT : place.top;
    create.cx = (g.flags & kFormDefaultSize) != 0 ? CW_USEDEFAULT : place.right - place.left;
    create.cy = (g.flags & kFormDefaultSize) != 0 ? CW_USEDEFAULT : place.bottom - place.top;
    create.style = g.style & (WS_HSCROLL | WS_VSCROLL);
    // For an MDI child the creation parameter that arrives is the MDICREATESTRUCT, so the record
    // pointer is one step deeper than in the branch below.
    create.lParam = reinterpret_cast<LPARAM>(record);
    window = static_cast<HWND>(SendMessage(callingClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)));
  } else {
    DWORD exStyle = (style & kDialogFrameBit) != 0 ? WS_EX_DLGMODALFRAME : 0;
    if ((style & kDialogFrameBit) != 0) style |= WS_SYSMENU;
    // WS_VISIBLE is masked out, so the form appears only in finishOpening, once its menu and
    // object windows exist.
    window = CreateWindowEx(exStyle, forms.className, title, style & ~WS_VISIBLE, place.left, place.top,
                            place.right - place.left, place.bottom - place.top, callingWindow, 0, instance, record);
  }
  if (window == 0) return 0;
  setRunField(window, run::kOwner, callingWindow);
  if ((g.flags & kFormMdiFrame) != 0) setRunField(window, run::kMdiClient, CREATEMDICLIENT(window));
  storeZoomRect(window, forms.zoomRect);
  return window;
}

}  // namespace

// Returns 0 for an empty name, an unreadable file or a failed creation. `mode` counts only for
// later forms: 1 uses the form's own place, 2 the zoom rectangle, and other values open nothing.
HWND OPENFORMWINDOW(HWND callingWindow, LPCSTR fileName, WORD mode) {
  if (fileName == nullptr || fileName[0] == '\0') return 0;
  auto instance = static_cast<HINSTANCE>(callingWindow != 0 ? GetWindowWord(callingWindow, GWW_HINSTANCE) : 0);
  if (instance == 0) instance = task().host.instance;
  std::string name = besideCallingForm(callingWindow, fileName);
  HGLOBAL record = READFORMFILE(name.c_str(), 0);
  if (record == 0) return 0;
  // Read before opening, because openMainForm sets testWindow.
  bool first = task().run.testWindow == 0;
  HWND window = first ? openMainForm(callingWindow, &record, fileName, instance)
                      : (mode == 1 || mode == 2 ? openLaterForm(callingWindow, &record, mode, instance) : 0);
  if (window == 0) {
    PLRELEASEPLTSTRUCT(record);
    return 0;
  }
  // The resolved name is passed, not the one given, so that forms opened from this window are
  // looked for in the right folder.
  finishOpening(window, name.c_str());
  if (!first) {
    RECT client;
    GetClientRect(window, &client);
    // Runs the size handling with the menu and the object windows in place.
    SendMessage(window, WM_SIZE, SIZE_RESTORED, MAKELONG(client.right, client.bottom));
  }
  if (!mainStartsHidden(window)) UpdateWindow(window);
  focusFirstObject(window);
  // Last, so that the load event finds the form built, painted if visible, and with its focus set.
  FORMEVENT(window, kFormLoad, kFormLoad, 1);
  return window;
}

// Keeps the window and exchanges the form in it. Takes over nameHandle, which is freed on success
// and failure alike.
HWND REPLACEFORM(HWND formWindow, HGLOBAL nameHandle) {
  char name[run::kFileNameWidth] = {};
  if (platform::LockedBlock<const char> text(nameHandle); text) lstrcpyn(name, text.get(), sizeof name);
  GlobalFree(nameHandle);
  // Needs the old run record, which holds the folder of the current form, so it must come before
  // freeRunRecord.
  lstrcpyn(name, besideCallingForm(formWindow, name).c_str(), sizeof name);
  HGLOBAL record = READFORMFILE(name, 0);
  // Nothing has been torn down yet: if the new file cannot be read, the old form runs on.
  if (record == 0) return 0;
  // These values belong to the window rather than to the form. They are saved here because the run
  // record is freed and allocated anew, and put back afterwards.
  HWND owner = static_cast<HWND>(runField(formWindow, run::kOwner));
  HWND client = static_cast<HWND>(runField(formWindow, run::kMdiClient));
  WORD zoom[4];
  for (int i = 0; i < 4; ++i) zoom[i] = runField(formWindow, run::kZoomRect + 2 * i);
  // The hot links feed objects of the old form.
  runFormHook(FormHook::kEndWindowDde, formWindow);
  script::freeFormLibraries(formWindow);
  HGLOBAL old = formOfWindow(formWindow);
  // The old objects' windows go with the old record.
  SetWindowWord(formWindow, kRunWordRecord, record);
  if (old != 0) PLRELEASEPLTSTRUCT(old);
  freeRunRecord(formWindow);
  if (!allocateRunRecord(formWindow)) return 0;
  setRunField(formWindow, run::kOwner, owner);
  setRunField(formWindow, run::kMdiClient, client);
  for (int i = 0; i < 4; ++i) setRunField(formWindow, run::kZoomRect + 2 * i, zoom[i]);
  FormGeometry g = geometryOf(record);
  // Only the caption is taken from the new geometry; position, size and window style stay those of
  // the existing window.
  if ((GetWindowLong(formWindow, GWL_STYLE) & WS_CAPTION) == WS_CAPTION) SetWindowText(formWindow, g.caption.c_str());
  finishOpening(formWindow, name);
  RECT area;
  GetClientRect(formWindow, &area);
  SendMessage(formWindow, WM_SIZE, SIZE_RESTORED, MAKELONG(area.right, area.bottom));
  InvalidateRect(formWindow, nullptr, TRUE);
  if (!mainStartsHidden(formWindow)) UpdateWindow(formWindow);
  focusFirstObject(formWindow);
  FORMEVENT(formWindow, kFormLoad, kFormLoad, 1);
  return formWindow;
}

// Returns 1 when the command was passed on, 0 without an MDI client or, when the active child is
// to be closed, without an active child. Messages other than WM_MDIDESTROY go to the client
// unchanged.
WORD MDIWINDOWCMD(HWND formWindow, UINT message, WPARAM wParam) {
  HWND client = formWindow != 0 ? static_cast<HWND>(runField(formWindow, run::kMdiClient)) : 0;
  if (client == 0) return 0;
  if (message != WM_MDIDESTROY) {
    SendMessage(client, message, wParam, 0);
    return 1;
  }
  if (wParam != 0) {
    // The low word of the answer is the window; in 16-bit Windows the high word tells whether it
    // is maximized.
    auto active = static_cast<HWND>(LOWORD(SendMessage(client, WM_MDIGETACTIVE, 0, 0)));
    if (active == 0) return 0;
    // Posted, not sent, so the child closes after this call has returned.
    PostMessage(active, WM_SYSCOMMAND, SC_CLOSE, 0);
    return 1;
  }
  // Close all: each child is asked once; a child whose close event cancelled the close stays, and
  // the loop moves on past it instead of asking it again for ever.
  for (HWND child = GetWindow(client, GW_CHILD); child != 0;) {
    // Fetched before the close, since a destroyed child can no longer name its successor.
    HWND next = GetWindow(child, GW_HWNDNEXT);
    // Windows with an owner are the icon titles of minimized children, not forms.
    if (GetWindow(child, GW_OWNER) == 0 && isRunningForm(child)) {
      SendMessage(child, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
    // Closing one child can take the next with it; the loop then ends.
    child = next != 0 && IsWindow(next) ? next : 0;
  }
  return 1;
}

// The answer matters only for WM_MDIGETACTIVE; for other messages 1 means that the client got the
// message, and 0 that there is none.
LRESULT MDIARRANGECMD(HWND formWindow, UINT message) {
  HWND client = static_cast<HWND>(runField(formWindow, run::kMdiClient));
  if (client != 0) {
    LRESULT answer = SendMessage(client, message, 0, 0);
    return message == WM_MDIGETACTIVE ? answer : 1;
  }
  return 0;
}

}  // namespace plt::forms
