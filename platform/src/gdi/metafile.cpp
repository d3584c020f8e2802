// Metafile handles: playback of whole metafiles, files, global blocks and copies.
#include <cstdio>
#include <cstring>

#include "kernel.h"
#include "kernel/locked_block.h"
#include "metafile_internal.h"

namespace gdi {

// Takes over the bytes without checking them; callers pass bytes that metafileBytes accepted or
// that come from an existing metafile.
HMETAFILE newMetafile(std::vector<uint8_t> bytes) {
  auto m = std::make_unique<MetafileObject>();
  m->bytes = std::move(bytes);
  return addObject(std::move(m));
}

MetafileObject* findMetafile(HMETAFILE h) { return Find<MetafileObject>(h, Kind::Metafile); }

// Copies the metafile to out, which stays untouched on failure.
bool metafileBytes(const uint8_t* bytes, size_t size, std::vector<uint8_t>& out) {
  if (!bytes) return false;
  // A 22-byte prefix starting with these four bytes is dropped, so that stored bytes begin with
  // the metafile header playAll reads.
  if (size >= 22 && bytes[0] == 0xD7 && bytes[1] == 0xCD && bytes[2] == 0xC6 && bytes[3] == 0x9A) {
    bytes += 22;
    size -= 22;
  }
  if (!metafileHeaderBytes(bytes, size)) return false;
  out.assign(bytes, bytes + size);
  return true;
}

namespace {

std::string hostPath(const char* path) {
  char host[1024];
  // DosToHostPath answers 0 on success; otherwise the path is tried as given.
  if (DosToHostPath(path, host, sizeof(host)) == 0) return host;
  return path;
}

}  // namespace

bool writeFileBytes(const char* path, const std::vector<uint8_t>& bytes) {
  // A leading slash marks a path that is already the host's and needs no translation.
  std::string host = path[0] == '/' ? std::string(path) : hostPath(path);
  FILE* f = std::fopen(host.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Closing flushes the buffer, so a full disk may show only here. fclose stands first so that the
  // file is closed even after a short write.
  return std::fclose(f) == 0 && ok;
}

bool readFileBytes(const char* path, std::vector<uint8_t>& bytes) {
  std::string host = path[0] == '/' ? std::string(path) : hostPath(path);
  FILE* f = std::fopen(host.c_str(), "rb");
  if (!f) return false;
  bytes.clear();
  uint8_t buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0) {
    bytes.insert(bytes.end(), buffer, buffer + n);
    if (bytes.size() > (64u << 20)) break;  // no metafile is that large
  }
  std::fclose(f);
  return true;
}

namespace {

// Plays every record; calls visit (when given) instead of playing directly.
bool playAll(HDC hdc, const std::vector<uint8_t>& bytes, MFENUMPROC visit, LPARAM data) {
  size_t header = metafileHeaderBytes(bytes.data(), bytes.size());
  if (!header) return false;
  // The header's object count, low byte first, sizes the table of handles; 0 marks a free slot.
  uint16_t objects = static_cast<uint16_t>(bytes[10] | (bytes[11] << 8));
  std::vector<HGDIOBJ> table(objects, 0);
  DcObject* dc = findDc(hdc);
  if (!dc) return false;
  // Records may select objects of their own, so the DC's current ones are remembered to be put
  // back at the end.
  HGDIOBJ pen = dc->s.pen, brush = dc->s.brush, font = dc->s.font;
  HPALETTE palette = dc->s.palette;
  bool ok = true;
  size_t pos = header;
  // A record starts with 6 bytes: its size in 16-bit words (4 bytes) and its function (2 bytes).
  // Fewer bytes left end playback without an error.
  while (pos + 6 <= bytes.size()) {
    const uint8_t* rec = bytes.data() + pos;
    uint32_t words = static_cast<uint32_t>(rec[0] | (rec[1] << 8) | (rec[2] << 16) | (static_cast<uint32_t>(rec[3]) << 24));
    WORD function = static_cast<WORD>(rec[4] | (rec[5] << 8));
    // Under 3 words a record could not hold its own start, and 0 would never advance. Dividing the
    // rest avoids overflow: with 20 bytes left, at most 10 words fit.
    if (words < 3 || words > (bytes.size() - pos) / 2) {
      ok = false;
      break;
    }
    if (function == 0) break;
    if (visit) {
      // The callback gets copies, so whatever it writes to the record leaves the bytes being
      // walked unchanged.
      std::vector<uint8_t> copy(rec, rec + 2 * static_cast<size_t>(words));
      std::vector<HGDIOBJ> handles = table;
      // Gives the callback a real array even when the metafile declares no objects; the count
      // passed on is still 0.
      if (handles.empty()) handles.push_back(0);
      int go = visit(hdc, reinterpret_cast<HANDLETABLE*>(handles.data()), reinterpret_cast<METARECORD*>(copy.data()),
                     static_cast<int>(table.size()), data);
      // Carries handles the callback stored, for instance through PlayMetaFileRecord, to the
      // following records and to the deletion at the end. The added slot is not copied.
      std::copy(handles.begin(), handles.begin() + table.size(), table.begin());
      if (!go) break;
    } else if (!playRecord(hdc, table, rec, 2 * static_cast<size_t>(words))) {
      ok = false;
      break;
    }
    pos += 2 * static_cast<size_t>(words);
  }
  // The DC gets its own objects back; the metafile's objects are deleted.
  if (findDc(hdc)) {
    // This must come before the deletion below, as a metafile object may still be selected. Each
    // handle is looked up again because a callback may have deleted it. Only these four are put
    // back here.
    if (findObject(pen)) SelectObject(hdc, pen);
    if (findObject(brush)) SelectObject(hdc, brush);
    if (findObject(font)) SelectObject(hdc, font);
    if (findObject(palette)) SelectPalette(hdc, palette, FALSE);
  }
  for (HGDIOBJ o : table)
    if (o) DeleteObject(o);
  return ok;
}

}  // namespace
}  // namespace gdi

using namespace gdi;

PLT_API BOOL PlayMetaFile(HDC hdc, HMETAFILE metafile) {
  MetafileObject* m = findMetafile(metafile);
  if (!m || !findDc(hdc)) return FALSE;
  std::vector<uint8_t> bytes = m->bytes;  // the metafile may be deleted while playing
  return playAll(hdc, bytes, nullptr, 0);
}

PLT_API BOOL EnumMetaFile(HDC hdc, HMETAFILE metafile, MFENUMPROC callback, LPARAM data) {
  MetafileObject* m = findMetafile(metafile);
  if (!m || !findDc(hdc) || !callback) return FALSE;
  // Copied because the callback may delete the metafile during the enumeration.
  std::vector<uint8_t> bytes = m->bytes;
  return playAll(hdc, bytes, callback, data);
}

PLT_API void PlayMetaFileRecord(HDC hdc, HANDLETABLE* handles, METARECORD* record, UINT handleCount) {
  if (!record || !findDc(hdc)) return;
  // Works on a copy of the caller's table; without one, the record is played with an empty table.
  std::vector<HGDIOBJ> table(handles ? handles->objectHandle : nullptr,
                             handles ? handles->objectHandle + handleCount : nullptr);
  const auto* bytes = reinterpret_cast<const uint8_t*>(record);
  DWORD words = record->rdSize;
  if (words < 3 || words > 0x7FFFFFF) return;
  playRecord(hdc, table, bytes, 2 * static_cast<size_t>(words));
  // Hands back the slots the record changed, so that the caller's next record finds the objects
  // this one created.
  for (UINT i = 0; handles && i < handleCount && i < table.size(); ++i) handles->objectHandle[i] = table[i];
}

PLT_API BOOL DeleteMetaFile(HMETAFILE metafile) {
  if (!findMetafile(metafile)) return FALSE;
  removeObject(metafile);
  return TRUE;
}

// The bytes are copied, so the caller keeps its buffer. Null or bytes without an accepted header
// give 0.
PLT_API HMETAFILE PltMetaFileFromBytes(const void* bytes, DWORD size) {
  std::vector<uint8_t> out;
  if (!metafileBytes(static_cast<const uint8_t*>(bytes), size, out)) return 0;
  return newMetafile(std::move(out));
}

PLT_API HMETAFILE GetMetaFile(LPCSTR file) {
  std::vector<uint8_t> bytes;
  if (!file || !readFileBytes(file, bytes)) return 0;
  return PltMetaFileFromBytes(bytes.data(), static_cast<DWORD>(bytes.size()));
}

PLT_API HMETAFILE CopyMetaFile(HMETAFILE metafile, LPCSTR file) {
  MetafileObject* m = findMetafile(metafile);
  if (!m) return 0;
  std::vector<uint8_t> bytes = m->bytes;
  // The first header byte tells a metafile written to a file (2) from one in memory (1). Only the
  // copy is changed.
  if (bytes.size() >= 2) bytes[0] = file ? 2 : 1;
  // If writing fails, no handle is made.
  if (file && !writeFileBytes(file, bytes)) return 0;
  return newMetafile(std::move(bytes));
}

PLT_API HGLOBAL GetMetaFileBits(HMETAFILE metafile) {
  MetafileObject* m = findMetafile(metafile);
  if (!m) return 0;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(m->bytes.size()));
  if (!block) return 0;
  {
    platform::LockedBlock<> p(block);
    if (!p) {
      GlobalFree(block);
      return 0;
    }
    std::memcpy(p.get(), m->bytes.data(), m->bytes.size());
  }
  // Success uses up the handle: its content now lives in the block, which the caller must free. On
  // the failures above the metafile stays valid.
  removeObject(metafile);
  return block;
}

PLT_API HMETAFILE SetMetaFileBitsBetter(HGLOBAL bits) {
  platform::LockedBlock<const void> p(bits);
  if (!p) return 0;
  // Copies out of the locked block, so the caller still owns it and may change it later.
  return PltMetaFileFromBytes(p.get(), GlobalSize(bits));
}

PLT_API HMETAFILE SetMetaFileBits(HGLOBAL bits) {
  HMETAFILE h = SetMetaFileBitsBetter(bits);
  // The block is freed only once a metafile was made from it; on failure it stays with the caller.
  if (h) GlobalFree(bits);
  return h;
}
