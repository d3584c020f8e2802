// The OLE client's documents and its table of objects (see ole.h).
#include <map>
#include <set>

#include "kernel.h"
#include "ole/ole_internal.h"

namespace ole {

namespace {

struct ClientDocument {
  std::string className;
  std::string name;
};

// The function-local static is built on first call, so the table exists even if another file's
// static initializer asks for it first.
std::map<LHCLIENTDOC, ClientDocument>& documents() {
  static std::map<LHCLIENTDOC, ClientDocument> table;
  return table;
}

std::set<LPOLEOBJECT>& objects() {
  static std::set<LPOLEOBJECT> table;
  return table;
}

// Raised before each use, so the first registration yields handle 1.
LHCLIENTDOC g_lastDocument = 0;

}  // namespace

bool isDocument(LHCLIENTDOC doc) { return documents().count(doc) != 0; }

LPOLEOBJECT newObject(LHCLIENTDOC doc, LPOLECLIENT client, LPCSTR name) {
  auto* object = new OLEOBJECT;
  object->doc = doc;
  object->client = client;
  object->name = name != nullptr ? name : "";
  objects().insert(object);
  return object;
}

// Looks the pointer up by value and never dereferences it, so a stale or foreign pointer can be
// tested here before its fields are read.
bool isObject(LPOLEOBJECT object) { return object != nullptr && objects().count(object) != 0; }

// Gate for calls that need an idle object. A deleted object counts as no object at all, even while
// it still waits in the table, and one with an operation pending reports OLE_BUSY.
OLESTATUS usable(LPOLEOBJECT object) {
  if (!isObject(object) || object->deleted) return OLE_ERROR_OBJECT;
  return object->pending ? OLE_BUSY : OLE_OK;
}

// The table entry goes first, so isObject already denies the object while its sessions are
// dropped, and a second call returns early. Each release() gives the session up to dropSession, so
// the delete does not destroy it again.
void freeObject(LPOLEOBJECT object) {
  if (!isObject(object)) return;
  objects().erase(object);
  dropSession(object->openSession.release());
  if (object->pending) dropSession(object->pending->session.release());
  delete object;
}

}  // namespace ole

PLT_API OLESTATUS OleRegisterClientDoc(LPCSTR className, LPCSTR docName, LONG, LPLHCLIENTDOC doc) {
  if (className == nullptr || docName == nullptr || doc == nullptr) return OLE_ERROR_ADDRESS;
  *doc = ++ole::g_lastDocument;
  ole::documents()[*doc] = ole::ClientDocument{className, docName};
  return OLE_OK;
}

PLT_API OLESTATUS OleRevokeClientDoc(LHCLIENTDOC doc) {
  return ole::documents().erase(doc) != 0 ? OLE_OK : OLE_ERROR_HANDLE;
}

PLT_API OLESTATUS OleRenameClientDoc(LHCLIENTDOC doc, LPCSTR newName) {
  // An unknown handle is reported ahead of a null name.
  auto found = ole::documents().find(doc);
  if (found == ole::documents().end()) return OLE_ERROR_HANDLE;
  if (newName == nullptr) return OLE_ERROR_NAME;
  found->second.name = newName;
  return OLE_OK;
}

PLT_API OLESTATUS OleSavedClientDoc(LHCLIENTDOC doc) { return ole::isDocument(doc) ? OLE_OK : OLE_ERROR_HANDLE; }

PLT_API OLESTATUS OleRevertClientDoc(LHCLIENTDOC doc) { return ole::isDocument(doc) ? OLE_OK : OLE_ERROR_HANDLE; }
