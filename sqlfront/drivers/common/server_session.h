// What a server driver's connection does, whatever the server behind it. The shared part of the
// drivers (the PltSQLAccess messages, request blocks, row texts, catalog rows) talks to a server
// only through this interface.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "growing_array.h"
#include "pltsql.h"

namespace sqldrivers {

// One value of an answer: no value for SQL NULL. `bytes` marks a binary value (a BLOB or BYTEA, or
// a text holding NUL bytes), kept as the bytes the server holds; other values are texts.
struct Cell {
  Cell() = default;
  Cell(std::string text, bool binary = false) : value(std::move(text)), bytes(binary) {}
  explicit operator bool() const { return value.has_value(); }
  const std::string& operator*() const { return *value; }

  std::optional<std::string> value;
  bool bytes = false;
};
using Row = std::vector<Cell>;

// A value of an answer where it lies in its answer: `null` for SQL NULL, `bytes` as in Cell.
struct CellView {
  CellView() = default;
  CellView(std::string_view given, bool binary) : text(given), null(false), bytes(binary) {}
  CellView(const Cell& cell) : text(cell ? std::string_view(*cell) : std::string_view()), null(!cell), bytes(cell.bytes) {}
  explicit operator bool() const { return !null; }

  std::string_view text;
  bool null = true;
  bool bytes = false;
};

// The rows of an answer. Every value's bytes lie one after another in one text, each value a
// place (where its bytes start and its kind) and each row the run of its values' places: a large
// answer costs three growing arrays, not a string and a vector per value.
class ResultSet {
 public:
  std::vector<std::string> titles;  // empty for a statement that gives no columns

  // Rows are made by starting one and adding its values in column order.
  void startRow() { rowStarts_.push_back(places_.size()); }
  void addValue(std::string_view value, bool binary = false) {
    places_.push_back(Place{bytes_.size(), binary ? kBinary : kText});
    bytes_.append(value.data(), value.size());
    if (binary) ++binaryValues_;
  }
  void addNull() { places_.push_back(Place{bytes_.size(), kNull}); }
  void addRow(const Row& row) {
    startRow();
    for (const Cell& cell : row) cell ? addValue(*cell, cell.bytes) : addNull();
  }

  size_t rowCount() const { return rowStarts_.size(); }
  bool empty() const { return rowStarts_.empty(); }
  size_t columnCount(size_t row) const { return rowEnd(row) - rowStarts_[row]; }
  // The value at (row, column), both from 0; a NULL view past the row's end.
  CellView cell(size_t row, size_t column) const {
    size_t at = rowStarts_[row] + column;
    if (at >= rowEnd(row) || places_[at].kind == kNull) return CellView();
    size_t start = places_[at].start;
    return CellView(std::string_view(bytes_.data() + start, valueEnd(at) - start), places_[at].kind == kBinary);
  }
  // Hands each value of the row, in column order, to visit(CellView): the row's places are walked
  // once, where cell() finds each one afresh.
  template <class Visit>
  void forEachCell(size_t row, Visit visit) const {
    for (size_t at = rowStarts_[row], end = rowEnd(row); at < end; ++at) {
      if (places_[at].kind == kNull) {
        visit(CellView());
      } else {
        size_t start = places_[at].start;
        visit(CellView(std::string_view(bytes_.data() + start, valueEnd(at) - start), places_[at].kind == kBinary));
      }
    }
  }
  // True when a value is binary: its answer text is then longer than its bytes.
  bool holdsBinary() const { return binaryValues_ > 0; }
  // The values of rows [first, end) together: how many there are and the count of their bytes.
  std::pair<size_t, size_t> valuesOfRows(size_t first, size_t end) const {
    size_t from = first < rowStarts_.size() ? rowStarts_[first] : places_.size();
    size_t to = end < rowStarts_.size() ? rowStarts_[end] : places_.size();
    size_t fromByte = from < places_.size() ? places_[from].start : bytes_.size();
    size_t toByte = to < places_.size() ? places_[to].start : bytes_.size();
    return {to - from, toByte - fromByte};
  }
  // Every text value (not the binary ones) rewritten by `convert`, which may change its length.
  template <class Convert>
  void convertTexts(Convert convert) {
    GrowingArray<char> bytes;
    GrowingArray<Place> places;
    for (size_t at = 0; at < places_.size(); ++at) {
      std::string value(bytes_.data() + places_[at].start, valueEnd(at) - places_[at].start);
      if (places_[at].kind == kText) convert(value);
      places.push_back(Place{bytes.size(), static_cast<Kind>(places_[at].kind)});
      bytes.append(value.data(), value.size());
    }
    bytes_ = std::move(bytes);
    places_ = std::move(places);
  }
  // The bytes of every value together, for a test of them all at once.
  std::string_view allBytes() const { return std::string_view(bytes_.data(), bytes_.size()); }

 private:
  enum Kind : unsigned char { kText, kBinary, kNull };
  // A value's bytes end where the next value's start.
  struct Place {
    Place(size_t at, Kind kind_) : start(at), kind(kind_) {}
    uint64_t start : 62;
    uint64_t kind : 2;
  };
  size_t rowEnd(size_t row) const { return row + 1 < rowStarts_.size() ? rowStarts_[row + 1] : places_.size(); }
  size_t valueEnd(size_t at) const { return at + 1 < places_.size() ? places_[at + 1].start : bytes_.size(); }

  GrowingArray<char> bytes_;
  GrowingArray<Place> places_;
  GrowingArray<size_t> rowStarts_;
  size_t binaryValues_ = 0;
};

struct ServerError {
  std::string text;
  LONG code = 0;
};

// The texts of the connect block.
struct ConnectFields {
  std::string server, user, password, database;
};

// Answers true when the user asked to break the running statement.
using BreakCheck = std::function<bool()>;

class ServerSession {
 public:
  virtual ~ServerSession() = default;
  // Runs a statement whose host variables :HV1, :HV2 ... take values[0], values[1] ... as the
  // server's own parameters (never spliced into the text); a value holding NUL bytes goes as bytes.
  // Texts go and come in UTF-8. False with `error` filled on failure.
  virtual bool run(const std::string& sql, const std::vector<std::string>& values,
                   const BreakCheck& breakRequested, ResultSet& result, ServerError& error) = 0;
  virtual std::string databaseName() const = 0;
  // Catalog statements. Tables: owner, name, type. Columns of the table :HV1: owner, table,
  // column, type name, length, precision, scale, nullable (1 or 0). Primary key of :HV1: owner,
  // table, column, position in the key.
  virtual std::string tablesQuery() const = 0;
  virtual std::string columnsQuery() const = 0;
  virtual std::string keysQuery() const = 0;
  // Indexes of :HV1: owner, table, index, column, position in the index, unique (1 or 0).
  virtual std::string indexesQuery() const = 0;
  // Foreign keys of :HV1: owner, table, column, referenced table, referenced column, position.
  virtual std::string foreignKeysQuery() const = 0;
  // The type names the server takes, for the type catalog (binary values last).
  virtual std::vector<std::string> typeNames() const = 0;
};

// A server kind: the code written to the window's server type word and how to open a session.
struct ServerKind {
  SqlServerType typeCode;
  std::function<std::unique_ptr<ServerSession>(const ConnectFields&, ServerError&)> open;
};

// The server kind of the driver library being built: each driver defines it, and the shared
// PltSQLAccess serves every connection window with it (one session per window).
const ServerKind& driverServerKind();

}  // namespace sqldrivers
