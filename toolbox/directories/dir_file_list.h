// The library's own helpers beside the exports of pltdll/dir_file_list.h.
#pragma once

#include "pltdll/dir_file_list.h"

namespace pltdll {
// The left pane's width for a client width and a split percentage.
int splitPaneWidth(int clientWidth, int percent);
}  // namespace pltdll
