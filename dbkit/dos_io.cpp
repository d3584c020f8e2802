// DOS file helpers of DBKIT: opening with DBKIT's share modes, exact reads and writes in pieces,
// seeks checked against the DOS offset range, little-endian fields and today's date.
#include <algorithm>

#include "dbkit_internal.h"

namespace dbkit {
namespace {
// Transfers are done in pieces of at most this many bytes.
constexpr DWORD kPiece = 0x6C00;
}  // namespace

// The low bit of mode picks the share mode and bits 1-2 the access. Mode 0x03, for example, opens
// with OF_READ | OF_SHARE_DENY_NONE. If both access bits are set, neither case matches and the
// default gives read and write.
HFILE openShared(LPCSTR name, UINT mode, OFSTRUCT* identity) {
  UINT share = (mode & DBKIT_OPEN_SHARED) ? OF_SHARE_DENY_NONE : OF_SHARE_DENY_READ;
  UINT access = OF_READWRITE;
  switch (mode & 0x06) {
    case DBKIT_OPEN_READ_ONLY: access = OF_READ; break;
    case DBKIT_OPEN_WRITE_ONLY: access = OF_WRITE; break;
    default: access = OF_READWRITE; break;
  }
  return OpenFile(name, identity, static_cast<UINT>(access | share));
}

// The offset is 64 bits wide so that callers can multiply record numbers by lengths without
// wrapping. It must be checked against kMaxOffset before the cast to LONG.
bool seekTo(HFILE file, uint64_t offset) {
  if (offset > kMaxOffset) return false;
  return _llseek(file, static_cast<LONG>(offset), 0) == static_cast<LONG>(offset);
}

// Returns the bytes read, which is fewer than count at the end of the file, or -1 if any piece
// fails, even after earlier pieces arrived. A count of 60000 goes as 27648, 27648 and 4704 bytes.
LONG readSome(HFILE file, void* buffer, DWORD count) {
  BYTE* out = static_cast<BYTE*>(buffer);
  DWORD done = 0;
  while (done < count) {
    DWORD piece = std::min(kPiece, count - done);
    LONG got = _hread(file, out + done, static_cast<LONG>(piece));
    if (got < 0) return -1;
    done += static_cast<DWORD>(got);
    // A short piece means the file has ended, so asking again would gain nothing.
    if (static_cast<DWORD>(got) < piece) break;
  }
  return static_cast<LONG>(done);
}

bool readExact(HFILE file, void* buffer, DWORD count) {
  return readSome(file, buffer, count) == static_cast<LONG>(count);
}

// A null name is reported like a failed create. The handle is closed whether or not the write
// succeeds, and the file stays on disk in both cases.
UINT createFileWith(LPCSTR name, const void* bytes, DWORD count, UINT createDetail, UINT writeDetail) {
  HFILE file = name ? _lcreat(name, 0) : HFILE_ERROR;
  if (file == HFILE_ERROR) return fail(createDetail, DBKIT_FAILED);
  bool written = writeAll(file, bytes, count);
  _lclose(file);
  return written ? DBKIT_OK : fail(writeDetail, DBKIT_WRITE);
}

bool writeAll(HFILE file, const void* buffer, DWORD count) {
  const BYTE* in = static_cast<const BYTE*>(buffer);
  DWORD done = 0;
  while (done < count) {
    DWORD piece = std::min(kPiece, count - done);
    LONG put = _hwrite(file, in + done, static_cast<LONG>(piece));
    // Unlike a short read, a short write is a failure, because the caller's bytes did not all
    // reach the file.
    if (put != static_cast<LONG>(piece)) return false;
    done += piece;
  }
  return true;
}

// Building the value byte by byte works at any alignment and on any host byte order. The bytes 10
// 02 00 00 (hex) give 0x210, or 528.
DWORD getLE32(const BYTE* p) {
  return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) |
         (static_cast<DWORD>(p[2]) << 16) | (static_cast<DWORD>(p[3]) << 24);
}
WORD getLE16(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }
void putLE32(BYTE* p, DWORD v) {
  p[0] = static_cast<BYTE>(v);
  p[1] = static_cast<BYTE>(v >> 8);
  p[2] = static_cast<BYTE>(v >> 16);
  p[3] = static_cast<BYTE>(v >> 24);
}
void putLE16(BYTE* p, WORD v) {
  p[0] = static_cast<BYTE>(v);
  p[1] = static_cast<BYTE>(v >> 8);
}

// The year is kept in one byte as an offset from 1900, so 2024 becomes 124 and the last year that
// fits is 2155.
void today(BYTE* yearSince1900, BYTE* month, BYTE* day) {
  PLTDATETIME now{};
  PltGetLocalDateTime(&now);
  *yearSince1900 = static_cast<BYTE>(now.year - 1900);
  *month = now.month;
  *day = now.day;
}

}  // namespace dbkit
