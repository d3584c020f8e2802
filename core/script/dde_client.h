// The DDE client of scripts: conversations with other programs' windows through the DDE message
// protocol. Each conversation is a hidden child window of class "PltDDE" under the task's owner
// window (titled "System", a child of the form that opened the first conversation). Every wait for
// a server ends at the task's wait limit or when WM_QUIT arrives (which is posted again).
//
// Besides the channels of scripts (dde_client.cpp), objects of a form are linked to, requested
// from and poked to a server named by a link string "application|topic!item" (dde_links.cpp):
// a hot link keeps its object up to date with every WM_DDE_DATA the server sends. The office
// transfer (dde_office.cpp) exchanges data with a spreadsheet program and a word processor.
#pragma once

#include <map>
#include <string>

#include "wintypes.h"

namespace plt::script {

constexpr size_t kDdeNameRoom = 61;
constexpr DWORD kDdeDefaultWaitLimit = 10000;  // milliseconds

// The clipboard formats registered once per task, by name.
enum DdeFormat { kDdeRichText, kDdeLink, kDdeCsv, kDdePrinterBitmap, kDdePrinterPicture, kDdeFormatCount };

struct DdeConversation {
  bool adviseActive = false;
  bool terminatePending = false;
  char application[kDdeNameRoom] = {};
  char topic[kDdeNameRoom] = {};
  HWND server = 0;
  // The hot link: its item and format, and the form object it feeds (-1 the whole form).
  char item[kDdeNameRoom] = {};
  WORD format = 0;
  HWND formWindow = 0;
  int16_t objectIndex = -1;
};

struct DdeState {
  HWND owner = 0;
  HWND initiating = 0;
  int answers = 0;
  bool busy = false;  // an object link, request or poke is running
  DWORD waitLimit = kDdeDefaultWaitLimit;
  UINT formats[kDdeFormatCount] = {};
  std::map<HWND, DdeConversation> conversations;
};

DdeState& ddeState();
// The conversation record of a conversation window, nullptr when it has none.
DdeConversation* ddeConversation(HWND window);

// The conversation window with the server that answered, 0 when none did. An empty topic is
// "System"; `formWindow` gets the owner window when the task has none yet.
HWND DDEINITIATE(HWND formWindow, const char* application, const char* topic);
// Terminates, waits for the server's answer and destroys the window; 1, or 0 for no conversation
// or when the server refused to end the hot link.
int DDETERMINATE(HWND conversation);
int DDESENDEXECUTE(HWND conversation, const char* command);
// The item's text, at most 255 characters, into `text` (kTextSlot bytes); 1, or 0 with "" when
// nothing came or the server answered in a format that is not text.
int DDEREQUESTTEXT(HWND conversation, const char* item, char* text);
int DDEPOKETEXT(HWND conversation, const char* item, const char* text);
// Posts a terminate to the server of every conversation of the task (the run ends).
void terminateAllDde();

// Requests the item in clipboard format `format` and converts the answer (dde_data_block.h): the
// new handle, with its object data format (1 text, 2 bitmap, 3 metafile picture) in *dataFormat;
// 0 when nothing arrived or the answer was of another format.
HANDLE ddeRequestObjectData(HWND conversation, const char* item, WORD format, WORD* dataFormat);
// Acknowledges a WM_DDE_DATA when the server asked for it, else deletes its item atom.
void acknowledgeDdeData(HWND conversation, HGLOBAL block, WORD itemAtom);
// Asks the server to send the item with every change; true on a positive acknowledgement.
bool ddeAdvise(HWND conversation, const char* item, WORD format);

// The parts of a link string "application|topic!item": each ends at a blank too.
struct DdeLinkParts {
  std::string application, topic, item;
};
DdeLinkParts splitDdeLink(const char* text);

// Object link, request and poke (DDELink, DDERequest, DDEPoke) of an object of the form (an empty
// name is the whole form) with a link string; `format` 0 text, 1 bitmap, 2 metafile, 3 Csv.
enum class DdeObjectMode { kLink, kRequest, kPoke };
int32_t ddeObjectLink(HWND formWindow, const char* object, const char* link, int format, DdeObjectMode mode);
// A WM_DDE_DATA of a hot link: the data goes into the linked object or form.
void ddeHotLinkData(HWND conversation, HGLOBAL block, WORD itemAtom);
// Ends (with waiting) every hot link that feeds the form (it closes or is replaced).
void endFormDdeLinks(HWND formWindow);
// The clipboard's "Link" data as "application topic item" into `text` (kTextSlot bytes); 1, or 0
// with "" (after a message in the "DDE failure" box).
int pasteLinkText(char* text);

// The office transfer: with `data` pokes it, without requests (see dde_office.cpp). A request
// answers the data handle (its object data format in *dataFormat), a poke 0.
HANDLE officeTransfer(HWND formWindow, const char* program, const char* document, const char* item, WORD format,
                      const char* data, bool spreadsheet, WORD* dataFormat);

}  // namespace plt::script
