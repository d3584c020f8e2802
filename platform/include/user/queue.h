// USER: sending and posting messages, the per-task queue, the message loop and timers.
//
// Each task (GetCurrentTask) has its own queue. GetMessage and PeekMessage answer, in this order:
// posted messages (PostMessage, in the order posted), WM_QUIT once PostQuitMessage was called and
// no posted message is left, input (mouse and keyboard, in the order it arrived), WM_PAINT for a
// window of the task with a non-empty update region (only when nothing else is waiting), and last
// WM_TIMER for a timer that is due. Timers run on the layer's clock (GetTickCount), so tests that
// advance the clock make timers fire without waiting. GetMessage waits on input and timers together.
#pragma once

#include "messages.h"

#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002

typedef void (*TIMERPROC)(HWND, UINT, UINT, DWORD);

// Calls the window procedure at once and answers its result (0 for an invalid window). Nested
// sends are allowed; a send from another task's window marks InSendMessage for the call.
// hwnd 0xFFFF sends to every top-level window in turn and answers 0.
PLT_API LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Queues the message for the window's task (hwnd 0: the current task, as PostAppMessage). FALSE
// when the window is invalid or the queue is full (SetMessageQueue's size; 8 by default in
// Windows 3.x, 120 here unless a program sets it).
PLT_API BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API BOOL PostAppMessage(HTASK task, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API void PostQuitMessage(int exitCode);
// FALSE for WM_QUIT (whose wParam holds the exit code), TRUE for every other message. hwnd filters
// to a window and its children; first..last to a message range (0, 0 for all).
PLT_API BOOL GetMessage(LPMSG msg, HWND hwnd, UINT first, UINT last);
PLT_API BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT removeFlags);
PLT_API BOOL TranslateMessage(const MSG* msg);  // posts WM_CHAR / WM_SYSCHAR for key-downs
PLT_API LRESULT DispatchMessage(const MSG* msg);  // WM_TIMER with a procedure calls the procedure
PLT_API void WaitMessage();  // returns when something is waiting in the queue
PLT_API BOOL InSendMessage();
PLT_API DWORD GetMessagePos();  // MAKELONG(x, y) of the cursor when the last message was retrieved
PLT_API LONG GetMessageTime();
// Sets the size of the current task's posted-message queue (1..120); messages waiting are lost,
// as in Windows. FALSE for a size out of range.
PLT_API BOOL SetMessageQueue(int size);
PLT_API DWORD GetQueueStatus(UINT flags);
// Work that arrives from outside the queue (the OLE client's server programs): each procedure
// added runs at every look at a queue and answers how many milliseconds of real time may pass
// before it wants to run again, or -1 when it waits for nothing. A procedure may call back into
// the program (and so into a message loop); it is not run again while it runs.
typedef int (*PLTQUEUEPOLL)();
PLT_API void PltAddQueuePoll(PLTQUEUEPOLL poll);
PLT_API BOOL GetInputState();

// Timers. hwnd 0 makes a task timer whose id is chosen by the layer (the answer); with a window the
// id is the given one (answered, or 0 on failure) and an existing timer of that window and id is
// replaced. An interval of 0 counts as 1 ms. Each due timer gives one WM_TIMER (not accumulated).
PLT_API UINT SetTimer(HWND hwnd, UINT id, UINT elapse, TIMERPROC proc);
PLT_API BOOL KillTimer(HWND hwnd, UINT id);
