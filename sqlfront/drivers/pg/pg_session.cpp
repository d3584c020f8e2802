// PLTPG, the driver for PostgreSQL servers (server text "[PG] host", or WIN.INI [Peltra]
// SQLremote=PG): the server field names the host or socket folder, the database field the
// database. Statements run asynchronously so that a break request can cancel them.
#include <libpq-fe.h>
#include <poll.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "pg/pg_parameters.h"
#include "request_block.h"
#include "server_session.h"
#include "text_encoding.h"

namespace {

using sqldrivers::BreakCheck;
using sqldrivers::ResultSet;
using sqldrivers::ServerError;

constexpr int kPollMilliseconds = 20;

std::string trimmedMessage(const char* text) {
  std::string message = text != nullptr ? text : "";
  while (!message.empty() && isspace(static_cast<unsigned char>(message.back()))) message.pop_back();
  return message;
}

// The five-character SQLSTATE as an error code: decimal when it is all digits, else base 36.
LONG stateCode(const char* state) {
  if (state == nullptr || *state == '\0') return 1;
  char* end = nullptr;
  long code = strtol(state, &end, 10);
  if (*end != '\0') code = strtol(state, nullptr, 36);
  return code != 0 ? static_cast<LONG>(code) : 1;
}

void ignoreNotice(void*, const char*) {}

// bytea values come as "\\x" and two hexadecimal digits per byte; their cells hold the bytes, as
// binary values.
constexpr Oid kByteaType = 17;

std::string bytesOfHex(const char* text) {
  std::string bytes;
  if (text[0] != '\\' || text[1] != 'x') return text;
  auto digit = [](char c) { return isdigit(static_cast<unsigned char>(c)) ? c - '0' : (tolower(c) - 'a' + 10) & 15; };
  for (const char* p = text + 2; p[0] != '\0' && p[1] != '\0'; p += 2)
    bytes.push_back(static_cast<char>((digit(p[0]) << 4) | digit(p[1])));
  return bytes;
}

class PgSession : public sqldrivers::ServerSession {
 public:
  explicit PgSession(PGconn* connection) : connection_(connection) {}
  ~PgSession() override { PQfinish(connection_); }

  bool run(const std::string& sql, const std::vector<std::string>& values, const BreakCheck& breakRequested,
           ResultSet& result, ServerError& error) override {
    size_t highest = 0;
    std::string text = pgdriver::withNumberedParameters(sql, highest);
    // The server takes exactly the parameters the statement names; one without a value is NULL.
    // A value holding NUL bytes (a long value for a bytea column) goes as its bytes, in binary.
    std::vector<const char*> parameters(highest, nullptr);
    std::vector<int> lengths(highest, 0), formats(highest, 0);
    for (size_t k = 0; k < highest && k < values.size(); ++k) {
      parameters[k] = values[k].c_str();
      lengths[k] = static_cast<int>(values[k].size());
      formats[k] = sqldrivers::holdsBytes(values[k]) ? 1 : 0;
    }
    if (PQsendQueryParams(connection_, text.c_str(), static_cast<int>(parameters.size()), nullptr,
                          parameters.data(), lengths.data(), formats.data(), 0) == 0) {
      error = {trimmedMessage(PQerrorMessage(connection_)), 1};
      return false;
    }
    waitForAnswer(breakRequested);
    return collect(result, error);
  }

  std::string databaseName() const override { return sqldrivers::textFromServer(PQdb(connection_)); }

  std::string tablesQuery() const override {
    return "SELECT table_schema, table_name, CASE table_type WHEN 'BASE TABLE' THEN 'TABLE' ELSE "
           "table_type END FROM information_schema.tables WHERE table_schema NOT IN ('pg_catalog', "
           "'information_schema') ORDER BY 1, 2";
  }
  std::string columnsQuery() const override {
    return "SELECT table_schema, table_name, column_name, data_type, character_maximum_length, "
           "numeric_precision, numeric_scale, CASE is_nullable WHEN 'YES' THEN 1 ELSE 0 END "
           "FROM information_schema.columns WHERE table_name IN (:HV1::text, lower(:HV1::text)) "
           "AND table_schema = current_schema() ORDER BY ordinal_position";
  }
  std::string keysQuery() const override {
    return "SELECT k.table_schema, k.table_name, k.column_name, k.ordinal_position "
           "FROM information_schema.table_constraints c JOIN information_schema.key_column_usage k "
           "ON k.constraint_name = c.constraint_name AND k.constraint_schema = c.constraint_schema "
           "WHERE c.constraint_type = 'PRIMARY KEY' AND k.table_name IN (:HV1::text, lower(:HV1::text)) "
           "AND k.table_schema = current_schema() ORDER BY k.ordinal_position";
  }
  std::string indexesQuery() const override {
    return "SELECT n.nspname, t.relname, i.relname, a.attname, k.n, CASE WHEN x.indisunique THEN 1 ELSE 0 END "
           "FROM pg_index x JOIN pg_class t ON t.oid = x.indrelid JOIN pg_class i ON i.oid = x.indexrelid "
           "JOIN pg_namespace n ON n.oid = t.relnamespace CROSS JOIN LATERAL unnest(x.indkey) WITH ORDINALITY "
           "AS k(attnum, n) JOIN pg_attribute a ON a.attrelid = t.oid AND a.attnum = k.attnum "
           "WHERE t.relname IN (:HV1::text, lower(:HV1::text)) AND n.nspname = current_schema() ORDER BY 3, 5";
  }
  std::string foreignKeysQuery() const override {
    return "SELECT n.nspname, t.relname, a.attname, r.relname, b.attname, k.n FROM pg_constraint c "
           "JOIN pg_class t ON t.oid = c.conrelid JOIN pg_class r ON r.oid = c.confrelid "
           "JOIN pg_namespace n ON n.oid = t.relnamespace CROSS JOIN LATERAL unnest(c.conkey, c.confkey) "
           "WITH ORDINALITY AS k(own, other, n) JOIN pg_attribute a ON a.attrelid = t.oid AND a.attnum = k.own "
           "JOIN pg_attribute b ON b.attrelid = r.oid AND b.attnum = k.other WHERE c.contype = 'f' "
           "AND t.relname IN (:HV1::text, lower(:HV1::text)) AND n.nspname = current_schema() "
           "ORDER BY c.conname, k.n";
  }
  std::vector<std::string> typeNames() const override {
    return {"INTEGER", "SMALLINT", "BIGINT", "REAL", "DOUBLE PRECISION", "NUMERIC", "CHAR", "VARCHAR", "TEXT",
            "DATE", "TIME", "TIMESTAMP", "BOOLEAN", "BYTEA"};
  }

 private:
  // Reads the answer as it comes; a break request asks the server to cancel the statement, which
  // then ends with the server's own error.
  void waitForAnswer(const BreakCheck& breakRequested) {
    bool cancelled = false;
    while (PQisBusy(connection_)) {
      pollfd socket{PQsocket(connection_), POLLIN, 0};
      poll(&socket, 1, kPollMilliseconds);
      if (PQconsumeInput(connection_) == 0) return;
      if (!cancelled && breakRequested()) {
        if (PGcancel* cancel = PQgetCancel(connection_)) {
          char why[256];
          PQcancel(cancel, why, sizeof why);
          PQfreeCancel(cancel);
        }
        cancelled = true;
      }
    }
  }

  bool collect(ResultSet& result, ServerError& error) {
    bool ok = true;
    while (PGresult* answer = PQgetResult(connection_)) {
      ExecStatusType status = PQresultStatus(answer);
      if (status == PGRES_TUPLES_OK) {
        result = rowsOf(answer);
      } else if (status != PGRES_COMMAND_OK && status != PGRES_EMPTY_QUERY) {
        const char* primary = PQresultErrorField(answer, PG_DIAG_MESSAGE_PRIMARY);
        error = {trimmedMessage(primary != nullptr ? primary : PQresultErrorMessage(answer)),
                 stateCode(PQresultErrorField(answer, PG_DIAG_SQLSTATE))};
        ok = false;
      }
      PQclear(answer);
    }
    if (PQstatus(connection_) != CONNECTION_OK && ok) {
      error = {trimmedMessage(PQerrorMessage(connection_)), 1};
      ok = false;
    }
    return ok;
  }

  static ResultSet rowsOf(PGresult* answer) {
    ResultSet rows;
    int columns = PQnfields(answer);
    for (int c = 0; c < columns; ++c) rows.titles.push_back(PQfname(answer, c));
    int count = PQntuples(answer);
    for (int r = 0; r < count; ++r) {
      rows.startRow();
      for (int c = 0; c < columns; ++c) {
        if (PQgetisnull(answer, r, c)) {
          rows.addNull();
        } else if (PQftype(answer, c) == kByteaType) {
          rows.addValue(bytesOfHex(PQgetvalue(answer, r, c)), true);
        } else {
          rows.addValue(std::string_view(PQgetvalue(answer, r, c), static_cast<size_t>(PQgetlength(answer, r, c))));
        }
      }
    }
    return rows;
  }

  PGconn* connection_;
};

// Connects with the fields as separate keywords, so that no field can add settings of its own. The
// names and the password go in UTF-8, and the connection speaks UTF-8 whatever the database holds.
// The session reads backslashes in ordinary literals as plain characters (the statements' values
// are quoted by doubling quotes alone) and gives binary values in hexadecimal, whatever the server,
// database or role set.
std::unique_ptr<sqldrivers::ServerSession> openPg(const sqldrivers::ConnectFields& fields, ServerError& error) {
  std::string database = sqldrivers::textToServer(fields.database), user = sqldrivers::textToServer(fields.user);
  std::string password = sqldrivers::textToServer(fields.password);
  std::vector<const char*> keys, values;
  auto add = [&](const char* key, const char* value) {
    if (*value == '\0') return;
    keys.push_back(key);
    values.push_back(value);
  };
  add("host", fields.server.c_str());
  add("dbname", database.c_str());
  add("user", user.c_str());
  add("password", password.c_str());
  add("client_encoding", "UTF8");
  add("options", "-c standard_conforming_strings=on -c bytea_output=hex");
  add("connect_timeout", "15");
  add("fallback_application_name", "Peltra");
  keys.push_back(nullptr);
  values.push_back(nullptr);
  PGconn* connection = PQconnectdbParams(keys.data(), values.data(), 0);
  sqldrivers::wipeSecret(password);
  if (connection == nullptr || PQstatus(connection) != CONNECTION_OK) {
    error = {connection != nullptr ? trimmedMessage(PQerrorMessage(connection)) : "Not enough memory", 1};
    PQfinish(connection);
    return nullptr;
  }
  PQsetNoticeProcessor(connection, ignoreNotice, nullptr);
  return std::make_unique<PgSession>(connection);
}

const sqldrivers::ServerKind kPg{ODBC, openPg};

}  // namespace

const sqldrivers::ServerKind& sqldrivers::driverServerKind() { return kPg; }
