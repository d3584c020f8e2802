// notesrv: a small OLE server of notes (class "PltNote", readable name "Peltra Note", documents
// *.NOT). The layer's OLE client starts it through WinExec for each operation (see ole.h):
//     NOTESRV.EXE new|edit|file|editfile <request file> <answer file>
// (host paths, as is the document named in the request: this process knows none of the drive
// letters of the program that started it).
// The native data of a note is its text; its picture is a yellow card with the text on it.
// "new" and "edit" open a window with the text to edit and answer again when it closes;
// "editfile" does the same over a document and saves it back; "file" answers and ends.
//     NOTESRV.EXE /register
// writes the class into the registration database.
//
// PLTNOTE_TYPE, when set, is typed at the end of the note as its window opens (for a show without
// a keyboard, and for tests).
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kernel/locked_block.h"
#include "kernel/registry.h"
#include "win16.h"

namespace {

constexpr const char* kClass = "PltNote";
constexpr int kEditId = 100;
constexpr UINT kEndTimer = 1;

struct Request {
  std::string className, document, item, native;
};

struct Session {
  std::string verb;
  std::string answerHost;
  std::string endHost;
  std::string documentHost;
  std::string text;
  bool changed = false;
  HWND edit = 0;
};
Session g_session;

bool readFile(const std::string& host, std::string* bytes) {
  std::ifstream in(host, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

bool parseRequest(const std::string& bytes, Request* request) {
  std::string* parts[3] = {&request->className, &request->document, &request->item};
  size_t at = 0;
  for (std::string* part : parts) {
    size_t end = bytes.find('\0', at);
    if (end == std::string::npos) return false;
    *part = bytes.substr(at, end - at);
    at = end + 1;
  }
  request->native = bytes.substr(at);
  return true;
}

void putDword(std::string& out, DWORD value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

// The lines of the note, split at CR LF or LF.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines(1);
  for (char c : text) {
    if (c == '\n') lines.emplace_back();
    else if (c != '\r') lines.back() += c;
  }
  return lines;
}

// The card: its picture as metafile bytes, its size in pixels.
std::string cardPicture(const std::string& text, int* width, int* height) {
  std::vector<std::string> lines = linesOf(text);
  size_t longest = 8;
  for (const std::string& line : lines) longest = std::max(longest, line.size());
  *width = static_cast<int>(longest) * 8 + 16;
  *height = static_cast<int>(lines.size()) * 16 + 16;
  HDC dc = CreateMetaFile(nullptr);
  SetWindowOrg(dc, 0, 0);
  SetWindowExt(dc, *width, *height);
  HBRUSH card = CreateSolidBrush(RGB(255, 255, 160));
  HGDIOBJ oldBrush = SelectObject(dc, card);
  Rectangle(dc, 0, 0, *width, *height);
  SelectObject(dc, oldBrush);
  DeleteObject(card);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 128));
  for (size_t i = 0; i < lines.size(); ++i)
    TextOut(dc, 8, 8 + static_cast<int>(i) * 16, lines[i].c_str(), static_cast<int>(lines[i].size()));
  HMETAFILE picture = CloseMetaFile(dc);
  HGLOBAL bits = picture != 0 ? GetMetaFileBits(picture) : 0;
  if (bits == 0) return "";
  std::string bytes(platform::LockedBlock<const char>(bits).get(), GlobalSize(bits));
  GlobalFree(bits);
  return bytes;
}

// Writes the answer under another name and renames it, so the client never reads half of it.
bool answer(const std::string& text) {
  int width = 0, height = 0;
  std::string picture = cardPicture(text, &width, &height);
  std::string bytes;
  putDword(bytes, static_cast<DWORD>(text.size()));
  bytes += text;
  putDword(bytes, static_cast<DWORD>(width * 2540 / 96));
  putDword(bytes, static_cast<DWORD>(height * 2540 / 96));
  putDword(bytes, static_cast<DWORD>(picture.size()));
  bytes += picture;
  std::string partial = g_session.answerHost + ".part";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) return false;
  }
  return std::rename(partial.c_str(), g_session.answerHost.c_str()) == 0;
}

// Saves a changed note to its document and answers it; the note stays changed while either fails.
void saveAndAnswer() {
  if (!g_session.changed) return;
  if (!g_session.documentHost.empty()) {
    std::ofstream out(g_session.documentHost, std::ios::binary | std::ios::trunc);
    out << g_session.text;
    out.close();
    if (!out) return;
  }
  if (answer(g_session.text)) g_session.changed = false;
}

LRESULT CALLBACK noteProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      g_session.edit = CreateWindow("EDIT", g_session.text.c_str(),
                                    WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL, 0, 0, 10, 10,
                                    window, kEditId, PltProgramInstance(), nullptr);
      SetTimer(window, kEndTimer, 100, nullptr);
      return 0;
    }
    case WM_SIZE:
      MoveWindow(g_session.edit, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
      return 0;
    case WM_SETFOCUS:
      SetFocus(g_session.edit);
      return 0;
    case WM_COMMAND:
      if (wParam == kEditId && HIWORD(lParam) == EN_CHANGE) {
        int length = GetWindowTextLength(g_session.edit);
        std::string text(static_cast<size_t>(length) + 1, '\0');
        GetWindowText(g_session.edit, text.data(), length + 1);
        text.resize(static_cast<size_t>(length));
        g_session.changed = text != g_session.text || g_session.changed;
        g_session.text = text;
      }
      return 0;
    case WM_TIMER: {
      std::ifstream asked(g_session.endHost);
      if (asked) DestroyWindow(window);
      return 0;
    }
    case WM_DESTROY:
      KillTimer(window, kEndTimer);
      saveAndAnswer();
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

int openForEditing() {
  WNDCLASS wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = noteProc;
  wc.hInstance = PltProgramInstance();
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = COLOR_WINDOW + 1;
  wc.lpszClassName = "PltNoteServer";
  if (!RegisterClass(&wc)) return 3;
  HWND window = CreateWindow("PltNoteServer", "Peltra Note", WS_OVERLAPPEDWINDOW, 120, 120, 360, 220, 0, 0,
                             PltProgramInstance(), nullptr);
  if (window == 0) return 3;
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
  if (const char* typed = std::getenv("PLTNOTE_TYPE")) {
    const WORD end = static_cast<WORD>(GetWindowTextLength(g_session.edit));
    SendMessage(g_session.edit, EM_SETSEL, 0, MAKELPARAM(end, end));
    SendMessage(g_session.edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(typed));
  }
  MSG msg;
  while (GetMessage(&msg, 0, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  if (IsWindow(window)) saveAndAnswer();  // ended by the layer's time limit
  return 0;
}

int registerClass() {
  const char* lines[][2] = {{kClass, "Peltra Note"},
                            {"PltNote\\protocol\\StdFileEditing\\server", "NOTESRV.EXE"},
                            {".NOT", kClass}};
  for (const auto& line : lines)
    if (RegSetValue(HKEY_CLASSES_ROOT, line[0], REG_SZ, line[1], 0) != ERROR_SUCCESS) return 1;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "/register") == 0) return registerClass();
  if (argc != 4) return 1;
  g_session.verb = argv[1];
  g_session.answerHost = argv[3];
  g_session.endHost = g_session.answerHost + ".end";
  std::string bytes;
  Request request;
  if (g_session.answerHost.empty() || !readFile(argv[2], &bytes) || !parseRequest(bytes, &request)) return 1;
  if (lstrcmpi(request.className.c_str(), kClass) != 0) return 2;  // not a class of this server
  const bool fromFile = g_session.verb == "file" || g_session.verb == "editfile";
  if (fromFile) {
    g_session.documentHost = request.document;
    if (g_session.documentHost.empty() || !readFile(g_session.documentHost, &g_session.text)) return 2;
    if (g_session.verb == "file") g_session.documentHost.clear();
  } else if (g_session.verb == "new") {
    g_session.text = "New note";
  } else if (g_session.verb == "edit") {
    g_session.text = request.native;
  } else {
    return 1;
  }
  if (!answer(g_session.text)) return 3;
  if (g_session.verb == "file") return 0;
  return openForEditing();
}
