/*
 * Turns global memory blocks, reached through handles, into ordinary strings, and writes a value's
 * size back into one. The connect block holds its texts at fixed places; the other blocks hold
 * handles and numbers, low byte first, that lead on to further blocks. GlobalSize bounds the
 * reads, whatever count or length a block states. The results are copies that outlive the locks.
 */
#include "request_block.h"

#include "kernel/locked_block.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace sqldrivers {
namespace {

// The NUL-ended text of a global block, at most its size.
std::string blockText(WORD handle, size_t offset = 0, size_t most = 0) {
  if (handle == 0) return "";
  platform::LockedBlock<const char> handleLock(handle);
  const char* bytes = handleLock.get();
  if (bytes == nullptr) return "";
  size_t size = GlobalSize(handle);
  std::string text;
  // An offset at or past the block's end gives an empty text, and a `most` of 0 sets no limit but
  // that end.
  if (offset < size) {
    size_t room = size - offset;
    if (most != 0 && most < room) room = most;
    text.assign(bytes + offset, strnlen(bytes + offset, room));
  }
  return text;
}

}  // namespace

Request readRequestBlock(WORD block) {
  Request request;
  platform::LockedBlock<const BYTE> blockLock(block);
  const BYTE* bytes = blockLock.get();
  if (bytes == nullptr) return request;
  size_t size = GlobalSize(block);
  auto word = [&](size_t at) -> WORD { return at + 1 < size ? static_cast<WORD>(bytes[at] | (bytes[at + 1] << 8)) : 0; };
  // The handles that lie inside the block: the text's, then the count of value handles.
  size_t handles = std::min<size_t>(size_t{word(0)} + 1, size >= 4 ? (size - 2) / 2 : 0);
  // A count of 3 in an 8-byte block finds room for (8 - 2) / 2 = 3 handles, so the text and two
  // values are read.
  if (handles == 0) return request;
  request.sql = blockText(word(2));
  request.values.reserve(handles - 1);
  for (size_t k = 1; k < handles; ++k) request.values.push_back(blockText(word(2 + 2 * k)));
  return request;
}

ConnectFields readConnectBlock(WORD block) {
  ConnectFields fields;
  fields.server = blockText(block, SQLCONNECT_SERVER, SQLCONNECT_SERVER_BYTES);
  fields.user = blockText(block, SQLCONNECT_USER, SQLCONNECT_USER_BYTES);
  fields.password = blockText(block, SQLCONNECT_PASSWORD, SQLCONNECT_PASSWORD_BYTES);
  fields.database = blockText(block, SQLCONNECT_DATABASE, SQLCONNECT_DATABASE_BYTES);
  return fields;
}

BlobRequest readBlobBlock(WORD block, bool withData) {
  BlobRequest blob;
  platform::LockedBlock<const BYTE> blockLock(block);
  const BYTE* bytes = blockLock.get();
  if (bytes == nullptr) return blob;
  size_t size = GlobalSize(block);
  WORD descriptor = 0, data = 0;
  DWORD dataSize = 0;
  if (size >= 12) {
    descriptor = static_cast<WORD>(bytes[4] | (bytes[5] << 8));
    data = static_cast<WORD>(bytes[6] | (bytes[7] << 8));
    dataSize = bytes[8] | (bytes[9] << 8) | (bytes[10] << 16) | (static_cast<DWORD>(bytes[11]) << 24);
  }
  blockLock.unlock();
  // The descriptor holds three NUL-ended texts one after the other.
  blob.table = blockText(descriptor);
  // Each offset skips the texts before it and their NULs: for "T", "C", "W" the column starts at 1
  // + 1 = 2 and the clause at 1 + 1 + 2 = 4.
  blob.column = blockText(descriptor, blob.table.size() + 1);
  blob.where = blockText(descriptor, blob.table.size() + blob.column.size() + 2);
  if (withData && data != 0) {
    if (platform::LockedBlock<const char> dataLock(data); const char* held = dataLock.get()) {
      blob.data.assign(held, std::min<size_t>(dataSize, GlobalSize(data)));
    }
  }
  return blob;
}

bool readBindBlock(WORD block, Binding& binding) {
  WORD record = 0;
  if (platform::LockedBlock<const BYTE> blockLock(block); const BYTE* bytes = blockLock.get()) {
    if (GlobalSize(block) >= 4) record = static_cast<WORD>(bytes[2] | (bytes[3] << 8));
  }
  platform::LockedBlock<const BYTE> recordLock(record);
  const BYTE* fields = recordLock.get();
  if (fields == nullptr) return false;
  // 50 bytes reach to the end of the length: data handle at 0, name in 4 to 43, type at 44, length
  // in 46 to 49.
  bool complete = GlobalSize(record) >= 50;
  WORD data = 0, type = 0;
  DWORD length = 0;
  if (complete) {
    data = static_cast<WORD>(fields[0] | (fields[1] << 8));
    binding.name.assign(reinterpret_cast<const char*>(fields + 4), strnlen(reinterpret_cast<const char*>(fields + 4), 40));
    type = static_cast<WORD>(fields[44] | (fields[45] << 8));
    length = fields[46] | (fields[47] << 8) | (fields[48] << 16) | (static_cast<DWORD>(fields[49]) << 24);
  }
  recordLock.unlock();
  if (!complete || binding.name.empty()) return false;
  platform::LockedBlock<const BYTE> dataLock(data);
  const BYTE* value = dataLock.get();
  if (value == nullptr) return false;
  size_t held = std::min<size_t>(GlobalSize(data), length);
  bool known = true;
  // A number needs its full width: a long with only 3 bytes held falls through to the last branch
  // and is refused.
  if (type == 4 && held >= 4) {
    binding.value = std::to_string(static_cast<int32_t>(value[0] | (value[1] << 8) | (value[2] << 16) | (static_cast<uint32_t>(value[3]) << 24)));
  } else if (type == 5 && held >= 2) {
    binding.value = std::to_string(static_cast<int16_t>(value[0] | (value[1] << 8)));
  } else if (type == 8 && held >= 8) {
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) bits = (bits << 8) | value[i];
    double real;
    memcpy(&real, &bits, sizeof real);
    char text[40];
    // Seventeen significant digits are enough for a finite double to come back unchanged when the
    // text is read again.
    snprintf(text, sizeof text, "%.17g", real);
    binding.value = text;
  } else if (type == 12) {
    binding.value.assign(reinterpret_cast<const char*>(value), strnlen(reinterpret_cast<const char*>(value), held));
  } else {
    known = false;
  }
  return known;
}

void writeBlobSize(WORD block, DWORD size) {
  platform::LockedBlock<BYTE> blockLock(block);
  BYTE* bytes = blockLock.get();
  if (bytes == nullptr) return;
  // Bytes 8 to 11 are where readBlobBlock finds the data size; 300 is stored as 44, 1, 0, 0.
  if (GlobalSize(block) >= 12)
    for (int i = 0; i < 4; ++i) bytes[8 + i] = static_cast<BYTE>(size >> (8 * i));
}

void wipeSecret(std::string& secret) {
  // Writes through volatile must be carried out, while plain stores to a text about to be emptied
  // could be dropped. The loop has to come before clear(), which sets the size it counts by to 0.
  volatile char* bytes = secret.data();
  for (size_t i = 0; i < secret.size(); ++i) bytes[i] = 0;
  secret.clear();
}

}  // namespace sqldrivers
