// The LZW stage against two independent implementations of the same code layout: ncompress's
// compress and gzip's decoder of .Z files. Our body, given the three-byte .Z header in place of its
// first byte, must decode with theirs; their output, given our first byte, must decode with ours.
// The LZW stage codes the run-length writer's output, which method 2 gives on its own.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "engine_test_support.h"

namespace pressa::testing {
namespace {

namespace fs = std::filesystem;

bool toolPresent(const char* name) {
  std::string command = std::string("command -v ") + name + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

class LzwOracle : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = makeTemporaryFolder("pressa-oracle");
    ASSERT_FALSE(folder_.empty());
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Runs `command` with the file "in" holding `input` as its standard input; returns "out".
  // compress ends with status 2 when its output is larger than its input, which is no failure here.
  Bytes pipe(const std::string& command, const Bytes& input) {
    writeFile(folder_ / "in", input);
    std::string line = command + " < '" + (folder_ / "in").string() + "' > '" + (folder_ / "out").string() + "'";
    int status = std::system(line.c_str());
    EXPECT_TRUE(WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 2)) << line;
    return readFile(folder_ / "out");
  }

  fs::path folder_;
};

struct OracleSample {
  const char* name;
  Bytes bytes;
};

std::vector<OracleSample> oracleSamples() {
  return {
      {"one byte", {'Q'}},
      {"text", textSample(200000)},
      {"random, with clear codes", randomSample(400000, 21)},
      {"mixed", mixedSample(1 << 20, 22)},
      {"zeros", Bytes(3 << 20, 0)},
  };
}

TEST_F(LzwOracle, TheirDecodersReadOurBody) {
  const bool haveGzip = toolPresent("gzip"), haveNcompress = toolPresent("compress");
  if (!haveGzip && !haveNcompress) GTEST_SKIP() << "neither gzip nor ncompress is installed";
  PlannedEngine planned;
  for (const auto& sample : oracleSamples()) {
    SCOPED_TRACE(sample.name);
    Bytes runLength = compressRun(planned.engine, sample.bytes, 2).output.bytes;
    Bytes body = compressRun(planned.engine, sample.bytes, 3).output.bytes;
    ASSERT_EQ(body.at(0), 12);
    Bytes dotZ{0x1F, 0x9D, 0x80 | 12};
    dotZ.insert(dotZ.end(), body.begin() + 1, body.end());
    if (haveGzip) {
      EXPECT_TRUE(pipe("gzip -dc", dotZ) == runLength) << "gzip";
    }
    if (haveNcompress) {
      EXPECT_TRUE(pipe("compress -dc", dotZ) == runLength) << "ncompress";
    }
  }
}

TEST_F(LzwOracle, OurReaderReadsTheirStreams) {
  if (!toolPresent("compress")) GTEST_SKIP() << "ncompress is not installed";
  PlannedEngine planned(kMinimumPlan);
  for (const auto& sample : oracleSamples()) {
    Bytes runLength = compressRun(planned.engine, sample.bytes, 2).output.bytes;
    for (int bits : {10, 12, 13}) {
      SCOPED_TRACE(::testing::Message() << sample.name << ", " << bits << " bits");
      Bytes dotZ = pipe("compress -c -b" + std::to_string(bits), runLength);
      ASSERT_GE(dotZ.size(), 3u);
      ASSERT_EQ(dotZ[2], 0x80 | bits);  // block mode: the clear code is in use
      Bytes body{static_cast<uint8_t>(bits)};
      body.insert(body.end(), dotZ.begin() + 3, dotZ.end());
      RunResult unpacked = expandRun(planned.engine, body, 3, "", 4093);
      EXPECT_EQ(unpacked.finish, ENGINE_OK);
      EXPECT_TRUE(unpacked.output.bytes == sample.bytes);
    }
  }
}

}  // namespace
}  // namespace pressa::testing
