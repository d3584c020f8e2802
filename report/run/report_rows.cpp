// The report model, the row index with its totals, and the report's number settings.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "print/print_api.h"
#include "run/report_model.h"

namespace report {

// Keeps the report's columns and computes, reads and writes numbers by the user's settings, and
// turns the report text into an index of rows with totals rows in between. init puts a blank
// column at index 0, so that real columns count from 1. addColumn and addCompute then chain the
// columns that have breaks by falling level. ReportRows::build walks the data once with that
// chain: when a group value changes, emit writes the finished totals, and add then counts the new
// row. The settings are shared and must be read before build, because emit formats with them.
void ReportModel::init() {
  columns.clear();
  computes.clear();
  fonts.clear();
  head = -1;
  maxLevel = -1;
  addColumn(ReportColumn{});
}

// The model sets the links and compute counts itself, whatever the caller passed in. Columns of
// level 0 stay out of the break list until addCompute gives them a compute.
int16_t ReportModel::addColumn(const ReportColumn& column) {
  ReportColumn added = column;
  added.firstCompute = -1;
  added.next = -1;
  added.computeCount = 0;
  int16_t index = static_cast<int16_t>(columns.size());
  // This must come before link is taken below, since growing the vector may move its elements.
  columns.push_back(added);
  // Columns added with levels 1, 3 and 2 end up in the list as 3, 2, 1. Those of equal level keep
  // the order in which they were added.
  if (added.level != 0) {
    maxLevel = std::max(maxLevel, added.level);
    // After every column whose level is greater than or equal to this one.
    int16_t* link = &head;
    while (*link != -1 && columns[*link].level >= added.level) link = &columns[*link].next;
    columns[index].next = *link;
    *link = index;
  }
  return index;
}

// A column stores only its first compute and a count, so all computes of one column must be added
// one after another.
int16_t ReportModel::addCompute(int16_t column, const ReportCompute& compute) {
  ReportCompute added = compute;
  // Makes sure the label ends with a NUL even if the caller filled the whole array.
  added.label[63] = 0;
  int16_t index = static_cast<int16_t>(computes.size());
  computes.push_back(added);
  ReportColumn& c = columns[column];
  if (c.computeCount++ == 0) {
    c.firstCompute = index;
    maxLevel = std::max(maxLevel, c.level);
    // A level 0 column joins at the tail, so its totals come after all groups. Raising maxLevel
    // from -1 to 0 is also what makes build set up totals at all.
    if (c.level == 0) {
      int16_t* link = &head;
      while (*link != -1) link = &columns[*link].next;
      *link = column;
    }
  }
  return index;
}

namespace {
// Shared by the whole report code. The thousands and decimal characters outlast a call of
// REPORTREADSETTINGS, as an empty profile value keeps the previous one.
ReportSettings settings;

// The first character of the key's value: fallback when the key is missing, previous when its
// value is empty. (A sentinel default tells a missing key apart, since defaults lose their blanks.)
char firstOr(const char* section, const char* key, char fallback, char previous) {
  char buffer[16] = {};
  GetProfileString(section, key, "\x01", buffer, sizeof(buffer));
  if (buffer[0] == '\x01' && buffer[1] == 0) return fallback;
  return buffer[0] ? buffer[0] : previous;
}
}  // namespace

ReportSettings& reportSettings() { return settings; }

// Date, time and digit count come from the "intl" section, the two number characters from
// "PlReport". printerSetUp calls this before the rows are built.
void REPORTREADSETTINGS() {
  settings.dateOrder = static_cast<int16_t>(GetProfileInt("intl", "iDate", 0));
  settings.timeStyle = static_cast<int16_t>(GetProfileInt("intl", "iTime", 0));
  settings.dateSeparator = firstOr("intl", "sDate", '/', '/');
  settings.timeSeparator = firstOr("intl", "sTime", ':', ':');
  GetProfileString("intl", "s1159", "AM", settings.morning, sizeof(settings.morning));
  GetProfileString("intl", "s2359", "PM", settings.afternoon, sizeof(settings.afternoon));
  settings.thousandsChar = firstOr("PlReport", "sThousand", ' ', settings.thousandsChar);
  settings.decimalChar = firstOr("PlReport", "sDecimal", '.', settings.decimalChar);
  settings.decimals = static_cast<int16_t>(GetProfileInt("intl", "iDigits", 2));
}

// Works on the absolute value and adds the sign last, so that grouping counts digits only. With 2
// decimals, ',' and '.', the value 1234567.891 becomes 1,234,567.89.
std::string REPORTFORMATNUMBER(double value, ColumnKind kind) {
  int decimals = std::clamp<int>(settings.decimals, 0, 100);
  std::vector<char> digits(400);
  std::snprintf(digits.data(), digits.size(), "%.*f", decimals, std::fabs(value));
  std::string text = digits.data();
  size_t point = text.find('.');
  std::string whole = text.substr(0, point);
  std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
  // Above 14 decimals the zeros at the end are dropped.
  if (decimals > 14)
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  std::string grouped;
  for (size_t i = 0; i < whole.size(); ++i) {
    // A separator goes where a multiple of three digits remains: in 1234567 before index 1 (6
    // left) and index 4 (3 left). A zero thousandsChar turns grouping off.
    if (i > 0 && (whole.size() - i) % 3 == 0 && settings.thousandsChar) grouped += settings.thousandsChar;
    grouped += whole[i];
  }
  std::string out = (value < 0 ? "-" : "") + grouped;
  if (kind == kKindInteger) return out;
  return out + settings.decimalChar + fraction;
}

// The point is the decimal sign whatever the settings say; commas and blanks are skipped, so
// "1,234.5" gives 1234.5. A sign may stand only at the front. An empty cell gives 0 and true,
// while "12a" gives false and leaves 0 in value.
bool REPORTPARSENUMBER(const char* cell, double* value) {
  *value = 0;
  std::string copy;
  const char* p = cell;
  if (*p == '+' || *p == '-') copy += *p++;
  for (; *p; ++p) {
    if (*p >= '0' && *p <= '9') copy += *p;
    else if (*p == '.') copy += '.';
    else if (*p == ',' || *p == ' ') continue;
    else return false;
  }
  char* end = nullptr;
  errno = 0;
  double v = std::strtod(copy.c_str(), &end);
  // A number too large for a double is refused, and value keeps the 0 set at the start.
  if (errno == ERANGE || !std::isfinite(v)) return false;
  *value = v;
  return true;
}

namespace {

// Accepts the same characters as REPORTPARSENUMBER: "-1,200" is an integer, "3.50" a decimal and
// "n/a" text. An empty cell counts as an integer.
ColumnKind kindOf(const char* cell) {
  const char* p = cell;
  if (*p == '+' || *p == '-') ++p;
  ColumnKind kind = kKindInteger;
  for (; *p; ++p) {
    if ((*p >= '0' && *p <= '9') || *p == ',' || *p == ' ') continue;
    if (*p == '.') kind = kKindDecimal;
    else return kKindText;
  }
  return kind;
}

// Relies on the value operations lying next to each other from kOpSum to kOpCount.
bool isValueOperation(uint8_t op) { return op >= kOpSum && op <= kOpCount; }

// The text after the row's end (past CR and a following LF), or at the NUL.
uint32_t rowEnd(const std::string& text, uint32_t pos) {
  while (pos < text.size() && text[pos] != '\r') ++pos;
  // Only a CR ends a row. Without one the row runs to the end of the text, and the returned
  // position is its size.
  if (pos < text.size()) {
    ++pos;
    if (pos < text.size() && text[pos] == '\n') ++pos;
  }
  return pos;
}

// One less than the 512-byte cell buffers used to read the row back.
constexpr size_t kTotalsRowMax = 511;

}  // namespace

// Needs the finished model and data_ already filled, as the column kinds come from the data. It
// walks the break list twice, first counting the value computes of each level and then handing out
// accumulators in the same order.
void ReportRows::setUpTotals(const ReportModel& model) {
  columnCount_ = model.context.columnCount;
  levels_.assign(model.maxLevel + 1, Level{});
  for (int16_t c = model.head; c != -1; c = model.columns[c].next) {
    const ReportColumn& column = model.columns[c];
    Level& level = levels_[column.level];
    level.column = column.number;
    for (int i = 0; i < column.computeCount; ++i) {
      size_t k = static_cast<size_t>(column.firstCompute + i);
      if (k < model.computes.size() && isValueOperation(model.computes[k].operation)) ++level.count;
    }
  }
  // Each level owns one run of accumulators, the highest level first. Counts of 1, 2 and 3 for
  // levels 2, 1 and 0 give the starts 0, 1 and 3, and 6 accumulators in all.
  for (int n = model.maxLevel - 1; n >= 0; --n) levels_[n].first = levels_[n + 1].first + levels_[n + 1].count;
  accumulators_.assign(levels_[0].first + levels_[0].count, Accumulator{});
  chains_.assign(columnCount_ + 1, -1);
  kinds_.assign(columnCount_ + 1, kKindInteger);
  int16_t next = 0;
  for (int16_t c = model.head; c != -1; c = model.columns[c].next) {
    const ReportColumn& column = model.columns[c];
    for (int i = 0; i < column.computeCount; ++i) {
      size_t k = static_cast<size_t>(column.firstCompute + i);
      if (k >= model.computes.size() || !isValueOperation(model.computes[k].operation)) continue;
      if (static_cast<size_t>(next) >= accumulators_.size()) break;
      Accumulator& a = accumulators_[next];
      a.column = model.computes[k].column;
      a.operation = model.computes[k].operation;
      if (a.column >= 1 && a.column <= columnCount_) {
        // Accumulators of the same column form a chain ended by -1, so add reads a cell once and
        // serves all its operations.
        a.next = chains_[a.column];
        chains_[a.column] = next;
      }
      ++next;
    }
  }
  // Column kinds from the first data row.
  char cell[512];
  const char* first = data_.c_str();
  for (int c = 1; c <= columnCount_; ++c) {
    // A kind is needed only for columns that are totalled. It then holds for all rows of the
    // build.
    if (chains_[c] == -1) continue;
    readCell(c - 1, first, cell, sizeof(cell));
    kinds_[c] = kindOf(cell);
  }
  withTotals_ = true;
}

void ReportRows::add(const char* row) {
  char cell[512];
  for (int c = 1; c <= columnCount_; ++c) {
    // Empty cells are left out entirely, so they count neither for kOpCount nor for an average.
    if (chains_[c] == -1 || readCell(c - 1, row, cell, sizeof(cell)) == 0) continue;
    double x = 0;
    if (kinds_[c] != kKindText) REPORTPARSENUMBER(cell, &x);
    for (int16_t i = chains_[c]; i != -1; i = accumulators_[i].next) {
      Accumulator& a = accumulators_[i];
      bool numeric = kinds_[c] != kKindText;
      switch (a.operation) {
        case kOpSum: if (numeric) a.value += x; break;
        case kOpAvg: if (numeric) { a.value += x; ++a.count; } break;
        // A count of 0 means no value has been taken yet, so a first value of -5 becomes the
        // maximum although value starts at 0.
        case kOpMax: if (numeric && (a.count == 0 || x > a.value)) { a.value = x; ++a.count; } break;
        case kOpMin: if (numeric && (a.count == 0 || x < a.value)) { a.value = x; ++a.count; } break;
        // Counting works for text columns too, unlike the other operations.
        case kOpCount: ++a.count; break;
        default: break;
      }
    }
  }
}

// Writes one totals row in the data's own format, with a leading \x03 to tell it apart, so
// readCell works on it past the marker. With three columns and a sum of 50 in the second, the row
// is \x03, TAB, 50, TAB.
void ReportRows::emit(int levelNumber) {
  std::string row = "\x03" + std::string(columnCount_ > 0 ? columnCount_ - 1 : 0, '\t');
  const Level& level = levels_[levelNumber];
  for (int i = 0; i < level.count; ++i) {
    Accumulator& a = accumulators_[level.first + i];
    std::string text;
    if (a.operation == kOpCount) {
      text = std::to_string(a.count);
    } else {
      // An average over no values gives 0 instead of dividing by zero.
      double v = a.operation == kOpAvg ? (a.count ? a.value / a.count : 0) : a.value;
      ColumnKind kind = a.column >= 1 && a.column <= columnCount_ ? kinds_[a.column] : kKindDecimal;
      text = REPORTFORMATNUMBER(v, kind);
    }
    // A total that would make the row longer than the limit is left out whole; its accumulator is
    // cleared all the same.
    if (a.column >= 1 && a.column <= columnCount_ && row.size() + text.size() <= kTotalsRowMax) {
      size_t at = 1;
      for (int tabs = 0; tabs < a.column - 1; ++at)
        if (row[at] == '\t') ++tabs;
      row.insert(at, text);
    }
    // Clearing here starts the next group of this level from nothing.
    a.value = 0;
    a.count = 0;
  }
  // Stores an offset, not a pointer, because totals_ may move as it grows.
  index_.push_back({true, static_cast<uint32_t>(totals_.size())});
  totals_ += row;
  totals_ += '\r';
}

// Works on its own copy of the data, so the index does not depend on the caller's memory. Reading
// stops at length or at the first NUL.
void ReportRows::build(const ReportModel& model, const char* data, uint32_t length) {
  data_.assign(data, length);
  totals_.clear();
  index_.clear();
  withTotals_ = false;
  if (model.maxLevel >= 0) setUpTotals(model);
  char cell[512], previousCell[512];
  uint32_t previous = 0;
  int maxLevel = model.maxLevel;
  for (uint32_t pos = 0; pos < data_.size() && data_[pos] != 0;) {
    uint32_t next = rowEnd(data_, pos);
    if (withTotals_) {
      // Such a row would be taken for one of the generated totals rows, so it is left out when
      // there are totals.
      if (data_[pos] == '\x03') {
        pos = next;
        continue;
      }
      // q becomes the lowest level whose cell differs from the previous row; maxLevel + 1 means
      // that no group ended. The first row is compared with itself and so causes no break.
      int q = maxLevel + 1;
      for (int level = 1; level <= maxLevel; ++level) {
        int column = levels_[level].column;
        if (column < 1) continue;
        int a = readCell(column - 1, data_.c_str() + pos, cell, sizeof(cell));
        int b = readCell(column - 1, data_.c_str() + previous, previousCell, sizeof(previousCell));
        if (a != b || std::memcmp(cell, previousCell, a) != 0) {
          q = level;
          break;
        }
      }
      // A change at one level also ends all groups of higher level: with maxLevel 3 and a change
      // at 2, levels 3 and 2 are emitted. This happens before add, so that the new row counts for
      // the new group.
      for (int level = maxLevel; level >= q; --level) emit(level);
      add(data_.c_str() + pos);
    }
    index_.push_back({false, pos});
    previous = pos;
    pos = next;
  }
  // The end of the data closes the groups that are still open, and level 0 with the totals of the
  // whole report comes last.
  if (withTotals_) {
    for (int level = maxLevel; level >= 1; --level) emit(level);
    if (levels_[0].count > 0) emit(0);
  }
  // A last entry pointing at the NUL gives the page loop an empty row, at which it stops.
  index_.push_back({false, static_cast<uint32_t>(strnlen(data_.c_str(), data_.size()))});
}

// The pointer leads into the row buffers and is good only until the next build. A row ends at its
// CR, not at a NUL.
const char* ReportRows::rowAt(size_t n) const {
  if (n >= index_.size()) return "";
  const RowRef& r = index_[n];
  return (r.totals ? totals_.c_str() : data_.c_str()) + r.offset;
}

}  // namespace report
