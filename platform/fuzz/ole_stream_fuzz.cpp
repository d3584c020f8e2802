// Fuzz target for the OLE client's stream reader: the input is an object's stream (as a document
// file carries it), loaded with OleLoadFromStream; a loaded object is measured, drawn into a
// memory picture and saved again, then deleted.
#include <cstdint>
#include <cstring>
#include <vector>

#include "ole.h"
#include "win16.h"

namespace {

struct InputStream {
  OLESTREAM stream;
  const uint8_t* data;
  size_t left;
};

DWORD CALLBACK getBytes(LPOLESTREAM stream, void* buffer, DWORD count) {
  auto* input = reinterpret_cast<InputStream*>(stream);
  if (count > input->left) return 0;
  std::memcpy(buffer, input->data, count);
  input->data += count;
  input->left -= count;
  return count;
}

DWORD CALLBACK putBytes(LPOLESTREAM, const void*, DWORD count) { return count; }

int CALLBACK ignore(LPOLECLIENT, OLE_NOTIFICATION, LPOLEOBJECT) { return 1; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static OLESTREAMVTBL methods = {getBytes, putBytes};
  static OLECLIENTVTBL clientMethods = {ignore};
  static OLECLIENT client = {&clientMethods};
  static LHCLIENTDOC doc = [] {
    LHCLIENTDOC made = 0;
    OleRegisterClientDoc("FUZZ", "fuzz", 0, &made);
    return made;
  }();
  InputStream input{{&methods}, data, size};
  LPOLEOBJECT object = nullptr;
  if (OleLoadFromStream(&input.stream, "StdFileEditing", &client, doc, "fuzz", &object) != OLE_OK) return 0;
  DWORD bytes = 0;
  OleQuerySize(object, &bytes);
  RECT bounds{};
  if (OleQueryBounds(object, &bounds) == OLE_OK) {
    HDC dc = CreateMetaFile(nullptr);
    RECT target{0, 0, 64, 64};
    OleDraw(object, dc, &target, nullptr, 0);
    DeleteMetaFile(CloseMetaFile(dc));
  }
  InputStream output{{&methods}, nullptr, 0};
  OleSaveToStream(object, &output.stream);
  OleDelete(object);
  return 0;
}
