// Fuzz target for PLTOLE's document file reader: any bytes as a .ZLE file, and what it reads
// written back and read again.
#include <cstddef>
#include <cstdint>

#include "document_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pltole::Document document;
  if (!pltole::readDocument(data, size, &document) || document.objects.empty()) return 0;
  const pltole::DocumentObject& first = document.objects.front();
  const std::vector<BYTE> again = pltole::writeDocument(document.window, first.rect, first.id, first.data);
  pltole::Document back;
  if (!pltole::readDocument(again.data(), again.size(), &back) || back.objects.size() != 1) __builtin_trap();
  return 0;
}
