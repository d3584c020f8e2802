// The dBase entries for outside C libraries (see dbase_entries.h): each selects the caller's task
// and calls the worker that the script built-in of the same name calls.
#include "plt_dbase.h"

#include <cstring>
#include <string>

#include "kernel/ansi.h"
#include "model/task_state.h"
#include "script/builtins.h"
#include "script/dbase_files.h"

using namespace plt::script;

namespace {

// A caller's text, bounded as script texts are; a null pointer is the empty text.
std::string given(LPCSTR text) { return text != nullptr ? std::string(text, strnlen(text, kMaxText)) : std::string(); }

// Copies a worker's text into the caller's buffer of 256 bytes.
void handOut(const char* text, LPSTR buffer) {
  if (buffer != nullptr) lstrcpyn(buffer, text, kTextSlot);
}

}  // namespace

PLT_API int16_t _PLCREATEDBFILE(LPCSTR name) {
  PLT_ENTRY(0);
  return static_cast<int16_t>(DBCREATEFILE(given(name).c_str()));
}

PLT_API int16_t _PLCREATEDBSCREEN(HWND formWindow, LPCSTR formFile, LPCSTR dbfName) {
  PLT_ENTRY(0);
  return static_cast<int16_t>(DBCREATESCREEN(formWindow, given(formFile).c_str(), given(dbfName).c_str()));
}

PLT_API int16_t _PLOPENDBFILE(LPCSTR name) {
  PLT_ENTRY(0);
  return static_cast<int16_t>(DBOPENSLOT(given(name).c_str()));
}

PLT_API int16_t _PLCLOSEDBFILE(int16_t file) {
  PLT_ENTRY(0);
  DBCLOSESLOT(file);
  return 1;
}

PLT_API LONG _PLREADDBRECORD(int16_t file, char mode) {
  PLT_ENTRY(0);
  return DBREADRECORD(file, mode);
}

PLT_API LONG _PLSEARCHDBRECORD(int16_t file, int16_t field, LPCSTR text, LONG start) {
  PLT_ENTRY(0);
  return DBSEARCHRECORD(file, field, given(text).c_str(), start);
}

PLT_API LONG _PLSEEKDBRECORD(int16_t file, LONG recno) {
  PLT_ENTRY(0);
  return DBSEEKRECORD(file, recno);
}

PLT_API LONG _PLWRITEDBRECORD(int16_t file) {
  PLT_ENTRY(0);
  return DBWRITERECORD(file);
}

PLT_API int16_t _PLGETDBFIELD(int16_t file, int16_t field, LPSTR buffer) {
  PLT_ENTRY(0);
  char text[kTextSlot];
  int16_t result = static_cast<int16_t>(DBGETFIELDTEXT(file, field, text, nullptr));
  handOut(text, buffer);
  return result;
}

PLT_API int16_t _PLSETDBFIELD(int16_t file, int16_t field, LPCSTR text) {
  PLT_ENTRY(0);
  return static_cast<int16_t>(DBSETFIELDTEXT(file, field, given(text).c_str()));
}

PLT_API int16_t _PLGETDBFIELDNAME(int16_t file, int16_t field, LPSTR buffer) {
  PLT_ENTRY(0);
  char text[kTextSlot];
  int16_t result = static_cast<int16_t>(DBSLOTFIELDNAME(file, field, text));
  handOut(text, buffer);
  return result;
}

PLT_API int16_t _PLGETDBFIELDNUM(int16_t file, LPCSTR name) {
  PLT_ENTRY(0);
  return static_cast<int16_t>(DBSLOTFIELDNUMBER(file, given(name).c_str()));
}

PLT_API int16_t _PLGETDBNBFIELD(int16_t file) {
  PLT_ENTRY(0);
  return static_cast<int16_t>(DBSLOTFIELDCOUNT(file));
}

PLT_API LONG _PLGETDBNBREC(int16_t file) {
  PLT_ENTRY(0);
  return DBRECORDCOUNT(file);
}

PLT_API int16_t _PLGETDBFIELDTYPE(int16_t file, int16_t field, LPSTR buffer) {
  PLT_ENTRY(0);
  char type[2] = {};
  int16_t result = static_cast<int16_t>(DBSLOTFIELDTYPE(file, field, type));
  handOut(type, buffer);
  return result;
}

PLT_API int16_t _PLGETDBFIELDSIZE(int16_t file, int16_t field) {
  PLT_ENTRY(0);
  return static_cast<int16_t>(DBSLOTFIELDSIZE(file, field));
}

PLT_API int16_t _PLGETDBFIELDDEC(int16_t file, int16_t field) {
  PLT_ENTRY(0);
  return static_cast<int16_t>(DBSLOTFIELDDECIMALS(file, field));
}

PLT_API int16_t _PLDEFDBFIELD(LPCSTR name, char type, int16_t length, int16_t decimals) {
  PLT_ENTRY(0);
  const char letter[2] = {type, '\0'};
  return static_cast<int16_t>(DBDEFINEFIELD(given(name).c_str(), letter, length, decimals));
}

PLT_API int16_t _PLDELETEDBRECORD(int16_t file, LONG recno) {
  PLT_ENTRY(0);
  return static_cast<int16_t>(DBDELETERECORD(file, recno, kDeleteRecordCode));
}

PLT_API int16_t _PLUNDELETEDBRECORD(int16_t file, LONG recno) {
  PLT_ENTRY(0);
  return static_cast<int16_t>(DBDELETERECORD(file, recno, kBiUndeleteDbRecord));
}

PLT_API int16_t _PLISDELETEDDBRECORD(int16_t file) {
  PLT_ENTRY(0);
  return static_cast<int16_t>(DBISDELETED(file));
}

PLT_API int16_t _PLCREATENDXFILE(LPCSTR name, LPCSTR expression, int16_t keyLength, char type) {
  PLT_ENTRY(0);
  const char letter[2] = {type, '\0'};
  return static_cast<int16_t>(NDXCREATE(given(name).c_str(), given(expression).c_str(), keyLength, letter));
}

PLT_API int16_t _PLOPENNDXFILE(LPCSTR name) {
  PLT_ENTRY(0);
  return static_cast<int16_t>(NDXOPEN(given(name).c_str()));
}

PLT_API int16_t _PLCLOSENDXFILE(int16_t index) {
  PLT_ENTRY(0);
  NDXCLOSE(index);
  return 1;
}

PLT_API int16_t _PLADDNDXKEY(int16_t index, LPCSTR key, LONG recno) {
  PLT_ENTRY(0);
  return static_cast<int16_t>(NDXADDKEY(index, given(key).c_str(), recno));
}

PLT_API int16_t _PLREMOVENDXKEY(int16_t index, LPCSTR key, LONG recno) {
  PLT_ENTRY(0);
  return static_cast<int16_t>(NDXREMOVEKEY(index, given(key).c_str(), recno));
}

PLT_API int16_t _PLREADNDXKEY(int16_t index, char mode, LPSTR buffer) {
  PLT_ENTRY(0);
  char text[kTextSlot];
  int16_t result = static_cast<int16_t>(NDXREADKEY(index, text, mode));
  handOut(text, buffer);
  return result;
}

PLT_API int16_t _PLSEARCHNDXKEY(int16_t index, LPCSTR text, LPSTR buffer) {
  PLT_ENTRY(0);
  char found[kTextSlot];
  int16_t result = static_cast<int16_t>(NDXSEARCHKEY(index, given(text).c_str(), found));
  handOut(found, buffer);
  return result;
}

PLT_API LONG _PLCURNDXRECNB(int16_t index) {
  PLT_ENTRY(0);
  return NDXRECORDNUMBER(index);
}

PLT_API int16_t _PLGETNDXKEYEXPR(int16_t index, LPSTR buffer) {
  PLT_ENTRY(0);
  char text[kTextSlot];
  int16_t result = static_cast<int16_t>(NDXKEYEXPRESSION(index, text));
  handOut(text, buffer);
  return result;
}

PLT_API int16_t _PLGETNDXKEYLEN(int16_t index) {
  PLT_ENTRY(0);
  return static_cast<int16_t>(NDXKEYLENGTH(index));
}

PLT_API LONG _PLDBSEARCH(HWND formWindow, int16_t field, LPCSTR text, LONG start) {
  PLT_ENTRY(0);
  return DBSEARCHTOFORM(formWindow, field, given(text).c_str(), start);
}

PLT_API int16_t _PLSETDBSHARE(int16_t mode) {
  PLT_ENTRY(0);
  return static_cast<int16_t>(DBSETSHARE(static_cast<WORD>(mode)));
}

PLT_API int16_t _PLLOCKDBFILE(int16_t file, int16_t mode) {
  PLT_ENTRY(1);
  return static_cast<int16_t>(DBLOCKFILE(file, static_cast<UINT>(mode)));
}

PLT_API int16_t _PLLOCKNDXFILE(int16_t index, int16_t mode) {
  PLT_ENTRY(1);
  return static_cast<int16_t>(NDXLOCKINDEX(index, static_cast<UINT>(mode)));
}

PLT_API int16_t _PLLOCKDBREC(int16_t file, LONG recno, LONG count, int16_t mode) {
  PLT_ENTRY(1);
  return static_cast<int16_t>(DBLOCKRECORD(file, recno, count, static_cast<UINT>(mode)));
}

PLT_API int16_t _PLSETDBLOCKMETHOD(int16_t file, int16_t method) {
  PLT_ENTRY(1);
  return static_cast<int16_t>(DBSETLOCKMETHOD(file, static_cast<UINT>(method)));
}

PLT_API int16_t _PLSETNDXLOCKMETHOD(int16_t index, int16_t method) {
  PLT_ENTRY(1);
  return static_cast<int16_t>(NDXSETLOCKMETHOD(index, static_cast<UINT>(method)));
}
