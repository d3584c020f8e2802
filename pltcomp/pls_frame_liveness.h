// Which of a procedure's variables a call that can lead back into it must save and restore.
//
// The compiler marks such a call with "@save N" before its return index and "@restore N" after
// its jump. A variable needs saving there only when its value may still be read after the call
// returns: by the procedure's later instructions, by a later call's saves, or (for a variable
// whose value a procedure keeps between calls) by the next run of the procedure. The answer comes
// from a backward liveness analysis of the procedure's assembly text.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace pltcomp {

struct FrameCode {
  const std::string* code;                  // the procedure's assembly text, markers included
  std::vector<std::string> frame;           // the symbols of its variables, in frame order
  const std::set<std::string>* procedures;  // every procedure's label: a jump there is a call
  std::string entry;                        // the procedure's own label
  size_t markers;                           // markers are numbered 0 to markers - 1
};

// saved[k][j]: marker k saves and restores frame variable j. Variables whose address is taken
// (by-reference arguments, records, array elements) are saved at every marker; when the text holds
// anything the analysis does not know, every variable is.
std::vector<std::vector<bool>> savedAroundCalls(const FrameCode& procedure);

}  // namespace pltcomp
