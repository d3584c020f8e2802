// The OLE client's objects, documents and server sessions (see ole.h).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ole.h"

namespace ole {

// What a server answered, or what a stream or the clipboard gave: native data and the picture.
struct Rendering {
  std::vector<BYTE> native;
  std::vector<BYTE> metafile;  // Windows metafile bytes; empty: no picture
  LONG width = 0;              // MM_HIMETRIC
  LONG height = 0;
};

struct ServerSession;
void dropSession(ServerSession* session);
// A session ends (its server told to end, its files removed) when its owner lets it go.
struct SessionEnd {
  void operator()(ServerSession* session) const { dropSession(session); }
};
using SessionPtr = std::unique_ptr<ServerSession, SessionEnd>;

// One running operation: the method, the server started for it (none for operations completed on
// the next look at the queue) and what becomes of the object when it is answered.
struct PendingOperation {
  OLE_RELEASE_METHOD method = OLE_NONE;
  SessionPtr session;
  bool opensServer = false;  // the object stays open while the server runs on
  OLESTATUS result = OLE_OK;  // for operations without server
};

}  // namespace ole

struct OLEOBJECT {
  LHCLIENTDOC doc = 0;
  LPOLECLIENT client = nullptr;
  LONG type = OT_EMBEDDED;
  std::string className;
  std::string name;
  std::string document;  // a link's document
  std::string item;      // a link's item
  OLEOPT_UPDATE update = oleupdate_always;
  ole::Rendering rendering;
  bool deleted = false;  // waiting for its last release before it is freed
  bool open = false;     // a server runs for it
  ole::SessionPtr openSession;
  std::unique_ptr<ole::PendingOperation> pending;
  OLE_RELEASE_METHOD lastMethod = OLE_NONE;
  OLESTATUS lastError = OLE_OK;
};

namespace ole {

// Object table: every object made and not yet freed.
LPOLEOBJECT newObject(LHCLIENTDOC doc, LPOLECLIENT client, LPCSTR name);
bool isObject(LPOLEOBJECT object);
// The object as a caller may use it: OLE_OK, OLE_ERROR_OBJECT (unknown or deleted) or OLE_BUSY.
OLESTATUS usable(LPOLEOBJECT object);
void freeObject(LPOLEOBJECT object);
bool isDocument(LHCLIENTDOC doc);

// Starts the object's server with the verb ("new", "edit", "file", "editfile"); the request
// carries the object's class, document, item and native data. OLE_WAIT_FOR_RELEASE once
// started, OLE_ERROR_CLASS without a registered server, OLE_ERROR_LAUNCH when it cannot start.
OLESTATUS startServer(LPOLEOBJECT object, const char* verb, OLE_RELEASE_METHOD method, bool opensServer);
// An operation completed on the next look at the queue with the given result.
OLESTATUS completeLater(LPOLEOBJECT object, OLE_RELEASE_METHOD method, OLESTATUS result);
// Asks an open server to end (its OLE_CLOSED follows from the queue).
void closeServer(LPOLEOBJECT object);

// Reads an answer file's bytes; false when malformed (every size checked against the bytes).
bool parseAnswer(const std::vector<BYTE>& bytes, Rendering* rendering);

// Whether a picture's extents (MM_HIMETRIC) may be taken: neither beyond 32767, the largest that
// the 16-bit bounds of OleQueryBounds hold.
constexpr DWORD kLargestExtent = 32767;
inline bool extentsFit(DWORD width, DWORD height) { return width <= kLargestExtent && height <= kLargestExtent; }

// Little-endian fields.
void putDword(std::vector<BYTE>& out, DWORD value);
DWORD getDword(const BYTE* p);

}  // namespace ole
