// The chart server's one chart: what the calls gave it, and the drawing of it into a bitmap.
#pragma once

#include <string>
#include <vector>

#include "gswdll.h"
#include "win16.h"

namespace gswdll {

struct Chart {
  std::vector<std::string> labels;   // one per row
  std::vector<std::string> legends;  // one per column (one per row for a pie)
  std::vector<double> values;        // rows x columns, row after row
  int rows = 0;
  int columns = 0;
  int kind = 0;
  int style = 0;
  // The picture's size in pixels: the object's that shows it, when the caller gave it.
  int width = kChartWidth;
  int height = kChartHeight;
};

// A new device bitmap of the chart's size with the chart drawn on white; 0 when it cannot be made.
HBITMAP drawChart(const Chart& chart);

}  // namespace gswdll
