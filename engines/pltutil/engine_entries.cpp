// PLTUTIL's entries, reached by ordinal: one job at a time, shown page by page in a window the
// caller gives or printed through PLREPORT's print API.
#include <algorithm>
#include <cstdio>

#include "kernel/locked_block.h"
#include "model/le_bytes.h"
#include "plreport.h"
#include "report_job.h"
#include "win16.h"

using namespace pltutil;

namespace {

Job job;
HGLOBAL jobBlock = 0;

// Makes the job block of a new job and reads the job's files; false when they cannot be read.
bool openJob(HWND menu, LPCSTR description, LPCSTR result) {
  job = Job{};
  if (jobBlock == 0) jobBlock = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE, kJobBlockSize);
  if (jobBlock == 0 || !readJob(description, result, &job)) return false;
  job.menu = menu;
  job.open = true;
  askForData(&job);
  return true;
}

// Makes `page` the current page in the block's page reference and current page number.
void setCurrent(BYTE* block, int page) {
  job.current = page;
  plt::putU32(block, kJobPageReference, static_cast<uint32_t>(page));
  plt::putU32(block, kJobCurrentPage, static_cast<uint32_t>(page));
}

bool withBlock(HGLOBAL block, void (*use)(BYTE*, int), int page) {
  platform::LockedBlock<BYTE> bytes(block);
  if (!bytes) return false;
  use(bytes.get(), page);
  return true;
}

// A page handle of ours: a small block that holds the page number.
HGLOBAL pageHandle(int page) {
  HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 4);
  if (platform::LockedBlock<BYTE> bytes(handle); bytes) plt::putU32(bytes.get(), 0, static_cast<uint32_t>(page));
  return handle;
}

// Shows `page` in place of the current one: the caller is told that it is ready.
HGLOBAL turnTo(BYTE* block, int page) {
  if (!job.open || page < 1 || page > job.pages) return 0;
  setCurrent(block, page);
  SendMessage(job.menu, kPageReady, 0, 0);
  return pageHandle(page);
}

// Draws a page into the printer DC of the open print job and ejects it.
bool printPage(int page, const char* caption) {
  HDC dc = PLPRINTGETDC();
  if (dc == 0 || page < 1 || page > job.pages) return false;
  SaveDC(dc);
  SetMapMode(dc, MM_TEXT);
  SetWindowOrg(dc, 0, 0);
  drawPage(dc, job, page, GetDeviceCaps(dc, LOGPIXELSY) / 96.0, caption);
  RestoreDC(dc, -1);
  PLSETPRINTPENDING(1);
  return PLPRINTSKIPPAGE() != 0;
}

bool startPrinting(HWND owner, const char* document) { return PLPRINTSTART(owner, document, 0, kUnitTwips, 0) != 0; }

}  // namespace

extern "C" {

PLT_API HGLOBAL PUJOBBLOCK() { return job.open ? jobBlock : 0; }

PLT_API int16_t PUBEFOREJOB(int16_t) { return 1; }

PLT_API int16_t PUSCREENJOBMARK() { return 1; }

PLT_API HGLOBAL PUOPENSCREENJOB(HWND menu, HWND, LPCSTR description, int16_t, int16_t, LPCSTR result) {
  return openJob(menu, description, result) ? jobBlock : 0;
}

PLT_API int16_t PUNEXTPAGE(HGLOBAL block, int16_t, int16_t) {
  if (!job.open || job.current >= job.pages || block != jobBlock) return 0;
  withBlock(block, [](BYTE* bytes, int page) { setCurrent(bytes, page); }, job.current + 1);
  SendMessage(job.menu, kPageReady, 0, 0);
  return 1;
}

PLT_API int16_t PUDRAWPAGE(int16_t scale, LONG pageReference, int16_t, HGLOBAL, HDC dc, HWND window) {
  if (!job.open || dc == 0) return 0;
  RECT client{};
  GetClientRect(window, &client);
  double factor = scale / 100.0;
  if (scale == kScaleFitWindow) {
    factor = std::min(static_cast<double>(client.right) / kPageWidth, static_cast<double>(client.bottom) / kPageHeight);
  } else if (scale == kScaleFitWidth) {
    factor = static_cast<double>(client.right) / kPageWidth;
  }
  if (factor <= 0) return 0;
  RECT page{0, 0, static_cast<int16_t>(kPageWidth * factor), static_cast<int16_t>(kPageHeight * factor)};
  FillRect(dc, &page, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  drawPage(dc, job, static_cast<int>(pageReference), factor, nullptr);
  return 1;
}

PLT_API int16_t PUPRINTREPORT(HWND menu, HWND, LPCSTR description, int16_t, int16_t, LPCSTR result, LPCSTR title,
                              int16_t, int16_t, int16_t, int16_t count, int16_t) {
  if (!openJob(menu, description, result)) return 0;
  int16_t printed = 0;
  if (startPrinting(menu, title)) {
    int last = std::min<int>(job.pages, count > 0 ? count : job.pages);
    for (int page = 1; page <= last; ++page) {
      withBlock(jobBlock, [](BYTE* bytes, int p) { setCurrent(bytes, p); }, page);
      SendMessage(menu, kPageReady, 0, 0);
    }
    PLPRINTEND(menu);
    printed = 1;
  }
  job = Job{};
  return printed;
}

PLT_API int16_t PUPRINTPAGE(int16_t, LONG pageReference, int16_t, LPCSTR caption, HGLOBAL, HWND) {
  return job.open && printPage(static_cast<int>(pageReference), caption) ? 1 : 0;
}

PLT_API int16_t PUPRINTFROMCURRENT(HWND menu, HGLOBAL, LPCSTR caption, int16_t, int16_t count, int16_t) {
  if (!job.open || !startPrinting(menu, caption)) return 0;
  int last = count == 1 ? job.current : job.pages;
  bool all = true;
  for (int page = std::max(job.current, 1); page <= last; ++page) {
    char pageCaption[300];
    std::snprintf(pageCaption, sizeof pageCaption, "%s Page%d", caption != nullptr ? caption : "", page);
    all = printPage(page, pageCaption) && all;
  }
  PLPRINTEND(menu);
  return all ? 1 : 0;
}

PLT_API int16_t PUCLOSEJOB(HGLOBAL) {
  job = Job{};
  return 1;
}

PLT_API HGLOBAL PUPAGEBEFORE(LONG page, BYTE* block, int16_t) {
  return block != nullptr ? turnTo(block, static_cast<int>(page) - 1) : 0;
}

PLT_API HGLOBAL PUFIRSTPAGE(BYTE* block, int16_t) { return block != nullptr ? turnTo(block, 1) : 0; }

PLT_API const PLTORDINAL PLTORDINALS[] = {
    {kPrintPage, "PUPRINTPAGE"},     {kDrawPage, "PUDRAWPAGE"},
    {kOpenScreenJob, "PUOPENSCREENJOB"}, {kCloseJob, "PUCLOSEJOB"},
    {kNextPage, "PUNEXTPAGE"},       {kPrintReport, "PUPRINTREPORT"},
    {kPrintFromCurrent, "PUPRINTFROMCURRENT"}, {kScreenJobMark, "PUSCREENJOBMARK"},
    {kPageBefore, "PUPAGEBEFORE"},   {kJobBlock, "PUJOBBLOCK"},
    {kFirstPage, "PUFIRSTPAGE"},     {kBeforeJob, "PUBEFOREJOB"},
    {0, nullptr}};

}  // extern "C"
