// Shared named values (see shared_values.h).
#include "script/shared_values.h"

#include <cstring>

#include "kernel/locked_block.h"
#include "model/le_bytes.h"
#include "script/script_state.h"
#include "win16.h"

namespace plt::script {

namespace {

// Stores named texts, numbers and records in one movable table that is searched from the start.
// The get and set functions work through a SharedTable, which creates the table when there is
// none, even for a read, and keeps it locked until the function returns. Setters go through
// takeEntry, which drops the record the name held; getters go through findValue, which also checks
// the type. A record's bytes live in a separate block owned by its entry.
constexpr UINT kFlags = GMEM_MOVEABLE | GMEM_ZEROINIT;

// The table locked for the lifetime of the view; made on first use.
class SharedTable {
 public:
  // When the allocation fails the view stays without a lock, so valid() must be checked before
  // find or entry is used; takeEntry and findValue do this.
  SharedTable() : state_(scriptState()) {
    if (state_.sharedValues == 0) {
      state_.sharedValues = GlobalAlloc(kFlags, shared_entry::kGrowth * shared_entry::kSize);
      if (state_.sharedValues == 0) return;
      state_.sharedValueCapacity = shared_entry::kGrowth;
      state_.lastSharedValue = -1;
    }
    table_ = platform::LockedBlock<uint8_t>(state_.sharedValues);
  }

  bool valid() const { return bool(table_); }
  // The pointer holds while the view lives and until findOrEnter grows the table, which may move
  // it.
  uint8_t* entry(int index) const { return table_.get() + index * shared_entry::kSize; }

  int find(const char* name) const {
    char wanted[shared_entry::kNameWidth];
    // The name is cut to 21 characters before comparing, as stored names are. The alphabet as a
    // name is thus looked up as "a" to "u", and longer names that agree in those characters share
    // one entry.
    lstrcpyn(wanted, name, sizeof wanted);
    for (int i = 0; i <= state_.lastSharedValue; ++i) {
      if (lstrcmpi(reinterpret_cast<const char*>(entry(i)), wanted) == 0) return i;
    }
    return -1;
  }

  // The name's slot, entered when missing (`existed` tells which); -1 when the table cannot grow.
  int findOrEnter(const char* name, bool* existed) {
    int index = find(name);
    *existed = index >= 0;
    if (index >= 0) return index;
    // The first table has room for 5 entries, 1420 bytes; the sixth name makes it 10 entries, 2840
    // bytes.
    if (state_.lastSharedValue + 1 >= state_.sharedValueCapacity) {
      WORD capacity = static_cast<WORD>(state_.sharedValueCapacity + shared_entry::kGrowth);
      // A locked block cannot be moved, so the lock is given up before the reallocation.
      table_.unlock();
      HGLOBAL grown = GlobalReAlloc(state_.sharedValues, static_cast<DWORD>(capacity) * shared_entry::kSize, kFlags);
      if (grown != 0) {
        state_.sharedValues = grown;
        state_.sharedValueCapacity = capacity;
      }
      // Locked again even when growing failed, since the old table is still there and the view
      // must remain usable.
      table_ = platform::LockedBlock<uint8_t>(state_.sharedValues);
      if (grown == 0 || !table_) return -1;
    }
    index = ++state_.lastSharedValue;
    putFixedText(entry(index), shared_entry::kName, shared_entry::kNameWidth, name);
    return index;
  }

 private:
  ScriptState& state_;
  platform::LockedBlock<uint8_t> table_;
};

// Frees the record block an entry holds, leaving it without one.
void dropRecord(uint8_t* entry) {
  HGLOBAL block = getU16(entry, shared_entry::kRecordBlock);
  if (block != 0) GlobalFree(block);
  // Zeroed so that a later drop or the final FREESHAREDVALUES does not free the block again.
  putU16(entry, shared_entry::kRecordBlock, 0);
  putU16(entry, shared_entry::kRecordLength, 0);
}

// The name's entry, found or entered, without the record it held; nullptr when the table cannot
// be had or grown.
uint8_t* takeEntry(SharedTable& table, LPCSTR name, bool* existed) {
  if (!table.valid() || name == nullptr) return nullptr;
  int index = table.findOrEnter(name, existed);
  if (index < 0) return nullptr;
  uint8_t* e = table.entry(index);
  // Happens before the new value is stored, so a record that is then not copied has already cost
  // the old one.
  dropRecord(e);
  return e;
}

// `length` must not exceed the 256-byte value field. Callers pass at most 255 bytes of text or the
// 8 of a double, and the clearing supplies the text's terminator.
int16_t setValue(LPCSTR name, WORD type, const void* value, size_t length) {
  SharedTable table;
  bool existed = false;
  uint8_t* e = takeEntry(table, name, &existed);
  if (e == nullptr) return 0;
  std::memset(e + shared_entry::kValue, 0, shared_entry::kValueWidth);
  std::memcpy(e + shared_entry::kValue, value, length);
  putU16(e, shared_entry::kType, type);
  return existed ? 1 : 0;
}

// The entry of `name` of the wanted type: 1 and the entry, 0 missing, -1 another type or no table.
int16_t findValue(SharedTable& table, LPCSTR name, WORD type, uint8_t** out) {
  // The entry in `out` may be of another type when the answer is -1, so use it just after a 1.
  if (!table.valid() || name == nullptr) return -1;
  int index = table.find(name);
  if (index < 0) return 0;
  *out = table.entry(index);
  return getU16(*out, shared_entry::kType) == type ? 1 : -1;
}

}  // namespace

void FREESHAREDVALUES(ScriptState& state) {
  if (state.sharedValues != 0) {
    // The lock's scope closes before the table itself is freed.
    if (platform::LockedBlock<> p(state.sharedValues); p) {
      for (int i = 0; i <= state.lastSharedValue; ++i) dropRecord(p.get() + i * shared_entry::kSize);
    }
    GlobalFree(state.sharedValues);
  }
  state.sharedValues = 0;
  state.lastSharedValue = -1;
  state.sharedValueCapacity = 0;
}


int16_t setSharedText(LPCSTR name, LPCSTR text) {
  size_t n = strnlen(text ? text : "", shared_entry::kValueWidth - 1);
  return setValue(name, kSharedText, text ? text : "", n);
}

int16_t setSharedNumber(LPCSTR name, double value) { return setValue(name, kSharedNumber, &value, sizeof value); }

int16_t getSharedText(LPCSTR name, LPSTR text) {
  text[0] = '\0';
  SharedTable table;
  uint8_t* e = nullptr;
  int16_t result = findValue(table, name, kSharedText, &e);
  if (result == 1) lstrcpyn(text, reinterpret_cast<const char*>(e + shared_entry::kValue), shared_entry::kValueWidth);
  return result;
}

int16_t getSharedNumber(LPCSTR name, double* value) {
  *value = 0.0;
  SharedTable table;
  uint8_t* e = nullptr;
  int16_t result = findValue(table, name, kSharedNumber, &e);
  // Copied as bytes, because the value field at offset 22 need not be aligned for a double.
  if (result == 1) std::memcpy(value, e + shared_entry::kValue, sizeof *value);
  return result;
}

int16_t setSharedRecord(const VariableBlock& variables, WORD offset, WORD size, LPCSTR name) {
  // Checked before the table is touched, so a bad range leaves the earlier value in place.
  if (!variables.holds(offset, size)) return -1;
  SharedTable table;
  bool existed = false;
  uint8_t* e = takeEntry(table, name, &existed);
  if (e == nullptr) return 0;
  // The extra byte gives a record of size 0 a block too. Widening first keeps 65535 + 1 from being
  // cut to a WORD.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(size) + 1);
  if (platform::LockedBlock<> copy(block); copy) {
    std::memcpy(copy.get(), variables.bytes() + offset, size);
  } else {
    if (block != 0) GlobalFree(block);
    // Clears the name as well, so a later get of it answers 0, missing; the slot itself stays
    // counted.
    std::memset(e, 0, shared_entry::kSize);
    return -1;
  }
  putU16(e, shared_entry::kType, kSharedRecord);
  putU16(e, shared_entry::kRecordBlock, block);
  putU16(e, shared_entry::kRecordLength, size);
  return existed ? 1 : 0;
}

int16_t getSharedRecord(const VariableBlock& variables, WORD offset, WORD size, LPCSTR name) {
  SharedTable table;
  uint8_t* e = nullptr;
  int16_t found = findValue(table, name, kSharedRecord, &e);
  if (found != 1) return found == 0 ? 0 : -1;
  HGLOBAL block = getU16(e, shared_entry::kRecordBlock);
  WORD stored = getU16(e, shared_entry::kRecordLength);
  platform::LockedBlock<const uint8_t> copy(block);
  if (!copy) return -1;
  // With 40 bytes stored and 60 asked for, at most 40 are copied and the answer is -1 because the
  // sizes differ.
  WORD n = size < stored ? size : stored;
  if (variables.holds(offset, n)) std::memcpy(variables.bytes() + offset, copy.get(), n);
  return size == stored ? 1 : -1;
}

void releaseSharedValues() { FREESHAREDVALUES(scriptState()); }

}  // namespace plt::script
