// SQL speed: 100,000 rows (id, name, amount) read through each server driver into a table object
// of a form, as a script's SQLQuery and SQLNextRows do (a table holds 32,000 rows at a time, so the
// rows come in four answers). SqlRowsSideBySide/Quad reads a SQLite file beside sqlite3 exporting
// the same rows as TAB-separated text; SqlRowsSideBySide/Pg reads from a PostgreSQL cluster of its
// own beside psql doing the same. Each reports rows per second and x_peer, our time over the peer
// program's (below 1 means we are faster); the median of five repetitions is the figure.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_folder.h"
#include "data/sql_connections.h"
#include "data/sql_statements.h"
#include "model/add_objects.h"
#include "model/form_record.h"
#include "model/task_state.h"
#include "peer_timing.h"
#include "pg_cluster.h"
#include "win16.h"

namespace {

namespace fs = std::filesystem;
using namespace plt;

constexpr int kRows = 100000;
constexpr int kRowsPerAnswer = 32000;
const char* kQuery = "SELECT id, name, amount FROM bench ORDER BY id";

// The run's database files, removed when the program ends.
fs::path benchFolder() {
  static bench::BenchFolder folder("sql-bench");
  return folder.path;
}

std::string rowValues() {
  std::string sql = "INSERT INTO bench VALUES ";
  for (int i = 1; i <= kRows; ++i) {
    char row[96];
    snprintf(row, sizeof row, "%s(%d, 'customer %07d', %d.%02d)", i > 1 ? "," : "", i, (i * 7919) % 1000003, i % 5000, i % 100);
    sql += row;
  }
  return sql;
}

std::string quadDatabase() {
  static std::string file = [] {
    std::string path = (benchFolder() / "bench.db").string();
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE bench (id INTEGER, name VARCHAR(40), amount NUMERIC(10,2))", nullptr, nullptr, nullptr);
    sqlite3_exec(db, rowValues().c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return path;
  }();
  return file;
}

PgCluster& pgCluster() {
  static PgCluster cluster;
  static bool filled = false;
  if (!filled && cluster.failure().empty()) {
    filled = true;
    fs::path script = benchFolder() / "fill.sql";
    FILE* out = fopen(script.c_str(), "w");
    fprintf(out, "CREATE TABLE bench (id INTEGER, name VARCHAR(40), amount NUMERIC(10,2));\n%s;\n", rowValues().c_str());
    fclose(out);
    commandOutput(shellQuoted(cluster.programs() + "/psql") + " -X -q -h " + shellQuoted(cluster.socketFolder().string()) +
                  " -U peltra -d postgres -f " + shellQuoted(script.string()) + " >/dev/null 2>&1");
  }
  return cluster;
}

// A form window of a plain class whose word 0 holds a form record with one table, "ROWS".
HWND tableForm() {
  static HWND window = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.cbWndExtra = 8;
    wc.lpszClassName = "SqlBenchForm";
    RegisterClass(&wc);
    HWND made = CreateWindow("SqlBenchForm", "", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, 0, 0, 0, nullptr);
    HGLOBAL record = PLINITPLTSTRUCT();
    int16_t index = -1;
    ADDNAMEDOBJECT(&record, kKindTable, "ROWS", POINT{10, 10}, POINT{300, 200}, 0, &index);
    SetWindowWord(made, 0, record);
    return made;
  }();
  return window;
}

// Reads every row into the table; answers the rows read.
int readRows(HWND form, int connection) {
  if (data::SQLQUERY(form, connection, "ROWS", kQuery, kRowsPerAnswer) == 0) return 0;
  int read = kRowsPerAnswer;
  while (read < kRows && data::SQLNEXTROWS(form, connection, "ROWS", kRowsPerAnswer) != 0) read += kRowsPerAnswer;
  return std::min(read, kRows);
}

void SqlRowsSideBySide(benchmark::State& state, bool pg) {
  TaskScope scope;
  HWND form = tableForm();
  std::string peer;
  int connection = 0;
  if (pg) {
    PgCluster& cluster = pgCluster();
    if (!cluster.failure().empty()) {
      state.SkipWithError(cluster.failure().c_str());
      return;
    }
    std::string server = "[PG] " + cluster.socketFolder().string();
    connection = data::SQLAUTOCONNECT(form, server.c_str(), "peltra", "", "postgres");
    peer = shellQuoted(cluster.programs() + "/psql") + " -X -q -A -t -F '\t' -h " +
           shellQuoted(cluster.socketFolder().string()) + " -U peltra -d postgres -c " + shellQuoted(kQuery) + " >/dev/null";
  } else {
    if (!bench::haveTool("sqlite3")) {
      state.SkipWithError("sqlite3 is not installed");
      return;
    }
    connection = data::SQLAUTOCONNECT(form, "", "", "", quadDatabase().c_str());
    peer = "sqlite3 -separator '\t' " + shellQuoted(quadDatabase()) + " " + shellQuoted(kQuery) + " >/dev/null";
  }
  if (connection == 0) {
    state.SkipWithError("the driver did not connect");
    return;
  }
  double ours = 0, theirs = 0;
  int read = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    read = readRows(form, connection);
    ours = bench::secondsSince(start);
    theirs = bench::commandSeconds(peer);
    state.SetIterationTime(ours);
  }
  data::disconnectSql(connection);
  if (read != kRows) state.SkipWithError("not every row was read");
  state.counters["rows_per_s"] = read / ours;
  if (theirs > 0) state.counters["x_peer"] = ours / theirs;
}

}  // namespace

BENCHMARK_CAPTURE(SqlRowsSideBySide, Quad, false)->UseManualTime()->Iterations(1)->Repetitions(5)
    ->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SqlRowsSideBySide, Pg, true)->UseManualTime()->Iterations(1)->Repetitions(5)
    ->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
