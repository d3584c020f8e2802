// The OLE client's object calls: creating, cloning, converting, ending, the server operations and
// the queries of names, types and link data (see ole.h).
#include <cstring>

#include "gdi.h"
#include "kernel.h"
#include "kernel/locked_block.h"
#include "ole/link_data.h"
#include "ole/ole_internal.h"
#include "user/clipboard.h"

namespace {

using ole::readLinkData;
using ole::usable;

// The comparison ignores case, so "STATIC" matches too, and a null protocol counts as not static.
bool isStatic(LPCSTR protocol) { return protocol != nullptr && lstrcmpi(protocol, "Static") == 0; }

bool knownProtocol(LPCSTR protocol) {
  return protocol != nullptr && (lstrcmpi(protocol, "StdFileEditing") == 0 || isStatic(protocol));
}

// The checks every creation shares; OLE_OK when a new object may be made.
OLESTATUS creationAllowed(LPCSTR protocol, LPOLECLIENT client, LHCLIENTDOC doc, LPCSTR name, LPLPOLEOBJECT object) {
  // These pointers are checked first because the next step writes through object. From then on a
  // refused creation leaves the caller's pointer null, whichever later check fails.
  if (object == nullptr || client == nullptr || name == nullptr) return OLE_ERROR_ADDRESS;
  *object = nullptr;
  if (!knownProtocol(protocol)) return OLE_ERROR_PROTOCOL;
  if (!ole::isDocument(doc)) return OLE_ERROR_HANDLE;
  return OLE_OK;
}

// Starts a new object's server; a server that cannot start leaves no object.
OLESTATUS createWithServer(LPOLEOBJECT made, const char* verb, OLE_RELEASE_METHOD method, bool opens,
                           LPLPOLEOBJECT object) {
  // The object's type, class, document and item must be filled in before this call, since the
  // server is started from the object alone. The caller's pointer is set only on success and
  // otherwise keeps the null from creationAllowed.
  OLESTATUS status = ole::startServer(made, verb, method, opens);
  // Only OLE_WAIT_FOR_RELEASE counts as started; any other status, OLE_OK included, frees the
  // object and is passed on.
  if (status != OLE_WAIT_FOR_RELEASE) {
    ole::freeObject(made);
    return status;
  }
  *object = made;
  return status;
}

// Packs class, document and item as three null-terminated strings followed by one more null. Class
// "Draw", document "a.drw" and an empty item take 5 + 6 + 1 + 1 = 13 bytes. The result is a new
// global block that nothing here keeps, or 0 when allocation fails.
HANDLE linkDataBlock(LPOLEOBJECT object) {
  std::string bytes = object->className + '\0' + object->document + '\0' + object->item + '\0' + '\0';
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, bytes.size());
  if (block == 0) return 0;
  // The temporary lock lasts until the end of the statement, so the pointer stays valid for the
  // whole copy.
  std::memcpy(platform::LockedBlock<>(block).get(), bytes.data(), bytes.size());
  return block;
}

// The picture on the clipboard (CF_METAFILEPICT, extents in MM_HIMETRIC), into the rendering.
bool clipboardPicture(ole::Rendering* rendering) {
  HANDLE data = GetClipboardData(CF_METAFILEPICT);
  // The size test comes before the lock because a shorter block could not hold the structure that
  // is read next.
  if (data == 0 || GlobalSize(data) < sizeof(METAFILEPICT)) return false;
  HMETAFILE copy = 0;
  {
    platform::LockedBlock<const METAFILEPICT> picture(data);
    // The clipboard keeps its own metafile, so the bits are taken from a memory copy; a null file
    // name is what makes CopyMetaFile copy to memory.
    copy = CopyMetaFile(picture->hMF, nullptr);
    // The extents are stored before the bits are known to be available. After a false return they
    // may be set while the metafile is still empty, so whether a picture exists must be judged by
    // the metafile bytes.
    rendering->width = picture->xExt;
    rendering->height = picture->yExt;
  }
  // GetMetaFileBits turns the copy's handle into the returned block, which is why only that block
  // is freed below and DeleteMetaFile is not called.
  HGLOBAL bits = copy != 0 ? GetMetaFileBits(copy) : 0;
  if (bits == 0) return false;
  {
    platform::LockedBlock<const BYTE> p(bits);
    rendering->metafile.assign(p.get(), p.get() + GlobalSize(bits));
  }
  GlobalFree(bits);
  return true;
}

}  // namespace

PLT_API OLESTATUS OleCreate(LPCSTR protocol, LPOLECLIENT client, LPCSTR className, LHCLIENTDOC doc, LPCSTR name,
                            LPLPOLEOBJECT object, OLEOPT_RENDER, OLECLIPFORMAT) {
  OLESTATUS allowed = creationAllowed(protocol, client, doc, name, object);
  if (allowed != OLE_OK) return allowed;
  // creationAllowed accepts "Static", but a static object is a bare picture without a server, so
  // it is turned away here.
  if (isStatic(protocol)) return OLE_ERROR_PROTOCOL;
  if (className == nullptr || *className == '\0') return OLE_ERROR_CLASS;
  LPOLEOBJECT made = ole::newObject(doc, client, name);
  made->className = className;
  return createWithServer(made, "new", OLE_CREATE, true, object);
}

PLT_API OLESTATUS OleCreateFromFile(LPCSTR protocol, LPOLECLIENT client, LPCSTR className, LPCSTR file,
                                    LHCLIENTDOC doc, LPCSTR name, LPLPOLEOBJECT object, OLEOPT_RENDER,
                                    OLECLIPFORMAT) {
  OLESTATUS allowed = creationAllowed(protocol, client, doc, name, object);
  if (allowed != OLE_OK) return allowed;
  if (file == nullptr || *file == '\0') return OLE_ERROR_NAME;
  if (className == nullptr || *className == '\0') return OLE_ERROR_CLASS;
  LPOLEOBJECT made = ole::newObject(doc, client, name);
  made->className = className;
  made->document = file;
  return createWithServer(made, "file", OLE_CREATEFROMFILE, false, object);
}

PLT_API OLESTATUS OleCreateLinkFromFile(LPCSTR protocol, LPOLECLIENT client, LPCSTR className, LPCSTR file,
                                        LPCSTR item, LHCLIENTDOC doc, LPCSTR name, LPLPOLEOBJECT object,
                                        OLEOPT_RENDER, OLECLIPFORMAT) {
  OLESTATUS allowed = creationAllowed(protocol, client, doc, name, object);
  if (allowed != OLE_OK) return allowed;
  if (file == nullptr || *file == '\0') return OLE_ERROR_NAME;
  if (className == nullptr || *className == '\0') return OLE_ERROR_CLASS;
  LPOLEOBJECT made = ole::newObject(doc, client, name);
  // The link type and its source are set before the server starts, because createWithServer passes
  // on nothing but the object and the verb.
  made->type = OT_LINK;
  made->className = className;
  made->document = file;
  // A null item is stored as an empty string, since a std::string must not be assigned a null
  // pointer.
  made->item = item != nullptr ? item : "";
  return createWithServer(made, "file", OLE_CREATELINKFROMFILE, false, object);
}

PLT_API OLESTATUS OleCreateFromClip(LPCSTR protocol, LPOLECLIENT client, LHCLIENTDOC doc, LPCSTR name,
                                    LPLPOLEOBJECT object, OLEOPT_RENDER, OLECLIPFORMAT) {
  OLESTATUS allowed = creationAllowed(protocol, client, doc, name, object);
  if (allowed != OLE_OK) return allowed;
  ole::Rendering rendering;
  std::string className, document, item;
  // An embedded object needs both its native data and the OwnerLink block that names its class. A
  // static one skips this and lives on the picture alone.
  if (!isStatic(protocol)) {
    HANDLE native = GetClipboardData(RegisterClipboardFormat("Native"));
    HANDLE owner = GetClipboardData(RegisterClipboardFormat("OwnerLink"));
    // The document and item are parsed too, but an embedded object takes only the class name from
    // this block.
    if (native == 0 || owner == 0 || !readLinkData(owner, &className, &document, &item))
      return OLE_ERROR_CLIPBOARD;
    platform::LockedBlock<const BYTE> p(native);
    if (p) rendering.native.assign(p.get(), p.get() + GlobalSize(native));
  }
  // The picture is fetched for both protocols, so the call must stay on the left of the test. Its
  // failure stops only a static creation; an embedded object without a picture is still made, and
  // OleDraw then answers OLE_ERROR_BLANK for it.
  if (!clipboardPicture(&rendering) && isStatic(protocol)) return OLE_ERROR_CLIPBOARD;
  LPOLEOBJECT made = ole::newObject(doc, client, name);
  made->type = isStatic(protocol) ? OT_STATIC : OT_EMBEDDED;
  made->className = isStatic(protocol) ? "METAFILEPICT" : className;
  // The local rendering is empty after the move and must not be read again. No server is started
  // on this path, so the object is complete at once and the result is OLE_OK.
  made->rendering = std::move(rendering);
  *object = made;
  return OLE_OK;
}

PLT_API OLESTATUS OleCreateLinkFromClip(LPCSTR protocol, LPOLECLIENT client, LHCLIENTDOC doc, LPCSTR name,
                                        LPLPOLEOBJECT object, OLEOPT_RENDER, OLECLIPFORMAT) {
  OLESTATUS allowed = creationAllowed(protocol, client, doc, name, object);
  if (allowed != OLE_OK) return allowed;
  if (isStatic(protocol)) return OLE_ERROR_PROTOCOL;
  HANDLE link = GetClipboardData(RegisterClipboardFormat("ObjectLink"));
  std::string className, document, item;
  // The order matters: readLinkData fills document, and only then can it be tested for being
  // empty. A link without a document has nothing to point at.
  if (link == 0 || !readLinkData(link, &className, &document, &item) || document.empty()) return OLE_ERROR_CLIPBOARD;
  LPOLEOBJECT made = ole::newObject(doc, client, name);
  made->type = OT_LINK;
  made->className = className;
  made->document = document;
  made->item = item;
  return createWithServer(made, "file", OLE_LNKPASTE, false, object);
}

PLT_API OLESTATUS OleClone(LPOLEOBJECT object, LPOLECLIENT client, LHCLIENTDOC doc, LPCSTR name, LPLPOLEOBJECT clone) {
  if (OLESTATUS status = usable(object); status != OLE_OK) return status;
  if (clone == nullptr || client == nullptr || name == nullptr) return OLE_ERROR_ADDRESS;
  if (!ole::isDocument(doc)) return OLE_ERROR_HANDLE;
  // The clone takes its own client, document handle and name from the arguments, and the rest of
  // its description from the source. The source's open state and session are not carried over.
  LPOLEOBJECT made = ole::newObject(doc, client, name);
  made->type = object->type;
  made->className = object->className;
  made->document = object->document;
  made->item = object->item;
  made->update = object->update;
  // The picture and native data are copied, so a later change to either object's rendering does
  // not reach the other.
  made->rendering = object->rendering;
  *clone = made;
  // An open object's copy is made by its server: the answer comes through the queue.
  return object->open ? ole::completeLater(made, OLE_OTHER, OLE_OK) : OLE_OK;
}

PLT_API OLESTATUS OleObjectConvert(LPOLEOBJECT object, LPCSTR protocol, LPOLECLIENT client, LHCLIENTDOC doc,
                                   LPCSTR name, LPLPOLEOBJECT converted) {
  if (OLESTATUS status = usable(object); status != OLE_OK) return status;
  // A null protocol ends here as well, because isStatic is false for it.
  if (!isStatic(protocol)) return OLE_ERROR_PROTOCOL;
  if (object->type == OT_STATIC) return OLE_ERROR_STATIC;
  if (converted == nullptr || client == nullptr || name == nullptr) return OLE_ERROR_ADDRESS;
  if (!ole::isDocument(doc)) return OLE_ERROR_HANDLE;
  // The converted object will consist of the picture alone, so a source without one cannot be
  // converted.
  if (object->rendering.metafile.empty()) return OLE_ERROR_BLANK;
  LPOLEOBJECT made = ole::newObject(doc, client, name);
  made->type = OT_STATIC;
  made->className = "METAFILEPICT";
  // Only the picture and its extents are taken; the native data stays behind with the source,
  // which remains unchanged.
  made->rendering.metafile = object->rendering.metafile;
  made->rendering.width = object->rendering.width;
  made->rendering.height = object->rendering.height;
  *converted = made;
  return OLE_OK;
}

// Ending an object: an open server is told to end first and the release comes from the queue.
namespace {
// Shared by OleRelease and OleDelete, which differ only in the method reported. An object that is
// not open is freed before the return, so the caller's pointer is dead after OLE_OK. An open one
// stays in the table until its completion arrives.
OLESTATUS endObject(LPOLEOBJECT object, OLE_RELEASE_METHOD method) {
  if (!ole::isObject(object) || object->deleted) return OLE_ERROR_OBJECT;
  if (object->pending) return OLE_BUSY;
  // Set before the server is told to close, so that usable and the other checks refuse the object
  // from here on and a second release gets OLE_ERROR_OBJECT.
  object->deleted = true;
  if (!object->open) {
    ole::freeObject(object);
    return OLE_OK;
  }
  ole::closeServer(object);
  return ole::completeLater(object, method, OLE_OK);
}
}  // namespace

PLT_API OLESTATUS OleRelease(LPOLEOBJECT object) { return endObject(object, OLE_CLOSE); }

PLT_API OLESTATUS OleDelete(LPOLEOBJECT object) { return endObject(object, OLE_DELETE); }

PLT_API OLESTATUS OleActivate(LPOLEOBJECT object, UINT, BOOL, BOOL, HWND, const RECT*) {
  if (OLESTATUS status = usable(object); status != OLE_OK) return status;
  if (object->type == OT_STATIC) return OLE_ERROR_STATIC;
  // An object that is already open succeeds at once: no server is started and no completion is
  // queued.
  if (object->open) return OLE_OK;
  // A link edits the file it points at, hence "editfile", while an embedded object hands over its
  // own data with "edit".
  return ole::startServer(object, object->type == OT_LINK ? "editfile" : "edit", OLE_ACTIVATE, true);
}

PLT_API OLESTATUS OleUpdate(LPOLEOBJECT object) {
  if (OLESTATUS status = usable(object); status != OLE_OK) return status;
  if (object->type == OT_STATIC) return OLE_ERROR_STATIC;
  // An embedded object carries its data with it, so there is no source to read again and the call
  // succeeds immediately.
  if (object->type != OT_LINK) return OLE_OK;
  return ole::startServer(object, "file", OLE_UPDATE, false);
}

PLT_API OLESTATUS OleReconnect(LPOLEOBJECT object) {
  if (OLESTATUS status = usable(object); status != OLE_OK) return status;
  if (object->type != OT_LINK) return OLE_ERROR_NOT_LINK;
  // No server is started here; the call only queues a completion, so its outcome reaches the
  // client the same way as that of a server operation.
  return ole::completeLater(object, OLE_RECONNECT, OLE_OK);
}

PLT_API OLESTATUS OleClose(LPOLEOBJECT object) {
  if (OLESTATUS status = usable(object); status != OLE_OK) return status;
  ole::closeServer(object);
  return OLE_OK;
}

PLT_API OLESTATUS OleQueryOpen(LPOLEOBJECT object) {
  // Tests the object directly instead of through usable, so the question can be answered while an
  // operation is pending and usable would say OLE_BUSY.
  if (!ole::isObject(object) || object->deleted) return OLE_ERROR_OBJECT;
  return object->open ? OLE_OK : OLE_ERROR_NOT_OPEN;
}

// Gives OLE_BUSY while an operation is pending and OLE_OK once the object is idle, so a client can
// poll it.
PLT_API OLESTATUS OleQueryReleaseStatus(LPOLEOBJECT object) { return usable(object); }

PLT_API OLESTATUS OleQueryReleaseError(LPOLEOBJECT object) {
  // The deleted flag is not tested, so the last error can still be read while a closing object
  // waits for its release.
  return ole::isObject(object) ? object->lastError : OLE_ERROR_OBJECT;
}

PLT_API OLE_RELEASE_METHOD OleQueryReleaseMethod(LPOLEOBJECT object) {
  return ole::isObject(object) ? object->lastMethod : OLE_NONE;
}

PLT_API OLESTATUS OleQueryName(LPOLEOBJECT object, LPSTR name, UINT* size) {
  if (!ole::isObject(object) || object->deleted) return OLE_ERROR_OBJECT;
  if (name == nullptr || size == nullptr || *size == 0) return OLE_ERROR_ADDRESS;
  // The size passed in counts the terminator, the size handed back does not. With the name
  // "Picture" and a size of 4, the buffer receives "Pic" and the size becomes 3.
  lstrcpyn(name, object->name.c_str(), static_cast<int>(*size));
  *size = static_cast<UINT>(std::strlen(name));
  return OLE_OK;
}

PLT_API OLESTATUS OleRename(LPOLEOBJECT object, LPCSTR name) {
  if (OLESTATUS status = usable(object); status != OLE_OK) return status;
  if (name == nullptr) return OLE_ERROR_NAME;
  object->name = name;
  return OLE_OK;
}

PLT_API OLESTATUS OleQueryType(LPOLEOBJECT object, LONG* type) {
  if (!ole::isObject(object) || object->deleted) return OLE_ERROR_OBJECT;
  if (type == nullptr) return OLE_ERROR_ADDRESS;
  *type = object->type;
  return OLE_OK;
}

PLT_API OLESTATUS OleSetHostNames(LPOLEOBJECT object, LPCSTR client, LPCSTR clientObject) {
  if (OLESTATUS status = usable(object); status != OLE_OK) return status;
  if (object->type != OT_EMBEDDED) return OLE_ERROR_OBJECT;
  if (client == nullptr || clientObject == nullptr) return OLE_ERROR_ADDRESS;
  return OLE_OK;
}

PLT_API OLESTATUS OleGetLinkUpdateOptions(LPOLEOBJECT object, OLEOPT_UPDATE* option) {
  if (!ole::isObject(object) || object->deleted) return OLE_ERROR_OBJECT;
  if (object->type != OT_LINK) return OLE_ERROR_NOT_LINK;
  if (option == nullptr) return OLE_ERROR_ADDRESS;
  *option = object->update;
  return OLE_OK;
}

PLT_API OLESTATUS OleSetLinkUpdateOptions(LPOLEOBJECT object, OLEOPT_UPDATE option) {
  if (OLESTATUS status = usable(object); status != OLE_OK) return status;
  if (object->type != OT_LINK) return OLE_ERROR_NOT_LINK;
  // The enum parameter can hold other integers, so the value is checked before it is stored.
  if (option != oleupdate_always && option != oleupdate_onsave && option != oleupdate_oncall) return OLE_ERROR_OPTION;
  // Stored at once, ahead of the queued completion, so OleGetLinkUpdateOptions returns the new
  // option even while the object is still busy.
  object->update = option;
  return ole::completeLater(object, OLE_SETUPDATEOPTIONS, OLE_OK);
}

PLT_API OLESTATUS OleGetData(LPOLEOBJECT object, OLECLIPFORMAT format, HANDLE* data) {
  if (!ole::isObject(object) || object->deleted) return OLE_ERROR_OBJECT;
  if (data == nullptr) return OLE_ERROR_ADDRESS;
  *data = 0;
  // Registering the same name again returns the same format number, so the names can be looked up
  // on each call without caching.
  if (format == RegisterClipboardFormat("ObjectLink") || format == RegisterClipboardFormat("OwnerLink")) {
    // A static object has no source document and so no link data to offer.
    if (object->type == OT_STATIC) return OLE_ERROR_FORMAT;
    *data = linkDataBlock(object);
    return *data != 0 ? OLE_OK : OLE_ERROR_MEMORY;
  }
  if (format == RegisterClipboardFormat("Native") && object->type == OT_EMBEDDED) {
    const std::vector<BYTE>& native = object->rendering.native;
    // A movable block of zero bytes would be created discarded, with no memory to lock, so empty
    // native data gets a one-byte block. The block size therefore cannot show that the data is
    // empty; PltOleNativeData gives the true length.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, native.empty() ? 1 : native.size());
    if (block == 0) return OLE_ERROR_MEMORY;
    if (!native.empty()) std::memcpy(platform::LockedBlock<>(block).get(), native.data(), native.size());
    *data = block;
    return OLE_OK;
  }
  return OLE_ERROR_FORMAT;
}

PLT_API OLESTATUS OleSetData(LPOLEOBJECT object, OLECLIPFORMAT format, HANDLE data) {
  if (OLESTATUS status = usable(object); status != OLE_OK) return status;
  if (format != RegisterClipboardFormat("ObjectLink") || object->type != OT_LINK) return OLE_ERROR_FORMAT;
  std::string className, document, item;
  // The strings are parsed into locals first, so a malformed block leaves the object's link as it
  // was.
  if (!readLinkData(data, &className, &document, &item)) return OLE_ERROR_FORMAT;
  object->className = className;
  object->document = document;
  object->item = item;
  return ole::completeLater(object, OLE_SETDATA, OLE_OK);
}

// Copies as much as fits but returns the full length: 10 bytes of native data with a size of 4
// copies 4 and returns 10. A null buffer or a zero size just measures, so a caller can ask first
// and allocate afterwards.
PLT_API DWORD PltOleNativeData(LPOLEOBJECT object, void* buffer, DWORD size) {
  if (!ole::isObject(object)) return 0;
  const std::vector<BYTE>& native = object->rendering.native;
  if (buffer != nullptr && size != 0) std::memcpy(buffer, native.data(), std::min<size_t>(size, native.size()));
  return static_cast<DWORD>(native.size());
}
