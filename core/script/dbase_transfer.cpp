// The form commands DBAccess to DBCur and the built-in DBSearch: data file slot 1 shown in the
// form's edit boxes and input boxes and taken back from them, by position (the first such object
// holds field 1, the second field 2, ...).
#include <cstring>

#include "kernel/locked_block.h"
#include "model/form_record.h"
#include "script/builtins.h"
#include "script/dbase_files.h"
#include "win16.h"

namespace plt::script {

namespace {

constexpr int kFormSlot = 1;

bool takesPart(WORD kind) { return kind == kKindEditBox || kind == kKindInputBox; }

// Gives the object its text: the window text, or a new data block for an object without window.
// False when the block cannot be allocated.
bool showText(ObjectSlot object, const char* text) {
  if (HWND window = object.window()) {
    SetWindowText(window, text);
    return true;
  }
  size_t length = std::strlen(text);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, length + 1);
  if (platform::LockedBlock<char> bytes(block); bytes) {
    std::memcpy(bytes.get(), text, length + 1);
  } else {
    if (block != 0) GlobalFree(block);
    return false;
  }
  if (HGLOBAL old = object.data()) GlobalFree(old);
  object.setData(block);
  return true;
}

// The object's text: its window text or its data block; false when it has neither.
bool takeText(ObjectSlot object, char* text) {
  if (HWND window = object.window()) {
    GetWindowText(window, text, kTextSlot);
    return true;
  }
  HGLOBAL block = object.data();
  platform::LockedBlock<const char> bytes(block);
  if (!bytes) return false;
  size_t room = std::min<size_t>(GlobalSize(block), kTextSlot);
  size_t length = strnlen(bytes.get(), room);
  if (length == room) length = room - 1;
  std::memcpy(text, bytes.get(), length);
  text[length] = '\0';
  return true;
}

// Walks the form's edit boxes and input boxes with their field numbers; stops when `visit` says so.
template <typename Visit>
void forEachFieldObject(HWND formWindow, Visit visit) {
  FormView form(formOfWindow(formWindow));
  if (!form.valid()) return;
  int field = 0;
  for (int index = 0; index < form.count(); ++index) {
    ObjectSlot object = form.object(index);
    if (!takesPart(object.kind())) continue;
    if (!visit(object, ++field)) return;
  }
}

void showRecord(HWND formWindow) {
  forEachFieldObject(formWindow, [](ObjectSlot object, int field) {
    char text[kTextSlot];
    DBGETFIELDTEXT(kFormSlot, field, text, nullptr);
    return showText(object, text);
  });
}

void takeForm(HWND formWindow) {
  forEachFieldObject(formWindow, [](ObjectSlot object, int field) {
    char text[kTextSlot];
    if (takeText(object, text)) DBSETFIELDTEXT(kFormSlot, field, text);
    return true;
  });
}

char commandMode(WORD code) {
  switch (code) {
    case kCmdDbFirst: return 'F';
    case kCmdDbLast: return 'L';
    case kCmdDbPrior: return 'P';
    case kCmdDbNext: return 'N';
    case kCmdDbAppend: return 'A';
    case kCmdDbCur: return 'C';
    default: return 0;
  }
}

}  // namespace

void DBRECORDTOFORM(HWND formWindow, WORD code, const char* text) {
  switch (code) {
    case kCmdDbAccess:
      DBCLOSESLOT(kFormSlot);
      if (DBOPENSLOT(text) != 0) showRecord(formWindow);
      return;
    case kCmdDbOpen:
      DBCLOSESLOT(kFormSlot);
      openDbfSlotUnread(text);
      return;
    case kCmdDbClose: DBCLOSESLOT(kFormSlot); return;
    case kCmdDbWrite:
      if (dbfSlotUsable(kFormSlot)) {
        takeForm(formWindow);
        DBWRITERECORD(kFormSlot);
      }
      return;
    default:
      // The record is shown after every move, also past either end (the record read again, or blanks).
      if (char mode = commandMode(code); mode != 0 && dbfSlotUsable(kFormSlot)) {
        DBREADRECORD(kFormSlot, mode);
        showRecord(formWindow);
      }
      return;
  }
}

int32_t DBSEARCHTOFORM(HWND formWindow, int field, const char* text, int32_t start) {
  if (!dbfSlotUsable(kFormSlot)) return 0;
  int32_t found = DBSEARCHRECORD(kFormSlot, field, text, start);
  showRecord(formWindow);
  return found;
}

}  // namespace plt::script
