// The designer's export of its selection (see selection_export.h).
#include "model/selection_export.h"

#include <cstring>
#include <string>
#include <vector>

#include "kernel/locked_block.h"
#include "model/file_commands.h"
#include "model/form_file_writer.h"
#include "model/form_record.h"
#include "model/le_bytes.h"
#include "model/runtime_pack.h"
#include "model/shared_routines.h"
#include "model/task_state.h"
#include "win16.h"

namespace plt {
namespace {

// The ids of the members of the group selection in the last slot; empty when there is none.
std::vector<WORD> groupSelectionMembers(const FormView& form, bool* isGroupSelection) {
  std::vector<WORD> ids;
  *isGroupSelection = false;
  // An empty form has no last slot to look at; count() - 1 would be -1.
  if (form.count() == 0) return ids;
  ObjectSlot last = form.object(form.count() - 1);
  // A group selection is recognised only in the last slot, so whatever appends or reorders slots
  // has to keep it there for its members to be found.
  if (last.kind() != kKindGroupSelect) return ids;
  *isGroupSelection = true;
  HGLOBAL list = last.data();
  platform::LockedBlock<const uint8_t> p(list);
  // When the list cannot be locked, the flag is already true and the ids are empty. SELECTIONCOUNT
  // tells this apart from "no group selection" and returns 0 instead of 1.
  if (!p) return ids;
  DWORD size = GlobalSize(list);
  WORD count = size >= 2 ? getU16(p.get(), 0) : 0;
  // The list is a u16 count followed by u16 ids, and the loop also stops where the block ends: a
  // count of 5 in an 8-byte block gives three ids, from bytes 2, 4 and 6.
  for (WORD i = 0; i < count && 2u + 2u * i + 2u <= size; ++i) ids.push_back(getU16(p.get(), 2 + 2 * i));
  return ids;
}

// The cast restores the sign of the window word: 0xFFFF becomes -1, which callers test as "no
// current object".
int currentObject(HWND formWindow) { return static_cast<int16_t>(GetWindowWord(formWindow, kFormWindowWordCurrent)); }

void showHostMessage(UINT id) {
  char text[80] = {};
  LoadString(task().host.instance, id, text, sizeof text);
  MessageBox(0, text, nullptr, MB_OK);
}

// The last-modified time of a file as one comparable number, 0 when it cannot be opened.
DWORD modifiedTime(const std::string& name) {
  HFILE file = _lopen(name.c_str(), READ);
  if (file == HFILE_ERROR) return 0;
  WORD date = 0, time = 0;
  DosGetFileTime(file, &date, &time);
  _lclose(file);
  // The date goes into the high word, so a later date wins whatever the time, and the time decides
  // only between equal dates.
  return MAKELONG(time, date);
}

// Copies through one global block holding the whole file. The size comes from READBLOBFILE and not
// from GlobalSize, which may be rounded up. The block is freed whether or not the write succeeds.
bool copyFile(const std::string& from, const std::string& to) {
  DWORD size = 0;
  HGLOBAL block = READBLOBFILE(&size, from.c_str());
  bool copied = block != 0 && WRITEBLOBFILE(to.c_str(), block, size) != 0;
  if (block != 0) GlobalFree(block);
  return copied;
}

bool fileExists(const std::string& name) {
  OFSTRUCT ofs{};
  // OF_EXIST closes the file again after the test, so there is no handle to close here.
  return OpenFile(name.c_str(), &ofs, OF_EXIST) != HFILE_ERROR;
}

// The name with its last letter replaced.
std::string withLastLetter(const std::string& name, char letter) {
  std::string result = name;
  if (!result.empty()) result.back() = letter;
  return result;
}

}  // namespace
}  // namespace plt

using namespace plt;

WORD SELECTIONCOUNT(HWND formWindow) {
  FormView form(formOfWindow(formWindow));
  if (!form.valid() || currentObject(formWindow) < 0) return 0;
  bool groupSelection = false;
  std::vector<WORD> members = groupSelectionMembers(form, &groupSelection);
  if (!groupSelection) return 1;
  // The extra one is the group selection's own slot, which is exported with its members: three
  // members give 4.
  return members.empty() ? 0 : static_cast<WORD>(members.size() + 1);
}

BOOL ISOBJECTSELECTED(HWND formWindow, int index) {
  FormView form(formOfWindow(formWindow));
  if (!form.valid() || !form.inUse(index)) return FALSE;
  // Any object of the group selection kind counts as selected, whatever its slot; members are
  // looked up only for the other objects.
  if (index == currentObject(formWindow) || form.object(index).kind() == kKindGroupSelect) return TRUE;
  bool groupSelection = false;
  std::vector<WORD> members = groupSelectionMembers(form, &groupSelection);
  // The member list holds object ids, not slot indexes, so the index is translated before the
  // comparison.
  WORD id = form.object(index).id();
  for (WORD member : members) {
    if (member == id) return TRUE;
  }
  return FALSE;
}

WORD WRITESELECTIONFORM(HWND formWindow, LPSTR fileName) {
  WORD selected = SELECTIONCOUNT(formWindow);
  if (selected == 0) return 0;
  // Rounds up to a multiple of kSlotGrowth that is always above the selection: with a growth of
  // 10, 7 objects would give 10 slots and 10 objects would give 20.
  WORD capacity = static_cast<WORD>((selected / kSlotGrowth + 1) * kSlotGrowth);
  HGLOBAL exported = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, formRecordBytes(capacity));
  if (exported == 0) return 0;
  {
    FormView source(formOfWindow(formWindow));
    platform::LockedBlock<> locked(exported);
    uint8_t* p = locked.get();
    if (p == nullptr || !source.valid()) {
      // The lock has to go before the block is freed; left to the destructor, it would be released
      // only after GlobalFree.
      locked.unlock();
      GlobalFree(exported);
      return 0;
    }
    // The whole header is taken over first; the counts and block handles that do not fit the
    // export are overwritten below.
    std::memcpy(p, source.bytes(), kFormHeaderSize);
    WORD written = 0;
    // The second condition keeps the copy within the slots allocated from SELECTIONCOUNT, even if
    // more slots test as selected.
    for (int i = 0; i < source.count() && written < selected; ++i) {
      if (!ISOBJECTSELECTED(formWindow, i)) continue;
      // This is a plain copy of the record, so the block handles inside it are shared with the
      // source form until the file is written.
      std::memcpy(p + kFormHeaderSize + written * kObjectRecordSize, source.object(i).bytes(), kObjectRecordSize);
      ++written;
    }
    // The source's last id keeps every id the exported objects carry below the next one handed out.
    putU16(p, header::kCount, written);
    putU16(p, header::kCapacity, capacity);
    putU16(p, header::kLastId, source.lastId());
    // The header's blocks stay the source form's: only its objects are exported.
    for (size_t handle : {header::kBlockAHandle, header::kMenuHandle, header::kMaskHandle, header::kChecksHandle,
                          header::kIconHandle}) {
      putU16(p, handle, 0);
    }
  }
  // Both locks ended with the inner scope, so the writer receives an unlocked block.
  WORD result = writeFormFile(exported, fileName, false);
  GlobalFree(exported);  // the objects' blocks belong to the source form
  return result;
}

WORD EXPORTSELECTION(HWND formWindow) {
  if (SELECTIONCOUNT(formWindow) == 0) {
    showHostMessage(kStringNoSelection);
    return 0;
  }
  char temp[144] = {};
  TEMPFILEPATH(formWindow, "plt", temp);
  std::string base = temp;
  std::string formName = base + ".plt", sourceCopy = base + ".pls", libraryCopy = base + ".plx";
  std::string current = currentFormFile();
  std::string source = withLastLetter(current, 's'), library = withLastLetter(current, 'x');
  char buffer[144];
  // WRITESELECTIONFORM overwrites its argument with the full path, so it gets a copy, and formName
  // stays usable for the cleanup below.
  lstrcpyn(buffer, formName.c_str(), sizeof buffer);
  // A form that was never saved, or has no script source beside it, is exported alone and needs
  // none of the library checks.
  if (current.empty() || !fileExists(source)) return WRITESELECTIONFORM(formWindow, buffer);
  if (!fileExists(library)) {
    showHostMessage(kStringLibraryMissing);
    return 0;
  }
  if (!ISNEWLIBRARY(library.c_str())) {
    showHostMessage(kStringLibraryOldFormat);
    return 0;
  }
  // Only a strictly older library is refused; equal times pass.
  if (modifiedTime(library) < modifiedTime(source)) {
    showHostMessage(kStringLibraryOlder);
    return 0;
  }
  bool ok = copyFile(source, sourceCopy) && copyFile(library, libraryCopy) && WRITESELECTIONFORM(formWindow, buffer);
  if (!ok) {
    // The three files are only useful together, so one failure removes them all. Names not yet
    // created are passed too.
    for (const std::string& name : {formName, sourceCopy, libraryCopy}) DosDelete(name.c_str());
  }
  return ok ? 1 : 0;
}

BOOL ISNEWLIBRARY(LPCSTR libraryName) {
  HFILE file = _lopen(libraryName, READ);
  if (file == HFILE_ERROR) return FALSE;
  uint8_t head[10] = {};
  // A file shorter than 10 bytes has no complete version word and counts as not new.
  bool read = _lread(file, head, sizeof head) == sizeof head;
  _lclose(file);
  return read && getI16(head, 8) < 0;
}

WORD COPYFORMLIBRARY(LPCSTR newFormName) {
  std::string current = currentFormFile();
  std::string target = newFormName != nullptr ? newFormName : "";
  // Shorter names have no four characters to replace, and size() - 4 would wrap around. A null
  // name has become an empty one and ends here too.
  if (current.size() < 4 || target.size() < 4) return 0;
  current.replace(current.size() - 4, 4, ".PLX");
  target.replace(target.size() - 4, 4, ".PLX");
  return copyFile(current, target) ? 1 : 0;
}
