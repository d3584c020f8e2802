// The form command executor: the built-in commands that an action or a script runs on its form,
// and the script-running action codes. One command runs at a time; commands that wait or run
// scripts free the executor while they do.
#include <cstdlib>
#include <cstring>

#include "data/sql_connections.h"
#include "data/sql_statements.h"
#include "forms/builtins/actions_file_commands.h"
#include "forms/window/form_master.h"
#include "forms/builtins/office_commands.h"
#include "forms/window/running_forms.h"
#include "kernel/locked_block.h"
#include "model/form_record.h"
#include "model/object_commands.h"
#include "model/object_data.h"
#include "model/object_list.h"
#include "model/task_state.h"
#include "forms/builtins/actions_executor.h"
#include "script/builtins.h"
#include "script/dbase_files.h"
#include "script/interpreter.h"
#include "script/message_wait.h"
#include "win16.h"

using namespace plt::forms;

namespace plt::forms {
namespace {

using namespace script;  // the command codes kCmd...

// The block that carries the next form's name to kMsgReplaceForm: up to 119 characters and the
// NUL.
constexpr size_t kChainBlockBytes = 120;
constexpr DWORD kInactiveMessagePumpMs = 200;
// The value of BS_AUTORADIOBUTTON, compared with the low four bits of a button's window style.
constexpr WORD kButtonStyleAutoRadio = 9;
// Each of these characters ends a name, so "OK; Cancel,Help" gives three names and runs of
// separators give no empty ones.
constexpr char kNameSeparators[] = " ;,";

// Runs `work` with the executor free, so that what it starts may run commands.
template <typename Work>
void released(Work work) {
  // A command started inside `work` sets the busy flag and clears it again when it ends. The flag
  // is therefore set anew afterwards, so that the rest of the outer command keeps the executor to
  // itself until EXECFORMCOMMAND clears it.
  ActionState& state = actionState();
  state.busy = false;
  work();
  state.busy = true;
}

// Searches from the end and stops at the first path separator, so a point in a directory does not
// count: "C:\A.B\FORM" has no extension, "FORM.PLT" has one.
bool hasExtension(const char* name) {
  for (size_t i = strlen(name); i > 0; --i) {
    char c = name[i - 1];
    if (c == '.') return true;
    if (c == '\\' || c == ':' || c == '/') return false;
  }
  return false;
}

// The current input file becomes `name` (".PLT" added without extension), cut to its field.
const char* setInputForm(const char* name) {
  char* inFile = task().host.inFile;
  // The four bytes held back are for ".PLT". In a field of 80 bytes, 75 characters are kept, and
  // with the extension and the NUL they fill exactly 80.
  lstrcpyn(inFile, name, sizeof task().host.inFile - 4);
  if (!hasExtension(inFile)) lstrcat(inFile, ".PLT");
  return inFile;
}

void displayText(HWND formWindow, const char* objectName, const char* text) {
  HGLOBAL record = formOfWindow(formWindow);
  // A named object gets the text as its data; without a name, the text goes straight to the
  // windows of all edit and input boxes. An unknown name changes nothing.
  if (objectName != nullptr && objectName[0] != '\0') {
    int index = _FINDOBJECT(formWindow, objectName, nullptr, nullptr);
    if (index >= 0) _SETDATA(formWindow, static_cast<int16_t>(index), NEWTEXTHANDLE(text), 1, 0);
    return;
  }
  FormView form(record);
  if (!form.valid()) return;
  for (int i = 0; i < form.count(); ++i) {
    ObjectSlot object = form.object(i);
    if ((object.kind() == kKindEditBox || object.kind() == kKindInputBox) && object.window() != 0) {
      SetWindowText(object.window(), text);
    }
  }
}

// Click and SendClick: radio buttons check themselves and uncheck their fellows, other buttons
// toggle; then the click is posted, or run at once.
void clickObjects(HWND formWindow, const char* names, bool runAtOnce) {
  // strtok writes into the text it splits, so the names are taken from a copy, cut to 255
  // characters.
  char list[256];
  lstrcpyn(list, names != nullptr ? names : "", sizeof list);
  for (char* name = strtok(list, kNameSeparators); name != nullptr; name = strtok(nullptr, kNameSeparators)) {
    WORD kind = 0;
    int index = _FINDOBJECT(formWindow, name, &kind, nullptr);
    // An unknown name is skipped and the names after it still get their click.
    if (index < 0) continue;
    HGLOBAL record = formOfWindow(formWindow);
    HWND control;
    {
      // Each FormView lives in a short block of its own, so none is open while SETOBJECTCHECK, a
      // message or an action runs.
      FormView form(record);
      control = form.object(index).window();
    }
    if (kind == kKindButton && control != 0) {
      bool radio = (GetWindowLong(control, GWL_STYLE) & 0x0F) == kButtonStyleAutoRadio;
      if (radio) {
        SETOBJECTCHECK(record, index, TRUE);
        int count;
        {
          FormView form(record);
          count = form.count();
        }
        // The other automatic radio buttons of the whole form are unchecked, whatever group they
        // stand in: clicking one of five leaves the other four unchecked.
        for (int other = 0; other < count; ++other) {
          HWND otherWindow;
          WORD otherKind;
          {
            FormView form(record);
            otherWindow = form.object(other).window();
            otherKind = form.object(other).kind();
          }
          if (other != index && otherKind == kKindButton && otherWindow != 0 &&
              (GetWindowLong(otherWindow, GWL_STYLE) & 0x0F) == kButtonStyleAutoRadio) {
            SETOBJECTCHECK(record, other, FALSE);
          }
        }
      } else {
        // Only a state of 0 leads to a check; checked and indeterminate buttons both become
        // unchecked.
        SETOBJECTCHECK(record, index, SendMessage(control, BM_GETCHECK, 0, 0) == 0);
      }
    }
    // A posted click is handled later, when messages are next fetched, while SendClick runs the
    // action before going on to the next name. Only SendClick skips a disabled control here;
    // objects without a window do run their action.
    if (!runAtOnce) {
      postObjectEvent(formWindow, index, kEventClick);
    } else if (control == 0 || IsWindowEnabled(control)) {
      // Without the release, every command in the object's action would be dropped, since this
      // command still holds the executor.
      released([&] { RUNOBJECTACTION(formWindow, static_cast<int16_t>(index), kEventClick); });
    }
  }
}

void runScriptAction(HWND formWindow, int16_t objectIndex, WORD code, WORD eventCode, LPCSTR text1, LPCSTR text2) {
  // Only the two shared codes name a library; the others pass null.
  const char* shared = code == kActionShared || code == kActionSharedProcedure ? actionState().sharedLibraryName : nullptr;
  if (code == kActionScript || code == kActionShared) {
    released([&] { RUNSCRIPT(formWindow, objectIndex, eventCode, text1, text2, nullptr, 1, shared, 0, nullptr, nullptr); });
    return;
  }
  // A procedure runs on behalf of an object, so a negative index ends here. A whole script, above,
  // accepts one.
  if (objectIndex < 0) return;
  char name[kMaxObjectName + 1];
  objectNameAt(formWindow, objectIndex, name, sizeof name);
  char procedure[kMaxObjectName + 1];
  // For the procedure codes the first text is the procedure's name; the object's own name takes
  // its place as the script's first text.
  lstrcpyn(procedure, text1, sizeof procedure);
  released([&] { RUNSCRIPT(formWindow, objectIndex, eventCode, name, text2, procedure, 1, shared, 0, nullptr, nullptr); });
}

// Reached only through EXECFORMCOMMAND, which has set the busy flag and replaced null texts with
// empty ones. As a rule, text1 names objects and text2 holds the parameter.
void runCommand(HWND formWindow, int16_t objectIndex, WORD code, WORD eventCode, LPCSTR text1, LPCSTR text2) {
  switch (code) {
    case kCmdChain: {
      const char* name = setInputForm(text2);
      HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE, kChainBlockBytes);
      platform::LockedBlock<char> bytes(block);
      if (!bytes) return;
      lstrcpyn(bytes.get(), name, kChainBlockBytes);
      bytes.unlock();
      // Once posted, the block belongs to the receiver of the message; it is freed here only when
      // posting fails. Posting also keeps the form from being replaced in the middle of this
      // command.
      if (!PostMessage(formWindow, kMsgReplaceForm, block, 0)) GlobalFree(block);
      return;
    }
    case kCmdClose:
      // The executor is free during the close, so that commands run by the form while it closes
      // are not dropped.
      released([&] { SendMessage(formWindow, WM_SYSCOMMAND, SC_CLOSE, 0); });
      return;
    case kCmdDisplay:
      displayText(formWindow, text1, text2);
      return;
    case kCmdMessage:
      if (GetActiveWindow() != formWindow) script::pumpMessagesFor(kInactiveMessagePumpMs);
      // The first text is the title. The box has no owner, so MB_TASKMODAL is what disables the
      // task's other top-level windows. The executor stays busy meanwhile, so commands arriving
      // while the box is open are dropped.
      MessageBox(0, text2, text1, MB_OK | MB_TASKMODAL);
      return;
    case kCmdPopup:
      openPopupForm(formWindow, objectIndex, text2, 1);
      return;
    case kCmdClear:
      if (text1 == nullptr || text1[0] == '\0') {
        displayText(formWindow, nullptr, "");
      } else {
        int index = _FINDOBJECT(formWindow, text1, nullptr, nullptr);
        if (index >= 0) _SETDATA(formWindow, static_cast<int16_t>(index), 0, 1, 0);
      }
      return;
    case kCmdClick: case kCmdSendClick:
      clickObjects(formWindow, text1, code == kCmdSendClick);
      return;
    case kCmdSetFocus:
      released([&] { SETFOCUSTOOBJECT(formWindow, text1); });
      return;
    case kCmdShow: case kCmdHide: case kCmdUnCheck:
      SHOWHIDEOBJECT(formWindow, code, text1);
      return;
    case kCmdSetCheck: {
      char list[256];
      lstrcpyn(list, text2 != nullptr ? text2 : "", sizeof list);
      // Unchecking comes first so that an object in both texts ends up checked: "B" with the list
      // "A,B" leaves A unchecked and B checked.
      for (char* name = strtok(list, kNameSeparators); name != nullptr; name = strtok(nullptr, kNameSeparators)) {
        SHOWHIDEOBJECT(formWindow, kCmdUnCheck, name);
      }
      SHOWHIDEOBJECT(formWindow, kCmdSetCheck, text1);
      return;
    }
    case kCmdPrint:
      PRINTFORM(task().host.instance, formWindow, formOfWindow(formWindow), "");
      return;
    case kCmdBeep:
      // Text that is no number gives 0, which is the default sound.
      MessageBeep(static_cast<UINT>(atoi(text2 != nullptr ? text2 : "")));
      return;
    case kCmdWinEnable: case kCmdWinDisable:
      EnableWindow(formWindow, code == kCmdWinEnable);
      return;
    case kCmdWinShow: case kCmdWinHide:
      ShowWindow(formWindow, code == kCmdWinShow ? SW_SHOW : SW_HIDE);
      return;
    case kCmdSetTitle:
      SetWindowText(formWindow, text2 != nullptr ? text2 : "");
      return;
    case kCmdModalPopup: {
      HWND popup = openPopupForm(formWindow, objectIndex, text2, 1);
      if (popup != 0) {
        // Only a popup that opened disables its form. Otherwise the form stays enabled and is sent
        // kMsgPopupClosed as if a popup had closed, which matters to _PLMODALPOPUP, whose message
        // loop runs next.
        released([&] { EnableWindow(formWindow, FALSE); });
      } else {
        PostMessage(formWindow, kMsgPopupClosed, 0, 0);
      }
      return;
    }
    case kCmdExitWindows:
      // The command does not end anything itself; it posts a message to the host's main window,
      // and without one it does nothing.
      if (task().host.mainWindow != 0) PostMessage(task().host.mainWindow, WM_USER, 0, 0);
      return;
    case kCmdWaitCursor: {
      char digit = text2 != nullptr ? text2[0] : '\0';
      // The first character of the second text decides, but a '0' there gives way to the first
      // text: "1" and "0" turn the wait cursor on, while an empty second text turns it off.
      if (digit == '0' && text1 != nullptr) digit = text1[0];
      ActionState& state = actionState();
      if (digit != '\0' && digit != '0') {
        state.savedCursor = SetCursor(LoadCursor(0, IDC_WAIT));
      } else if (state.savedCursor != 0) {
        SetCursor(state.savedCursor);
        // Forgetting the cursor makes a repeated off do nothing.
        state.savedCursor = 0;
      }
      return;
    }
    case kCmdDelay: {
      long milliseconds = atol(text2 != nullptr ? text2 : "");
      // A second text of 0 or without a number falls back to the first text.
      if (milliseconds == 0) milliseconds = atol(text1 != nullptr ? text1 : "");
      if (milliseconds < 0) milliseconds = 0;
      released([&] { script::pumpMessagesFor(static_cast<DWORD>(milliseconds)); });
      return;
    }
    case kCmdPopin: {
      int index = _FINDOBJECT(formWindow, text1, nullptr, nullptr);
      // A missing object means no popin here, whereas _PLWINPOPIN then opens the form with mode 1.
      if (index >= 0) openPopupForm(formWindow, static_cast<int16_t>(index), text2, 2);
      return;
    }
    case kCmdRun: runProgramCommand(formWindow, text1, text2); return;
    case kCmdLoad: loadCommand(formWindow, text1, text2); return;
    case kCmdSave: saveCommand(formWindow, text1, text2); return;
    case kCmdFileList: case kCmdDirList: fileListCommand(formWindow, text1, text2, code == kCmdDirList); return;
    case kCmdObjectList: OBJECTLISTTEXT(formWindow, text1, text2); return;
    case kCmdZoomEffect: zoomEffectCommand(formWindow, text1, text2); return;
    case kCmdDbAccess: case kCmdDbOpen: case kCmdDbClose: case kCmdDbFirst: case kCmdDbLast: case kCmdDbPrior:
    case kCmdDbNext: case kCmdDbWrite: case kCmdDbAppend: case kCmdDbCur:
      script::DBRECORDTOFORM(formWindow, code, text2);
      return;
    case kCmdSqlConnect: case kCmdSqlConnect2:
      data::sqlConnectCommand(formWindow, text1, text2, code == kCmdSqlConnect2);
      return;
    case kCmdSqlRequest: data::SQLQUERY(formWindow, 1, text1, text2, data::kQueryRowLimit); return;
    case kCmdSqlAccess: case kCmdFormRequest: case kCmdFormUpdate: case kCmdFormDelete: case kCmdFormNext:
    case kCmdFormPrior: case kCmdFormClear: case kCmdFormFirst: case kCmdFormLast: case kCmdFormInsert:
      released([&] { panels::formMasterCommand(formWindow, code, text1, text2); });
      return;
    case kCmdExcelRequest: case kCmdExcelPoke: case kCmdDdeExecute: case kCmdWordRequest: case kCmdWordPoke:
      officeCommand(formWindow, code, text1, text2);
      return;
    case kCmdMdiCascade: MDIARRANGECMD(formWindow, WM_MDICASCADE); return;
    case kCmdMdiTile: MDIARRANGECMD(formWindow, WM_MDITILE); return;
    case kCmdMdiArrange: MDIARRANGECMD(formWindow, WM_MDIICONARRANGE); return;
    case kActionHost:
      released([&] { CALLDISPATCHPROC(formWindow, objectIndex, eventCode, text1, text2); });
      return;
    case kActionScript: case kActionNamedProcedure: case kActionShared: case kActionSharedProcedure:
      runScriptAction(formWindow, objectIndex, code, eventCode, text1, text2);
      return;
    default:
      // The range test relies on the edit codes being consecutive from kCmdEditCut to
      // kCmdEditUndo. A code outside it is ignored without any sign to the caller.
      if (code >= kCmdEditCut && code <= kCmdEditUndo) EDITCOMMANDTOOBJECT(formWindow, text1, code);
      return;  // the data, SQL, DDE, file and print commands belong to their own modules
  }
}

}  // namespace

HWND openPopupForm(HWND formWindow, int16_t objectIndex, const char* file, WORD mode) {
  char name[sizeof task().host.inFile];
  // setInputForm returns the task's own input file field, which a later command may overwrite
  // while the form opens, so the window gets a copy.
  lstrcpyn(name, setInputForm(file), sizeof name);
  // Stored before the form opens, so that the rectangle is in place while OPENFORMWINDOW runs.
  runningForms().zoomRect = GETOBJECTDEVICERECT(formWindow, objectIndex);
  return OPENFORMWINDOW(formWindow, name, mode);
}

}  // namespace plt::forms

void EXECFORMCOMMAND(HWND formWindow, int16_t objectIndex, WORD code, WORD eventCode, LPCSTR text1, LPCSTR text2) {
  plt::forms::ActionState& state = plt::forms::actionState();
  // A command that arrives while another holds the executor is dropped, not queued, and the caller
  // is not told. Work that must run commands of its own goes through released.
  if (state.busy) return;
  state.busy = true;
  plt::forms::runCommand(formWindow, objectIndex, code, eventCode, text1 != nullptr ? text1 : "", text2 != nullptr ? text2 : "");
  state.busy = false;
}
