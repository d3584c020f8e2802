// Services for the server drivers and the core: SQL type classes, catalog column titles, cutting an
// oversized result text, and the message pump that notices a break request.
#include <cstring>

#include "kernel/locked_block.h"
#include "sqlfront_internal.h"
#include "sql_type_codes.h"

namespace {

constexpr DWORD kTitleStep = 300;
constexpr int kMostTitles = 99;  // the strings of one catalog kind span 100 numbers
constexpr DWORD kShrinkFrom = 32500;
constexpr DWORD kKeepLarge = 128000;

// Appends to a zero-filled global text block, growing it in steps; FALSE when memory fails.
bool appendText(HGLOBAL& block, DWORD& used, const std::string& piece) {
  // `used` leaves out the closing NUL, `needed` counts it. With 290 bytes used in a block of 300,
  // a piece of 20 needs 311 and the block grows to 600.
  DWORD needed = used + static_cast<DWORD>(piece.size()) + 1;
  DWORD size = GlobalSize(block);
  if (needed > size) {
    while (size < needed) size += kTitleStep;
    // GHND zero-fills the added bytes, which keeps the text ended by NUL. If growing fails, the
    // old block stays valid and the caller still has to free it.
    HGLOBAL grown = GlobalReAlloc(block, size, GHND);
    if (grown == 0) return false;
    block = grown;
  }
  platform::LockedBlock<char> blockLock(block);
  char* bytes = blockLock.get();
  if (bytes == nullptr) return false;
  memcpy(bytes + used, piece.data(), piece.size());
  used += static_cast<DWORD>(piece.size());
  return true;
}

}  // namespace

// Besides the two character types, the whole range from kBigInt to kLongVarChar answers 1, both
// ends included.
PLT_API SHORT ISSQLTEXT(SHORT, SHORT sqlType) {
  using namespace sql_type;
  bool character = sqlType == kChar || sqlType == kVarChar;
  return (character || (sqlType >= kBigInt && sqlType <= kLongVarChar)) ? 1 : 0;
}

PLT_API SHORT ISSQLDATE(SHORT, SHORT sqlType) { return (sqlType >= sql_type::kDate && sqlType <= sql_type::kTimestamp) ? 1 : 0; }

PLT_API void PROCESSSQLDATE(WORD, WORD, WORD, WORD, WORD, WORD, WORD) {}

PLT_API void DATETOSQL(WORD, WORD, WORD, DWORD) {}

// Builds one line of titles separated by tabs and ended by CR LF, and returns their number. On
// success the caller owns the block; on failure `titles` is left untouched.
PLT_API SHORT PLTSQLSYSBUILDCOLUMNS(SHORT kind, HGLOBAL* titles) {
  if (titles == nullptr || kind < 1 || kind > 12) return 0;
  HGLOBAL block = GlobalAlloc(GHND | GMEM_SHARE, kTitleStep);
  DWORD used = 0;
  SHORT count = 0;
  bool fits = block != 0;
  for (int i = 0; fits; ++i) {
    // Kind 2 reads the strings from kCatalogBase + 201 on. A text starting with "$" ends the list,
    // and so does reaching 99 titles; an empty string still counts as a title.
    std::string title = i < kMostTitles ? sqlfront::loadText(sqlfront::kCatalogBase + 100 * kind + 1 + i) : "$";
    if (title.size() > 199) title.resize(199);
    if (!title.empty() && title[0] == '$') {
      fits = appendText(block, used, "\r\n");
      break;
    }
    fits = appendText(block, used, count > 0 ? "\t" + title : title);
    ++count;
  }
  if (!fits) {
    if (block != 0) GlobalFree(block);
    PLTSQLSETSQLERROR(PLTSQL_ERR_MEMORY);
    return 0;
  }
  *titles = block;
  return count;
}

// Cuts the end of the text back to a whole line. A block of 40000 bytes is searched backwards from
// 8000, one of 128000 from 64000; if no line end is found, the text becomes empty.
PLT_API void PLTSQLSHRINKBUFFER(HGLOBAL* text) {
  MessageBeep(0);
  if (text == nullptr || *text == 0) return;
  DWORD size = GlobalSize(*text);
  if (size < kShrinkFrom) return;
  DWORD cut = size >= kKeepLarge ? 64000 : 32000;
  platform::LockedBlock<char> bytes(*text);
  if (!bytes) return;
  DWORD at = size - cut;
  while (at > 0 && bytes[at] != '\n') --at;
  DWORD length = bytes[at] == '\n' ? at + 1 : 0;
  bytes[length] = '\0';
  // The block has to be unlocked before GlobalReAlloc, which can't move a locked one. If that call
  // fails, the old block stays with its text already cut.
  bytes.unlock();
  if (HGLOBAL shrunk = GlobalReAlloc(*text, length + 2, GMEM_MOVEABLE)) {
    if (platform::LockedBlock<char> shrunkLock(shrunk); char* kept = shrunkLock.get()) {
      kept[length + 1] = '\0';
    }
    *text = shrunk;
  }
}

PLT_API SHORT PROCESSMESSAGE(WORD) {
  MSG msg;
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));  // the application's own loop still ends
      return 0;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
    // The break message is dispatched first, so its window sees it too; messages behind it stay in
    // the queue.
    if (msg.message == SQLM_BREAK) return 1;
  }
  return 0;
}
