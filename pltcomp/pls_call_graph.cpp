// Reachability in the call graph, by a walk that visits each procedure once.
#include "pls_call_graph.h"

#include <vector>

namespace pltcomp {

bool CallGraph::reaches(const std::string& from, const std::string& to) const {
  std::set<std::string> seen;
  std::vector<std::string> waiting{from};
  while (!waiting.empty()) {
    std::string at = waiting.back();
    waiting.pop_back();
    auto found = calls_.find(at);
    if (found == calls_.end()) continue;
    for (const std::string& callee : found->second) {
      if (callee == to) return true;
      if (seen.insert(callee).second) waiting.push_back(callee);
    }
  }
  return false;
}

}  // namespace pltcomp
