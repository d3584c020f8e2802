// Fuzz target: any bytes as the data block a DDE server hands over. The first byte chooses the
// format the client asked for (text, bitmap, metafile picture or Csv), the rest is the block: it
// is read as such, taken as a request's text and converted into object data. The handles a block
// names need not exist. Nothing may crash, leak or read past the block.
#include <cstdint>
#include <cstring>

#include "kernel/locked_block.h"
#include "model/object_data.h"
#include "model/task_state.h"
#include "script/dde_client.h"
#include "script/dde_data_block.h"
#include "script/value_stack.h"
#include "dde.h"
#include "win16.h"

namespace {

using namespace plt;
using namespace plt::script;

HGLOBAL blockOf(const uint8_t* data, size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(size));
  platform::LockedBlock<> bytes(block);
  if (!bytes) return 0;
  if (size > 0) std::memcpy(bytes.get(), data, size);
  return block;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  TaskScope scope;
  const WORD wanted[] = {CF_TEXT, CF_BITMAP, CF_METAFILEPICT, static_cast<WORD>(ddeFormat(kDdeCsv))};
  WORD format = wanted[data[0] % 4];
  const uint8_t* block = data + 1;
  size_t length = size - 1;
  // The reader frees a block that asks for it; the others are freed here.
  DdeDataBlock read = readDdeDataBlock(block, length);
  bool released = read.valid && (read.flags & DDE_FRELEASE) != 0;

  HGLOBAL text = blockOf(block, length);
  char answer[kTextSlot];
  if (text != 0) {
    takeDdeDataText(text, answer);
    if (!released) GlobalFree(text);
  }
  HGLOBAL object = blockOf(block, length);
  if (object != 0) {
    WORD dataFormat = 0;
    HANDLE converted = takeDdeObjectData(object, format, &dataFormat);
    if (converted != 0) FREEOBJECTDATA(converted, 0, dataFormat);
    if (!released) GlobalFree(object);
  }
  return 0;
}
