// PLTQUAD, the local server driver (server type QUAD, the default when no server is named): a
// database file of the embedded SQL engine, named by the connect block's database field.
#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "server_session.h"
#include "text_encoding.h"

namespace {

using sqldrivers::BreakCheck;
using sqldrivers::ResultSet;
using sqldrivers::ServerError;

constexpr int kStepsBetweenBreakChecks = 10000;

constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kShortDecimalPlaces = 4;

// The double that a plain decimal text ("-123.45", "1.5e-7") names, when it can be had exactly
// from one multiplication or division: at most 15 digits (the engine's texts have no more) and a
// power of ten below 10^23, both exact doubles, so the one rounding is the correct one. False for
// any other text.
bool exactShortDecimal(std::string_view text, double* read) {
  const char* p = text.data();
  const char* end = p + text.size();
  bool negative = p != end && *p == '-';
  if (negative) ++p;
  uint64_t digits = 0;
  int count = 0, scale = 0;
  bool point = false, anyDigit = false;
  for (; p != end && *p != 'e' && *p != 'E'; ++p) {
    if (*p == '.' && !point) {
      point = true;
    } else if (*p >= '0' && *p <= '9') {
      anyDigit = true;
      if (digits == 0 && *p == '0') {
        if (point) --scale;  // a leading zero after the point counts for the scale only
        continue;
      }
      if (++count > 15) return false;
      digits = digits * 10 + static_cast<uint64_t>(*p - '0');
      if (point) --scale;
    } else {
      return false;
    }
  }
  if (!anyDigit) return false;
  if (p != end) {
    int exponent = 0;
    std::from_chars_result parsed = std::from_chars(p + 1 + (p + 1 != end && p[1] == '+'), end, exponent);
    if (parsed.ec != std::errc() || parsed.ptr != end || exponent < -400 || exponent > 400) return false;
    scale += exponent;
  }
  if (digits == 0) scale = 0;
  if (scale < -22 || scale > 22) return false;
  double number = static_cast<double>(digits);
  number = scale < 0 ? number / kPowersOfTen[-scale] : number * kPowersOfTen[scale];
  *read = negative ? -number : number;
  return true;
}

// True when the engine's text of a real (which ends in NUL) reads back as the same double: most
// texts are short decimals read exactly at once; from_chars rounds the others as strtod does,
// several times faster, and a text it does not take (an infinity) goes to strtod.
bool readsBackAs(std::string_view text, double value) {
  double read = 0;
  if (exactShortDecimal(text, &read)) return read == value;
  const char* end = text.data() + text.size();
  std::from_chars_result parsed = std::from_chars(text.data(), end, read);
  if (parsed.ec != std::errc() || parsed.ptr != end) read = strtod(text.data(), nullptr);
  return read == value;
}


// The shortest decimal of a real that has at most four places and under 10^15 in all (a money
// amount, a NUMERIC(10,2) value), written from its whole number of hundredths, thousandths ...
// at once. The places are tried from none up: the first whole number m that reads back as the
// double (m and the power of ten are exact doubles, so the one division rounds correctly) is the
// only decimal of that many places to do so (the double's spacing is below a fifth of a unit of
// the last place there), and none with fewer places does: it is the decimal that the shortest
// exact text gives. False for any other value (a whole number ending in 0 would mean a place too
// many: it is left to the general path).
bool shortDecimalText(double value, std::span<char> text, size_t* length) {
  for (int places = 0; places <= kShortDecimalPlaces; ++places) {
    double scaled = value * kPowersOfTen[places];
    if (!(scaled > -1e15 && scaled < 1e15)) return false;
    auto whole = static_cast<int64_t>(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
    if (static_cast<double>(whole) / kPowersOfTen[places] != value) continue;
    if (places > 0 && whole % 10 == 0) return false;
    uint64_t magnitude = whole < 0 ? static_cast<uint64_t>(-whole) : static_cast<uint64_t>(whole);
    auto unit = static_cast<uint64_t>(kPowersOfTen[places]);
    char* out = text.data();
    if (whole < 0) *out++ = '-';
    out = std::to_chars(out, text.data() + text.size(), magnitude / unit).ptr;
    *out++ = '.';
    if (places == 0) {
      *out++ = '0';
    } else {
      uint64_t fraction = magnitude % unit;
      for (int place = places - 1; place >= 0; --place, fraction /= 10) out[place] = static_cast<char>('0' + fraction % 10);
      out += places;
    }
    *length = static_cast<size_t>(out - text.data());
    return true;
  }
  return false;
}

// The engine's own text of a real, written here without its printf where that text is known: a
// value from 0.0001 up to 10^15 whose shortest exact decimal has at most 15 digits. The engine
// rounds the double to 15 digits, which gives that decimal back (the double lies within half a
// unit of its last place of it, less than half a unit of the 15th digit), drops the trailing zeros
// and keeps ".0" after a whole number, in plain notation in that range. False for any other value.
bool engineRealText(double value, std::span<char> text, size_t* length) {
  double magnitude = value < 0 ? -value : value;
  if (value != 0 && !(magnitude >= 1e-4 && magnitude < 1e15)) return false;
  if (value == 0 && std::signbit(value)) return false;
  if (shortDecimalText(value, text, length)) return true;
  // Room is kept for the ".0" a whole number takes.
  std::to_chars_result written = std::to_chars(text.data(), text.data() + text.size() - 2, value, std::chars_format::fixed);
  if (written.ec != std::errc()) return false;
  int digits = 0;
  bool point = false, leading = true;
  for (const char* p = text.data(); p != written.ptr; ++p) {
    if (*p == '.') {
      point = true;
    } else if (*p >= '0' && *p <= '9' && !(leading && *p == '0')) {
      leading = false;
      ++digits;
    }
  }
  if (digits > 15) return false;
  char* last = written.ptr;
  if (!point) {
    *last++ = '.';
    *last++ = '0';
  }
  *length = static_cast<size_t>(last - text.data());
  return true;
}

// Adds a real's text: the engine's own (15 digits) when it reads back as the same double, else
// the shortest text that does.
void addReal(ResultSet& rows, sqlite3_stmt* statement, int column) {
  double value = sqlite3_column_double(statement, column);
  char exact[64];
  size_t length = 0;
  if (engineRealText(value, exact, &length)) {
    rows.addValue(std::string_view(exact, length));
    return;
  }
  const char* engine = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  if (engine != nullptr) length = static_cast<size_t>(sqlite3_column_bytes(statement, column));
  if (engine != nullptr && readsBackAs(std::string_view(engine, length), value)) {
    rows.addValue(std::string_view(engine, length));
    return;
  }
  std::to_chars_result written = std::to_chars(exact, exact + sizeof exact, value);
  rows.addValue(std::string_view(exact, static_cast<size_t>(written.ptr - exact)));
}

int checkBreak(void* check) { return (*static_cast<const BreakCheck*>(check))() ? 1 : 0; }

// Host variables are the engine's own named parameters ":HV1", ":HV2" ...
void bindHostVariables(sqlite3_stmt* statement, const std::vector<std::string>& values) {
  int count = sqlite3_bind_parameter_count(statement);
  for (int i = 1; i <= count; ++i) {
    const char* name = sqlite3_bind_parameter_name(statement, i);
    if (name == nullptr || strncmp(name, ":HV", 3) != 0) continue;
    char* end = nullptr;
    long number = strtol(name + 3, &end, 10);
    if (*end != '\0' || number < 1 || static_cast<size_t>(number) > values.size()) continue;
    const std::string& value = values[static_cast<size_t>(number) - 1];
    // A value holding NUL bytes (a long value) is bound as the bytes it is.
    if (sqldrivers::holdsBytes(value))
      sqlite3_bind_blob64(statement, i, value.data(), value.size(), SQLITE_TRANSIENT);
    else
      sqlite3_bind_text64(statement, i, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  }
}

class QuadSession : public sqldrivers::ServerSession {
 public:
  QuadSession(sqlite3* db, std::string file) : db_(db), file_(std::move(file)) {}
  ~QuadSession() override { sqlite3_close_v2(db_); }

  bool run(const std::string& sql, const std::vector<std::string>& values, const BreakCheck& breakRequested,
           ResultSet& result, ServerError& error) override {
    sqlite3_progress_handler(db_, kStepsBetweenBreakChecks, checkBreak,
                             const_cast<BreakCheck*>(&breakRequested));
    bool done = runAll(sql, values, result);
    sqlite3_progress_handler(db_, 0, nullptr, nullptr);
    if (!done) {
      error.text = sqlite3_errmsg(db_);
      error.code = sqlite3_extended_errcode(db_);
    }
    return done;
  }

  std::string databaseName() const override { return file_; }

  std::string tablesQuery() const override {
    return "SELECT '', name, upper(type) FROM sqlite_master WHERE type IN ('table', 'view') "
           "AND name NOT LIKE 'sqlite_%' ORDER BY name";
  }
  std::string columnsQuery() const override {
    return "SELECT '', :HV1, name, type, '', '', '', CASE WHEN \"notnull\" THEN 0 ELSE 1 END "
           "FROM pragma_table_info(:HV1) ORDER BY cid";
  }
  std::string keysQuery() const override {
    return "SELECT '', :HV1, name, pk FROM pragma_table_info(:HV1) WHERE pk > 0 ORDER BY pk";
  }
  std::string indexesQuery() const override {
    return "SELECT '', :HV1, l.name, i.name, i.seqno + 1, l.\"unique\" FROM pragma_index_list(:HV1) l, "
           "pragma_index_info(l.name) i ORDER BY l.name, i.seqno";
  }
  std::string foreignKeysQuery() const override {
    return "SELECT '', :HV1, \"from\", \"table\", \"to\", seq + 1 FROM pragma_foreign_key_list(:HV1) ORDER BY id, seq";
  }
  std::vector<std::string> typeNames() const override {
    return {"INTEGER", "REAL", "NUMERIC", "VARCHAR", "TEXT", "DATE", "TIMESTAMP", "BLOB"};
  }

 private:
  // Every statement of the text in turn; the answer is the last one that gives columns.
  bool runAll(const std::string& sql, const std::vector<std::string>& values, ResultSet& result) {
    const char* next = sql.c_str();
    while (*next != '\0') {
      sqlite3_stmt* statement = nullptr;
      const char* tail = nullptr;
      if (sqlite3_prepare_v2(db_, next, -1, &statement, &tail) != SQLITE_OK) return false;
      next = tail;
      if (statement == nullptr) continue;  // blanks or a comment
      bindHostVariables(statement, values);
      bool stepped = collect(statement, result);
      sqlite3_finalize(statement);
      if (!stepped) return false;
    }
    return true;
  }

  // A BLOB, and a text holding NUL bytes, are binary values; a real keeps every digit of its double.
  // The value is copied from the engine's buffer straight into the answer.
  static void addCell(sqlite3_stmt* statement, int column, ResultSet& rows) {
    int type = sqlite3_column_type(statement, column);
    if (type == SQLITE_NULL) {
      rows.addNull();
    } else if (type == SQLITE_INTEGER) {
      // The engine's text of an integer is its plain decimal digits: written here at once, where
      // asking the engine for its text would format it through its printf into a buffer of its own.
      char digits[24];
      std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, sqlite3_column_int64(statement, column));
      rows.addValue(std::string_view(digits, static_cast<size_t>(written.ptr - digits)));
    } else if (type == SQLITE_FLOAT) {
      addReal(rows, statement, column);
    } else {
      const void* bytes = type == SQLITE_BLOB ? sqlite3_column_blob(statement, column)
                                              : static_cast<const void*>(sqlite3_column_text(statement, column));
      size_t size = bytes != nullptr ? static_cast<size_t>(sqlite3_column_bytes(statement, column)) : 0;
      std::string_view value(static_cast<const char*>(bytes), size);
      rows.addValue(value, type == SQLITE_BLOB || sqldrivers::holdsBytes(value));
    }
  }

  static bool collect(sqlite3_stmt* statement, ResultSet& result) {
    int columns = sqlite3_column_count(statement);
    ResultSet answer;
    for (int c = 0; c < columns; ++c) answer.titles.push_back(sqlite3_column_name(statement, c));
    int step;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
      answer.startRow();
      for (int c = 0; c < columns; ++c) addCell(statement, c, answer);
    }
    if (step != SQLITE_DONE) return false;
    if (columns > 0 || result.titles.empty()) result = std::move(answer);
    return true;
  }

  sqlite3* db_;
  std::string file_;
};

// The database field is a DOS path like every file name of the system ("ORDERS.DB" beside the
// current folder, "C:\DATA\ORDERS.DB"); a name that begins with "/" is taken as a host path.
std::string hostFileName(const std::string& name) {
  if (name[0] == '/') return name;
  char host[1024];
  return DosToHostPath(name.c_str(), host, sizeof host) == 0 ? std::string(host) : name;
}

std::unique_ptr<sqldrivers::ServerSession> openQuad(const sqldrivers::ConnectFields& fields, ServerError& error) {
  if (fields.database.empty()) {
    error = {"No database file named", 1};
    return nullptr;
  }
  // The engine's count of the memory it holds (which takes a lock on every allocation) is not
  // used: it is switched off before the engine starts, for the first session of the program.
  static const int counting = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  (void)counting;
  sqlite3* db = nullptr;
  // A session is used by the thread that runs the scripts alone: the engine's locks on the
  // connection are left out.
  int opened = sqlite3_open_v2(hostFileName(fields.database).c_str(), &db,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (opened != SQLITE_OK) {
    error = {std::string(db != nullptr ? sqlite3_errmsg(db) : "Not enough memory") + ": " + fields.database, opened};
    sqlite3_close_v2(db);
    return nullptr;
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, 5000);
  return std::make_unique<QuadSession>(db, fields.database);
}

const sqldrivers::ServerKind kQuad{QUADBASE, openQuad};

}  // namespace

const sqldrivers::ServerKind& sqldrivers::driverServerKind() { return kQuad; }
