// The report compiler: a report description to a CompiledReport.
#pragma once

#include "lang/compiled_report.h"

extern "C" {
// Compiles the NUL-terminated description in hDescription. Answers the CompiledReport (the caller
// frees every block of it), or 0 when a report or compilation is running (nothing shown) or the
// description has an error (its message has been shown).
PLT_API HGLOBAL RP_INTERPRETE(HGLOBAL hDescription);
}

namespace report {

// The busy flag shared by RP_INTERPRETE and RP_PRINTREPORT: one report or compilation at a time.
bool& ReportBusy();

// The compilation without the busy test: the layout, or nothing after an error (shown).
std::optional<ReportLayout> CompileLayout(HGLOBAL hDescription);
// REPORTCOMPILE: the compilation as a CompiledReport tree; 0 after an error or for a null handle.
HGLOBAL ReportCompile(HGLOBAL hDescription);

}  // namespace report
