// PLTOLE's client document: the library's state and texts, building the document, OLE's
// notifications and streams, the status check and wait loop, the node list and the information
// query of an object.
#include <cstring>
#include <map>

#include "object_log.h"
#include "ole/link_data.h"
#include "pltole_internal.h"

namespace pltole {

namespace {

// Runs the client side of OLE around a single ClientDoc, which holds the callback tables, the
// clipboard formats and a linked list of object nodes. buildDocument must succeed before the other
// steps, since they use the document and the loaded texts. An OLE call that finishes later is
// counted in pending by CHECKOLESTATUS; WAITFOROLE then dispatches messages until CLIENTCALLBACK
// has reported the release. ATTACHOBJECT hands a node to a control, FREEOBJECTNODE takes it out of
// the list, and ENDOLEDOCUMENT lets go of the objects before it revokes the document.
constexpr int kTextSize = 79;
constexpr int kAppName = 0;

std::map<int, std::string>& loadedTexts() {
  static std::map<int, std::string> texts;
  return texts;
}

// Loads the library's texts once; false when the table is missing.
bool loadTexts() {
  // A non-empty map doubles as the "already loaded" mark.
  if (!loadedTexts().empty()) return true;
  static constexpr int kIds[] = {0,    2,    4,    5,    6,    7,    8,    1024, 1025, 1026, 1027, 1028, 1029, 1030,
                                 1031, 1033, 1034, 1035, 1036, 1037, 1038, 1039, 1040, 1043, 1044, 1045, 1046};
  for (int id : kIds) {
    // LoadString cuts a longer text to 78 characters and the closing NUL.
    char buffer[kTextSize] = {};
    if (LoadString(library().instance, static_cast<UINT>(id), buffer, sizeof buffer) <= 0) {
      // A half-filled map would pass for a loaded one at the next call, so it is emptied on
      // failure.
      loadedTexts().clear();
      return false;
    }
    loadedTexts()[id] = buffer;
  }
  return true;
}

DWORD CALLBACK streamGet(LPOLESTREAM stream, void* buffer, DWORD count) { return STREAMGET(stream, buffer, count); }
DWORD CALLBACK streamPut(LPOLESTREAM stream, const void* buffer, DWORD count) { return STREAMPUT(stream, buffer, count); }
int CALLBACK clientCallback(LPOLECLIENT client, OLE_NOTIFICATION notification, LPOLEOBJECT object) {
  return CLIENTCALLBACK(client, notification, object);
}

}  // namespace

// Frees only the memory of the nodes and the document; it makes no OLE calls and deletes no atoms,
// which FREEOBJECTNODE does for a single node.
LibraryState::~LibraryState() {
  if (doc == nullptr) return;
  for (ObjectNode* node = doc->first; node != nullptr;) {
    ObjectNode* next = node->next;
    delete node;
    node = next;
  }
  delete doc;
}

LibraryState& library() {
  static LibraryState state;
  return state;
}

std::string text(int id) {
  auto found = loadedTexts().find(id);
  return found != loadedTexts().end() ? found->second : std::string();
}

std::string atomText(ATOM atom) {
  if (atom == 0) return "";
  char buffer[256] = {};
  GetAtomName(atom, buffer, sizeof buffer);
  return buffer;
}

// Drops one reference to the old atom and stores a new one. An empty value leaves 0, which is how
// FREEOBJECTNODE gives its atoms back.
void replaceAtom(ATOM* atom, const std::string& value) {
  if (*atom != 0) DeleteAtom(*atom);
  *atom = value.empty() ? 0 : AddAtom(value.c_str());
}

bool buildDocument(HWND control) {
  LibraryState& state = library();
  if (!loadTexts()) {
    MessageBox(0, "Failed at Application Strings", "", MB_OK);
    return false;
  }
  auto* doc = new ClientDoc;
  doc->appAtom = AddAtom(text(kAppName).c_str());
  doc->nativeFormat = RegisterClipboardFormat(text(1024).c_str());
  doc->ownerLinkFormat = RegisterClipboardFormat(text(1025).c_str());
  doc->objectLinkFormat = RegisterClipboardFormat(text(1026).c_str());
  if (doc->appAtom == 0 || doc->nativeFormat == 0 || doc->ownerLinkFormat == 0 || doc->objectLinkFormat == 0) {
    // Only the atom is given back, as registered clipboard formats have no matching release call.
    // Clearing the texts makes the next attempt load them afresh.
    if (doc->appAtom != 0) DeleteAtom(doc->appAtom);
    delete doc;
    loadedTexts().clear();
    return false;
  }
  doc->methods.CallBack = clientCallback;
  doc->streamMethods.Get = streamGet;
  doc->streamMethods.Put = streamPut;
  doc->stream.stream.lpstbl = &doc->streamMethods;
  doc->owner = GetParent(control);
  state.mainWindow = doc->owner;
  state.doc = doc;
  DragAcceptFiles(control, TRUE);
  return true;
}

// Turns an OLE status into a final one. With wait false, a pending operation answers OLE_OK at
// once and is merely counted; with wait true the answer is the error that the release brought.
// Busy shows a message box and is not logged, while other errors go to the error log.
OLESTATUS CHECKOLESTATUS(OLESTATUS status, ClientDoc* doc, ObjectNode* node, bool wait, LPOLEOBJECT subject) {
  if (status == OLE_OK || status == OLE_WARN_DELETE_DATA) return status;
  if (status == OLE_WAIT_FOR_RELEASE) {
    ++doc->pending;
    if (!wait) return OLE_OK;
    if (node == nullptr) {
      WAITFOROLE(true, doc, nullptr);
      return OLE_OK;
    }
    // Both fields may still hold the result of an earlier operation; a stale released would end
    // the wait before it began.
    node->released = false;
    node->releaseError = OLE_OK;
    WAITFOROLE(false, doc, node);
    status = node->releaseError;
    if (status == OLE_OK) return OLE_OK;
  } else if (status == OLE_BUSY) {
    MessageBox(doc->owner, text(1043).c_str(), text(1044).c_str(), MB_OK);
    return status;
  }
  // FREEOBJECTNODE clears the node's pointer before it calls, so it passes the object separately
  // as subject for the log line.
  LPOLEOBJECT named = subject != nullptr ? subject : (node != nullptr ? node->object : nullptr);
  appendToErrorLog(errorLine(OleQueryReleaseMethod(named), status));
  return status;
}

void WAITFOROLE(bool all, ClientDoc* doc, ObjectNode* node) {
  // Either the whole document must have nothing pending, or this one node must have had its
  // release; in the second case other nodes may still be busy.
  auto done = [&] { return all ? doc->pending <= 0 : node->released; };
  while (!done()) {
    MSG msg;
    if (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(msg.wParam));  // for the program's own loop, afterwards
        WaitMessage();
        continue;
      }
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    } else {
      WaitMessage();
    }
  }
}

ObjectNode* NEWOBJECTNODE(ClientDoc* doc) {
  auto* node = new ObjectNode;
  // OLE is given the address of client, and finds CLIENTCALLBACK through this table, so the
  // document has to outlive its nodes.
  node->client.lpvtbl = &doc->methods;
  node->doc = doc;
  node->previous = doc->last;
  if (doc->last != nullptr) doc->last->next = node;
  else doc->first = node;
  doc->last = node;
  ++doc->objectCount;
  return node;
}

void FREEOBJECTNODE(ClientDoc* doc, ObjectNode* node) {
  if (node == nullptr) return;
  for (ATOM* atom : {&node->nameAtom, &node->classAtom, &node->documentAtom, &node->itemAtom}) replaceAtom(atom, "");
  if (node->clone != nullptr) {
    LPOLEOBJECT clone = node->clone;
    // The wait below dispatches messages, so the pointer is cleared first and code running
    // meanwhile no longer finds the clone.
    node->clone = nullptr;
    CHECKOLESTATUS(OleDelete(clone), doc, node, true, clone);
  }
  // The node's own object goes too, so that its server is closed and nothing stays behind.
  if (node->object != nullptr) {
    LPOLEOBJECT object = node->object;
    node->object = nullptr;
    CHECKOLESTATUS(OleDelete(object), doc, node, true, object);
  }
  // Unlinking and deleting come after the waits, because CLIENTCALLBACK writes into the node when
  // the release arrives.
  if (node->previous != nullptr) node->previous->next = node->next;
  else doc->first = node->next;
  if (node->next != nullptr) node->next->previous = node->previous;
  else doc->last = node->previous;
  --doc->objectCount;
  delete node;
}

// Fills the node from its object. An embedded object needs only its name and host names; a link
// also gets its update option and its class, document and item atoms. Other types answer false.
// Atoms set before a failure stay in the node until FREEOBJECTNODE releases them.
bool QUERYOBJECTINFO(ObjectNode* node, ClientDoc* doc) {
  node->scrollX = 0;
  node->scrollY = 0;
  UINT size = kWorkBufferSize;
  if (OleQueryName(node->object, doc->names, &size) != OLE_OK) return false;
  replaceAtom(&node->nameAtom, doc->names);
  if (OleQueryType(node->object, &node->type) != OLE_OK) return false;
  if (node->type == OT_EMBEDDED) {
    OLESTATUS status = OleSetHostNames(node->object, text(kAppName).c_str(), doc->names);
    return CHECKOLESTATUS(status, doc, node, true) == OLE_OK;
  }
  if (node->type != OT_LINK) return false;
  OLEOPT_UPDATE option = oleupdate_always;
  if (OleGetLinkUpdateOptions(node->object, &option) != OLE_OK) return false;
  node->updateOption = option == oleupdate_oncall ? kUpdateManual : kUpdateAutomatic;
  HANDLE data = 0;
  if (OleGetData(node->object, doc->objectLinkFormat, &data) != OLE_OK || data == 0) return false;
  std::string className, document, item;
  const bool read = ole::readLinkData(data, &className, &document, &item);
  GlobalFree(data);
  if (!read) return false;
  replaceAtom(&node->classAtom, className);
  replaceAtom(&node->documentAtom, document);
  replaceAtom(&node->itemAtom, item);
  return true;
}

void freeHeldObject(ControlRecord* record) {
  if (record == nullptr || !record->hasObject) return;
  FREEOBJECTNODE(library().doc, record->node);
  record->node = nullptr;
  record->hasObject = false;
  if (library().heldObjects > 0) --library().heldObjects;
}

// Takes over the node in each case: on failure, or when the control has no record, the node is
// freed and the caller must not use it again.
bool ATTACHOBJECT(HWND control, ObjectNode* node) {
  ControlRecord* record = controlRecord(control);
  freeHeldObject(record);  // a new object takes the place of the one the control held
  if (record != nullptr) {
    record->node = node;
    if (QUERYOBJECTINFO(node, node->doc)) {
      // Set only after the query succeeded; until then freeHeldObject leaves the record's node
      // alone, even if a message dispatched during the query reaches it.
      record->hasObject = true;
      ++library().heldObjects;
      return true;
    }
    record->node = nullptr;
  }
  FREEOBJECTNODE(node->doc, node);
  return false;
}

// Works in two rounds, release and then delete, each started for the nodes without waiting and
// then awaited together. The nodes stay in the list with a null object, and the document handle is
// revoked only when nothing is pending.
void ENDOLEDOCUMENT(LibraryState& state, ClientDoc* doc) {
  doc->pending = 0;
  for (ObjectNode* node = doc->first; node != nullptr; node = node->next)
    if (node->object != nullptr) CHECKOLESTATUS(OleRelease(node->object), doc, node, false);
  WAITFOROLE(true, doc, nullptr);
  doc->pending = 0;
  for (ObjectNode* node = doc->first; node != nullptr; node = node->next) {
    if (node->object == nullptr) continue;
    OLESTATUS status = OleDelete(node->object);
    // An object that OLE no longer knows is passed over, so it leaves no entry in the error log.
    if (status != OLE_ERROR_OBJECT) CHECKOLESTATUS(status, doc, node, false);
    node->object = nullptr;  // the layer has forgotten it
  }
  WAITFOROLE(true, doc, nullptr);
  restartObjectNames();
  OleRevokeClientDoc(doc->handle);
  doc->handle = 0;
  state.named = false;
}

}  // namespace pltole

using namespace pltole;

PLT_API int CLIENTCALLBACK(LPOLECLIENT client, OLE_NOTIFICATION notification, LPOLEOBJECT object) {
  auto* node = reinterpret_cast<ObjectNode*>(client);  // the client structure is the node's first field
  if (node == nullptr) return 1;
  switch (notification) {
    case OLE_CHANGED:
    case OLE_SAVED:
    case OLE_RENAMED:
      // Posted rather than sent, so the control handles the change after this callback has
      // returned to OLE.
      PostMessage(node->control, OLEM_CHANGED, static_cast<WPARAM>(notification), reinterpret_cast<LPARAM>(node));
      break;
    case OLE_CLOSED:
      if (library().mainWindow != 0) SetFocus(library().mainWindow);
      node->open = false;
      break;
    case OLE_RELEASE:
      node->released = true;
      // Balances the increment in CHECKOLESTATUS; together with released it ends either form of
      // WAITFOROLE.
      if (node->doc != nullptr) --node->doc->pending;
      node->releaseError = OleQueryReleaseError(object);
      PostMessage(node->control, OLEM_RELEASED, 0, 0);
      break;
    default:
      break;
  }
  return 1;
}

PLT_API DWORD STREAMGET(LPOLESTREAM stream, void* buffer, DWORD count) {
  auto* block = reinterpret_cast<StreamBlock*>(stream);
  // A read is all or nothing: with 10 bytes left, a request for 12 returns 0 and consumes nothing,
  // while one for 4 leaves 6.
  if (block == nullptr || block->input == nullptr || count > block->inputLeft) return 0;
  std::memcpy(buffer, block->input, count);
  block->input += count;
  block->inputLeft -= count;
  return count;
}

PLT_API DWORD STREAMPUT(LPOLESTREAM stream, const void* buffer, DWORD count) {
  auto* block = reinterpret_cast<StreamBlock*>(stream);
  if (block == nullptr || block->file == HFILE_ERROR || block->file == 0) return 0;
  // A partial write also answers 0, although the bytes written stay in the file: 3 of 4 counts as
  // failure.
  return _hwrite(block->file, buffer, static_cast<LONG>(count)) == static_cast<LONG>(count) ? count : 0;
}
