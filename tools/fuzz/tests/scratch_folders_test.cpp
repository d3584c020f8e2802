// The fuzz targets that work on files make them in a scratch folder under the temporary folder:
// replaying a corpus must leave that temporary folder as it found it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "child_process.h"

namespace {

namespace fs = std::filesystem;

struct Target {
  const char* replay;  // program in the build's tests folder
  const char* corpus;  // folder under the source tree
};

void PrintTo(const Target& target, std::ostream* out) { *out << target.replay; }

class ScratchFolderTest : public ::testing::TestWithParam<Target> {};

TEST_P(ScratchFolderTest, ReplayLeavesNothingInTheTemporaryFolder) {
  std::string program = std::string(std::getenv("PELTRA_BUILD_DIR")) + "/tests/" + GetParam().replay;
  if (access(program.c_str(), X_OK) != 0) GTEST_SKIP() << "no replay program (libFuzzer build)";
  fs::path temp = fs::temp_directory_path() / ("peltra_scratch_test_" + std::to_string(getpid()));
  fs::create_directories(temp);
  std::string corpus = std::string(std::getenv("PELTRA_SOURCE_DIR")) + "/" + GetParam().corpus;
  pid_t pid = peltra_testing::spawnProgram({program, corpus}, {"TMPDIR=" + temp.string()}, "/dev/null");
  ASSERT_GT(pid, 0);
  EXPECT_EQ(peltra_testing::waitForExit(pid, 120000), 0);
  std::string left;
  for (const fs::directory_entry& entry : fs::directory_iterator(temp)) left += entry.path().filename().string() + " ";
  EXPECT_EQ(left, "");
  fs::remove_all(temp);
}

INSTANTIATE_TEST_SUITE_P(
    FileFuzzTargets, ScratchFolderTest,
    ::testing::Values(Target{"dbkit_dbf_fuzz_replay", "dbkit/fuzz/corpus/dbkit_dbf_fuzz"},
                      Target{"dbkit_ndx_fuzz_replay", "dbkit/fuzz/corpus/dbkit_ndx_fuzz"},
                      Target{"plt_form_file_fuzz_replay", "core/model/fuzz/corpus/plt_form_file_fuzz"},
                      Target{"pltdll_fill_patterns_fuzz_replay", "toolbox/base/fuzz/corpus/pltdll_fill_patterns_fuzz"},
                      Target{"profile_fuzz_replay", "platform/fuzz/corpus/profile_fuzz"},
                      Target{"find_record_fuzz_replay", "platform/fuzz/corpus/find_record_fuzz"}),
    [](const ::testing::TestParamInfo<Target>& info) { return std::string(info.param.replay); });

}  // namespace
