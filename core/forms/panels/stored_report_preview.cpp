// The report engine's callbacks to the stored report's menu form (pages ready, data requests)
// and the preview window "View Report", which shows the current page at a scale, turns pages,
// prints from the preview and ends the run when it closes.
#include <cstdio>
#include <cstring>

#include "forms/panels/stored_reports.h"
#include "kernel/locked_block.h"
#include "plt_script_api.h"
#include "model/le_bytes.h"
#include "model/task_state.h"
#include "plt_sql.h"
#include "win16.h"

namespace plt::forms::reports {
namespace {

using namespace pltutil;

// Answers the report engine while a stored report runs and shows its pages on screen. QRYMENUPROC
// receives the engine's messages on the menu form: a ready page is printed or sent to the preview
// window, and a data request is answered through the request block. SCRNVIEWPROC paints the page
// named by the engine's job block and turns menu commands into engine calls. Both work on the one
// storedReports() state, whose preview, page, scale and pageShown must stay in step with the job
// block. Closing the preview closes the job and ends the run.
constexpr const char* kPreviewClass = "NEWCLASS";
constexpr int kScrollStep = 96, kHorizontalEnd = 1728, kVerticalEnd = 1824;
// Indexed by command minus 2, so the order must follow the menu's: command 5 gives index 3, which
// is 25, and command 7 gives kScaleFitWindow.
constexpr int16_t kScales[] = {100, 75, 50, 25, 10, kScaleFitWindow, kScaleFitWidth};  // commands 2 to 8
constexpr UINT kFirstScaleCommand = 2, kLastScaleCommand = 8;
enum PreviewCommand : UINT { kNext = 9, kExit = 10, kPrintCurrent = 11, kPrintFromCurrent = 12, kFirst = 14, kPrevious = 15 };

// The engine's job block, locked while `use` reads or writes it.
template <typename Use>
void withJobBlock(HGLOBAL block, Use&& use) {
  // When the lock yields no bytes, `use` is skipped, so the job status it would have written stays
  // as it was.
  if (platform::LockedBlock<BYTE> bytes(block); bytes) use(bytes.get());
}

std::string labelText() {
  char label[256] = {};
  _PLGETCURTEXT(storedReports().menu, "LABEL", label);
  return label;
}

HGLOBAL textBlock(HWND form, const char* object) {
  LONG length = _PLOBJGETDATATEXTLEN(form, object);
  // The 10 spare bytes leave room for the terminator, and zeroing makes the block an empty string
  // when the object has no text. The handle passes to the caller.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(std::max<LONG>(length, 0) + 10));
  if (platform::LockedBlock<char> text(block); text && length > 0) _PLOBJGETDATATEXT(form, object, text.get());
  return block;
}

// The next TAB-separated value, cut off the front of the engine's text.
std::string takeValue(char* values) {
  // Consumes the buffer in place: "A\tB" returns "A" and leaves "B", the next call returns "B" and
  // leaves "", and further calls return empty values.
  char* tab = std::strchr(values, '\t');
  std::string value(values, tab != nullptr ? static_cast<size_t>(tab - values) : std::strlen(values));
  if (tab != nullptr) {
    // Source and target overlap, hence memmove; the extra byte carries the terminator along.
    std::memmove(values, tab + 1, std::strlen(tab + 1) + 1);
  } else {
    values[0] = '\0';
  }
  return value;
}

// A stored query named in TEMP's first column, filled with the engine's values and run; the
// answer's handle, 0 when the values are empty, nullopt when no query has that name.
std::optional<HGLOBAL> runStoredQuery(const char* name, char* values) {
  StoredReportState& s = storedReports();
  HWND menu = s.menu;
  int row = 0;
  // Rows count from 1, and 0 means not found; with duplicate names the first row wins.
  for (int r = 1, rows = _PLGETNBROW(menu, "TEMP"); r <= rows && row == 0; ++r) {
    if (objectText(menu, "TEMP", r, 1) == name) row = r;
  }
  if (row == 0) return std::nullopt;
  _PLCLEAR(menu, "SQLREQUEST");
  // atol reduces the id cell to a number before it joins the statement, so a cell without leading
  // digits looks up id 0.
  clearAndQuery(menu, s.connection, "WHERECOND1",
                "select PLTQUERYCONTEXT from PLTQUERY where PLTQUERYID = " +
                    std::to_string(std::atol(objectText(menu, "TEMP", row, 2).c_str())));
  std::vector<std::string> context = objectLines(menu, "WHERECOND1");
  storeTitleInfo(menu, context);
  if (auto statement = contextSection(context, "###[SQL]")) {
    for (const std::string& line : *statement) _PLADDLINE(menu, "SQLREQUEST", line.c_str());
  }
  // This check comes after the title and SQLREQUEST are loaded, so a request with empty values
  // still sets them up. It returns handle 0, which the caller stores as an answer, unlike nullopt.
  if (values == nullptr || values[0] == '\0') return HGLOBAL(0);
  // WHERECOND1 held the query's context until here; now it collects the filled statement line by
  // line.
  _PLCLEAR(menu, "WHERECOND1");
  for (const std::string& line : objectLines(menu, "SQLREQUEST")) {
    std::string filled = fillPlaceholders(line, [&](int n, bool quoted) -> std::optional<std::string> {
      if (n == 0) return std::nullopt;
      // Each call takes the next value from the front, whatever n is, so the values must arrive in
      // the order the placeholders are asked for, across all lines.
      return sqlLiteral(takeValue(values), quoted);
    });
    _PLADDLINE(menu, "WHERECOND1", filled.c_str());
  }
  _PLCLEAR(menu, "TEMP1");
  _PLSQLQUERY(menu, 1, "TEMP1", "WHERECOND1");
  // The answer must be copied into its own block before TEMP1 is cleared.
  HGLOBAL answer = textBlock(menu, "TEMP1");
  _PLCLEAR(menu, "TEMP1");
  _PLCLEAR(menu, "WHERECOND1");
  return answer;
}

void createPreview(HWND menu) {
  StoredReportState& s = storedReports();
  HINSTANCE instance = static_cast<HINSTANCE>(GetWindowWord(menu, GWW_HINSTANCE));
  WNDCLASS wc{};
  // CS_OWNDC matters beyond speed: scroll() and WM_ERASEBKGND change the window origin and clip
  // region of a DC they then release, and only a private DC keeps those settings for the next
  // paint.
  wc.style = CS_VREDRAW | CS_HREDRAW | CS_OWNDC;
  wc.lpfnWndProc = SCRNVIEWPROC;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
  wc.lpszClassName = kPreviewClass;
  WNDCLASS existing{};
  // The class may remain from an earlier preview, so it is registered only when absent. A failure
  // leaves s.preview at 0, which pageReady tests.
  if (!GetClassInfo(instance, kPreviewClass, &existing) && RegisterClass(&wc) == 0) return;
  HMENU previewMenu = LoadMenu(GetModuleHandle("PLT"), "Preview");
  s.preview = CreateWindow(kPreviewClass, "View Report", WS_POPUP | WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL, 158,
                           63, 460, 400, menu, previewMenu, instance, nullptr);
  if (s.preview == 0) return;
  ShowWindow(s.preview, SW_SHOWNORMAL);
  UpdateWindow(s.preview);
}

void checkScale(HWND window, UINT command) {
  HMENU menu = GetMenu(window);
  // The scale items act as a radio group: checking one unchecks the others.
  for (UINT item = kFirstScaleCommand; item <= kLastScaleCommand; ++item) {
    CheckMenuItem(menu, item, MF_BYCOMMAND | (item == command ? MF_CHECKED : MF_UNCHECKED));
  }
}

void pageReady(HGLOBAL block) {
  StoredReportState& s = storedReports();
  ReportEngine& e = s.engine;
  if (s.jobMode == kJobPrinter) {
    // Called before the job block is locked; the lock is held only for the printing itself.
    e.beforeJob(1);
    withJobBlock(block, [&](BYTE* bytes) {
      char caption[300];
      // Label "Sales" on page 3 gives "Sales Page3". A label of at most 255 characters, the fixed
      // text and a 32-bit number fit in the 300 bytes.
      std::snprintf(caption, sizeof caption, "%s Page%ld", labelText().c_str(),
                    static_cast<long>(static_cast<int32_t>(getU32(bytes, kJobCurrentPage))));
      int16_t printed = e.printPage(100, static_cast<LONG>(getU32(bytes, kJobPageReference)), 1, caption,
                                    static_cast<HGLOBAL>(getU16(bytes, kJobPageHandle)), s.menu);
      putU16(bytes, kJobStatus, printed != 0 ? 0 : 1);
    });
    return;
  }
  withJobBlock(block, [&](BYTE* bytes) {
    if (s.preview == 0) {
      // UpdateWindow inside createPreview paints at once; with pageShown off that first paint
      // leaves the page undrawn until the scale is set below.
      s.pageShown = false;
      createPreview(s.menu);
      if (s.preview != 0) {
        // No scale command has run yet, so item 7 is checked by hand; it must match the
        // kScaleFitWindow set next.
        CheckMenuItem(GetMenu(s.preview), 7, MF_BYCOMMAND | MF_CHECKED);
        s.scale = kScaleFitWindow;
        s.pageShown = true;
        InvalidateRect(s.preview, nullptr, TRUE);
      }
    } else {
      InvalidateRect(s.preview, nullptr, TRUE);
      // Forces WM_PAINT now, so the page is drawn before the status is written and control returns
      // to the engine. The paint locks the job block again inside this lock.
      UpdateWindow(s.preview);
    }
    putU16(bytes, kJobStatus, 2);
  });
}

// s.page owns the page fetched by the first and previous commands: the old one is freed here, the
// last one when the preview closes. The job block gets the same handle, since painting reads it
// from there; `bytes` must be the locked job block.
void keepPage(HGLOBAL page, BYTE* bytes) {
  StoredReportState& s = storedReports();
  if (s.page != 0) GlobalFree(s.page);
  s.page = page;
  putU16(bytes, kJobPageHandle, page);
}

void previewCommand(HWND window, UINT command, HGLOBAL block) {
  StoredReportState& s = storedReports();
  ReportEngine& e = s.engine;
  if (command >= kFirstScaleCommand && command <= kLastScaleCommand) {
    s.scale = kScales[command - kFirstScaleCommand];
    InvalidateRect(window, nullptr, TRUE);
    checkScale(window, command);
    return;
  }
  switch (command) {
    case kNext:
      if (e.nextPage(block, 0, 1) == 0) MessageBeep(0);
      break;
    case kExit:
      PostMessage(window, WM_CLOSE, 0, 0);
      // Posted rather than sent, so the window is closed and the run ended only after this command
      // has returned.
      break;
    case kPrintCurrent:
    case kPrintFromCurrent:
      e.printFromCurrent(s.menu, block, labelText().c_str(), 0, command == kPrintCurrent ? 1 : 32000, 1);
      break;
    case kFirst:
      withJobBlock(block, [&](BYTE* bytes) { keepPage(e.firstPage(bytes, 1), bytes); });
      break;
    case kPrevious:
      withJobBlock(block, [&](BYTE* bytes) {
        if (s.page != 0) GlobalFree(s.page);
        // Zeroed because keepPage frees whatever s.page holds; without this the page would be
        // freed twice.
        s.page = 0;
        WORD current = LOWORD(getU32(bytes, kJobCurrentPage));
        // The page number is read as a signed 16-bit value; at zero or below no page is fetched
        // and the block's handle becomes 0.
        keepPage(static_cast<int16_t>(current) > 0 ? e.pageBefore(current, bytes, 1) : HGLOBAL(0), bytes);
      });
      break;
    default:
      break;
  }
}

// Line moves only, by 96 units, within 0 and the end of the range.
void scroll(HWND window, int bar, WPARAM code) {
  if (code != SB_LINEUP && code != SB_LINEDOWN) return;
  HDC dc = GetDC(window);
  // The DC's window origin is itself the scroll position; no other variable holds it.
  DWORD org = GetWindowOrg(dc);
  POINT origin{static_cast<int16_t>(LOWORD(org)), static_cast<int16_t>(HIWORD(org))};
  auto& at = bar == SB_HORZ ? origin.x : origin.y;
  int end = bar == SB_HORZ ? kHorizontalEnd : kVerticalEnd;
  // Both ends are multiples of the step (1728 is 18 steps, 1824 is 19), so moves starting from 0
  // land exactly on the ends and these tests need no clamping.
  if (code == SB_LINEUP && at > 0) at = static_cast<int16_t>(at - kScrollStep);
  if (code == SB_LINEDOWN && at < end) at = static_cast<int16_t>(at + kScrollStep);
  SetWindowOrg(dc, origin.x, origin.y);
  SetScrollPos(window, bar, at, TRUE);
  ReleaseDC(window, dc);
  InvalidateRect(window, nullptr, TRUE);
}

}  // namespace

void answerQueryRequest(HGLOBAL block) {
  platform::LockedBlock<BYTE> locked(block);
  BYTE* bytes = locked.get();
  if (bytes == nullptr) return;
  char* statement = nullptr;
  char* values = nullptr;
  // The request block stores pointers at byte offsets; copying them out avoids relying on
  // alignment.
  std::memcpy(&statement, bytes + kRequestText, sizeof statement);
  std::memcpy(&values, bytes + kRequestValues, sizeof values);
  StoredReportState& s = storedReports();
  // Without a values pointer the text is a complete statement and is run as it stands; with one it
  // is the name of a stored query.
  if (values == nullptr) {
    _PLCLEAR(s.menu, "TEMP1");
    _PLSQLQUERY(s.menu, 1, "TEMP1", statement != nullptr ? statement : "");
    putU16(bytes, kRequestAnswer, textBlock(s.menu, "TEMP1"));
    _PLCLEAR(s.menu, "TEMP1");
  } else if (std::optional<HGLOBAL> answer = runStoredQuery(statement != nullptr ? statement : "", values)) {
    putU16(bytes, kRequestAnswer, *answer);
  } else {
    MessageBox(s.menu, "Query name not found", "", MB_OK);
  }
}

// Maps the engine's prompt number to a PROMPT row. Character and date prompts are numbered first,
// in row order, then the numeric ones. With rows char, numeric, date, numbers 1 and 2 mean rows 1
// and 3, and number 3 means row 2.
void answerPromptRequest(HGLOBAL block, int32_t number) {
  HWND menu = storedReports().menu;
  int counts[3] = {};
  int rows = _PLGETNBROW(menu, "PROMPT");
  std::vector<int> kinds;
  for (int row = 1; row <= rows; ++row) {
    int kind = promptKind(objectText(menu, "PROMPT", row, 7));
    kinds.push_back(kind);
    // Rows of an unrecognised kind stay in `kinds`, keeping its index at row minus 1, but count
    // towards neither group.
    if (kind >= 0) ++counts[kind];
  }
  int characters = counts[kPromptChar] + counts[kPromptDate];
  bool numeric = number > characters;
  int wanted = numeric ? number - characters : number;
  int seen = 0, found = 0;
  for (int row = 1; row <= rows && found == 0; ++row) {
    int kind = kinds[row - 1];
    bool counts = numeric ? kind == kPromptNumeric : kind == kPromptChar || kind == kPromptDate;
    // `seen` advances only on rows of the wanted group. A number of 0 or below, or one past the
    // last prompt, never matches and ends in the message.
    if (counts && ++seen == wanted) found = row;
  }
  if (found == 0) {
    MessageBox(0, "prompt value not found", "", MB_OK);
    return;
  }
  if (block == 0) return;
  std::string value = objectText(menu, "PROMPT", found, 5);
  if (platform::LockedBlock<BYTE> bytes(block); bytes) {
    char* buffer = nullptr;
    // The block holds a pointer to the engine's buffer, not the buffer itself; a null pointer
    // means nothing is written.
    std::memcpy(&buffer, bytes.get() + kRequestValues, sizeof buffer);
    // The engine's buffer holds kPromptBufferSize bytes: the value is cut to fit.
    if (buffer != nullptr) lstrcpyn(buffer, value.c_str(), static_cast<int>(kPromptBufferSize));
  }
}

}  // namespace plt::forms::reports

using namespace plt;
using namespace plt::forms;
using namespace plt::forms::reports;

PLT_API LRESULT QRYMENUPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  PLT_ENTRY(DefWindowProc(window, message, wParam, lParam));
  StoredReportState& s = storedReports();
  WNDPROC previous = s.menuPrevious != nullptr ? s.menuPrevious : DefWindowProc;
  // The engine's entry points may be unset, in which case the block is 0.
  HGLOBAL block = s.engine.jobBlock != nullptr ? s.engine.jobBlock() : 0;
  switch (message) {
    case WM_CLOSE:
      // Must name the same class as kPreviewClass, which createPreview registers again when it is
      // missing.
      UnregisterClass("NEWCLASS", static_cast<HINSTANCE>(GetWindowWord(window, GWW_HINSTANCE)));
      if (s.menu == window) s.menu = 0;
      break;
    case kPageReady:
      pageReady(block);
      return 1;
    case kDataRequest:
      // lParam tells the two requests apart: 0 asks for a query's answer, any other value is the
      // prompt number.
      if (lParam == 0) {
        answerQueryRequest(static_cast<HGLOBAL>(wParam));
      } else {
        answerPromptRequest(static_cast<HGLOBAL>(wParam), static_cast<int32_t>(lParam));
      }
      return 1;
    default:
      break;
  }
  return CallWindowProc(previous, window, message, wParam, lParam);
}

PLT_API LRESULT SCRNVIEWPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  PLT_ENTRY(DefWindowProc(window, message, wParam, lParam));
  StoredReportState& s = storedReports();
  ReportEngine& e = s.engine;
  HGLOBAL block = e.jobBlock != nullptr ? e.jobBlock() : 0;
  switch (message) {
    case WM_CREATE:
      // These ranges must equal the ends scroll() stops at, or the thumb and the page origin would
      // disagree.
      SetScrollRange(window, SB_VERT, 0, kVerticalEnd, FALSE);
      SetScrollRange(window, SB_HORZ, 0, kHorizontalEnd, FALSE);
      SetScrollPos(window, SB_VERT, 0, FALSE);
      SetScrollPos(window, SB_HORZ, 0, FALSE);
      break;
    case WM_SIZE:
      // The fit scales depend on the window's size, so the whole client area is redrawn, not just
      // the part uncovered.
      InvalidateRect(window, nullptr, TRUE);
      break;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      // Without a page only the drawing is skipped; BeginPaint and EndPaint still run, or Windows
      // would keep sending WM_PAINT.
      if (block != 0 && s.pageShown) {
        withJobBlock(block, [&](BYTE* bytes) {
          e.drawPage(s.scale, static_cast<LONG>(getU32(bytes, kJobPageReference)), 1,
                     static_cast<HGLOBAL>(getU16(bytes, kJobPageHandle)), dc, window);
          putU16(bytes, kJobStatus, 2);
        });
      }
      EndPaint(window, &paint);
      return 0;
    }
    case WM_ERASEBKGND: {
      RECT client;
      GetClientRect(window, &client);
      HDC dc = GetDC(window);
      HRGN region = CreateRectRgnIndirect(&client);
      // The DC takes a copy of the region, so it can be deleted at once. The clip stays on the
      // private DC for later drawing, and the break lets DefWindowProc erase the background.
      SelectClipRgn(dc, region);
      DeleteObject(region);
      ReleaseDC(window, dc);
      break;
    }
    case WM_COMMAND:
      previewCommand(window, static_cast<UINT>(wParam), block);
      break;
    case WM_HSCROLL:
    case WM_VSCROLL:
      scroll(window, message == WM_HSCROLL ? SB_HORZ : SB_VERT, wParam);
      break;
    case WM_CLOSE:
      s.scale = kScaleFitWindow;
      e.closeJob(block);
      // Cleared so that the next ready page creates a new window instead of repainting this one.
      s.preview = 0;
      e.screenJobMark();
      if (s.page != 0) GlobalFree(s.page);
      s.page = 0;
      endRun();
      DestroyWindow(window);
      // The window is already destroyed, so the message must not reach DefWindowProc, which would
      // destroy it again.
      return 0;
    default:
      break;
  }
  return DefWindowProc(window, message, wParam, lParam);
}
