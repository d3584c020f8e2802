// SQL through scripts on the local driver beside the sqlite3 command line: a form whose script
// (compiled by `pltcomp /C`) runs when the form loads, run by the player program, against sqlite3
// doing the same work on the same library:
//   ScriptInsert       100,000 INSERT statements in one transaction (sqlite3 reads the same
//                      statements from a file);
//   ScriptSelectTable  100,000 rows selected into a table object, SQLQuery then SQLNextRows
//                      (32,000 rows an answer), sqlite3 printing the same rows;
//   ScriptFetchLoop    the same rows read one by one with SQLFetchRow and three SQLValString$.
// Results are checked: the inserted table's count and sums against the one sqlite3 filled, the
// table's row counts and last rows and the fetch loop's count and checksum against what sqlite3
// prints. Each repetition is a pair (the player, then sqlite3) and reports x_sqlite3, our processor
// time over sqlite3's, each with its start-up (the player on a form whose script only ends it,
// sqlite3 with no statement: the median of seven empty runs) taken off; below 1 means we are
// faster. The median of nine repetitions is the figure.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "bench_folder.h"
#include "kernel/locked_block.h"
#include "kernel/path.h"
#include "model/add_objects.h"
#include "model/form_record.h"
#include "model/task_state.h"
#include "peer_timing.h"
#include "pg_cluster.h"
#include "plt.h"
#include "plt_form_records.h"
#include "win16.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRows = 100000;
const char* kQuery = "SELECT id, name, amount FROM bench ORDER BY id";
const char* kCreate = "CREATE TABLE bench (id INTEGER, name VARCHAR(40), amount NUMERIC(10,2))";

// The run's files, removed when the program ends; the player sees the folder as drive R:.
const fs::path& folder() {
  static bench::BenchFolder made("sql-script-bench");
  return made.path;
}

std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// The programs beside the benchmark's own folder (build-release/bench).
std::string program(const char* name) {
  return (fs::canonical("/proc/self/exe").parent_path().parent_path() / "bin" / name).string();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// The median processor time of seven runs of the command; negative when one failed.
double medianOfEmptyRuns(const std::string& command) {
  std::vector<double> runs;
  for (int i = 0; i < 7; ++i) runs.push_back(bench::commandCpuSeconds(command));
  return *std::min_element(runs.begin(), runs.end()) < 0 ? -1.0 : median(runs);
}

// Row i's values, the same on both sides.
std::string insertStatement(int i) {
  char sql[128];
  snprintf(sql, sizeof sql, "INSERT INTO bench VALUES (%d, 'customer %07d', %d.%02d)", i, (i * 7919) % 1000003,
           i % 5000, i % 100);
  return sql;
}

void sqliteExec(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

// A database file holding only the empty table, made again for each run that fills it.
void freshDatabase(const fs::path& file) {
  std::error_code ignored;
  fs::remove(file, ignored);
  sqliteExec(file, kCreate);
}

// The filled table that the selecting runs read.
const fs::path& filledDatabase() {
  static fs::path file = [] {
    fs::path made = folder() / "FILLED.DB";
    freshDatabase(made);
    std::string sql = "BEGIN;";
    for (int i = 1; i <= kRows; ++i) sql += insertStatement(i) + ";";
    sqliteExec(made, sql + "COMMIT;");
    return made;
  }();
  return file;
}

// Writes R:\<name>.PLT, a form with a table "ROWS" and the object "Main" that runs the script's
// Main when the form loads, and R:\<name>.PLS compiled by pltcomp /C; false when it does not compile.
bool writeScriptedForm(const std::string& name, const std::string& mainBody) {
  plt::TaskScope scope;
  DosMapDrive('R', folder().c_str());
  HGLOBAL record = PLINITPLTSTRUCT();
  int16_t index = -1;
  ADDNAMEDOBJECT(&record, plt::kKindTable, "ROWS", POINT{10, 10}, POINT{300, 200}, 0, &index);
  ADDNAMEDOBJECT(&record, plt::kKindMenuItem, "Main", POINT{0, 0}, POINT{0, 0}, 0, &index);
  {
    plt::FormView form(record);
    plt::ObjectSlot main = form.object(index);
    main.setU16(plt::slot::kEventMask, plt::kFormLoad);
    HGLOBAL action = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE, plt::action::kSize);
    lstrcpyn(platform::LockedBlock<char>(action).get() + plt::action::kKeyword, "SCRIPT", plt::action::kKeywordWidth);
    main.setU16(plt::slot::kAction, action);
    form.setI16(plt::header::kWidth, 400);
    form.setI16(plt::header::kHeight, 300);
    form.setU32(plt::header::kStyle, WS_OVERLAPPEDWINDOW);
  }
  std::string path = "R:\\" + name + ".PLT";
  bool saved = PLSAVEPLT(record, path.data()) != 0;
  PLRELEASEPLTSTRUCT(record);
  DosMapDrive('R', nullptr);
  fs::path source = folder() / (name + ".PLS");
  writeFile(source, "SUB Main(event)\n" + mainBody + "  ExitWindows\nEND SUB\n");
  std::string compile = "cd " + shellQuoted(folder().string()) + " && " + shellQuoted(program("pltcomp")) + " " + name + ".PLS /C";
  return saved && std::system(compile.c_str()) == 0;
}

// The player's command on R:\<name>.PLT.
std::string playerCommand(const std::string& name) {
  std::string where = shellQuoted(folder().string());
  return "cd " + where + " && PELTRA_DISPLAY=headless PELTRA_WINDIR=" + where + " PELTRA_DRIVE_R=" + where + " " +
         shellQuoted(program("view")) + " " + shellQuoted("R:\\" + name + ".PLT") + " >/dev/null 2>&1";
}

std::string sqliteCommand(const fs::path& database, const std::string& tail) {
  return "sqlite3 -batch -separator '\t' " + shellQuoted(database.string()) + " " + tail;
}

double playerStartSeconds() {
  static double seconds = writeScriptedForm("EMPTY", "") ? medianOfEmptyRuns(playerCommand("EMPTY")) : -1.0;
  return seconds;
}

double sqliteStartSeconds() {
  static double seconds = medianOfEmptyRuns(sqliteCommand(folder() / "EMPTY.DB", "</dev/null >/dev/null"));
  return seconds;
}

// The script's lines that open the connection to the database and R:\RESULT.TXT for its answer.
std::string openingLines(const std::string& database) {
  return "  c& = SQLAutoConnect(\"\", \"\", \"\", \"" + database + "\")\n"
         "  f& = OpenFile(\"R:\\RESULT.TXT\", 4097)\n";
}

const char* kClosingLines = "  a& = CloseFile(f&)\n  a& = SQLDisconnect(c&)\n";

// The fetch loop's checksum of one row, as the script computes it.
long rowChecksum(long sum, const std::string& id, const std::string& name, const std::string& amount) {
  long values = atol(id.c_str()) + (name.size() > 9 ? atol(name.c_str() + 9) : 0);
  return (sum * 31 + values + static_cast<long>(amount.size())) % 1000003;
}

std::vector<std::string> splitLine(const std::string& line, char separator) {
  std::vector<std::string> cells;
  std::stringstream in(line);
  std::string cell;
  while (std::getline(in, cell, separator)) cells.push_back(cell);
  return cells;
}

// What each script writes for the rows sqlite3 prints: the table's count and last row after each
// answer, or the fetch loop's count and checksum.
std::string expectedTableLines(const std::string& printed, size_t perAnswer) {
  std::vector<std::string> lines = splitLine(printed, '\n');
  std::string expected;
  for (size_t end = std::min(perAnswer, lines.size()); end > 0; end = std::min(end + perAnswer, lines.size())) {
    std::vector<std::string> cells = splitLine(lines[end - 1], '\t');
    expected += std::to_string(end);
    for (const std::string& cell : cells) expected += " " + cell;
    expected += "\r\n";
    if (end == lines.size()) break;
  }
  return expected;
}

std::string expectedFetchLines(const std::string& printed) {
  long sum = 0, count = 0;
  for (const std::string& line : splitLine(printed, '\n')) {
    std::vector<std::string> cells = splitLine(line, '\t');
    cells.resize(3);
    sum = rowChecksum(sum, cells[0], cells[1], cells[2]);
    ++count;
  }
  return std::to_string(count) + " " + std::to_string(sum) + "\r\n";
}

std::string insertLines(const std::string& database) {
  return openingLines(database) +
         "  done& = 0\n"
         "  IF SQLBegTran(c&) <> 0 THEN\n"
         "    FOR i& = 1 TO " + std::to_string(kRows) + "\n"
         "      k& = (i& * 7919) MOD 1000003\n"
         "      sql$ = \"INSERT INTO bench VALUES (\" + LTRIM$(STR$(i&)) + \", 'customer \" + "
         "RIGHT$(\"000000\" + LTRIM$(STR$(k&)), 7) + \"', \" + LTRIM$(STR$(i& MOD 5000)) + \".\" + "
         "RIGHT$(\"0\" + LTRIM$(STR$(i& MOD 100)), 2) + \")\"\n"
         "      IF SQLExec(c&, \"\", sql$) <> 0 THEN done& = done& + 1\n"
         "    NEXT i&\n"
         "    IF SQLCommit(c&) = 0 THEN done& = -1\n"
         "  END IF\n"
         "  n& = WriteLine(f&, LTRIM$(STR$(done&)))\n" +
         kClosingLines;
}

std::string selectTableLines(const std::string& database) {
  return openingLines(database) +
         "  IF SQLQuery(c&, \"ROWS\", \"" + kQuery + "\") <> 0 THEN\n"
         "    got& = 0\n"
         "    more& = 1\n"
         "    WHILE more& <> 0\n"
         "      r& = GetNbRow(\"ROWS\")\n"
         "      got& = got& + r&\n"
         "      n& = WriteLine(f&, LTRIM$(STR$(got&)) + \" \" + GetText$(\"ROWS\", r&, 1) + \" \" + "
         "GetText$(\"ROWS\", r&, 2) + \" \" + GetText$(\"ROWS\", r&, 3))\n"
         "      more& = SQLNextRows(c&, \"ROWS\", 32000)\n"
         "    WEND\n"
         "  END IF\n" +
         kClosingLines;
}

std::string fetchLoopLines(const std::string& database) {
  return openingLines(database) +
         "  got& = 0\n"
         "  sum& = 0\n"
         "  IF SQLQuery(c&, \"\", \"" + kQuery + "\") <> 0 THEN\n"
         "    WHILE SQLFetchRow(c&, \"\", 0) <> 0\n"
         "      id$ = SQLValString$(c&, 1, 0)\n"
         "      name$ = SQLValString$(c&, 2, 0)\n"
         "      amount$ = SQLValString$(c&, 3, 0)\n"
         "      k& = VAL(id$) + VAL(MID$(name$, 10))\n"
         "      sum& = (sum& * 31 + k& + LEN(amount$)) MOD 1000003\n"
         "      got& = got& + 1\n"
         "    WEND\n"
         "  END IF\n"
         "  n& = WriteLine(f&, LTRIM$(STR$(got&)) + \" \" + LTRIM$(STR$(sum&)))\n" +
         kClosingLines;
}

// The count and sums of a filled table, to compare ours with sqlite3's.
std::string tableSummary(const fs::path& database) {
  return commandOutput(sqliteCommand(database, shellQuoted("SELECT count(*), sum(id), sum(length(name)), "
                                                           "sum(CAST(round(amount * 100) AS INTEGER)), min(name), max(name) FROM bench")));
}

struct Work {
  const char* name;
  std::string (*script)(const std::string& database);  // the body of Main on the database (a DOS path)
  bool fills;  // fills a fresh database of its own; else reads the filled one
  std::string (*expected)(const std::string& printed);  // the script's answer from the rows sqlite3 prints
};

// The insert's answer: the rows added (its table is compared with sqlite3's).
std::string insertAnswer(const std::string&) { return std::to_string(kRows) + "\r\n"; }
std::string tableAnswer(const std::string& printed) { return expectedTableLines(printed, 32000); }

const Work kWorks[] = {
    {"ScriptInsert", insertLines, true, insertAnswer},
    {"ScriptSelectTable", selectTableLines, false, tableAnswer},
    {"ScriptFetchLoop", fetchLoopLines, false, expectedFetchLines},
};

// The statements sqlite3 reads for the insert: the script's own, in one transaction.
const fs::path& insertStatements() {
  static fs::path file = [] {
    fs::path made = folder() / "INSERTS.SQL";
    std::string sql = "BEGIN;\n";
    for (int i = 1; i <= kRows; ++i) sql += insertStatement(i) + ";\n";
    writeFile(made, sql + "COMMIT;\n");
    return made;
  }();
  return file;
}

void runWork(benchmark::State& state, const Work& work) {
  if (!bench::haveTool("sqlite3")) {
    state.SkipWithError("sqlite3 is not installed");
    return;
  }
  const fs::path ours = work.fills ? folder() / "OURS.DB" : filledDatabase();
  const fs::path theirs = work.fills ? folder() / "THEIRS.DB" : filledDatabase();
  const std::string ourName = ours.filename().string();
  if (!writeScriptedForm(work.name, work.script("R:\\" + ourName))) {
    state.SkipWithError("the form or its script could not be made");
    return;
  }
  const std::string peer = sqliteCommand(
      theirs, (work.fills ? std::string("<").append(shellQuoted(insertStatements().string())) : shellQuoted(kQuery)) + " >/dev/null");
  // The rows sqlite3 prints give the answer the script must write.
  const std::string expected =
      work.fills ? insertAnswer("") : work.expected(commandOutput(sqliteCommand(theirs, shellQuoted(kQuery))));
  const double playerStart = playerStartSeconds(), sqliteStart = sqliteStartSeconds();
  if (playerStart < 0 || sqliteStart < 0) {
    state.SkipWithError("an empty run failed");
    return;
  }
  const fs::path answer = folder() / "RESULT.TXT";
  for (auto _ : state) {
    if (work.fills) {
      freshDatabase(ours);
      freshDatabase(theirs);
    }
    fs::remove(answer);
    double player = bench::commandCpuSeconds(playerCommand(work.name)) - playerStart;
    double sqlite = bench::commandCpuSeconds(peer) - sqliteStart;
    state.SetIterationTime(std::max(player, 1e-9));
    std::string written = readFile(answer);
    if (written != expected || (work.fills && tableSummary(ours) != tableSummary(theirs))) {
      state.SkipWithError(("the script's answer differs from sqlite3's: " + written.substr(0, 200)).c_str());
      return;
    }
    state.counters["ours_ms"] = player * 1e3;
    state.counters["sqlite3_ms"] = sqlite * 1e3;
    if (sqlite > 0) state.counters["x_sqlite3"] = player / sqlite;
  }
  state.counters["player_start_ms"] = playerStart * 1e3;
  state.counters["sqlite3_start_ms"] = sqliteStart * 1e3;
}

const bool kRegistered = [] {
  for (const Work& work : kWorks) {
    benchmark::RegisterBenchmark(work.name, [&work](benchmark::State& state) { runWork(state, work); })
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(9)
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
