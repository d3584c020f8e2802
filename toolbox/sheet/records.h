// The records a sheet keeps for the columns, rows and cells that carry something, and the value
// each of them holds.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "pltdll/cell_type_record.h"
#include "sparse_table.h"

namespace sheet {

struct Formula;

// Internal (column, row) pair; -1 names a whole row or column.
struct CellRef {
  int16_t col;
  int16_t row;
  bool operator==(const CellRef&) const = default;
};

enum ValueKind : uint8_t { kEmpty = 0, kText = 2, kNumber = 4, kInteger = 5 };

// The data of a cell, row, column or the sheet. A text owns its NUL-terminated bytes (for combo
// box cells two texts one after the other).
class StoredValue {
 public:
  StoredValue() = default;
  StoredValue(StoredValue&& other) noexcept { *this = std::move(other); }
  StoredValue& operator=(StoredValue&& other) noexcept {
    if (this != &other) {
      clear();
      kind = other.kind;
      overflowMarks = other.overflowMarks;
      number_ = other.number_;
      integer_ = other.integer_;
      text_ = other.text_;
      textSize_ = other.textSize_;
      other.text_ = nullptr;
      other.textSize_ = 0;
      other.kind = kEmpty;
    }
    return *this;
  }
  StoredValue(const StoredValue&) = delete;
  StoredValue& operator=(const StoredValue&) = delete;
  ~StoredValue() { clear(); }

  // A text value of `size` bytes (the bytes given and a NUL after them); false without memory.
  bool setText(const char* bytes, size_t length, size_t size);
  bool setText(const char* text, size_t length) { return setText(text, length, length + 1); }
  void setNumber(double value) { clear(); kind = kNumber; number_ = value; }
  void setInteger(int32_t value) { clear(); kind = kInteger; integer_ = value; }
  // Releases a text; the value becomes empty.
  void clear();
  StoredValue copy() const;

  const char* text() const { return text_ != nullptr ? text_ : ""; }
  size_t textSize() const { return textSize_; }
  double number() const { return number_; }
  int32_t integer() const { return integer_; }
  bool empty() const { return kind == kEmpty; }

  uint8_t kind = kEmpty;
  uint8_t overflowMarks = 0;

 private:
  double number_ = 0;
  int32_t integer_ = 0;
  char* text_ = nullptr;
  uint32_t textSize_ = 0;
};

struct BorderSpec {
  uint8_t edges = 0;  // 1 left, 2 right, 4 top, 8 bottom
  uint8_t style = 0;
  int16_t colour = 0;  // colour pool index, 0 none
};

enum LockValue : uint8_t { kLockInherit = 0, kLocked = 1, kUnlocked = 0xFF };

// The formulas that read a position directly (rebuilt by SSBUILDDEPENDENCIES), and, from the
// first recalculation that needs it until the next build, every formula that depends on the
// position directly or through others, each after the formulas it reads. Beside the order, the
// records of its cells (null for a row or column formula), as they stood at cellsGeneration.
struct CellRecord;
struct Dependents {
  std::vector<CellRef> direct;
  std::vector<CellRef> order;
  std::vector<CellRecord*> cells;
  uint64_t cellsGeneration = 0;
  bool ordered = false;
};

// What the column, row and cell records share.
struct RecordAttributes {
  BorderSpec border;
  uint8_t lock = kLockInherit;
  int16_t font = -1;
  int16_t background = 0;
  int16_t foreground = 0;
  StoredValue value;
  std::unique_ptr<CellTypeRecord> cellType;
  Formula* formula = nullptr;  // owned by the sheet's formula table
  // The formulas that read this position, and the mark of the last walk that passed here.
  std::unique_ptr<Dependents> dependents;
  uint32_t walkMark = 0;
};

struct ColumnRecord : RecordAttributes {
  uint8_t pageBreak = 0;
  uint8_t userResize = 0;
  double width = -1.0;
  int16_t spare2 = 0;
  uint32_t userData = 0;
};

struct CellRecord : RecordAttributes {};

struct RowRecord : RecordAttributes {
  uint8_t selected = 0;
  uint8_t pageBreak = 0;
  uint8_t userResize = 0;
  double height = -1.0;
  int16_t spare2 = 0;
  int16_t tallestFont = -1;
  uint32_t userData = 0;
  SparseTable<CellRecord> cells;
};

}  // namespace sheet
