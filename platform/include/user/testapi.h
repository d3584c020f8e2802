// The display and its test API.
//
// The screen is one image (PELTRA_SCREEN="WxH", default 1024x768) on which every top-level window
// is composed. The back-end that shows it is chosen at the first use of the window manager:
//   PELTRA_DISPLAY=headless  the screen lives in memory only (always so in the tests);
//   PELTRA_DISPLAY=sdl       the screen is shown in one real SDL2 window; mouse and keyboard there
//                            become the layer's input;
//   unset                    SDL2 when DISPLAY or WAYLAND_DISPLAY is set and SDL2 starts, else headless.
// Settings for a program without a display:
//   PELTRA_SCREENSHOT=path   the screen is written to this PNG file when the program ends (when its
//                            queue answers WM_QUIT, or at PELTRA_EXIT_AFTER);
//   PELTRA_EXIT_AFTER=ms     after this many milliseconds of the layer's clock, WM_QUIT is posted to
//                            every task's queue (exit code 0), so the program ends on its own.
#pragma once

#include "messages.h"

// Input as the user would give it: the cursor moves to x, y (screen pixels) and the buttons and keys
// go through hit testing, capture, activation and double-click detection like real input. Input is
// queued: the message loop (PltPumpUntilIdle) delivers it. Give a whole gesture (button down, moves,
// up) before pumping: moving and sizing track the mouse in a modal loop, which ends where the
// headless input runs out.
#define PLT_MOUSE_MOVE 0
#define PLT_MOUSE_LDOWN 1
#define PLT_MOUSE_LUP 2
#define PLT_MOUSE_RDOWN 3
#define PLT_MOUSE_RUP 4
#define PLT_MOUSE_MDOWN 5
#define PLT_MOUSE_MUP 6
PLT_API void PltTestMouse(int action, int x, int y);
// A left click (down and up) at x, y.
PLT_API void PltTestClick(int x, int y);
// A key going down (down TRUE) or up; virtKey is a VK_ code. Alt held makes WM_SYSKEYDOWN.
PLT_API void PltTestKey(int virtKey, BOOL down);
// Types text on the US layout: each character becomes its key presses (with Shift where needed).
PLT_API void PltTestType(LPCSTR text);
// Dispatches the current task's messages until nothing but future timers is left (at most 100 000
// messages, to end a loop that posts forever); answers the number dispatched. Passes each message to
// the installed dialog filter (PltSetMessageFilter) first, as a program's loop would.
PLT_API int PltPumpUntilIdle();
// Moves the layer's clock forward by ms milliseconds and pumps, firing timers as they fall due in order.
PLT_API void PltTestAdvance(DWORD ms);

// Modal answers: the next modal dialog or message box whose caption equals caption (without regard
// to case) ends at once with id instead of waiting for the user; each answer serves once, in order.
PLT_API void PltTestAnswerMessageBox(LPCSTR caption, int id);
// Used by MessageBox and DialogBox: TRUE and *id when an answer for the caption is waiting (it is
// then consumed).
PLT_API BOOL PltTestTakeAnswer(LPCSTR caption, int* id);

// The screen or one window (its whole rectangle as on screen) written to a PNG file; FALSE when it
// cannot be written or the window is invalid.
PLT_API BOOL PltWriteScreenPNG(LPCSTR path);
PLT_API BOOL PltWriteWindowPNG(HWND hwnd, LPCSTR path);
// The colour of one screen pixel (RGB), for tests.
PLT_API COLORREF PltScreenPixel(int x, int y);
PLT_API int PltTestBeepCount();
// The name of the display back-end in use: "headless" or "sdl".
PLT_API LPCSTR PltDisplayName();
// TRUE once the PELTRA_EXIT_AFTER time has come (its quit is then posted to every queue, as the
// message loop would have done): work that runs long without retrieving messages, such as a
// script's loop, asks it now and then and stops, so that the program still ends on time.
PLT_API BOOL PltExitDeadlinePassed();

// Message loops of the layer (PltPumpUntilIdle, modal loops) and of programs may offer each message
// to a filter before translating it; the dialog manager installs IsDialogMessage-like filtering here.
// The filter answers TRUE when it handled the message.
typedef BOOL (*PLTMESSAGEFILTER)(MSG* msg);
PLT_API void PltSetMessageFilter(PLTMESSAGEFILTER filter);
PLT_API BOOL PltCallMessageFilter(MSG* msg);
