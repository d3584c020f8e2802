// The exported script API's command entries: each runs its form command through the executor
// exactly as a script's command would, with texts cut to what a script can pass.
#include <cstdio>
#include <string>

#include "forms/builtins/actions_executor.h"
#include "forms/window/running_forms.h"
#include "model/pass_on_entry.h"
#include "plt_script_api.h"
#include "plt_panel.h"
#include "model/form_record.h"
#include "model/object_commands.h"
#include "model/task_state.h"
#include "script/builtins.h"

using namespace plt::forms;

namespace {

using namespace plt::script;
using plt::passOn;

// Each text holds at most 255 characters and its NUL; lstrcpyn drops whatever lies beyond.
constexpr size_t kCommandText = 256;

// The first text names the command's objects; an object id there stands for its object's name.
WORD command(HWND formWindow, WORD code, LPCSTR text1, LPCSTR text2, int16_t objectIndex = 0) {
  // The executor's answer is not known here: EXECFORMCOMMAND returns nothing and silently drops a
  // command while another one runs, so the 0 returned says neither success nor failure.
  PLT_ENTRY(0);
  char first[kCommandText] = {}, second[kCommandText] = {};
  // When the first text cannot be turned into names, no command runs at all, and the caller still
  // gets 0.
  if (!plt::objectNameText(formWindow, text1, first, sizeof first)) return 0;
  // A null second text stays the empty string that the buffer was filled with.
  if (text2 != nullptr) lstrcpyn(second, text2, sizeof second);
  EXECFORMCOMMAND(formWindow, objectIndex, code, 0, first, second);
  return 0;
}

// The index of the object whose id is given, 0 when none has it.
int16_t indexOfId(HWND formWindow, WORD id) {
  // A negative index becomes 0, so an unknown id has the same effect as the id of the object at
  // index 0.
  int16_t index = ::OBJECTINDEXFROMID(plt::formOfWindow(formWindow), id);
  return index < 0 ? 0 : index;
}

}  // namespace

// RESULT is a fixed answer, not the command's outcome: _PLPOPIN returns 1 even when its object
// does not exist and nothing opens.
#define PELTRA_TWO_TEXTS(NAME, CODE, RESULT)                                     \
  PLT_API WORD NAME(HWND formWindow, LPCSTR first, LPCSTR second) {             \
    command(formWindow, CODE, first, second);                                   \
    return RESULT;                                                              \
  }
#define PELTRA_TARGET(NAME, CODE) \
  PLT_API WORD NAME(HWND formWindow, LPCSTR target) { return command(formWindow, CODE, target, ""); }
// The single text goes second because the commands built with this macro, such as kCmdChain and
// kCmdSetTitle, read their parameter there; the first stays empty.
#define PELTRA_PARAMETER(NAME, CODE, RESULT)         \
  PLT_API WORD NAME(HWND formWindow, LPCSTR text) {  \
    command(formWindow, CODE, "", text);             \
    return RESULT;                                   \
  }
#define PELTRA_NO_TEXT(NAME, CODE) \
  PLT_API WORD NAME(HWND formWindow) { return command(formWindow, CODE, "", ""); }

// The first text names what gets checked, the second what gets unchecked before it.
PELTRA_TWO_TEXTS(_PLSETCHECK, kCmdSetCheck, 0)
PELTRA_TWO_TEXTS(_PLDISPLAY, kCmdDisplay, 0)
PELTRA_TWO_TEXTS(_PLPOPIN, kCmdPopin, 1)
PELTRA_TWO_TEXTS(_PLMESSAGE, kCmdMessage, 0)
PELTRA_TWO_TEXTS(_PLRUN, kCmdRun, 0)
PELTRA_TWO_TEXTS(_PLFILELIST, kCmdFileList, 0)
PELTRA_TWO_TEXTS(_PLDIRLIST, kCmdDirList, 0)
PELTRA_TWO_TEXTS(_PLSAVE, kCmdSave, 0)
PELTRA_TWO_TEXTS(_PLZOOMEFFECT, kCmdZoomEffect, 0)
PELTRA_TWO_TEXTS(_PLOBJECTLIST, kCmdObjectList, 1)
PELTRA_TARGET(_PLHIDE, kCmdHide)
PELTRA_TARGET(_PLSHOW, kCmdShow)
PELTRA_TARGET(_PLUNCHECK, kCmdUnCheck)
PELTRA_TARGET(_PLCLICK, kCmdClick)
PELTRA_TARGET(_PLSENDCLICK, kCmdSendClick)
PELTRA_TARGET(_PLCLEAR, kCmdClear)
PELTRA_PARAMETER(_PLCHAIN, kCmdChain, 1)
PELTRA_PARAMETER(_PLDBACCESS, kCmdDbAccess, 0)
PELTRA_PARAMETER(_PLDBOPEN, kCmdDbOpen, 0)
PELTRA_PARAMETER(_PLSETTITLE, kCmdSetTitle, 0)
PELTRA_NO_TEXT(_PLCLOSE, kCmdClose)
PELTRA_NO_TEXT(_PLPRINT, kCmdPrint)
PELTRA_NO_TEXT(_PLDBCLOSE, kCmdDbClose)
PELTRA_NO_TEXT(_PLDBFIRST, kCmdDbFirst)
PELTRA_NO_TEXT(_PLDBLAST, kCmdDbLast)
PELTRA_NO_TEXT(_PLDBPRIOR, kCmdDbPrior)
PELTRA_NO_TEXT(_PLDBNEXT, kCmdDbNext)
PELTRA_NO_TEXT(_PLDBWRITE, kCmdDbWrite)
PELTRA_NO_TEXT(_PLDBAPPEND, kCmdDbAppend)
PELTRA_NO_TEXT(_PLDBCUR, kCmdDbCur)
PELTRA_NO_TEXT(_PLWINENABLE, kCmdWinEnable)
PELTRA_NO_TEXT(_PLWINDISABLE, kCmdWinDisable)
PELTRA_NO_TEXT(_PLWINSHOW, kCmdWinShow)
PELTRA_NO_TEXT(_PLWINHIDE, kCmdWinHide)
PELTRA_TWO_TEXTS(_PLSQLACCESS, kCmdSqlAccess, 0)
PELTRA_NO_TEXT(_PLFORMREQUEST, kCmdFormRequest)
PELTRA_NO_TEXT(_PLFORMNEXT, kCmdFormNext)
PELTRA_NO_TEXT(_PLFORMPRIOR, kCmdFormPrior)
PELTRA_NO_TEXT(_PLFORMCLEAR, kCmdFormClear)
PELTRA_NO_TEXT(_PLFORMFIRST, kCmdFormFirst)
PELTRA_NO_TEXT(_PLFORMLAST, kCmdFormLast)

// The form master's writing commands: the target text is the connection digit (0 outside 0 to 9)
// followed by the name.
#define PELTRA_FORM_WRITE(NAME, CODE)                                                    \
  PLT_API WORD NAME(HWND formWindow, int16_t row, LPCSTR name, LPCSTR text) {           \
    char target[16];                                                                     \
    std::snprintf(target, sizeof target, "%1d%.9s", row < 0 || row > 9 ? 0 : row,        \
                  name != nullptr ? name : "");                                          \
    return command(formWindow, CODE, target, text != nullptr ? text : "");               \
  }
PELTRA_FORM_WRITE(_PLFORMINSERT, kCmdFormInsert)
PELTRA_FORM_WRITE(_PLFORMDELETE, kCmdFormDelete)
PELTRA_FORM_WRITE(_PLFORMUPDATE, kCmdFormUpdate)

// Load appends ".TXT" to a name without extension: the caller's text is copied first.
PLT_API WORD _PLLOAD(HWND formWindow, LPCSTR object, LPCSTR file) {
  // At most 127 characters are kept. The executor gets the copy made in command's 256-byte buffer,
  // which leaves at least 128 bytes free behind the name for the extension.
  char name[128] = {};
  if (file != nullptr) lstrcpyn(name, file, sizeof name);
  return command(formWindow, kCmdLoad, object, name);
}

PLT_API WORD _PLBEEP(HWND formWindow, int16_t tone) {
  char text[16];
  // The executor takes only texts, so the number travels as decimal digits and kCmdBeep reads it
  // back with atoi. The longest, "-32768", fits easily.
  std::snprintf(text, sizeof text, "%d", tone);
  return command(formWindow, kCmdBeep, "", text);
}

PLT_API WORD _PLDELAY(HWND formWindow, LONG milliseconds) {
  char text[16];
  // The longest text, "-2147483648", needs 12 bytes with its NUL. kCmdDelay turns a negative time
  // into 0.
  std::snprintf(text, sizeof text, "%ld", static_cast<long>(milliseconds));
  return command(formWindow, kCmdDelay, "", text);
}

PLT_API WORD _PLPOPUP(HWND formWindow, WORD objectId, LPCSTR formFile) {
  PLT_ENTRY(0);
  // The index tells openPopupForm which object's rectangle to store as the zoom rectangle. The 1
  // returned does not mean that the popup opened.
  command(formWindow, kCmdPopup, "", formFile, indexOfId(formWindow, objectId));
  return 1;
}

PLT_API WORD _PLMODALPOPUP(HWND formWindow, WORD objectId, LPCSTR formFile) {
  PLT_ENTRY(0);
  command(formWindow, kCmdModalPopup, "", formFile, indexOfId(formWindow, objectId));
  // kCmdModalPopup does not wait by itself: it disables the form behind the popup or, when none
  // opened, posts kMsgPopupClosed to the form. The waiting happens here, after the command has
  // ended, so that the popup's own commands are not dropped as nested ones. The form may be gone
  // by now, hence the check.
  if (IsWindow(formWindow)) MODALMESSAGELOOP(formWindow);
  return 1;
}

PLT_API WORD _PLWINCLOSE(HWND formWindow) {
  PLT_ENTRY(0);
  if (!IsWindow(formWindow)) return 0;
  // The close is sent, not posted, so the form may already be destroyed when this returns. The 1
  // says that there was a window to close, not that it closed.
  _PLCLOSE(formWindow);
  return 1;
}

// The entries that only pass their arguments on, one row each (model/pass_on_entry.h).
// clang-format off
PLT_API WORD _PLMDICASCADE(HWND formWindow) { return passOn<WORD>(plt::forms::MDIARRANGECMD, formWindow, WM_MDICASCADE); }
// The MDI rows call the worker directly instead of going through the executor as kCmdMdiTile does,
// so a running command does not stop them.
PLT_API WORD _PLMDITILE(HWND formWindow) { return passOn<WORD>(plt::forms::MDIARRANGECMD, formWindow, WM_MDITILE); }
PLT_API WORD _PLMDIARRANGE(HWND formWindow) { return passOn<WORD>(plt::forms::MDIARRANGECMD, formWindow, WM_MDIICONARRANGE); }
// clang-format on

