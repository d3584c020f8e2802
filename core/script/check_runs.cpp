// Runs of checking procedures and their recursion guard (see check_runs.h).
#include "script/check_runs.h"

#include <string>
#include <vector>

#include "kernel/locked_block.h"
#include "model/le_bytes.h"
#include "model/task_state.h"
#include "script/interpreter.h"
#include "script/plx_format.h"
#include "win16.h"

namespace plt::script {
namespace {

constexpr int kNameWidth = 34;

// One list of entered procedure names per check run, innermost last.
struct CheckRuns {
  std::vector<std::vector<std::string>> runs;
};

CheckRuns& checkRuns() { return task().fieldChecks.get<CheckRuns>(); }

// Check runs in progress in all tasks, so that a jump outside any check costs one test.
int gRunsInProgress = 0;

bool entered(const std::vector<std::string>& names, const char* name) {
  for (const std::string& n : names) {
    if (lstrcmpi(n.c_str(), name) == 0) return true;
  }
  return false;
}

// Keeps the run's list for the lifetime of the scope.
class CheckRunScope {
 public:
  explicit CheckRunScope(LPCSTR procedure) {
    char name[kNameWidth];
    lstrcpyn(name, procedure, sizeof name);
    checkRuns().runs.push_back({name});
    ++gRunsInProgress;
  }
  ~CheckRunScope() {
    checkRuns().runs.pop_back();
    --gRunsInProgress;
  }
  CheckRunScope(const CheckRunScope&) = delete;
  CheckRunScope& operator=(const CheckRunScope&) = delete;
};

}  // namespace

bool checkingActive() { return gRunsInProgress != 0 && !checkRuns().runs.empty(); }

bool checkJumpStops(DWORD target, HGLOBAL procedures) {
  CheckRuns& state = checkRuns();
  if (state.runs.empty() || procedures == 0) return false;
  platform::LockedBlock<const uint8_t> locked(procedures);
  const uint8_t* table = locked.get();
  if (table == nullptr) return false;
  DWORD size = GlobalSize(procedures);
  bool stop = false;
  for (DWORD at = 0; at + plx::kProcedureSize <= size; at += plx::kProcedureSize) {
    if (getU16(table, at + plx::kProcedureStart) != target) continue;
    char name[plx::kProcedureNameWidth];
    lstrcpyn(name, reinterpret_cast<const char*>(table + at), sizeof name);
    std::vector<std::string>& names = state.runs.back();
    stop = entered(names, name);
    if (!stop) names.emplace_back(name);
    break;
  }
  return stop;
}

void checkReturned() {
  CheckRuns& state = checkRuns();
  if (!state.runs.empty() && !state.runs.back().empty()) state.runs.back().pop_back();
}

}  // namespace plt::script

using namespace plt;
using namespace plt::script;

WORD RUNCHECKPROC(HWND formWindow, int16_t index, LPCSTR procedure) {
  if (procedure == nullptr || procedure[0] == '\0') return 0;
  // Checks are neither traced nor queued by the debugger.
  WORD debugMode = task().run.debugMode;
  task().run.debugMode = 0;
  WORD result;
  {
    CheckRunScope run(procedure);
    result = RUNSCRIPT(formWindow, index, static_cast<WORD>(-1), "", "", procedure, 0, nullptr, 0, nullptr, nullptr);
  }
  task().run.debugMode = debugMode;
  return result;
}
