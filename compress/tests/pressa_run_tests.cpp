// PRESSA runs on real files through the DOS layer: in-process through the parsed command line, and
// as the program itself, started the way WinExec starts it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "command_line.h"
#include "compressed_header.h"
#include "engine_test_support.h"
#include "pressa_run.h"
#include "win16.h"

namespace pressa {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;

// A temporary folder mapped as drive P: for the run.
class PressaFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = testing::makeTemporaryFolder("pressa-run");
    ASSERT_FALSE(folder_.empty());
    ASSERT_EQ(DosMapDrive('P', folder_.c_str()), 0u);
  }
  void TearDown() override {
    DosMapDrive('P', nullptr);
    fs::remove_all(folder_);
  }

  void put(const char* name, const Bytes& bytes) { testing::writeFile(folder_ / name, bytes); }
  Bytes get(const char* name) { return testing::readFile(folder_ / name); }
  bool exists(const char* name) { return fs::exists(folder_ / name); }

  // Parses and runs one command line in-process; -100 for a line that runs nothing. Every run,
  // failed or not, gives back all the global memory it took.
  static int run(const std::string& line) {
    PressaCommandLine parsed;
    if (!parsePressaCommandLine(line.c_str(), parsed)) return -100;
    UINT blocksBefore = GlobalLiveBlocks(0, nullptr, 0);
    int result = runPressa(parsed.source, parsed.destination, parsed.password, parsed.expand);
    EXPECT_EQ(GlobalLiveBlocks(0, nullptr, 0), blocksBefore) << line;
    return result;
  }

  // Starts the program with `arguments` as WinExec does (words as arguments), with drive P: mapped;
  // `fileSizeLimit` (bytes, 0 for none) makes writes beyond it fail as on a full disk.
  int program(const std::vector<std::string>& arguments, rlim_t fileSizeLimit = 0) {
    std::string binary = programPath();
    pid_t child = fork();
    if (child == 0) {
      setenv("PELTRA_DRIVE_P", folder_.c_str(), 1);
      if (fileSizeLimit != 0) {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit{fileSizeLimit, fileSizeLimit};
        setrlimit(RLIMIT_FSIZE, &limit);
      }
      std::vector<char*> argv{binary.data()};
      for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
      argv.push_back(nullptr);
      execv(binary.c_str(), argv.data());
      _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  // The program beside the tests: build/bin/pressa, the tests being in build/tests.
  static std::string programPath() {
    if (const char* build = std::getenv("PELTRA_BUILD_DIR")) return std::string(build) + "/bin/pressa";
    return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin" / "pressa").string();
  }

  fs::path folder_;
};

Bytes expectedFile(const Bytes& input, const char* password) {
  testing::PlannedEngine planned;
  Bytes file(kHeaderSize);
  buildCompressedHeader(file.data());
  Bytes body = testing::compressRun(planned.engine, input, 3, password, 32000).output.bytes;
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

TEST_F(PressaFiles, CompressAndExpandRoundTrip) {
  struct Sample {
    const char* name;
    Bytes bytes;
  };
  const Sample samples[] = {
      {"empty", {}},
      {"one byte", {'x'}},
      {"text", testing::textSample(100000)},
      {"random", testing::randomSample(70001, 9)},
      {"mixed", testing::mixedSample(1 << 20, 8)},
  };
  for (const auto& sample : samples) {
    // The password is given in lower case when compressing and upper case when expanding: the
    // whole line is upper-cased, so both are the same.
    for (auto [packLine, unpackLine, password] :
         {std::tuple{"p:\\in.bin p:\\out.cpr /C", "P:\\OUT.CPR P:\\BACK.BIN /D", ""},
          std::tuple{"p:\\in.bin p:\\out.cpr secret /C", "P:\\OUT.CPR P:\\BACK.BIN SECRET /D", "SECRET"},
          std::tuple{"p:\\in.bin p:\\out.cpr", "P:\\OUT.CPR P:\\BACK.BIN /D", ""}}) {
      SCOPED_TRACE(::testing::Message() << sample.name << ": " << packLine);
      put("in.bin", sample.bytes);
      ASSERT_EQ(run(packLine), RUN_OK);
      ASSERT_TRUE(get("OUT.CPR") == expectedFile(sample.bytes, password));
      ASSERT_EQ(run(unpackLine), RUN_OK);
      ASSERT_TRUE(get("BACK.BIN") == sample.bytes);
    }
  }
}

TEST_F(PressaFiles, FailedRunsLeaveNoDestinationAndKeepTheSource) {
  const Bytes input = testing::textSample(50000);
  const Bytes kept{'k', 'e', 'p', 't'};
  struct FailureCase {
    const char* name;
    const char* line;
    int result;
    bool destinationRemains;  // an existing destination is left alone when it was never created
  };
  const FailureCase cases[] = {
      {"missing source", "P:\\NONE.BIN P:\\DEST /C", RUN_FILE_ERROR, true},
      {"source without a header", "P:\\IN.BIN P:\\DEST /D", RUN_FILE_ERROR, true},
      {"destination in a missing folder", "P:\\IN.BIN P:\\NOWHERE\\DEST /C", RUN_FILE_ERROR, true},
      {"destination is the source", "P:\\IN.BIN p:\\in.bin /C", RUN_FILE_ERROR, true},
      {"wrong password", "P:\\GOOD.CPR P:\\DEST AECRET /D", ENGINE_STREAM_ERROR, false},
      {"damaged body", "P:\\BAD.CPR P:\\DEST /D", ENGINE_STREAM_ERROR, false},
  };
  Bytes damaged(kHeaderSize);
  buildCompressedHeader(damaged.data());
  damaged.insert(damaged.end(), {12, 'A', 0x58, 0x02, 0x00});  // 'A', then a code beyond the dictionary
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    put("in.bin", input);
    put("GOOD.CPR", expectedFile(input, "SECRET"));
    put("BAD.CPR", damaged);
    put("DEST", kept);
    EXPECT_EQ(run(c.line), c.result);
    EXPECT_EQ(exists("DEST"), c.destinationRemains);
    if (c.destinationRemains) EXPECT_EQ(get("DEST"), kept);
    EXPECT_TRUE(get("in.bin") == input);
  }
  EXPECT_EQ(run("P:\\IN.BIN"), -100);
}

// The program itself: its exit code is always 0 and the destination is its only outcome.
TEST_F(PressaFiles, ProgramAsStartedByWinExec) {
  const Bytes input = testing::mixedSample(300000, 12);
  put("in.bin", input);
  EXPECT_EQ(program({"P:\\IN.BIN", "P:\\OUT.CPR", "pw", "/C"}), 0);
  EXPECT_TRUE(get("OUT.CPR") == expectedFile(input, "PW"));
  EXPECT_EQ(program({"P:\\OUT.CPR", "P:\\BACK.BIN", "PW", "/D"}), 0);
  EXPECT_TRUE(get("BACK.BIN") == input);

  EXPECT_EQ(program({}), 0);
  EXPECT_EQ(program({"P:\\IN.BIN"}), 0);
  EXPECT_EQ(program({"P:\\MISSING", "P:\\NEW", "/C"}), 0);
  EXPECT_FALSE(exists("NEW"));
}

// A disk that fills up: writes past the limit come up short, the run counts them and deletes the
// destination, and the program still ends with 0.
TEST_F(PressaFiles, FullDiskDeletesTheDestination) {
  put("in.bin", testing::randomSample(200000, 13));
  EXPECT_EQ(program({"P:\\IN.BIN", "P:\\OUT.CPR", "/C"}, 50000), 0);
  EXPECT_FALSE(exists("OUT.CPR"));
  EXPECT_EQ(program({"P:\\IN.BIN", "P:\\OUT.CPR", "/C"}), 0);
  EXPECT_TRUE(exists("OUT.CPR"));
}

}  // namespace
}  // namespace pressa
