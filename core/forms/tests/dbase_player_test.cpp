// The player as a program, headless, on a form whose script writes a dBase file through the form
// commands and the built-ins and then is killed (SIGKILL) while the file is still open: every
// record, tag, count and index key that a call answered as written is in the files.
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "child_process.h"
#include "dbase_test_support.h"

namespace plt::testing {
namespace {

constexpr RECT kBox(int row) { return RECT{20, static_cast<int16_t>(10 + 30 * row), 200, static_cast<int16_t>(35 + 30 * row)}; }

class DbasePlayerTest : public DbaseFormTest {
 protected:
  // Starts the player on R:\<name>.PLT; it ends by itself after a minute at the latest.
  pid_t startPlayer(const std::string& name) {
    std::string view = std::string(std::getenv("PELTRA_BUILD_DIR")) + "/bin/view";
    return peltra_testing::spawnProgram({view, dosPath(name + ".PLT")},
                                        {"PELTRA_DISPLAY=headless", "PELTRA_WINDIR=" + dir_.string(),
                                         "PELTRA_DRIVE_R=" + dir_.string(), "PELTRA_EXIT_AFTER=60000",
                                         "ASAN_OPTIONS=detect_leaks=0"},
                                        (dir_ / "stderr.txt").string());
  }
  // Waits up to 30 seconds for the host file.
  bool appears(const std::string& file) {
    for (int waited = 0; waited < 30000; waited += 50) {
      if (std::filesystem::exists(dir_ / file)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
};

TEST_F(DbasePlayerTest, WhatTheCallsAnsweredAsWrittenOutlivesAKilledPlayer) {
  writeDates({{"FIRST", "19450301"}, {"SECOND", "19930301"}});
  ASSERT_EQ(DBICREAT(dosPath("NAMES.NDX").c_str(), "NAME", 10, 'C'), 0u);
  writeForm("WRITES", "Writes",
            {{kKindInputBox, "Name", kBox(0)},
             {kKindInputBox, "Born", kBox(1)},
             {kKindMenuItem, "Main", RECT{}, kFormLoad, "SCRIPT"}});
  // One record appended from the form, one rewritten, one tagged, forty appended one per call,
  // a key added; DONE.DBF then tells the test that the script is through.
  writeScript("WRITES", R"(SUB Main(event, text$)
  DBAccess "R:\DATES.DBF"
  DBAppend
  SetCurText "Name", "BOXED"
  DBWrite
  a& = SeekDBRecord(1, 1)
  a& = SetDBField(1, 1, "EDITED")
  a& = WriteDBRecord(1)
  a& = DeleteDBRecord(1, 2)
  FOR i% = 1 TO 40
    a& = ReadDBRecord(1, "A")
    a& = SetDBField(1, 1, "N" + STR$(i%))
    a& = WriteDBRecord(1)
  NEXT i%
  n& = OpenNDXFile("R:\NAMES.NDX")
  a& = AddNDXKey(n&, "BOXED", 3)
  a& = DefDBField("DONE", "C", 1, 0)
  a& = CreateDBFile("R:\DONE.DBF")
END SUB
)");
  pid_t player = startPlayer("WRITES");
  ASSERT_GT(player, 0);
  bool done = appears("DONE.DBF");
  kill(player, SIGKILL);
  peltra_testing::waitForExit(player, 10000);
  ASSERT_TRUE(done) << "the script did not finish";

  std::string expected = "EDITED 1945-03-01\nBOXED None\n";
  for (int i = 1; i <= 40; ++i) expected += "N" + std::to_string(i) + " None\n";
  EXPECT_EQ(datesRead(), expected);
  WORD ndx = 0;
  ASSERT_EQ(DBIOPEN(dosPath("NAMES.NDX").c_str(), 0, &ndx), 0u);
  char key[11];
  DBFSTRCPY(key, 'l', 10, "BOXED");
  LONG recno = 0;
  EXPECT_EQ(DBTKEY(ndx, key, &recno), 0u);
  EXPECT_EQ(recno, 3);
  DBICLOSE(ndx);
}

}  // namespace
}  // namespace plt::testing
