// Fuzz target: a report description and, after the first NUL of the input, result rows, laid out
// as a job and its first pages drawn into a memory device context.
#include <cstdint>
#include <cstring>
#include <string>

#include "report_job.h"
#include "win16.h"

using namespace pltutil;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* bytes = reinterpret_cast<const char*>(data);
  size_t split = size ? strnlen(bytes, size) : 0;
  std::string description(bytes, split), result = split < size ? std::string(bytes + split + 1, size - split - 1) : "";
  Job job;
  takeTexts(description, result, &job);
  askForData(&job);
  HDC dc = CreateCompatibleDC(0);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 200, 260);
  HGDIOBJ old = SelectObject(dc, bitmap);
  for (int page = 1; page <= job.pages && page <= 3; ++page) drawPage(dc, job, page, 0.25, page == 2 ? "Caption" : nullptr);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return 0;
}
