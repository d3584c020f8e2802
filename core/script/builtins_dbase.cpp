// The dBase built-ins of scripts: data files, records, fields, indexes and locks (workers in
// dbase_files.cpp and dbase_indexes.cpp), and DBSearch on the running form.
#include <cctype>

#include "script/builtin_call.h"
#include "script/dbase_files.h"

namespace plt::script {

namespace {

// The mode letter of ReadDBRecord and ReadNDXKey$: the text's first character, C when empty,
// upper case for a lower-case letter.
char modeLetter(const char* text) {
  // The cast keeps a character above 127 from reaching toupper as a negative int, for which its
  // result is undefined. "next" gives 'N', "" gives 'C'.
  return text[0] == '\0' ? 'C' : static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
}

// A type letter as a text of one character.
void typeText(char type, char* text) {
  text[0] = type;
  // The NUL ends the text after its letter whatever the buffer held, as the dispatcher does not
  // clear the whole buffer for every row.
  text[1] = '\0';
}

// Serves the data file codes, and gives false with the result untouched for any other, so that
// runDbaseBuiltin can offer the call to runNdxBuiltin.
bool runDbfBuiltin(BuiltinCall& call) {
  BuiltinResult& r = call.result;
  // Read before the code is known: where the first argument is a text, its number is 0 and the
  // case uses the text instead of the slot.
  int slot = call[0].number;
  switch (call.code) {
    case kBiOpenDbFile: r.number = DBOPENSLOT(call[0].text); return true;
    // The script gets 1 whatever slot number it passed, as no outcome is taken from DBCLOSESLOT.
    case kBiCloseDbFile: DBCLOSESLOT(slot); r.number = 1; return true;
    case kBiReadDbRecord: r.number = DBREADRECORD(slot, modeLetter(call[1].text)); return true;
    case kBiSeekDbRecord: r.number = DBSEEKRECORD(slot, call[1].number); return true;
    case kBiWriteDbRecord: r.number = DBWRITERECORD(slot); return true;
    case kBiGetDbField: DBGETFIELDTEXT(slot, call[1].number, r.text, nullptr); return true;
    case kBiSetDbField: r.number = DBSETFIELDTEXT(slot, call[1].number, call[2].text); return true;
    case kBiSearchDbRecord: r.number = DBSEARCHRECORD(slot, call[1].number, call[2].text, call[3].number); return true;
    case kBiDeleteDbRecord: case kBiUndeleteDbRecord:
      // Both codes share this worker, so the code itself goes along to tell deleting from
      // undeleting.
      r.number = DBDELETERECORD(slot, call[1].number, call.code);
      return true;
    case kBiIsDeletedDbRecord: r.number = DBISDELETED(slot); return true;
    case kBiGetDbNbRec: r.number = DBRECORDCOUNT(slot); return true;
    case kBiGetDbNbFields: r.number = DBSLOTFIELDCOUNT(slot); return true;
    case kBiGetDbFieldName: DBSLOTFIELDNAME(slot, call[1].number, r.text); return true;
    case kBiGetDbFieldNum: r.number = DBSLOTFIELDNUMBER(slot, call[1].text); return true;
    case kBiGetDbFieldType: {
      char type = 0;
      // When no type is found nothing is written, and the script gets the empty text the
      // dispatcher prepared.
      if (DBSLOTFIELDTYPE(slot, call[1].number, &type)) typeText(type, r.text);
      return true;
    }
    case kBiGetDbFieldSize: r.number = DBSLOTFIELDSIZE(slot, call[1].number); return true;
    case kBiGetDbFieldDec: r.number = DBSLOTFIELDDECIMALS(slot, call[1].number); return true;
    case kBiDefDbField: r.number = DBDEFINEFIELD(call[0].text, call[1].text, call[2].number, call[3].number); return true;
    case kBiCreateDbFile: r.number = DBCREATEFILE(call[0].text); return true;
    case kBiCreateDbScreen: r.number = DBCREATESCREEN(call.context.formWindow, call[0].text, call[1].text); return true;
    // Only the low 16 bits of the number are passed on: 65537 arrives as 1.
    case kBiSetDbShare: r.number = DBSETSHARE(static_cast<WORD>(call[0].number)); return true;
    case kBiLockDbFile: r.number = DBLOCKFILE(slot, call[1].number); return true;
    case kBiLockDbRec: r.number = DBLOCKRECORD(slot, call[1].number, call[2].number, call[3].number); return true;
    case kBiSetDbLockMethod: r.number = DBSETLOCKMETHOD(slot, call[1].number); return true;
    case kBiDbSearch:
      r.number = DBSEARCHTOFORM(call.context.formWindow, call[0].number, call[1].text, call[2].number);
      return true;
    default: return false;
  }
}

// Serves the index file codes in the same way. Text results go straight into the result's buffer
// with `length` left unmeasured, so the dispatcher measures them up to their NUL.
bool runNdxBuiltin(BuiltinCall& call) {
  BuiltinResult& r = call.result;
  int slot = call[0].number;
  switch (call.code) {
    case kBiCreateNdxFile:
      r.number = NDXCREATE(call[0].text, call[1].text, call[2].number, call[3].text);
      return true;
    case kBiOpenNdxFile: r.number = NDXOPEN(call[0].text); return true;
    case kBiCloseNdxFile: r.number = NDXCLOSE(slot); return true;
    case kBiAddNdxKey: r.number = NDXADDKEY(slot, call[1].text, call[2].number); return true;
    case kBiRemoveNdxKey: r.number = NDXREMOVEKEY(slot, call[1].text, call[2].number); return true;
    case kBiReadNdxKey: NDXREADKEY(slot, r.text, modeLetter(call[1].text)); return true;
    case kBiSearchNdxKey: NDXSEARCHKEY(slot, call[1].text, r.text); return true;
    case kBiCurNdxRecNb: r.number = NDXRECORDNUMBER(slot); return true;
    case kBiGetNdxKeyExpr: NDXKEYEXPRESSION(slot, r.text); return true;
    case kBiGetNdxKeyLen: r.number = NDXKEYLENGTH(slot); return true;
    case kBiLockNdxFile: r.number = NDXLOCKINDEX(slot, call[1].number); return true;
    case kBiSetNdxLockMethod: r.number = NDXSETLOCKMETHOD(slot, call[1].number); return true;
    // With both halves giving false, the dispatcher notes the code as a placeholder and pushes the
    // result's starting value.
    default: return false;
  }
}

// The second half runs only when the first gives false. No code stands in both switches, so a call
// reaches one worker at most.
bool runDbaseBuiltin(BuiltinCall& call) { return runDbfBuiltin(call) || runNdxBuiltin(call); }

}  // namespace

// Initialising the constant performs the registration. Being const it is local to this file, so
// other families' files can use the same name.
const bool kWorkerRegistered = registerBuiltinWorker(BuiltinFamily::kDbase, runDbaseBuiltin);

}  // namespace plt::script
