// Forms designed in the designer program under Xvfb, by mouse and keyboard as a user would. First
// a form designed end to end: a table given three columns and a title, a masked data field, a
// button whose action runs a script, a menu whose item saves the table; saved, then run in the
// player, where the mask refuses a letter, the button's script fills the table from the field and
// the menu item writes the table to a file. Then a form's script written in the compiler's editor that the designer's
// Edit Script opens, and run from the designer's test window.
#include <gtest/gtest.h>
#include <strings.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "child_process.h"
#include "designer_host.h"
#include "kernel/locked_block.h"
#include "model/far_heap.h"
#include "model/form_file_link.h"
#include "model/form_record.h"
#include "model/property_blocks.h"
#include "model/task_state.h"
#include "win16.h"
#include "x_screen.h"

namespace plt::testing {
namespace {

using namespace peltra_testing;
namespace fs = std::filesystem;

void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// The file of that name in the folder, whatever the case of its letters (DOS names are).
fs::path fileNamed(const fs::path& dir, const std::string& name) {
  std::error_code ignored;
  for (const fs::directory_entry& e : fs::directory_iterator(dir, ignored))
    if (strcasecmp(e.path().filename().c_str(), name.c_str()) == 0) return e.path();
  return dir / name;
}

// Waits up to a minute for a file a program writes.
bool waitForFile(const fs::path& dir, const std::string& name) {
  for (int waited = 0; waited < 60000; waited += 250) {
    fs::path file = fileNamed(dir, name);
    std::error_code ignored;
    if (fs::exists(file) && fs::file_size(file, ignored) > 0) return true;
    pause(250);
  }
  return false;
}

// A user at the X server: keys, text and mouse gestures, each given time to take effect.
class User {
 public:
  User(const XServer& server, std::string dump) : server_(server), dump_(std::move(dump)) {}
  void key(const std::string& keys) {
    server_.xdotool({"key", "--delay", "150", keys});
    settle();
  }
  // Empties the focused field (at most `length` characters) and types the text.
  void retype(const std::string& text, int length = 16) {
    server_.xdotool({"key", "End"});
    server_.xdotool({"key", "--repeat", std::to_string(length), "--delay", "20", "BackSpace"});
    type(text);
  }
  void type(const std::string& text) {
    server_.xdotool({"type", "--delay", "80", text});
    settle();
  }
  void click(int x, int y, int button = 1) {
    server_.xdotool({"mousemove", std::to_string(x), std::to_string(y)});
    server_.xdotool({"click", std::to_string(button)});
    settle();
  }
  void drag(int x0, int y0, int x1, int y1) {
    server_.xdotool({"mousemove", std::to_string(x0), std::to_string(y0)});
    server_.xdotool({"mousedown", "1"});
    server_.xdotool({"mousemove", std::to_string((x0 + x1) / 2), std::to_string((y0 + y1) / 2)});
    server_.xdotool({"mousemove", std::to_string(x1), std::to_string(y1)});
    server_.xdotool({"mouseup", "1"});
    settle();
  }
  // Chooses a tool of the designer's Tools menu by its letter, drags the object out and opens the
  // item of its right-button menu given by its letter.
  void place(const char* tool, int x0, int y0, int x1, int y1, const char* item) {
    key("alt+t");
    key(tool);
    drag(x0, y0, x1, y1);
    click((x0 + x1) / 2, (y0 + y1) / 2, 3);
    key(item);
  }
  // Lets the program answer: a moment, then until two shots of the screen are the same.
  void settle() {
    pause(300);
    Screen screen;
    server_.waitForSettledScreen(dump_, &screen, [](const Screen&) { return true; });
  }

 private:
  const XServer& server_;
  std::string dump_;
};

class DesignThenRun : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* build = std::getenv("PELTRA_BUILD_DIR");
    bin_ = fs::path(build != nullptr ? build : "") / "bin";
    for (const char* program : {"pltedit", "view", "pltcomp"})
      if (access((bin_ / program).c_str(), X_OK) != 0) GTEST_SKIP() << program << " not built";
    const char* tmp = std::getenv("TMPDIR");
    dir_ = fs::path(tmp != nullptr ? tmp : "/tmp") / ("design_run_" + std::to_string(getpid()));
    fs::create_directories(dir_ / "win");
    ASSERT_EQ(DosMapDrive('R', dir_.c_str()), 0u);
  }
  void TearDown() override {
    DosMapDrive('R', nullptr);
    if (std::getenv("PELTRA_KEEP_DUMP") == nullptr) fs::remove_all(dir_);
  }
  // Starts a program of the build in the test's folder, on the server's screen.
  pid_t start(const XServer& server, const std::vector<std::string>& args) {
    fs::path here = fs::current_path();
    fs::current_path(dir_);
    pid_t pid = spawnProgram(args, {"DISPLAY=" + server.display(), "PELTRA_DISPLAY=sdl",
                                    "PELTRA_WINDIR=" + (dir_ / "win").string(), "ASAN_OPTIONS=detect_leaks=0"});
    fs::current_path(here);
    return pid;
  }
  // Starts the designer with the arguments and waits until its design surface shows `colour` at
  // (dx, dy) of the frame's client area; -1 (the designer stopped) when it does not.
  pid_t startDesigner(const XServer& server, const std::vector<std::string>& args, int dx, int dy, uint32_t colour) {
    std::vector<std::string> command{(bin_ / "pltedit").string()};
    command.insert(command.end(), args.begin(), args.end());
    pid_t pid = start(server, command);
    Screen screen;
    if (pid > 0 && !server.waitForSettledScreen((dir_ / "screen.xwd").string(), &screen, [&](const Screen& s) {
          return s.at(clientX() + dx, clientY() + dy) == colour;
        })) {
      stopProgram(pid);
      return -1;
    }
    return pid;
  }
  // The designer frame's client area on the screen.
  static int clientX() { return pltedit::kFrameLeft + GetSystemMetrics(SM_CXFRAME); }
  static int clientY() {
    return pltedit::kFrameTop + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU);
  }

  TaskScope scope_;
  fs::path bin_, dir_;
};

// The objects of the saved form, found by kind.
struct SavedForm {
  HGLOBAL record = 0;
  int table = -1, field = -1, button = -1, menuItem = -1;
  explicit SavedForm(const char* file) : record(READFORMFILE(file, 0)) {
    FormView form(record);
    for (int i = 0; form.valid() && i < form.count(); ++i) {
      switch (form.object(i).kind()) {
        case kKindTable: table = i; break;
        case kKindDataField: field = i; break;
        case kKindButton: button = i; break;
        case kKindMenuItem:
          if (std::string(FARTEXT(form.object(i).name())) == "Saver") menuItem = i;
          break;
        default: break;
      }
    }
  }
  std::string name(int index) const {
    FormView form(record);
    return FARTEXT(form.object(index).name());
  }
  RECT rect(int index) const {
    FormView form(record);
    return form.object(index).rect();
  }
  // The keyword and the first two arguments of the object's action, joined by "|".
  std::string action(int index) const {
    FormView form(record);
    platform::LockedBlock<const char> a{form.object(index).actionBlock()};
    if (!a) return "";
    return std::string(a.get() + action::kKeyword) + "|" + (a.get() + action::kFirst) + "|" + (a.get() + action::kSecond);
  }
  WORD word(int index, size_t offset) const {
    FormView form(record);
    platform::LockedBlock<const uint8_t> p{form.object(index).props()};
    return p ? getU16(p.get(), offset) : 0xFFFF;
  }
  std::string columnTitle(int column) const {
    FormView form(record);
    platform::LockedBlock<const char> p{form.object(table).props()};
    return p ? std::string(p.get() + table::kColumnArray + column * table::kColumnSize + table::kColumnTitle) : "";
  }
  // The form window's client area on the screen: the window at the header's place, its frame,
  // caption and menu bar.
  POINT clientOrigin() const {
    FormView form(record);
    return POINT{static_cast<int16_t>(form.left() + GetSystemMetrics(SM_CXFRAME)),
                 static_cast<int16_t>(form.top() + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) +
                                      GetSystemMetrics(SM_CYMENU))};
  }
  std::string menuText() const {
    FormView form(record);
    platform::LockedBlock<const char> p{form.menuHandle()};
    return p ? std::string(p.get()) : "";
  }
};

TEST_F(DesignThenRun, AFormDesignedInTheDesignerActsAsDesignedInThePlayer) {
  XServer server;
  if (!server.ready()) GTEST_SKIP() << server.problem();
  User user(server, (dir_ / "screen.xwd").string());
  pid_t designer = startDesigner(server, {}, 300, 200, 0xFFFFFF);
  ASSERT_GT(designer, 0) << "the designer's surface was not shown";
  int clientX = DesignThenRun::clientX(), clientY = DesignThenRun::clientY();
  Screen screen;

  // A table of three columns, the first titled "Phone".
  user.place("t", clientX + 120, clientY + 110, clientX + 460, clientY + 210, "p");
  user.key("alt+c");
  user.retype("3", 4);
  user.key("alt+i");
  user.retype("Phone", 4);
  user.key("Return");

  // A data field of masked text with the template "(999)999-9999".
  user.place("f", clientX + 120, clientY + 240, clientX + 380, clientY + 270, "p");
  user.key("alt+m");
  user.retype("(999)999-9999", 12);
  user.key("Return");

  // A button whose click runs its procedure of the form's script.
  user.place("u", clientX + 120, clientY + 300, clientX + 240, clientY + 330, "a");
  user.key("alt+a");
  user.retype("SCRIPT", 12);
  user.key("Return");

  // The menu "Run" with the item "Save" of the menu item object "Saver", whose action saves the
  // table: written in the menu editor, the object made and given its action in the preview.
  user.key("alt+e");
  user.key("m");
  user.type("&Run");
  user.key("Return");
  user.type("  &Save,Saver");
  user.key("Tab");
  user.key("space");
  user.key("alt+e");
  user.key("v");
  user.key("alt+r");
  user.key("s");
  user.key("alt+a");
  user.retype("SAVE", 12);
  user.key("alt+f");
  user.type("FID1");
  user.key("alt+e");
  user.type("MENU.TXT");
  user.key("Return");

  // Saved under a name typed into the file dialog.
  user.click(pltedit::kFrameLeft + 300, pltedit::kFrameTop + 8);
  user.key("alt+f");
  user.key("s");
  user.retype("DESIGN.PLT", 12);
  user.key("Return");
  bool saved = waitForFile(dir_, "DESIGN.PLT");
  stopProgram(designer);
  ASSERT_TRUE(saved) << "the form was not saved";

  // What the designer stored.
  SavedForm form("R:\\DESIGN.PLT");
  ASSERT_GE(form.table, 0);
  ASSERT_GE(form.field, 0);
  ASSERT_GE(form.button, 0);
  ASSERT_GE(form.menuItem, 0);
  EXPECT_EQ(form.word(form.table, table::kColumns), 3);
  EXPECT_EQ(form.columnTitle(1), "Phone");
  EXPECT_EQ(form.word(form.field, data_field::kValueType), kFieldMasked);
  EXPECT_EQ(form.word(form.field, data_field::kFormat3), 1) << "the template's place in the mask list";
  EXPECT_EQ(form.action(form.button), "SCRIPT||");
  EXPECT_EQ(form.menuText(), "&Run\r\n  &Save,Saver");
  EXPECT_EQ(form.name(form.table), "FID1");
  EXPECT_EQ(form.action(form.menuItem), "SAVE|FID1|MENU.TXT");

  // The form's script, beside the form under its name: the button fills a row from the field
  // and the table's own settings.
  fs::path formFile = fileNamed(dir_, "DESIGN.PLT");
  fs::path scriptFile = formFile.string().substr(0, formFile.string().size() - 4) + ".PLS";
  std::ofstream(scriptFile) << "SUB " << form.name(form.button) << "(event)\r\n"
                                     << "  t$ = \"" << form.name(form.table) << "\"\r\n"
                                     << "  n& = AddLine(t$, GetText$(\"" << form.name(form.field)
                                     << "\") + CHR$(9) + STR$(GetNbCol(t$)) + CHR$(9) + GetText$(t$, 0, 1))\r\n"
                                     << "  Save t$, \"OUT.TXT\"\r\n"
                                     << "END SUB\r\n";
  fs::path here = fs::current_path();
  fs::current_path(dir_);
  int compiled = runTool({(bin_ / "pltcomp").string(), scriptFile.filename().string(), "/C"});
  fs::current_path(here);
  ASSERT_EQ(compiled, 0);

  pid_t player = start(server, {(bin_ / "view").string(), formFile.string()});
  ASSERT_GT(player, 0);
  int left = form.clientOrigin().x, top = form.clientOrigin().y;
  RECT field = form.rect(form.field), button = form.rect(form.button);
  ASSERT_TRUE(server.waitForSettledScreen((dir_ / "screen.xwd").string(), &screen, [&](const Screen& s) {
    return s.at(left + (button.left + button.right) / 2, top + button.top + 2) != 0;
  })) << "the form was not shown";
  user.click(left + (field.left + field.right) / 2, top + (field.top + field.bottom) / 2);
  user.type("55x51234567");
  user.key("Tab");
  user.click(left + (button.left + button.right) / 2, top + (button.top + button.bottom) / 2);
  bool filled = waitForFile(dir_, "OUT.TXT");
  user.key("alt+r");
  user.key("s");
  bool menuSaved = waitForFile(dir_, "MENU.TXT");
  server.xdotool({"key", "alt+F4"});
  if (waitForExit(player, 20000) < 0) stopProgram(player);
  ASSERT_TRUE(filled) << "the button's script did not run";
  std::string row = readText(fileNamed(dir_, "OUT.TXT"));
  EXPECT_NE(row.find("5551234567"), std::string::npos) << row;
  EXPECT_EQ(row.find('x'), std::string::npos) << "the mask refuses letters: " << row;
  EXPECT_NE(row.find("\t3\tPhone"), std::string::npos) << row;
  ASSERT_TRUE(menuSaved) << "the menu item's action did not run";
  EXPECT_EQ(readText(fileNamed(dir_, "MENU.TXT")), row);
}

// Edit Script on a form without a script opens the compiler's editor window over FORM.PLS (a new
// file); a procedure typed there for the form's button, compiled from its File menu, runs when
// the button is clicked in the designer's test window.
TEST_F(DesignThenRun, EditScriptOpensTheEditorWhoseCompiledProcedureTheTestedFormRuns) {
  XServer server;
  if (!server.ready()) GTEST_SKIP() << server.problem();
  const char* build = std::getenv("PELTRA_BUILD_DIR");
  fs::path example = fs::path(build != nullptr ? build : "") / "examples/forms/MAIN.PLT";
  if (!fs::exists(example)) GTEST_SKIP() << "example not built";
  fs::copy_file(example, dir_ / "FORM.PLT");
  User user(server, (dir_ / "screen.xwd").string());
  pid_t designer = startDesigner(server, {"FORM.PLT"}, 600, 400, 0xE0ECFF);
  ASSERT_GT(designer, 0) << "the designer's surface was not shown in the form's colour";
  Screen screen;

  user.key("alt+f");
  user.key("i");
  // The editor's window (its own program) is up when its active caption shows (above the title's
  // text, whose length depends on the folder's path).
  COLORREF caption = GetSysColor(COLOR_ACTIVECAPTION);
  uint32_t captionPixel = GetRValue(caption) << 16 | GetGValue(caption) << 8 | GetBValue(caption);
  ASSERT_TRUE(server.waitForSettledScreen((dir_ / "screen.xwd").string(), &screen,
                                          [&](const Screen& s) { return s.at(440, 85) == captionPixel && s.at(700, 85) == captionPixel; }))
      << "the compiler's editor was not shown";
  user.click(440, 240);
  for (const char* line : {"SUB Hello(event, text$)", "  f& = OpenFile(\"RAN.TXT\", 4097)", "  n& = WriteLine(f&, \"ran\")",
                           "  n& = CloseFile(f&)", "END SUB"}) {
    user.type(line);
    user.key("Return");
  }
  user.key("alt+f");
  user.key("c");
  bool compiled = waitForFile(dir_, "FORM.PLX");
  user.key("alt+f");
  user.key("x");
  ASSERT_TRUE(compiled) << "the editor did not compile the script";
  ASSERT_TRUE(server.waitForSettledScreen((dir_ / "screen.xwd").string(), &screen,
                                          [&](const Screen& s) { return s.at(440, 85) != captionPixel; }))
      << "the editor did not end";
  EXPECT_NE(readText(fileNamed(dir_, "FORM.PLS")).find("SUB Hello(event, text$)\r\n"), std::string::npos);

  // The form tested in the designer: its Hello button at (20, 70, 110 x 30) of the window the
  // form's header places at (60, 60).
  // Without a window manager the X keyboard focus stays with the editor's closed window: the
  // mouse chooses File, Test.
  user.click(44, 51);
  user.click(55, 205);
  int left = 60 + GetSystemMetrics(SM_CXFRAME), top = 60 + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION);
  user.click(left + 75, top + 85);
  bool ran = waitForFile(dir_, "RAN.TXT");
  stopProgram(designer);
  ASSERT_TRUE(ran) << "the button did not run the procedure typed in the editor";
  EXPECT_EQ(readText(fileNamed(dir_, "RAN.TXT")), "ran\r\n");
}

}  // namespace
}  // namespace plt::testing
