// Sorting the rows of a block by up to three key columns, or its columns by key rows: the item
// numbers are sorted, then the permutation is applied by swapping whole rows or columns through
// one spare place beyond the sheet's limit.
#include <cstdio>
#include <cstring>
#include <vector>

#include "attributes.h"
#include "block_move.h"
#include "cell_data.h"
#include "cell_types.h"
#include "kernel.h"
#include "pltdll/numbers.h"
#include "pltdll/sheet_exports.h"
#include "pltdll/sort.h"

namespace sheet {

namespace {

struct SortContext {
  const SortSpec* spec;
  Sheet* sheet;
};

// The text a number stands as when it is compared with a text.
std::string compareText(Sheet& sheet, const StoredValue& value, int col, int row) {
  char text[kScratchSize];
  if (value.kind == kText) return value.text();
  if (value.kind == kInteger) return LONGTOSTRING(value.integer(), text);
  int decimals =
      typeCode(CELLTYPEOF(sheet, col, row)) == kTypeFloat ? typeI16(CELLTYPEOF(sheet, col, row), kFloatDecimals) : 0;
  std::snprintf(text, sizeof text, "%.*f", std::max(0, std::min(decimals, 30)), value.number());
  return text;
}

int compareKey(Sheet& sheet, bool byColumns, int key, int order, int a, int b) {
  int ca = byColumns ? a : key, ra = byColumns ? key : a, cb = byColumns ? b : key, rb = byColumns ? key : b;
  const StoredValue& va = governingValue(sheet, ca, ra);
  const StoredValue& vb = governingValue(sheet, cb, rb);
  int result;
  if (va.empty() || vb.empty()) {
    result = va.empty() == vb.empty() ? 0 : va.empty() ? 1 : -1;
  } else if (va.kind != kText && vb.kind != kText) {
    double x = va.kind == kNumber ? va.number() : va.integer(), y = vb.kind == kNumber ? vb.number() : vb.integer();
    result = (x > y) - (x < y);
  } else {
    std::string x = compareText(sheet, va, ca, ra), y = compareText(sheet, vb, cb, rb);
    int c = lstrcmp(x.c_str(), y.c_str());
    result = (c > 0) - (c < 0);
  }
  return order == 2 ? -result : result;
}

}  // namespace

}  // namespace sheet

using namespace sheet;

PLT_API SHORT SS_SORTCOMPARE(LPCVOID a, LPCVOID b, LPVOID context) {
  const SortContext& sort = *static_cast<const SortContext*>(context);
  int ia = *static_cast<const int16_t*>(a), ib = *static_cast<const int16_t*>(b);
  const SortSpec& spec = *sort.spec;
  bool byColumns = spec.byColumns != 0;
  int result = compareKey(*sort.sheet, byColumns, spec.key1, spec.order1, ia, ib);
  if (result == 0 && spec.order2 != 0 && spec.key2 != -1)
    result = compareKey(*sort.sheet, byColumns, spec.key2, spec.order2, ia, ib);
  if (result == 0 && spec.order3 != 0 && spec.key3 != -1)
    result = compareKey(*sort.sheet, byColumns, spec.key3, spec.order3, ia, ib);
  return static_cast<SHORT>(result);
}

PLT_API BOOL SSSORT(HWND h, SHORT col1, SHORT row1, SHORT col2, SHORT row2, const SortSpec* spec) {
  Sheet* s = sheetOf(h);
  if (s == nullptr) return FALSE;
  int c1 = col1, r1 = row1, c2 = col2, r2 = row2;
  normalizeRange(*s, &c1, &r1, &c2, &r2);
  if (spec == nullptr) return TRUE;
  if (r2 < r1 || c2 < c1 || spec->order1 == 0) return FALSE;
  bool byColumns = spec->byColumns != 0;
  int first = byColumns ? (c1 == -1 ? s->headerCols : c1) : (r1 == -1 ? s->headerRows : r1);
  int last = byColumns ? (c1 == -1 ? s->dataCols - 1 : c2) : (r1 == -1 ? s->dataRows - 1 : r2);
  if (last < first) return TRUE;
  int n = last - first + 1;
  std::vector<int16_t> slots(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) slots[i] = static_cast<int16_t>(first + i);
  SortContext context{spec, s};
  QUICKSORTHUGE(slots.data(), static_cast<DWORD>(n), 2, &context, SS_SORTCOMPARE);
  int16_t redraw = s->redraw;
  s->redraw = 0;
  int16_t& limit = byColumns ? s->maxCols : s->maxRows;
  int16_t savedLimit = limit;
  int spare = (byColumns ? s->colLimit() : s->rowLimit());
  if (limit >= 0) ++limit;
  else spare = kNoLimit - 1;  // no limit: the last index is the spare place
  // Exchanges the items at two internal positions over the block's extent.
  auto exchange = [&](int x, int y) {
    if (x == y) return;
    int ex = byColumns ? x - s->headerCols + 1 : x - s->headerRows + 1;
    int ey = byColumns ? y - s->headerCols + 1 : y - s->headerRows + 1;
    if (byColumns) blockMove(*s, ex, row1, ex, row2, ey, row1 == -1 ? -1 : row1, kBlockSwap);
    else blockMove(*s, col1, ex, col2, ex, col1 == -1 ? -1 : col1, ey, kBlockSwap);
  };
  // Each cycle of the permutation: the first position's item waits in the spare place, every
  // other item moves once into the place just freed, the waiting item comes last.
  std::vector<bool> done(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) {
    if (done[k] || slots[k] == first + k) continue;
    exchange(first + k, spare);
    for (int i = k;;) {
      int source = slots[i];
      done[i] = true;
      if (source == first + k) {
        exchange(spare, first + i);
        break;
      }
      exchange(source, first + i);
      i = source - first;
    }
  }
  limit = savedLimit;
  setBoolOption(*s, 8, redraw);
  return TRUE;
}
