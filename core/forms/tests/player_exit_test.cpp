// The player program ending while a form whose script ran is still open: on its exit deadline (also
// while a script runs) and through a script's ExitWindows. It must end with exit code 0 and no sanitizer report, whatever
// order the process's clean-ups run in.
#include <cstdlib>

#include "child_process.h"
#include "running_test_support.h"

namespace plt::testing {
namespace {

class PlayerExitTest : public RunningFormTest {
 protected:
  // Writes R:\<name>.PLT whose Main object runs the script's Main when the form loads.
  void writeScriptedForm(const std::string& name, const std::string& mainBody) {
    writeForm(name, "Scripted", {{kKindMenuItem, "Main", RECT{}, kFormLoad, "SCRIPT"}});
    writeScript(name, "SUB Main(event, text$)\n" + mainBody + "END SUB\n");
  }
  // Runs the player headless on R:\<name>.PLT (R: the test's folder); it must end within a minute.
  peltra_testing::ProgramRun runPlayer(const std::string& name, const std::vector<std::string>& env) {
    std::string view = std::string(std::getenv("PELTRA_BUILD_DIR")) + "/bin/view";
    std::string errorFile = (dir_ / "stderr.txt").string();
    std::vector<std::string> fullEnv{"PELTRA_DISPLAY=headless", "PELTRA_WINDIR=" + dir_.string(),
                                     "PELTRA_DRIVE_R=" + dir_.string()};
    fullEnv.insert(fullEnv.end(), env.begin(), env.end());
    return peltra_testing::runToEnd({view, dosPath(name + ".PLT")}, fullEnv, errorFile, 60000);
  }
};

TEST_F(PlayerExitTest, EndsCleanlyOnItsDeadlineAndThroughExitWindows) {
  writeScriptedForm("STAYS", "  SetTitle \"Scripted and still open\"\n");
  writeScriptedForm("QUITS", "  SetTitle \"Leaving\"\n  ExitWindows\n");
  // A load script that never ends: the deadline ends it, and then the program.
  writeScriptedForm("LOOPS", "  WHILE 1\n    n = n + 1\n  WEND\n");
  struct Case {
    const char* form;
    std::vector<std::string> env;
  } cases[] = {{"STAYS", {"PELTRA_EXIT_AFTER=1500"}}, {"QUITS", {}}, {"LOOPS", {"PELTRA_EXIT_AFTER=500"}}};
  for (const Case& c : cases) {
    peltra_testing::ProgramRun result = runPlayer(c.form, c.env);
    EXPECT_EQ(result.status, 0) << c.form << "\n" << result.errors;
    EXPECT_EQ(result.errors.find("Sanitizer"), std::string::npos) << c.form << "\n" << result.errors;
    EXPECT_EQ(result.errors.find("runtime error"), std::string::npos) << c.form << "\n" << result.errors;
  }
}

}  // namespace
}  // namespace plt::testing
