// The index slots of scripts: creating, opening, keys in and out, searching, locks (see
// dbase_files.h). Key texts are ANSI in the scripts and OEM, blank-padded to the key length, in
// the index; only character indexes take key texts.
#include <cstring>

#include "kernel/ansi.h"
#include "script/dbase_files.h"

namespace plt::script {

namespace {

constexpr size_t kExpressionRoom = 351;
constexpr size_t kKeyRoom = 256;

WORD usableIndex(int slot) { return slot >= 1 && slot <= kNdxSlots ? dbaseState().ndx[slot - 1] : 0; }

// The index's type and key length, read before every key operation.
struct IndexShape {
  char type = 0;
  BYTE keyLength = 0;
};

bool indexShape(WORD handle, IndexShape* shape) {
  char expression[kExpressionRoom];
  WORD length = 0;
  return DBKEXPR(handle, &shape->type, expression, &length, &shape->keyLength) == DBKIT_OK;
}

// A character index of a usable slot, with its key length.
WORD characterIndex(int slot, IndexShape* shape) {
  WORD handle = usableIndex(slot);
  if (handle == 0 || !indexShape(handle, shape) || shape->type != 'C' || shape->keyLength == 0) return 0;
  return handle;
}

void formKey(const char* text, BYTE keyLength, char* key) {
  char oem[kTextSlot];
  lstrcpyn(oem, text, sizeof oem);
  AnsiToOem(oem, oem);
  DBFSTRCPY(key, 'l', keyLength, oem);
}

// The key as scripts see it: trailing blanks removed, ANSI characters.
void keyToText(const char* key, BYTE keyLength, char* text) {
  DBFLDTOA(key, keyLength, text);
  size_t length = std::strlen(text);
  while (length > 0 && text[length - 1] == ' ') text[--length] = '\0';
  OemToAnsi(text, text);
}

}  // namespace

int NDXCREATE(const char* name, const char* expression, int keyLength, const char* type) {
  DBFINIT();
  return DBICREAT(name, expression, static_cast<UINT>(keyLength), static_cast<unsigned char>(type[0])) == DBKIT_OK
             ? 1 : 0;
}

int NDXOPEN(const char* name) {
  DbaseState& state = dbaseState();
  int slot = 0;
  while (slot < kNdxSlots && state.ndx[slot] != 0) ++slot;
  if (slot == kNdxSlots) return 0;
  DBFINIT();
  WORD handle = 0;
  if (DBIOPEN(name, state.shareMode, &handle) != DBKIT_OK || handle == 0) return 0;
  state.ndx[slot] = handle;
  return slot + 1;
}

int NDXCLOSE(int slot) {
  WORD handle = usableIndex(slot);
  if (handle == 0) return 0;
  DBICLOSE(handle);
  dbaseState().ndx[slot - 1] = 0;
  return 1;
}

void CLOSEALLNDX() {
  for (int slot = 1; slot <= kNdxSlots; ++slot) NDXCLOSE(slot);
}

namespace {

// Adds or removes the pair of the formed key and the record number; the changed pages are in the
// file when it answers 1.
int changeKey(int slot, const char* text, int32_t recno, UINT (*change)(WORD, LPCVOID, LONG)) {
  IndexShape shape;
  WORD handle = characterIndex(slot, &shape);
  if (handle == 0) return 0;
  char key[kKeyRoom];
  formKey(text, shape.keyLength, key);
  return change(handle, key, recno) == DBKIT_OK && DBIFLSH(handle) == DBKIT_OK ? 1 : 0;
}

}  // namespace

int NDXADDKEY(int slot, const char* text, int32_t recno) { return changeKey(slot, text, recno, DBAKEY); }

int NDXREMOVEKEY(int slot, const char* text, int32_t recno) { return changeKey(slot, text, recno, DBRMVKEY); }

int NDXREADKEY(int slot, char* text, char mode) {
  text[0] = '\0';
  IndexShape shape;
  WORD handle = characterIndex(slot, &shape);
  if (handle == 0) return 0;
  char key[kKeyRoom];
  LONG recno = 0;
  UINT result;
  switch (mode) {
    case 'C': result = DBCKEY(handle, key, &recno); break;
    case 'F': result = DBREWIND(handle) == DBKIT_OK ? DBNKEY(handle, key, &recno) : DBKIT_FAILED; break;
    case 'L': result = DBFWD(handle) == DBKIT_OK ? DBPKEY(handle, key, &recno) : DBKIT_FAILED; break;
    case 'N': result = DBNKEY(handle, key, &recno); break;
    case 'P': result = DBPKEY(handle, key, &recno); break;
    default: return 0;
  }
  if (result != DBKIT_OK) return 0;
  keyToText(key, shape.keyLength, text);
  if (text[0] == '\0') std::strcpy(text, " ");
  return 1;
}

int NDXSEARCHKEY(int slot, const char* text, char* found) {
  found[0] = '\0';
  IndexShape shape;
  WORD handle = characterIndex(slot, &shape);
  if (handle == 0) return 0;
  char key[kKeyRoom];
  formKey(text, shape.keyLength, key);
  LONG recno = 0;
  UINT result = DBTKEY(handle, key, &recno);
  if (result != DBKIT_OK && result != DBKIT_NEXT_GREATER) return 0;
  if (DBCKEY(handle, key, &recno) != DBKIT_OK) return 0;
  keyToText(key, shape.keyLength, found);
  return 1;
}

int32_t NDXRECORDNUMBER(int slot) {
  WORD handle = usableIndex(slot);
  char key[kKeyRoom];
  LONG recno = 0;
  return handle != 0 && DBCKEY(handle, key, &recno) == DBKIT_OK ? recno : 0;
}

int NDXKEYEXPRESSION(int slot, char* text) {
  text[0] = '\0';
  WORD handle = usableIndex(slot);
  char type = 0;
  WORD length = 0;
  BYTE keyLength = 0;
  char expression[kExpressionRoom];
  if (handle == 0 || DBKEXPR(handle, &type, expression, &length, &keyLength) != DBKIT_OK) return 0;
  lstrcpyn(text, expression, kTextSlot);
  return 1;
}

int NDXKEYLENGTH(int slot) {
  WORD handle = usableIndex(slot);
  IndexShape shape;
  return handle != 0 && indexShape(handle, &shape) ? shape.keyLength : 0;
}

UINT NDXLOCKINDEX(int slot, UINT mode) {
  WORD handle = usableIndex(slot);
  return handle != 0 ? DBLOCKI(handle, mode) : 1;
}

UINT NDXSETLOCKMETHOD(int slot, UINT method) {
  WORD handle = usableIndex(slot);
  return handle != 0 ? DBLKMTD(1, handle, method) : 1;
}

}  // namespace plt::script
