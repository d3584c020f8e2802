// The compiler's debugger: the line tags and variable table it works from, and a whole session
// driven headless. The player's session starts in this process with "/D" on a copy of the
// example's objects form, whose script the test compiles; the player finds the debugger window,
// the form's load event stops at its first line, is stepped, runs to a break mark, where a
// variable is read from the window, and goes on to its end.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "player_session.h"
#include "plt.h"
#include "pls_compiler.h"
#include "pltcomp_debugger.h"
#include "win16.h"

namespace {

namespace fs = std::filesystem;
using pltcomp::VariableInfo;

// Compiles small scripts in this process and checks the result twice: as tables, and through a
// debugger window used by a scripted user. That user is actAtStops, a queue poll that copies the
// window into user().stops at each stop and presses the next button of user().plan. The test and
// the poll share only user(), so the window and the plan must be set before the player starts. The
// fixture prepares a folder as drive Q: for the player and clears the shared state, windows and
// messages afterwards.
TEST(DebugTables, EveryStatementLineTagsItsFirstInstructionAndNamedVariablesHaveTheirPlaces) {
  pltcomp::Compilation c = pltcomp::compileSource(
      "TYPE Point\n x AS INTEGER\n y AS DOUBLE\nEND TYPE\n"  // lines 1-4
      "DIM shared$\n"                                          // 5
      "SUB Go(event)\n"                                        // 6
      "  DIM p AS Point, list&(2)\n"                           // 7
      "  n& = event + 1\n"                                     // 8
      "  IF n& > 2 THEN\n"                                     // 9
      "    p.x = n&\n"                                         // 10
      "  END IF\n"                                             // 11
      "  shared$ = \"x\"\n"                                    // 12
      "END SUB\n"                                             // 13
      "SUB Put(BYREF d AS DOUBLE)\nEND SUB\n");
  ASSERT_TRUE(c.ok) << c.message;
  std::vector<int> tagged;
  for (uint16_t line : c.lines) {
    // Entries of 0 carry no line and are dropped.
    if (line != 0) tagged.push_back(line);
  }
  // The whole list is compared, so a line tagged twice or out of order fails as well.
  EXPECT_EQ(tagged, (std::vector<int>{8, 9, 10, 12})) << "DIM makes no code; each other statement is tagged once";

  struct Expected {
    const char* procedure;
    const char* name;
    VariableInfo::Kind kind;
    uint32_t size;
  };
  // The record p is listed field by field and the array element by element, from list&(0) up to
  // the declared bound 2. An empty procedure marks a shared variable; n&, which is used without a
  // DIM, is expected there too.
  const Expected expected[] = {{"", "shared$", VariableInfo::Kind::kText, 256},
                               {"Go", "event", VariableInfo::Kind::kLong, 4},
                               {"Go", "p.x", VariableInfo::Kind::kShort, 2},
                               {"Go", "p.y", VariableInfo::Kind::kDouble, 8},
                               {"Go", "list&(0)", VariableInfo::Kind::kLong, 4},
                               {"Go", "list&(2)", VariableInfo::Kind::kLong, 4},
                               {"", "n&", VariableInfo::Kind::kLong, 4}};
  std::vector<std::pair<uint32_t, uint32_t>> places;
  for (const Expected& e : expected) {
    auto found = std::find_if(c.variables.begin(), c.variables.end(),
                              [&](const VariableInfo& v) { return v.name == e.name; });
    // Stops here when the name is missing, because the lines below read through the iterator.
    ASSERT_NE(found, c.variables.end()) << e.name;
    EXPECT_EQ(found->procedure, e.procedure) << e.name;
    EXPECT_EQ(found->kind, e.kind) << e.name;
    EXPECT_EQ(found->size, e.size) << e.name;
    // Each place is kept as its start and the first offset after it, so a 4-byte variable at 8 is
    // stored as 8 and 12.
    places.emplace_back(found->offset, found->offset + found->size);
  }
  // The parameter is looked up apart from the others: its own place holds just an address, and the
  // type and size of what it points to are in separate fields.
  auto reference = std::find_if(c.variables.begin(), c.variables.end(), [](const VariableInfo& v) { return v.name == "d"; });
  ASSERT_NE(reference, c.variables.end());
  EXPECT_EQ(reference->kind, VariableInfo::Kind::kReference);
  EXPECT_EQ(reference->size, 4u) << "the far address";
  EXPECT_EQ(reference->referenceKind, VariableInfo::Kind::kDouble);
  EXPECT_EQ(reference->referenceSize, 8u);
  std::sort(places.begin(), places.end());
  // Once sorted by start, only neighbours need comparing. Equal values are allowed, as one place
  // may begin where the last one ends.
  for (size_t k = 1; k < places.size(); ++k) EXPECT_LE(places[k - 1].second, places[k].first) << "places overlap";
}

// The script the test runs on the objects form: Main runs when the form loads.
const char kScript[] =
    "' The debugger's test script.\n"     // 1
    "SUB Main(event)\n"                   // 2
    "  total& = 0\n"                      // 3
    "  FOR k& = 1 TO 3\n"                 // 4
    "    total& = total& + k&\n"          // 5
    "  NEXT\n"                            // 6
    "  SetTitle \"total \" + STR$(total&)\n"  // 7
    "  Twice total&\n"                     // 8
    "END SUB\n"                            // 9
    "SUB Twice(BYREF n AS LONG)\n"         // 10
    "  n = n * 2\n"                        // 11
    "END SUB\n";
// Both marks are line numbers in kScript counted from 1, so adding or removing a script line means
// changing them and the stops expected below.
constexpr int kMarkedLine = 7;
constexpr int kMarkedInTwice = 11;

// What the window showed at one stop.
struct Stop {
  std::string status;
  // The chosen item of the source list, or empty when nothing is chosen.
  std::string currentLine;
  std::vector<std::string> variables;
};

std::string textOf(HWND window) {
  char text[256] = {};
  GetWindowText(window, text, sizeof text);
  return text;
}

std::string itemOf(HWND list, LRESULT index) {
  char text[512] = {};
  // A negative index, which LB_GETCURSEL gives when nothing is chosen, skips the call and leaves
  // the text empty. LB_GETTEXT is told no buffer size, so an item has to fit in 511 characters.
  if (index >= 0) SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
  return text;
}

// The user at the debugger window: at each stop, reads what the window shows and presses the
// next button of the plan (Go when the plan is done). It acts whenever the program looks at its
// queue with nothing posted, which is when the stopped run waits.
struct User {
  // While this is 0 the poll does nothing.
  HWND debugger = 0;
  std::vector<WORD> plan;
  std::vector<Stop> stops;
};
// The poll is a plain function without parameters, so it reaches the plan and the stops through
// this one object.
User& user() {
  static User u;
  return u;
}

int actAtStops() {
  User& u = user();
  // The poll stays registered after the test that added it, so it must also cope with no window or
  // one already destroyed.
  if (u.debugger == 0 || !IsWindow(u.debugger)) return -1;
  std::string status = textOf(GetDlgItem(u.debugger, pltcomp::kDebugStatus));
  // Any other status, such as "Ended", means there is nothing to answer.
  if (status.rfind("Stopped", 0) != 0) return -1;
  HWND source = GetDlgItem(u.debugger, pltcomp::kDebugSourceList);
  HWND variables = GetDlgItem(u.debugger, pltcomp::kDebugVariableList);
  Stop stop{status, itemOf(source, SendMessage(source, LB_GETCURSEL, 0, 0)), {}};
  LRESULT count = SendMessage(variables, LB_GETCOUNT, 0, 0);
  for (LRESULT k = 0; k < count; ++k) stop.variables.push_back(itemOf(variables, k));
  // Stored before the button is pressed, since the number of stops picks the button: at the first
  // stop the size is 1 and plan[0] is used. With a plan of five, a sixth stop would get Go.
  u.stops.push_back(stop);
  WORD button = u.stops.size() <= u.plan.size() ? u.plan[u.stops.size() - 1] : pltcomp::kDebugGo;
  SendMessage(u.debugger, WM_COMMAND, button, 0);
  return -1;
}

class DebuggerSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* build = std::getenv("PELTRA_BUILD_DIR");
    fs::path form = fs::path(build != nullptr ? build : ".") / "examples/forms/OBJECTS.PLT";
    // A skip leaves SetUp before dir_ is set, which is how TearDown knows there is no drive or
    // folder to clear.
    if (!fs::exists(form)) GTEST_SKIP() << "example not built";
    std::string pattern = (fs::temp_directory_path() / "debugger_XXXXXX").string();
    // mkdtemp writes the folder's real name over the X's in place, so the pattern has to be a
    // writable string.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    fs::copy_file(form, dir_ / "OBJECTS.PLT");
    std::ofstream(dir_ / "OBJECTS.PLS") << kScript;
    // The result is kept because it is used twice: its library becomes the OBJECTS.PLX beside the
    // form, and the debugger window gets the same compilation, so lines and variables match the
    // code that runs.
    compiled_ = pltcomp::compileSource(kScript);
    ASSERT_TRUE(compiled_.ok) << compiled_.message;
    std::ofstream(dir_ / "OBJECTS.PLX", std::ios::binary)
        .write(reinterpret_cast<const char*>(compiled_.library.data()), static_cast<std::streamsize>(compiled_.library.size()));
    ASSERT_EQ(DosMapDrive('Q', dir_.c_str()), 0u);
    // Static, so the poll is added once per process; a second registration would call it twice and
    // could answer one stop with two buttons.
    static bool pollAdded = false;
    if (!pollAdded) PltAddQueuePoll(actAtStops);
    pollAdded = true;
  }
  void TearDown() override {
    // Comes first so that the poll stays idle while the windows below are closed and messages are
    // pumped.
    user() = User{};
    // The current form is asked for again after each one is destroyed, until none is left.
    for (HWND form = _GETTSTWIN(); form != 0 && IsWindow(form); form = _GETTSTWIN()) DestroyWindow(form);
    if (player_ != 0 && IsWindow(player_)) DestroyWindow(player_);
    if (debugger_ != 0 && IsWindow(debugger_)) DestroyWindow(debugger_);
    PltPumpUntilIdle();
    MSG quit;
    // Takes out whatever is still queued, including a quit message, so that it cannot reach a
    // later test in this process.
    while (PeekMessage(&quit, 0, 0, 0, PM_REMOVE)) {}
    if (!dir_.empty()) {
      // The drive is released before its folder is deleted. The error code form of remove_all
      // keeps a failed deletion from throwing.
      DosMapDrive('Q', nullptr);
      std::error_code ignored;
      fs::remove_all(dir_, ignored);
    }
  }
  // The player's session on the form with "/D", as the compiler's /D starts it.
  HWND startPlayer() {
    std::string program = "view", form = "Q:\\OBJECTS.PLT", debugSwitch = "/D";
    // The strings are local and writable because the argument list needs char pointers; like
    // main's, it ends with a null that the count of 3 leaves out.
    char* arguments[] = {program.data(), form.data(), debugSwitch.data(), nullptr};
    int exitCode = 0;
    player_ = view::startPlayer(3, arguments, &exitCode);
    return player_;
  }
  void mark(int line) {
    // List rows count from 0 and script lines from 1. The row is chosen first because the Break
    // command carries no line of its own.
    SendMessage(GetDlgItem(debugger_, pltcomp::kDebugSourceList), LB_SETCURSEL, static_cast<WPARAM>(line - 1), 0);
    SendMessage(debugger_, WM_COMMAND, pltcomp::kDebugBreak, 0);
  }
  static bool shows(const Stop& stop, const std::string& item) {
    // The whole item must match, so "k& = 1" is not found in "k& = 10".
    return std::find(stop.variables.begin(), stop.variables.end(), item) != stop.variables.end();
  }

  fs::path dir_;
  pltcomp::Compilation compiled_;
  HWND debugger_ = 0;
  HWND player_ = 0;
};

TEST_F(DebuggerSessionTest, StopsAtTheFirstLineStepsRunsToTheMarkReadsAVariableAndGoesOn) {
  // Opened before the player starts, because the player looks for this window.
  debugger_ = pltcomp::openDebuggerWindow("OBJECTS.PLS", kScript, compiled_, "Q:\\OBJECTS.PLX");
  ASSERT_NE(debugger_, 0);
  EXPECT_EQ(FindWindow("PLTCOMP", "Peltra Compiler - OBJECTS.PLS"), debugger_);
  mark(kMarkedLine);
  mark(kMarkedInTwice);
  HWND source = GetDlgItem(debugger_, pltcomp::kDebugSourceList);
  // The first column is blank until the line is the current one, the second holds the break mark,
  // and the number ends in the sixth.
  EXPECT_EQ(itemOf(source, kMarkedLine - 1).substr(0, 6), " *   7");
  user().debugger = debugger_;
  user().plan = {pltcomp::kDebugStep, pltcomp::kDebugStep, pltcomp::kDebugGo, pltcomp::kDebugGo, pltcomp::kDebugGo};

  ASSERT_NE(startPlayer(), 0);
  PltPumpUntilIdle();  // the form opens; its load event runs under the debugger

  const std::vector<Stop>& stops = user().stops;
  // The checks below index up to stops[4], so a different count ends the test here.
  ASSERT_EQ(stops.size(), 5u) << "line 3, a step to 4, a step to 5, Go to the mark, Go to the mark in Twice";
  const char* lines[] = {"Stopped at line 3", "Stopped at line 4", "Stopped at line 5", "Stopped at line 7",
                         "Stopped at line 11"};
  for (size_t k = 0; k < stops.size(); ++k) {
    EXPECT_EQ(stops[k].status, lines[k]);
    EXPECT_EQ(stops[k].currentLine.substr(0, 1), ">") << "the stopped line is chosen and marked";
  }
  EXPECT_NE(stops[3].currentLine.find("SetTitle"), std::string::npos);
  EXPECT_TRUE(shows(stops[2], "k& = 1")) << "the loop's first turn";
  EXPECT_TRUE(shows(stops[3], "total& = 6")) << "at the mark the loop has added 1, 2 and 3";
  // The loop ends when its variable passes the limit, so after 1 TO 3 it is left at 4.
  EXPECT_TRUE(shows(stops[3], "k& = 4"));
  for (const std::string& item : stops[0].variables) EXPECT_NE(item.rfind("Twice: ", 0), 0u) << "another procedure's " << item;
  EXPECT_NE(std::find_if(stops[0].variables.begin(), stops[0].variables.end(),
                         [](const std::string& item) { return item.rfind("Main: event = ", 0) == 0; }),
            stops[0].variables.end())
      << "the stopped procedure's own";
  EXPECT_TRUE(shows(stops[4], "Twice: n = 6")) << "the caller's variable, through the parameter's address";
  EXPECT_EQ(textOf(GetDlgItem(debugger_, pltcomp::kDebugStatus)), "Ended");
  EXPECT_EQ(textOf(_GETTSTWIN()), "total 6") << "the run went on to its end after Go";
  EXPECT_EQ(_GETEXECSCRIPT(), 0);
}

}  // namespace
