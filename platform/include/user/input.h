// USER: keyboard and mouse input, focus, activation, capture, cursors and the caret.
#pragma once

#include "messages.h"

// Virtual keys (Windows codes; letters and digits are their upper-case ASCII codes)
#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_CANCEL 0x03
#define VK_MBUTTON 0x04
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_CLEAR 0x0C
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_CAPITAL 0x14
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_SELECT 0x29
#define VK_PRINT 0x2A
#define VK_EXECUTE 0x2B
#define VK_SNAPSHOT 0x2C
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_HELP 0x2F
#define VK_NUMPAD0 0x60
#define VK_NUMPAD1 0x61
#define VK_NUMPAD2 0x62
#define VK_NUMPAD3 0x63
#define VK_NUMPAD4 0x64
#define VK_NUMPAD5 0x65
#define VK_NUMPAD6 0x66
#define VK_NUMPAD7 0x67
#define VK_NUMPAD8 0x68
#define VK_NUMPAD9 0x69
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SEPARATOR 0x6C
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
#define VK_F1 0x70
#define VK_F2 0x71
#define VK_F3 0x72
#define VK_F4 0x73
#define VK_F5 0x74
#define VK_F6 0x75
#define VK_F7 0x76
#define VK_F8 0x77
#define VK_F9 0x78
#define VK_F10 0x79
#define VK_F11 0x7A
#define VK_F12 0x7B
#define VK_NUMLOCK 0x90
#define VK_SCROLL 0x91
// US layout punctuation keys
#define VK_OEM_1 0xBA       // ;:
#define VK_OEM_PLUS 0xBB    // =+
#define VK_OEM_COMMA 0xBC   // ,<
#define VK_OEM_MINUS 0xBD   // -_
#define VK_OEM_PERIOD 0xBE  // .>
#define VK_OEM_2 0xBF       // /?
#define VK_OEM_3 0xC0       // `~
#define VK_OEM_4 0xDB       // [{
#define VK_OEM_5 0xDC       // \|
#define VK_OEM_6 0xDD       // ]}
#define VK_OEM_7 0xDE       // '"

// Keyboard state. GetKeyState answers the state as of the last message the task retrieved (bit 15
// down, bit 0 toggled); GetAsyncKeyState the state now (bit 15 down, bit 0 pressed since last asked).
PLT_API int16_t GetKeyState(int virtKey);
PLT_API int16_t GetAsyncKeyState(int virtKey);
PLT_API void GetKeyboardState(BYTE* state256);
PLT_API void SetKeyboardState(const BYTE* state256);

// Focus and activation. SetFocus sends WM_KILLFOCUS to the old focus then WM_SETFOCUS to the new
// one, after activating the new window's top-level window when needed; answers the old focus.
// SetFocus(0) clears the focus. A disabled or other task's window cannot take it (answers 0).
PLT_API HWND SetFocus(HWND hwnd);
PLT_API HWND GetFocus();
// Activation of a top-level window sends, in order: WM_NCACTIVATE(FALSE) and WM_ACTIVATE(WA_INACTIVE)
// to the old active window, WM_ACTIVATEAPP to the tasks that lose and gain activation, the new window
// is brought to the top, WM_NCACTIVATE(TRUE), WM_ACTIVATE(WA_ACTIVE or WA_CLICKACTIVE) whose default
// processing sets the focus on the window.
PLT_API HWND SetActiveWindow(HWND hwnd);
PLT_API HWND GetActiveWindow();
PLT_API HWND SetCapture(HWND hwnd);  // all mouse input goes to hwnd; answers the previous capture
PLT_API void ReleaseCapture();
PLT_API HWND GetCapture();
PLT_API UINT GetDoubleClickTime();
PLT_API void SetDoubleClickTime(UINT ms);  // 0 restores the default of 500 ms
PLT_API BOOL SwapMouseButton(BOOL swap);

// Cursors. Standard shapes come from LoadCursor(0, IDC_...).
#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_UPARROW MAKEINTRESOURCE(32516)
#define IDC_SIZE MAKEINTRESOURCE(32640)
#define IDC_ICON MAKEINTRESOURCE(32641)
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_SIZENS MAKEINTRESOURCE(32645)

PLT_API HCURSOR SetCursor(HCURSOR cursor);  // answers the previous cursor
PLT_API HCURSOR GetCursor();
PLT_API int ShowCursor(BOOL show);  // answers the new display count; shown while >= 0
PLT_API void GetCursorPos(LPPOINT point);
// Moves the cursor (clipped by ClipCursor); mouse-move input follows as for a real move.
PLT_API void SetCursorPos(int x, int y);
PLT_API void ClipCursor(LPCRECT rect);  // null frees the cursor
PLT_API void GetClipCursor(LPRECT rect);

// The caret: one per system, owned by a window. It blinks every GetCaretBlinkTime ms on the
// layer's clock while shown (ShowCaret calls balance HideCaret calls; a new caret starts hidden).
PLT_API BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height);  // width 0: SM_CXBORDER
PLT_API BOOL DestroyCaret();
PLT_API BOOL ShowCaret(HWND hwnd);  // hwnd 0: the caret wherever it is
PLT_API BOOL HideCaret(HWND hwnd);
PLT_API BOOL SetCaretPos(int x, int y);
PLT_API BOOL GetCaretPos(LPPOINT point);
PLT_API void SetCaretBlinkTime(UINT ms);
PLT_API UINT GetCaretBlinkTime();

// Sounds: the display back-end rings its bell (headless: counts, see PltTestBeepCount).
#define MB_OK 0x0000
#define MB_ICONHAND 0x0010
#define MB_ICONQUESTION 0x0020
#define MB_ICONEXCLAMATION 0x0030
#define MB_ICONASTERISK 0x0040
PLT_API BOOL MessageBeep(UINT type);
