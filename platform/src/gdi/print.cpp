// Printer DCs: 300-dpi pages of the printer's paper and orientation written into one PDF file per
// job.
#include <cairo-pdf.h>

#include <cstdlib>
#include <cstring>

#include "gdi/printer_settings.h"
#include "kernel.h"
#include "metafile_internal.h"

namespace gdi {

// Runs print jobs on printer DCs, turning each document into a PDF through cairo. createPrinterDC
// sets the page metrics and attaches a PrintJob; StartDoc and the STARTDOC escape then both reach
// beginJob, which opens the file. While a document is open, drawing code gets the cairo context
// from printerContext, newFrame ends pages, and finishJob closes or discards the file. Both the
// escapes and the newer calls share these helpers and the job's state, so a program may mix them.
// One DC can print several documents in turn, but not two at once.
constexpr int kPrinterDpi = 300;

// A document is open exactly while pdf and cr are set. The printer, page size, output override and
// abort procedure outlast a document and apply to the next one on the same DC.
struct PrintJob {
  std::string printer;
  double pageWidthPt = 0, pageHeightPt = 0;  // the PDF's pages
  std::string outputOverride;
  std::string file;      // the PDF being written
  std::string lastFile;  // the PDF of the last job that ended
  cairo_surface_t* pdf = nullptr;
  cairo_t* cr = nullptr;
  bool pageDirty = false;
  int bandCalls = 0;
  ABORTPROC abort = nullptr;
  ~PrintJob() {
    // The context holds a reference to the surface, so it goes first and the surface's last
    // reference is dropped here.
    if (cr) cairo_destroy(cr);
    if (pdf) cairo_surface_destroy(pdf);
  }
};

// Defined here, where both owned parts of a DC are complete types.
DcObject::DcObject(DcType t)
    : Object(t == DcType::Memory ? Kind::MemDc : t == DcType::Metafile ? Kind::MetaDc : Kind::Dc), type(t) {}
DcObject::~DcObject() = default;

// Null outside a document and for information DCs. The raster code then falls back to dcSurface,
// which has no surface for them either, so nothing is drawn. Asking for the context marks the page
// as used, which finishJob relies on.
cairo_t* printerContext(DcObject& dc) {
  if (dc.type != DcType::Printer || !dc.job || !dc.job->cr) return nullptr;
  dc.job->pageDirty = true;
  return dc.job->cr;
}

void applyPrinterClip(DcObject& dc, cairo_t* cr) {
  // A path left over from earlier drawing would otherwise become part of the clip. Cairo clips
  // only ever narrow, so callers wrap this in cairo_save and cairo_restore. An empty region clips
  // everything away.
  cairo_new_path(cr);
  for (const IRect& r : deviceClip(dc).rects) cairo_rectangle(cr, r.left, r.top, r.width(), r.height());
  cairo_clip(cr);
  cairo_new_path(cr);
}

// Dropping a job with a document open does not go through finishJob: the surface is released and
// the file stays on disk.
void destroyPrintJob(DcObject& dc) { dc.job.reset(); }

namespace {

std::string safeName(const char* name) {
  std::string out;
  for (const char* p = name; p && *p; ++p) {
    // isalnum is undefined for negative values, so the character is made unsigned first. "Report:
    // Q1 " becomes "Report_ Q1", and a slash also turns into an underscore, which keeps the result
    // a single file name.
    unsigned char c = static_cast<unsigned char>(*p);
    out += (std::isalnum(c) || c == ' ' || c == '-' || c == '_') ? static_cast<char>(c) : '_';
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out.empty() ? "document" : out;
}

std::string toHost(const char* path) {
  // A path that starts with a slash already belongs to the host. One that cannot be converted is
  // used as it stands.
  if (path[0] == '/') return path;
  char host[1024];
  return DosToHostPath(path, host, sizeof(host)) == 0 ? std::string(host) : std::string(path);
}

std::string jobPath(const PrintJob& job, const char* docName, const char* output) {
  // The first one present wins: the document's own output name, the port file given to
  // createPrinterDC, the PELTRA_PRINT_DIR directory, then the Windows directory. In the last two
  // cases the name comes from the document, so printing the same title again writes over the
  // earlier PDF.
  if (output && *output) return toHost(output);
  if (!job.outputOverride.empty()) return toHost(job.outputOverride.c_str());
  std::string dir;
  if (const char* env = std::getenv("PELTRA_PRINT_DIR"); env && *env) {
    dir = env;
  } else {
    char win[260] = {};
    GetWindowsDirectory(win, sizeof(win));
    dir = toHost(win);
  }
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir + safeName(docName) + ".pdf";
}

PrintJob* jobOf(HDC hdc) {
  DcObject* dc = findDc(hdc);
  return dc && dc->type == DcType::Printer ? dc->job.get() : nullptr;
}

int beginJob(HDC hdc, const char* name, const char* output) {
  PrintJob* job = jobOf(hdc);
  if (!job || job->pdf) return SP_ERROR;
  job->file = jobPath(*job, name, output);
  job->pdf = cairo_pdf_surface_create(job->file.c_str(), job->pageWidthPt, job->pageHeightPt);
  // Cairo returns an error surface rather than null, so failure shows in the status. Resetting pdf
  // lets the program try StartDoc again.
  if (cairo_surface_status(job->pdf) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(job->pdf);
    job->pdf = nullptr;
    return SP_OUTOFDISK;
  }
  cairo_pdf_surface_set_metadata(job->pdf, CAIRO_PDF_METADATA_TITLE, name && *name ? name : "document");
  job->cr = cairo_create(job->pdf);
  // Callers draw in 300-dpi pixels while a PDF is measured in points, hence a scale of 0.24: 2550
  // pixels become 612 points. The scale survives cairo_show_page, so it is set once per document.
  cairo_scale(job->cr, 72.0 / kPrinterDpi, 72.0 / kPrinterDpi);
  job->pageDirty = false;
  job->bandCalls = 0;
  return 1;
}

int newFrame(HDC hdc) {
  PrintJob* job = jobOf(hdc);
  if (!job || !job->cr) return SP_ERROR;
  // The program's abort procedure is asked once per page end. A zero answer closes the document
  // and deletes the unfinished file.
  if (job->abort && !job->abort(hdc, 0)) {
    cairo_destroy(job->cr);
    cairo_surface_destroy(job->pdf);
    job->cr = nullptr;
    job->pdf = nullptr;
    std::remove(job->file.c_str());
    return SP_APPABORT;
  }
  // The page goes out even when nothing was drawn on it, so blank pages are kept.
  cairo_show_page(job->cr);
  job->pageDirty = false;
  job->bandCalls = 0;
  return 1;
}

int finishJob(HDC hdc, bool abort) {
  PrintJob* job = jobOf(hdc);
  if (!job || !job->cr) return SP_ERROR;
  // Output drawn since the last page end would be lost without this. A clean page is skipped, so a
  // program that ended its last page properly gets no extra blank one.
  if (!abort && job->pageDirty) cairo_show_page(job->cr);
  cairo_destroy(job->cr);
  job->cr = nullptr;
  // Finishing writes the rest of the file, so the status has to be read after it and before the
  // surface is destroyed.
  cairo_surface_finish(job->pdf);
  bool ok = cairo_surface_status(job->pdf) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(job->pdf);
  job->pdf = nullptr;
  if (abort) {
    std::remove(job->file.c_str());
    return 1;
  }
  job->lastFile = job->file;
  return ok ? 1 : SP_OUTOFDISK;
}

}  // namespace
}  // namespace gdi

using namespace gdi;

// Every driver name prints through the PDF printer; the device names the printer whose settings
// apply, then the fields that `init` marks.
HDC createPrinterDC(LPCSTR device, LPCSTR output, const DEVMODE* init, bool infoOnly) {
  char line[256] = {};
  GetProfileString("windows", "device", "PDF Printer,PDF,FILE:", line, sizeof(line));
  // The WIN.INI entry reads "printer,driver,port", and the text before the first comma is the
  // name: the built-in default gives "PDF Printer".
  std::string printer = device && *device ? device : std::string(line).substr(0, std::string(line).find(','));
  if (printer.empty()) return 0;
  PrinterSettings settings = readPrinterSettings(printer, nullptr);
  // Merged after the stored settings are read, so the fields marked in the caller's block win for
  // this DC alone.
  if (init) mergeDevMode(settings, *init);
  PageSize page = pageOf(settings, kPrinterDpi);
  auto dc = std::make_unique<DcObject>(infoOnly ? DcType::Info : DcType::Printer);
  dc->logPixelsX = dc->logPixelsY = kPrinterDpi;
  dc->horzRes = page.width;
  dc->vertRes = page.height;
  // An information DC has the same metrics but no job, so it cannot start a document. For the
  // port, "FILE:" has its first colon at the end and is ignored, while "C:\OUT.PDF" has it second
  // and becomes the override.
  if (!infoOnly) {
    dc->job = std::make_unique<PrintJob>();
    dc->job->printer = printer;
    dc->job->pageWidthPt = page.widthPt;
    dc->job->pageHeightPt = page.heightPt;
    // A port naming a file (not "FILE:", "LPTn:", "COMn:") is where the jobs go.
    if (output && *output && std::strchr(output, ':') != output + std::strlen(output) - 1)
      dc->job->outputOverride = output;
  }
  return newDc(std::move(dc));
}

PLT_API int Escape(HDC hdc, int escape, int inSize, LPCSTR inData, void* outData) {
  DcObject* dc = findDc(hdc);
  if (!dc) return SP_ERROR;
  PrintJob* job = jobOf(hdc);
  switch (escape) {
    case QUERYESCSUPPORT: {
      if (!inData || inSize < 2) return 0;
      // The escape number is read as two bytes, low byte first, whatever the host's byte order or
      // the data's alignment: 0x0A 0x00 is 10.
      int which = static_cast<int16_t>(static_cast<uint8_t>(inData[0]) | (static_cast<uint8_t>(inData[1]) << 8));
      switch (which) {
        case NEWFRAME: case ABORTDOC: case NEXTBAND: case SETABORTPROC: case STARTDOC: case ENDDOC:
        case GETPHYSPAGESIZE: case GETPRINTINGOFFSET: case GETSCALINGFACTOR: case QUERYESCSUPPORT:
        case SETCOPYCOUNT: case FLUSHOUTPUT: case DRAFTMODE:
          return 1;
        default:
          return 0;
      }
    }
    case GETPHYSPAGESIZE:
    case GETPRINTINGOFFSET:
    case GETSCALINGFACTOR: {
      if (!outData || (dc->type != DcType::Printer && dc->type != DcType::Info)) return SP_ERROR;
      // Offset and scaling stay 0, 0: the DC covers the whole sheet, and scaling is an exponent of
      // two, so 0 means a factor of 1.
      POINT p{0, 0};
      if (escape == GETPHYSPAGESIZE) p = POINT{static_cast<int16_t>(dc->horzRes), static_cast<int16_t>(dc->vertRes)};
      std::memcpy(outData, &p, sizeof(p));
      return 1;
    }
    case SETCOPYCOUNT:
      // Whatever number was requested, one copy is reported as the count in effect.
      if (outData) *static_cast<int16_t*>(outData) = 1;
      return job ? 1 : SP_ERROR;
    case FLUSHOUTPUT:
    case DRAFTMODE:
      return job ? 1 : SP_ERROR;
    case SETABORTPROC:
      if (!job) return SP_ERROR;
      // For this escape the data pointer is the procedure itself, not the address of a variable
      // holding it.
      job->abort = reinterpret_cast<ABORTPROC>(const_cast<char*>(inData));
      return 1;
    case STARTDOC: {
      // A positive size bounds the title, which then needs no terminator; otherwise it is read up
      // to its zero.
      std::string name = inData ? std::string(inData, inSize > 0 ? strnlen(inData, inSize) : std::strlen(inData)) : "";
      return beginJob(hdc, name.c_str(), nullptr);
    }
    case NEWFRAME:
      return newFrame(hdc);
    case NEXTBAND: {
      if (!job || !job->cr || !outData) return SP_ERROR;
      RECT band{0, 0, 0, 0};
      // Each page is one band. The first call returns the full page, the second ends it through
      // newFrame and returns an empty rectangle, and newFrame's reset of bandCalls makes the third
      // call start the next page.
      if (job->bandCalls++ == 0) {
        band = RECT{0, 0, static_cast<int16_t>(dc->horzRes), static_cast<int16_t>(dc->vertRes)};
      } else {
        int r = newFrame(hdc);
        if (r < 0) return r;
      }
      std::memcpy(outData, &band, sizeof(band));
      return 1;
    }
    case ENDDOC:
      return finishJob(hdc, false);
    case ABORTDOC:
      return finishJob(hdc, true);
    default:
      return 0;
  }
}

PLT_API int StartDoc(HDC hdc, const DOCINFO* info) {
  int r = beginJob(hdc, info ? info->lpszDocName : nullptr, info ? info->lpszOutput : nullptr);
  return r > 0 ? 1 : r;
}

PLT_API int EndDoc(HDC hdc) { return finishJob(hdc, false); }
// Nothing has to be prepared for a page; the call only confirms that a document is open.
PLT_API int StartPage(HDC hdc) { return jobOf(hdc) && jobOf(hdc)->cr ? 1 : SP_ERROR; }
PLT_API int EndPage(HDC hdc) { return newFrame(hdc); }
PLT_API int AbortDoc(HDC hdc) { return finishJob(hdc, true); }

PLT_API int SetAbortProc(HDC hdc, ABORTPROC proc) {
  PrintJob* job = jobOf(hdc);
  if (!job) return SP_ERROR;
  job->abort = proc;
  return 1;
}

PLT_API int PltGetPrintFile(HDC hdc, LPSTR path, int size) {
  PrintJob* job = jobOf(hdc);
  if (!job || job->lastFile.empty() || !path || size <= 0) return 0;
  // A path longer than the buffer is cut to size - 1 characters and still terminated; the return
  // value is the length copied. It is 0 until a document has ended without being aborted.
  size_t n = std::min<size_t>(job->lastFile.size(), static_cast<size_t>(size - 1));
  std::memcpy(path, job->lastFile.data(), n);
  path[n] = 0;
  return static_cast<int>(n);
}
