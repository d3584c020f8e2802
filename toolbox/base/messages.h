// The library's own helpers beside the exports of pltdll/messages.h.
#pragma once

#include "pltdll/messages.h"

namespace pltdll {

// One entry of a message resource, as found in its bytes.
struct MessageEntry {
  WORD type = 0;
  WORD flags = 0;
  const uint8_t* text = nullptr;  // not terminated
  size_t textLength = 0;
  const uint8_t* caption = nullptr;  // 60 characters
};

// Finds `number` among the entries of a resource's bytes; false when it is not there or when the
// entry's text or caption lies outside the bytes.
bool findMessageEntry(const uint8_t* data, size_t size, WORD number, MessageEntry& entry);

// The "Debug" box of the library's internal failures.
SHORT showDebugBox(LPCSTR text);

}  // namespace pltdll
