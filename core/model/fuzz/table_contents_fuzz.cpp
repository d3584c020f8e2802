// Fuzz target: a table's contents as a form file gives them (bytes without a NUL of their own),
// indexed, read and edited by operations taken from the input's head. After every operation the
// kept line index must equal one built afresh from the text.
//
// Input: one byte n (operations, at most 15), then n four-byte operations (kind, row, column,
// text length), then the contents.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_form_window.h"
#include "kernel/locked_block.h"
#include "model/add_objects.h"
#include "model/form_record.h"
#include "model/le_bytes.h"
#include "model/table_cells.h"
#include "model/table_contents.h"
#include "model/table_props.h"
#include "model/task_state.h"
#include "win16.h"

namespace {

// The kept index equals one built from the text, entry for entry.
void checkIndex(HGLOBAL record, int index) {
  plt::TableSlot slot;
  if (!plt::readTableSlot(record, index, &slot) || slot.text == 0 || slot.index == 0) return;
  HGLOBAL fresh = plt::buildTableLineIndex(slot.text, nullptr);
  if (fresh == 0) return;
  platform::LockedBlock<const uint8_t> locked(slot.index);
  const uint8_t* a = locked.get();
  platform::LockedBlock<const uint8_t> freshLock(fresh);
  const uint8_t* b = freshLock.get();
  uint32_t n = plt::getU32(b, 0);
  if (plt::getU32(a, 0) != n || std::memcmp(a + 6, b + 6, n * 6) != 0) std::abort();
  freshLock.unlock();
  locked.unlock();
  GlobalFree(fresh);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  size_t operations = std::min<size_t>(data[0] % 16, (size - 1) / 4);
  const uint8_t* ops = data + 1;
  const uint8_t* text = ops + operations * 4;
  size_t length = size - 1 - operations * 4;

  plt::TaskScope scope;
  HGLOBAL record = PLINITPLTSTRUCT();
  if (record == 0) return 0;
  HWND window = fuzzFormWindow(record);
  int32_t id = ADDNAMEDOBJECT(&record, plt::kKindTable, "t", POINT{0, 0}, POINT{50, 50}, 0, nullptr);
  SetWindowWord(window, plt::kFormWindowWordRecord, record);
  int index = OBJECTINDEXFROMID(record, static_cast<WORD>(id));
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(length > 0 ? length : 1));
  if (index >= 0 && block != 0) {
    std::memcpy(platform::LockedBlock<>(block).get(), text, length);
    {
      plt::FormView form(record);
      form.object(index).setU16(plt::slot::kData, block);
    }
    char cell[64];
    TABLEGETCELLTEXT(window, index, MAKELONG(2, 2), cell, sizeof cell);
    _SETTABLECONTAINS(record, static_cast<int16_t>(index), 0, 3);
    checkIndex(record, index);
    std::string written(reinterpret_cast<const char*>(text), std::min<size_t>(length, 40));
    written = written.substr(0, written.find('\0'));
    for (size_t i = 0; i < operations; ++i) {
      const uint8_t* op = ops + i * 4;
      int row = op[1] % 40, column = op[2] % 12;
      std::string piece = written.substr(0, op[3] % 41);
      switch (op[0] % 8) {
        case 0: TABLEEDITTEXT(window, index, row, column, piece.c_str()); break;
        case 1: TABLEEDITTEXT(window, index, row, column, ("\r\n" + piece).c_str()); break;
        case 2: TABLEEDITTEXT(window, index, row, column, "\b"); break;
        case 3: TABLEINSERTCOL(window, index, 0, column, piece.c_str()); break;
        case 4: TABLEDELETECOL(window, index, 0, column); break;
        case 5: {
          HGLOBAL copy = TABLECELLPTR(window, index, row, column, TRUE);
          if (copy != 0) GlobalFree(copy);
          break;
        }
        case 6: TABLESCANCOL(window, index, 1, column, piece.c_str()); break;
        default: TABLEGETCELLTEXT(window, index, MAKELONG(row, column), cell, sizeof cell); break;
      }
      checkIndex(record, index);
    }
  } else if (block != 0) {
    GlobalFree(block);
  }
  DestroyWindow(window);
  PLRELEASEPLTSTRUCT(record);
  return 0;
}
