// The designer host's frame (see designer_host.h).
#include "designer_host.h"

#include "plt.h"

namespace {

// The close box sends this number through _PROCESSMENU, so closing the frame and the menu's Exit
// take the same path.
constexpr WORD kCommandExit = 15;

LRESULT frameWindowProc(HWND frame, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      // The command's answer goes back to the sender: the save question of Exit, New and Open
      // sends Save here and goes on only when the save succeeded.
      return _PROCESSMENU(frame, static_cast<WORD>(wParam), lParam);
    case WM_INITMENU:
      _UPDATEMENU(frame);
      return 0;
    case WM_SIZE:
      _UPDATECHILDSIZE(frame);
      return 0;
    // Answering 0 without DefWindowProc keeps the frame open unless the exit command itself
    // destroys it.
    case WM_CLOSE:
      _PROCESSMENU(frame, kCommandExit, 0);
      return 0;
    case WM_DESTROY:
      // Windows does not free bitmaps used as menu items along with the menu, so they are deleted
      // here.
      _FREEBITMAPS();
      _RELEASEALLRESOURCES();
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProc(frame, message, wParam, lParam);
  }
}

bool registerClasses(HINSTANCE instance) {
  WNDCLASS frame{};
  frame.lpfnWndProc = frameWindowProc;
  frame.hInstance = instance;
  frame.hCursor = LoadCursor(0, IDC_ARROW);
  frame.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
  frame.lpszMenuName = "PLTEDIT";
  frame.lpszClassName = "PltEditFrame";
  WNDCLASS surface{};
  // Without this style the surface would get no double-click messages. It also has no background
  // brush, so default erasing paints nothing there.
  surface.style = CS_DBLCLKS;
  surface.lpfnWndProc = FORMSWNDPROC;
  surface.cbWndExtra = 6;
  surface.hInstance = instance;
  surface.hCursor = LoadCursor(0, IDC_ARROW);
  surface.lpszClassName = "PlsForm";
  WNDCLASS rulers{};
  rulers.lpfnWndProc = RULERSWNDPROC;
  rulers.hInstance = instance;
  rulers.hCursor = LoadCursor(0, IDC_ARROW);
  rulers.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
  rulers.lpszClassName = "PlsRulers";
  // Registration stops at the first failure, leaving the classes registered before it in place.
  return RegisterClass(&frame) && RegisterClass(&surface) && RegisterClass(&rulers);
}

// The comparison ignores case because the system reports the class as "Edit". A longer class name
// is cut to 15 characters and still cannot match.
bool focusIsInAnEditBox() {
  char className[16] = {};
  HWND focus = GetFocus();
  return focus != 0 && GetClassName(focus, className, sizeof className) > 0 && lstrcmpi(className, "edit") == 0;
}

}  // namespace

namespace pltedit {

// The order matters: a message used by the status line's dialog handling or by an accelerator must
// not also be dispatched. The accelerator table is loaded once, on the first message.
void handleMessage(HWND frame, MSG& message) {
  static HACCEL keys = LoadAccelerators(PltProgramInstance(), "PLTEDIT");
  HWND status = _GETSTATUS();
  if (status != 0 && IsDialogMessage(status, &message)) return;
  // With the focus in an edit box the accelerators are passed over, so the keystroke reaches the
  // text being edited.
  if (keys != 0 && !focusIsInAnEditBox() && TranslateAccelerator(frame, keys, &message)) return;
  TranslateMessage(&message);
  DispatchMessage(&message);
}

HWND startDesigner(HINSTANCE instance, const char* formFile) {
  WNDCLASS registered{};
  // The frame class stands for all three: when it is already known, registering again is skipped,
  // since a duplicate registration would fail.
  bool known = GetClassInfo(instance, "PltEditFrame", &registered) != 0;
  if ((!known && !registerClasses(instance)) || _REGISTERTABLECLASS(instance) == 0 || _TSTCLASSREGISTRATION(instance) == 0) return 0;
  // These settings come before CreateWindow and the _INIT calls, because the children are built
  // from the stored instance and settings.
  _EDITREGISTRATION(instance);
  _SETCLASSINITIATED(1);
  _SETTSTCLASSREGISTERED(1);
  _SETISEDITLINEREG(1);
  _SETINSTANCE(instance);
  _SETAPPNAME("PLTEDIT");
  _SETEDITMODE(1);
  _SETTESTMODE(0);
  // The low byte of GetVersion is the major version number.
  _SETVERSION(LOBYTE(GetVersion()));
  _SETVIEWFORMAT(RegisterClipboardFormat("PltFormat"));
  _SETINFILE(formFile);
  char title[32];
  LoadString(instance, 21, title, sizeof title);
  HWND frame = CreateWindow("PltEditFrame", title, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, kFrameLeft, kFrameTop,
                            kFrameWidth, kFrameHeight, 0, 0, instance, nullptr);
  if (frame == 0) return 0;
  // Shown first, so that the tool windows the designer makes next stand above it.
  ShowWindow(frame, SW_SHOWNORMAL);
  _SETHMAIN(frame);
  _INITSYS(frame);
  // The children come before the menu set-up, whose posted commands wait for the message loop and
  // so find the children in place.
  _INITCHILDS(frame);
  _INITMENU(frame);
  UpdateWindow(frame);
  return frame;
}

}  // namespace pltedit
