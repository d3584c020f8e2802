// PLTOLE's document files: opening a document (with or without the file dialog), loading its
// objects into a control, saving a control's object, and the file dialog.
#include <cstring>
#include <vector>

#include "document_file.h"
#include "object_log.h"
#include "pltole_internal.h"

namespace pltole {

namespace {

constexpr const char* kProtocol = "StdFileEditing";
constexpr DWORD kLargestFile = 64u << 20;

void setDocumentName(ClientDoc* doc, const char* name) { replaceAtom(&doc->docAtom, name); }

// The whole file; false when it cannot be read.
bool readFile(const char* fileName, std::vector<BYTE>* bytes) {
  OFSTRUCT of{};
  HFILE file = OpenFile(fileName, &of, OF_READ);
  if (file == HFILE_ERROR) return false;
  LONG size = _llseek(file, 0, 2);
  // The size is checked before the buffer is allocated, so a file above 64 MB is refused without
  // reserving memory for it.
  bool ok = size >= 0 && static_cast<DWORD>(size) <= kLargestFile && _llseek(file, 0, 0) == 0;
  if (ok) {
    bytes->resize(static_cast<size_t>(size));
    // An empty file counts as read; readDocument then refuses it for lacking a header.
    ok = size == 0 || _hread(file, bytes->data(), size) == size;
  }
  _lclose(file);
  return ok;
}

// One object of the file into the control; false when it could not be loaded.
bool loadObject(HWND control, ClientDoc* doc, const DocumentObject& record) {
  ObjectNode* node = NEWOBJECTNODE(doc);
  node->control = control;
  // The stream reads straight from the record's bytes, which belong to the caller's Document, so
  // both fields are cleared as soon as the load returns.
  doc->stream.input = record.data.data();
  doc->stream.inputLeft = static_cast<DWORD>(record.data.size());
  OLESTATUS status = OleLoadFromStream(&doc->stream.stream, kProtocol, &node->client, doc->handle,
                                       record.name.c_str(), &node->object);
  doc->stream.input = nullptr;
  doc->stream.inputLeft = 0;
  if (CHECKOLESTATUS(status, doc, node, true) != OLE_OK) {
    FREEOBJECTNODE(doc, node);
    return false;
  }
  // A later object of the file takes the place of the one loaded before it.
  if (!ATTACHOBJECT(control, node)) return true;
  // The conditions run left to right: only an automatic link whose server is open gets as far as
  // OleUpdate. Any other link, or a failed update, is counted as not up to date.
  if (node->type == OT_LINK &&
      (node->updateOption != kUpdateAutomatic || OleQueryOpen(node->object) != OLE_OK ||
       CHECKOLESTATUS(OleUpdate(node->object), doc, node, true) != OLE_OK))
    ++doc->linksNotUpToDate;
  return true;
}

}  // namespace

bool loadDocumentFile(HWND control, ClientDoc* doc, const char* fileName) {
  std::vector<BYTE> bytes;
  if (!readFile(fileName, &bytes)) return false;
  doc->linksNotUpToDate = 0;
  // Every count and size is checked against the file first; the objects before a fault load.
  Document document;
  bool whole = readDocument(bytes.data(), bytes.size(), &document);
  // Stops at the first object that does not load; those before it stay in the control. A damaged
  // file can therefore fill the control and still answer false.
  for (const DocumentObject& record : document.objects)
    if (!loadObject(control, doc, record)) return false;
  BringWindowToTop(control);
  SendMessage(control, WM_NCACTIVATE, 1, 0);
  return whole;
}

bool CHOOSEOLEFILE(HWND owner, HINSTANCE instance, const char* extension, bool filterGiven, const std::string& filter,
                   char* fileName, const std::string& title, bool open) {
  std::string built = filter;
  // The dialog wants pairs of description and pattern, each ended by a NUL, with one more NUL at
  // the end: "Docs" and "ZLE" give Docs, NUL, *.ZLE, NUL, NUL.
  if (!filterGiven) built = filter + '\0' + "*." + extension + '\0' + '\0';
  OPENFILENAME ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.hInstance = instance;
  ofn.lpstrFilter = built.c_str();
  ofn.nFilterIndex = 1;
  // Used both ways: the dialog starts from the name in the buffer and writes the chosen one over
  // it, so the buffer must hold kFileNameSize characters.
  ofn.lpstrFile = fileName;
  ofn.nMaxFile = kFileNameSize;
  ofn.lpstrTitle = title.c_str();
  ofn.lpstrDefExt = extension;
  ofn.Flags = OFN_HIDEREADONLY | (open ? OFN_FILEMUSTEXIST : (OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT));
  return GetOpenFileName(&ofn) != FALSE;
}

bool OPENOLEDOCUMENT(HWND control, LibraryState& state, ClientDoc* doc, bool flag) {
  if (flag) {
    if (state.fileName[0] == '\0') lstrcpyn(state.fileName, text(8).c_str(), kFileNameSize);
  } else if (!CHOOSEOLEFILE(doc->owner, state.instance, text(4).c_str(), false, text(5), state.fileName, text(6), true)) {
    return false;
  }
  // Each open registers the document afresh: the registration of the last open goes first.
  if (doc->handle != 0) OleRevokeClientDoc(doc->handle);
  // Cleared at once, so that a failed registration below does not leave the revoked handle in the
  // document.
  doc->handle = 0;
  if (OleRegisterClientDoc("PLTOLE", state.fileName, 0, &doc->handle) != OLE_OK) return false;
  bool result = true;
  // The text(8) name stands for a document without a file, so nothing is loaded for it. When a
  // real file fails to load, `flag` decides: set, the name is kept and the open still succeeds;
  // clear, the document goes back to the text(8) name.
  if (lstrcmp(state.fileName, text(8).c_str()) != 0) {
    if (loadDocumentFile(control, doc, state.fileName)) {
      state.named = true;
      LINKSPROMPT(control, state.instance, doc);
    } else if (!flag) {
      lstrcpyn(state.fileName, text(8).c_str(), kFileNameSize);
      result = OleRenameClientDoc(doc->handle, state.fileName) == OLE_OK;
    }
  }
  setDocumentName(doc, state.fileName);
  return result;
}

bool SAVEZLEFILE(LibraryState& state, ClientDoc* doc, bool flag, ObjectNode* node) {
  // SAVEZLEAS asks for a name and calls back with `flag` true, so the two do not call each other
  // endlessly.
  if (!state.named && !flag) return SAVEZLEAS(state, doc, node, false);
  RECT window{};
  if (state.mainWindow != 0) GetWindowRect(state.mainWindow, &window);
  RECT rect{};
  SendMessage(node->control, OLEM_GETRECT, 0, reinterpret_cast<LPARAM>(&rect));
  DWORD size = 0;
  OleQuerySize(node->object, &size);
  std::vector<BYTE> head = writeHeaderAndRecord(window, rect, static_cast<WORD>(GetDlgCtrlID(node->control)), size);
  OFSTRUCT of{};
  // OF_CREATE empties an existing file, so the rectangles and the data size are gathered before
  // this.
  HFILE file = OpenFile(state.fileName, &of, OF_CREATE | OF_WRITE);
  if (file == HFILE_ERROR) return false;
  const bool headerWritten = _lwrite(file, head.data(), static_cast<UINT>(kHeaderSize)) == kHeaderSize;
  if (headerWritten && _lwrite(file, head.data() + kHeaderSize, static_cast<UINT>(kRecordSize)) == kRecordSize) {
    doc->stream.file = file;
    CHECKOLESTATUS(OleSaveToStream(node->object, &doc->stream.stream), doc, node, true);
    // The stream has the file only while the object is being saved; the handle is taken away
    // before the file is closed.
    doc->stream.file = HFILE_ERROR;
  }
  _lclose(file);
  if (!headerWritten) return false;
  if (flag) {
    OleRenameClientDoc(doc->handle, state.fileName);
    setDocumentName(doc, state.fileName);
  } else {
    OleSavedClientDoc(doc->handle);
  }
  return true;
}

bool SAVEZLEAS(LibraryState& state, ClientDoc* doc, ObjectNode* node, bool flag) {
  if (!flag && !CHOOSEOLEFILE(doc->owner, state.instance, text(4).c_str(), false, text(5), state.fileName, text(7), false))
    return false;
  // A failed save leaves `named` false, so the next plain save asks for a file name again.
  state.named = SAVEZLEFILE(state, doc, true, node);
  return state.named;
}

}  // namespace pltole
