// OLECLI: the OLE 1.0 client calls of the layer, for the system's OLE control.
//
// An object lives in a client document (OleRegisterClientDoc). Its class names a server program
// in the registration database (kernel/registry.h): "CLASS\protocol\StdFileEditing\server" holds
// a program name that WinExec starts (see kernel/module.h). The layer speaks to it through two
// files in the temporary directory, named on its command line by their host paths (the server is
// another process, which knows none of this one's drive letters):
//     SERVER.EXE <verb> <request file> <answer file>
// verb "new" (make a new object and stay open for editing), "edit" (edit the native data of the
// request, stay open), "file" (read the document named in the request, answer and end) or
// "editfile" (open that document for editing, stay open, save it back on close). The request is
// the class, the document (as a host path) and the item (each NUL-terminated) followed by the
// native data. The server answers by writing the answer file (first as the answer's name with
// ".part" appended, then renamed, so that no half of it is read; the layer removes both): the native data
// and the picture (see below); a server that stays open writes a new answer whenever its object
// changes and ends when a file named as the answer with ".end" appended appears.
//     answer: DWORD native size, native bytes, LONG width, LONG height (MM_HIMETRIC),
//             DWORD metafile size, metafile bytes (the Windows metafile record format)
//
// Like a real server the calls that need one answer asynchronously: they return
// OLE_WAIT_FOR_RELEASE at once, and the client's callback gets OLE_RELEASE later, from inside the
// layer's message loop (GetMessage, PeekMessage, WaitMessage), once the server has answered or
// ended. OleQueryReleaseStatus answers OLE_BUSY meanwhile, and every other call on the object
// then answers OLE_BUSY too. Calls that need no server (deleting, releasing, cloning a closed
// object, loading) complete synchronously with OLE_OK.
//
// What it does not do: no DDE conversation with servers (the files above take its place), no
// servers of other systems, no in-place or verb menus, no rendering formats other than the
// drawing (olerender_draw), no "Static" objects from bitmaps (a static object keeps a metafile).
#pragma once

#include "wintypes.h"

typedef int OLESTATUS;
#define OLE_OK 0
#define OLE_WAIT_FOR_RELEASE 1
#define OLE_BUSY 2
#define OLE_ERROR_MEMORY 4
#define OLE_ERROR_STREAM 5
#define OLE_ERROR_STATIC 6
#define OLE_ERROR_BLANK 7
#define OLE_ERROR_DRAW 8
#define OLE_ERROR_CLIPBOARD 11
#define OLE_ERROR_FORMAT 12
#define OLE_ERROR_OBJECT 13
#define OLE_ERROR_OPTION 14
#define OLE_ERROR_PROTOCOL 15
#define OLE_ERROR_ADDRESS 16
#define OLE_ERROR_HANDLE 18
#define OLE_ERROR_GENERIC 19
#define OLE_ERROR_CLASS 20
#define OLE_ERROR_NOT_LINK 24
#define OLE_ERROR_NOT_EMPTY 25
#define OLE_ERROR_NAME 29
#define OLE_ERROR_OPEN 33
#define OLE_ERROR_NOT_OPEN 34
#define OLE_ERROR_LAUNCH 35
#define OLE_ERROR_COMM 36
#define OLE_WARN_DELETE_DATA 1000

typedef int OLE_NOTIFICATION;
#define OLE_CHANGED 0
#define OLE_SAVED 1
#define OLE_CLOSED 2
#define OLE_RENAMED 3
#define OLE_QUERY_PAINT 4
#define OLE_RELEASE 5
#define OLE_QUERY_RETRY 6

typedef int OLE_RELEASE_METHOD;
#define OLE_NONE 0
#define OLE_DELETE 1
#define OLE_LNKPASTE 2
#define OLE_EMBPASTE 3
#define OLE_SHOW 4
#define OLE_RUN 5
#define OLE_ACTIVATE 6
#define OLE_UPDATE 7
#define OLE_CLOSE 8
#define OLE_RECONNECT 9
#define OLE_SETUPDATEOPTIONS 10
#define OLE_LOADFROMSTREAM 12
#define OLE_SETDATA 13
#define OLE_OTHER 15
#define OLE_CREATE 16
#define OLE_CREATELINKFROMFILE 18
#define OLE_COPYFROMLNK 19
#define OLE_CREATEFROMFILE 20

#define OT_LINK 1L
#define OT_EMBEDDED 2L
#define OT_STATIC 3L

typedef int OLEOPT_RENDER;
#define olerender_none 0
#define olerender_draw 1
#define olerender_format 2

typedef int OLEOPT_UPDATE;
#define oleupdate_always 0
#define oleupdate_onsave 1
#define oleupdate_oncall 2

typedef UINT OLECLIPFORMAT;
typedef LONG LHCLIENTDOC;
typedef LHCLIENTDOC* LPLHCLIENTDOC;

typedef struct OLEOBJECT* LPOLEOBJECT;  // the layer's object; callers only pass it back
typedef LPOLEOBJECT* LPLPOLEOBJECT;

struct OLECLIENT;
typedef struct OLECLIENT* LPOLECLIENT;
typedef struct {
  int(CALLBACK* CallBack)(LPOLECLIENT client, OLE_NOTIFICATION notification, LPOLEOBJECT object);
} OLECLIENTVTBL;
typedef OLECLIENTVTBL* LPOLECLIENTVTBL;
// A client structure begins with its method table; the caller may place its own fields after it.
struct OLECLIENT {
  LPOLECLIENTVTBL lpvtbl;
};

struct OLESTREAM;
typedef struct OLESTREAM* LPOLESTREAM;
typedef struct {
  DWORD(CALLBACK* Get)(LPOLESTREAM stream, void* buffer, DWORD count);  // the count when all moved
  DWORD(CALLBACK* Put)(LPOLESTREAM stream, const void* buffer, DWORD count);
} OLESTREAMVTBL;
typedef OLESTREAMVTBL* LPOLESTREAMVTBL;
struct OLESTREAM {
  LPOLESTREAMVTBL lpstbl;
};

// Client documents. Registering gives a handle that every object of the document names.
PLT_API OLESTATUS OleRegisterClientDoc(LPCSTR className, LPCSTR docName, LONG reserved, LPLHCLIENTDOC doc);
// Revoking forgets the document; objects it still holds stay valid until they are deleted.
PLT_API OLESTATUS OleRevokeClientDoc(LHCLIENTDOC doc);
PLT_API OLESTATUS OleRenameClientDoc(LHCLIENTDOC doc, LPCSTR newName);
PLT_API OLESTATUS OleSavedClientDoc(LHCLIENTDOC doc);
PLT_API OLESTATUS OleRevertClientDoc(LHCLIENTDOC doc);

// Creation. Each new object goes to *object at once, also when the answer is still to come.
// OLE_ERROR_CLASS when the class has no registered server, OLE_ERROR_LAUNCH when it cannot start
// (also when the temporary directory's path holds a blank: the server's command line cannot name it).
PLT_API OLESTATUS OleCreate(LPCSTR protocol, LPOLECLIENT client, LPCSTR className, LHCLIENTDOC doc, LPCSTR name,
                            LPLPOLEOBJECT object, OLEOPT_RENDER render, OLECLIPFORMAT format);
PLT_API OLESTATUS OleCreateFromFile(LPCSTR protocol, LPOLECLIENT client, LPCSTR className, LPCSTR file,
                                    LHCLIENTDOC doc, LPCSTR name, LPLPOLEOBJECT object, OLEOPT_RENDER render,
                                    OLECLIPFORMAT format);
PLT_API OLESTATUS OleCreateLinkFromFile(LPCSTR protocol, LPOLECLIENT client, LPCSTR className, LPCSTR file,
                                        LPCSTR item, LHCLIENTDOC doc, LPCSTR name, LPLPOLEOBJECT object,
                                        OLEOPT_RENDER render, OLECLIPFORMAT format);
// From the clipboard (open by the caller): "Native" and "OwnerLink" make an embedded object,
// "ObjectLink" a link; protocol "Static" takes CF_METAFILEPICT as a static picture.
// OLE_ERROR_CLIPBOARD when the formats are missing.
PLT_API OLESTATUS OleCreateFromClip(LPCSTR protocol, LPOLECLIENT client, LHCLIENTDOC doc, LPCSTR name,
                                    LPLPOLEOBJECT object, OLEOPT_RENDER render, OLECLIPFORMAT format);
PLT_API OLESTATUS OleCreateLinkFromClip(LPCSTR protocol, LPOLECLIENT client, LHCLIENTDOC doc, LPCSTR name,
                                        LPLPOLEOBJECT object, OLEOPT_RENDER render, OLECLIPFORMAT format);
PLT_API OLESTATUS OleClone(LPOLEOBJECT object, LPOLECLIENT client, LHCLIENTDOC doc, LPCSTR name,
                           LPLPOLEOBJECT clone);
// Turns a link or embedded object into a static copy of its picture (protocol "Static").
PLT_API OLESTATUS OleObjectConvert(LPOLEOBJECT object, LPCSTR protocol, LPOLECLIENT client, LHCLIENTDOC doc,
                                   LPCSTR name, LPLPOLEOBJECT converted);

// Streams: the object in the OLE 1.0 stream layout (version 0x0501, format id, class, topic, item,
// native data or link options, then a METAFILEPICT presentation). Loading checks every length
// against what the stream delivers and refuses sizes beyond 16 MB (OLE_ERROR_STREAM).
PLT_API OLESTATUS OleLoadFromStream(LPOLESTREAM stream, LPCSTR protocol, LPOLECLIENT client, LHCLIENTDOC doc,
                                    LPCSTR name, LPLPOLEOBJECT object);
PLT_API OLESTATUS OleSaveToStream(LPOLEOBJECT object, LPOLESTREAM stream);
PLT_API OLESTATUS OleQuerySize(LPOLEOBJECT object, DWORD* size);

// Ending an object: both free it; OleDelete also closes its open server.
PLT_API OLESTATUS OleRelease(LPOLEOBJECT object);
PLT_API OLESTATUS OleDelete(LPOLEOBJECT object);

// Drawing: the picture played into `bounds` (logical units of hdc), stretched to fill it.
PLT_API OLESTATUS OleDraw(LPOLEOBJECT object, HDC hdc, const RECT* bounds, const RECT* window, HDC format);
// The picture's size in MM_HIMETRIC: (0, 0, width, -height). OLE_ERROR_BLANK without a picture.
PLT_API OLESTATUS OleQueryBounds(LPOLEOBJECT object, RECT* bounds);

// Servers. OleActivate opens the object in its server ("edit", or "editfile" for a link);
// OLE_CLOSED comes when the server ends, after OLE_CHANGED for each change it answered.
PLT_API OLESTATUS OleActivate(LPOLEOBJECT object, UINT verb, BOOL show, BOOL takeFocus, HWND window,
                              const RECT* bounds);
PLT_API OLESTATUS OleUpdate(LPOLEOBJECT object);
PLT_API OLESTATUS OleReconnect(LPOLEOBJECT object);
PLT_API OLESTATUS OleQueryOpen(LPOLEOBJECT object);  // OLE_OK when open, else OLE_ERROR_NOT_OPEN
PLT_API OLESTATUS OleClose(LPOLEOBJECT object);

// Asynchronous operations.
PLT_API OLESTATUS OleQueryReleaseStatus(LPOLEOBJECT object);  // OLE_BUSY while one runs, else OLE_OK
PLT_API OLESTATUS OleQueryReleaseError(LPOLEOBJECT object);   // the status of the last one
PLT_API OLE_RELEASE_METHOD OleQueryReleaseMethod(LPOLEOBJECT object);

// Names, types and link data.
PLT_API OLESTATUS OleQueryName(LPOLEOBJECT object, LPSTR name, UINT* size);
PLT_API OLESTATUS OleRename(LPOLEOBJECT object, LPCSTR name);
PLT_API OLESTATUS OleQueryType(LPOLEOBJECT object, LONG* type);
PLT_API OLESTATUS OleSetHostNames(LPOLEOBJECT object, LPCSTR client, LPCSTR clientObject);
PLT_API OLESTATUS OleGetLinkUpdateOptions(LPOLEOBJECT object, OLEOPT_UPDATE* option);
PLT_API OLESTATUS OleSetLinkUpdateOptions(LPOLEOBJECT object, OLEOPT_UPDATE option);
// Format "ObjectLink" (or "OwnerLink"): a new global block of class, document and item, each
// NUL-terminated, then one more NUL; the caller frees it. "Native": the native bytes.
PLT_API OLESTATUS OleGetData(LPOLEOBJECT object, OLECLIPFORMAT format, HANDLE* data);
// "ObjectLink" on a link points it to another document (the block stays the caller's).
PLT_API OLESTATUS OleSetData(LPOLEOBJECT object, OLECLIPFORMAT format, HANDLE data);

// Layer helper for tests and tools: the native bytes of an object (0 when none); copies at most
// `size` bytes and answers the whole length.
PLT_API DWORD PltOleNativeData(LPOLEOBJECT object, void* buffer, DWORD size);
// The number of operations still waiting for their server, over all documents.
PLT_API int PltOlePendingOperations();
