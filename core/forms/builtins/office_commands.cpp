// The office commands and their entries (see office_commands.h).
#include "forms/builtins/office_commands.h"

#include <cstring>
#include <string>

#include "forms/builtins/actions_executor.h"
#include "forms/window/form_hooks.h"
#include "kernel/locked_block.h"
#include "model/form_record.h"
#include "model/object_commands.h"
#include "model/object_data.h"
#include "model/task_state.h"
#include "script/builtins.h"
#include "script/dde_client.h"
#include "win16.h"

namespace plt::forms {

namespace {

using namespace script;

// Exchanges data between a form and a spreadsheet or word processor over DDE. officeCommand splits
// the link text and goes to request, which brings data into an object or the form, or to poke,
// which sends data out; both reach the other program through transfer. The exported entries at the
// end only turn an object id into a name and pass their command code to EXECFORMCOMMAND. Data
// travels in global memory handles, so each path has to settle who keeps or frees them.
constexpr size_t kShortestDocument = 5;

bool endsWith(const std::string& text, const char* tail) {
  size_t length = std::strlen(tail);
  // The size test comes first, so the pointer never falls before the start of the text; lstrcmpi
  // makes the extension match in either case.
  return text.size() >= length && lstrcmpi(text.c_str() + text.size() - length, tail) == 0;
}

// The clipboard format a request asks for, 0 when the document or object allows none.
WORD requestFormat(const std::string& document, bool spreadsheet, bool picture) {
  // Five characters are the shortest name with an extension, such as "A.XLS". Word processor
  // documents pass on as text whatever their extension.
  if (document.size() < kShortestDocument) return 0;
  if (!spreadsheet || endsWith(document, ".XLM")) return CF_TEXT;
  // A sheet can fill a picture or give text, but a chart (.XLC) has only a picture to offer, so
  // other targets get 0 and no request is made.
  if (endsWith(document, ".XLS")) return picture ? CF_METAFILEPICT : CF_TEXT;
  if (endsWith(document, ".XLC")) return picture ? CF_METAFILEPICT : 0;
  return 0;
}

bool fullPath(const std::string& document, char* path, size_t size) {
  // DosQualifyPath returns 0 on success.
  return DosQualifyPath(document.c_str(), path, static_cast<UINT>(size)) == 0;
}

// Runs the transfer under the hourglass cursor.
HANDLE transfer(HWND formWindow, const DdeLinkParts& link, const char* document, WORD format, const char* data,
                bool spreadsheet, WORD* dataFormat) {
  HCURSOR previous = SetCursor(LoadCursor(0, IDC_WAIT));
  HANDLE result = officeTransfer(formWindow, link.application.c_str(), document, link.item.c_str(), format, data,
                                 spreadsheet, dataFormat);
  // The old cursor comes back after a failed transfer too, since the result is only passed on.
  SetCursor(previous);
  return result;
}

void request(HWND formWindow, const char* object, const DdeLinkParts& link, bool spreadsheet) {
  // -1 stays when no object is named and means the form itself; a name that is not found ends the
  // request before any transfer.
  int16_t index = -1;
  WORD kind = 0;
  if (object[0] != '\0') {
    index = _FINDOBJECT(formWindow, object, &kind, nullptr);
    if (index < 0) return;
  }
  WORD format = requestFormat(link.topic, spreadsheet, index >= 0 && kind == kKindPicture);
  char path[DOS_MAX_PATH];
  if (format == 0 || !fullPath(link.topic, path, sizeof path)) return;
  WORD dataFormat = 0;
  HANDLE data = transfer(formWindow, link, path, format, nullptr, spreadsheet, &dataFormat);
  if (data == 0) return;
  // The format that came back, not the one requested, decides where the data goes. The form
  // accepts only text, so anything else is freed here.
  if (index >= 0) {
    _SETDATA(formWindow, index, data, dataFormat, 1);
  } else if (dataFormat == kDataText) {
    SETFORMDATAFROMTEXT(formOfWindow(formWindow), data);
  } else {
    FREEOBJECTDATA(data, 0, dataFormat);
  }
}

// The data of a poke: the named object's data as TAB-separated text, the text itself when it
// names no object, or the form's edit boxes when it is empty.
HGLOBAL pokeData(HWND formWindow, const char* objectOrText) {
  HGLOBAL record = formOfWindow(formWindow);
  if (objectOrText[0] == '\0') return GETFORMDATATEXT(record);
  // Object names take precedence: a text equal to an object's name sends that object's data, not
  // the text.
  int16_t index = _FINDOBJECT(formWindow, objectOrText, nullptr, nullptr);
  return index >= 0 ? GETOBJECTDATATEXT(record, index, '\t') : NEWTEXTHANDLE(objectOrText);
}

void poke(HWND formWindow, WORD code, const char* objectOrText, const DdeLinkParts& link) {
  bool spreadsheet = code != kCmdWordPoke;
  // DDEExecute keeps this topic whatever document the link names. A link to "system" keeps it as
  // well, because it is not a file and must not be turned into a path.
  char path[DOS_MAX_PATH] = "system";
  if (code != kCmdDdeExecute && lstrcmpi(link.topic.c_str(), "system") != 0 && !fullPath(link.topic, path, sizeof path)) {
    return;
  }
  HGLOBAL data = pokeData(formWindow, objectOrText);
  // An empty text stands in for missing data, so the transfer still has a string to send.
  if (data == 0) data = NEWTEXTHANDLE("");
  platform::LockedBlock<const char> text(data);
  if (!text) return;
  WORD dataFormat = 0;
  transfer(formWindow, link, path, CF_TEXT, text.get(), spreadsheet, &dataFormat);
  // The block must be unlocked before it is freed; the transfer only borrowed its text.
  text.unlock();
  GlobalFree(data);
}

// A form that closes while other forms run ends its hot links.
const bool kEndWindowDdeRegistered = [] {
  registerFormHook(FormHook::kEndWindowDde, [](HWND formWindow, LPARAM) { endFormDdeLinks(formWindow); });
  return true;
}();

}  // namespace

void officeCommand(HWND formWindow, WORD code, const char* text1, const char* text2) {
  // A null first text becomes the empty one, which selects the form's own data in both directions.
  const char* first = text1 != nullptr ? text1 : "";
  DdeLinkParts link = splitDdeLink(text2 != nullptr ? text2 : "");
  if (code == kCmdExcelRequest || code == kCmdWordRequest) {
    request(formWindow, first, link, code == kCmdExcelRequest);
  } else {
    poke(formWindow, code, first, link);
  }
}

}  // namespace plt::forms

namespace {

// An object id in place of the object (or text) stands for its object's name; an id that names no
// object does nothing.
void officeExport(HWND formWindow, WORD code, LPCSTR objectOrText, LPCSTR link) {
  PLT_ENTRY_VOID();
  // Declared outside the block below because objectOrText may point into it until EXECFORMCOMMAND
  // returns.
  char name[plt::kMaxObjectName + 1];
  // An id passed as a pointer is not a readable string, so it is replaced before anything uses it
  // as text.
  if (plt::isObjectIdPointer(objectOrText)) {
    if (!plt::objectNameText(formWindow, objectOrText, name, sizeof name)) return;
    objectOrText = name;
  }
  EXECFORMCOMMAND(formWindow, 0, code, 0, objectOrText, link);
}

}  // namespace

PLT_API void _PLEXCELREQUEST(HWND formWindow, LPCSTR object, LPCSTR link) {
  officeExport(formWindow, plt::script::kCmdExcelRequest, object, link);
}
PLT_API void _PLEXCELPOKE(HWND formWindow, LPCSTR objectOrText, LPCSTR link) {
  officeExport(formWindow, plt::script::kCmdExcelPoke, objectOrText, link);
}
PLT_API void _PLDDEEXECUTE(HWND formWindow, LPCSTR objectOrText, LPCSTR link) {
  officeExport(formWindow, plt::script::kCmdDdeExecute, objectOrText, link);
}
PLT_API void _PLWORDREQUEST(HWND formWindow, LPCSTR object, LPCSTR link) {
  officeExport(formWindow, plt::script::kCmdWordRequest, object, link);
}
PLT_API void _PLWORDPOKE(HWND formWindow, LPCSTR objectOrText, LPCSTR link) {
  officeExport(formWindow, plt::script::kCmdWordPoke, objectOrText, link);
}
