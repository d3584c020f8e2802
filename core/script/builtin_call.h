// One call of a built-in function as its worker sees it: the run it belongs to, its arguments
// in the script's order (popped by the dispatcher by the letters of the function's row in
// builtins.h) and the result slot of the function's result type.
//
// The workers are grouped by family, one file each (builtins_<family>.cpp); every family has one
// run function with a `case kBiName:` per built-in it serves. The dispatcher asks the families in
// the order of kBuiltinFamilies (builtin_dispatch.cpp); a new family adds its run function here
// and there.
#pragma once

#include "script/builtin_dispatch.h"
#include "script/builtins.h"

namespace plt::script {

constexpr size_t kMaxBuiltinArguments = 6;

// An argument as popped: 'S' fills text, 'N' number (and real), 'D' real (and number truncated),
// 'A' the value's own kind with all three filled, 'R' the record variable's offset and size
// (offset -1 when the record-reference stack was empty).
struct BuiltinArgument {
  uint8_t type = 0;
  int32_t number = 0;
  double real = 0.0;
  char text[kTextSlot] = {};
  int32_t recordOffset = -1;
  WORD recordSize = 0;
};

// The result pushed: `number` for 'N', `real` for 'D', `text` for 'C'. It starts as 0, 0.0 and the
// empty text, the answer of a built-in that finds nothing to act on.
struct BuiltinResult {
  int32_t number = 0;
  double real = 0.0;
  char text[kTextSlot] = {};
};

struct BuiltinCall {
  WORD code;
  BuiltinContext& context;
  const BuiltinArgument* arguments;
  BuiltinResult& result;

  const BuiltinArgument& operator[](size_t index) const { return arguments[index]; }
  int16_t shortArgument(size_t index) const { return static_cast<int16_t>(arguments[index].number); }
};

// A family's run function: does the built-in and gives true, or gives false for a code it does
// not serve.
using BuiltinWorker = bool (*)(BuiltinCall& call);

bool runStringBuiltin(BuiltinCall& call);       // builtins_string.cpp
bool runNumberBuiltin(BuiltinCall& call);       // builtins_number.cpp
bool runSharedValueBuiltin(BuiltinCall& call);  // builtins_shared_values.cpp
bool runSystemBuiltin(BuiltinCall& call);       // builtins_system.cpp
bool runPrintBuiltin(BuiltinCall& call);        // builtins_print.cpp
bool runMemoryBuiltin(BuiltinCall& call);       // builtins_memory.cpp
bool runWindowBuiltin(BuiltinCall& call);       // builtins_window.cpp
bool runObjectCopyBuiltin(BuiltinCall& call);   // builtins_object_copy.cpp
bool runDbaseBuiltin(BuiltinCall& call);        // builtins_dbase.cpp
bool runDdeBuiltin(BuiltinCall& call);          // builtins_dde.cpp
bool runFieldCheckingBuiltin(BuiltinCall& call);  // forms/field_checking_builtins.cpp
bool runObjectTextBuiltin(BuiltinCall& call);     // forms/object_text_builtins.cpp
bool runObjectPositionBuiltin(BuiltinCall& call);  // forms/object_position_builtins.cpp
bool runObjectStateBuiltin(BuiltinCall& call);     // forms/object_state_builtins.cpp
bool runObjectGeometryBuiltin(BuiltinCall& call);  // forms/object_geometry.cpp
bool runSqlBuiltin(BuiltinCall& call);             // data/builtins_sql.cpp
bool runPanelBuiltin(BuiltinCall& call);           // forms/panel_builtins.cpp
bool runTableTransferBuiltin(BuiltinCall& call);   // forms/table_transfer.cpp
bool runDropBuiltin(BuiltinCall& call);            // forms/object_drop.cpp
bool runFormApiBuiltin(BuiltinCall& call);         // forms/script_api_forms.cpp
bool runObjectPropertyBuiltin(BuiltinCall& call);  // forms/object_properties_api.cpp
bool runRuntimeMenuBuiltin(BuiltinCall& call);     // forms/runtime_menus.cpp
bool runDosBuiltin(BuiltinCall& call);             // builtins_dos.cpp
bool runTimerBuiltin(BuiltinCall& call);           // forms/script_timers.cpp
bool runScriptFileBuiltin(BuiltinCall& call);      // forms/script_files.cpp
bool runPrintFileBuiltin(BuiltinCall& call);       // forms/print_file.cpp
bool runFormPrintBuiltin(BuiltinCall& call);       // forms/form_print.cpp
bool runChartBuiltin(BuiltinCall& call);           // forms/charts.cpp
bool runGeneratorBuiltin(BuiltinCall& call);       // designer/generator_builtins.cpp
bool runStoredReportBuiltin(BuiltinCall& call);    // forms/stored_report_run.cpp

}  // namespace plt::script
