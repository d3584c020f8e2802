// The run-time report model, the row index with its totals rows, number settings and formatting.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lang/compiled_report.h"

namespace report {

struct ReportColumn {
  char title[128] = {};
  int16_t number = 0;       // 1-based number in the description
  int16_t font = 0;         // 0-based
  float width = 0;          // in average characters of the column's font
  int16_t level = 0;        // ordering index, 0 for none
  int16_t computeCount = 0;
  uint8_t align = 0;        // 0 left, 1 right, other centred
  int16_t firstCompute = -1;
  int16_t next = -1;        // next column of the break list
};

struct ReportCompute {
  char label[64] = {};
  int16_t column = 0;  // 1-based data column, 0 for none
  int16_t font = 0;    // 0-based, the break's font
  uint8_t operation = 0;
  uint8_t align = 0;
};

struct ReportContext {
  int16_t maxPages = 0;
  int16_t orientation = 0;
  int16_t margins[4] = {};  // twips
  int16_t frameStyle = 2;
  std::string header, footer;  // empty: none
  int16_t headerFont = 0, footerFont = 0, titleFont = 0;
  uint8_t headerAlign = 0, footerAlign = 0, titleAlign = 0;
  int16_t columnCount = 0;
  int16_t fontCount = 1;
};

// The columns (entry 0 is the placeholder that carries the report totals), computes, fonts and
// the break list of one report.
struct ReportModel {
  ReportContext context;
  std::vector<ReportColumn> columns;
  std::vector<ReportCompute> computes;
  std::vector<LOGFONT> fonts;
  int16_t head = -1;      // first column of the break list
  int16_t maxLevel = -1;  // highest level in the break list

  // REPORTMODELINIT: clears the model and adds the placeholder column 0.
  void init();
  // REPORTADDCOLUMN: appends a column, placing it in the break list when it has a level; answers
  // its index.
  int16_t addColumn(const ReportColumn& column);
  // REPORTADDCOMPUTE: appends a compute to column index; answers the compute index.
  int16_t addCompute(int16_t column, const ReportCompute& compute);
};

enum ColumnKind : int16_t { kKindText = 0, kKindDecimal = 1, kKindInteger = 2 };

struct ReportSettings {
  int16_t decimals = 2;
  char decimalChar = '.';
  char thousandsChar = ',';
  int16_t dateOrder = 0;
  char dateSeparator = '/';
  int16_t timeStyle = 0;
  char timeSeparator = ':';
  char morning[5] = "AM";
  char afternoon[5] = "PM";
};

// The settings of the current report (REPORTREADSETTINGS reads them from WIN.INI).
ReportSettings& reportSettings();
void REPORTREADSETTINGS();

// A total as text with the settings' decimals and characters.
std::string REPORTFORMATNUMBER(double value, ColumnKind kind);
// The cell's value; false (value 0) when it is not a number.
bool REPORTPARSENUMBER(const char* cell, double* value);

// The rows of a report in print order: data rows, the totals rows inserted after each closed group
// (text beginning with the byte 3), and as the last entry the end of the data (an empty text).
class ReportRows {
 public:
  // ROWSBUILD: indexes the data text's rows and makes the totals rows of the model's breaks.
  void build(const ReportModel& model, const char* data, uint32_t length);
  size_t size() const { return index_.size(); }
  // The text of row n (ROWAT); rows end with CR or NUL.
  const char* rowAt(size_t n) const;
  // The totals rows made, for tests.
  const std::string& totals() const { return totals_; }

 private:
  struct RowRef {
    bool totals;
    uint32_t offset;
  };
  struct Accumulator {
    double value = 0;
    uint32_t count = 0;
    int16_t column = 0;
    uint8_t operation = 0;
    int16_t next = -1;
  };
  struct Level {
    int16_t column = 0;
    int16_t count = 0;
    int16_t first = 0;
  };
  void setUpTotals(const ReportModel& model);
  void add(const char* row);
  void emit(int level);

  std::string data_;
  std::string totals_;
  std::vector<RowRef> index_;
  bool withTotals_ = false;
  int16_t columnCount_ = 0;
  std::vector<Level> levels_;
  std::vector<Accumulator> accumulators_;
  std::vector<ColumnKind> kinds_;
  std::vector<int16_t> chains_;
};

}  // namespace report
