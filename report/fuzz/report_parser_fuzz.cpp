// Fuzz target: report descriptions through the lexer, parser and compiler, the compiled blocks
// written and read back, and, after the first NUL of the input, a data text through the row index
// and totals under the compiled layout's ordering and computes.
#include <cstdint>
#include <cstring>
#include <string>

#include "kernel/locked_block.h"
#include "lang/compiler.h"
#include "run/report_model.h"

using namespace report;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* bytes = reinterpret_cast<const char*>(data);
  size_t split = size ? strnlen(bytes, size) : 0;
  HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, split + 1);
  if (!text) return 0;
  if (split) std::memcpy(platform::LockedBlock<>(text).get(), bytes, split);
  HGLOBAL compiled = RP_INTERPRETE(text);
  GlobalFree(text);
  if (!compiled) return 0;
  ReportLayout layout;
  bool read = readCompiledReport(compiled, layout);
  freeCompiledReport(compiled);
  if (!read) __builtin_trap();
  ReportModel model;
  model.init();
  model.context.columnCount = static_cast<int16_t>(layout.columns.size());
  for (const ColumnDef& c : layout.columns) {
    ReportColumn column;
    column.number = c.number;
    column.level = c.orderIndex;
    model.addColumn(column);
  }
  for (const BreakDef& b : layout.breaks) {
    for (const ComputeDef& c : b.computes) {
      ReportCompute compute;
      compute.operation = c.operation;
      compute.column = c.column;
      model.addCompute(b.column >= 1 && b.column <= model.context.columnCount ? b.column : 0, compute);
    }
  }
  std::string rows = split < size ? std::string(bytes + split + 1, size - split - 1) : "";
  ReportRows built;
  built.build(model, rows.c_str(), static_cast<uint32_t>(rows.size()));
  for (size_t i = 0; i < built.size(); ++i) (void)built.rowAt(i)[0];
  return 0;
}
