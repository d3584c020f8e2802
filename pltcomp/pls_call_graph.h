// Which procedures of a library can call which: the compiler saves a procedure's variables around
// a call only when the called procedure can reach the caller again.
#pragma once

#include <map>
#include <set>
#include <string>

namespace pltcomp {

class CallGraph {
 public:
  // `from`'s body names `to` (names in lower case).
  void addCall(const std::string& from, const std::string& to) { calls_[from].insert(to); }
  // Whether running `from` can lead, through any chain of calls, to a call of `to`.
  bool reaches(const std::string& from, const std::string& to) const;

 private:
  std::map<std::string, std::set<std::string>> calls_;
};

}  // namespace pltcomp
