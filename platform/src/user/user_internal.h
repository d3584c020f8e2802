// Shared state of the window manager. Everything here runs on the one thread of the process; tasks
// are the kernel's simulated tasks, each with a queue of its own.
//
// Rule for the code of the layer: a Window* is valid only until the next call of a window procedure
// (a procedure may destroy any window). Keep the HWND across sends and look the window up again.
#pragma once

#include <atomic>
#include <deque>
#include <map>
#include <unordered_map>
#include <memory>
#include <string>
#include <vector>

#include "user.h"
#include "user/rectlist.h"

namespace user {

struct WndClass {
  ATOM atom = 0;
  std::string name;
  UINT style = 0;
  LONG procToken = 0;
  int16_t cbClsExtra = 0;
  int16_t cbWndExtra = 0;
  HINSTANCE hInstance = 0;
  HICON hIcon = 0;
  HCURSOR hCursor = 0;
  HBRUSH hbrBackground = 0;
  std::string menuName;  // "#id" for an ordinal
  std::vector<uint8_t> extra;
  int windowCount = 0;
  bool system = false;
  HDC classDC = 0;
};

struct Property {
  std::string name;  // "#atom" for an atom
  HANDLE data = 0;
};

// What a part of the layer keeps for a window (see user/kept_state.h): made on first use
// and freed with the window record, so no look-up of a gone window can leave anything behind.
struct KeptState {
  virtual ~KeptState() = default;
};

struct Window {
  HWND hwnd = 0;
  WndClass* cls = nullptr;
  LONG procToken = 0;
  DWORD style = 0;
  DWORD exStyle = 0;
  HINSTANCE hInstance = 0;
  HWND parent = 0;  // the desktop for top-level windows
  HWND owner = 0;
  WORD id = 0;      // child windows: the control id
  HMENU menu = 0;   // top-level windows: the menu bar
  HTASK task = 0;
  std::string text;
  Box window;  // in client coordinates of the parent (screen for top-level windows)
  Box client;  // likewise
  std::vector<HWND> children;  // z-order, topmost first
  std::vector<uint8_t> extra;
  std::vector<Property> props;
  BoxList update;  // client coordinates
  bool erasePending = false;
  bool framePending = false;
  bool internalPaint = false;
  bool destroying = false;
  Box normal;  // restored rectangle, kept while minimised or maximised
  HDC ownDC = 0;
  BOOL active = FALSE;  // caption drawn active
  bool hiddenWithOwner = false;  // hidden by SW_PARENTCLOSING, shown again by SW_PARENTOPENING
  // Window scroll bars (SB_HORZ, SB_VERT)
  int scrollMin[2] = {0, 0};
  int scrollMax[2] = {100, 100};
  int scrollPos[2] = {0, 0};
  // The state of the window's class (a standard control, a menu popup), the dialog manager's when
  // the window is a dialog, and the common dialog's running in it.
  std::unique_ptr<KeptState> control;
  std::unique_ptr<KeptState> dialog;
  std::unique_ptr<KeptState> commonDialog;
  HMENU systemMenu = 0;  // its own copy of the system menu (GetSystemMenu), destroyed with it
  // The standard controls': the font of WM_SETFONT and the window that gets their notifications
  // instead of the parent (0: the parent).
  HFONT controlFont = 0;
  HWND notifyTarget = 0;
};

struct Timer {
  HWND hwnd = 0;
  UINT id = 0;
  UINT interval = 1;
  TIMERPROC proc = nullptr;
  DWORD due = 0;
  HTASK task = 0;
};

// Raw input in arrival order, turned into messages when a task retrieves it.
struct RawInput {
  enum Kind { Mouse, Key } kind = Mouse;
  UINT message = 0;  // WM_MOUSEMOVE, WM_LBUTTONDOWN, ... or WM_KEYDOWN / WM_KEYUP
  int x = 0, y = 0;
  int virtKey = 0;
  DWORD time = 0;
};

struct Queue {
  HTASK task = 0;
  std::deque<MSG> posted;
  std::deque<MSG> input;  // cooked input for windows of this task
  size_t capacity = 120;
  bool quit = false;
  int exitCode = 0;
  DWORD lastTime = 0;
  POINT lastPos{0, 0};
};

struct State {
  bool initialised = false;
  std::unordered_map<HWND, std::unique_ptr<Window>> windows;
  std::vector<Window*> byHandle = std::vector<Window*>(0x10000);  // the live windows of `windows`, for WindowOf
  std::vector<std::unique_ptr<WndClass>> classes;
  HWND desktop = 0;
  HWND nextHandle = 0x0100;
  ATOM nextAtom = 0xC000;
  std::vector<WNDPROC> procs;  // token index -> procedure
  std::map<HTASK, Queue> queues;
  std::vector<Timer> timers;
  UINT nextTaskTimerId = 1;
  std::deque<RawInput> raw;
  HWND focus = 0;
  HWND active = 0;
  HTASK activeTask = 0;
  HWND capture = 0;
  int sendDepthOtherTask = 0;
  int defaultPosCount = 0;
  std::vector<PLTCLASSINIT> classInits;
  PLTMESSAGEFILTER filter = nullptr;
};

// The window manager's state, made on the first call. Nearly every USER call asks for it: once
// it is made, that is one load where the call is.
extern std::atomic<State*> madeManager;
State& makeManager();
inline State& manager() {
  State* state = madeManager.load(std::memory_order_acquire);
  return state != nullptr ? *state : makeManager();
}
void ensureInitialised();

Window* windowOf(HWND hwnd);  // nullptr for 0, unknown or destroyed handles
Window* desktop();
HTASK currentTask();
Queue& queueOf(HTASK task);
bool isTopLevel(const Window* w);  // a child of the desktop
HWND topLevelOf(HWND hwnd);
WndClass* findClass(LPCSTR name, HINSTANCE hInstance);

// Procedures and tokens
LONG tokenOf(WNDPROC proc);
WNDPROC procOf(LONG token);
LRESULT callProc(LONG token, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Geometry: offsets that turn coordinates of a window's client area or window rectangle into screen ones
POINT clientOrigin(HWND hwnd);
POINT windowOrigin(HWND hwnd);
Box screenWindowBox(HWND hwnd);
Box screenClientBox(HWND hwnd);
bool isReallyVisible(HWND hwnd);  // it and all its ancestors have WS_VISIBLE

// Painting
void invalidateScreen(const Box& screenBox);  // every window under the box becomes invalid
void invalidateWholeWindow(HWND hwnd);        // frame, client and children, with erase
void eraseNow(HWND hwnd);                     // sends pending WM_NCPAINT and WM_ERASEBKGND
BoxList visibleRegion(HWND hwnd, bool client);  // screen coordinates
HWND findPaintWindow(HTASK task, HWND filter);
// A minimised window whose class has an icon gets WM_PAINTICON and WM_ICONERASEBKGND instead of
// WM_PAINT and WM_ERASEBKGND, as in Windows 3.x.
bool showsClassIcon(const Window* w);
void dropPaintState(HWND hwnd);
void releaseWindowDCs(Window* w);
// The DCs that are out follow a change of the windows' places, sizes, visibility or z-order: each
// gets its origin and visible area worked out again.
void refreshDCAreas();

// Non-client area
Box computeClient(const Window* w, const Box& windowBox);  // both in parent coordinates
void paintFrame(HWND hwnd);                                  // draws the non-client area now
LRESULT nonClientHitTest(HWND hwnd, POINT screen);
void getMinMaxInfo(HWND hwnd, MINMAXINFO* info);
int scrollBarPart(HWND hwnd, bool vertical, POINT screen);  // an SB_ code, -1 for none
int scrollPosAt(HWND hwnd, bool vertical, POINT screen);
void frameWidths(DWORD style, DWORD exStyle, int* cx, int* cy);

// Focus and activation
void activate(HWND hwnd, bool byMouse);
void windowGoing(HWND hwnd);  // focus, activation, capture and caret leave a window being destroyed
void activateAnother(HWND leaving);

// Input, timers and the caret
bool cookRawInput();
void pushMouse(UINT message, int x, int y);
bool cookMouse(const RawInput& in);
bool cookKey(const RawInput& in);
void setAsyncKey(int vk, bool down);
bool asyncDown(int vk);  // turns the oldest raw event into a message; false when none is waiting
void applyKeyMessage(const MSG& msg);
bool menuKeyReleasedAlone();  // Alt went down and up with no other key between  // updates the task key state as the message is retrieved
bool nextTimerMessage(HTASK task, HWND filter, UINT first, UINT last, bool remove, MSG* out);
DWORD nextTimerDue(DWORD now, bool* any);
void killWindowTimers(HWND hwnd);
void caretTick();
void caretWindowGoing(HWND hwnd);
void caretHideForPaint(HWND hwnd);
void caretShowAfterPaint(HWND hwnd);
DWORD nextCaretDue(bool* any);
void mouseState(WPARAM* keys);
POINT cursorPos();
void setCursorPosInternal(int x, int y);

// System commands handled by the default procedure (moving, sizing, minimising, ...)
LRESULT sysCommand(HWND hwnd, WPARAM command, LPARAM lParam);
void minimizeWindow(HWND hwnd, bool activate);
// Where the desktop shows the title of a minimised top-level window (screen); empty for others.
Box iconTitleBox(HWND hwnd);
void invalidateIconTitle(HWND hwnd);
void paintIconTitles(HDC desktopDC);
void maximizeWindow(HWND hwnd, bool activate);
void restoreWindow(HWND hwnd, bool activate);

// Extra bytes of classes and windows are little-endian byte arrays.
inline WORD readWord(const std::vector<uint8_t>& bytes, int offset) {
  return static_cast<WORD>(bytes[offset] | (bytes[offset + 1] << 8));
}
inline void writeWord(std::vector<uint8_t>& bytes, int offset, WORD value) {
  bytes[offset] = static_cast<uint8_t>(value & 0xFF);
  bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

// Check a string argument that may be an ordinal (MAKEINTRESOURCE) or a name.
std::string nameKey(LPCSTR nameOrId);
bool sameText(const std::string& a, const std::string& b);

}  // namespace user
