// The compiler's debugger: the line tags and variable table it works from, and a whole session
// driven headless. The player's session starts in this process with "/D" on a copy of the
// example's objects form, whose script the test compiles; the player finds the debugger window,
// the form's load event stops at its first line, is stepped, runs to a break mark, where a
// variable is read from the window, and goes on to its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "form_folder_test.h"
#include "player_session.h"
#include "plt.h"
#include "pls_compiler.h"
#include "pltcomp_debugger.h"
#include "win16.h"

namespace {

using pltcomp::VariableInfo;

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
    if (line != 0) tagged.push_back(line);
  }
  EXPECT_EQ(tagged, (std::vector<int>{8, 9, 10, 12})) << "DIM makes no code; each other statement is tagged once";

  struct Expected {
    const char* procedure;
    const char* name;
    VariableInfo::Kind kind;
    uint32_t size;
  };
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
    ASSERT_NE(found, c.variables.end()) << e.name;
    EXPECT_EQ(found->procedure, e.procedure) << e.name;
    EXPECT_EQ(found->kind, e.kind) << e.name;
    EXPECT_EQ(found->size, e.size) << e.name;
    places.emplace_back(found->offset, found->offset + found->size);
  }
  auto reference = std::find_if(c.variables.begin(), c.variables.end(), [](const VariableInfo& v) { return v.name == "d"; });
  ASSERT_NE(reference, c.variables.end());
  EXPECT_EQ(reference->kind, VariableInfo::Kind::kReference);
  EXPECT_EQ(reference->size, 4u) << "the far address";
  EXPECT_EQ(reference->referenceKind, VariableInfo::Kind::kDouble);
  EXPECT_EQ(reference->referenceSize, 8u);
  std::sort(places.begin(), places.end());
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
constexpr int kMarkedLine = 7;
constexpr int kMarkedInTwice = 11;

// What the window showed at one stop.
struct Stop {
  std::string status;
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
  if (index >= 0) SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
  return text;
}

// The user at the debugger window: at each stop, reads what the window shows and presses the
// next button of the plan (Go when the plan is done). It acts whenever the program looks at its
// queue with nothing posted, which is when the stopped run waits.
struct User {
  HWND debugger = 0;
  std::vector<WORD> plan;
  std::vector<Stop> stops;
  std::function<void()> whileRunning;  // what the user does when the run is not stopped
  std::function<WORD()> atStop;        // instead of the plan: the button to press now, 0 for none
};
User& user() {
  static User u;
  return u;
}

int actAtStops() {
  User& u = user();
  if (u.debugger == 0 || !IsWindow(u.debugger)) return -1;
  std::string status = textOf(GetDlgItem(u.debugger, pltcomp::kDebugStatus));
  if (status.rfind("Stopped", 0) != 0) {
    if (u.whileRunning) u.whileRunning();
    return -1;
  }
  if (u.atStop) {
    if (WORD button = u.atStop()) SendMessage(u.debugger, WM_COMMAND, button, 0);
    return -1;
  }
  HWND source = GetDlgItem(u.debugger, pltcomp::kDebugSourceList);
  HWND variables = GetDlgItem(u.debugger, pltcomp::kDebugVariableList);
  Stop stop{status, itemOf(source, SendMessage(source, LB_GETCURSEL, 0, 0)), {}};
  LRESULT count = SendMessage(variables, LB_GETCOUNT, 0, 0);
  for (LRESULT k = 0; k < count; ++k) stop.variables.push_back(itemOf(variables, k));
  u.stops.push_back(stop);
  WORD button = u.stops.size() <= u.plan.size() ? u.plan[u.stops.size() - 1] : pltcomp::kDebugGo;
  SendMessage(u.debugger, WM_COMMAND, button, 0);
  return -1;
}

// A form of the example run by the player's session with "/D" under a debugger window: the
// user at the window acts from the queue's poll.
class DebuggedFormTest : public FormFolderTest {
 protected:
  void SetUp() override {
    static bool pollAdded = false;
    if (!pollAdded) PltAddQueuePoll(actAtStops);
    pollAdded = true;
  }
  void TearDown() override {
    user() = User{};
    FormFolderTest::TearDown();
  }
  // The source's library beside the forms, as the compiler writes it.
  static pltcomp::Compilation compileInto(const std::filesystem::path& library, const std::string& source) {
    pltcomp::Compilation compiled = pltcomp::compileSource(source);
    std::ofstream(library, std::ios::binary)
        .write(reinterpret_cast<const char*>(compiled.library.data()), static_cast<std::streamsize>(compiled.library.size()));
    return compiled;
  }
  // The player's session on the form with "/D", as the compiler's /D starts it.
  HWND startPlayer(const char* formFile) {
    user().debugger = compiler_;
    std::string program = "view", form = formFile, debugSwitch = "/D";
    char* arguments[] = {program.data(), form.data(), debugSwitch.data(), nullptr};
    int exitCode = 0;
    player_ = view::startPlayer(3, arguments, &exitCode);
    return player_;
  }
};

class DebuggerSessionTest : public DebuggedFormTest {
 protected:
  void SetUp() override {
    DebuggedFormTest::SetUp();
    if (!copyExampleForm("OBJECTS.PLT", "OBJECTS.PLT")) GTEST_SKIP() << "example not built";
    std::ofstream(dir_ / "OBJECTS.PLS") << kScript;
    compiled_ = compileInto(dir_ / "OBJECTS.PLX", kScript);
    ASSERT_TRUE(compiled_.ok) << compiled_.message;
  }
  void mark(int line) {
    SendMessage(GetDlgItem(debugger_, pltcomp::kDebugSourceList), LB_SETCURSEL, static_cast<WPARAM>(line - 1), 0);
    SendMessage(debugger_, WM_COMMAND, pltcomp::kDebugBreak, 0);
  }
  static bool shows(const Stop& stop, const std::string& item) {
    return std::find(stop.variables.begin(), stop.variables.end(), item) != stop.variables.end();
  }

  pltcomp::Compilation compiled_;
  HWND& debugger_ = compiler_;
};

TEST_F(DebuggerSessionTest, StopsAtTheFirstLineStepsRunsToTheMarkReadsAVariableAndGoesOn) {
  debugger_ = pltcomp::openDebuggerWindow("OBJECTS.PLS", kScript, compiled_, "Q:\\OBJECTS.PLX");
  ASSERT_NE(debugger_, 0);
  EXPECT_EQ(FindWindow("PLTCOMP", "Peltra Compiler - OBJECTS.PLS"), debugger_);
  mark(kMarkedLine);
  mark(kMarkedInTwice);
  HWND source = GetDlgItem(debugger_, pltcomp::kDebugSourceList);
  EXPECT_EQ(itemOf(source, kMarkedLine - 1).substr(0, 6), " *   7");
  user().debugger = debugger_;
  user().plan = {pltcomp::kDebugStep, pltcomp::kDebugStep, pltcomp::kDebugGo, pltcomp::kDebugGo, pltcomp::kDebugGo};

  ASSERT_NE(startPlayer("Q:\\OBJECTS.PLT"), 0);
  PltPumpUntilIdle();  // the form opens; its load event runs under the debugger

  const std::vector<Stop>& stops = user().stops;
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

// The example's main form under the debugger.
class MainFormDebugTest : public DebuggedFormTest {
 protected:
  void SetUp() override {
    DebuggedFormTest::SetUp();
    if (!copyExampleForm("MAIN.PLT", "MAIN.PLT") || !copyExampleForm("ASK.PLT", "ASK.PLT")) GTEST_SKIP() << "example not built";
    const char* sources = std::getenv("PELTRA_SOURCE_DIR");
    for (const char* name : {"MAIN", "ASK"}) {
      std::ifstream in(std::filesystem::path(sources != nullptr ? sources : ".") / "examples/app" / (std::string(name) + ".PLS"));
      std::stringstream text;
      text << in.rdbuf();
      scripts_[name] = text.str();
      pltcomp::Compilation compiled = compileInto(dir_ / (std::string(name) + ".PLX"), text.str());
      ASSERT_TRUE(compiled.ok) << name << ": " << compiled.message;
      if (std::string(name) == "MAIN") main_ = compiled;
    }
  }
  // The debugger over MAIN.PLS, then the player's session on the main form; answers the main
  // form.
  HWND startUnderDebugger() {
    compiler_ = pltcomp::openDebuggerWindow("MAIN.PLS", scripts_["MAIN"], main_, "Q:\\MAIN.PLX");
    if (compiler_ == 0 || startPlayer("Q:\\MAIN.PLT") == 0) return 0;
    PltPumpUntilIdle();
    // The form's load event (its check of the files beside it) ran first: its stops are the start's.
    user().stops.clear();
    return _GETTSTWIN();
  }
  std::map<std::string, std::string> scripts_;
  pltcomp::Compilation main_;
};

// The child window of the form showing the text (its button).
HWND childShowing(HWND form, const char* text) {
  for (HWND child = GetWindow(form, GW_CHILD); child != 0; child = GetWindow(child, GW_HWNDNEXT))
    if (textOf(child) == text) return child;
  return 0;
}

void clickInside(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  PltTestClick((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// A mark on the line after ModalPopup stops the Ask run once the question form has been answered
// (the form's load, stopped at its first line, went on with Go), and the run then ends.
TEST_F(MainFormDebugTest, AMarkOnTheLineAfterAModalPopupStopsTheRunOnceThePopupIsAnswered) {
  constexpr int kAfterPopup = 11;
  bool answered = false;
  user().whileRunning = [&answered] {
    HWND question = GetActiveWindow();
    if (answered || textOf(question) != "Question") return;
    if (HWND yes = childShowing(question, "Yes")) {
      answered = true;
      clickInside(yes);
    }
  };
  HWND mainForm = startUnderDebugger();
  ASSERT_NE(mainForm, 0);
  HWND source = GetDlgItem(compiler_, pltcomp::kDebugSourceList);
  ASSERT_NE(itemOf(source, kAfterPopup - 1).find("Display \"Greeting\", \"You answered: \""), std::string::npos);
  SendMessage(source, LB_SETCURSEL, kAfterPopup - 1, 0);
  SendMessage(compiler_, WM_COMMAND, pltcomp::kDebugBreak, 0);
  HWND ask = childShowing(mainForm, "Ask...");
  ASSERT_NE(ask, 0);
  clickInside(ask);
  PltPumpUntilIdle();

  EXPECT_TRUE(answered) << "the question form was not shown";
  // The form's load went on with Go, so the Ask run stops at its mark alone.
  ASSERT_EQ(user().stops.size(), 1u) << "the mark after the popup";
  EXPECT_EQ(user().stops[0].status, "Stopped at line 11");
  EXPECT_EQ(textOf(GetDlgItem(compiler_, pltcomp::kDebugStatus)), "Ended");
}

// The form's Close command (its Quit button) closes the main form while the debugger is open, so
// the player ends; a close asked while a run is stopped waits for the run's end.
TEST_F(MainFormDebugTest, TheMainFormsCloseCommandEndsThePlayerUnderTheDebugger) {
  HWND mainForm = startUnderDebugger();
  ASSERT_NE(mainForm, 0);
  ASSERT_TRUE(IsWindow(player_));
  // Stopped at the first line of Hello (marked: the load went on with Go), the user presses Quit,
  // then Go.
  HWND source = GetDlgItem(compiler_, pltcomp::kDebugSourceList);
  ASSERT_NE(itemOf(source, 2).find("Display \"Greeting\", \"Hello from the script!\""), std::string::npos);
  SendMessage(source, LB_SETCURSEL, 2, 0);
  SendMessage(compiler_, WM_COMMAND, pltcomp::kDebugBreak, 0);
  bool quitPressed = false;
  HWND hello = childShowing(mainForm, "Hello"), quit = childShowing(mainForm, "Quit");
  ASSERT_NE(hello, 0);
  ASSERT_NE(quit, 0);
  user().atStop = [&] {
    if (quitPressed) return pltcomp::kDebugGo;
    quitPressed = true;
    clickInside(quit);
    return WORD{0};
  };
  clickInside(hello);
  PltPumpUntilIdle();
  EXPECT_TRUE(quitPressed);
  EXPECT_FALSE(IsWindow(mainForm)) << "the form closed once the stopped run had gone on to its end";
  EXPECT_FALSE(IsWindow(player_)) << "the player ends with its main form";
}

// The window lies wholly on the screen beside the main form, so neither hides the other's edge
// (its system menu box and the "*" column stay in sight while the form is active), and its
// source list scrolls sideways to the end of the longest line.
TEST_F(MainFormDebugTest, TheWindowStandsOnTheScreenBesideTheFormAndScrollsToLongLines) {
  HWND mainForm = startUnderDebugger();
  ASSERT_NE(mainForm, 0);
  RECT debugger, form, overlap;
  GetWindowRect(compiler_, &debugger);
  GetWindowRect(mainForm, &form);
  EXPECT_GE(debugger.left, 0);
  EXPECT_GE(debugger.top, 0);
  EXPECT_LE(debugger.right, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_LE(debugger.bottom, GetSystemMetrics(SM_CYSCREEN));
  EXPECT_FALSE(IntersectRect(&overlap, &debugger, &form)) << "the form covers part of the debugger";
  EXPECT_EQ(GetActiveWindow(), mainForm);
  int sysBoxX = debugger.left + GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXSIZE) / 2;
  int sysBoxY = debugger.top + GetSystemMetrics(SM_CYFRAME) + 3;
  EXPECT_EQ(PltScreenPixel(sysBoxX, sysBoxY), GetSysColor(COLOR_BTNFACE)) << "the system menu box is shown";

  HWND source = GetDlgItem(compiler_, pltcomp::kDebugSourceList);
  RECT list;
  GetClientRect(source, &list);
  EXPECT_NE(GetWindowLong(source, GWL_STYLE) & WS_HSCROLL, 0);
  LRESULT extent = SendMessage(source, LB_GETHORIZONTALEXTENT, 0, 0);
  EXPECT_GT(extent, list.right) << "the first line is longer than the list is wide";
  HDC dc = GetDC(source);
  HGDIOBJ old = SelectObject(dc, static_cast<HGDIOBJ>(SendMessage(source, WM_GETFONT, 0, 0)));
  std::string first = itemOf(source, 0);
  LRESULT firstWidth = LOWORD(GetTextExtent(dc, first.c_str(), static_cast<int>(first.size())));
  if (old != 0) SelectObject(dc, old);
  ReleaseDC(source, dc);
  EXPECT_GE(extent, firstWidth);
}

}  // namespace
