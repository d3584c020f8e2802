// The one body of every exported entry that only passes its arguments on to a worker or to one
// core function: it selects the caller's task, calls the target and gives its result in the
// entry's own C type. Each such entry is then one row:
//
//   PLT_API int16_t _PLOPENDBFILE(LPCSTR name) { return passOn<int16_t>(DBOPENSLOT, given(name).c_str()); }
//
// naming the exported name, its C signature, the target and how the arguments go to it (order,
// conversions, constants the target takes beside them). Entries with work of their own (buffers
// filled, results made up, several calls) are written out.
#pragma once

#include <utility>

#include "model/task_state.h"

namespace plt {

// `Result` is the entry's C result type; outside a task the entry answers `failure` (0, or a null
// handle, unless it says otherwise).
template <typename Result, int failure = 0, typename Target, typename... Arguments>
Result passOn(Target&& target, Arguments&&... arguments) {
  TaskScope scope;
  if (!scope) {
    if constexpr (failure == 0) return Result{};
    else return static_cast<Result>(failure);
  }
  return static_cast<Result>(std::forward<Target>(target)(std::forward<Arguments>(arguments)...));
}

}  // namespace plt
