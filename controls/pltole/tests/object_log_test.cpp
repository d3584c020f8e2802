// PLTOLE's object names and its error log in the current directory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "object_log.h"
#include "win16.h"

namespace {

// The name counter outlives the calls, so the first expectation needs a process in which no name
// was drawn before this test.
TEST(ObjectLog, NamesCountFromOneThousandAndRestartAfterTheDocument) {
  EXPECT_EQ(pltole::NEXTOBJECTNAME(), "OLE[1000]");
  EXPECT_EQ(pltole::NEXTOBJECTNAME(), "OLE[1001]");
  // Restarting does not bring back the initial state: the next name is OLE[1001], one above the
  // very first.
  pltole::restartObjectNames();
  EXPECT_EQ(pltole::NEXTOBJECTNAME(), "OLE[1001]");
}

TEST(ObjectLog, LinesAreAppendedToTheLogFile) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("pltole_log_" + std::to_string(getpid()));
  fs::create_directories(dir);
  char dos[128] = {};
  ASSERT_EQ(HostToDosPath(dir.c_str(), dos, sizeof dos), 0u);
  const UINT oldDrive = DosGetDrive();
  char oldDir[DOS_MAX_CURDIR] = {};
  DosGetCurrentDir(0, oldDir, sizeof oldDir);
  DosSetDrive(static_cast<UINT>(dos[0] - 'A'));
  ASSERT_EQ(DosSetCurrentDir(dos), 0u);
  pltole::appendToErrorLog(pltole::errorLine(3, 13));
  pltole::appendToErrorLog(pltole::errorLine(0, 21));
  std::ifstream in(dir / "pltole.err", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // Method numbers are padded to two places, so 3 stands after two blanks.
  EXPECT_EQ(text.str(), "Method:  3, Error: 13\r\nMethod:  0, Error: 21\r\n");
  // The old drive and directory come back before the removal, so the process does not stand in the
  // directory being deleted.
  DosSetDrive(oldDrive);
  DosSetCurrentDir((std::string(1, static_cast<char>('A' + oldDrive)) + ":\\" + oldDir).c_str());
  fs::remove_all(dir);
}

}  // namespace
