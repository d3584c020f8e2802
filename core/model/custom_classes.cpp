// The custom control libraries and the task's class table (see custom_classes.h).
#include "model/custom_classes.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/locked_block.h"
#include "model/path_names.h"
#include "model/task_state.h"
#include "win16.h"

namespace plt {
namespace {

// Loads custom control libraries named in the settings, keeps a per-task table of the classes they
// provide, and runs the dialogs that add a library or choose a class. In edit mode
// LOADCUSTOMCONTROLS empties the tables and refills them from the libraries' own information
// blocks. Otherwise it only loads the libraries, and FINDCUSTOMCLASS appends registered classes as
// they are asked for. A class is known to callers by its index, which stays good until
// RELEASECUSTOMCONTROLS frees the libraries and resets the tables. LOADCUSTOMDLL adds one library
// at run time and writes the settings entries that the next load reads.
constexpr int kMostLibraries = 100;
// Caps the classes taken from libraries; classes that FINDCUSTOMCLASS appends by registration are
// not counted against it.
constexpr int kMostClasses = 100;
constexpr int kKeyListSize = 3000;
constexpr int kValueSize = 128;
constexpr const char* kListPrefix = "_!RW_";
constexpr size_t kListPrefixLength = 5;
// A key longer than this is not taken for a list key, even with the prefix.
constexpr size_t kLongestListKey = 40;
constexpr DWORD kUnknownStyle = 0x40800000;
// A single-class library's information block: the 128-byte header, then 32-byte type entries.
constexpr int kSingleTypeSize = 32;

// One row of the class table. A row made by registration keeps the defaults, so it has no module
// to free and no Style operation.
struct ClassRecord {
  char name[ctl::kClassNameSize] = {};
  DWORD defaultStyle = kUnknownStyle;
  HMODULE module = 0;  // on the first class of each library, so that it is freed once
  LONG savedProcedure = 0;
  ctl::CTLSTYLEPROC style = nullptr;
};

// The library path and short name the add dialog answers.
struct AddRequest {
  char path[128] = {};
  char name[13] = {};
};

// classes and infos run in parallel: index i in one belongs to index i in the other, so both must
// grow together. modules holds the player's libraries, and the designer's whose ListClasses
// returned no list.
struct CustomControlTables {
  std::vector<ClassRecord> classes;
  std::vector<std::array<BYTE, ctl::kInfoSize>> infos;  // one per class; zero for a class found by its registration
  std::vector<HMODULE> modules;                          // libraries loaded without classes in the table
  // Held as a name, not an index; empty means no choice.
  std::string current;                                   // the class the designer places next
  LONG unknownProcedure = 0;
  AddRequest addRequest;
};

CustomControlTables& tables() { return task().customControls.get<CustomControlTables>(); }

bool designer() { return task().run.editMode != 0; }

// The remove question for a library that could not be loaded; Yes deletes its key from both files.
void askToRemove(const char* key, const char* path) {
  // The search works on an upper-case copy, so the test ignores case while the message shows the
  // path as it was written.
  std::string upper(path);
  AnsiUpper(upper.data());
  char text[512];
  if (upper.find("PLCUSDLG.DLL") != std::string::npos) {
    wsprintf(text,
             "%s is an obsolete Peltra custom control library. It has been replaced by PLCUSTOM.DLL. Select \"Yes\" "
             "to remove the DLL from your INI file. Select \"No\" to leave the INI file unchanged. PLCUSTOM.DLL can "
             "then be added if necessary.",
             path);
  } else {
    wsprintf(text,
             "The custom control DLL %s was not loaded. It could not be found. Select \"Yes\" to remove the DLL from "
             "the INI file. Select \"No\" to leave the INI file unchanged.",
             path);
  }
  if (MessageBox(task().host.mainWindow, text, nullptr, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  // A null value makes the call delete the key itself instead of storing an empty entry.
  WritePrivateProfileString(kCustomSection, key, nullptr, kPlayerSettings);
  WritePrivateProfileString(kCustomSection, key, nullptr, kDesignerSettings);
}

// Appends one class to both tables. Its default style is that of the block's first type entry, and
// the first class added while nothing is chosen becomes the current one. Duplicate names are not
// refused; lookups by name then find the earlier row.
void addClass(CustomControlTables& t, const std::array<BYTE, ctl::kInfoSize>& info, HMODULE module,
              ctl::CTLSTYLEPROC style) {
  ClassRecord record;
  // One byte less than the field is copied, so the zero-initialised last byte ends the name even
  // when the library filled the whole field.
  std::memcpy(record.name, info.data() + ctl::kInfoClassName, ctl::kClassNameSize - 1);
  record.defaultStyle = ctl::getDword(info.data(), ctl::kInfoTypes + ctl::kTypeStyle);
  record.module = module;
  record.style = style;
  t.classes.push_back(record);
  t.infos.push_back(info);
  if (t.current.empty()) t.current = record.name;
}

// Copies a block the library handed over, at most `size` bytes, into a zero-filled 560-byte image.
bool copyBlock(HGLOBAL block, std::array<BYTE, ctl::kInfoSize>* image, DWORD* size) {
  image->fill(0);
  platform::LockedBlock<const BYTE> p(block);
  if (!p) return false;
  *size = GlobalSize(block);
  std::memcpy(image->data(), p.get(), *size < ctl::kInfoSize ? *size : ctl::kInfoSize);
  return true;
}

// The classes of a "ListClasses" library; the number added.
int addListedClasses(CustomControlTables& t, HMODULE module, ctl::LISTCLASSESPROC listClasses) {
  HGLOBAL list = listClasses(task().host.appName, 0x0101, nullptr, nullptr);
  if (list == 0) return -1;
  int added = 0;
  platform::LockedBlock<const BYTE> p(list);
  const DWORD size = p ? GlobalSize(list) : 0;
  const int count = size >= 2 ? ctl::getWord(p.get(), ctl::kClassListCount) : 0;
  for (int i = 0; i < count && t.classes.size() < kMostClasses; ++i) {
    const int entry = ctl::kClassListEntries + i * ctl::kClassEntrySize;
    // The count comes from the library, so an entry that would run past the end of the block ends
    // the walk.
    if (static_cast<DWORD>(entry + ctl::kClassEntrySize) > size) break;
    auto info = ctl::getProc<ctl::CTLINFOPROC>(p.get(), entry + ctl::kEntryInfo);
    HGLOBAL block = info != nullptr ? info() : 0;
    // An entry without an Info function or block ends the walk; classes added before it stay.
    if (block == 0) break;
    std::array<BYTE, ctl::kInfoSize> image;
    DWORD blockSize = 0;
    if (copyBlock(block, &image, &blockSize)) {
      // Only the first class added carries the module handle. With three classes the rows hold
      // module, 0, 0, and release frees the library once.
      addClass(t, image, added == 0 ? module : 0, ctl::getProc<ctl::CTLSTYLEPROC>(p.get(), entry + ctl::kEntryStyle));
      ++added;
    }
    GlobalFree(block);
  }
  // The list is unlocked by hand because it is freed before the lock object goes out of scope.
  p.unlock();
  GlobalFree(list);
  return added;
}

// The one class of a library without "ListClasses": its Info at ordinal 2, its Style at 3. The
// block's type entries are 32 bytes; at most 12 of them fit a 560-byte entry, more are cut.
bool addSingleClass(CustomControlTables& t, HMODULE module) {
  if (t.classes.size() >= kMostClasses) return false;
  auto info = reinterpret_cast<ctl::CTLINFOPROC>(GetProcAddress(module, MAKEINTRESOURCE(ctl::kOrdinalInfo)));
  HGLOBAL block = info != nullptr ? info() : 0;
  if (block == 0) return false;
  std::array<BYTE, ctl::kInfoSize> raw;
  DWORD size = 0;
  const bool read = copyBlock(block, &raw, &size);
  GlobalFree(block);
  // A block shorter than its header or without a class name is refused. This also keeps the
  // subtraction of the header size below from wrapping around.
  if (!read || size < static_cast<DWORD>(ctl::kInfoTypes) || raw[ctl::kInfoClassName] == 0) return false;
  std::array<BYTE, ctl::kInfoSize> image{};
  std::memcpy(image.data(), raw.data(), ctl::kInfoTypes);
  int types = ctl::getWord(raw.data(), ctl::kInfoTypeCount);
  if (types > ctl::kMaxTypes) types = ctl::kMaxTypes;
  // Counts the whole 32-byte entries really present. A 200-byte block gives (200 - 128) / 32 = 2,
  // so a claimed count of 5 becomes 2.
  const int inBlock = static_cast<int>((size < ctl::kInfoSize ? size : ctl::kInfoSize) - ctl::kInfoTypes) / kSingleTypeSize;
  if (types > inBlock) types = inBlock;
  // The clamped count replaces the library's own, so later loops do not visit entries that were
  // not copied.
  ctl::putWord(image.data(), ctl::kInfoTypeCount, static_cast<WORD>(types));
  // Source and target entries have different strides, so they are moved one at a time; the tail of
  // each target entry stays zero.
  for (int i = 0; i < types; ++i)
    std::memcpy(image.data() + ctl::kInfoTypes + i * ctl::kTypeSize, raw.data() + ctl::kInfoTypes + i * kSingleTypeSize,
                kSingleTypeSize);
  auto style = reinterpret_cast<ctl::CTLSTYLEPROC>(GetProcAddress(module, MAKEINTRESOURCE(ctl::kOrdinalStyle)));
  addClass(t, image, module, style);
  return true;
}

// The prefix is compared without case, so "_!rw_tools" counts as a list key. Any other key is
// handled as a single-class library.
bool isListKey(const char* key) {
  const size_t length = std::strlen(key);
  if (length < kListPrefixLength || length > kLongestListKey) return false;
  char prefix[kListPrefixLength + 1] = {};
  std::memcpy(prefix, key, kListPrefixLength);
  return lstrcmpi(prefix, kListPrefix) == 0;
}

// Designer: one library's classes into the tables; the library is freed when it added none.
void loadForDesigner(CustomControlTables& t, const char* key, const char* path) {
  HMODULE module = LoadLibrary(path);
  // In 16-bit Windows LoadLibrary reports failure as a value below 32, not only as 0.
  if (module < 32) {
    askToRemove(key, path);
    return;
  }
  if (isListKey(key)) {
    auto listClasses = reinterpret_cast<ctl::LISTCLASSESPROC>(GetProcAddress(module, "ListClasses"));
    const int added = listClasses != nullptr ? addListedClasses(t, module, listClasses) : 0;
    // -1: no list; the library stays loaded without classes, and is freed at release.
    if (added < 0) t.modules.push_back(module);
    if (added == 0) FreeLibrary(module);
  } else if (!addSingleClass(t, module)) {
    FreeLibrary(module);
  }
}

}  // namespace

// On false, info is left as the caller set it.
bool customClassAt(int16_t index, CustomClassInfo* info) {
  if (!hasTask()) return false;  // a form built outside any entry knows no classes
  const CustomControlTables& t = tables();
  if (index < 0 || static_cast<size_t>(index) >= t.classes.size()) return false;
  std::memcpy(info->name, t.classes[static_cast<size_t>(index)].name, sizeof info->name);
  info->defaultStyle = t.classes[static_cast<size_t>(index)].defaultStyle;
  return true;
}

// Every index outside the table, not just -1, shares the one unknownProcedure slot; the setter
// below follows the same rule.
LONG customClassProcedure(int16_t index) {
  const CustomControlTables& t = tables();
  if (index < 0 || static_cast<size_t>(index) >= t.classes.size()) return t.unknownProcedure;
  return t.classes[static_cast<size_t>(index)].savedProcedure;
}

void setCustomClassProcedure(int16_t index, LONG procedure) {
  CustomControlTables& t = tables();
  if (index < 0 || static_cast<size_t>(index) >= t.classes.size()) t.unknownProcedure = procedure;
  else t.classes[static_cast<size_t>(index)].savedProcedure = procedure;
}

// The pointer leads into the table's own storage, so it must not be kept across a call that adds
// classes or releases them. For a class found by registration it is not null but leads to 560 zero
// bytes.
const BYTE* customClassInfo(int16_t index) {
  const CustomControlTables& t = tables();
  if (index < 0 || static_cast<size_t>(index) >= t.infos.size()) return nullptr;
  return t.infos[static_cast<size_t>(index)].data();
}

// The function lives in the library's code and must not be called after RELEASECUSTOMCONTROLS has
// freed that library.
ctl::CTLSTYLEPROC customClassStyle(int16_t index) {
  const CustomControlTables& t = tables();
  if (index < 0 || static_cast<size_t>(index) >= t.classes.size()) return nullptr;
  return t.classes[static_cast<size_t>(index)].style;
}

}  // namespace plt

using namespace plt;

WORD LOADCUSTOMCONTROLS() {
  CustomControlTables& t = tables();
  // Dropping the old tables first keeps a reload from listing classes twice. The reference t stays
  // valid, because the release assigns a fresh value into the same object.
  if (designer()) RELEASECUSTOMCONTROLS();
  std::vector<char> keys(kKeyListSize, '\0');
  // A null key name returns all key names of the section, each ended by a zero byte, with a
  // further zero byte after the last; the loop stops at that empty name. The list comes from the
  // player's file in both modes.
  GetPrivateProfileString(kCustomSection, nullptr, "", keys.data(), kKeyListSize, kPlayerSettings);
  for (const char* key = keys.data(); *key != '\0'; key += std::strlen(key) + 1) {
    char path[kValueSize + 1] = {};
    GetPrivateProfileString(kCustomSection, key, "", path, kValueSize, designer() ? kDesignerSettings : kPlayerSettings);
    // In the designer this passes over a key that the player's file lists but the designer's file
    // has no value for.
    if (path[0] == '\0') continue;
    if (designer()) {
      loadForDesigner(t, key, path);
      continue;
    }
    if (t.modules.size() >= kMostLibraries) return 0;
    HMODULE module = LoadLibrary(path);
    if (module < 32) askToRemove(key, path);
    else t.modules.push_back(module);
  }
  return 1;
}

// Bitmaps still held in the information blocks are deleted, then the libraries are freed, then
// everything is reset, including the current class and the saved window procedures.
WORD RELEASECUSTOMCONTROLS() {
  CustomControlTables& t = tables();
  for (const auto& info : t.infos) {
    // For listed classes the count is still the library's own figure, so it is limited here to
    // stay inside the block.
    int types = std::min<int>(ctl::getWord(info.data(), ctl::kInfoTypeCount), ctl::kMaxTypes);
    for (int i = 0; i < types; ++i) {
      // Slots emptied by GETCUSTOMTOOLBITMAPS read 0 here, so a bitmap already handed over is not
      // deleted a second time.
      HBITMAP bitmap = ctl::getWord(info.data(), ctl::kInfoTypes + i * ctl::kTypeSize + ctl::kTypeBitmap);
      if (bitmap != 0) DeleteObject(bitmap);
    }
  }
  for (const ClassRecord& record : t.classes)
    if (record.module != 0) FreeLibrary(record.module);
  for (HMODULE module : t.modules) FreeLibrary(module);
  t = CustomControlTables{};
  return 1;
}

// The table is searched first. Only outside the designer does a miss go on to GetClassInfo, and a
// hit there adds a row, so this lookup can change the table and move its storage.
int16_t FINDCUSTOMCLASS(LPCSTR className) {
  if (className == nullptr || className[0] == '\0') return -1;
  CustomControlTables& t = tables();
  for (size_t i = 0; i < t.classes.size(); ++i)
    if (lstrcmpi(t.classes[i].name, className) == 0) return static_cast<int16_t>(i);
  WNDCLASS registered{};
  if (designer() || !GetClassInfo(task().host.instance, className, &registered)) return -1;
  ClassRecord record;
  std::strncpy(record.name, className, sizeof record.name - 1);
  t.classes.push_back(record);
  t.infos.emplace_back();  // an empty entry keeps the two tables index for index
  return static_cast<int16_t>(t.classes.size() - 1);
}

// Looks the stored name up afresh, so among classes of the same name the first is returned, even
// if a later one was selected.
int16_t FINDCURRENTCUSTOMCLASS() {
  const CustomControlTables& t = tables();
  for (size_t i = 0; i < t.classes.size(); ++i)
    if (lstrcmpi(t.classes[i].name, t.current.c_str()) == 0) return static_cast<int16_t>(i);
  return -1;
}

void SELECTCUSTOMCLASS(int16_t index) {
  CustomControlTables& t = tables();
  t.current = index >= 0 && static_cast<size_t>(index) < t.classes.size() ? t.classes[static_cast<size_t>(index)].name : "";
}

WORD GETCUSTOMCLASSCOUNT() { return static_cast<WORD>(tables().classes.size()); }

// The caller takes over the block and the bitmaps in it. Handed-over slots are zeroed, so a second
// call for the same classes finds nothing.
WORD GETCUSTOMTOOLBITMAPS(HGLOBAL* block, int16_t firstClass) {
  *block = 0;
  CustomControlTables& t = tables();
  std::vector<std::pair<HBITMAP, WORD>> entries;
  for (size_t i = firstClass < 0 ? 0 : static_cast<size_t>(firstClass); i < t.infos.size(); ++i) {
    HBITMAP kept = 0;
    int types = std::min<int>(ctl::getWord(t.infos[i].data(), ctl::kInfoTypeCount), ctl::kMaxTypes);
    for (int type = 0; type < types; ++type) {
      int at = ctl::kInfoTypes + type * ctl::kTypeSize + ctl::kTypeBitmap;
      HBITMAP bitmap = ctl::getWord(t.infos[i].data(), at);
      if (bitmap == 0) continue;
      // For class 2 with type bitmaps 0, 7 and 9, 7 is kept, 9 is deleted, and the pair (7, 2) is
      // reported.
      if (kept == 0) kept = bitmap;
      else DeleteObject(bitmap);
      ctl::putWord(t.infos[i].data(), at, 0);
    }
    if (kept != 0) entries.emplace_back(kept, static_cast<WORD>(i));
  }
  if (entries.empty()) return 0;
  HGLOBAL list = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(entries.size() * 4));
  {
    platform::LockedBlock<BYTE> p(list);
    if (!p) {
      if (list != 0) GlobalFree(list);
      // The slots are already zero, so these handles are held nowhere else and would be lost if
      // they were not deleted here.
      for (const auto& entry : entries) DeleteObject(entry.first);
      return 0;
    }
    for (size_t n = 0; n < entries.size(); ++n) {
      // Each pair takes 4 bytes: pair 1 has its bitmap at offset 4 and its class index at offset
      // 6.
      ctl::putWord(p.get(), static_cast<int>(n * 4), entries[n].first);
      ctl::putWord(p.get(), static_cast<int>(n * 4 + 2), entries[n].second);
    }
  }
  *block = list;
  return static_cast<WORD>(entries.size());
}

namespace plt {
namespace {

constexpr UINT kStringAskSingleClass = 1530, kStringNoClasses = 1531, kStringTooManyClasses = 1532;
constexpr UINT kStringBrowseTitle = 1533, kStringSectionRemoved = 1630, kStringCustomCaption = 599;
constexpr int kClassList = 101, kPathEdit = 605, kNameEdit = 606, kBrowse = 607, kRemoveAll = 3;
// One less than the path and name buffers of AddRequest, leaving room for the terminating zero.
constexpr int kPathWidth = 127, kNameWidth = 12;

// The buffer starts zeroed, so an id without a string gives an empty text.
std::string hostText(UINT id) {
  char text[256] = {};
  LoadString(task().host.instance, id, text, sizeof text);
  return text;
}

int hostMessage(HWND owner, UINT id, UINT flags) {
  return MessageBox(owner, hostText(id).c_str(), hostText(kStringCustomCaption).c_str(), flags);
}

// The file name of a path without its directory and extension: cut at the first ".".
std::string libraryStem(const std::string& path) {
  std::string name = fileNameOf(path);
  return name.substr(0, name.find('.'));
}

// The add dialog leaves its answer here for LOADCUSTOMDLL, because DialogBox itself returns only a
// number.
AddRequest& addRequest() { return tables().addRequest; }

}  // namespace
}  // namespace plt

// Ends with 1 only when the shared request holds a usable path and name; any other ending gives 0,
// which LOADCUSTOMDLL takes as cancelled.
PLT_API BOOL CUSTLOADDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  PLT_ENTRY(FALSE);
  AddRequest& r = addRequest();
  if (message == WM_INITDIALOG) {
    SendDlgItemMessage(dialog, kPathEdit, EM_LIMITTEXT, kPathWidth, 0);
    SendDlgItemMessage(dialog, kNameEdit, EM_LIMITTEXT, kNameWidth, 0);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  switch (wParam) {
    case kBrowse: {
      char file[kPathWidth + 1] = {}, title[kNameWidth + 1] = {};
      std::string caption = hostText(kStringBrowseTitle);
      OPENFILENAME ofn{};
      ofn.lStructSize = sizeof ofn;
      ofn.hwndOwner = dialog;
      // The filter list must end in two zero bytes; the second is the literal's own terminator.
      ofn.lpstrFilter = "Libraries (*.DLL)\0*.DLL\0";
      ofn.lpstrFile = file;
      ofn.nMaxFile = sizeof file;
      ofn.lpstrFileTitle = title;
      ofn.nMaxFileTitle = sizeof title;
      ofn.lpstrTitle = caption.c_str();
      ofn.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
      if (GetOpenFileName(&ofn)) {
        SetDlgItemText(dialog, kPathEdit, file);
        SetDlgItemText(dialog, kNameEdit, title);
      }
      return TRUE;
    }
    case kRemoveAll:
      // With a null key name the whole section is deleted. Classes already loaded stay in the
      // tables.
      WritePrivateProfileString(kCustomSection, nullptr, nullptr, kPlayerSettings);
      WritePrivateProfileString(kCustomSection, nullptr, nullptr, kDesignerSettings);
      hostMessage(dialog, kStringSectionRemoved, MB_OK | MB_ICONINFORMATION);
      return TRUE;
    case IDOK: {
      r = AddRequest{};
      GetDlgItemText(dialog, kPathEdit, r.path, sizeof r.path);
      GetDlgItemText(dialog, kNameEdit, r.name, sizeof r.name);
      // Fewer than 5 characters cannot hold a name plus ".DLL": "A.DLL" passes, ".DLL" is treated
      // as a cancel.
      if (std::strlen(r.path) < 5) {
        r = AddRequest{};
        EndDialog(dialog, 0);
        return TRUE;
      }
      // An empty name field is filled from the path, cut to the 12 characters that fit.
      if (r.name[0] == '\0') lstrcpyn(r.name, fileNameOf(r.path).c_str(), sizeof r.name);
      if (std::strlen(r.name) <= 4) {
        r = AddRequest{};
        EndDialog(dialog, 0);
        return TRUE;
      }
      EndDialog(dialog, 1);
      return TRUE;
    }
    case IDCANCEL: EndDialog(dialog, 0); return TRUE;
    default: return FALSE;
  }
}

// The key tells later loads how to read the library: the list prefix plus the file stem for one
// with ListClasses, the class name itself for a single class. An empty key means no class was
// added, and the library is freed.
WORD LOADCUSTOMDLL(HWND owner, LPCSTR library) {
  CustomControlTables& t = tables();
  if (t.classes.size() >= kMostClasses) {
    hostMessage(owner, kStringTooManyClasses, MB_OK | MB_ICONEXCLAMATION);
    return 0;
  }
  AddRequest& r = addRequest();
  r = AddRequest{};
  if (library != nullptr && library[0] != '\0') {
    lstrcpyn(r.path, library, sizeof r.path);
    lstrcpyn(r.name, fileNameOf(r.path).c_str(), sizeof r.name);
  } else if (DialogBox(task().host.instance, MAKEINTRESOURCE(602), owner, CUSTLOADDLGPROC) != 1) {
    return 0;
  }
  HMODULE module = LoadLibrary(r.path);
  if (module < 32) return 0;
  std::string key;
  auto listClasses = reinterpret_cast<ctl::LISTCLASSESPROC>(GetProcAddress(module, "ListClasses"));
  if (listClasses != nullptr) {
    if (addListedClasses(t, module, listClasses) > 0) key = kListPrefix + libraryStem(r.path);
  } else {
    // The user must confirm before a library without ListClasses is tried as a single-class one.
    if (hostMessage(owner, kStringAskSingleClass, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) {
      FreeLibrary(module);
      return 0;
    }
    size_t before = t.classes.size();
    if (addSingleClass(t, module) && t.classes.size() > before) key = t.classes.back().name;
  }
  if (key.empty()) {
    FreeLibrary(module);
    return 0;
  }
  // The designer's file gets the path and the player's only the file name, which LoadLibrary then
  // has to find by its search order. The player's entry matters to the designer too, as
  // LOADCUSTOMCONTROLS takes its keys from there.
  WritePrivateProfileString(kCustomSection, key.c_str(), r.path, kDesignerSettings);
  WritePrivateProfileString(kCustomSection, key.c_str(), r.name, kPlayerSettings);
  return 1;
}

// A row number is used directly as a class index, so the list box must keep the order of insertion
// and not sort.
PLT_API BOOL CUSTOMDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  PLT_ENTRY(FALSE);
  CustomControlTables& t = tables();
  HWND list = GetDlgItem(dialog, kClassList);
  if (message == WM_INITDIALOG) {
    for (size_t i = 0; i < t.classes.size(); ++i) {
      const char* title = reinterpret_cast<const char*>(t.infos[i].data() + ctl::kInfoTitle);
      // The title may fill its field without a terminating zero, so its length is bounded by the
      // field.
      std::string shown(title, strnlen(title, ctl::kInfoTypes - ctl::kInfoTitle));
      if (shown.empty()) shown = t.classes[i].name;
      SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
    }
    // Without a current class this passes -1, which leaves the list with no selection.
    SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(FINDCURRENTCUSTOMCLASS()), 0);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  // In 16-bit messages wParam is the control's id and the notification code is in the high word of
  // lParam; a double click goes on as OK.
  if (wParam == kClassList && HIWORD(lParam) == LBN_DBLCLK) wParam = IDOK;
  if (wParam == IDOK) {
    LRESULT chosen = SendMessage(list, LB_GETCURSEL, 0, 0);
    // With nothing selected the list answers a negative value, and the dialog stays open.
    if (chosen < 0) return TRUE;
    SELECTCUSTOMCLASS(static_cast<int16_t>(chosen));
    EndDialog(dialog, 1);
    return TRUE;
  }
  if (wParam == IDCANCEL) {
    EndDialog(dialog, 0);
    return TRUE;
  }
  return FALSE;
}

// A dialog that fails to open returns -1 and so counts as no choice.
WORD CUSTOMCONTROLSDLG(HWND owner) {
  if (tables().classes.empty()) {
    hostMessage(owner, kStringNoClasses, MB_OK | MB_ICONEXCLAMATION);
    return 0;
  }
  return DialogBox(task().host.instance, MAKEINTRESOURCE(601), owner, CUSTOMDLGPROC) == 1 ? 1 : 0;
}

// entry must have room for 36 bytes and is not touched for a bad index. Name, style and module go
// to offsets 0, 20 and 24; the module is 0 for all but the first class of a library.
WORD GETCUSTOMCLASSENTRY(int16_t index, BYTE* entry) {
  const CustomControlTables& t = tables();
  if (index < 0 || static_cast<size_t>(index) >= t.classes.size()) return 0;
  const ClassRecord& record = t.classes[static_cast<size_t>(index)];
  std::memset(entry, 0, kCustomClassEntrySize);
  std::memcpy(entry, record.name, ctl::kClassNameSize);
  ctl::putDword(entry, ctl::kClassNameSize, record.defaultStyle);
  ctl::putWord(entry, ctl::kClassNameSize + 4, record.module);
  return 1;
}
