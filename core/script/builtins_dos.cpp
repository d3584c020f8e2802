// The system built-ins on directories, files, disks, programs and the environment: CHDIR, KILL,
// MKDIR, RENAME, RMDIR, GETDIR$, DiskFreeSpace, FileCopy, ExeName$, GetDOSEnv$, SHELL, Compress,
// Decompress and the file dialogs FileDlg$ and FileDlg2$. Paths are DOS paths on the layer's drives.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "model/file_dialog.h"
#include "model/task_state.h"
#include "script/builtin_call.h"
#include "win16.h"

extern char** environ;

namespace plt::script {

namespace {

constexpr UINT kCopyPiece = 64000;
constexpr int kExeNameSize = 80;
constexpr DWORD kProgramDeadlineMs = 120000;

// The drive (1 = A) named by the first character of the text, 0 (the current drive) otherwise.
UINT driveOf(const char* text) {
  int c = std::toupper(static_cast<unsigned char>(text[0]));
  return c >= 'A' && c <= 'Z' ? static_cast<UINT>(c - 'A' + 1) : 0;
}

int32_t changeDirectory(const char* path) {
  if (DosSetCurrentDir(path) != 0) return -1;
  UINT drive = driveOf(path);
  if (drive != 0 && path[1] == ':') {
    DosSetDrive(drive - 1);
    return DosGetDrive() == drive - 1 ? 0 : -1;
  }
  return 0;
}

void currentDirectory(const char* driveText, char* out) {
  UINT drive = driveOf(driveText);
  char directory[kTextSlot] = {};
  if (DosGetCurrentDir(drive, directory, sizeof directory) != 0) return;
  char letter = static_cast<char>('A' + (drive == 0 ? DosGetDrive() : drive - 1));
  std::string full = std::string(1, letter) + ":\\" + directory;
  lstrcpyn(out, full.c_str(), kTextSlot);
}

// A drive that does not exist (or has no disk) has no free space.
int32_t freeSpace(const char* driveText) {
  DOSDISKFREE info{};
  if (DosGetDiskFree(driveOf(driveText), &info) != 0) return 0;
  return static_cast<int32_t>(static_cast<uint32_t>(info.freeClusters) * info.sectorsPerCluster * info.bytesPerSector);
}

}  // namespace

// 0 when the whole source was copied, -1 otherwise (a partial destination is deleted).
int copyFile(const char* source, const char* destination) {
  HFILE in = _lopen(source, OF_READ);
  if (in == HFILE_ERROR) return -1;
  HFILE out = _lcreat(destination, 0);
  if (out == HFILE_ERROR) {
    _lclose(in);
    return -1;
  }
  std::string piece(kCopyPiece, '\0');
  bool failed = false;
  for (;;) {
    UINT got = _lread(in, piece.data(), kCopyPiece);
    if (got == static_cast<UINT>(HFILE_ERROR) || _lwrite(out, piece.data(), got) != got) {
      failed = true;
      break;
    }
    if (got < kCopyPiece) break;
  }
  _lclose(in);
  _lclose(out);
  if (failed) DosDelete(destination);
  return failed ? -1 : 0;
}

// The value of the variable (compared without regard to case), or with an empty name every
// variable's name joined by ";".
void environmentText(const char* name, char* out) {
  std::string result;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const char* text = *entry;
    while (*text == ' ') ++text;
    const char* equals = std::strchr(text, '=');
    std::string variable = equals != nullptr ? std::string(text, equals) : std::string(text);
    if (name[0] == '\0') {
      result += (result.empty() ? "" : ";") + variable;
    } else if (lstrcmpi(variable.c_str(), name) == 0) {
      result = equals != nullptr ? equals + 1 : "";
      break;
    }
  }
  lstrcpyn(out, result.c_str(), kTextSlot);
}

// FileDlg$: the pattern from its first "*" offered as the custom filter beside all files, the
// initial file, the title and the dialog's flags (1 the save dialog); TRUE when a file was chosen.
BOOL fileDialog(HWND owner, const char* pattern, const char* initial, const char* title, WORD flags, char* out) {
  out[0] = '\0';
  if (!IsWindow(owner)) return FALSE;
  char cutPattern[81], cutTitle[81];
  lstrcpyn(cutPattern, pattern, sizeof cutPattern);
  lstrcpyn(cutTitle, title, sizeof cutTitle);
  lstrcpyn(out, initial, 81);
  const char* star = std::strchr(cutPattern, '*');
  std::string custom = star != nullptr ? star : "*.*";
  std::string filter = custom == "*.*" ? "All Files(*.*)|*.*|"
                                       : "Custom Files(" + custom + ")|" + custom + "|All Files(*.*)|*.*|";
  if (FILEDIALOG(owner, cutTitle, cutPattern, filter.c_str(), out, kTextSlot, flags)) return TRUE;
  out[0] = '\0';
  return FALSE;
}

// Compresses (or with `expand` expands) through the program PRESSA: 0 when the destination exists
// once it has finished, -1 when it failed or could not start, -2 for an empty name or an
// unreadable source. PRESSA is found as programs started by name are (beside the host program
// first).
int compressFile(const char* source, const char* destination, const char* password, bool expand) {
  if (source[0] == '\0' || destination[0] == '\0') return -2;
  OFSTRUCT ofs{};
  if (OpenFile(source, &ofs, OF_EXIST | OF_READ) == HFILE_ERROR) return -2;
  char cutPassword[81];
  lstrcpyn(cutPassword, password, sizeof cutPassword);
  std::string command = std::string("PRESSA ") + source + " " + destination;
  if (cutPassword[0] != '\0') command += std::string(" ") + cutPassword;
  command += expand ? " /D" : " /C";
  HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
  HINSTANCE started = WinExec(command.c_str(), SW_SHOWNORMAL);
  if (started > 32) PltWaitForProgram(started, kProgramDeadlineMs);
  SetCursor(old);
  if (started <= 32) return -1;
  return OpenFile(destination, &ofs, OF_EXIST) != HFILE_ERROR ? 0 : -1;
}

namespace {

int32_t startProgram(const char* commandLine, int32_t mode) {
  UINT show = mode == 0 ? SW_SHOWMINNOACTIVE : static_cast<uint32_t>(mode) > 8 ? SW_SHOWNORMAL : static_cast<UINT>(mode);
  HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
  HINSTANCE started = WinExec(commandLine, show);
  SetCursor(old);
  return started > 32 ? static_cast<int32_t>(started) : 0;
}

}  // namespace

}  // namespace plt::script

// The exported entries of C callers: FileCopy (the window is not used) and GetDOSEnv$.
PLT_API int16_t _PLFILECOPY(HWND, LPCSTR source, LPCSTR destination) {
  PLT_ENTRY(0);
  return plt::script::copyFile(source, destination) == 0 ? 1 : 0;
}

PLT_API int16_t _PLFILEDLG(HWND formWindow, LPCSTR pattern, LPSTR file, LPCSTR title, int16_t criteria) {
  PLT_ENTRY(0);
  char initial[plt::script::kTextSlot];
  lstrcpyn(initial, file, sizeof initial);
  return plt::script::fileDialog(formWindow, pattern, initial, title, static_cast<WORD>(criteria), file) ? 1 : 0;
}

PLT_API int16_t _PLFILEDLG2(HWND formWindow, LPCSTR title, LPCSTR pattern, LPCSTR filter, LPSTR file, int16_t size,
                            LONG criteria) {
  PLT_ENTRY(0);
  if (!IsWindow(formWindow) || file == nullptr || size <= 0) return 0;
  file[0] = '\0';
  if (plt::FILEDIALOG(formWindow, title, pattern, filter != nullptr && filter[0] != '\0' ? filter : nullptr, file,
                      static_cast<WORD>(std::min<int>(size, plt::script::kTextSlot)), static_cast<WORD>(criteria))) {
    return 1;
  }
  file[0] = '\0';
  return 0;
}

PLT_API LONG _PLDIRECTORYDLG(HWND formWindow, LPSTR directory) {
  PLT_ENTRY(0);
  if (directory == nullptr) return 0;
  return plt::DIRECTORYDIALOG(formWindow, directory) ? 1 : 0;
}

PLT_API int16_t _PLCOMPRESS(LPCSTR source, LPCSTR destination, LPCSTR password) {
  PLT_ENTRY(0);
  return plt::script::compressFile(source, destination, password != nullptr ? password : "", false) == 0 ? 1 : 0;
}

PLT_API int16_t _PLDECOMPRESS(LPCSTR source, LPCSTR destination, LPCSTR password) {
  PLT_ENTRY(0);
  return plt::script::compressFile(source, destination, password != nullptr ? password : "", true) == 0 ? 1 : 0;
}

PLT_API int16_t _PLGETDOSENV(LPCSTR name, LPSTR buffer) {
  PLT_ENTRY(0);
  plt::script::environmentText(name != nullptr ? name : "", buffer);
  return static_cast<int16_t>(lstrlen(buffer));
}

namespace plt::script {

namespace {

bool runDosBuiltin(BuiltinCall& call) {
  const BuiltinCall& a = call;
  BuiltinResult& r = call.result;
  switch (call.code) {
    case kBiChDir: r.number = changeDirectory(a[0].text); return true;
    case kBiKill: r.number = DosDelete(a[0].text) == 0 ? 1 : 0; return true;
    case kBiMkDir: r.number = DosMakeDir(a[0].text) == 0 ? 1 : 0; return true;
    case kBiRename: r.number = DosRename(a[0].text, a[1].text) == 0 ? 1 : 0; return true;
    case kBiRmDir: r.number = DosRemoveDir(a[0].text) == 0 ? 1 : 0; return true;
    case kBiGetDir: currentDirectory(a[0].text, r.text); return true;
    case kBiDiskFreeSpace: r.number = freeSpace(a[0].text); return true;
    case kBiFileCopy: r.number = copyFile(a[0].text, a[1].text) == 0 ? 1 : 0; return true;
    case kBiExeName: {
      HINSTANCE instance = static_cast<HINSTANCE>(GetWindowWord(call.context.formWindow, GWW_HINSTANCE));
      if (instance == 0) instance = task().host.instance;
      GetModuleFileName(instance, r.text, kExeNameSize);
      return true;
    }
    case kBiGetDosEnv: environmentText(a[0].text, r.text); return true;
    case kBiShell: r.number = startProgram(a[0].text, a[1].number); return true;
    case kBiCompress:
    case kBiDecompress:
      r.number = compressFile(a[0].text, a[1].text, a[2].text, call.code == kBiDecompress) == 0 ? 1 : 0;
      return true;
    case kBiFileDlg:
      fileDialog(call.context.formWindow, a[0].text, a[1].text, a[2].text, static_cast<WORD>(a[3].number), r.text);
      return true;
    case kBiFileDlg2: {
      char file[kTextSlot] = {};
      if (_PLFILEDLG2(call.context.formWindow, a[0].text, a[1].text, a[2].text, file,
                      static_cast<int16_t>(std::clamp<int32_t>(a[3].number, 0, kTextSlot)), a[4].number)) {
        lstrcpyn(r.text, file, kTextSlot);
      }
      return true;
    }
    default: return false;
  }
}

}  // namespace

const bool kWorkerRegistered = registerBuiltinWorker(BuiltinFamily::kDos, runDosBuiltin);

}  // namespace plt::script
