// PLTOLE's document file (.ZLE) as pure functions: a 20-byte header (1, 0, the main window's
// rectangle, four reserved bytes, the object count) and per object a 54-byte record (the
// control's rectangle, its id, its name in 40 bytes, the size of its data) followed by the data.
// Little-endian throughout; the writer always writes one object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "wintypes.h"

namespace pltole {

constexpr size_t kHeaderSize = 20;
constexpr size_t kRecordSize = 54;
constexpr size_t kNameWidth = 40;

struct DocumentObject {
  RECT rect{};       // in the parent's client coordinates
  WORD id = 0;       // the control id
  std::string name;  // at most 39 characters
  std::vector<BYTE> data;
};

struct Document {
  RECT window{};  // the main window on the screen when saved
  std::vector<DocumentObject> objects;
};

// The header and the object record of a file of one object whose data of `dataSize` bytes
// follows; its name is the control id in decimal.
std::vector<BYTE> writeHeaderAndRecord(const RECT& window, const RECT& rect, WORD id, DWORD dataSize);
// The file of one object.
std::vector<BYTE> writeDocument(const RECT& window, const RECT& rect, WORD id, const std::vector<BYTE>& data);

// Reads a whole file. Every count and size is checked against the bytes there are: a record or
// data that runs past the end, a name without its NUL, or fewer objects than counted fail the
// read (false); the objects read before the failure are kept in `document`.
bool readDocument(const BYTE* bytes, size_t size, Document* document);

}  // namespace pltole
