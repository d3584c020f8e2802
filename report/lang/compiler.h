// The report compiler: a report description to a CompiledReport.
#pragma once

#include "lang/compiled_report.h"
#include "plreport.h"

namespace report {

// The busy flag shared by RP_INTERPRETE and RP_PRINTREPORT: one report or compilation at a time.
bool& reportBusy();

// The compilation without the busy test: the layout, or nothing after an error (shown).
std::optional<ReportLayout> compileLayout(HGLOBAL hDescription);
// The compilation as a CompiledReport tree; 0 after an error or for a null handle.
HGLOBAL REPORTCOMPILE(HGLOBAL hDescription);

}  // namespace report
