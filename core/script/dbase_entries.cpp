// The dBase entries for outside C libraries (see dbase_entries.h): each selects the caller's task
// and calls the worker that the script built-in of the same name calls.
#include "plt_dbase.h"

#include <cstring>
#include <string>

#include "kernel/ansi.h"
#include "model/pass_on_entry.h"
#include "model/task_state.h"
#include "script/builtins.h"
#include "script/dbase_files.h"

using namespace plt::script;
using plt::passOn;

namespace {

// A caller's text, bounded as script texts are; a null pointer is the empty text.
std::string given(LPCSTR text) { return text != nullptr ? std::string(text, strnlen(text, kMaxText)) : std::string(); }

// The body of the entries that hand out a worker's text: selects the caller's task, lets `work`
// write its text into a slot of 256 bytes and copies that into the caller's buffer of 256 bytes;
// the result is the work's.
template <typename Work>
int16_t handingOut(LPSTR buffer, Work work) {
  PLT_ENTRY(0);
  // The zeros matter to the workers' contract: DBSLOTFIELDTYPE stores one character and no
  // terminator, and on failure it stores nothing, so the cleared slot supplies both the end of the
  // text and the empty answer.
  char text[kTextSlot] = {};
  int16_t result = static_cast<int16_t>(work(text));
  // The copy does not depend on the result, so after a refused call the caller finds the slot's
  // text, not what the buffer held before. A null buffer skips the copy and the result still comes
  // back.
  if (buffer != nullptr) lstrcpyn(buffer, text, kTextSlot);
  return result;
}

}  // namespace

// The entries that only pass their arguments on, one row each (model/pass_on_entry.h).
// clang-format off
PLT_API int16_t _PLCREATEDBFILE(LPCSTR name) { return passOn<int16_t>(DBCREATEFILE, given(name).c_str()); }
// The strings made by given() live until the whole return expression is done, so the c_str()
// pointers stay valid while the worker runs, but not after it.
PLT_API int16_t _PLCREATEDBSCREEN(HWND formWindow, LPCSTR formFile, LPCSTR dbfName) { return passOn<int16_t>(DBCREATESCREEN, formWindow, given(formFile).c_str(), given(dbfName).c_str()); }
// The result is the slot number 1 to 10 that the other entries take as `file`, or 0. On success
// the first active record has already been looked for.
PLT_API int16_t _PLOPENDBFILE(LPCSTR name) { return passOn<int16_t>(DBOPENSLOT, given(name).c_str()); }
// The mode letters are matched in upper case: A, C, F, N, L and P. Another letter gives 0.
PLT_API LONG _PLREADDBRECORD(int16_t file, char mode) { return passOn<LONG>(DBREADRECORD, file, mode); }
// The search includes record `start` itself, so to go on after a hit in record 7 the caller passes
// 8.
PLT_API LONG _PLSEARCHDBRECORD(int16_t file, int16_t field, LPCSTR text, LONG start) { return passOn<LONG>(DBSEARCHRECORD, file, field, given(text).c_str(), start); }
// The sign carries the delete tag: seeking a tagged record 7 gives -7, and 0 means failure. The
// arguments 0 and -1 stand for reading again and for the append position.
PLT_API LONG _PLSEEKDBRECORD(int16_t file, LONG recno) { return passOn<LONG>(DBSEEKRECORD, file, recno); }
// With 12 records and the slot at the append position the result is 13. Record 13 stays current,
// so a second call updates it and does not append another.
PLT_API LONG _PLWRITEDBRECORD(int16_t file) { return passOn<LONG>(DBWRITERECORD, file); }
// This changes the slot's record buffer alone; _PLWRITEDBRECORD takes the buffer to the file.
// Moving to another record first replaces the edit.
PLT_API int16_t _PLSETDBFIELD(int16_t file, int16_t field, LPCSTR text) { return passOn<int16_t>(DBSETFIELDTEXT, file, field, given(text).c_str()); }
// An unknown name gives 0, which the field entries refuse as a field number, since fields count
// from 1.
PLT_API int16_t _PLGETDBFIELDNUM(int16_t file, LPCSTR name) { return passOn<int16_t>(DBSLOTFIELDNUMBER, file, given(name).c_str()); }
PLT_API int16_t _PLGETDBNBFIELD(int16_t file) { return passOn<int16_t>(DBSLOTFIELDCOUNT, file); }
// 0 stands for an empty file as well as for a slot that is not usable.
PLT_API LONG _PLGETDBNBREC(int16_t file) { return passOn<LONG>(DBRECORDCOUNT, file); }
PLT_API int16_t _PLGETDBFIELDSIZE(int16_t file, int16_t field) { return passOn<int16_t>(DBSLOTFIELDSIZE, file, field); }
PLT_API int16_t _PLGETDBFIELDDEC(int16_t file, int16_t field) { return passOn<int16_t>(DBSLOTFIELDDECIMALS, file, field); }
PLT_API int16_t _PLDELETEDBRECORD(int16_t file, LONG recno) { return passOn<int16_t>(DBDELETERECORD, file, recno, kDeleteRecordCode); }
// It shares its worker with _PLDELETEDBRECORD; a code other than kDeleteRecordCode leads to
// DBRECALL. In both, record number 0 means the current record.
PLT_API int16_t _PLUNDELETEDBRECORD(int16_t file, LONG recno) { return passOn<int16_t>(DBDELETERECORD, file, recno, kBiUndeleteDbRecord); }
// 1 also comes back for an unusable slot and when no record of the file is current, so it does not
// prove a tag.
PLT_API int16_t _PLISDELETEDDBRECORD(int16_t file) { return passOn<int16_t>(DBISDELETED, file); }
PLT_API int16_t _PLOPENNDXFILE(LPCSTR name) { return passOn<int16_t>(NDXOPEN, given(name).c_str()); }
PLT_API int16_t _PLADDNDXKEY(int16_t index, LPCSTR key, LONG recno) { return passOn<int16_t>(NDXADDKEY, index, given(key).c_str(), recno); }
PLT_API int16_t _PLREMOVENDXKEY(int16_t index, LPCSTR key, LONG recno) { return passOn<int16_t>(NDXREMOVEKEY, index, given(key).c_str(), recno); }
PLT_API LONG _PLCURNDXRECNB(int16_t index) { return passOn<LONG>(NDXRECORDNUMBER, index); }
PLT_API int16_t _PLGETNDXKEYLEN(int16_t index) { return passOn<int16_t>(NDXKEYLENGTH, index); }
PLT_API LONG _PLDBSEARCH(HWND formWindow, int16_t field, LPCSTR text, LONG start) { return passOn<LONG>(DBSEARCHTOFORM, formWindow, field, given(text).c_str(), start); }
// The result is the former mode, which lets a caller set it back. Data files already open keep the
// mode they were opened with.
PLT_API int16_t _PLSETDBSHARE(int16_t mode) { return passOn<int16_t>(DBSETSHARE, static_cast<WORD>(mode)); }
// The lock workers answer 1, not 0, for an unusable slot, and the rows from here on give passOn
// the same 1.
PLT_API int16_t _PLLOCKDBFILE(int16_t file, int16_t mode) { return passOn<int16_t, 1>(DBLOCKFILE, file, static_cast<UINT>(mode)); }
PLT_API int16_t _PLLOCKNDXFILE(int16_t index, int16_t mode) { return passOn<int16_t, 1>(NDXLOCKINDEX, index, static_cast<UINT>(mode)); }
PLT_API int16_t _PLLOCKDBREC(int16_t file, LONG recno, LONG count, int16_t mode) { return passOn<int16_t, 1>(DBLOCKRECORD, file, recno, count, static_cast<UINT>(mode)); }
PLT_API int16_t _PLSETDBLOCKMETHOD(int16_t file, int16_t method) { return passOn<int16_t, 1>(DBSETLOCKMETHOD, file, static_cast<UINT>(method)); }
PLT_API int16_t _PLSETNDXLOCKMETHOD(int16_t index, int16_t method) { return passOn<int16_t, 1>(NDXSETLOCKMETHOD, index, static_cast<UINT>(method)); }
// clang-format on

PLT_API int16_t _PLCLOSEDBFILE(int16_t file) {
  PLT_ENTRY(0);
  DBCLOSESLOT(file);
  // DBCLOSESLOT answers 0 in every case, so the entry gives its own fixed 1, also for a slot that
  // was not open.
  return 1;
}

// The entries that hand out a worker's text, one row each.
// clang-format off
PLT_API int16_t _PLGETDBFIELD(int16_t file, int16_t field, LPSTR buffer) { return handingOut(buffer, [&](char* slot) { return DBGETFIELDTEXT(file, field, slot, nullptr); }); }
PLT_API int16_t _PLGETDBFIELDNAME(int16_t file, int16_t field, LPSTR buffer) { return handingOut(buffer, [&](char* slot) { return DBSLOTFIELDNAME(file, field, slot); }); }
PLT_API int16_t _PLGETDBFIELDTYPE(int16_t file, int16_t field, LPSTR buffer) { return handingOut(buffer, [&](char* slot) { return DBSLOTFIELDTYPE(file, field, slot); }); }
// The worker takes the text slot before the mode, the reverse of this entry's order.
PLT_API int16_t _PLREADNDXKEY(int16_t index, char mode, LPSTR buffer) { return handingOut(buffer, [&](char* slot) { return NDXREADKEY(index, slot, mode); }); }
PLT_API int16_t _PLSEARCHNDXKEY(int16_t index, LPCSTR text, LPSTR buffer) { return handingOut(buffer, [&](char* slot) { return NDXSEARCHKEY(index, given(text).c_str(), slot); }); }
PLT_API int16_t _PLGETNDXKEYEXPR(int16_t index, LPSTR buffer) { return handingOut(buffer, [&](char* slot) { return NDXKEYEXPRESSION(index, slot); }); }
// clang-format on

PLT_API int16_t _PLDEFDBFIELD(LPCSTR name, char type, int16_t length, int16_t decimals) {
  PLT_ENTRY(0);
  // The worker takes the type as a text and reads its first character. A zero `type` makes an
  // empty text, which DBDEFINEFIELD refuses.
  const char letter[2] = {type, '\0'};
  // Each call adds one field to the task's list, in call order; _PLCREATEDBFILE then builds the
  // file from the list and empties it.
  return static_cast<int16_t>(DBDEFINEFIELD(given(name).c_str(), letter, length, decimals));
}

PLT_API int16_t _PLCREATENDXFILE(LPCSTR name, LPCSTR expression, int16_t keyLength, char type) {
  PLT_ENTRY(0);
  const char letter[2] = {type, '\0'};
  return static_cast<int16_t>(NDXCREATE(given(name).c_str(), given(expression).c_str(), keyLength, letter));
}

PLT_API int16_t _PLCLOSENDXFILE(int16_t index) {
  PLT_ENTRY(0);
  NDXCLOSE(index);
  // The worker's result is dropped here, as in _PLCLOSEDBFILE.
  return 1;
}

