// Object actions: an object's ActionBlock turned into a command code and handed to the executor,
// the pending event text, the host hook and the busy flag of the executor.
#include <cctype>
#include <cstring>

#include "forms/window/running_forms.h"
#include "kernel/locked_block.h"
#include "model/action_commands.h"
#include "model/form_record.h"
#include "model/task_state.h"
#include "forms/builtins/actions_executor.h"
#include "win16.h"

namespace plt::forms {

// Runs the action stored with a form object. RUNOBJECTACTION copies a keyword and two arguments
// out of the object's ActionBlock, turns the keyword into a command code and hands code and texts
// to EXECFORMCOMMAND. SETOBJECTACTIONTEXT goes the same way after writing a text into the block
// and making it the pending event text. That pending text, the shared library name and the busy
// flag live in one ActionState per task, so what one call leaves there is seen by the next.
// CALLDISPATCHPROC stands apart and passes an event to the host's own procedure.
ActionState& actionState() { return task().actions.get<ActionState>(); }

namespace {
void cutTrailingBlanks(char* text) {
  size_t length = strlen(text);
  while (length > 0 && text[length - 1] == ' ') text[--length] = '\0';
}

// The name must be longer than the extension, so ".PLX" alone does not count as having one.
bool endsWithPlx(const char* name) {
  size_t length = strlen(name);
  return length > 4 && lstrcmpi(name + length - 4, ".PLX") == 0;
}
}  // namespace

WORD ACTIONKEYWORDCODE(LPCSTR keyword) {
  char word[action::kKeywordWidth] = {};
  lstrcpyn(word, keyword, sizeof word);
  cutTrailingBlanks(word);
  // The command table is searched first, so a command name wins over the fixed words below. The
  // code is the position added to the first code: the name at index 3 gives
  // kActionCommandFirstCode + 3.
  for (int i = 0; i < kActionCommandCount; ++i) {
    if (lstrcmpi(word, kActionCommandNames[i]) == 0) return static_cast<WORD>(kActionCommandFirstCode + i);
  }
  if (lstrcmpi(word, "SCRIPT") == 0) return kActionScript;
  if (lstrcmpi(word, "CSCRIPT") == 0) return kActionHost;
  if (lstrcmpi(word, "SHARED") == 0) return kActionShared;
  // Any other word is taken as the name of a procedure; an empty one would be too, which is why
  // RUNOBJECTACTION drops empty keywords beforehand.
  return kActionNamedProcedure;
}

// A named procedure needs the leading '~' to mark its second argument as a library, while SHARED
// takes the name with or without it. "~tools~" loses both marks and becomes "tools.PLX"; "~" alone
// leaves no name and gives false. On false `out` is not touched and keeps its earlier content.
bool SHAREDLIBRARYNAME(LPCSTR secondArgument, WORD code, char* out, size_t size) {
  if (secondArgument == nullptr || secondArgument[0] == '\0') return false;
  if (code == kActionNamedProcedure && secondArgument[0] != '~') return false;
  char name[128];
  // Room for ".PLX" is held back: 123 characters at most, then four more and the terminator make
  // 128.
  lstrcpyn(name, secondArgument[0] == '~' ? secondArgument + 1 : secondArgument, sizeof name - 4);
  size_t length = strlen(name);
  if (length > 0 && name[length - 1] == '~') name[--length] = '\0';
  if (length == 0) return false;
  if (!endsWithPlx(name)) lstrcat(name, ".PLX");
  lstrcpyn(out, name, static_cast<int>(size));
  return true;
}

}  // namespace plt::forms

using namespace plt;
using namespace plt::forms;

WORD RUNOBJECTACTION(HWND formWindow, int16_t objectIndex, WORD eventCode) {
  if (objectIndex < 0) return 0;
  char keyword[action::kKeywordWidth] = {}, first[action::kArgumentWidth] = {}, second[action::kArgumentWidth] = {};
  char name[kMaxObjectName + 1] = {};
  {
    FormView form(formOfWindow(formWindow));
    if (!form.valid() || !form.inUse(objectIndex)) return 0;
    ObjectSlot object = form.object(objectIndex);
    HGLOBAL block = object.actionBlock();
    // Here any event in the mask is enough; the bit of the given event is tested only in
    // SETOBJECTACTIONTEXT.
    if (object.eventMask() == 0 || block == 0) return 0;
    platform::LockedBlock<const char> bytes(block);
    // The fields are read at fixed offsets, so a block shorter than the full layout is refused.
    if (!bytes || GlobalSize(block) < action::kSize) return 0;
    // The texts are copied so that the lock and the form view end with this scope, before the
    // command runs and possibly changes the form.
    lstrcpyn(keyword, bytes.get() + action::kKeyword, sizeof keyword);
    lstrcpyn(first, bytes.get() + action::kFirst, sizeof first);
    lstrcpyn(second, bytes.get() + action::kSecond, sizeof second);
    lstrcpyn(name, FARTEXT(object.name()), sizeof name);
  }
  cutTrailingBlanks(keyword);
  if (keyword[0] == '\0') return 0;
  WORD code = ACTIONKEYWORDCODE(keyword);
  ActionState& state = actionState();
  const char* text1 = first;
  if (code == kActionNamedProcedure) {
    if (SHAREDLIBRARYNAME(second, code, state.sharedLibraryName, sizeof state.sharedLibraryName)) {
      code = kActionSharedProcedure;
    }
    // The procedure's name travels as the first text, so the block's first argument is not passed
    // on in this case.
    text1 = keyword;
  } else if (code == kActionShared &&
             !SHAREDLIBRARYNAME(second, code, state.sharedLibraryName, sizeof state.sharedLibraryName)) {
    // SHARED without a usable library name runs as a plain script, with the first argument still
    // as its text.
    code = kActionScript;
  }
  char text2[sizeof state.pendingEventText];
  if (state.hasPendingText) {
    lstrcpyn(text2, state.pendingEventText, sizeof text2);
    // The pending text stands in for the second argument once. It is cleared before the command
    // runs, so a text found afterwards must have been set during the command.
    state.hasPendingText = false;
    state.pendingEventText[0] = '\0';
  } else {
    lstrcpyn(text2, second, sizeof text2);
  }
  EXECFORMCOMMAND(formWindow, objectIndex, code, eventCode, text1, text2);
  // A text still pending here was set by the command and taken by no nested action. It is dropped,
  // so the next action does not receive it, and reported with 1.
  if (state.hasPendingText) {
    state.hasPendingText = false;
    state.pendingEventText[0] = '\0';
    return 1;
  }
  return 0;
}

WORD SETEVENTTEXT(LPCSTR text) {
  if (text == nullptr || text[0] == '\0') return 0;
  ActionState& state = actionState();
  // Replaces a text not yet taken and cuts it to 131 characters. An empty text returned above,
  // leaving an earlier one pending.
  lstrcpyn(state.pendingEventText, text, sizeof state.pendingEventText);
  state.hasPendingText = true;
  return 1;
}

WORD SETOBJECTACTIONTEXT(HWND formWindow, int16_t objectIndex, WORD eventCode, LPCSTR text) {
  char name[kMaxObjectName + 1] = {};
  {
    FormView form(formOfWindow(formWindow));
    if (!form.valid() || !form.inUse(objectIndex)) return 0;
    ObjectSlot object = form.object(objectIndex);
    HGLOBAL block = object.actionBlock();
    if ((object.eventMask() & eventCode) == 0 || block == 0) return 0;
    lstrcpyn(name, FARTEXT(object.name()), sizeof name);
    platform::LockedBlock<char> bytes(block);
    if (!bytes) return 0;
    if (GlobalSize(block) >= action::kSize) {
      // This changes the stored block, so later runs of the action see the new first argument too.
      // Without a text the object's name is written, and nothing becomes pending.
      lstrcpyn(bytes.get() + action::kFirst, text != nullptr ? text : name, action::kArgumentWidth);
    }
  }
  if (text != nullptr) SETEVENTTEXT(text);
  RUNOBJECTACTION(formWindow, objectIndex, eventCode);
  // The answer 1 means the object reacts to the event; the result of the run itself is not passed
  // on.
  return 1;
}

WORD CALLDISPATCHPROC(HWND formWindow, int16_t objectOrEvent, WORD eventNumber, LPCSTR text1, LPCSTR text2) {
  char file[run::kFileNameWidth];
  runFileName(formWindow, file, sizeof file);
  if (strstr(file, "~PL") != nullptr || strstr(file, "~pl") != nullptr) lstrcpyn(file, task().host.inFile, sizeof file);
  if (file[0] == '\0' || task().host.dispatchProc == nullptr) return 0;
  const char* base = strrchr(file, '\\');
  base = base != nullptr ? base + 1 : file;
  char baseName[run::kFileNameWidth];
  lstrcpyn(baseName, base, sizeof baseName);
  // The host gets the bare form name in lower case, cut at the first point: "C:\APP\Main.PLT"
  // becomes "main".
  if (char* point = strchr(baseName, '.')) *point = '\0';
  for (char* c = baseName; *c != '\0'; ++c) *c = static_cast<char>(tolower(static_cast<unsigned char>(*c)));
  // An index of 0 or more is translated to the object's id; a negative value goes to the host
  // unchanged.
  int16_t id = objectOrEvent >= 0 ? static_cast<int16_t>(OBJECTIDATINDEX(formOfWindow(formWindow), objectOrEvent)) : objectOrEvent;
  using HostHook = int16_t (*)(HWND, int16_t, WORD, LPCSTR, LPCSTR, LPCSTR);
  auto hook = reinterpret_cast<HostHook>(reinterpret_cast<void (*)()>(task().host.dispatchProc));
  return static_cast<WORD>(hook(formWindow, id, eventNumber, baseName, text1, text2));
}

RECT GETOBJECTDEVICERECT(HWND formWindow, int16_t objectIndex) {
  RECT r{};
  FormView form(formOfWindow(formWindow));
  if (!form.valid() || !form.inUse(objectIndex)) return r;
  ObjectSlot object = form.object(objectIndex);
  if (object.kind() == kKindMenuItem || object.kind() == kKindPanel) return r;
  r = object.rect();
  int dx = form.scrollOffset(FormAxis::across);
  int dy = form.scrollOffset(FormAxis::down);
  // Stored rectangles do not include scrolling: with the form scrolled 30 across, a left edge at
  // 100 lies at 70 in the window.
  OffsetRect(&r, -dx, -dy);
  return r;
}

// The flag is not a counter: one clear ends any number of sets.
void SETFORMCMDBUSY() { actionState().busy = true; }
void CLEARFORMCMDBUSY() { actionState().busy = false; }
