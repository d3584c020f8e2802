// Writing, reading and freeing CompiledReport trees of global blocks.
#include "lang/compiled_report.h"

#include "kernel/locked_block.h"





#include <array>
#include <cstring>

namespace report {
namespace {

// Turns a ReportLayout into a tree of packed global blocks, reads such a tree back and frees it.
// The writer makes child blocks before the block that stores their handles, and the root last; the
// reader and the freeing code start from the six 16-bit words of the root and follow the handles
// down. Access goes through a cursor that checks bounds and remembers a failure. Each size here is
// the sum of the fields written for one record, so a changed field means changing the size, the
// writer and the reader together: a font is 32 + 2 + 1 = 35 bytes.
constexpr uint32_t kFontSize = 35, kPageSize = 282, kColumnsSize = 7, kColumnSize = 140, kBreakSize = 8,
                   kComputeSize = 69, kRootSize = 12;

// Sequential little-endian access to a locked block.
class Cursor {
 public:
  Cursor(uint8_t* data, uint32_t size) : data_(data), size_(size) {}
  // The flag is sticky: one access out of range keeps it false, so a single test after a run of
  // reads covers them all.
  bool ok() const { return ok_; }
  // No range test is made here; the next put or get checks the new position.
  void seek(uint32_t offset) { pos_ = offset; }
  void put16(int16_t v) { putBytes(reinterpret_cast<const uint8_t*>(littleEndian16(v).data()), 2); }
  void put8(uint8_t v) { putBytes(&v, 1); }
  void putFloat(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    uint8_t b[4] = {uint8_t(bits), uint8_t(bits >> 8), uint8_t(bits >> 16), uint8_t(bits >> 24)};
    putBytes(b, 4);
  }
  // The width must not exceed the 128-byte buffer. At most width - 1 characters are copied into
  // zeroed memory, so the field always ends in a NUL and has no stray bytes after the text.
  void putText(const char* text, uint32_t width) {
    uint8_t buffer[128] = {};
    std::strncpy(reinterpret_cast<char*>(buffer), text, width - 1);
    putBytes(buffer, width);
  }
  // The low byte comes first: bytes 34 12 (hex) give 0x1234. A failed read gives 0.
  int16_t get16() {
    uint8_t b[2] = {};
    getBytes(b, 2);
    return static_cast<int16_t>(b[0] | (b[1] << 8));
  }
  uint8_t get8() {
    uint8_t b = 0;
    getBytes(&b, 1);
    return b;
  }
  float getFloat() {
    uint8_t b[4] = {};
    getBytes(b, 4);
    uint32_t bits = b[0] | (b[1] << 8) | (b[2] << 16) | (uint32_t(b[3]) << 24);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
  }
  void getText(char* out, uint32_t width) {
    getBytes(reinterpret_cast<uint8_t*>(out), width);
    // The NUL is forced in because the block's bytes may fill the whole field without one.
    out[width - 1] = 0;
  }

 private:
  static std::array<char, 2> littleEndian16(int16_t v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>((static_cast<uint16_t>(v) >> 8) & 0xFF)};
  }
  void putBytes(const uint8_t* b, uint32_t n) {
    if (pos_ + n > size_) { ok_ = false; return; }
    std::memcpy(data_ + pos_, b, n);
    pos_ += n;
  }
  void getBytes(uint8_t* b, uint32_t n) {
    // Zeros are handed out on a short block so that the caller's fields stay defined; the position
    // does not move.
    if (pos_ + n > size_) { ok_ = false; std::memset(b, 0, n); return; }
    std::memcpy(b, data_ + pos_, n);
    pos_ += n;
  }
  uint8_t* data_;
  uint32_t size_;
  uint32_t pos_ = 0;
  bool ok_ = true;
};

// Allocates a block of count records of recordSize bytes, rounded up to the growth step of 10
// records, and lets fill write them. 0 on failure.
template <typename Fill>
HGLOBAL newBlock(uint32_t count, uint32_t recordSize, uint32_t step, Fill fill) {
  // With a step of 10, 11 records get room for 20; a step of 0 allocates exactly count records.
  uint32_t capacity = step ? ((count + step - 1) / step) * step : count;
  // An empty list still gets a real block, so its handle is nonzero and marks the section as
  // present.
  if (capacity == 0) capacity = step ? step : 1;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, capacity * recordSize);
  if (!block) return 0;
  {
    platform::LockedBlock<uint8_t> data(block);
    Cursor cursor(data.get(), capacity * recordSize);
    fill(cursor);
  }
  return block;
}

// Runs read over a locked block when it holds at least bytes; false otherwise.
template <typename Read>
bool readBlock(HGLOBAL block, uint32_t bytes, Read read) {
  // Only a lower bound can be tested, as blocks are rounded up to whole steps and GlobalSize may
  // report more than was asked for.
  if (!block || GlobalSize(block) < bytes) return false;
  platform::LockedBlock<uint8_t> data(block);
  if (!data) return false;
  Cursor cursor(data.get(), static_cast<uint32_t>(GlobalSize(block)));
  read(cursor);
  data.unlock();
  return cursor.ok();
}

// The cast through uint16_t prevents sign extension: a handle 0x8000 is stored as -32768 and must
// come back as 0x8000.
HGLOBAL handle(int16_t v) { return static_cast<HGLOBAL>(static_cast<uint16_t>(v)); }

}  // namespace

HGLOBAL writeCompiledReport(const ReportLayout& layout) {
  std::vector<HGLOBAL> made;
  bool failed = false;
  // Records every child block for the cleanup at the end. A failure does not stop the building; it
  // only sets the flag that prevents the root from being made.
  auto keep = [&](HGLOBAL h) {
    if (!h) failed = true;
    else made.push_back(h);
    return h;
  };
  HGLOBAL fonts = 0, page = 0, columns = 0, breaks = 0;
  if (layout.hasFonts)
    fonts = keep(newBlock(static_cast<uint32_t>(layout.fonts.size()), kFontSize, 10, [&](Cursor& c) {
      for (const FontDef& f : layout.fonts) {
        c.putText(f.face, 32);
        c.put16(f.points);
        c.put8(f.style);
      }
    }));
  if (layout.page)
    page = keep(newBlock(1, kPageSize, 0, [&](Cursor& c) {
      const PageDef& p = *layout.page;
      c.put16(p.unit);
      c.put16(p.orientation);
      for (float m : p.margins) c.putFloat(m);
      c.putText(p.header, 128);
      c.put16(p.headerFont);
      c.put8(p.headerAlign);
      c.putText(p.footer, 128);
      c.put16(p.footerFont);
      c.put8(p.footerAlign);
    }));
  if (layout.hasColumns) {
    // The records come first because the columns block stores their handle in its last field.
    HGLOBAL records = keep(newBlock(static_cast<uint32_t>(layout.columns.size()), kColumnSize, 10, [&](Cursor& c) {
      for (const ColumnDef& col : layout.columns) {
        c.put16(col.number);
        c.putText(col.title, 128);
        c.put16(col.font);
        c.put8(col.align);
        c.putFloat(col.width);
        c.put8(col.orderDirection);
        c.put16(col.orderIndex);
      }
    }));
    columns = keep(newBlock(1, kColumnsSize, 0, [&](Cursor& c) {
      c.put16(layout.titleFont);
      c.put8(layout.titleAlign);
      c.put16(static_cast<int16_t>(layout.columns.size()));
      c.put16(static_cast<int16_t>(records));
    }));
  }
  if (layout.hasComputes) {
    std::vector<HGLOBAL> computeBlocks;
    for (const BreakDef& b : layout.breaks) {
      // A break without computes keeps handle 0 and bypasses keep, which would take the 0 for a
      // failed allocation.
      HGLOBAL h = 0;
      if (!b.computes.empty())
        h = keep(newBlock(static_cast<uint32_t>(b.computes.size()), kComputeSize, 10, [&](Cursor& c) {
          for (const ComputeDef& op : b.computes) {
            c.put8(op.operation);
            c.put8(0);
            c.put16(op.column);
            c.putText(op.label, 64);
            c.put8(op.align);
          }
        }));
      // Pushed for empty breaks too, so that computeBlocks[i] belongs to breaks[i].
      computeBlocks.push_back(h);
    }
    breaks = keep(newBlock(static_cast<uint32_t>(layout.breaks.size()), kBreakSize, 10, [&](Cursor& c) {
      for (size_t i = 0; i < layout.breaks.size(); ++i) {
        c.put16(layout.breaks[i].column);
        c.put16(layout.breaks[i].font);
        c.put16(static_cast<int16_t>(layout.breaks[i].computes.size()));
        c.put16(static_cast<int16_t>(computeBlocks[i]));
      }
    }));
  }
  // The root is made only when every child exists, so a nonzero result is a complete tree.
  HGLOBAL root = failed ? 0 : newBlock(1, kRootSize, 0, [&](Cursor& c) {
    c.put16(static_cast<int16_t>(layout.fonts.size()));
    c.put16(static_cast<int16_t>(fonts));
    c.put16(static_cast<int16_t>(page));
    c.put16(static_cast<int16_t>(columns));
    c.put16(static_cast<int16_t>(layout.breaks.size()));
    c.put16(static_cast<int16_t>(breaks));
  });
  // Covers a failed child as well as a failed root; the root itself is never in the list.
  if (!root)
    for (HGLOBAL h : made) GlobalFree(h);
  return root;
}

bool readCompiledReport(HGLOBAL compiled, ReportLayout& layout) {
  layout = ReportLayout{};
  int16_t v[6] = {};
  // The words are: 0 font count, 1 fonts, 2 page, 3 columns, 4 break count, 5 breaks.
  if (!readBlock(compiled, kRootSize, [&](Cursor& c) { for (int16_t& x : v) x = c.get16(); })) return false;
  bool ok = true;
  if (v[1]) {
    layout.hasFonts = true;
    layout.fonts.resize(v[0] > 0 ? v[0] : 0);
    // Once ok is false the remaining blocks are not read; the layout may then be partly filled and
    // counts only if the result is true.
    ok = ok && readBlock(handle(v[1]), static_cast<uint32_t>(layout.fonts.size()) * kFontSize, [&](Cursor& c) {
      for (FontDef& f : layout.fonts) {
        c.getText(f.face, 32);
        f.points = c.get16();
        f.style = c.get8();
      }
    });
  }
  if (v[2]) {
    PageDef p;
    ok = ok && readBlock(handle(v[2]), kPageSize, [&](Cursor& c) {
      p.unit = c.get16();
      p.orientation = c.get16();
      for (float& m : p.margins) m = c.getFloat();
      c.getText(p.header, 128);
      p.headerFont = c.get16();
      p.headerAlign = c.get8();
      c.getText(p.footer, 128);
      p.footerFont = c.get16();
      p.footerAlign = c.get8();
    });
    layout.page = p;
  }
  if (v[3]) {
    int16_t count = 0, records = 0;
    ok = ok && readBlock(handle(v[3]), kColumnsSize, [&](Cursor& c) {
      layout.titleFont = c.get16();
      layout.titleAlign = c.get8();
      count = c.get16();
      records = c.get16();
    });
    // Without records the section stays marked as absent, though the title font and alignment have
    // been read.
    if (ok && count > 0 && records) {
      layout.hasColumns = true;
      layout.columns.resize(count);
      ok = readBlock(handle(records), static_cast<uint32_t>(count) * kColumnSize, [&](Cursor& c) {
        for (ColumnDef& col : layout.columns) {
          col.number = c.get16();
          c.getText(col.title, 128);
          col.font = c.get16();
          col.align = c.get8();
          col.width = c.getFloat();
          col.orderDirection = c.get8();
          col.orderIndex = c.get16();
        }
      });
    }
  }
  if (v[5]) {
    layout.hasComputes = true;
    layout.breaks.resize(v[4] > 0 ? v[4] : 0);
    // Holds the compute count and block handle of each break until the breaks block is unlocked
    // and the nested blocks can be read.
    std::vector<std::pair<int16_t, int16_t>> computes(layout.breaks.size());
    ok = ok && readBlock(handle(v[5]), static_cast<uint32_t>(layout.breaks.size()) * kBreakSize, [&](Cursor& c) {
      for (size_t i = 0; i < layout.breaks.size(); ++i) {
        layout.breaks[i].column = c.get16();
        layout.breaks[i].font = c.get16();
        computes[i].first = c.get16();
        computes[i].second = c.get16();
      }
    });
    for (size_t i = 0; ok && i < layout.breaks.size(); ++i) {
      if (computes[i].first <= 0 || !computes[i].second) continue;
      layout.breaks[i].computes.resize(computes[i].first);
      ok = readBlock(handle(computes[i].second), static_cast<uint32_t>(computes[i].first) * kComputeSize, [&](Cursor& c) {
        for (ComputeDef& op : layout.breaks[i].computes) {
          op.operation = c.get8();
          c.get8();
          op.column = c.get16();
          c.getText(op.label, 64);
          op.align = c.get8();
        }
      });
    }
  }
  return ok;
}

void freeCompiledReport(HGLOBAL compiled) {
  int16_t v[6] = {};
  // Without a readable root no handles are known, so nothing is freed.
  if (!readBlock(compiled, kRootSize, [&](Cursor& c) { for (int16_t& x : v) x = c.get16(); })) return;
  if (v[3]) {
    int16_t records = 0;
    readBlock(handle(v[3]), kColumnsSize, [&](Cursor& c) {
      // The records handle follows the title font (2), alignment (1) and column count (2), hence
      // offset 5. It must be fetched before the columns block is freed below.
      c.seek(5);
      records = c.get16();
    });
    if (records) GlobalFree(handle(records));
  }
  if (v[5]) {
    readBlock(handle(v[5]), static_cast<uint32_t>(v[4] > 0 ? v[4] : 0) * kBreakSize, [&](Cursor& c) {
      for (int i = 0; i < v[4]; ++i) {
        // The computes handle is the last word of an 8-byte break record: for i = 2 it lies at 2 *
        // 8 + 6 = 22.
        c.seek(static_cast<uint32_t>(i) * kBreakSize + 6);
        if (int16_t h = c.get16()) GlobalFree(handle(h));
      }
    });
  }
  // Words 0 and 4 are counts, not handles, and are left out.
  for (int i : {1, 2, 3, 5})
    if (v[i]) GlobalFree(handle(v[i]));
  GlobalFree(compiled);
}

}  // namespace report
