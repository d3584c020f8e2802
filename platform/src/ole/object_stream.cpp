// The OLE client's object streams (see ole.h). Layout, little-endian:
//   DWORD 0x0501, DWORD format id (1 link, 2 embedded, 3 static)
//   link and embedded: string class, string topic (the linked document), string item
//   embedded: DWORD native size, native bytes
//   link: string network name (empty), DWORD 0, DWORD update option
//   presentation: DWORD 0x0501, DWORD 5, string "METAFILEPICT", LONG width, LONG -height
//                 (MM_HIMETRIC), DWORD metafile size, metafile bytes
// A string is a DWORD length with its NUL, then the characters and the NUL (length 0: empty).
// A static object has only the presentation after its header.
#include <cstring>

#include "kernel.h"
#include "ole/ole_internal.h"

namespace {

// Turns an OLE object into one flat run of bytes and back. Saving and the size query both build
// the whole stream in memory with streamBytes, so the size reported is the count later handed to
// Put for an unchanged object. Loading goes field by field through StreamReader into a local
// OLEOBJECT, and an object enters the table only after every check has passed. A refused stream
// therefore leaves no object behind and the caller's pointer null.
constexpr DWORD kVersion = 0x0501;
constexpr DWORD kPresentation = 5;
// Bounds the native data and the metafile separately, at 16777216 bytes each.
constexpr DWORD kLargest = 16u << 20;
// The stored length includes the NUL, so the longest text that loads has 1023 characters.
constexpr DWORD kLongestText = 1024;

// "AB" is written as 03 00 00 00 41 42 00. An empty text is four zero bytes with no NUL after
// them, which text() relies on.
void putText(std::vector<BYTE>& out, const std::string& text) {
  if (text.empty()) {
    ole::putDword(out, 0);
    return;
  }
  ole::putDword(out, static_cast<DWORD>(text.size() + 1));
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0);
}

std::vector<BYTE> streamBytes(LPOLEOBJECT object) {
  std::vector<BYTE> out;
  ole::putDword(out, kVersion);
  ole::putDword(out, static_cast<DWORD>(object->type));
  if (object->type != OT_STATIC) {
    putText(out, object->className);
    putText(out, object->document);
    putText(out, object->item);
    if (object->type == OT_EMBEDDED) {
      ole::putDword(out, static_cast<DWORD>(object->rendering.native.size()));
      out.insert(out.end(), object->rendering.native.begin(), object->rendering.native.end());
    } else {
      // These two fields carry nothing, but the loader reads past both to reach the update option,
      // so they must stay in step with it.
      putText(out, "");
      ole::putDword(out, 0);
      ole::putDword(out, static_cast<DWORD>(object->update));
    }
  }
  ole::putDword(out, kVersion);
  ole::putDword(out, kPresentation);
  putText(out, "METAFILEPICT");
  ole::putDword(out, static_cast<DWORD>(object->rendering.width));
  // A height of 1000 is stored as 0xFFFFFC18.
  ole::putDword(out, static_cast<DWORD>(-object->rendering.height));
  ole::putDword(out, static_cast<DWORD>(object->rendering.metafile.size()));
  out.insert(out.end(), object->rendering.metafile.begin(), object->rendering.metafile.end());
  return out;
}

// Reads through the stream's Get, every length checked before anything is read for it.
struct StreamReader {
  LPOLESTREAM stream;
  bool failed = false;

  // The first failure is final: later reads return false without calling Get again. A short read
  // counts as failure, and a count of 0 succeeds without touching the stream.
  bool bytes(void* buffer, DWORD count) {
    if (failed) return false;
    if (count != 0 && stream->lpstbl->Get(stream, buffer, count) != count) failed = true;
    return !failed;
  }
  // Gives 0 after a failure, so a caller can read several fields in a row and test failed once at
  // the end.
  DWORD dword() {
    BYTE raw[4] = {};
    return bytes(raw, 4) ? ole::getDword(raw) : 0;
  }
  std::vector<BYTE> block(DWORD limit) {
    DWORD size = dword();
    // Must come before the vector is sized, or a damaged length could ask for up to 4 GB.
    if (size > limit) failed = true;
    std::vector<BYTE> out(failed ? 0 : size);
    bytes(out.data(), static_cast<DWORD>(out.size()));
    return out;
  }
  std::string text() {
    std::vector<BYTE> raw = block(kLongestText);
    if (failed || raw.empty()) return "";
    // The last byte has to be the NUL that the length counted; it is checked here and then left
    // out of the string.
    if (raw.back() != 0) failed = true;
    return failed ? "" : std::string(reinterpret_cast<const char*>(raw.data()), raw.size() - 1);
  }
};

}  // namespace

PLT_API OLESTATUS OleQuerySize(LPOLEOBJECT object, DWORD* size) {
  // A deleted object stays in the table until its last release, so isObject alone would still
  // accept it.
  if (!ole::isObject(object) || object->deleted) return OLE_ERROR_OBJECT;
  if (size == nullptr) return OLE_ERROR_ADDRESS;
  *size = static_cast<DWORD>(streamBytes(object).size());
  return OLE_OK;
}

PLT_API OLESTATUS OleSaveToStream(LPOLEOBJECT object, LPOLESTREAM stream) {
  if (!ole::isObject(object) || object->deleted) return OLE_ERROR_OBJECT;
  if (stream == nullptr || stream->lpstbl == nullptr || stream->lpstbl->Put == nullptr) return OLE_ERROR_STREAM;
  std::vector<BYTE> bytes = streamBytes(object);
  DWORD put = stream->lpstbl->Put(stream, bytes.data(), static_cast<DWORD>(bytes.size()));
  return put == bytes.size() ? OLE_OK : OLE_ERROR_STREAM;
}

PLT_API OLESTATUS OleLoadFromStream(LPOLESTREAM stream, LPCSTR protocol, LPOLECLIENT client, LHCLIENTDOC doc,
                                    LPCSTR name, LPLPOLEOBJECT object) {
  if (object == nullptr || client == nullptr || name == nullptr) return OLE_ERROR_ADDRESS;
  *object = nullptr;
  if (stream == nullptr || stream->lpstbl == nullptr || stream->lpstbl->Get == nullptr) return OLE_ERROR_STREAM;
  if (protocol == nullptr) return OLE_ERROR_PROTOCOL;
  if (!ole::isDocument(doc)) return OLE_ERROR_HANDLE;
  StreamReader in{stream};
  OLEOBJECT loaded;
  DWORD version = in.dword();
  loaded.type = static_cast<LONG>(in.dword());
  // The type decides which fields follow, so it is checked before reading on. Values with the top
  // bit set turn negative in the cast and fall to the lower bound.
  if (in.failed || version != kVersion || loaded.type < OT_LINK || loaded.type > OT_STATIC) return OLE_ERROR_STREAM;
  if (loaded.type != OT_STATIC) {
    loaded.className = in.text();
    loaded.document = in.text();
    loaded.item = in.text();
    if (loaded.type == OT_EMBEDDED) {
      loaded.rendering.native = in.block(kLargest);
    } else {
      in.text();
      in.dword();
      // Only a link stores this option, and its range is checked further down. The other types
      // keep the default oleupdate_always, which passes that check.
      loaded.update = static_cast<OLEOPT_UPDATE>(in.dword());
    }
  }
  version = in.dword();
  DWORD kind = in.dword();
  std::string format = in.text();
  const DWORD width = in.dword();
  // Unsigned arithmetic wraps: 0xFFFFFC18 gives 1000, while a stored positive 1000 gives
  // 4294966296, which extentsFit refuses.
  const DWORD height = 0u - in.dword();  // stored negated
  loaded.rendering.metafile = in.block(kLargest);
  if (in.failed || version != kVersion || kind != kPresentation || format != "METAFILEPICT") return OLE_ERROR_STREAM;
  if (loaded.type != OT_STATIC && loaded.className.empty()) return OLE_ERROR_STREAM;
  if (!ole::extentsFit(width, height)) return OLE_ERROR_STREAM;
  loaded.rendering.width = static_cast<LONG>(width);
  loaded.rendering.height = static_cast<LONG>(height);
  if (loaded.update != oleupdate_always && loaded.update != oleupdate_onsave && loaded.update != oleupdate_oncall)
    return OLE_ERROR_STREAM;
  LPOLEOBJECT made = ole::newObject(doc, client, name);
  made->type = loaded.type;
  // A static object has no class in its stream, so it takes the presentation's format name
  // instead.
  made->className = loaded.type == OT_STATIC ? "METAFILEPICT" : loaded.className;
  made->document = loaded.document;
  made->item = loaded.item;
  made->update = loaded.update;
  made->rendering = std::move(loaded.rendering);
  *object = made;
  return OLE_OK;
}
