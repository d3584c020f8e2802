// The report engine's one job: the description and the result rows read at its start, the
// pages they make, and how one page is drawn.
#pragma once

#include <string>
#include <vector>

#include "pltutil.h"

namespace pltutil {

struct Column {
  std::string title;
  int width = 10;  // characters
  bool right = false;
};

// A report description file (see pltutil.h); missing lines take their defaults, and a
// description without COLUMN lines gets one column per cell of the widest row.
struct Description {
  std::string title;
  std::vector<Column> columns;
  int rowsPerPage = 46;
  std::string totalLabel, totalStatement;
};

struct Job {
  bool open = false;
  HWND menu = 0;
  Description description;
  std::vector<std::vector<std::string>> rows;
  std::string title;  // the heading with its prompt values
  std::string total;  // the closing line, empty without one
  int pages = 0;
  int current = 0;  // counted from 1
};

// Reads both files; false when the result file cannot be read (a missing description is the
// default one).
bool readJob(const char* descriptionFile, const char* resultFile, Job* job);
// The same from the files' texts (an empty description is the default one).
void takeTexts(const std::string& description, const std::string& result, Job* job);
// Asks the menu window for the prompt values of the heading and the closing line's query.
void askForData(Job* job);
// Draws page `page` (from 1) into dc with its top left at the DC's origin, `factor` device
// units per page unit (a page is 816 x 1056 units, 1/96 inch each), with the footer of
// pageFooter.
void drawPage(HDC dc, const Job& job, int page, double factor, const char* caption);
// The footer of page `page` of `pages`: "Page n of m", after the caption's text when a caption is
// given. A printed page's caption is the report's label followed by "Page" and the page number
// without a blank ("Customer lines Page1"): that number gives way to the footer's own.
std::string pageFooter(const char* caption, int page, int pages);

constexpr int kPageWidth = 816, kPageHeight = 1056;

}  // namespace pltutil
