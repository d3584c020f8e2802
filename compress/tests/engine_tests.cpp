// The engine's memory plan, calling order, result codes, password stage, output delivery and
// round trips over every method and memory plan.
#include <gtest/gtest.h>

#include "engine_test_support.h"

namespace pressa::testing {
namespace {

// Walks the plan through its three stages: the block count, the size limits, then the blocks
// themselves. ENGINE_MEMORY is the answer until each block has at least its minimum size.
TEST(PressaEngine, MemoryPlanProtocol) {
  PressaEngine engine;
  EngineMemoryPlan plan;
  EXPECT_EQ(engine.PlanMemory(plan), ENGINE_MEMORY);
  EXPECT_EQ(plan.needed, 3);
  EXPECT_EQ(plan.blocks[0].minimum, 0);  // nothing filled while fewer than 3 are offered

  plan.offered = 3;
  EXPECT_EQ(engine.PlanMemory(plan), ENGINE_MEMORY);  // sizes still 0
  const uint16_t minimum[] = {6144, 10240, 40978}, maximum[] = {30720, 45056, 40978};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(plan.blocks[i].minimum, minimum[i]);
    EXPECT_EQ(plan.blocks[i].maximum, maximum[i]);
  }

  std::vector<uint8_t> blocks[3];
  for (int i = 0; i < 3; ++i) {
    blocks[i].resize(minimum[i]);
    plan.blocks[i].address = blocks[i].data();
    plan.blocks[i].size = minimum[i];
  }
  // One byte under the minimum, 10239 instead of 10240, must be enough for a refusal. Init has to
  // fail as well, since no usable plan has been accepted yet.
  plan.blocks[1].size = minimum[1] - 1;
  EXPECT_EQ(engine.PlanMemory(plan), ENGINE_MEMORY);
  EngineParams params;
  OutputRecord record;
  EXPECT_EQ(engine.CompressInit(params, OutputRecord::receive, &record), ENGINE_MEMORY);
  plan.blocks[1].size = minimum[1];
  EXPECT_EQ(engine.PlanMemory(plan), ENGINE_OK);
  EXPECT_EQ(engine.CompressInit(params, OutputRecord::receive, &record), ENGINE_OK);
}

TEST(PressaEngine, MethodCheckAndCallingOrder) {
  PlannedEngine planned;
  PressaEngine& engine = planned.engine;
  OutputRecord record;
  const uint8_t byte = 'x';

  // Accepted methods run from 0 to 4, so -1 and 5 test the values just outside both ends, in both
  // directions.
  for (int16_t bad : {int16_t{-1}, int16_t{5}, int16_t{0x7FFF}}) {
    EngineParams params{bad, ""};
    EXPECT_EQ(engine.CompressInit(params, OutputRecord::receive, &record), ENGINE_BAD_METHOD);
    EXPECT_EQ(engine.ExpandInit(params, OutputRecord::receive, &record), ENGINE_BAD_METHOD);
  }
  EngineParams defaulted{0, ""};
  EXPECT_EQ(engine.CompressInit(defaulted, OutputRecord::receive, &record), ENGINE_OK);
  // Init writes the method it chose back into the caller's params: 0 goes in and 3 comes out.
  EXPECT_EQ(defaulted.method, 3);
  // A compression is open here, so the expand calls are refused; the successful CompressFinish
  // after them shows that a refused call does not disturb the open run. Once finished, the
  // compress calls are out of order too.
  EXPECT_EQ(engine.ExpandData(&byte, 1), ENGINE_OUT_OF_ORDER);
  EXPECT_EQ(engine.ExpandFinish(), ENGINE_OUT_OF_ORDER);
  EXPECT_EQ(engine.CompressFinish(), ENGINE_OK);
  EXPECT_EQ(engine.CompressData(&byte, 1), ENGINE_OUT_OF_ORDER);
  EXPECT_EQ(engine.CompressFinish(), ENGINE_OUT_OF_ORDER);
  // No data was accepted, so the output is just the leading byte 12. The refused inits and calls
  // must have added nothing to the shared record.
  EXPECT_EQ(record.bytes, Bytes{12});

  // Method 4 passes the check but has no stages.
  RunResult method4 = compressRun(engine, textSample(1000), 4);
  EXPECT_EQ(method4.init, ENGINE_OK);
  EXPECT_EQ(method4.finish, ENGINE_OK);
  EXPECT_TRUE(method4.output.bytes.empty());
}

TEST(PressaEngine, StreamErrorStaysUntilNextInit) {
  PlannedEngine planned;
  PressaEngine& engine = planned.engine;
  RunResult bad = expandRun(engine, {14, 1, 2, 3});
  EXPECT_EQ(bad.finish, ENGINE_STREAM_ERROR);
  const uint8_t byte = 0;
  // The stream error takes precedence over the calling order: even CompressFinish, with no
  // compression open, reports it instead of ENGINE_OUT_OF_ORDER. The next successful init clears
  // it, as the good run below shows.
  EXPECT_EQ(engine.ExpandData(&byte, 1), ENGINE_STREAM_ERROR);
  EXPECT_EQ(engine.ExpandFinish(), ENGINE_STREAM_ERROR);
  EXPECT_EQ(engine.CompressFinish(), ENGINE_STREAM_ERROR);
  RunResult good = expandRun(engine, {12, 'X', 0});
  EXPECT_EQ(good.finish, ENGINE_OK);
  EXPECT_EQ(good.output.bytes, Bytes{'X'});
}

TEST(PressaEngine, PasswordStageScramblesEveryBodyByte) {
  PlannedEngine planned;
  const Bytes input = textSample(5000);
  const Bytes plain = compressRun(planned.engine, input, 3, "").output.bytes;
  const char* password = "SECRET";
  const Bytes scrambled = compressRun(planned.engine, input, 3, password).output.bytes;
  ASSERT_EQ(plain.size(), scrambled.size());
  // The password repeats from the first body byte on, so byte 6 meets 'S' again. The leading 12 is
  // covered as well: 0x0C ^ 0x53 gives 0x5F.
  for (size_t i = 0; i < plain.size(); ++i) ASSERT_EQ(scrambled[i], plain[i] ^ password[i % 6]) << i;

  // Only the first 80 characters count.
  std::string long1(80, 'K'), long2 = long1 + "different tail";
  EXPECT_EQ(compressRun(planned.engine, input, 3, long1.c_str()).output.bytes,
            compressRun(planned.engine, input, 3, long2.c_str()).output.bytes);

  RunResult right = expandRun(planned.engine, scrambled, 3, password);
  EXPECT_EQ(right.finish, ENGINE_OK);
  EXPECT_EQ(right.output.bytes, input);
  // 'R' ^ 'S' ^ 12 is 13: a stream of the wrong width that reads as damage.
  RunResult wrong = expandRun(planned.engine, scrambled, 3, "RECRET");
  EXPECT_EQ(wrong.finish, ENGINE_STREAM_ERROR);
  EXPECT_NE(wrong.output.bytes, input);
  // 'A' ^ 'S' ^ 12 is 30: an unsupported width, nothing is written.
  RunResult unsupported = expandRun(planned.engine, scrambled, 3, "AECRET");
  EXPECT_EQ(unsupported.finish, ENGINE_STREAM_ERROR);
  EXPECT_TRUE(unsupported.output.bytes.empty());
}

TEST(PressaEngine, OutputIsDeliveredInFullBlocksThenTheRest) {
  for (const PlanSizes& sizes : {kMinimumPlan, kPressaPlan}) {
    SCOPED_TRACE(sizes.name);
    PlannedEngine planned(sizes);
    const size_t capacity = planned.outputCapacity();
    // Three full blocks and 17 bytes: at the minimum plan the capacity is 10240 - 2 = 10238, so
    // expanding delivers 30731 bytes as three calls of 10238 and one of 17.
    const Bytes input = randomSample(3 * capacity + 17, 5);
    for (int16_t method : {1, 3}) {
      for (bool compress : {true, false}) {
        // The expand pass needs a valid stream, so it first packs the same input with the same
        // method.
        const Bytes& source = compress ? input : compressRun(planned.engine, input, method).output.bytes;
        RunResult result = compress ? compressRun(planned.engine, source, method)
                                    : expandRun(planned.engine, source, method);
        ASSERT_FALSE(result.output.calls.empty());
        // Leaves out the last call, the one allowed to be shorter; the checks after the loop
        // require it to be neither empty nor over capacity.
        for (size_t i = 0; i + 1 < result.output.calls.size(); ++i) EXPECT_EQ(result.output.calls[i], capacity);
        EXPECT_GT(result.output.calls.back(), 0);
        EXPECT_LE(result.output.calls.back(), capacity);
      }
    }
    // An output of exactly whole blocks ends without a call for the rest.
    RunResult exact = compressRun(planned.engine, randomSample(2 * capacity, 6), 1);
    // Method 1 has to keep this sample's length for that: at the minimum plan 20476 bytes go in
    // and 10238 come out twice.
    EXPECT_EQ(exact.output.calls, (std::vector<uint16_t>{uint16_t(capacity), uint16_t(capacity)}));
  }
}

TEST(PressaEngine, PieceSizeDoesNotChangeTheBytes) {
  PlannedEngine planned;
  const Bytes input = mixedSample(60000, 11);
  const Bytes whole = compressRun(planned.engine, input, 3, "PW").output.bytes;
  // The 60000 input bytes take 60000, 8572, 15 and 2 data calls. Identical output requires the
  // compressor's state and the position in the password to carry over from call to call.
  for (size_t piece : {size_t{1}, size_t{7}, size_t{4096}, size_t{40000}}) {
    SCOPED_TRACE(piece);
    EXPECT_EQ(compressRun(planned.engine, input, 3, "PW", piece).output.bytes, whole);
    RunResult unpacked = expandRun(planned.engine, whole, 3, "PW", piece);
    EXPECT_EQ(unpacked.finish, ENGINE_OK);
    EXPECT_EQ(unpacked.output.bytes, input);
  }
  // The memory plan does not change them either.
  for (const PlanSizes& sizes : {kMinimumPlan, kMaximumPlan}) {
    PlannedEngine other(sizes);
    // Both the plan and the piece size differ from the run that produced `whole`, so a dependence
    // on either would show here.
    EXPECT_EQ(compressRun(other.engine, input, 3, "PW", 333).output.bytes, whole) << sizes.name;
  }
}

TEST(PressaEngine, RoundTripsOverMethodsPasswordsAndPlans) {
  struct Sample {
    const char* name;
    Bytes bytes;
  };
  const Sample samples[] = {
      {"empty", {}},
      {"one byte", {0x90}},
      {"runs", Bytes(70000, 'r')},
      {"text", textSample(150000)},
      {"random", randomSample(150000, 3)},
      {"mixed", mixedSample(300000, 4)},
  };
  for (const PlanSizes& sizes : {kMinimumPlan, kPressaPlan, kMaximumPlan}) {
    // One engine serves all 36 round trips of a plan, so state left behind by one sample, method
    // or password would spoil a later one.
    PlannedEngine planned(sizes);
    for (const auto& sample : samples) {
      for (int16_t method : {1, 2, 3}) {
        for (const char* password : {"", "Pa55 word"}) {
          SCOPED_TRACE(::testing::Message() << sizes.name << " " << sample.name << " method " << method
                                            << " password '" << password << "'");
          // The 70000-byte run arrives as 30000, 30000 and 10000 bytes, so a single run crosses
          // two piece boundaries. Expanding uses 32000, the size of the program's largest buffer.
          RunResult packed = compressRun(planned.engine, sample.bytes, method, password, 30000);
          ASSERT_EQ(packed.finish, ENGINE_OK);
          RunResult unpacked = expandRun(planned.engine, packed.output.bytes, method, password, 32000);
          ASSERT_EQ(unpacked.finish, ENGINE_OK);
          ASSERT_EQ(unpacked.output.bytes, sample.bytes);
        }
      }
    }
  }
}

// Long zero runs become a periodic run-length stream, whose LZW strings grow far longer than the
// smallest plan's buffer B; the reader must still place them.
TEST(PressaEngine, LongStringsAtTheSmallestPlan) {
  PlannedEngine planned(kMinimumPlan);
  const Bytes input(4 << 20, 0);
  RunResult packed = compressRun(planned.engine, input);
  // 4194304 / 1000 is 4194, so the packed stream must be shorter than that. The 1000-byte pieces
  // below then expand to over 1000 times their size on average, far more than one output block of
  // 10238 bytes holds.
  EXPECT_LT(packed.output.bytes.size(), input.size() / 1000);
  RunResult unpacked = expandRun(planned.engine, packed.output.bytes, 3, "", 1000);
  EXPECT_EQ(unpacked.finish, ENGINE_OK);
  EXPECT_EQ(unpacked.output.bytes, input);
}

TEST(PressaEngine, TenMegabyteRoundTrip) {
  const Bytes input = mixedSample(10 << 20, 10);
  // The input is built once and shared, so the three plans and two passwords all work on the same
  // 10485760 bytes.
  for (const PlanSizes& sizes : {kMinimumPlan, kPressaPlan, kMaximumPlan}) {
    PlannedEngine planned(sizes);
    for (const char* password : {"", "TEN"}) {
      SCOPED_TRACE(::testing::Message() << sizes.name << " password '" << password << "'");
      RunResult packed = compressRun(planned.engine, input, 3, password, 32000);
      ASSERT_EQ(packed.finish, ENGINE_OK);
      // Half is within reach because about one stretch in five is random; the others are
      // single-byte runs or repeated text.
      EXPECT_LT(packed.output.bytes.size(), input.size() / 2);
      RunResult unpacked = expandRun(planned.engine, packed.output.bytes, 3, password, 32000);
      EXPECT_EQ(unpacked.finish, ENGINE_OK);
      EXPECT_TRUE(unpacked.output.bytes == input);
    }
  }
}

}  // namespace
}  // namespace pressa::testing
