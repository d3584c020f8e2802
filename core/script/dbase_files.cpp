// The data file slots of scripts: opening, moving through records, fields, searching, tagging,
// structure, creating and locks (see dbase_files.h). A write or a tag is flushed before the worker
// answers, so a record number handed to the script stands in the file with its record count.
#include "script/dbase_files.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "kernel/ansi.h"
#include "model/task_state.h"

namespace plt::script {

namespace {

struct FieldInfo {
  char name[12] = {};
  WORD offset = 0;
  char type = 0;
  WORD width = 0;
  WORD decimals = 0;
};

// Turns a script's slot number into its slot, or nullptr. Since an empty record buffer counts as
// unusable, callers may use the buffer without testing it again.
DbfSlot* usableSlot(int slot) {
  if (slot < 1 || slot > kDbfSlots) return nullptr;
  DbfSlot& s = dbaseState().dbf[slot - 1];
  return s.inUse && s.file != 0 && !s.record.empty() ? &s : nullptr;
}

bool fieldInfo(const DbfSlot& s, int field, FieldInfo* info) {
  if (field < 1) return false;
  // The bounds test keeps later field access inside the buffer: offset 90 with width 20 is refused
  // in a record of 100 bytes. The WORD operands are added as int, so the sum cannot wrap.
  return DBGETFNO(s.file, static_cast<UINT>(field), info->name, &info->offset, &info->type, &info->width,
                  &info->decimals) == DBKIT_OK &&
         info->offset + info->width <= s.record.size();
}

// The count is asked of DBKIT at each call and not kept in the slot, so it follows appends.
bool recordCount(const DbfSlot& s, int32_t* count) {
  DWORD n = 0;
  if (DBSIZE(s.file, &n) != DBKIT_OK) return false;
  *count = static_cast<int32_t>(n);
  return true;
}

void blankBuffer(DbfSlot& s) { std::memset(s.record.data(), ' ', s.record.size()); }

// The slot's flag changes only after a good read. `current` is left to the callers, which may read
// a record without moving to it.
bool readRecord(DbfSlot& s, int32_t recno) {
  BYTE deleted = 0;
  if (DBGETR(s.file, recno, s.record.data(), &deleted) != DBKIT_OK) return false;
  s.deleted = deleted != 0;
  return true;
}

// Mode C: the current record again, or blanks outside the file.
void rereadCurrent(DbfSlot& s, int32_t count) {
  if (s.current >= 1 && s.current <= count && readRecord(s, s.current)) return;
  s.deleted = false;
  if (s.current < 1 || s.current > count) blankBuffer(s);
}

// With 12 records `current` becomes 13, and DBWRITERECORD takes a number above the count as an
// append. Nothing is written yet.
void toAppendPosition(DbfSlot& s, int32_t count) {
  s.current = count + 1;
  s.deleted = false;
  blankBuffer(s);
}

// Steps by `step` from the current record to the next active one; 0 past either end.
int32_t stepToActive(DbfSlot& s, int32_t count, int step) {
  int32_t remembered = s.current;
  // Tagged records are passed over: with 5 records, 4 and 5 tagged, a step forward from 3 reads
  // both, ends at 6 and answers 0.
  for (s.current += step; s.current >= 1 && s.current <= count; s.current += step) {
    if (!readRecord(s, s.current)) return s.current;
    if (!s.deleted) return s.current;
  }
  if (step > 0) {
    toAppendPosition(s, count);
  } else {
    // The walk has left its last tagged record in the buffer, so the starting record is read
    // again. For mode L the start is count + 1, which gives blanks when all records are tagged.
    s.current = remembered;
    rereadCurrent(s, count);
  }
  return 0;
}

int openSlot(const char* name, bool readFirst) {
  DbaseState& state = dbaseState();
  int slot = 0;
  while (slot < kDbfSlots && state.dbf[slot].inUse) ++slot;
  // `slot` counts from 0 here and is handed out plus 1. Giving up before the open leaves no handle
  // to close.
  if (slot == kDbfSlots) return 0;
  DBFINIT();
  WORD file = 0;
  if (DBFOPEN(name, state.shareMode, &file) != DBKIT_OK) return 0;
  WORD length = 0, fields = 0;
  // A length of 0 must be refused: its empty buffer would make the slot unusable, and DBCLOSESLOT
  // could then not close the file.
  if (DBGETFI(file, &length, &fields) != DBKIT_OK || length == 0) {
    DBFCLOSE(file);
    return 0;
  }
  DbfSlot& s = state.dbf[slot];
  s.record.assign(length, ' ');
  s.inUse = true;
  s.deleted = false;
  s.file = file;
  s.current = 0;
  // The slot must be filled in before this call, which finds it through usableSlot. The answer is
  // not needed: an empty file opens at append position 1.
  if (readFirst) DBREADRECORD(slot + 1, 'F');
  return slot + 1;
}

void closeSlot(DbfSlot& s) {
  DBFCLOSE(s.file);
  // Assigning a fresh slot drops the buffer and clears inUse, so the next open can take this
  // number again.
  s = DbfSlot();
}

}  // namespace

DbaseState& dbaseState() { return task().dbase.get<DbaseState>(); }

bool dbfSlotUsable(int slot) { return usableSlot(slot) != nullptr; }

int DBOPENSLOT(const char* name) { return openSlot(name, true); }
int openDbfSlotUnread(const char* name) { return openSlot(name, false); }

int DBCLOSESLOT(int slot) {
  if (DbfSlot* s = usableSlot(slot)) closeSlot(*s);
  return 0;
}

void CLOSEALLDBF() {
  DbaseState& state = dbaseState();
  for (DbfSlot& s : state.dbf) {
    // This tests inUse alone, not usableSlot, so that each taken slot is closed.
    if (s.inUse) closeSlot(s);
  }
  state.fieldDefs.clear();
  state.fieldDefs.shrink_to_fit();
  state.shareMode = 0;
}

int32_t DBREADRECORD(int slot, char mode) {
  DbfSlot* s = usableSlot(slot);
  int32_t count = 0;
  if (s == nullptr || !recordCount(*s, &count)) return 0;
  switch (mode) {
    case 'A': toAppendPosition(*s, count); return s->current;
    case 'C': rereadCurrent(*s, count); return s->current;
    case 'F': s->current = 0; return stepToActive(*s, count, 1);
    case 'N': return stepToActive(*s, count, 1);
    // Starting one past the end makes the first step back land on the last record.
    case 'L': s->current = count + 1; return stepToActive(*s, count, -1);
    case 'P': return stepToActive(*s, count, -1);
    default: return 0;
  }
}

int32_t DBSEEKRECORD(int slot, int32_t recno) {
  if (recno == 0) return DBREADRECORD(slot, 'C');
  if (recno == -1) return DBREADRECORD(slot, 'A');
  DbfSlot* s = usableSlot(slot);
  int32_t count = 0;
  if (s == nullptr || !recordCount(*s, &count) || count == 0 || recno < 1 || recno > count) return 0;
  // A failed read may have disturbed the buffer while `current` still names the old record, so
  // text and flag are kept to be put back together.
  std::vector<char> kept = s->record;
  bool keptDeleted = s->deleted;
  if (!readRecord(*s, recno)) {
    s->record = kept;
    s->deleted = keptDeleted;
    return 0;
  }
  s->current = recno;
  // Unlike the stepping modes, a seek stops on a tagged record and shows the tag by the sign.
  return s->deleted ? -recno : recno;
}

int32_t DBWRITERECORD(int slot) {
  DbfSlot* s = usableSlot(slot);
  int32_t count = 0;
  if (s == nullptr || s->current <= 0 || !recordCount(*s, &count)) return 0;
  // Position 0, before the first record, was refused above; up to the count the record is
  // replaced, beyond it a new one is added.
  UINT result = s->current <= count ? DBUPDR(s->file, s->current, s->record.data())
                                    : DBPUTR(s->file, s->current, s->record.data());
  if (result == DBKIT_OK) result = DBFLUSH(s->file);
  if (result != DBKIT_OK) return 0;
  if (s->current <= count) s->deleted = false;
  return s->current;
}

int DBGETFIELDTEXT(int slot, int field, char* text, char* type) {
  // The text is emptied before the checks, so a refused call still leaves a valid empty text.
  text[0] = '\0';
  DbfSlot* s = usableSlot(slot);
  FieldInfo info;
  if (s == nullptr || !fieldInfo(*s, field, &info)) return 0;
  fieldToScriptText(s->record.data() + info.offset, info.type, info.width, text);
  if (type != nullptr) *type = info.type;
  return 1;
}

int DBSETFIELDTEXT(int slot, int field, const char* text) {
  DbfSlot* s = usableSlot(slot);
  FieldInfo info;
  if (s == nullptr || !fieldInfo(*s, field, &info)) return 0;
  scriptTextToField(text, info.type, info.width, info.decimals, s->record.data() + info.offset);
  return 1;
}

int32_t DBSEARCHRECORD(int slot, int field, const char* text, int32_t start) {
  DbfSlot* s = usableSlot(slot);
  FieldInfo info;
  int32_t count = 0;
  if (s == nullptr || !fieldInfo(*s, field, &info) || !recordCount(*s, &count)) return 0;
  if (count == 0 || start < 1) return 0;
  char wanted[kTextSlot];
  lstrcpyn(wanted, text, sizeof wanted);
  size_t wantedLength = std::strlen(wanted);
  for (int32_t recno = start; recno <= count; ++recno) {
    // The search reads through the slot's own buffer, so both ways out end with rereadCurrent.
    // Edits not yet written are lost by it.
    if (!readRecord(*s, recno)) break;
    if (s->deleted) continue;
    char value[kTextSlot];
    // Values are compared in script form, so a date is searched for in the task's date order.
    fieldToScriptText(s->record.data() + info.offset, info.type, info.width, value);
    size_t valueLength = std::strlen(value);
    bool equal = true;
    // The shorter text counts as padded with blanks: "AB" matches "AB  " but not "ABC". Case
    // matters.
    for (size_t i = 0; i < std::max(wantedLength, valueLength) && equal; ++i) {
      char a = i < wantedLength ? wanted[i] : ' ';
      char b = i < valueLength ? value[i] : ' ';
      equal = a == b;
    }
    if (equal) {
      s->current = recno;
      rereadCurrent(*s, count);
      return recno;
    }
  }
  // `current` has not moved, so this brings back the record that was current before the search.
  rereadCurrent(*s, count);
  return 0;
}

int DBDELETERECORD(int slot, int32_t recno, WORD code) {
  DbfSlot* s = usableSlot(slot);
  int32_t count = 0;
  if (s == nullptr || !recordCount(*s, &count)) return 0;
  // At the append position or before the first record this gives a number that the next test
  // refuses.
  if (recno == 0) recno = s->current;
  if (recno < 1 || recno > count) return 0;
  UINT result = code == kDeleteRecordCode ? DBDELETE(s->file, recno) : DBRECALL(s->file, recno);
  if (result == DBKIT_OK) result = DBFLUSH(s->file);
  if (result != DBKIT_OK) return 0;
  // Reading again brings the slot's flag in line with the new tag, at the cost of unwritten edits.
  // Tagging another record leaves the buffer alone.
  if (recno == s->current) rereadCurrent(*s, count);
  return 1;
}

int DBISDELETED(int slot) {
  DbfSlot* s = usableSlot(slot);
  int32_t count = 0;
  // With no record to ask about, the answer is "deleted", so a caller does not take the blank
  // buffer for an active record.
  if (s == nullptr || !recordCount(*s, &count) || s->current < 1 || s->current > count) return 1;
  return s->deleted ? 1 : 0;
}

int32_t DBRECORDCOUNT(int slot) {
  DbfSlot* s = usableSlot(slot);
  int32_t count = 0;
  return s != nullptr && recordCount(*s, &count) ? count : 0;
}

int DBSLOTFIELDCOUNT(int slot) {
  DbfSlot* s = usableSlot(slot);
  WORD length = 0, fields = 0;
  return s != nullptr && DBGETFI(s->file, &length, &fields) == DBKIT_OK ? fields : 0;
}

int DBSLOTFIELDNAME(int slot, int field, char* text) {
  text[0] = '\0';
  DbfSlot* s = usableSlot(slot);
  FieldInfo info;
  if (s == nullptr || !fieldInfo(*s, field, &info)) return 0;
  // The bound is the size of info.name, so `text` must have room for 12 bytes.
  lstrcpyn(text, info.name, sizeof info.name);
  return 1;
}

int DBSLOTFIELDNUMBER(int slot, const char* name) {
  int fields = DBSLOTFIELDCOUNT(slot);
  for (int field = 1; field <= fields; ++field) {
    FieldInfo info;
    // An unusable slot has a field count of 0, so the loop does not run and the pointer is not
    // null here. Case is ignored and the first match wins.
    if (fieldInfo(*usableSlot(slot), field, &info) && lstrcmpi(info.name, name) == 0) return field;
  }
  return 0;
}

// Stores one character without a terminator; a caller wanting a text must supply the zero.
int DBSLOTFIELDTYPE(int slot, int field, char* type) {
  DbfSlot* s = usableSlot(slot);
  FieldInfo info;
  if (s == nullptr || !fieldInfo(*s, field, &info)) return 0;
  *type = info.type;
  return 1;
}

int DBSLOTFIELDSIZE(int slot, int field) {
  DbfSlot* s = usableSlot(slot);
  FieldInfo info;
  return s != nullptr && fieldInfo(*s, field, &info) ? info.width : 0;
}

int DBSLOTFIELDDECIMALS(int slot, int field) {
  DbfSlot* s = usableSlot(slot);
  FieldInfo info;
  return s != nullptr && fieldInfo(*s, field, &info) ? info.decimals : 0;
}

int DBDEFINEFIELD(const char* name, const char* type, int width, int decimals) {
  DbaseState& state = dbaseState();
  if (state.fieldDefs.size() >= kMaxFieldDefs || std::strlen(name) >= 40) return 0;
  char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(type[0])));
  switch (letter) {
    case 'C':
      if (width < 1 || width > 254) return 0;
      decimals = 0;
      break;
    // For D, L and M the type fixes the size, and the caller's width and decimals are ignored.
    case 'D': width = 8; decimals = 0; break;
    case 'L': width = 1; decimals = 0; break;
    case 'M': width = 10; decimals = 0; break;
    case 'N':
      // Decimals need room for the point and one digit before it: 2 decimals take a width of at
      // least 4, as in 9.99.
      if (width < 1 || width > 254 || decimals < 0 || decimals > 12 || (decimals > 0 && width < decimals + 2)) return 0;
      break;
    default: return 0;
  }
  DbfFieldDef def{};
  lstrcpyn(def.name, name, sizeof def.name);
  AnsiUpper(def.name);
  def.type = letter;
  def.length = static_cast<BYTE>(width);
  def.decimals = static_cast<BYTE>(decimals);
  state.fieldDefs.push_back(def);
  return 1;
}

int DBCREATEFILE(const char* name) {
  DbaseState& state = dbaseState();
  if (state.fieldDefs.empty()) return 0;
  DBFINIT();
  UINT result = DBFCREAT(name, static_cast<UINT>(state.fieldDefs.size()), state.fieldDefs.data());
  // The list is emptied whether or not the file was created, so after a failure the fields must be
  // defined again.
  state.fieldDefs.clear();
  return result == DBKIT_OK ? 1 : 0;
}

WORD DBSETSHARE(WORD mode) {
  WORD old = dbaseState().shareMode;
  dbaseState().shareMode = mode;
  return old;
}

UINT DBLOCKFILE(int slot, UINT mode) {
  DbfSlot* s = usableSlot(slot);
  // DBKIT's own code is passed through, which is why an unusable slot answers 1 and not the 0 of
  // the other workers.
  return s != nullptr ? DBLOCKD(s->file, mode) : 1;
}

UINT DBLOCKRECORD(int slot, int32_t recno, int32_t count, UINT mode) {
  DbfSlot* s = usableSlot(slot);
  return s != nullptr ? DBLOCKR(s->file, recno, count, mode) : 1;
}

UINT DBSETLOCKMETHOD(int slot, UINT method) {
  DbfSlot* s = usableSlot(slot);
  return s != nullptr ? DBLKMTD(0, s->file, method) : 1;
}

}  // namespace plt::script
