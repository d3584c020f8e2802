// The DDE data block reader and its conversions (see dde_data_block.h).
#include "script/dde_data_block.h"

#include <algorithm>
#include <cstring>

#include "dde.h"
#include "kernel/locked_block.h"
#include "model/object_data.h"
#include "script/dde_client.h"
#include "script/value_stack.h"
#include "win16.h"

namespace plt::script {

namespace {

// Decodes the memory blocks that DDE servers send and turns them into object data or plain text.
// readDdeDataBlock splits a locked block into flags, format and contents; the two take functions
// check the format, copy the contents out and then free the block if its flags hand it over.
// Contents point into the block, so they are used only before the unlock.
constexpr size_t kHeaderBytes = 4;
constexpr const char* kFormatNames[kDdeFormatCount] = {"Rich Text Format", "Link", "Csv", "Printer_Bitmap",
                                                       "Printer_Picture"};

// The clipboard format as this client takes it: printer pictures as pictures, rich text and Csv
// as text.
WORD plainFormat(WORD format) {
  if (format == ddeFormat(kDdePrinterBitmap)) return CF_BITMAP;
  if (format == ddeFormat(kDdePrinterPicture)) return CF_METAFILEPICT;
  if (format == ddeFormat(kDdeRichText) || format == ddeFormat(kDdeCsv)) return CF_TEXT;
  return format;
}

// The object data of an accepted answer, 0 when it is unusable.
HANDLE convert(const DdeDataBlock& data, WORD plain, WORD* dataFormat) {
  switch (plain) {
    case CF_TEXT:
      *dataFormat = kDataText;
      return NEWDATAHANDLEFROMBYTES(data.text, static_cast<DWORD>(data.textLength));
    case CF_BITMAP:
      *dataFormat = kDataBitmap;
      return data.handle != 0 ? COPYOBJECTDATA(kDataBitmap, data.handle) : 0;
    case CF_METAFILEPICT:
      *dataFormat = kDataMetafile;
      return data.handle != 0 ? COPYOBJECTDATA(kDataMetafile, data.handle) : 0;
    default: return 0;
  }
}

// The server's picture, given up with its data block.
void releasePicture(WORD plain, WORD handle) {
  // Does nothing for text, where the same two bytes are characters: "AB" would read as handle
  // 0x4241.
  if (handle == 0) return;
  if (plain == CF_BITMAP) {
    DeleteObject(handle);
  } else if (plain == CF_METAFILEPICT) {
    FREEOBJECTDATA(handle, 0, kDataMetafile);
  }
}

}  // namespace

DdeDataBlock readDdeDataBlock(const uint8_t* bytes, size_t size) {
  DdeDataBlock data;
  if (bytes == nullptr || size < kHeaderBytes) return data;
  data.valid = true;
  data.flags = static_cast<WORD>(bytes[0] | (bytes[1] << 8));
  data.format = static_cast<WORD>(bytes[2] | (bytes[3] << 8));
  data.text = reinterpret_cast<const char*>(bytes + kHeaderBytes);
  // GlobalSize may exceed the size asked for, so the text ends at its first NUL, or at the block's
  // end if there is none.
  data.textLength = strnlen(data.text, size - kHeaderBytes);
  // Text and handle are two readings of the same bytes, and the format decides which counts. A
  // block of 4 or 5 bytes is valid but has no handle.
  if (size >= kHeaderBytes + 2) data.handle = static_cast<WORD>(bytes[4] | (bytes[5] << 8));
  return data;
}

UINT ddeFormat(int which) {
  UINT* formats = ddeState().formats;
  if (formats[which] == 0) {
    // The first request registers all the names at once. The same name gives the same number in
    // every program, which lets both sides of a conversation agree.
    for (int i = 0; i < kDdeFormatCount; ++i) formats[i] = RegisterClipboardFormat(kFormatNames[i]);
  }
  return formats[which];
}

HANDLE takeDdeObjectData(HGLOBAL block, WORD wanted, WORD* dataFormat) {
  *dataFormat = kDataNone;
  platform::LockedBlock<const uint8_t> bytes(block);
  if (!bytes) return 0;
  DdeDataBlock data = readDdeDataBlock(bytes.get(), GlobalSize(block));
  WORD plain = plainFormat(data.format);
  // The answer is reduced to its plain format but `wanted` is not. A Printer_Bitmap answer
  // satisfies CF_BITMAP, and a Csv request accepts Csv or any other answer that reduces to
  // CF_TEXT.
  bool accepted = data.valid && (plain == wanted || (plain == CF_TEXT && wanted == ddeFormat(kDdeCsv)));
  HANDLE result = accepted ? convert(data, plain, dataFormat) : 0;
  bool release = data.valid && (data.flags & DDE_FRELEASE) != 0;
  // The conversion above needed the lock; the block must be unlocked before it is freed.
  bytes.unlock();
  if (release) {
    if (result != 0) releasePicture(plain, data.handle);
    GlobalFree(block);
  }
  // convert sets the format before it tries the copy, so a failed copy has to reset it.
  if (result == 0) *dataFormat = kDataNone;
  return result;
}

bool takeDdeDataText(HGLOBAL block, char* text) {
  text[0] = '\0';
  platform::LockedBlock<const uint8_t> bytes(block);
  if (!bytes) return false;
  DdeDataBlock data = readDdeDataBlock(bytes.get(), GlobalSize(block));
  // Only these standard text formats pass; the registered Csv and rich text formats are not mapped
  // here.
  bool taken = data.valid && (data.format == CF_TEXT || data.format == CF_SYLK || data.format == CF_DIF);
  if (taken) {
    size_t length = std::min(data.textLength, kMaxText);
    std::memcpy(text, data.text, length);
    text[length] = '\0';
  }
  bytes.unlock();
  // Done for a rejected format too, because the flag makes this side the owner either way.
  if (data.valid && (data.flags & DDE_FRELEASE) != 0) GlobalFree(block);
  return taken;
}

}  // namespace plt::script
