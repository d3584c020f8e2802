// The state of a running report shared by the run (printer set-up, strips, pages) and the page
// drawing, in printer device pixels.
#pragma once

#include <string>
#include <vector>

#include "plreport.h"
#include "run/report_model.h"

namespace report {

struct RunFont {
  HFONT font = 0;
  int16_t lineHeight = 0;
  int16_t descent = 0;
};

// Where the drawing of rows stands: saved at the start of each page, restored at each band.
struct RowState {
  size_t row = 0;
  int16_t breakColumn = -1;  // break list column whose computes the next totals row feeds
  int16_t breakCompute = -1; // the compute at which the block resumes
  bool blockOpen = false;
};

struct ColumnWork {
  int16_t left = 0, right = 0;
  uint8_t align = 0;
  bool hasValue = false;
};

struct ReportRun {
  ReportModel model;
  ReportRows rows;
  HDC dc = 0;
  bool aborted = false;
  HWND progress = 0;
  bool patternRects = false;
  int left = 0, right = 0, top = 0, bodyBottom = 0, plainLineHeight = 0;
  std::vector<RunFont> fonts;
  std::vector<int> columnWidth, columnInset;  // by column index (1..count)
  int maxInset = 0;
  int stripFirst = 1, stripLast = 0;
  int page = 0;
  RowState state, saved;
  std::vector<uint8_t> levelPrinted;  // per level: its group value has been printed
  std::vector<ColumnWork> work;
  // Page drawing.
  int y = 0, tableTop = 0, rulesTop = 0;
  bool firstRow = true;
  size_t lastDataRow = SIZE_MAX;
  HFONT selected = 0;
};

ReportRun& currentRun();

// Draws one page; 1 when the page is full, 2 at the end of the data.
int REPORTDRAWPAGE();
// The text with &D, &T, &P and &1..&9 replaced.
std::string REPORTEXPANDTEXT(const std::string& text);

}  // namespace report
