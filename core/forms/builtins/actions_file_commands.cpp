// The executor's file, program and list commands (see actions_file_commands.h).
#include "forms/builtins/actions_file_commands.h"

#include <cstdio>
#include <cstring>

#include "forms/builtins/actions_executor.h"
#include "kernel/locked_block.h"
#include "model/content_files.h"
#include "model/file_dialog.h"
#include "model/form_file_writer.h"
#include "model/form_record.h"
#include "model/object_commands.h"
#include "model/object_data.h"
#include "model/runtime_pack.h"
#include "model/shared_routines.h"
#include "model/task_state.h"
#include "model/zoom_effect.h"
#include "win16.h"

namespace plt::forms {

namespace {

// Carries out the form commands that touch files, programs and lists, returning early when a name
// or file they need cannot be used. Load and Save share chooseFile, which settles the extension
// and any wildcards in a 128-byte name buffer; the commands that take an object share findObject
// and stop on its negative result. Object content passes between file and form through the model's
// load, set and write routines, while Save without an object name writes the form's data text
// instead. Nothing is kept between commands: the form is reached anew from its window handle.
constexpr size_t kNameWidth = 128;
constexpr UINT kStringCannotRun = 502;
constexpr UINT kFileListAttributes = 0;
constexpr UINT kDirListAttributes = 0xC010;
constexpr int kZoomSteps = 30, kZoomTrail = 8, kZoomSecondSteps = 50;

// A blank rules a pattern out: "my file*.txt" counts as a plain name and opens no dialog.
bool hasWildcards(const char* name) {
  return std::strchr(name, ' ') == nullptr && (std::strchr(name, '*') != nullptr || std::strchr(name, '?') != nullptr);
}

// The file name a Load or Save works on: the given one with `extension` added when it has none;
// a pattern is replaced by the file chosen in the dialog (kept when the dialog is cancelled).
void chooseFile(HWND formWindow, const char* file, const char* extension, bool save, char* name) {
  // Four bytes stay free for the extension: at most 123 characters are copied, and 123 + 4 + the
  // terminator fill the 128 bytes exactly. An extension passed in must therefore not exceed four
  // characters, point included.
  lstrcpyn(name, file, static_cast<int>(kNameWidth - 4));
  if (!HASFILEEXTENSION(name)) lstrcat(name, extension);
  // The extension is already in place here, so a pattern without one, such as "A*", reaches the
  // dialog filter as "A*.TXT".
  if (!hasWildcards(name)) return;
  char filter[256];
  patternFilter(name, filter, sizeof filter);
  char chosen[kNameWidth] = {};
  if (FILEDIALOG(formWindow, save ? "Save As" : "Load", name, filter, chosen, sizeof chosen,
                 save ? kFileDialogSave : 0)) {
    lstrcpyn(name, chosen, static_cast<int>(kNameWidth));
  }
}

// Answers -1 for a missing or empty name without searching, so callers need to test only for a
// negative index. `kind` may be null when the caller has no use for it.
int findObject(HWND formWindow, const char* name, WORD* kind) {
  if (name == nullptr || name[0] == '\0') return -1;
  return _FINDOBJECT(formWindow, name, kind, nullptr);
}

// The extension a saved object's content gets: pictures and buttons by their data format.
const char* contentExtension(HWND formWindow, int index, WORD kind) {
  if (kind != kKindPicture && kind != kKindButton) return ".TXT";
  FormView form(formOfWindow(formWindow));
  // The format word carries other bits beside the format itself, so it is masked before being
  // compared.
  WORD format = form.object(index).dataFormat() & kDataFormatMask;
  return format == 3 ? ".WMF" : format == 2 ? ".BMP" : ".TXT";
}

void writeFormTexts(HWND formWindow, const char* name) {
  HGLOBAL text = GETFORMDATATEXT(formOfWindow(formWindow));
  if (text == 0) return;
  if (platform::LockedBlock<const char> bytes(text); bytes) {
    OFSTRUCT ofs{};
    HFILE file = OpenFile(name, &ofs, OF_CREATE | OF_WRITE);
    if (file != HFILE_ERROR) {
      // The length stops at the terminator or at the block's size, whichever comes first, so the
      // unused rest of the block stays out of the file.
      _lwrite(file, bytes.get(), static_cast<UINT>(strnlen(bytes.get(), GlobalSize(text))));
      _lclose(file);
    }
  }
  // The lock ended with the if statement above, so the block is unlocked when freed, whether or
  // not the file could be opened.
  GlobalFree(text);
}

}  // namespace

void runProgramCommand(HWND formWindow, const char* program, const char* arguments) {
  char name[kNameWidth];
  lstrcpyn(name, program, sizeof name);
  if (name[0] == '\0' || !LOCATEPACKEDFILE(name)) return;
  char line[2 * kNameWidth + 2];
  // Both formats consume two strings; the second one avoids a trailing blank when there are no
  // arguments. A longer line is cut to 257 characters.
  std::snprintf(line, sizeof line, arguments[0] != '\0' ? "%s %s" : "%s%s", name, arguments);
  HCURSOR previous = SetCursor(LoadCursor(0, IDC_WAIT));
  UINT started = WinExec(line, SW_SHOWNORMAL);
  SetCursor(previous);
  // WinExec reports success with a value above 32; anything else is an error code and leads to the
  // warning.
  if (started > 32) return;
  char format[64] = "Impossible to run %s";
  LoadString(task().host.instance, kStringCannotRun, format, sizeof format);
  char warning[kNameWidth + 64];
  std::snprintf(warning, sizeof warning, format, name);
  MessageBox(formWindow, warning, task().host.appName, MB_OK | MB_ICONEXCLAMATION);
}

void loadCommand(HWND formWindow, const char* objectName, const char* file) {
  char name[kNameWidth];
  chooseFile(formWindow, file, ".TXT", false, name);
  if (!LOCATEPACKEDFILE(name)) return;
  if (objectName[0] == '\0') {
    // What the form's boxes would read from such a file is not settled: they are cleared.
    HGLOBAL empty = NEWTEXTHANDLE("");
    if (empty != 0) SETFORMDATAFROMTEXT(formOfWindow(formWindow), empty);
    return;
  }
  WORD kind = 0;
  int index = findObject(formWindow, objectName, &kind);
  if (index < 0) return;
  WORD format = 0;
  // The object's kind, found above, goes into reading the file, so the lookup has to come first. A
  // zero result leaves the object's present data in place.
  DWORD data = LOADOBJECTDATAFILE(name, kind, &format);
  if (data != 0) SETOBJECTDATA(formWindow, index, data, format, 0);
}

void saveCommand(HWND formWindow, const char* objectName, const char* file) {
  if (file[0] == '\0') return;
  char name[kNameWidth];
  if (objectName[0] == '\0') {
    chooseFile(formWindow, file, ".TXT", true, name);
    writeFormTexts(formWindow, name);
    return;
  }
  WORD kind = 0;
  // The object is looked up before the file name is settled: its kind and data format choose the
  // extension, and an unknown object ends the command before a dialog opens or a file is created.
  int index = findObject(formWindow, objectName, &kind);
  if (index < 0) return;
  chooseFile(formWindow, file, contentExtension(formWindow, index, kind), true, name);
  OFSTRUCT ofs{};
  // OF_CREATE empties an existing file, so the new content replaces the old instead of overwriting
  // its beginning.
  HFILE out = OpenFile(name, &ofs, OF_CREATE | OF_WRITE);
  if (out == HFILE_ERROR) return;
  {
    FormView form(formOfWindow(formWindow));
    WRITEOBJECTCONTENT(out, form.object(index).bytes(), 0);
  }
  _lclose(out);
}

void fileListCommand(HWND formWindow, const char* objectName, const char* pattern, bool directories) {
  WORD kind = 0;
  int index = findObject(formWindow, objectName, &kind);
  if (index < 0 || kind == kKindMenuItem || kind == kKindPanel) return;
  FILELISTTOOBJECT(formWindow, index, pattern, directories ? kDirListAttributes : kFileListAttributes);
}

void zoomEffectCommand(HWND formWindow, const char* fromName, const char* toName) {
  int from = findObject(formWindow, fromName, nullptr), to = findObject(formWindow, toName, nullptr);
  if (from < 0 || to < 0) return;
  RECT rects[2] = {GETOBJECTDEVICERECT(formWindow, static_cast<int16_t>(from)),
                   GETOBJECTDEVICERECT(formWindow, static_cast<int16_t>(to))};
  // The animation is drawn on the display, not in the form window, so both corners go from client
  // to screen coordinates. An empty rectangle, as a menu item gives, shrinks to a point at the
  // client area's top left corner.
  for (RECT& r : rects) {
    POINT a{r.left, r.top}, b{r.right, r.bottom};
    ClientToScreen(formWindow, &a);
    ClientToScreen(formWindow, &b);
    r = RECT{a.x, a.y, b.x, b.y};
  }
  HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  if (dc == 0) return;
  ZOOMEFFECT(dc, rects[0], rects[1], kZoomSteps, kZoomTrail, kZoomSecondSteps, kZoomTrail);
  DeleteDC(dc);
}

}  // namespace plt::forms
