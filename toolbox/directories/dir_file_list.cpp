// The directory and file list pair: its two children with the style bits mapped onto them, the
// routing of their messages, the splitter bar (layout, painting, dragging), and the tying of the
// file list to the directory selected and of the marks of both.
#include "directories/dir_file_list.h"

#include <algorithm>
#include <cstring>

#include "base/drawing.h"
#include "base/window_block.h"
#include "directories/disk_tree.h"
#include "gdi.h"
#include "kernel.h"
#include "pltdll/dir_list.h"
#include "pltdll/file_list.h"
#include "user.h"
#include "user/dialog.h"

namespace {

using namespace pltdll::disk;

// Joins a directory list and a file list into one control with a movable bar between them.
// Messages meant for a list pass through dispatch to that child; the children's notices come back
// as WM_COMMAND, and childNotified carries selection and marks across, unless the style unties
// them, before telling the parent. The record keeps the split as a percentage, from which layout,
// painting and hit testing work out their positions. A drag only inverts pixels until the button
// is released, when setSplit stores the new share.
constexpr WORD kDirId = 1, kFileId = 2;
constexpr LONG kThinBorder = 0x00800000;

struct DirFileRecord {
  HGLOBAL drive;
  HCURSOR cursor;
  // Share of the width left of the bar: 0, 10 to 90, or 100, since setSplit lets no other value
  // in.
  WORD percent;
  SHORT dragX;
  WORD dragging;
};

struct RecordLock : pltdll::WindowBlockLock<DirFileRecord> {
  explicit RecordLock(HWND hwnd) : WindowBlockLock(hwnd, 0) {}
};

HWND dirList(HWND hwnd) { return GetDlgItem(hwnd, kDirId); }
HWND fileList(HWND hwnd) { return GetDlgItem(hwnd, kFileId); }
LONG styleOf(HWND hwnd) { return GetWindowLong(hwnd, GWL_STYLE); }

// Goes past the pair itself, as a WM_COMMAND sent to hwnd would come straight back into
// childNotified.
void notifyParent(HWND hwnd, WORD code) {
  SendMessage(GetParent(hwnd), WM_COMMAND, GetWindowWord(hwnd, GWW_ID), MAKELONG(hwnd, code));
}
void notifySelfAndParent(HWND hwnd, WORD code) {
  pltdll::SENDTOSELFANDPARENT(hwnd, WM_COMMAND, GetWindowWord(hwnd, GWW_ID), MAKELONG(hwnd, code));
}

int clientWidth(HWND hwnd) {
  RECT c;
  GetClientRect(hwnd, &c);
  return c.right;
}

// Leaves five pixels between the children for the bar. In a client 200 wide at 50 percent, the
// left pane takes 98 pixels, the bar 98 to 102, and the right pane starts at 103 with a width of
// 97. The swapped style exchanges the children's places.
void layout(HWND hwnd, const DirFileRecord& r) {
  RECT c;
  GetClientRect(hwnd, &c);
  int w = c.right, h = c.bottom, left = pltdll::splitPaneWidth(w, r.percent);
  int right = std::max(0, w - left - 5);
  bool swapped = (styleOf(hwnd) & kDirFileSwapped) != 0;
  HWND dir = dirList(hwnd), files = fileList(hwnd);
  MoveWindow(dir, swapped ? left + 5 : 0, 0, swapped ? right : std::max(left, 0), h, TRUE);
  MoveWindow(files, swapped ? 0 : left + 5, 0, swapped ? std::max(left, 0) : right, h, TRUE);
  ShowWindow(dir, r.percent == 0 ? SW_HIDE : SW_SHOWNA);
  ShowWindow(files, r.percent == 100 ? SW_HIDE : SW_SHOWNA);
}

void paintSplitter(HWND hwnd, const DirFileRecord& r) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT c;
  GetClientRect(hwnd, &c);
  // Has to agree with splitPaneWidth: 200 pixels at 50 percent put the frame at 98, just where the
  // left pane ends.
  int x = c.left + c.right * r.percent / 100 - 2;
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  auto line = [&](int x1, int y1, int x2, int y2) {
    MoveTo(dc, x1, y1);
    LineTo(dc, x2, y2);
  };
  line(x, c.top, x, c.bottom);
  line(x + 4, c.top, x + 4, c.bottom);
  line(x, c.top, x + 4, c.top);
  line(x, c.bottom - 1, x + 4, c.bottom - 1);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
  // CreateBitmap wants rows padded to a word, so eight pixels take a whole WORD with the pattern
  // in its low byte.
  static const WORD kHalftone[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
  HBITMAP pattern = CreateBitmap(8, 8, 1, 1, kHalftone);
  HBRUSH brush = CreatePatternBrush(pattern);
  RECT inside = {int16_t(x + 1), int16_t(c.top + 1), int16_t(x + 4), int16_t(c.bottom - 1)};
  FillRect(dc, &inside, brush);
  DeleteObject(brush);
  DeleteObject(pattern);
  EndPaint(hwnd, &ps);
}

// The splitter zone's left edge, from the client's left.
int zoneLeft(HWND hwnd, const DirFileRecord& r) {
  int w = clientWidth(hwnd);
  // Keeps the zone within reach when a pane is closed: at 0 percent it starts at 1. The inner
  // maximum holds the upper bound at 1 or more in a very narrow window, because std::clamp needs
  // bounds in order.
  return std::clamp(pltdll::splitPaneWidth(w, r.percent), 1, std::max(1, w - 2));
}

bool inZone(HWND hwnd, const DirFileRecord& r, int x) {
  int left = zoneLeft(hwnd, r);
  return x >= left && x <= left + 5;
}

// Inverting twice at the same x restores the pixels, so a bar on show must be inverted again
// before dragX changes.
void invertBar(HWND hwnd, int x) {
  RECT c;
  GetClientRect(hwnd, &c);
  HDC dc = GetDC(hwnd);
  PatBlt(dc, x - 1, 0, 3, c.bottom, DSTINVERT);
  ReleaseDC(hwnd, dc);
}

// Snaps near the edges: 95 becomes 100, while 7 or a negative value becomes 0. The pair is hidden
// while its children move, then shown without activation and repainted whole.
void setSplit(HWND hwnd, DirFileRecord& r, int percent) {
  if (percent > 90) percent = 100;
  if (percent < 10) percent = 0;
  r.percent = WORD(percent);
  ShowWindow(hwnd, SW_HIDE);
  layout(hwnd, r);
  ShowWindow(hwnd, SW_SHOWNA);
  InvalidateRect(hwnd, nullptr, TRUE);
}

// The file list follows the directory selected: a table the node holds already is lent again; a
// node without one is scanned first (and keeps what was read).
void showSelectedFiles(HWND hwnd) {
  HWND dir = dirList(hwnd);
  HGLOBAL node = HGLOBAL(SendMessage(dir, kDirListCurrentNode, 0, 0));
  platform::LockedBlock<BYTE> n(node);
  if (!n) return;
  if (get16(n.get(), dirnode::kFileTable) != 0) {
    SendMessage(fileList(hwnd), kFileListShowNode, 1, reinterpret_cast<LPARAM>(n.get()));
    return;
  }
  char path[DOS_MAX_PATH] = "";
  SendMessage(dir, kDirListCurrentPath, 0, reinterpret_cast<LPARAM>(path));
  HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
  BOOL scanned = SCANDIRFILES(path, n.get());
  SetCursor(old);
  if (scanned) SendMessage(fileList(hwnd), kFileListShowNode, 1, reinterpret_cast<LPARAM>(n.get()));
}

// Asks for the current path without a buffer, just to get the full tree index that comes back,
// then reads the mark at that index. An answer of -1, for no such node, counts as unmarked.
void markFilesOfDirectory(HWND hwnd) {
  HWND dir = dirList(hwnd);
  LRESULT index = SendMessage(dir, kDirListCurrentPath, 0, 0);
  LRESULT mark = SendMessage(dir, kDirListMarkAt, WPARAM(index), 0);
  SendMessage(fileList(hwnd), kFileListMarkAll, WPARAM(mark > 0 ? mark : 0), 0);
}

// Stores the count of marked files in the current node, but repaints only when the node's own mark
// changes: going from 3 marked files to 2 leaves that mark at 1.
void markDirectoryOfFiles(HWND hwnd) {
  HWND dir = dirList(hwnd);
  WORD count = WORD(SendMessage(fileList(hwnd), kFileListMarked, 0, 0));
  HGLOBAL node = HGLOBAL(SendMessage(dir, kDirListCurrentNode, 0, 0));
  platform::LockedBlock<BYTE> n(node);
  if (!n) return;
  put16(n.get(), dirnode::kMarkedFiles, count);
  WORD mark = count != 0 ? 1 : 0;
  if (get16(n.get(), dirnode::kMark) == mark) return;
  put16(n.get(), dirnode::kMark, mark);
  n.unlock();
  InvalidateRect(dir, nullptr, FALSE);
  UpdateWindow(dir);
}

// Updates the other list before the parent hears of the change, so the parent finds both in step.
// Untied lists are only relayed, and codes not named here go no further.
void childNotified(HWND hwnd, WORD id, WORD code) {
  bool tied = !(styleOf(hwnd) & kDirFileUntied);
  if (id == kDirId && (code == kDirListChanged || code == kDirListDoubleClick || code == kDirListMarkToggled)) {
    if (tied && code == kDirListChanged) showSelectedFiles(hwnd);
    if (tied && code == kDirListMarkToggled) markFilesOfDirectory(hwnd);
    notifyParent(hwnd, code);
  } else if (id == kFileId && (code == kFileListChanged || code == kFileListDoubleClick || code == kFileListMarkToggled)) {
    if (tied && code == kFileListMarkToggled) markDirectoryOfFiles(hwnd);
    notifyParent(hwnd, code);
  }
}

LRESULT create(HWND hwnd, const CREATESTRUCT& cs) {
  if (!pltdll::allocateWindowBlock<DirFileRecord>(hwnd)) return -1;
  {
    RecordLock r(hwnd);
    r->percent = 50;
    r->cursor = LoadCursor(0, IDC_SIZEWE);
  }
  LONG s = cs.style;
  LONG dirStyle = ((s & kDirFileTreeCollapsed) ? kDirListCollapsed : 0) | ((s & kDirFileTreeOneLevel) ? kDirListOneLevel : 0) |
                  ((s & kDirFileOpenExpanded) ? kDirListOpenExpanded : 0) | ((s & kDirFileMarks) ? kDirListMarks : 0);
  // The file list's bits sit one place higher than the pair's, so 0x0020 here becomes 0x0040
  // there.
  LONG fileStyle = ((s & 0x0FE0) << 1) | ((s & kDirFileMarks) ? kFileListMarks : 0);
  CreateWindow("kxDirList", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | kThinBorder | dirStyle, 0, 0, 0, 0, hwnd,
               HMENU(kDirId), cs.hInstance, nullptr);
  CreateWindow("kxFileList", "", WS_CHILD | WS_VISIBLE | kThinBorder | fileStyle, 0, 0, 0, 0, hwnd, HMENU(kFileId),
               cs.hInstance, nullptr);
  return 0;
}

LRESULT dispatch(HWND hwnd, DirFileRecord& r, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
  if (message == kDirListShowTree || message == kDirListScan) {
    LRESULT answer = SendMessage(dirList(hwnd), message, wParam, lParam);
    // Either message can replace the tree, so the handle is fetched only after the list has
    // answered.
    r.drive = HGLOBAL(SendMessage(dirList(hwnd), kDirListTree, 0, 0));
    return answer;
  }
  // Routing goes by numeric range, so a new list message gets through only if its number falls
  // inside its list's range.
  if ((message >= kDirListNode && message <= kDirListSort) || (message >= kDirListDirection && message <= kDirListTree))
    return SendMessage(dirList(hwnd), message, wParam, lParam);
  if (message >= kFileListShowNode && message <= kFileListMarkOf) return SendMessage(fileList(hwnd), message, wParam, lParam);
  switch (message) {
    case kDirFileGetSplit: return r.percent;
    case kDirFileSetSplit: setSplit(hwnd, r, int(SHORT(wParam))); return 0;
    case WM_SIZE: layout(hwnd, r); return 0;
    case WM_PAINT: paintSplitter(hwnd, r); return 0;
    case WM_SETFONT:
      SendMessage(dirList(hwnd), message, wParam, lParam);
      SendMessage(fileList(hwnd), message, wParam, lParam);
      return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_NCHITTEST: {
      POINT p = {int16_t(SHORT(LOWORD(lParam))), int16_t(SHORT(HIWORD(lParam)))};
      ScreenToClient(hwnd, &p);
      SetCursor(inZone(hwnd, r, p.x) ? r.cursor : LoadCursor(0, IDC_ARROW));
      break;
    }
    case WM_LBUTTONDOWN: {
      int x = SHORT(LOWORD(lParam));
      if (!inZone(hwnd, r, x)) return 0;
      SetCapture(hwnd);
      r.dragging = 1;
      r.dragX = SHORT(std::min(x, clientWidth(hwnd) - 2));
      invertBar(hwnd, r.dragX);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (r.dragging) {
        invertBar(hwnd, r.dragX);
        r.dragX = SHORT(std::clamp<int>(SHORT(LOWORD(lParam)), 0, std::max(0, clientWidth(hwnd) - 2)));
        invertBar(hwnd, r.dragX);
      }
      return 0;
    case WM_LBUTTONUP: {
      if (!r.dragging) return 0;
      ReleaseCapture();
      r.dragging = 0;
      // Takes the bar off before the layout changes under it. In a client 200 wide, a release at
      // 150 gives 75 percent, and one at 198 gives 99, which setSplit turns into 100.
      invertBar(hwnd, r.dragX);
      int w = clientWidth(hwnd);
      // A window of no width keeps its split (the percentage would divide by zero).
      if (w > 0) setSplit(hwnd, r, r.dragX * 100 / w);
      notifySelfAndParent(hwnd, kDirFileSplitDragged);
      return 0;
    }
    case WM_SETFOCUS:
      notifySelfAndParent(hwnd, kDirFileGotFocus);
      SetFocus(dirList(hwnd));
      return 0;
    case WM_KILLFOCUS: notifySelfAndParent(hwnd, kDirFileLostFocus); return 0;
    default: break;
  }
  handled = false;
  return 0;
}

}  // namespace

namespace pltdll {

// Takes off two pixels so that the bar straddles the split: a width of 200 gives 98 at 50 percent
// and 197 at 100. A tiny client can give a negative result, which callers have to bound.
int splitPaneWidth(int clientWidth, int percent) {
  if (percent == 0) return 0;
  int at = clientWidth * percent / 100;
  return percent == 100 ? at - 3 : at - 2;
}

}  // namespace pltdll

PLT_API LRESULT DIRFILEPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
      // The children carry the border instead, so it is removed from both the creation data and
      // the window itself before the frame is measured.
      cs->style &= ~kThinBorder;
      SetWindowLong(hwnd, GWL_STYLE, GetWindowLong(hwnd, GWL_STYLE) & ~kThinBorder);
      return DefWindowProc(hwnd, message, wParam, lParam);
    }
    case WM_CREATE: return create(hwnd, *reinterpret_cast<const CREATESTRUCT*>(lParam));
    case WM_DESTROY:
      pltdll::freeWindowBlock(hwnd, 0);
      return 1;
    case WM_COMMAND:
      // The children send to themselves and then here; their own codes become the pair's.
      childNotified(hwnd, WORD(wParam), HIWORD(lParam));
      return 0;
    default: break;
  }
  return pltdll::dispatchToRecord<DirFileRecord>(hwnd, message, wParam, lParam, dispatch);
}

PLT_API SHORT REGISTERDIRFILELISTCLASS(HINSTANCE instance) {
  WNDCLASS wc{};
  wc.style = CS_GLOBALCLASS | CS_NOKEYCVT | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = DIRFILEPROC;
  wc.cbWndExtra = 4;
  wc.hInstance = instance;
  wc.hbrBackground = COLOR_WINDOW + 1;
  wc.lpszClassName = "kxDirFileList";
  return RegisterClass(&wc) != 0;
}
