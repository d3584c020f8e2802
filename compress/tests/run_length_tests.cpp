// The run-length stage, seen through method 2 (run-length and password stages only), where the
// compressed body is exactly the run-length writer's output.
#include <gtest/gtest.h>

#include "engine_test_support.h"

namespace pressa::testing {
namespace {

Bytes repeat(uint8_t byte, size_t count) { return Bytes(count, byte); }

Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The reader test leaves `input` empty and keeps its expected bytes in a separate array.
struct RunLengthCase {
  const char* name;
  Bytes input;
  Bytes encoded;
};

// A count covers the whole run, including the byte already written, and stops at 255: 300 equal
// bytes become 255 plus 45 (0x2D), each part starting with its own literal. Two equal bytes stay
// literal, since the marker form takes three. A literal 0x90 is written as 0x90 0x00 and never
// joins a run.
TEST(PressaRunLength, WriterVectorsAndReaderRestoresThem) {
  const uint8_t x = 'X';
  const RunLengthCase cases[] = {
      {"one byte", {x}, {x}},
      {"two equal", repeat(x, 2), {x, x}},
      {"three equal", repeat(x, 3), {x, 0x90, 3}},
      {"four equal", repeat(x, 4), {x, 0x90, 4}},
      {"255 equal", repeat(x, 255), {x, 0x90, 0xFF}},
      {"256 equal", repeat(x, 256), {x, 0x90, 0xFF, x}},
      {"300 equal", repeat(x, 300), {x, 0x90, 0xFF, x, 0x90, 0x2D}},
      {"marker twice", {0x90, 0x90}, {0x90, 0x00, 0x90, 0x00}},
      {"run then marker", concat({repeat(x, 3), {0x90}, repeat(x, 2)}), {x, 0x90, 3, 0x90, 0, x, x}},
      {"mixed", {'A', 'B', 'B', 'C', 'C', 'C', 0, 0, 0, 0, 0}, {'A', 'B', 'B', 'C', 0x90, 3, 0, 0x90, 5}},
      {"empty", {}, {}},
  };
  PlannedEngine planned;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (size_t piece : {size_t{0}, size_t{1}}) {
      RunResult packed = compressRun(planned.engine, c.input, 2, "", piece);
      EXPECT_EQ(packed.finish, ENGINE_OK);
      EXPECT_EQ(packed.output.bytes, c.encoded);
      RunResult unpacked = expandRun(planned.engine, c.encoded, 2, "", piece);
      EXPECT_EQ(unpacked.finish, ENGINE_OK);
      EXPECT_EQ(unpacked.output.bytes, c.input);
    }
  }
}

// Streams no writer makes, but that the reader must take as they come.
TEST(PressaRunLength, ReaderOnForeignStreams) {
  // A count n adds n - 1 copies of the last byte put out, so 1 adds none and 3 adds two. An
  // escaped marker counts as that last byte; before any output it is 0.
  const RunLengthCase cases[] = {
      {"count one adds nothing", {}, {'Q', 0x90, 1}},
      {"count after an escaped marker repeats the marker", {}, {0x90, 0, 0x90, 3}},
      {"count at the very start repeats byte 0", {}, {0x90, 3}},
      {"marker at the end is dropped", {}, {'Q', 0x90}},
  };
  // Matched to `cases` by index, so both arrays must keep the same order.
  const Bytes expected[] = {{'Q'}, {0x90, 0x90, 0x90}, {0, 0}, {'Q'}};
  // One engine serves all cases, so each run must start afresh: the second case ends on 0x90, yet
  // the third must repeat 0.
  PlannedEngine planned;
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    RunResult unpacked = expandRun(planned.engine, cases[i].encoded, 2, "", 1);
    EXPECT_EQ(unpacked.finish, ENGINE_OK);
    EXPECT_EQ(unpacked.output.bytes, expected[i]);
  }
}

// Long runs and long stretches of markers cross the buffer limits of both stages at every plan.
TEST(PressaRunLength, RoundTripAcrossBufferLimits) {
  // The 'a' run shrinks to 393 groups of three bytes (392 of 255, one of 40), while the markers
  // double to 100002 bytes. The closing zeros leave a run open that only the end of input can
  // close.
  Bytes input = concat({repeat('a', 100000), repeat(0x90, 50001), textSample(20000), repeat(0, 7)});
  for (const PlanSizes& sizes : {kMinimumPlan, kPressaPlan, kMaximumPlan}) {
    SCOPED_TRACE(sizes.name);
    PlannedEngine planned(sizes);
    RunResult packed = compressRun(planned.engine, input, 2, "");
    RunResult unpacked = expandRun(planned.engine, packed.output.bytes, 2, "", 999);
    EXPECT_EQ(unpacked.finish, ENGINE_OK);
    EXPECT_EQ(unpacked.output.bytes, input);
  }
}

}  // namespace
}  // namespace pressa::testing
