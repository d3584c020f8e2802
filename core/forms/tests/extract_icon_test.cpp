// The icons a script extracts: from icon files on disk, from files that hold none, and from an
// icon file inside the runtime pack, which is copied out to a temporary file and removed again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "../../model/tests/file_test_support.h"
#include "plt_script_api.h"
#include "model/host_interface.h"
#include "model/runtime_pack.h"
#include "win16.h"

namespace plt::testing {
namespace {

// The tests put icon files and a text file on a temporary drive, ask PLEXTRACTICON for an icon by
// file and number, and check the handle or the reason code it answers. This value is never
// compared with a result: a case that expects it accepts any handle above 1, while 0 and 1 are
// compared exactly.
constexpr WORD kAnIcon = 0xFFFF;  // any handle above 1

struct IconCase {
  const char* name;
  const char* file;
  WORD number;
  WORD expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const IconCase& c, std::ostream* os) { *os << c.name; }

class ExtractIconTest : public ::testing::Test {
 protected:
  // PELTRA_SOURCE_DIR has to name the source root, from which the sample icon is read. Its bytes
  // are kept in icon_ so that a test can also put them into a pack.
  void SetUp() override {
    _SETEDITMODE(0);
    icon_ = readFile(std::string(std::getenv("PELTRA_SOURCE_DIR")) + "/player/res/pletst.ico");
    ASSERT_FALSE(icon_.empty());
    writeFile(drive_.host("APP.ICO"), icon_);
    writeFile(drive_.host("NOTE.TXT"), textBytes("no icon in here"));
  }
  // Edit mode is set back to 1 and the pack is released here, so that neither carries over into
  // the next test.
  void TearDown() override {
    _RELEASEPLR();
    _SETEDITMODE(1);
  }
  // The host directory where temporary files are made.
  static std::filesystem::path temporaryDirectory() {
    // With a number other than 0, GetTempFileName only builds a name and creates no file, so
    // asking for the directory does not disturb the count.
    char dos[144] = {}, host[512] = {};
    GetTempFileName(0, "~PL", 1, dos);
    DosToHostPath(dos, host, sizeof host);
    return std::filesystem::path(host).parent_path();
  }
  static int temporaryIconCopies() {
    int count = 0;
    // rfind from position 0 can match only at the start of the name, which makes this a prefix
    // test.
    for (const auto& entry : std::filesystem::directory_iterator(temporaryDirectory()))
      if (entry.path().filename().string().rfind("~~PL", 0) == 0) ++count;
    return count;
  }

  TaskScope scope_;
  TempDrive drive_;
  Bytes icon_;
};

class ExtractIconCases : public ExtractIconTest, public ::testing::WithParamInterface<IconCase> {};

TEST_P(ExtractIconCases, AnswersTheIconOrWhyThereIsNone) {
  const IconCase& c = GetParam();
  // Icon numbers count from 0, so number 1 asks a file of one icon for a second and gets 0.
  WORD icon = PLEXTRACTICON(0, c.file, c.number);
  if (c.expected == kAnIcon) {
    EXPECT_GT(icon, 1);
    EXPECT_TRUE(DestroyIcon(icon));
  } else {
    EXPECT_EQ(icon, c.expected);
  }
}

const IconCase kCases[] = {
    {"IconFileFirstIcon", "T:\\APP.ICO", 0, kAnIcon},
    {"IconFileHoldsOneIcon", "T:\\APP.ICO", 1, 0},
    {"FileOfNoIconKind", "T:\\NOTE.TXT", 0, 1},
    {"MissingFile", "T:\\MISSING.ICO", 0, 0},
    {"EmptyName", "", 0, 0},
};

// The case names become part of the test names, so they must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Files, ExtractIconCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<IconCase>& info) { return std::string(info.param.name); });

TEST_F(ExtractIconTest, APackedIconIsReadThroughATemporaryCopyThatIsRemoved) {
  writeFile(drive_.host("APP.PLR"), buildPack({{"MAIN.PLT", textBytes("form"), {}}, {"PACKED.ICO", icon_, {}}}, true));
  char name[128];
  lstrcpyn(name, drive_.dos("APP.PLR").c_str(), sizeof name);
  ASSERT_NE(_INITPLR(name), 0);
  // Counting before and after, instead of expecting none, lets copies left by earlier runs stay
  // without failing the test.
  int before = temporaryIconCopies();
  // The directory does not exist, so the icon can only come from the pack, where the entry is
  // found by its file name alone.
  WORD icon = PLEXTRACTICON(0, "C:\\NOWHERE\\PACKED.ICO", 0);  // no such file on disk
  EXPECT_GT(icon, 1);
  DestroyIcon(icon);
  // A number past the last icon fails after the pack has been opened, so the count below covers
  // the failing call as well as the successful one.
  EXPECT_EQ(PLEXTRACTICON(0, "PACKED.ICO", 1), 0);
  EXPECT_EQ(temporaryIconCopies(), before);
}

}  // namespace
}  // namespace plt::testing
