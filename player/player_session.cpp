// The player's session (see player_session.h).
#include "player_session.h"

#include <filesystem>
#include <string>

#include "form_print_command.h"
#include "plt.h"
#include "start_file.h"
#include "win16.h"

namespace {

constexpr WORD kCommandOpen = 11;
constexpr WORD kCommandPrint = 14;
constexpr WORD kCommandExit = 15;
constexpr WORD kCommandAbout = 19;
constexpr WORD kCommandRun = 37;
constexpr WORD kCommandDebugOn = 250;
constexpr WORD kCommandDebugOff = 252;
constexpr int kQueueEntries = 42;
constexpr UINT kStringCannotOpen = 519;

char g_productName[16];
int g_exitCode = 0;  // 1 once the start file could not be opened

void postToTracedForm(UINT message) {
  HWND target = _GETHCURTESTWND();
  if (target == 0) target = _GETTSTWIN();
  if (target != 0) PostMessage(target, message, 0, 0);
}

LRESULT WNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      _INITSYS(window);
      if (HMENU system = GetSystemMenu(window, FALSE)) {
        AppendMenu(system, MF_SEPARATOR, 0, nullptr);
        AppendMenu(system, MF_STRING, kCommandAbout, "About...");
      }
      return DefWindowProc(window, message, wParam, lParam);
    case WM_DESTROY:
      _CLOSEGSW();
      _RELEASEPLR();
      PostQuitMessage(g_exitCode);
      return 0;
    case WM_COMMAND:
      switch (wParam) {
        case kCommandOpen:
          if (_PROCEEDFILEIO(window, kCommandOpen) != 0) _TESTWINDOW(window);
          break;
        case kCommandPrint: printCurrentForm(PltProgramInstance(), window); break;
        case kCommandExit: DestroyWindow(window); break;
        case kCommandRun:
          // A start form the reader refused (it has said why) ends the player: its main window is
          // hidden, so nothing would be left to use or to end it.
          if (_TESTWINDOW(window) == 0) {
            g_exitCode = 1;
            DestroyWindow(window);
          }
          break;
        case kCommandDebugOn: _SETDEBUGMODE(1); break;
        case kCommandDebugOff:
          _FREEPOPUPQUEUE();
          _SETEXECSCRIPT(0);
          _SETDEBUGMODE(0);
          break;
        default: break;
      }
      return 0;
    case WM_USER:
      // Windows itself is not ours to end here: the player's session ends instead.
      DestroyWindow(window);
      return 0;
    case plt::debug::kMsgPlayerTrace:
      _SETTRACETYPE(HIWORD(lParam));
      if (LOWORD(lParam) != 0) _SETHDEBUG(0);
      postToTracedForm(plt::kMsgDebugRelease1);
      return 0;
    case plt::debug::kMsgPlayerRelease:
      postToTracedForm(plt::kMsgDebugRelease2);
      return 0;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

bool REGISTERPLAYERCLASS(HINSTANCE instance) {
  WNDCLASS wc{};
  wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  wc.lpfnWndProc = WNDPROC;
  wc.hInstance = instance;
  wc.hIcon = LoadIcon(instance, g_productName);
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszMenuName = g_productName;
  wc.lpszClassName = "PeltraPlayer";
  return RegisterClass(&wc) != 0;
}

// The DOS name of a host path: of the file or folder itself when it exists, else of its existing
// folder followed by its last part (a missing "/tmp/NOTHERE.PLT" is then refused as a start file
// that cannot be opened); empty when the argument is no host path on a drive.
std::string dosNameOfHostPath(const char* argument) {
  std::filesystem::path path(argument);
  std::error_code error;
  char dosName[view::kStartNameWidth];
  if (std::filesystem::exists(path, error)) {
    return HostToDosPath(argument, dosName, sizeof dosName) == 0 ? dosName : "";
  }
  // A switch ("/D") is a name right under the root: a host path has a folder of its own.
  std::filesystem::path folder = path.parent_path();
  bool hostPath = path.has_filename() && !folder.empty() && folder != path.root_path();
  if (!hostPath || !std::filesystem::is_directory(folder, error)) return "";
  if (HostToDosPath(folder.c_str(), dosName, sizeof dosName) != 0) return "";
  std::string name = dosName;
  if (!name.empty() && name.back() != '\\') name += '\\';
  return name + path.filename().string();
}

// The program's arguments as one command line; an argument that is a host path is given by its
// DOS name, so that host paths ("forms/MAIN.PLT", "/tmp/NOTHERE.PLT") read neither as switches
// nor as names outside the drives (a folder is then refused as a start file that cannot be opened).
std::string joinedCommandLine(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    std::string dosName = dosNameOfHostPath(argv[i]);
    line += dosName.empty() ? argv[i] : dosName;
  }
  return line;
}

view::StartFileSystem realFileSystem() {
  view::StartFileSystem system;
  system.exists = [](const std::string& name) {
    OFSTRUCT info{};
    return OpenFile(name.c_str(), &info, OF_EXIST) != HFILE_ERROR;
  };
  system.firstFormOfPack = [](const std::string& name) {
    char buffer[128];
    lstrcpyn(buffer, name.c_str(), sizeof buffer);
    return _INITPLR(buffer) != 0 ? std::string(buffer) : std::string();
  };
  system.fullPath = [](const std::string& name) {
    OFSTRUCT info{};
    if (OpenFile(name.c_str(), &info, OF_EXIST) == HFILE_ERROR) return std::string();
    char path[sizeof info.szPathName];
    OemToAnsi(info.szPathName, path);
    return std::string(path);
  };
  return system;
}

}  // namespace

namespace view {

HWND startPlayer(int argc, char** argv, int* exitCode) {
  *exitCode = 0;
  HINSTANCE instance = PltProgramInstance();
  _SETEDITMODE(0);
  for (int entries = kQueueEntries; entries > 0 && !SetMessageQueue(entries); --entries) {}
  LoadString(instance, 20, g_productName, sizeof g_productName);
  if (!REGISTERPLAYERCLASS(instance) || _REGISTERTABLECLASS(instance) == 0 || _TSTCLASSREGISTRATION(instance) == 0) {
    return 0;
  }
  // Without the line edit class the player goes on; its input boxes then have no control.
  _EDITREGISTRATION(instance);
  _SETCLASSINITIATED(1);
  _SETTSTCLASSREGISTERED(1);
  _SETISEDITLINEREG(1);
  char title[26];
  LoadString(instance, 21, title, sizeof title);
  _SETINSTANCE(instance);
  _SETVERSION(LOBYTE(GetVersion()));
  _SETVIEWFORMAT(RegisterClipboardFormat("PltFormat"));
  std::string line = joinedCommandLine(argc, argv);
  bool debug = view::HASDEBUGSWITCH(line);
  _SETCMDLINE(line.c_str());
  char moduleName[121];
  GetModuleFileName(instance, moduleName, sizeof moduleName);
  bool helper = view::isHelperModuleName(moduleName);
  std::string name = view::chooseStartName(line, helper);
  HWND window = CreateWindow("PeltraPlayer", title, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, 0, 0, instance, nullptr);
  if (window == 0) return 0;
  _SETHMAIN(window);
  _SETDEBUGMODE(0);
  std::string start = view::checkStartFile(name, realFileSystem());
  _SETINFILE(start.c_str());
  if (!start.empty()) {
    ShowWindow(window, SW_HIDE);
    UpdateWindow(window);
    // Without a debugger window scripts run without waiting, so a debug start never hangs.
    if (debug) {
      _SETDEBUGMODE(1);
      _SETHPLTCOMP(FindWindow("PLTCOMP", nullptr));
      HGLOBAL nameBlock = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE, 128);
      if (nameBlock == 0 || _INITPOPUPQUEUE() == 0) {
        if (nameBlock != 0) GlobalFree(nameBlock);
        DestroyWindow(window);
        return 0;
      }
      _SETHPLXFILENAME(nameBlock);
    }
    PostMessage(window, WM_COMMAND, kCommandRun, 0);
  } else if (helper) {
    DestroyWindow(window);
    return 0;
  } else if (view::namesStartFile(line, helper)) {
    // The form named on the command line is not there: say so and end with an error, as when it
    // cannot be read.
    char text[40];
    LoadString(instance, kStringCannotOpen, text, sizeof text);
    MessageBox(0, text, name.c_str(), MB_OK | MB_ICONSTOP | MB_TASKMODAL);
    DestroyWindow(window);
    *exitCode = 1;
    return 0;
  } else {
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
  }
  return window;
}

int runPlayer() {
  MSG message;
  while (GetMessage(&message, 0, 0, 0)) {
    HWND client = _GETMDICURRENT();
    if (client != 0 && TranslateMDISysAccel(client, &message)) continue;
    if (_CUSTOMTRANSLATEACCELERATOR(&message) != 0) continue;
    TranslateMessage(&message);
    DispatchMessage(&message);
  }
  _RELEASEALLRESOURCES();
  return static_cast<int>(message.wParam);
}

}  // namespace view
