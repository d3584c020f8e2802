// The office transfer: data requested from or poked to a document of a spreadsheet program or a
// word processor through DDE, the program started when it does not answer, and the document
// opened by the program's own command, whose wording PLDDE gives (see dde_client.h).
#include <cstring>
#include <string>

#include "pldde.h"
#include "model/task_state.h"
#include "script/dde_client.h"
#include "win16.h"

namespace plt::script {

namespace {

constexpr size_t kMaxExecuteData = 255;

// The DDE application name of the program: the file name after the last backslash or colon, up
// to its point; "" when the program names a folder or a drive.
std::string applicationName(const std::string& program) {
  size_t start = program.find_last_of("\\:");
  start = start == std::string::npos ? 0 : start + 1;
  std::string name = program.substr(start);
  return name.substr(0, name.find('.'));
}

std::string programFile(const char* program, bool spreadsheet) {
  std::string file = program[0] != '\0' ? program : spreadsheet ? "Excel.exe" : "Winword.exe";
  size_t last = file.find_last_of("\\:");
  if (file.find('.', last == std::string::npos ? 0 : last) == std::string::npos) file += ".EXE";
  return file;
}

std::string ddeString(SHORT kind) {
  char text[DDE_STRING_MAX] = {};
  GETDDESTRING(kind, text);
  return text;
}

bool fileExists(const char* name) {
  OFSTRUCT ofs{};
  return OpenFile(name, &ofs, OF_EXIST) != HFILE_ERROR;
}

// The program's command that opens the document: PLDDE's wording with the document's name, whole,
// in place of its "%s".
std::string openCommand(const char* document, bool spreadsheet) {
  std::string text = ddeString(spreadsheet ? DDE_SHEET_OPEN : DDE_DOCUMENT_OPEN);
  if (size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, document);
  if (spreadsheet) text += std::string(1, task().intl.listSeparator()) + "0)]";
  return text;
}

// The conversation with the program on its System topic; the program is started (minimised,
// not activated) when nobody answers at first.
HWND systemConversation(HWND formWindow, const std::string& application, const std::string& program) {
  HWND system = DDEINITIATE(formWindow, application.c_str(), "System");
  if (system != 0) return system;
  if (WinExec(program.c_str(), SW_SHOWMINNOACTIVE) <= 32) return 0;
  return DDEINITIATE(formWindow, application.c_str(), "System");
}

// The conversation with the document, opened by the program when it does not answer yet.
HWND documentConversation(HWND formWindow, HWND system, const std::string& application, const char* document,
                          bool spreadsheet) {
  HWND conversation = DDEINITIATE(formWindow, application.c_str(), document);
  if (conversation != 0) return conversation;
  if (!fileExists(document)) return 0;
  if (!DDESENDEXECUTE(system, openCommand(document, spreadsheet).c_str())) return 0;
  return DDEINITIATE(formWindow, application.c_str(), document);
}

}  // namespace

HANDLE officeTransfer(HWND formWindow, const char* program, const char* document, const char* item, WORD format,
                      const char* data, bool spreadsheet, WORD* dataFormat) {
  *dataFormat = 0;
  std::string file = programFile(program, spreadsheet);
  std::string application = applicationName(file);
  if (application.empty()) return 0;
  HWND system = systemConversation(formWindow, application, file);
  if (system == 0) return 0;
  if (lstrcmpi(document, "system") == 0) {
    if (data != nullptr && std::strlen(data) <= kMaxExecuteData) DDESENDEXECUTE(system, data[0] != '\0' ? data : item);
    DDETERMINATE(system);
    return 0;
  }
  HWND conversation = documentConversation(formWindow, system, application, document, spreadsheet);
  if (conversation == 0) {
    DDETERMINATE(system);
    return 0;
  }
  std::string target = item[0] != '\0' ? item : ddeString(spreadsheet ? DDE_SPREADSHEET_RANGE : DDE_DOCUMENT_ITEM);
  HANDLE result = 0;
  if (data == nullptr) {
    result = ddeRequestObjectData(conversation, target.c_str(), format, dataFormat);
  } else {
    DDEPOKETEXT(conversation, target.c_str(), data);
  }
  DDETERMINATE(conversation);
  DDETERMINATE(system);
  return result;
}

}  // namespace plt::script
