// The files of scripts, opened by number: OpenFile, CloseFile, Seek, ReadChar$, ReadLine$,
// ReadRecord, WriteChar, WriteLine, WriteRecord and EOF. The task's table holds the handles; a
// file number is the entry's index + 1 and numbers of closed files are given out again, lowest
// first. The files still open are closed when the task's last running form closes.
#include <cstring>
#include <string>
#include <vector>

#include "forms/window/form_hooks.h"
#include "forms/paint/text_file_lines.h"
#include "model/task_state.h"
#include "script/builtin_call.h"
#include "script/script_state.h"

using namespace plt;
using namespace plt::forms;
using namespace plt::script;

namespace {

// Gives scripts numbered files on top of the system's file handles. The table belongs to the
// current task, and openFile, closeFile and closeAllFiles are what change it. runScriptFileBuiltin
// serves opening and closing first; for the other operations it turns the number into a handle and
// stops with -1 when there is none. Entries are zeroed rather than removed, so the numbers of
// other open files stay valid.
struct ScriptFiles {
  std::vector<HFILE> handles;  // 0: a free entry
};

ScriptFiles& files() { return task().scriptFiles.get<ScriptFiles>(); }

HFILE handleOf(int32_t number) {
  const auto& handles = files().handles;
  // Numbers below 1 are refused before the cast, which would turn a negative one into a huge
  // index. Closed files give 0 as well.
  return number >= 1 && static_cast<size_t>(number) <= handles.size() ? handles[static_cast<size_t>(number) - 1] : 0;
}

int32_t openFile(const char* name, int32_t style) {
  OFSTRUCT ofs{};
  HFILE handle = OpenFile(name, &ofs, static_cast<UINT>(style));
  if (handle == HFILE_ERROR) return -1;
  auto& handles = files().handles;
  // With files 1, 2 and 3 open and 2 closed, the next file becomes 2 and the one after it 4.
  for (size_t i = 0; i < handles.size(); ++i) {
    if (handles[i] == 0) {
      handles[i] = handle;
      return static_cast<int32_t>(i + 1);
    }
  }
  handles.push_back(handle);
  return static_cast<int32_t>(handles.size());
}

int32_t closeFile(int32_t number) {
  auto& handles = files().handles;
  // A number outside the table returns 0, while one whose file is already closed returns -1.
  if (number < 1 || static_cast<size_t>(number) > handles.size()) return 0;
  HFILE& handle = handles[static_cast<size_t>(number) - 1];
  if (handle == 0) return -1;
  _lclose(handle);
  // The reference writes into the table itself, which frees the number for the next openFile.
  handle = 0;
  return 1;
}

int32_t writeLine(HFILE file, const char* text) {
  // Lines are always appended at the end; the position is saved and restored so that reading goes
  // on where it was.
  LONG position = _llseek(file, 0, 1);
  _llseek(file, 0, 2);
  std::string line = std::string(text) + "\r\n";
  UINT written = _lwrite(file, line.data(), static_cast<UINT>(line.size()));
  _llseek(file, position, 0);
  if (written == static_cast<UINT>(HFILE_ERROR)) return -1;
  // The line break is not counted: "abc" writes 5 bytes and returns 3.
  return static_cast<int32_t>(std::min<size_t>(written, std::strlen(text)));
}

int32_t atEnd(HFILE file) {
  LONG position = _llseek(file, 0, 1);
  // The only way used here to learn the length is to seek to the end, so the position must be put
  // back afterwards.
  LONG end = _llseek(file, 0, 2);
  _llseek(file, position, 0);
  if (position == HFILE_ERROR || end == HFILE_ERROR) return -1;
  return position >= end ? 1 : 0;
}

// The record variable the call names, inside the running library's variables; nullptr otherwise.
uint8_t* recordBytes(const BuiltinCall& call, size_t index) {
  const BuiltinArgument& record = call[index];
  // The range is checked before the address is formed; a refused record leaves the builtin's
  // result at -1.
  if (record.recordOffset < 0 || !call.context.variables.holds(static_cast<DWORD>(record.recordOffset), record.recordSize)) {
    return nullptr;
  }
  return call.context.variables.bytes() + record.recordOffset;
}

void closeAllFiles(HWND, LPARAM) {
  for (HFILE handle : files().handles) {
    if (handle != 0) _lclose(handle);
  }
  // Clearing the table makes numbering start at 1 again.
  files().handles.clear();
}

const bool kFilesHookRegistered = [] {
  registerFormHook(FormHook::kCloseScriptFiles, closeAllFiles);
  return true;
}();

}  // namespace

namespace plt::forms {

namespace {

bool runScriptFileBuiltin(BuiltinCall& call) {
  const BuiltinCall& a = call;
  BuiltinResult& r = call.result;
  if (call.code == kBiOpenFile) {
    r.number = openFile(a[0].text, a[1].number);
    return true;
  }
  if (call.code == kBiCloseFile) {
    r.number = closeFile(a[0].number);
    return true;
  }
  bool served = call.code == kBiSeek || call.code == kBiReadChar || call.code == kBiReadLine ||
                call.code == kBiReadRecord || call.code == kBiWriteChar || call.code == kBiWriteLine ||
                call.code == kBiWriteRecord || call.code == kBiEof;
  if (!served) return false;
  HFILE file = handleOf(a[0].number);
  // Preset for a closed or unknown number and for the cases below that set no number of their own.
  r.number = -1;
  if (file == 0) return true;
  switch (call.code) {
    case kBiSeek: r.number = _llseek(file, a[1].number, static_cast<int>(a[2].number)); break;
    case kBiReadChar: {
      char c = 0;
      // At the end of the file, or on a zero byte, the text result is left as it was.
      if (_lread(file, &c, 1) == 1 && c != '\0') r.text[0] = c;
      break;
    }
    // lstrcpyn cuts a longer line to kTextSlot - 1 characters and its terminating zero.
    case kBiReadLine: lstrcpyn(r.text, readTextLine(file, false).text.c_str(), kTextSlot); break;
    case kBiWriteChar: r.number = _lwrite(file, a[1].text, 1) == 1 ? 1 : -1; break;
    case kBiWriteLine: r.number = writeLine(file, a[1].text); break;
    case kBiEof: r.number = atEnd(file); break;
    default: {  // the records
      uint8_t* bytes = recordBytes(call, 1);
      if (bytes == nullptr) break;
      UINT size = a[1].recordSize;
      UINT done = call.code == kBiReadRecord ? _lread(file, bytes, size) : _lwrite(file, bytes, size);
      // A short count, as near the end of the file, is returned as it is; only the error value
      // becomes -1.
      r.number = done == static_cast<UINT>(HFILE_ERROR) ? -1 : static_cast<int32_t>(done);
      break;
    }
  }
  return true;
}

}  // namespace

const bool kWorkerRegistered = registerBuiltinWorker(BuiltinFamily::kScriptFile, runScriptFileBuiltin);

}  // namespace plt::forms
