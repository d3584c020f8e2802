// The dBase files, records and indexes that scripts use: per task, ten data file slots (the
// numbers 1 to 10 that scripts hold), ten index slots, the list of field definitions for the next
// created file and the share mode of opens. Texts pass between the scripts' ANSI characters and
// dates in the task's date order and the files' OEM characters and YYYYMMDD dates; all file work
// is DBKIT's. Every worker answers 0 for a slot that is not usable (the lock workers 1).
#pragma once

#include <cstdint>
#include <vector>

#include "dbkit.h"
#include "script/value_stack.h"
#include "wintypes.h"

namespace plt::script {

constexpr int kDbfSlots = 10;
constexpr int kNdxSlots = 10;
constexpr int kMaxFieldDefs = 128;
// The script code of DeleteDBRecord: DBDELETERECORD tags with it and untags with any other.
constexpr WORD kDeleteRecordCode = 1114;

struct DbfSlot {
  bool inUse = false;
  bool deleted = false;
  WORD file = 0;                // DBKIT handle
  std::vector<char> record;     // the record text without its delete flag
  int32_t current = 0;          // 0 before the first record, count + 1 at the append position
};

struct DbaseState {
  DbfSlot dbf[kDbfSlots];
  WORD ndx[kNdxSlots] = {};
  std::vector<DbfFieldDef> fieldDefs;
  WORD shareMode = 0;
};

DbaseState& dbaseState();

// Data files and records. `field` counts from 1; texts are at most 255 characters.
bool dbfSlotUsable(int slot);
int DBOPENSLOT(const char* name);
// Opens into the first free slot without reading a record (current record 0).
int openDbfSlotUnread(const char* name);
int DBCLOSESLOT(int slot);
void CLOSEALLDBF();
int32_t DBREADRECORD(int slot, char mode);
int32_t DBSEEKRECORD(int slot, int32_t recno);
// Writes the record buffer as the current record and flushes the file; the record number, or 0
// when the record or the flush could not be written.
int32_t DBWRITERECORD(int slot);
int DBGETFIELDTEXT(int slot, int field, char* text, char* type);
int DBSETFIELDTEXT(int slot, int field, const char* text);
int32_t DBSEARCHRECORD(int slot, int field, const char* text, int32_t start);
int DBDELETERECORD(int slot, int32_t recno, WORD code);
int DBISDELETED(int slot);
int32_t DBRECORDCOUNT(int slot);
int DBSLOTFIELDCOUNT(int slot);
int DBSLOTFIELDNAME(int slot, int field, char* text);
int DBSLOTFIELDNUMBER(int slot, const char* name);
int DBSLOTFIELDTYPE(int slot, int field, char* type);
int DBSLOTFIELDSIZE(int slot, int field);
int DBSLOTFIELDDECIMALS(int slot, int field);
int DBDEFINEFIELD(const char* name, const char* type, int width, int decimals);
int DBCREATEFILE(const char* name);
// Writes a data entry form for the DBF's fields to `formFile` (form_generator.h); 1 when every
// field was taken (whether the form could be written is not told), else 0.
int DBCREATESCREEN(HWND formWindow, const char* formFile, const char* dbfName);
WORD DBSETSHARE(WORD mode);
UINT DBLOCKFILE(int slot, UINT mode);
UINT DBLOCKRECORD(int slot, int32_t recno, int32_t count, UINT mode);
UINT DBSETLOCKMETHOD(int slot, UINT method);

// Indexes. Key texts serve character indexes only.
int NDXCREATE(const char* name, const char* expression, int keyLength, const char* type);
int NDXOPEN(const char* name);
int NDXCLOSE(int slot);
void CLOSEALLNDX();
int NDXADDKEY(int slot, const char* text, int32_t recno);
int NDXREMOVEKEY(int slot, const char* text, int32_t recno);
int NDXREADKEY(int slot, char* text, char mode);
int NDXSEARCHKEY(int slot, const char* text, char* found);
int32_t NDXRECORDNUMBER(int slot);
int NDXKEYEXPRESSION(int slot, char* text);
int NDXKEYLENGTH(int slot);
UINT NDXLOCKINDEX(int slot, UINT mode);
UINT NDXSETLOCKMETHOD(int slot, UINT method);

// Field text forms (dbase_field_text.cpp). `area` is the field's bytes in the record buffer.
// The script's text of a field of `type` and `width`; `text` holds kTextSlot bytes.
void fieldToScriptText(const char* area, char type, int width, char* text);
// Puts the script's text into the field, whose bytes are the record's as they stand (a two-digit
// year is read beside the date they hold); false when the text is refused and the field unchanged.
bool scriptTextToField(const char* text, char type, int width, int decimals, char* area);

// The form transfer (dbase_transfer.cpp): the form commands DBAccess to DBCur on slot 1 and DBSearch.
void DBRECORDTOFORM(HWND formWindow, WORD code, const char* text);
int32_t DBSEARCHTOFORM(HWND formWindow, int field, const char* text, int32_t start);

}  // namespace plt::script
