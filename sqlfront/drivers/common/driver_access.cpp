// The messages a server driver answers for its connection windows, the same for every server:
// statements and their rows kept per cursor for the next-rows and fetch requests, transactions,
// catalog rows, single values of the fetched row, and the break request checked while a
// statement runs. Texts cross to the server in UTF-8 and come back in ANSI.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>

#include "bound_variables.h"
#include "date_texts.h"
#include "request_block.h"
#include "row_text.h"
#include "server_session.h"
#include "text_encoding.h"
#include "sql_type_codes.h"

namespace sqldrivers {
namespace {

constexpr WPARAM kMostCursors = 9;

struct CursorState {
  ResultSet result;
  std::string titles;     // the result's title line, as every answer of its rows carries it
  size_t nextRow = 0;     // the first row the next-rows request gives
  long fetchedRow = -1;   // the row that the fetch request gave last
  Request parsed;         // the statement parsed on this cursor
};

struct Connection {
  std::unique_ptr<ServerSession> session;
  std::map<WPARAM, CursorState> cursors;  // cursor 0 is the connection's own
  BoundVariables bound;
  bool breakAllowed = true;
};

std::map<HWND, Connection> connections;

void report(const ServerError& error) {
  PLTSQLACCUMERRORMSG(textFromServer(error.text).c_str(), error.code != 0 ? error.code : 1);
}

SHORT connect(const ServerKind& kind, HWND window, WORD block) {
  ConnectFields fields = readConnectBlock(block);
  ServerError error;
  std::unique_ptr<ServerSession> session = kind.open(fields, error);
  wipeSecret(fields.password);
  if (!session) {
    report(error);
    return 0;
  }
  connections[window].session = std::move(session);
  SetWindowWord(window, PLTSQL_WORD_SERVER_TYPE, kind.typeCode);
  SetWindowLong(window, PLTSQL_LONG_IN_USE, 1);
  return 1;
}

// The answer's titles and texts in ANSI; binary values stay the bytes they are.
void toProgramText(ResultSet& result) {
  for (std::string& title : result.titles) makeProgramText(title);
  if (!isAscii(result.allBytes())) result.convertTexts(makeProgramText);
}

bool isAsciiRequest(const Request& request) {
  return isAscii(request.sql) && std::all_of(request.values.begin(), request.values.end(),
                                             [](const std::string& value) { return isAscii(value); });
}

// Runs the request with the bound variables; the statement and its values go in UTF-8. A request
// without bound variables in ASCII (most of them) goes as it is, without a copy.
bool run(Connection& connection, const Request& request, ResultSet& result) {
  BreakCheck breakRequested = [&connection] { return connection.breakAllowed && PROCESSMESSAGE(0) == 1; };
  ServerError error;
  Request converted;
  const Request* sent = &request;
  if (!connection.bound.empty() || !isAsciiRequest(request)) {
    converted = withBoundVariables(request, connection.bound);
    makeServerText(converted.sql);
    for (std::string& value : converted.values) makeServerText(value);
    sent = &converted;
  }
  if (connection.session->run(sent->sql, sent->values, breakRequested, result, error)) {
    toProgramText(result);
    return true;
  }
  report(error);
  return false;
}

// Runs the request on the cursor; the first `limit` rows and the titles are the answer.
SHORT query(Connection& connection, WPARAM cursor, const Request& request, size_t limit, WORD* rows,
            WORD* titles) {
  ResultSet result;
  if (!run(connection, request, result)) return 0;
  CursorState& state = connection.cursors[cursor];
  state.result = std::move(result);
  state.nextRow = std::min(limit, state.result.rowCount());
  state.fetchedRow = -1;
  state.titles = titleLine(state.result.titles);
  if (state.nextRow > 0) *rows = rowsBlock(state.result, 0, state.nextRow);
  *titles = textBlock(state.titles);
  return 1;
}

SHORT nextRows(Connection& connection, WPARAM cursor, size_t count, WORD* rows, WORD* titles) {
  CursorState& state = connection.cursors[cursor];
  if (state.nextRow >= state.result.rowCount()) return 0;
  *rows = rowsBlock(state.result, state.nextRow, count);
  *titles = textBlock(state.titles);
  state.nextRow = std::min(state.nextRow + count, state.result.rowCount());
  return 1;
}

// Which: -1 the previous row, 0 the next, n the n-th (from 1).
SHORT fetchRow(Connection& connection, WPARAM cursor, SHORT which, WORD* rows, WORD* titles) {
  CursorState& state = connection.cursors[cursor];
  long row = which == -1 ? state.fetchedRow - 1 : which == 0 ? state.fetchedRow + 1 : which - 1L;
  if (row < 0 || static_cast<size_t>(row) >= state.result.rowCount()) return 0;
  state.fetchedRow = row;
  *rows = rowsBlock(state.result, static_cast<size_t>(row), 1);
  *titles = textBlock(state.titles);
  return 1;
}

// The fetched row's cell at column (from 1); a NULL view when there is none or it holds NULL.
CellView fetchedCell(Connection& connection, WPARAM cursor, WORD column) {
  CursorState& state = connection.cursors[cursor];
  if (state.fetchedRow < 0 || column < 1) return CellView();
  return state.result.cell(static_cast<size_t>(state.fetchedRow), column - 1U);
}

SHORT value(Connection& connection, UINT message, WPARAM cursor, WORD column, LPARAM most, WORD* low) {
  CellView cell = fetchedCell(connection, cursor, column);
  // A text value is read where it lies; a binary one in its answer text. The numbers are read
  // from a copy that ends in NUL.
  std::string binary;
  if (cell.bytes) binary = answerText(cell);
  std::string_view text = cell.bytes ? std::string_view(binary) : cell.text;
  switch (message) {
    case SQLM_VALUE_STRING: {
      if (!cell) return 0;
      size_t length = most > 0 ? std::min(text.size(), static_cast<size_t>(most)) : text.size();
      *low = bytesBlock(text.data(), length);
      return 1;
    }
    case SQLM_VALUE_LONG: {
      if (!cell) return 0;
      uint32_t number = static_cast<uint32_t>(strtol(std::string(text).c_str(), nullptr, 10));
      BYTE bytes[4] = {BYTE(number), BYTE(number >> 8), BYTE(number >> 16), BYTE(number >> 24)};
      *low = bytesBlock(bytes, sizeof bytes);
      return 1;
    }
    case SQLM_VALUE_REAL: {
      if (!cell) return 0;
      double number = strtod(std::string(text).c_str(), nullptr);
      uint64_t bits;
      memcpy(&bits, &number, sizeof bits);
      BYTE bytes[8];
      for (int i = 0; i < 8; ++i) bytes[i] = static_cast<BYTE>(bits >> (8 * i));
      *low = bytesBlock(bytes, sizeof bytes);
      return 1;
    }
    default: return static_cast<SHORT>(strtol(std::string(text).c_str(), nullptr, 10));
  }
}

std::string cellText(const ResultSet& rows, size_t row, size_t column) {
  return std::string(rows.cell(row, column).text);
}

// The type catalog (kind 10): TYPE_NAME, SQL_TYPE, MAX_LENGTH, LITERAL_PREFIX, LITERAL_SUFFIX,
// CREATE_PARAMS, NULLABLE, CASE_SENSITIVE, SEARCHABLE.
std::string typeLines(const ServerSession& session) {
  ResultSet shaped;
  for (const std::string& name : session.typeNames()) {
    int code = sqlTypeCode(name);
    using namespace sql_type;
    bool text = code == kChar || code == kVarChar || code == kLongVarChar;
    bool quoted = text || code == kDate || code == kTime || code == kTimestamp;
    bool sized = code == kChar || code == kVarChar || code == kNumeric;
    shaped.addRow({name, std::to_string(code), std::string(text ? "65535" : ""),
                   std::string(quoted ? "'" : ""), std::string(quoted ? "'" : ""),
                   std::string(sized ? (code == kNumeric ? "precision,scale" : "max length") : ""), std::string("1"),
                   std::string(text ? "1" : "0"), std::string(code == kLongVarBinary ? "0" : "3")});
  }
  return rowLines(shaped, 0, shaped.rowCount());
}

// Catalog rows in the columns that the catalog titles of the kind name.
std::string catalogLines(const ServerSession& session, const ResultSet& found, SHORT kind) {
  std::string qualifier = session.databaseName();
  ResultSet shaped;
  for (size_t row = 0; row < found.rowCount(); ++row) {
    auto cell = [&](size_t column) -> Cell { return cellText(found, row, column); };
    if (kind == 1) {
      shaped.addRow({qualifier, cell(0), cell(1), cell(2), std::string()});
    } else if (kind == 12) {
      std::string type = cellText(found, row, 3);
      shaped.addRow({qualifier, cell(0), cell(1), cell(2), std::to_string(sqlTypeCode(type)),
                     type, cell(5), cell(4), cell(6), std::string("10"), cell(7),
                     std::string(), std::string()});
    } else {
      Row line{qualifier};
      for (size_t column = 0; column < found.columnCount(row); ++column) line.push_back(cell(column));
      shaped.addRow(line);
    }
  }
  return rowLines(shaped, 0, shaped.rowCount());
}

// Catalog kinds answered: 1 tables, 2 and 12 the columns of a table, 5 its indexes, 6 its primary
// key, 7 its foreign keys, 10 the server's types. Other kinds answer their titles and no rows.
SHORT catalog(Connection& connection, const Request& request, SHORT kind, WORD* rows, WORD* titles) {
  if (kind == 2) kind = 12;
  ServerSession& session = *connection.session;
  std::string sql = kind == 1 ? session.tablesQuery() : kind == 12 ? session.columnsQuery()
                  : kind == 6 ? session.keysQuery() : kind == 5 ? session.indexesQuery()
                  : kind == 7 ? session.foreignKeysQuery() : std::string();
  std::string lines;
  if (!sql.empty()) {
    ResultSet found;
    if (!run(connection, Request{sql, {request.sql}}, found)) return 0;
    lines = catalogLines(session, found, kind);
  } else if (kind == 10) {
    lines = typeLines(session);
  }
  if (!lines.empty()) *rows = textBlock(lines);
  HGLOBAL built = 0;
  PLTSQLSYSBUILDCOLUMNS(kind, &built);
  *titles = built;
  return 1;
}

// Long values: the statement's place is the script's own text (table, column, where clause); the
// value written travels as a host variable.
std::string whereClause(const BlobRequest& blob) {
  return blob.where.empty() ? std::string() : " WHERE " + blob.where;
}

SHORT readBlob(Connection& connection, WORD block, WORD* data) {
  BlobRequest blob = readBlobBlock(block, false);
  if (blob.table.empty() || blob.column.empty()) return 0;
  ResultSet result;
  if (!run(connection, Request{"SELECT " + blob.column + " FROM " + blob.table + whereClause(blob), {}}, result)) return 0;
  if (result.empty() || !result.cell(0, 0)) return 0;
  std::string_view value = result.cell(0, 0).text;
  *data = bytesBlock(value.data(), value.size());
  writeBlobSize(block, static_cast<DWORD>(value.size()));
  return *data != 0 ? 1 : 0;
}

SHORT writeBlob(Connection& connection, WORD block) {
  BlobRequest blob = readBlobBlock(block, true);
  if (blob.table.empty() || blob.column.empty()) return 0;
  ResultSet ignored;
  return run(connection, Request{"UPDATE " + blob.table + " SET " + blob.column + " = :HV1" + whereClause(blob), {blob.data}}, ignored) ? 1 : 0;
}

SHORT bind(Connection& connection, WORD block) {
  Binding binding;
  if (!readBindBlock(block, binding)) return 0;
  for (char& c : binding.name) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  connection.bound[binding.name] = binding.value;
  return 1;
}

// The date messages rewrite the text at `text` (a buffer of PLTSQL_DATE_TEXT_BYTES); the answer is
// the new text.
SHORT convertDate(UINT message, WORD order, LPARAM text, WORD* low) {
  const char* given = reinterpret_cast<const char*>(text);
  std::string date(given, strnlen(given, PLTSQL_DATE_TEXT_BYTES - 1));
  char separator[4] = "/";
  GetProfileString("intl", "sDate", "/", separator, sizeof separator);
  date = message == SQLM_DATE_FROM_SERVER ? dateFromServer(date, order, separator[0]) : dateToServer(date, order);
  *low = textBlock(date);
  return 1;
}

SHORT transaction(Connection& connection, const char* sql) {
  ResultSet ignored;
  return run(connection, Request{sql, {}}, ignored) ? 1 : 0;
}

SHORT takeCursor(Connection& connection) {
  for (WPARAM cursor = 1; cursor <= kMostCursors; ++cursor) {
    if (connection.cursors.count(cursor) == 0) {
      connection.cursors[cursor];
      return static_cast<SHORT>(cursor);
    }
  }
  PLTSQLACCUMERRORMSG("No cursor is free", 2);
  return 0;
}

SHORT serve(Connection& connection, UINT message, WPARAM cursor, WORD low, LPARAM high, WORD* lowResult,
            WORD* highResult) {
  switch (message) {
    case SQLM_QUERY:
      return query(connection, cursor, readRequestBlock(low), static_cast<size_t>(high), lowResult, highResult);
    case SQLM_NEXT_ROWS: return nextRows(connection, cursor, static_cast<size_t>(high), lowResult, highResult);
    case SQLM_PARSE:
      connection.cursors[cursor].parsed = readRequestBlock(low);
      return connection.cursors[cursor].parsed.sql.empty() ? 0 : 1;
    case SQLM_EXEC_PARSED: {
      Request parsed = connection.cursors[cursor].parsed;
      if (parsed.sql.empty()) return 0;
      return query(connection, cursor, parsed, 32000, lowResult, highResult);
    }
    case SQLM_CATALOG:
    case SQLM_CATALOG_TEXT:
      return catalog(connection, readRequestBlock(low), static_cast<SHORT>(high), lowResult, highResult);
    case SQLM_DESCRIBE: return catalog(connection, readRequestBlock(low), 12, lowResult, highResult);
    case SQLM_FETCH_ROW: return fetchRow(connection, cursor, static_cast<SHORT>(high), lowResult, highResult);
    case SQLM_VALUE_STRING:
    case SQLM_VALUE_LONG:
    case SQLM_VALUE_INT:
    case SQLM_VALUE_BYTE:
    case SQLM_VALUE_REAL:
    case SQLM_VALUE_FIFTH: return value(connection, message, cursor, low, high, lowResult);
    case SQLM_READ_BLOB: return readBlob(connection, low, lowResult);
    case SQLM_WRITE_BLOB: return writeBlob(connection, low);
    case SQLM_BEGIN_TRANSACTION: return transaction(connection, "BEGIN");
    case SQLM_COMMIT: return transaction(connection, "COMMIT");
    case SQLM_ROLLBACK: return transaction(connection, "ROLLBACK");
    case SQLM_HOST_VARIABLES: return 1;
    case SQLM_BIND: return bind(connection, low);
    case SQLM_DATE_FROM_SERVER:
    case SQLM_DATE_TO_SERVER: return high != 0 ? convertDate(message, static_cast<WORD>(cursor), high, lowResult) : 0;
    case SQLM_GET_CURSOR: return takeCursor(connection);
    case SQLM_RELEASE_CURSOR: return cursor >= 1 && connection.cursors.erase(cursor) > 0 ? 1 : 0;
    case SQLM_BASE_NAME: *lowResult = textBlock(connection.session->databaseName()); return 1;
    case SQLM_ASYNC_MODE: connection.breakAllowed = cursor != 0; return 0;
  }
  return 0;
}

SHORT serveDriverMessage(const ServerKind& kind, HWND window, UINT message, WPARAM wParam, WORD lowParam,
                         LPARAM highParam, WORD* lowResult, WORD* highResult) {
  if (message == SQLM_CONNECT_DIALOG) {
    connections.erase(window);
    return connect(kind, window, lowParam);
  }
  if (message == SQLM_DISCONNECT) {
    connections.erase(window);
    SetWindowLong(window, PLTSQL_LONG_IN_USE, 0);
    return 0;
  }
  auto found = connections.find(window);
  if (found == connections.end() || !found->second.session) {
    PLTSQLSETSQLERROR(PLTSQL_ERR_NOT_CONNECTED);
    return 0;
  }
  return serve(found->second, message, wParam, lowParam, highParam, lowResult, highResult);
}

}  // namespace
}  // namespace sqldrivers

PLT_API SHORT PltSQLAccess(HWND window, UINT message, WPARAM wParam, WORD lowParam, LPARAM highParam,
                           WORD* lowResult, WORD* highResult) {
  return sqldrivers::serveDriverMessage(sqldrivers::driverServerKind(), window, message, wParam, lowParam,
                                        highParam, lowResult, highResult);
}
