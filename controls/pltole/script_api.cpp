// PLTOLE's script API: inserting, pasting, embedding and linking an object into a control, saving
// and loading it in a document file, deleting it and ending the document.
#include "class_registry.h"
#include "object_log.h"
#include "pltole_internal.h"

namespace pltole {

namespace {

// Turns each script call into an OLE client operation on one control and the library's single
// document. A creation makes the node first, because the OLE calls write into its client and
// object fields, then passes the status through CHECKOLESTATUS. Success hands the node to the
// control through ATTACHOBJECT, and failure frees it. Saving and deleting start instead from the
// record of a control that already holds an object. Apart from PTOLEEND, the calls return 1 for
// success and 0 for refusal or failure.
constexpr const char* kProtocol = "StdFileEditing";
constexpr const char* kStatic = "Static";
constexpr int kFilterSize = 128;

// The control's record when it holds an object, else nullptr.
ControlRecord* heldRecord(HWND control) {
  // With no object held anywhere in the library, the lookup of the control is skipped.
  if (library().heldObjects == 0) return nullptr;
  ControlRecord* record = controlRecord(control);
  return record != nullptr && record->hasObject && record->node != nullptr ? record : nullptr;
}

// The document when the control may take an object.
ClientDoc* documentFor(HWND control) {
  // Three things must hold: the window has a control record, the library has a document, and that
  // document is registered with OLE under a nonzero handle.
  return controlRecord(control) != nullptr && library().doc != nullptr && library().doc->handle != 0 ? library().doc
                                                                                                     : nullptr;
}

ObjectNode* newNodeFor(HWND control, ClientDoc* doc) {
  ObjectNode* node = NEWOBJECTNODE(doc);
  node->control = control;
  return node;
}

// A new object of the class in the document's class buffer, opened in its server.
SHORT createObject(HWND control, ClientDoc* doc, const std::string& name) {
  // The caller must have put the class into doc->classes beforehand, since only the object's name
  // arrives as an argument.
  ObjectNode* node = newNodeFor(control, doc);
  OLESTATUS status = OleCreate(kProtocol, &node->client, doc->classes, doc->handle, name.c_str(), &node->object,
                               olerender_draw, 0);
  if (CHECKOLESTATUS(status, doc, node, true) != OLE_OK) {
    MessageBox(control, text(1040).c_str(), text(1039).c_str(), MB_OK | MB_ICONEXCLAMATION);
    FREEOBJECTNODE(doc, node);  // with any object the layer made for it
    return 0;
  }
  // OleCreate starts the server for editing, so the node counts as open from here. Objects made
  // from a file or the clipboard do not get this mark.
  node->open = true;
  return ATTACHOBJECT(control, node) ? 1 : 0;
}

// The end of every creation from the clipboard or a file: a failed node is freed, a new object
// goes to the control, which repaints and tells its parent.
SHORT finishCreation(HWND control, ClientDoc* doc, ObjectNode* node, bool created) {
  if (!created) {
    FREEOBJECTNODE(doc, node);  // with any object the layer made for it
    return 0;
  }
  if (!ATTACHOBJECT(control, node)) return 0;
  // Sent only after the attachment, so that a handler finds the new node already in the control.
  SendMessage(control, OLEM_CHANGED, OLE_CHANGED, reinterpret_cast<LPARAM>(node));
  return 1;
}

SHORT fromClipboard(HWND control, bool link) {
  ClientDoc* doc = documentFor(control);
  // The clipboard is opened last among the checks; from here on every path runs through
  // CloseClipboard.
  if (doc == nullptr || !OpenClipboard(control)) return 0;
  const std::string name = NEXTOBJECTNAME();
  ObjectNode* node = newNodeFor(control, doc);
  bool created = false;
  if (link) {
    OLESTATUS status = OleCreateLinkFromClip(kProtocol, &node->client, doc->handle, name.c_str(), &node->object,
                                             olerender_draw, 0);
    created = CHECKOLESTATUS(status, doc, node, true) == OLE_OK;
  }
  // A link request that fails falls back to embedding, and that in turn to a static picture, so
  // the link calls can return 1 for an object that is not a link. The same node and name serve all
  // the attempts, and each failed one has already gone through CHECKOLESTATUS.
  if (!created) {
    OLESTATUS status = OleCreateFromClip(kProtocol, &node->client, doc->handle, name.c_str(), &node->object,
                                         olerender_draw, 0);
    created = CHECKOLESTATUS(status, doc, node, true) == OLE_OK;
  }
  if (!created) {
    OLESTATUS status = OleCreateFromClip(kStatic, &node->client, doc->handle, name.c_str(), &node->object,
                                         olerender_draw, 0);
    created = CHECKOLESTATUS(status, doc, node, true) == OLE_OK;
  }
  // Closed before the object is attached, so the clipboard is not held while the control repaints
  // and its parent handles the change.
  CloseClipboard();
  return finishCreation(control, doc, node, created);
}

SHORT fromFile(HWND control, LPCSTR className, LPCSTR file, SHORT flag, LPCSTR item, bool link) {
  ClientDoc* doc = documentFor(control);
  if (doc == nullptr) return 0;
  const std::string theClass = className != nullptr ? className : "";
  char path[kFileNameSize] = {};
  // A nonzero flag takes the caller's path without asking, cut to kFileNameSize - 1 characters.
  // With flag 0 the file argument is ignored and the user chooses.
  if (flag != 0) {
    if (file != nullptr) lstrcpyn(path, file, kFileNameSize);
  } else {
    std::string filter = CLASSFILTER(theClass);
    if (filter.size() > kFilterSize) filter.clear();
    // A filter is a list of description and pattern pairs, each string ended by a NUL and the list
    // by one more. The NULs are appended singly because a literal would end at its first one; the
    // result here is 9 characters long. A class without a filter, or with one over 128 characters,
    // gets this one.
    if (filter.empty()) filter = std::string("*.*") + '\0' + "*.*" + '\0' + '\0';
    if (!CHOOSEOLEFILE(control, library().instance, "", true, filter, path, text(6), true)) return 0;
  }
  const std::string name = NEXTOBJECTNAME();
  ObjectNode* node = newNodeFor(control, doc);
  // An empty item counts as none, which makes the link refer to the whole file.
  const char* itemName = item != nullptr && *item != '\0' ? item : nullptr;
  OLESTATUS status = link ? OleCreateLinkFromFile(kProtocol, &node->client, theClass.c_str(), path, itemName,
                                                  doc->handle, name.c_str(), &node->object, olerender_draw, 0)
                          : OleCreateFromFile(kProtocol, &node->client, theClass.c_str(), path, doc->handle,
                                              name.c_str(), &node->object, olerender_draw, 0);
  return finishCreation(control, doc, node, CHECKOLESTATUS(status, doc, node, true) == OLE_OK);
}

}  // namespace

}  // namespace pltole

using namespace pltole;

PLT_API SHORT PTOLEEMBED(HWND control) {
  ClientDoc* doc = documentFor(control);
  if (doc == nullptr) return 0;
  const std::string name = NEXTOBJECTNAME();
  // A true return must leave the chosen class in doc->classes, where createObject reads it. A
  // cancelled dialog ends here, before any node exists.
  if (!runInsertObject(control, doc)) return 0;
  return createObject(control, doc, name);
}

PLT_API SHORT PTOLEINSERTOBJECT(HWND control) { return PTOLEEMBED(control); }

PLT_API SHORT PTOLEEMBEDDIRECT(HWND control, LPCSTR className) {
  // Without a class name the user is asked for one, as in PTOLEEMBED.
  if (className == nullptr || *className == '\0') return PTOLEEMBED(control);
  ClientDoc* doc = documentFor(control);
  if (doc == nullptr) return 0;
  lstrcpyn(doc->classes, className, kWorkBufferSize);
  return createObject(control, doc, NEXTOBJECTNAME());
}

PLT_API SHORT PTOLEEMBEDFROMCLIP(HWND control) { return fromClipboard(control, false); }
PLT_API SHORT PTOLELINKFROMCLIP(HWND control) { return fromClipboard(control, true); }
PLT_API SHORT PTOLEPASTELINK(HWND control) { return fromClipboard(control, true); }

PLT_API SHORT PTOLEEMBEDFROMFILE(HWND control, LPCSTR className, LPCSTR file, SHORT flag) {
  return fromFile(control, className, file, flag, nullptr, false);
}

PLT_API SHORT PTOLELINKFROMFILE(HWND control, LPCSTR className, LPCSTR file, SHORT flag, LPCSTR item) {
  return fromFile(control, className, file, flag, item, true);
}

PLT_API SHORT PTOLELOADFROMFILE(HWND control, LPCSTR file, SHORT flag) {
  LibraryState& state = library();
  if (state.doc == nullptr || controlRecord(control) == nullptr) return 0;
  lstrcpyn(state.fileName, file != nullptr ? file : "", kFileNameSize);
  // A return of 1 means that the document was opened, not that the control now holds an object: a
  // file with damaged lengths loads nothing and still gives 1.
  if (!OPENOLEDOCUMENT(control, state, state.doc, flag != 0)) return 0;
  InvalidateRect(control, nullptr, TRUE);
  UpdateWindow(control);
  return 1;
}

PLT_API SHORT PTOLESAVETOFILE(HWND control) {
  ControlRecord* record = heldRecord(control);
  if (record == nullptr) return 0;
  // The file name in the library's state is left as it stands, whereas PTOLESAVETOFILE2 replaces
  // it first.
  return SAVEZLEAS(library(), library().doc, record->node, false) ? 1 : 0;
}

PLT_API SHORT PTOLESAVETOFILE2(HWND control, LPCSTR file, SHORT flag) {
  ControlRecord* record = heldRecord(control);
  if (record == nullptr) return 0;
  lstrcpyn(library().fileName, file != nullptr ? file : "", kFileNameSize);
  return SAVEZLEAS(library(), library().doc, record->node, flag != 0) ? 1 : 0;
}

PLT_API SHORT PTOLEDELETE(HWND control) {
  ControlRecord* record = heldRecord(control);
  if (record == nullptr) return 0;
  freeHeldObject(record);
  // The area is erased and painted at once, so the freed object's picture is gone before the
  // script continues.
  InvalidateRect(control, nullptr, TRUE);
  UpdateWindow(control);
  return 1;
}

PLT_API SHORT PTOLEEND() {
  if (library().doc != nullptr) ENDOLEDOCUMENT(library(), library().doc);
  // The result is 0 whether or not there was a document to end.
  return 0;
}
