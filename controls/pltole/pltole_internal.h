// PLTOLE's shared state: the one client document of all its controls, the record of each OLE
// object in it, each control's record, and the routines of the document layer, the dialogs and
// the control window that call each other.
#pragma once

#include <string>

#include "ole.h"
#include "pltole.h"
#include "win16.h"

namespace pltole {

struct ClientDoc;

// One OLE object of the document. OLE hands the client structure (the first field) back to
// CLIENTCALLBACK, which finds the node from it.
struct ObjectNode {
  OLECLIENT client{};
  LPOLEOBJECT object = nullptr;
  bool released = false;  // set by the release notification
  bool open = false;      // its server was activated for it and has not closed
  ObjectNode* previous = nullptr;
  ObjectNode* next = nullptr;
  ClientDoc* doc = nullptr;
  ATOM nameAtom = 0;
  ATOM classAtom = 0;     // a link's server class
  ATOM documentAtom = 0;  // a link's document
  ATOM itemAtom = 0;      // a link's item
  LONG type = 0;          // OT_LINK, OT_EMBEDDED, OT_STATIC
  int updateOption = 0;   // kUpdateAutomatic, kUpdateManual, kUpdateNone, kUpdateUnavailable
  bool asked = false;     // Update Now asked about this link's document
  LPOLEOBJECT clone = nullptr;  // the copy kept while the Links dialog is open
  bool wasOpen = false;
  bool changed = false;   // the Links dialog changed the object
  HWND control = 0;
  OLESTATUS releaseError = OLE_OK;
  int scrollX = 0;
  int scrollY = 0;
};

constexpr int kUpdateAutomatic = 0;
constexpr int kUpdateManual = 2;
constexpr int kUpdateNone = -1;
constexpr int kUpdateUnavailable = -2;

// The stream the document hands to OLE: it writes to a file, and reads from one object's data
// (bounded by that object's size in the document file).
struct StreamBlock {
  OLESTREAM stream{};
  HFILE file = HFILE_ERROR;
  const BYTE* input = nullptr;
  DWORD inputLeft = 0;
};

constexpr int kWorkBufferSize = 1024;

struct ClientDoc {
  OLECLIENTVTBL methods{};
  LHCLIENTDOC handle = 0;
  ATOM appAtom = 0;
  ATOM docAtom = 0;
  StreamBlock stream;
  OLESTREAMVTBL streamMethods{};
  HWND owner = 0;  // owner of message boxes: the first control's parent
  int objectCount = 0;
  ObjectNode* first = nullptr;
  ObjectNode* last = nullptr;
  OLECLIPFORMAT nativeFormat = 0;
  OLECLIPFORMAT ownerLinkFormat = 0;
  OLECLIPFORMAT objectLinkFormat = 0;
  HWND linksList = 0;
  int columnWidth = 0;
  int linksNotUpToDate = 0;
  int pending = 0;
  char names[kWorkBufferSize] = {};
  char classes[kWorkBufferSize] = {};
  char messages[kWorkBufferSize] = {};
};

constexpr int kFileNameSize = 256;

struct LibraryState {
  HWND mainWindow = 0;
  HINSTANCE instance = 0;
  bool named = false;
  char fileName[kFileNameSize] = {};
  ClientDoc* doc = nullptr;
  bool documentTried = false;  // the first control creation tried to build the document
  int heldObjects = 0;         // over all controls
  // The library's end frees the document and the nodes left in it (their objects went with the
  // layer's own end).
  ~LibraryState();
};

LibraryState& library();
// A string of the library's table (at most 78 characters).
std::string text(int id);

// The control's record: its node and whether it holds the object.
struct ControlRecord {
  ObjectNode* node = nullptr;
  bool hasObject = false;
};
ControlRecord* controlRecord(HWND control);  // nullptr for a control without record
bool createControlRecord(HWND control);
void freeControlRecord(HWND control);

// Document layer.
bool buildDocument(HWND control);
bool OPENOLEDOCUMENT(HWND control, LibraryState& state, ClientDoc* doc, bool flag);
bool SAVEZLEFILE(LibraryState& state, ClientDoc* doc, bool flag, ObjectNode* node);
bool SAVEZLEAS(LibraryState& state, ClientDoc* doc, ObjectNode* node, bool flag);
void ENDOLEDOCUMENT(LibraryState& state, ClientDoc* doc);
// `subject` is the object named in a log line (the node's own object when null).
OLESTATUS CHECKOLESTATUS(OLESTATUS status, ClientDoc* doc, ObjectNode* node, bool wait, LPOLEOBJECT subject = nullptr);
void WAITFOROLE(bool all, ClientDoc* doc, ObjectNode* node);
ObjectNode* NEWOBJECTNODE(ClientDoc* doc);
void FREEOBJECTNODE(ClientDoc* doc, ObjectNode* node);
bool QUERYOBJECTINFO(ObjectNode* node, ClientDoc* doc);
// The node's object becomes the control's (freeing the one it held); a node the control cannot
// hold is freed (false).
bool ATTACHOBJECT(HWND control, ObjectNode* node);
// Frees the object a control holds (its node too) and counts it no more; nothing when it holds none.
void freeHeldObject(ControlRecord* record);
bool loadDocumentFile(HWND control, ClientDoc* doc, const char* fileName);
// The common file dialog; false when cancelled. `filter` is a description when `filterGiven` is
// false, else a whole filter.
bool CHOOSEOLEFILE(HWND owner, HINSTANCE instance, const char* extension, bool filterGiven, const std::string& filter,
                   char* fileName, const std::string& title, bool open);
std::string atomText(ATOM atom);
void replaceAtom(ATOM* atom, const std::string& value);

// Dialogs.
void LINKSPROMPT(HWND control, HINSTANCE instance, ClientDoc* doc);
int runLinksDialog(HWND owner, ClientDoc* doc);
bool runInsertObject(HWND control, ClientDoc* doc);

// Control window.
constexpr DWORD OLES_FITTED = 0x4000;
constexpr DWORD OLES_BESTFIT = 0x2000;
constexpr UINT OLEM_SETRECT = WM_USER;
constexpr UINT OLEM_GETRECT = WM_USER + 1;
constexpr UINT OLEM_GETOBJECT = WM_USER + 2;
constexpr UINT OLEM_CHANGED = WM_USER + 3;
constexpr UINT OLEM_ACTIVATE = WM_USER + 4;
constexpr UINT OLEM_RELEASED = WM_USER + 5;
// The object's bounds (MM_HIMETRIC) in pixels of the screen: the right and bottom corner.
bool objectSize(LPOLEOBJECT object, int* width, int* height);

}  // namespace pltole
