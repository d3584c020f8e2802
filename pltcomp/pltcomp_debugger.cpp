// The compiler's debugger window (see pltcomp_debugger.h).
#include "pltcomp_debugger.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "kernel/locked_block.h"
#include "plt.h"
#include "pltcomp_window.h"
#include "win16.h"

namespace pltcomp {

namespace {

using platform::LockedBlock;

constexpr const char* kPlayerClass = "PeltraPlayer";

using namespace plt::debug;

// What one window shows and keeps.
struct Session {
  std::vector<std::string> sourceLines;
  Compilation compiled;
  std::string libraryStem;  // the library's file name, upper case, without folder and extension
  std::set<int> marks;      // lines with a break mark
  bool stepping = true;
  int stoppedAt = 0;        // the line of the stop, 0 while running
  HGLOBAL breakBlock = 0;
  HGLOBAL variables = 0;    // block B of the announced run
  HWND closing = 0;         // a form that asked to close while the run was stopped
};

std::map<HWND, Session>& sessions() {
  static std::map<HWND, Session> all;
  return all;
}

// A run names the library it uses by the library's file, or, announced again after a popup or a
// nested call into another library, by the file of the form whose own library it is (FORM.PLT
// for FORM.PLX): both are matched by the name without folder and extension.
std::string stemOf(const std::string& path) {
  size_t cut = path.find_last_of("\\/:");
  std::string file = cut == std::string::npos ? path : path.substr(cut + 1);
  file = file.substr(0, file.rfind('.'));
  for (char& c : file) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return file;
}

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at <= text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    for (char& c : line) c = c == '\t' ? ' ' : c;
    if (end < text.size() || !line.empty()) lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

// The flags of each line's first instruction, as the session's marks and mode give them.
void fillBreakBlock(Session& s) {
  size_t size = s.compiled.lines.size() * kBreakEntrySize;
  if (s.breakBlock == 0) s.breakBlock = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE, size > 0 ? size : 1);
  LockedBlock<> block(s.breakBlock);
  if (!block) return;
  for (size_t index = 0; index < s.compiled.lines.size(); ++index) {
    uint16_t line = s.compiled.lines[index];
    bool marked = line != 0 && s.marks.count(line) != 0;
    BYTE flags = marked ? kStopOnStep | kStopOnBreak : line != 0 && s.stepping ? kStopOnStep : 0;
    block[index * kBreakEntrySize] = flags;
    block[index * kBreakEntrySize + 2] = static_cast<uint8_t>(line & 0xFF);
    block[index * kBreakEntrySize + 3] = static_cast<uint8_t>(line >> 8);
  }
}

uint32_t u32At(const uint8_t* p) { return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<uint32_t>(p[3]) << 24; }

// The value at the variable's place in block B (`block`, its handle `handle`); a by-reference
// parameter shows the value of the variable its address names when that lies in the same block.
std::string valueText(const VariableInfo& v, const uint8_t* b, size_t blockSize, HGLOBAL handle) {
  if (static_cast<size_t>(v.offset) + v.size > blockSize) return "?";
  const uint8_t* p = b + v.offset;
  if (v.kind == VariableInfo::Kind::kReference) {
    uint32_t address = u32At(p);
    if (HIWORD(address) != handle) return "(by reference)";
    VariableInfo named{v.procedure, v.name, v.referenceKind, LOWORD(address), v.referenceSize};
    return valueText(named, b, blockSize, handle);
  }
  char text[64];
  switch (v.kind) {
    case VariableInfo::Kind::kByte: std::snprintf(text, sizeof text, "%u", p[0]); return text;
    case VariableInfo::Kind::kShort:
      std::snprintf(text, sizeof text, "%d", static_cast<int16_t>(p[0] | p[1] << 8));
      return text;
    case VariableInfo::Kind::kDouble: {
      uint64_t bits = 0;
      for (int k = 7; k >= 0; --k) bits = bits << 8 | p[k];
      double d;
      std::memcpy(&d, &bits, sizeof d);
      std::snprintf(text, sizeof text, "%.15g", d);
      return text;
    }
    case VariableInfo::Kind::kText: {
      size_t length = 0;
      while (length < v.size && p[length] != 0) ++length;
      return "\"" + std::string(reinterpret_cast<const char*>(p), length) + "\"";
    }
    default: {
      std::snprintf(text, sizeof text, "%d", static_cast<int32_t>(u32At(p)));
      return text;
    }
  }
}

// The list scrolls sideways as far as its longest line reaches.
void fitHorizontalExtent(HWND list) {
  HDC dc = GetDC(list);
  HGDIOBJ old = SelectObject(dc, static_cast<HGDIOBJ>(SendMessage(list, WM_GETFONT, 0, 0)));
  int widest = 0;
  LRESULT count = SendMessage(list, LB_GETCOUNT, 0, 0);
  for (LRESULT k = 0; k < count; ++k) {
    std::string item(static_cast<size_t>(std::max<LRESULT>(0, SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(k), 0))) + 1, '\0');
    int length = static_cast<int>(SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(item.data())));
    widest = std::max(widest, static_cast<int>(LOWORD(GetTextExtent(dc, item.c_str(), length))));
  }
  if (old != 0) SelectObject(dc, old);
  ReleaseDC(list, dc);
  SendMessage(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest + 8), 0);
}

void showSource(HWND window, const Session& s) {
  HWND list = GetDlgItem(window, kDebugSourceList);
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  for (size_t k = 0; k < s.sourceLines.size(); ++k) {
    int line = static_cast<int>(k + 1);
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%c%c%4d  ", line == s.stoppedAt ? '>' : ' ', s.marks.count(line) ? '*' : ' ', line);
    std::string item = prefix + s.sourceLines[k];
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  }
  fitHorizontalExtent(list);
  if (s.stoppedAt > 0) SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(s.stoppedAt - 1), 0);
}

// The procedure whose text holds the line: the nearest SUB or FUNCTION header at or above it
// (a stop is always inside a procedure).
std::string procedureAt(const std::vector<std::string>& lines, int line) {
  for (int k = line < static_cast<int>(lines.size()) ? line : static_cast<int>(lines.size()); k >= 1; --k) {
    std::istringstream words(lines[static_cast<size_t>(k - 1)]);
    std::string first, name;
    words >> first >> name;
    if (strcasecmp(first.c_str(), "SUB") == 0 || strcasecmp(first.c_str(), "FUNCTION") == 0) return name.substr(0, name.find('('));
  }
  return "";
}

// The module's variables and, at a stop, those of the procedure stopped in.
void showVariables(HWND window, const Session& s) {
  HWND list = GetDlgItem(window, kDebugVariableList);
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  LockedBlock<const uint8_t> b(s.variables);
  size_t size = b ? GlobalSize(s.variables) : 0;
  std::string running = s.stoppedAt > 0 ? procedureAt(s.sourceLines, s.stoppedAt) : "";
  for (const VariableInfo& v : s.compiled.variables) {
    if (!v.procedure.empty() && (running.empty() || strcasecmp(v.procedure.c_str(), running.c_str()) != 0)) continue;
    std::string item = (v.procedure.empty() ? "" : v.procedure + ": ") + v.name + " = " + (b ? valueText(v, b.get(), size, s.variables) : "?");
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  }
  fitHorizontalExtent(list);
}

void showStatus(HWND window, const std::string& text) { SetWindowText(GetDlgItem(window, kDebugStatus), text.c_str()); }

// A message to the player's main window, when there is one.
void tellPlayer(UINT message, LPARAM lParam) {
  if (HWND player = FindWindow(kPlayerClass, nullptr)) PostMessage(player, message, 0, lParam);
}

// The run goes on: to the next line (Step) or the next mark (Go).
void release(HWND window, Session& s, bool stepping) {
  s.stepping = stepping;
  fillBreakBlock(s);
  if (s.stoppedAt == 0) return;
  s.stoppedAt = 0;
  showSource(window, s);
  showStatus(window, "Running");
  tellPlayer(kMsgPlayerTrace, MAKELONG(0, stepping ? kTraceStep : kTraceBreak));
}

void toggleMark(HWND window, Session& s) {
  LRESULT chosen = SendMessage(GetDlgItem(window, kDebugSourceList), LB_GETCURSEL, 0, 0);
  if (chosen < 0) return;
  int line = static_cast<int>(chosen) + 1;
  if (!s.marks.erase(line)) s.marks.insert(line);
  fillBreakBlock(s);
  showSource(window, s);
  SendMessage(GetDlgItem(window, kDebugSourceList), LB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
}

// The form that asked to close: the message names no window, so it is the active form when that
// is a top-level running form, else the main running form.
HWND formAskingToClose() {
  HWND main = _GETTSTWIN();
  if (main == 0 || !IsWindow(main)) return 0;
  char runningClass[32] = {}, activeClass[32] = {};
  GetClassName(main, runningClass, sizeof runningClass);
  HWND active = GetActiveWindow();
  bool activeForm = active != 0 && GetParent(active) == 0 && GetClassName(active, activeClass, sizeof activeClass) > 0 &&
                    lstrcmp(activeClass, runningClass) == 0;
  return activeForm ? active : main;
}

// A top-level running form asked to close (the Close command, its system menu): the debugger lets
// it, closing it as the form's default processing would; while a run is stopped, once that run
// has ended.
void closeForm(Session& s, HWND form) {
  if (s.stoppedAt != 0) {
    s.closing = form;
    return;
  }
  s.closing = 0;
  if (form != 0 && IsWindow(form)) DestroyWindow(form);
}

// A message of the link; answers the break-flag block to an announcement of this library.
LRESULT linkMessage(HWND window, Session& s, WORD id, LPARAM lParam) {
  switch (id) {
    case kAnnounce:
    case kAnnounceAgain: {
      auto nameBlock = static_cast<HGLOBAL>(LOWORD(lParam));
      char name[128] = {};
      if (LockedBlock<const char> block(nameBlock); block) {
        DWORD size = GlobalSize(nameBlock);
        lstrcpyn(name, block.get(), static_cast<int>(size < sizeof name ? size : sizeof name));
      }
      if (stemOf(name) != s.libraryStem) return 0;
      s.variables = static_cast<HGLOBAL>(HIWORD(lParam));
      fillBreakBlock(s);
      return s.breakBlock;
    }
    case kStopped: {
      s.stoppedAt = LOWORD(lParam);
      showSource(window, s);
      showVariables(window, s);
      showStatus(window, "Stopped at line " + std::to_string(s.stoppedAt));
      return 0;
    }
    case kWaiting:
      tellPlayer(kMsgPlayerRelease, 0);
      return 0;
    case kRunEnded:
      // The message is posted: the ended run's block B may be freed or given to another block by
      // now, so the variables keep the values of the last stop.
      s.variables = 0;
      if (s.stoppedAt == 0) showStatus(window, "Ended");
      if (s.closing != 0) closeForm(s, s.closing);
      return 0;
    case kFormCloseQuery:
      closeForm(s, formAskingToClose());
      return 0;
    default: return 0;
  }
}

// The window's size: beside the running forms, which the player places from the screen's
// top-left corner (at 60, 60 with 420 pixels of width by default), wholly on the screen.
constexpr int kWindowWidth = 528, kWindowHeight = 460, kInnerWidth = 512;

void makeControls(HWND window, HINSTANCE instance) {
  auto child = [&](LPCSTR kind, LPCSTR text, DWORD style, int x, int y, int w, int h, int id) {
    CreateWindow(kind, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, window, static_cast<HMENU>(id), instance, nullptr);
  };
  child("LISTBOX", "", WS_BORDER | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 4, 4, kInnerWidth, 260,
        kDebugSourceList);
  child("LISTBOX", "", WS_BORDER | WS_VSCROLL | WS_HSCROLL | LBS_NOINTEGRALHEIGHT, 4, 270, kInnerWidth, 120,
        kDebugVariableList);
  child("BUTTON", "Step", BS_PUSHBUTTON, 4, 396, 80, 26, kDebugStep);
  child("BUTTON", "Go", BS_PUSHBUTTON, 90, 396, 80, 26, kDebugGo);
  child("BUTTON", "Break", BS_PUSHBUTTON, 176, 396, 80, 26, kDebugBreak);
  child("STATIC", "Waiting for a run", SS_LEFT, 266, 402, kInnerWidth - 262, 20, kDebugStatus);
}

LRESULT CALLBACK debuggerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto found = sessions().find(window);
  if (found == sessions().end()) return DefWindowProc(window, message, wParam, lParam);
  Session& s = found->second;
  switch (message) {
    case WM_COMMAND:
      switch (static_cast<WORD>(wParam)) {
        case kDebugStep: release(window, s, true); return 0;
        case kDebugGo: release(window, s, false); return 0;
        case kDebugBreak: toggleMark(window, s); return 0;
        case kDebugSourceList:
          if (HIWORD(lParam) == LBN_DBLCLK) toggleMark(window, s);  // a double click on a line marks it too
          return 0;
        default: return linkMessage(window, s, static_cast<WORD>(wParam), lParam);
      }
    case WM_DESTROY:
      if (s.breakBlock != 0) GlobalFree(s.breakBlock);
      sessions().erase(found);
      return 0;
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace

HWND openDebuggerWindow(const std::string& sourceName, const std::string& source, const Compilation& compiled,
                        const std::string& libraryName) {
  HWND window = createCompilerWindow(sourceName, debuggerProc, GetSystemMetrics(SM_CXSCREEN) - kWindowWidth - 4, 24,
                                     kWindowWidth, kWindowHeight);
  if (window == 0) return 0;
  Session& s = sessions()[window];
  s.sourceLines = splitLines(source);
  s.compiled = compiled;
  s.libraryStem = stemOf(libraryName);
  makeControls(window, PltProgramInstance());
  showSource(window, s);
  showVariables(window, s);
  ShowWindow(window, SW_SHOWNORMAL);
  return window;
}

}  // namespace pltcomp
