// USER: window classes, windows, window words, the window tree and window positions.
#pragma once

#include "messages.h"

// Class styles
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_KEYCVTWINDOW 0x0004
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020
#define CS_CLASSDC 0x0040
#define CS_PARENTDC 0x0080
#define CS_NOKEYCVT 0x0100
#define CS_NOCLOSE 0x0200
#define CS_SAVEBITS 0x0800
#define CS_BYTEALIGNCLIENT 0x1000
#define CS_BYTEALIGNWINDOW 0x2000
#define CS_GLOBALCLASS 0x4000

// Window styles
#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_TILED WS_OVERLAPPED
#define WS_ICONIC WS_MINIMIZE
#define WS_SIZEBOX WS_THICKFRAME
#define WS_OVERLAPPEDWINDOW (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define WS_POPUPWINDOW (WS_POPUP | WS_BORDER | WS_SYSMENU)
#define WS_CHILDWINDOW WS_CHILD
#define WS_TILEDWINDOW WS_OVERLAPPEDWINDOW

#define WS_EX_DLGMODALFRAME 0x00000001L
#define WS_EX_NOPARENTNOTIFY 0x00000004L
#define WS_EX_TOPMOST 0x00000008L
#define WS_EX_ACCEPTFILES 0x00000010L
#define WS_EX_TRANSPARENT 0x00000020L

#define CW_USEDEFAULT ((int16_t)0x8000)

// ShowWindow codes
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9

// SetWindowPos flags and insert-after values
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
#define SWP_FRAMECHANGED 0x0020
#define SWP_DRAWFRAME SWP_FRAMECHANGED
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
#define SWP_NOCOPYBITS 0x0100
#define SWP_NOOWNERZORDER 0x0200
#define SWP_NOREPOSITION SWP_NOOWNERZORDER
#define HWND_TOP ((HWND)0)
#define HWND_BOTTOM ((HWND)1)
#define HWND_TOPMOST ((HWND)-1)
#define HWND_NOTOPMOST ((HWND)-2)
#define HWND_DESKTOP ((HWND)0)

// GetWindow relations
#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5

// Window words (negative offsets) and class words
#define GWL_WNDPROC (-4)
#define GWW_HINSTANCE (-6)
#define GWW_HWNDPARENT (-8)
#define GWW_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GCW_HBRBACKGROUND (-10)
#define GCW_HCURSOR (-12)
#define GCW_HICON (-14)
#define GCW_HMODULE (-16)
#define GCW_CBWNDEXTRA (-18)
#define GCW_CBCLSEXTRA (-20)
#define GCL_WNDPROC (-24)
#define GCW_STYLE (-26)
#define GCW_ATOM (-32)

struct WNDCLASS {
  UINT style;
  WNDPROC lpfnWndProc;
  int16_t cbClsExtra;
  int16_t cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;  // a brush, or a system colour index + 1
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
};
typedef WNDCLASS* LPWNDCLASS;

typedef BOOL (*WNDENUMPROC)(HWND, LPARAM);

// Classes. A class is found by name without regard to case: first among the classes that the
// given instance registered, then among CS_GLOBALCLASS classes, then among the system's global
// classes. RegisterClass answers the class atom (0 when the name is already registered for that
// instance or as a global class, or when the extra byte counts are negative or over 40 000).
PLT_API ATOM RegisterClass(const WNDCLASS* wc);
// Fails (FALSE) while windows of the class exist, or when no such class of that instance exists.
PLT_API BOOL UnregisterClass(LPCSTR className, HINSTANCE hInstance);
// Fills wc from the class; lpszClassName points to the layer's copy of the name. FALSE when unknown.
PLT_API BOOL GetClassInfo(HINSTANCE hInstance, LPCSTR className, WNDCLASS* wc);
PLT_API int GetClassName(HWND hwnd, LPSTR buffer, int size);
PLT_API WORD GetClassWord(HWND hwnd, int offset);
PLT_API WORD SetClassWord(HWND hwnd, int offset, WORD value);
PLT_API LONG GetClassLong(HWND hwnd, int offset);
PLT_API LONG SetClassLong(HWND hwnd, int offset, LONG value);

// Hook for the standard control classes (BUTTON, EDIT, LISTBOX, ...): each function added here runs
// once, the first time the window manager is used (or at once when it already is), and registers
// its classes with RegisterClass(style | CS_GLOBALCLASS, hInstance 0). Such system classes are found
// by every task and cannot be unregistered by a program.
typedef void (*PLTCLASSINIT)(void);
PLT_API void PltAddSystemClassInit(PLTCLASSINIT init);

// Windows. CreateWindowEx sends, in this order: WM_GETMINMAXINFO (overlapped and thick-framed
// windows), WM_NCCREATE (whose default processing sets the window text), WM_NCCALCSIZE, WM_CREATE,
// WM_SIZE, WM_MOVE, WM_PARENTNOTIFY to the parents of a child without WS_EX_NOPARENTNOTIFY, and,
// for WS_VISIBLE, ShowWindow's messages. A FALSE answer to WM_NCCREATE or -1 to WM_CREATE destroys
// the window and answers 0. x of CW_USEDEFAULT for an overlapped window takes the next default
// position, and y (unless CW_USEDEFAULT) is the show command of a WS_VISIBLE window; cx of
// CW_USEDEFAULT a default size (three quarters of the screen).
PLT_API HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                            int width, int height, HWND parent, HMENU menu, HINSTANCE hInstance, LPVOID param);
PLT_API HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                          int height, HWND parent, HMENU menu, HINSTANCE hInstance, LPVOID param);
// Hides the window, sends WM_DESTROY to it and then to its children (parents before children),
// then WM_NCDESTROY children first. Owned popups are destroyed before their owner. A window may
// destroy itself inside its own procedure: the handle becomes invalid when DestroyWindow returns;
// the layer keeps the record alive until the procedure unwinds. FALSE for an invalid handle.
PLT_API BOOL DestroyWindow(HWND hwnd);
PLT_API BOOL IsWindow(HWND hwnd);
PLT_API BOOL IsWindowVisible(HWND hwnd);
PLT_API BOOL IsWindowEnabled(HWND hwnd);
PLT_API BOOL IsChild(HWND parent, HWND hwnd);
PLT_API BOOL IsIconic(HWND hwnd);
PLT_API BOOL IsZoomed(HWND hwnd);
// Sends WM_ENABLE; disabling the focus window or its ancestor clears the focus. Answers whether the
// window was disabled before.
PLT_API BOOL EnableWindow(HWND hwnd, BOOL enable);
PLT_API void SetWindowText(HWND hwnd, LPCSTR text);  // sends WM_SETTEXT
PLT_API int GetWindowText(HWND hwnd, LPSTR buffer, int size);  // sends WM_GETTEXT
PLT_API int GetWindowTextLength(HWND hwnd);  // sends WM_GETTEXTLENGTH
PLT_API HWND GetDesktopWindow();

// Window words: offsets from 0 read the window's extra bytes (little-endian); negative offsets the
// fields GWW_ / GWL_. An offset outside the extra bytes answers 0 and changes nothing.
//
// GWL_WNDPROC carries a procedure token, not an address: a 64-bit procedure does not fit in a LONG.
// The layer keeps a table of procedures; a token is 0xFFFE0000 | index. GetWindowLong(GWL_WNDPROC)
// answers the token of the window's procedure; SetWindowLong(GWL_WNDPROC, token) installs the
// procedure of a token and answers the old one. To subclass:
//     oldProc = SetWindowLong(hwnd, GWL_WNDPROC, WndProcToLong(MyProc));
//     ... CallWindowProc((WNDPROC)(uintptr_t)(DWORD)oldProc, hwnd, msg, wParam, lParam) ...
// or LongToWndProc(oldProc) to get the real address back. CallWindowProc takes a real address or a
// token carried in a pointer (zero- or sign-extended); GCL_WNDPROC behaves the same for classes.
PLT_API WORD GetWindowWord(HWND hwnd, int offset);
PLT_API WORD SetWindowWord(HWND hwnd, int offset, WORD value);
PLT_API LONG GetWindowLong(HWND hwnd, int offset);
PLT_API LONG SetWindowLong(HWND hwnd, int offset, LONG value);
PLT_API LONG WndProcToLong(WNDPROC proc);  // the token of a procedure (registered once); 0 for none
PLT_API WNDPROC LongToWndProc(LONG token);  // the procedure of a token, or nullptr when unknown
PLT_API LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Showing and placing. ShowWindow answers whether the window was visible before. Messages, in order:
// WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_NCCALCSIZE (size changes), activation (for the SW_ codes
// and SWP_ flags that activate), WM_NCPAINT and WM_ERASEBKGND of what must be redrawn, then
// WM_WINDOWPOSCHANGED, whose default processing sends WM_MOVE and WM_SIZE. A window that only moves
// keeps its pixels; one that grows with its client area in place repaints only the new part, unless
// its class has CS_HREDRAW / CS_VREDRAW. Minimising hides the owned popups (WM_SHOWWINDOW with
// SW_PARENTCLOSING) and restoring shows them again (SW_PARENTOPENING).
PLT_API BOOL ShowWindow(HWND hwnd, int command);
PLT_API BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
PLT_API BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
PLT_API BOOL BringWindowToTop(HWND hwnd);
PLT_API void GetWindowRect(HWND hwnd, LPRECT rect);  // screen coordinates
PLT_API void GetClientRect(HWND hwnd, LPRECT rect);  // 0,0 to the client size
PLT_API void ClientToScreen(HWND hwnd, LPPOINT point);
PLT_API void ScreenToClient(HWND hwnd, LPPOINT point);
PLT_API void MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);
PLT_API void AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu);
PLT_API void AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle);

// The tree. GetParent answers the parent of a child and the owner of a top-level window.
PLT_API HWND GetParent(HWND hwnd);
PLT_API HWND SetParent(HWND child, HWND newParent);  // answers the old parent, 0 on failure
PLT_API HWND GetWindow(HWND hwnd, UINT relation);
PLT_API HWND GetTopWindow(HWND hwnd);  // hwnd 0: the desktop's topmost child
PLT_API HWND GetNextWindow(HWND hwnd, UINT relation);  // GW_HWNDNEXT or GW_HWNDPREV
PLT_API BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam);  // top-level windows, front to back
PLT_API BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam);  // all descendants
PLT_API BOOL EnumTaskWindows(HTASK task, WNDENUMPROC proc, LPARAM lParam);
PLT_API HWND FindWindow(LPCSTR className, LPCSTR windowName);  // top-level; either may be null
PLT_API HTASK GetWindowTask(HWND hwnd);
// The visible, enabled-or-not window under a screen point (skipping hidden and HTTRANSPARENT ones).
PLT_API HWND WindowFromPoint(POINT point);
// The child of parent under a client point, or parent itself, or 0 when outside the parent.
PLT_API HWND ChildWindowFromPoint(HWND parent, POINT point);

// Properties: named 16-bit values attached to a window, names compared without regard to case;
// a name may be an atom (MAKEINTRESOURCE). Removed with the window.
PLT_API BOOL SetProp(HWND hwnd, LPCSTR name, HANDLE data);
PLT_API HANDLE GetProp(HWND hwnd, LPCSTR name);
PLT_API HANDLE RemoveProp(HWND hwnd, LPCSTR name);

// The default procedure: non-client painting and hit testing, activation, the system commands
// (moving and sizing with the mouse, minimise, maximise, restore, close), WM_CLOSE (destroys),
// WM_ERASEBKGND with the class brush, WM_SETCURSOR with the class cursor, WM_CTLCOLOR colours,
// WM_SETREDRAW (FALSE clears WS_VISIBLE without hiding, so nothing is drawn; TRUE sets it again),
// Alt+F4 (SC_CLOSE), Alt alone and F10 (SC_KEYMENU for the menu code).
PLT_API LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The menu code paints the items of a window's menu bar (rect in window coordinates, the bar already
// filled with COLOR_MENU) and answers system-menu and keyboard-menu commands (SC_MOUSEMENU,
// SC_KEYMENU) through these hooks; without them the bar stays empty and those commands do nothing.
typedef void (*PLTMENUBARPAINTER)(HWND hwnd, HDC hdc, const RECT* bar);
PLT_API void PltSetMenuBarPainter(PLTMENUBARPAINTER painter);
typedef void (*PLTMENUCOMMAND)(HWND hwnd, WPARAM command, LPARAM lParam);
PLT_API void PltSetMenuCommandHook(PLTMENUCOMMAND hook);

// SHELL: marks the window as taking dropped files (WS_EX_ACCEPTFILES) or not. Nothing in the
// layer drops files yet, so no WM_DROPFILES comes.
PLT_API void DragAcceptFiles(HWND hwnd, BOOL accept);
