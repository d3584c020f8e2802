// Resources of modules: the registry of compiled tables, FindResource / LoadResource, strings,
// accelerators, bitmaps and menus.
#include <cstring>
#include <map>
#include <string>

#include "gdi.h"
#include "kernel.h"
#include "kernel/locked_block.h"
#include "user/resource_table.h"
#include "user/user_internal.h"

namespace user {

namespace {

// Serves resources out of tables that modules register. PltRegisterResources parses a table once
// into entries but keeps only a pointer to its bytes, so these must stay in place until
// PltUnregisterResources. FindResource matches type and name within one module and records the hit
// in foundTable under a handle, which SizeofResource and LoadResource look up again. Strings,
// bitmaps and menus are read straight from the table through Bytes, while LoadResource hands out a
// copy in global memory.
struct Module {
  std::string name;  // upper case
  const uint8_t* table = nullptr;
  size_t size = 0;
  bool isProgram = false;
  std::vector<ResourceEntry> entries;
};

struct Found {
  const Module* module = nullptr;
  size_t entry = 0;
};

// Never destroyed: modules unregister from static destructors that may run after ours would.
std::vector<Module>& moduleTable() {
  static auto* modules = new std::vector<Module>;
  return *modules;
}

std::map<HRSRC, Found>& foundTable() {
  static auto* found = new std::map<HRSRC, Found>;
  return *found;
}

// Turns menu bytes into a menu; while it is null, LoadMenu answers 0.
PLTLOADMENUHOOK g_menuHook = nullptr;

const Module* moduleOf(HINSTANCE hInstance) {
  for (const Module& m : moduleTable()) {
    // Instance 0 stands for the running program. Libraries are recognised by looking up their
    // name's current module handle.
    if (m.isProgram && (hInstance == 0 || hInstance == PltProgramInstance())) return &m;
    if (hInstance && GetModuleHandle(m.name.c_str()) == hInstance) return &m;
  }
  return nullptr;
}

const ResourceEntry* Entry(const Found& f) {
  return f.module && f.entry < f.module->entries.size() ? &f.module->entries[f.entry] : nullptr;
}

// The bytes of a resource of the module, or null.
const uint8_t* Bytes(HINSTANCE hInstance, LPCSTR name, LPCSTR type, size_t* size) {
  HRSRC h = FindResource(hInstance, name, type);
  if (!h) return nullptr;
  // FindResource has just entered this handle, so the index finds it and adds no blank record.
  const Found& f = foundTable()[h];
  const ResourceEntry* e = Entry(f);
  *size = e->size;
  return f.module->table + e->offset;
}

// Put together byte by byte, low byte first, so the data needs no alignment.
uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t dword(const uint8_t* p) { return Word(p) | (static_cast<uint32_t>(Word(p + 2)) << 16); }

}  // namespace

// A DIB in memory (header, colour table, bits) as a device-dependent bitmap; 0 when malformed.
HBITMAP bitmapFromDib(const uint8_t* dib, size_t size) {
  if (size < 40 || dword(dib) < 40 || dword(dib) > size) return 0;
  BITMAPINFOHEADER h{};
  // Only the first 40 header bytes are used, even when the source header is longer; headerBytes
  // keeps the true length for finding the colours.
  h.biSize = 40;
  h.biWidth = static_cast<LONG>(dword(dib + 4));
  h.biHeight = static_cast<LONG>(dword(dib + 8));
  h.biPlanes = Word(dib + 12);
  h.biBitCount = Word(dib + 14);
  h.biCompression = dword(dib + 16);
  h.biSizeImage = dword(dib + 20);
  h.biClrUsed = dword(dib + 32);
  // A negative height is allowed and marks a top-down bitmap. The limits also keep the size
  // products below from overflowing.
  if (h.biWidth <= 0 || h.biWidth > 0x7FFF || h.biHeight == 0 || h.biHeight > 0x7FFF || h.biHeight < -0x7FFF) return 0;
  if (h.biCompression != BI_RGB) return 0;
  if (h.biBitCount != 1 && h.biBitCount != 4 && h.biBitCount != 8 && h.biBitCount != 24) return 0;
  // A zero count means the full palette, such as 16 colours at 4 bits; 24-bit bitmaps have none
  // here.
  size_t colors = h.biBitCount <= 8 ? (h.biClrUsed ? h.biClrUsed : (1u << h.biBitCount)) : 0;
  if (colors > 256) return 0;
  size_t headerBytes = dword(dib);
  // Rows are padded to four bytes: 10 pixels at 24 bits are 240 bits, or 30 bytes, and take 32.
  size_t stride = ((static_cast<size_t>(h.biWidth) * h.biBitCount + 31) / 32) * 4;
  size_t rows = static_cast<size_t>(h.biHeight < 0 ? -h.biHeight : h.biHeight);
  size_t bitsOffset = headerBytes + colors * 4;
  // The offset is checked first, so that the subtraction cannot wrap below zero.
  if (bitsOffset > size || stride * rows > size - bitsOffset) return 0;
  // BITMAPINFO itself declares room for a single colour; this gives the same layout with space for
  // 256.
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colors[256];
  } info{};
  info.header = h;
  const uint8_t* table = dib + headerBytes;
  for (size_t i = 0; i < colors; ++i)
    info.colors[i] = RGBQUAD{table[i * 4], table[i * 4 + 1], table[i * 4 + 2], 0};
  HDC screen = GetDC(0);
  HBITMAP bmp = CreateDIBitmap(screen, &h, CBM_INIT, dib + bitsOffset,
                               reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS);
  ReleaseDC(0, screen);
  return bmp;
}

bool hasLibraryResources(const std::string& name) {
  for (const Module& m : moduleTable())
    if (!m.isProgram && m.name == name) return true;
  return false;
}

const uint8_t* resourceBytes(HINSTANCE hInstance, LPCSTR name, LPCSTR type, size_t* size) {
  return Bytes(hInstance, name, type, size);
}

}  // namespace user

using namespace user;

PLT_API BOOL PltRegisterResources(LPCSTR moduleName, const uint8_t* table, size_t size, BOOL isProgram) {
  if (!moduleName || !table) return FALSE;
  Module m;
  if (!parseResourceTable(table, size, &m.entries)) return FALSE;
  m.name = keyOf(moduleName).name;
  m.table = table;
  m.size = size;
  m.isProgram = isProgram != 0;
  moduleTable().push_back(std::move(m));
  return TRUE;
}

PLT_API void PltUnregisterResources(const uint8_t* table) {
  auto& modules = moduleTable();
  for (auto it = modules.begin(); it != modules.end(); ++it) {
    if (it->table != table) continue;
    // Handles into this module are dropped before the erase, while its address can still be
    // compared; afterwards SizeofResource and LoadResource answer 0 for them.
    for (auto f = foundTable().begin(); f != foundTable().end();)
      f = f->second.module == &*it ? foundTable().erase(f) : std::next(f);
    modules.erase(it);
    return;
  }
}

PLT_API HRSRC FindResource(HINSTANCE hInstance, LPCSTR name, LPCSTR type) {
  if (!name || !type) return 0;
  const Module* m = moduleOf(hInstance);
  if (!m) return 0;
  ResourceKey n = keyOf(name), t = keyOf(type);
  for (size_t i = 0; i < m->entries.size(); ++i) {
    if (!keyMatches(m->entries[i].type, t) || !keyMatches(m->entries[i].name, n)) continue;
    auto& found = foundTable();
    // A resource found before keeps its handle, so repeated lookups do not grow the table.
    for (auto& [h, f] : found)
      if (f.module == m && f.entry == i) return h;
    // The first handle is 0x4000, the next 0x4002. After an unregister the guess may be taken:
    // with 0x4002, 0x4004 and 0x4006 left it starts at 0x4006 and moves on to 0x4008. Zero is
    // skipped because it means not found.
    HRSRC h = static_cast<HRSRC>(0x4000 + found.size() * 2);
    while (!h || found.count(h)) h = static_cast<HRSRC>(h + 2);
    found[h] = Found{m, i};
    return h;
  }
  return 0;
}

PLT_API DWORD SizeofResource(HINSTANCE hInstance, HRSRC hResInfo) {
  auto it = foundTable().find(hResInfo);
  if (it == foundTable().end()) return 0;
  return Entry(it->second)->size;
}

PLT_API HGLOBAL LoadResource(HINSTANCE hInstance, HRSRC hResInfo) {
  auto it = foundTable().find(hResInfo);
  if (it == foundTable().end()) return 0;
  const ResourceEntry* e = Entry(it->second);
  // An empty resource still gets one byte, as a movable block of size 0 would have no memory to
  // lock. Each call makes a new block, which the caller frees.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, e->size ? e->size : 1);
  if (!block) return 0;
  if (platform::LockedBlock<> p(block); p && e->size) std::memcpy(p.get(), it->second.module->table + e->offset, e->size);
  return block;
}

PLT_API LPVOID LockResource(HGLOBAL hResData) { return hResData ? GlobalLock(hResData) : nullptr; }

// FALSE means success, as with the Windows function; a null handle gives TRUE.
PLT_API BOOL FreeResource(HGLOBAL hResData) { return hResData && GlobalFree(hResData) == 0 ? FALSE : TRUE; }

PLT_API int LoadString(HINSTANCE hInstance, UINT id, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // Leaves an empty string in the buffer for the failures below.
  buffer[0] = '\0';
  size_t bytes = 0;
  // Strings lie in blocks of 16, numbered from 1: id 35 is in block 3, behind three others.
  const uint8_t* block = Bytes(hInstance, MAKEINTRESOURCE(id / 16 + 1), RT_STRING, &bytes);
  if (!block) return 0;
  size_t pos = 0;
  // Each string is a length byte and its characters, so earlier ones must be stepped over one by
  // one; an unused slot is a single zero byte.
  for (UINT i = 0; i < id % 16; ++i) {
    if (pos >= bytes) return 0;
    pos += 1 + block[pos];
  }
  if (pos >= bytes) return 0;
  size_t len = block[pos];
  if (len > bytes - pos - 1) return 0;
  // Cuts the text to leave room for the terminator, which the returned length does not count.
  size_t n = std::min(len, static_cast<size_t>(size - 1));
  std::memcpy(buffer, block + pos + 1, n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

PLT_API HACCEL LoadAccelerators(HINSTANCE hInstance, LPCSTR name) {
  HRSRC h = FindResource(hInstance, name, RT_ACCELERATOR);
  return h ? LoadResource(hInstance, h) : 0;
}

PLT_API HBITMAP LoadBitmap(HINSTANCE hInstance, LPCSTR name) {
  // Without this check moduleOf would take instance 0 for the program.
  if (!hInstance) return 0;  // the system's OBM_ bitmaps are not offered
  size_t size = 0;
  const uint8_t* dib = Bytes(hInstance, name, RT_BITMAP, &size);
  return dib ? bitmapFromDib(dib, size) : 0;
}

PLT_API void PltSetLoadMenuHook(PLTLOADMENUHOOK hook) { g_menuHook = hook; }

PLT_API HMENU LoadMenu(HINSTANCE hInstance, LPCSTR name) {
  if (!g_menuHook || !name) return 0;
  size_t size = 0;
  // The hook gets a pointer into the registered table, not a copy.
  const uint8_t* menu = Bytes(hInstance, name, RT_MENU, &size);
  return menu ? g_menuHook(menu, static_cast<DWORD>(size)) : 0;
}
