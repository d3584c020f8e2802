// The host interface: text setters, the settings read from WIN.INI in edit mode and in run mode,
// the international record, the action command names and the release of resources.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "model/host_interface.h"
#include "model/intl_records.h"
#include "model/task_state.h"
#include "win16.h"

namespace {

namespace fs = std::filesystem;

// Each test runs in a task of its own, with WIN.INI taken from a fixture (or left empty).
class HostSettingsTest : public ::testing::Test {
 protected:
  // Runs once, before the suite's first test. The process id in the directory name keeps parallel
  // test processes from sharing one WIN.INI, and the earlier PELTRA_WINDIR is remembered because
  // the variable belongs to the whole process.
  static void SetUpTestSuite() {
    const char* source = std::getenv("PELTRA_SOURCE_DIR");
    fs::path fixture = fs::path(source != nullptr ? source : ".") / "core/model/tests/fixtures/win.ini";
    windir_ = fs::temp_directory_path() / ("plt_model_windir_" + std::to_string(getpid()));
    fs::create_directories(windir_);
    fs::copy_file(fixture, windir_ / "WIN.INI", fs::copy_options::overwrite_existing);
    const char* previous = std::getenv("PELTRA_WINDIR");
    previous_ = previous != nullptr ? previous : "";
    setenv("PELTRA_WINDIR", windir_.c_str(), 1);
  }
  static void TearDownTestSuite() {
    // The variable goes back before the directory is removed, so it doesn't name a deleted
    // directory.
    setenv("PELTRA_WINDIR", previous_.c_str(), 1);
    fs::remove_all(windir_);
  }

  // Settings are kept per task, so what one test sets in its own task doesn't reach the next test.
  void SetUp() override {
    first_ = GetCurrentTask();
    task_ = PltCreateTask();
    PltSetCurrentTask(task_);
  }
  void TearDown() override {
    // The first task becomes current again before the test's task ends, so the ended task isn't
    // left as the current one.
    PltSetCurrentTask(first_);
    PltEndTask(task_);
  }
  // Returns a copy, made while the scope still selects the task's state; a reference would outlive
  // that scope.
  static plt::HostSettings settings() {
    plt::TaskScope scope;
    return plt::task().settings;
  }

  static fs::path windir_;
  static std::string previous_;
  HTASK first_ = 0;
  HTASK task_ = 0;
};
fs::path HostSettingsTest::windir_;
std::string HostSettingsTest::previous_;

TEST_F(HostSettingsTest, EditModeReadsTheDesignerKeysOfTheApplicationSection) {
  // Mode and application name come before _INITSYS, which reads the settings by them.
  _SETEDITMODE(1);
  _SETAPPNAME("Designer");
  _INITSYS(0);
  plt::HostSettings s = settings();
  // From here to horzSpacing, every expected value differs from the one run mode gives, so a key
  // that was not read shows up.
  EXPECT_EQ(s.fidGen, 1);
  EXPECT_EQ(s.debug, 1);
  EXPECT_EQ(s.toolBox, 0);
  EXPECT_EQ(s.customToolBox, 0);
  EXPECT_EQ(s.rulers, 1);
  EXPECT_EQ(s.snap, 0);
  EXPECT_EQ(s.horzSpacing, 12);
  EXPECT_EQ(s.vertSpacing, 7);
  EXPECT_EQ(s.sThousand, 1);
  EXPECT_EQ(s.stripTableBlanks, 0);
  EXPECT_STREQ(plt::rulerUnitText(), "cm");  // RulerUnit=2
}

TEST_F(HostSettingsTest, RunModeKeepsTheDesignerDefaultsButReadsTheTableKeys) {
  _SETEDITMODE(0);
  _SETAPPNAME("Designer");
  _INITSYS(0);
  plt::HostSettings s = settings();
  EXPECT_EQ(s.fidGen, 0);
  EXPECT_EQ(s.debug, 0);
  EXPECT_EQ(s.toolBox, 1);
  EXPECT_EQ(s.customToolBox, 1);
  EXPECT_EQ(s.rulers, 0);
  EXPECT_EQ(s.snap, 1);
  EXPECT_EQ(s.horzSpacing, 0);
  // These two match the edit mode values: the table keys are read in both modes.
  EXPECT_EQ(s.sThousand, 1);
  EXPECT_EQ(s.stripTableBlanks, 0);
}

TEST_F(HostSettingsTest, InternationalReadsTheIntlSectionAndSetsTheFieldSeparator) {
  plt::IntlRecord record;
  _INTERNATIONAL(record.bytes);
  EXPECT_EQ(record.dateOrder(), 1);
  EXPECT_EQ(record.timeFormat(), 1);
  EXPECT_EQ(record.dateSeparator(), '-');
  EXPECT_EQ(record.timeSeparator(), '.');
  EXPECT_EQ(record.decimal(), ',');
  EXPECT_EQ(record.listSeparator(), ';');
  EXPECT_STREQ(record.amText(), "vorm");
  EXPECT_STREQ(record.pmText(), "nachm");
  // task() needs a selected state, hence the scope. The expected ';' is the list separator just
  // read.
  plt::TaskScope scope;
  EXPECT_EQ(plt::task().fieldSeparator, ';');
}

TEST_F(HostSettingsTest, MissingIntlKeysGiveTheDefaults) {
  fs::path saved = windir_ / "WIN.SAVE";
  // The suite shares this WIN.INI, so it is moved away for the one call only and is back before
  // any expectation is checked.
  fs::rename(windir_ / "WIN.INI", saved);
  plt::IntlRecord record;
  _INTERNATIONAL(record.bytes);
  fs::rename(saved, windir_ / "WIN.INI");
  EXPECT_EQ(record.dateOrder(), 0);
  EXPECT_EQ(record.dateSeparator(), '/');
  EXPECT_EQ(record.timeSeparator(), ':');
  EXPECT_EQ(record.decimal(), '.');
}

TEST_F(HostSettingsTest, TextSettersCutToTheirFieldWidth) {
  // Twenty letters go in and fourteen, A to N, come back; the sizes below likewise count
  // characters without the NUL.
  EXPECT_STREQ(_SETAPPNAME("ABCDEFGHIJKLMNOPQRST"), "ABCDEFGHIJKLMN");
  EXPECT_EQ(std::string(_SETCMDLINE(std::string(200, 'c').c_str())).size(), 127u);
  EXPECT_EQ(std::string(_SETINFILE(std::string(100, 'f').c_str())).size(), 79u);
  EXPECT_EQ(std::string(_SETAPPTITLE(std::string(30, 't').c_str())).size(), 24u);
  _SETCMDLINE("FORM.PLR /D");
  EXPECT_STREQ(_GETPLTCMDLINE(), "FORM.PLR /D");
}

TEST_F(HostSettingsTest, SqlWindowTableHoldsNineConnections) {
  // Index 8 is the last of nine. At index 9 the setter answers 0 instead of 55, and the getter
  // finds 0.
  EXPECT_EQ(_SETHSQLWIN(8, 77), 77);
  EXPECT_EQ(_GETHSQLWIN(8), 77);
  EXPECT_EQ(_SETHSQLWIN(9, 55), 0);
  EXPECT_EQ(_GETHSQLWIN(9), 0);
}

TEST_F(HostSettingsTest, CommandNamesEndWithTheMarker) {
  EXPECT_STREQ(_GETCOMMANDES(0), "CHAIN");
  // Codes 0 to 67 have names; 68 and anything tested beyond it give the marker, so a loop over the
  // names can stop there.
  EXPECT_STREQ(_GETCOMMANDES(67), "MDIARRANGE");
  EXPECT_STREQ(_GETCOMMANDES(68), "$EOT$");
  EXPECT_STREQ(_GETCOMMANDES(500), "$EOT$");
}

TEST_F(HostSettingsTest, MissingOptionListLibraryIsReturnedAndNotRetried) {
  WORD first = _INITSYS(0);
  // Windows reports a failed library load as a value below 32.
  EXPECT_LT(first, 32);
  EXPECT_EQ(_INITSYS(0), 1);  // the error stays in the module word; the custom controls load
  _RELEASEALLRESOURCES();
  // The second release has no expectation of its own; it only has to return.
  _RELEASEALLRESOURCES();
}

}  // namespace
