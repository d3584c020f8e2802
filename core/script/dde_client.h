// The DDE client of scripts: conversations with other programs' windows through the DDE message
// protocol. Each conversation is a hidden child window of class "PltDDE" under the task's owner
// window (titled "System", a child of the form that opened the first conversation). Every wait for
// a server ends at the task's wait limit or when WM_QUIT arrives (which is posted again).
#pragma once

#include <map>

#include "wintypes.h"

namespace plt::script {

constexpr size_t kDdeNameRoom = 61;
constexpr DWORD kDdeDefaultWaitLimit = 10000;  // milliseconds

struct DdeConversation {
  bool terminatePending = false;
  char application[kDdeNameRoom] = {};
  char topic[kDdeNameRoom] = {};
  HWND server = 0;
};

struct DdeState {
  HWND owner = 0;
  HWND initiating = 0;
  int answers = 0;
  DWORD waitLimit = kDdeDefaultWaitLimit;
  std::map<HWND, DdeConversation> conversations;
};

DdeState& ddeState();

// The conversation window with the server that answered, 0 when none did. An empty topic is
// "System"; `formWindow` gets the owner window when the task has none yet.
HWND DDEINITIATE(HWND formWindow, const char* application, const char* topic);
// Terminates, waits for the server's answer and destroys the window; 1, or 0 for no conversation.
int DDETERMINATE(HWND conversation);
int DDESENDEXECUTE(HWND conversation, const char* command);
// The item's text, at most 255 characters, into `text` (kTextSlot bytes); 1, or 0 with "".
int DDEREQUESTTEXT(HWND conversation, const char* item, char* text);
int DDEPOKETEXT(HWND conversation, const char* item, const char* text);
// Posts a terminate to the server of every conversation of the task (the run ends).
void TERMINATEALLDDE();

}  // namespace plt::script
