// The LZW stage: the writer's exact layout and the reader on streams built by hand.
#include <gtest/gtest.h>

#include "engine_test_support.h"

namespace pressa::testing {
namespace {

// Bytes in which no byte repeats its neighbour, no 0x90 occurs and no pair of neighbours occurs
// twice: the run-length stage leaves them alone and the LZW writer emits every byte as its own code.
Bytes uniquePairs(size_t size) {
  // Cycles 0, d, 2d, ... modulo the prime 251 for d = 1, 2, ...: each pair has its own difference
  // and place in the cycle. Symbols from 144 up move one byte up, so that 0x90 never appears.
  constexpr unsigned kSymbols = 251;
  auto toByte = [](unsigned symbol) { return static_cast<uint8_t>(symbol < 0x90 ? symbol : symbol + 1); };
  Bytes bytes{toByte(0)};
  for (unsigned step = 1; bytes.size() < size; ++step) {
    for (unsigned k = 1; k <= kSymbols && bytes.size() < size; ++k) bytes.push_back(toByte(k * step % kSymbols));
  }
  return bytes;
}

// Packs codes least significant bit first, each with its given width, into one bit stream.
class BitPacker {
 public:
  void put(unsigned code, unsigned width) {
    for (unsigned bit = 0; bit < width; ++bit, ++position_) {
      if (position_ % 8 == 0) bytes.push_back(0);
      if (code >> bit & 1) bytes.back() |= static_cast<uint8_t>(1u << (position_ % 8));
    }
  }
  void padTo(size_t byteCount) { bytes.resize(byteCount, 0), position_ = byteCount * 8; }
  Bytes bytes;

 private:
  size_t position_ = 0;
};

TEST(PressaLzw, SmallestStreams) {
  PlannedEngine planned;
  EXPECT_EQ(compressRun(planned.engine, {}).output.bytes, Bytes{12});
  EXPECT_EQ(compressRun(planned.engine, {'X'}).output.bytes, (Bytes{12, 'X', 0x00}));
  EXPECT_EQ(compressRun(planned.engine, {0xFF}).output.bytes, (Bytes{12, 0xFF, 0x00}));
  EXPECT_EQ(compressRun(planned.engine, {'A', 'B'}).output.bytes, (Bytes{12, 'A', 0x84, 0x00}));

  RunResult empty = expandRun(planned.engine, {12});
  EXPECT_EQ(empty.finish, ENGINE_OK);
  EXPECT_TRUE(empty.output.bytes.empty());
  EXPECT_TRUE(empty.output.calls.empty());
}

// Every code is a single byte, so the k-th code is written while the next free code is 257 + k:
// 256 codes of 9 bits, 512 of 10, 1024 of 11, then 12 bits.
TEST(PressaLzw, CodeWidthSteps) {
  const Bytes input = uniquePairs(3000);
  BitPacker expected;
  expected.bytes.push_back(12);
  expected.padTo(1);
  for (size_t k = 0; k < input.size(); ++k) {
    unsigned width = k < 256 ? 9 : k < 768 ? 10 : k < 1792 ? 11 : 12;
    expected.put(input[k], width);
  }
  for (const PlanSizes& sizes : {kMinimumPlan, kPressaPlan}) {
    SCOPED_TRACE(sizes.name);
    PlannedEngine planned(sizes);
    RunResult packed = compressRun(planned.engine, input);
    EXPECT_EQ(packed.output.bytes, expected.bytes);
    RunResult unpacked = expandRun(planned.engine, packed.output.bytes);
    EXPECT_EQ(unpacked.finish, ENGINE_OK);
    EXPECT_EQ(unpacked.output.bytes, input);
  }
}

// A clear code ends its group early: the reader skips the group's padding and reads on at 9 bits
// with a fresh dictionary.
TEST(PressaLzw, ReaderSkipsPaddingAfterClearCode) {
  BitPacker stream;
  stream.bytes.push_back(12);
  stream.padTo(1);
  stream.put('A', 9);
  stream.put('B', 9);
  stream.put(257, 9);  // "AB"
  stream.put(256, 9);  // clear
  stream.padTo(1 + 9);
  stream.put('C', 9);
  stream.put('D', 9);
  stream.put(257, 9);  // "CD" after the reset, no longer "AB"
  stream.put(259, 9);  // the code being defined: "CD" + "C"
  PlannedEngine planned;
  for (size_t piece : {size_t{0}, size_t{1}, size_t{4}}) {
    RunResult unpacked = expandRun(planned.engine, stream.bytes, 3, "", piece);
    EXPECT_EQ(unpacked.finish, ENGINE_OK);
    EXPECT_EQ(std::string(unpacked.output.bytes.begin(), unpacked.output.bytes.end()), "ABABCDCDCDC");
  }
}

// Strings copied from a few bytes back in B: from whole before the target (distance 2 to 4), and
// the code being defined, whose copy reads what it writes and must repeat the pattern. Then
// periodic data of short periods through the writer and back.
TEST(PressaLzw, StringsFromShortDistances) {
  struct Case {
    std::vector<unsigned> codes;
    std::string text;
  } cases[] = {
      {{'A', 'B', 257}, "ABAB"},                 // "AB" from 2 back
      {{'A', 'B', 'C', 257, 258}, "ABCABBC"},    // "AB" from 3 back, "BC" from 4 back
      {{'A', 257}, "AAA"},                       // "AA" defined as it is read
      {{'A', 'B', 257, 259}, "ABABABA"},         // "ABA" defined as it is read
      {{'A', 'B', 257, 259, 258}, "ABABABABA"},  // then "BA" from 6 back
      {{'A', 257, 258, 259}, "AAAAAAAAAA"},      // "AAA" and "AAAA" each defined as read
  };
  PlannedEngine planned;
  for (const Case& c : cases) {
    BitPacker stream;
    stream.bytes.push_back(12);
    stream.padTo(1);
    for (unsigned code : c.codes) stream.put(code, 9);
    RunResult unpacked = expandRun(planned.engine, stream.bytes);
    EXPECT_EQ(unpacked.finish, ENGINE_OK) << c.text;
    EXPECT_EQ(std::string(unpacked.output.bytes.begin(), unpacked.output.bytes.end()), c.text);
  }
  for (size_t period = 1; period <= 9; ++period) {
    Bytes input;
    for (size_t k = 0; k < 5000; ++k) input.push_back(static_cast<uint8_t>('a' + (k % period) * 7 % 26 + k / 1000));
    RunResult packed = compressRun(planned.engine, input);
    RunResult unpacked = expandRun(planned.engine, packed.output.bytes);
    EXPECT_EQ(unpacked.finish, ENGINE_OK) << period;
    EXPECT_EQ(unpacked.output.bytes, input) << "period " << period;
  }
}

// Maximum widths 9 to 13 are read: the dictionary stops growing at 2 to the m and a width that has
// grown to m stays; a width that starts at 9 is not taken as grown, so with m = 9 codes go to 10 bits.
TEST(PressaLzw, ReaderTakesEveryMaximumWidth) {
  const Bytes input = uniquePairs(2100);
  for (unsigned maxWidth = 9; maxWidth <= 13; ++maxWidth) {
    SCOPED_TRACE(maxWidth);
    BitPacker stream;
    stream.bytes.push_back(static_cast<uint8_t>(maxWidth));
    stream.padTo(1);
    for (size_t k = 0; k < input.size(); ++k) {
      unsigned width = k < 256 ? 9 : k < 768 ? 10 : k < 1792 ? 11 : 12;
      stream.put(input[k], std::min(width, std::max(maxWidth, 10u)));
    }
    PlannedEngine planned;
    RunResult unpacked = expandRun(planned.engine, stream.bytes);
    EXPECT_EQ(unpacked.finish, ENGINE_OK);
    EXPECT_EQ(unpacked.output.bytes, input);
  }
}

// Each code after the first is the code being defined, so the strings grow by one byte per code,
// up to 3840 bytes: far more than buffer B holds with the smallest plan (C = 2047).
TEST(PressaLzw, StringsLongerThanTheSmallestBuffer) {
  BitPacker stream;
  stream.bytes.push_back(12);
  stream.padTo(1);
  stream.put('A', 9);
  size_t expected = 1;
  for (unsigned k = 1; 256 + k < 4096; ++k) {
    stream.put(256 + k, k < 256 ? 9 : k < 768 ? 10 : k < 1792 ? 11 : 12);
    expected += k + 1;
  }
  PlannedEngine planned(kMinimumPlan);
  RunResult unpacked = expandRun(planned.engine, stream.bytes, 3, "", 100);
  EXPECT_EQ(unpacked.finish, ENGINE_OK);
  EXPECT_TRUE(unpacked.output.bytes == Bytes(expected, 'A'));
}

// A code defined first and used again only after a quarter of a megabyte of other strings: its
// string has left the reader's window by then and is walked from its last byte; the strings in
// between each extend the one before, copied from just before them across the window's moves.
TEST(PressaLzw, StringUsedAgainLongAfterItWasWritten) {
  auto width = [](unsigned k) { return k < 256 ? 9u : k < 768 ? 10u : k < 1792 ? 11u : 12u; };
  BitPacker stream;
  stream.bytes.push_back(12);
  stream.padTo(1);
  std::string expected = "ABC";
  for (unsigned code : {'A', 'B', 'C'}) stream.put(code, 9);  // 257 is "AB", 258 "BC"
  unsigned k = 3;
  for (; expected.size() < 300000; ++k) {
    stream.put(256 + k, width(k));  // each the code being defined: "CC", "CCC", ...
    expected.append(k - 1, 'C');
  }
  stream.put(257, width(k));
  expected += "AB";
  PlannedEngine planned;
  for (size_t piece : {size_t{0}, size_t{777}}) {
    RunResult unpacked = expandRun(planned.engine, stream.bytes, 3, "", piece);
    EXPECT_EQ(unpacked.finish, ENGINE_OK);
    EXPECT_TRUE(std::string(unpacked.output.bytes.begin(), unpacked.output.bytes.end()) == expected) << piece;
  }
}

TEST(PressaLzw, DamagedStreamsEndInStreamError) {
  struct DamageCase {
    const char* name;
    Bytes stream;
    Bytes output;
  };
  BitPacker beyond;  // code 300 while the next free code is 258
  beyond.bytes.push_back(12);
  beyond.padTo(1);
  beyond.put('A', 9);
  beyond.put(300, 9);
  beyond.put('B', 9);
  BitPacker definingFirst;  // the code being defined, with no previous code
  definingFirst.bytes.push_back(12);
  definingFirst.padTo(1);
  definingFirst.put(257, 9);
  definingFirst.put('Z', 9);
  const DamageCase cases[] = {
      {"width 8", {8, 'A', 0, 0, 0}, {}},
      {"width 14", {14, 'A', 0, 0, 0}, {}},
      {"code beyond the dictionary", beyond.bytes, {'A', 'B'}},
      {"defined code without a previous one", definingFirst.bytes, {'Z'}},
  };
  PlannedEngine planned;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RunResult unpacked = expandRun(planned.engine, c.stream, 3, "", 1);
    EXPECT_EQ(unpacked.data, ENGINE_OK);
    EXPECT_EQ(unpacked.finish, ENGINE_STREAM_ERROR);
    EXPECT_EQ(unpacked.output.bytes, c.output);
  }
}

}  // namespace
}  // namespace pressa::testing
