// DBKIT's module data: the three handle tables, the settings and the last detail code, shared by
// every caller of the library.
#include <memory>
#include <new>
#include <vector>

#include "dbkit_internal.h"

namespace dbkit {
namespace {

constexpr size_t kTableStep = 10;

// A growable table of handle records; a handle is its slot number + 1.
template <typename Record>
class HandleTable {
 public:
  bool exists() const { return created_; }
  // The flag makes a second call harmless: existing slots and the handles given out for them stay
  // as they are.
  void create() {
    if (created_) return;
    slots_.resize(kTableStep);
    created_ = true;
  }
  // Destroys the records but closes no files. Old handles are then beyond the empty table, so find
  // answers null until add builds the table again.
  void release() {
    slots_.clear();
    slots_.shrink_to_fit();
    created_ = false;
  }
  // Takes the lowest free slot, so a handle value is used again once its record has been removed.
  Record* add(WORD* handle) {
    create();
    size_t slot = 0;
    while (slot < slots_.size() && slots_[slot]) ++slot;
    // Handles are WORDs. Slot 0xFFFF would become handle 0x10000, which is cut to 0, the value
    // find treats as no handle.
    if (slot >= 0xFFFF) return nullptr;
    // When slots 0 to 9 are taken, the search stops at 10, the table grows to 20 slots and the
    // caller gets handle 11.
    if (slot == slots_.size()) slots_.resize(slots_.size() + kTableStep);
    slots_[slot].reset(new (std::nothrow) Record());
    if (!slots_[slot]) return nullptr;
    *handle = static_cast<WORD>(slot + 1);
    return slots_[slot].get();
  }
  // A record with mode 0 counts as not open, so a new record can be found only once its mode is
  // nonzero.
  Record* find(WORD handle) const {
    if (handle == 0 || handle > slots_.size()) return nullptr;
    Record* r = slots_[handle - 1].get();
    return (r && r->mode != 0) ? r : nullptr;
  }
  void remove(WORD handle) {
    if (handle != 0 && handle <= slots_.size()) slots_[handle - 1].reset();
  }

 private:
  // Each record is allocated on its own, so pointers from add and find stay valid when the vector
  // grows. They end with remove or release.
  std::vector<std::unique_ptr<Record>> slots_;
  bool created_ = false;
};

struct ModuleData {
  HandleTable<DbfHandleRecord> dbf;
  HandleTable<NdxHandleRecord> ndx;
  HandleTable<DbtHandleRecord> dbt;
  UINT lockMode = DB_TLOCK;
  UINT memoWidth = 66;
  UINT memoBuffer = 5000;
  UINT detail = 0;
  LONG lastAppended = 0;
};

// The data is built on the first call, so it does not depend on the order in which static objects
// are initialised.
ModuleData& module() {
  static ModuleData data;
  return data;
}

}  // namespace

// Records the detail code and hands the result back, so a caller can do both in one return
// statement.
UINT fail(UINT detail, UINT result) {
  module().detail = detail;
  return result;
}
void setDetail(UINT detail) { module().detail = detail; }
UINT lastDetail() { return module().detail; }
UINT lockModeSetting() { return module().lockMode; }
UINT memoWidthSetting() { return module().memoWidth; }
UINT memoBufferSetting() { return module().memoBuffer; }
void setLastAppended(LONG recno) { module().lastAppended = recno; }

DbfHandleRecord* newDbf(WORD* handle) { return module().dbf.add(handle); }
NdxHandleRecord* newNdx(WORD* handle) { return module().ndx.add(handle); }
DbtHandleRecord* newDbt(WORD* handle) { return module().dbt.add(handle); }
DbfHandleRecord* findDbf(WORD handle) { return module().dbf.find(handle); }
NdxHandleRecord* findNdx(WORD handle) { return module().ndx.find(handle); }
DbtHandleRecord* findDbt(WORD handle) { return module().dbt.find(handle); }
void freeDbf(WORD handle) { module().dbf.remove(handle); }
void freeNdx(WORD handle) { module().ndx.remove(handle); }
void freeDbt(WORD handle) { module().dbt.remove(handle); }

}  // namespace dbkit

using namespace dbkit;

PLT_API UINT DBFINIT() {
  module().dbf.create();
  module().ndx.create();
  module().dbt.create();
  return DBKIT_OK;
}

PLT_API UINT DBRELEASE() {
  module().dbf.release();
  module().ndx.release();
  module().dbt.release();
  return DBKIT_OK;
}

PLT_API UINT DBGETERRCODE() { return module().detail; }

PLT_API UINT DBGETAPPENDED(LPLONG recno) {
  if (recno) *recno = module().lastAppended;
  return DBKIT_OK;
}

PLT_API UINT DBGETLOCKMODE() { return module().lockMode; }
// The value is stored unchecked. HeldRegion::acquire passes it to lockRegion, which refuses modes
// above DB_TEST with detail 8201.
PLT_API UINT DBSETLOCKMODE(UINT mode) {
  module().lockMode = mode;
  return DBKIT_OK;
}
PLT_API UINT DBGETMEMOWIDTH() { return module().memoWidth; }
PLT_API UINT DBSETMEMOWIDTH(UINT width) {
  module().memoWidth = width;
  return DBKIT_OK;
}
PLT_API UINT DBGETMEMOBUF() { return module().memoBuffer; }
PLT_API UINT DBSETMEMOBUF(UINT size) {
  module().memoBuffer = size;
  return DBKIT_OK;
}

PLT_API UINT WEP(UINT) { return 1; }
