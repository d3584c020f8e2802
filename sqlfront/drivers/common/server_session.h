// What a server driver's connection does, whatever the server behind it. The shared part of the
// drivers (the PltSQLAccess messages, request blocks, row texts, catalog rows) talks to a server
// only through this interface.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

struct ResultSet {
  std::vector<std::string> titles;  // empty for a statement that gives no columns
  std::vector<Row> rows;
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
