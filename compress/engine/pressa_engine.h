// The PRESSA compression engine: turns a byte stream into the compressed body of a PRESSA file and
// back, in pieces of any size, through a pipeline of stages (run-length coding, LZW coding and
// password scrambling) that hand data to one another through fixed buffers.
//
// Calling order:
//   PlanMemory (three times: offered count 0, then 3, then with the allocated blocks);
//   CompressInit, any number of CompressData, CompressFinish (or the same with the Expand operations).
// The memory plan is accepted once and used for every later run. Output is delivered through the
// callback given to the init operation: each time the output block is full and once more at finish
// for the rest (never with a count of 0). Nothing is allocated while data flows; nothing is thrown.
// Besides the planned blocks the engine holds the LZW writer's hash table, the reader's string
// records and its window itself (about 600 KB): it belongs where an object of that size fits.
//
// Methods (EngineParams::method): 0 means 3 (written back); 1 password stage only; 2 run-length and
// password; 3 run-length, LZW and password; 4 is accepted but has no stages, so it produces nothing.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pressa {

// Result codes of every engine operation.
enum EngineResult : int {
  ENGINE_OK = 0,
  ENGINE_OUT_OF_ORDER = 1,  // data or finish without the matching init
  ENGINE_MEMORY = 2,        // fewer than 3 blocks offered, a block below its minimum, or no plan yet
  ENGINE_BAD_METHOD = 3,    // method outside 0 to 4
  ENGINE_STREAM_ERROR = 4,  // the LZW reader found the stream damaged or its code width unsupported
};

inline constexpr int kEngineBlockCount = 3;

// Minimum and maximum sizes of the three blocks: work buffers A, B and W; the output block; the
// LZW reader's tables (which start at the first 16-byte boundary inside their block).
inline constexpr uint16_t kBlockMinimum[kEngineBlockCount] = {6144, 10240, 40978};
inline constexpr uint16_t kBlockMaximum[kEngineBlockCount] = {30720, 45056, 40978};

struct EngineMemoryBlock {
  uint8_t* address = nullptr;  // set by the caller; the engine does not own or free it
  uint16_t size = 0;           // set by the caller
  uint16_t minimum = 0;        // set by the engine
  uint16_t maximum = 0;        // set by the engine
};

struct EngineMemoryPlan {
  uint16_t offered = 0;  // blocks described by the caller
  uint16_t needed = 0;   // set by the engine: always 3
  EngineMemoryBlock blocks[kEngineBlockCount];
};

struct EngineParams {
  int16_t method = 0;                // 0 is taken as 3 and written back
  const char* password = nullptr;    // NUL-terminated; first 80 characters used; null or "" = none
};

// Receives `length` bytes of output (1 to the output block's capacity). The return value is ignored.
using EngineOutput = uint16_t (*)(void* context, const uint8_t* data, uint16_t length);

// A group of LZW codes being written or read. Codes go least significant bit first in groups of
// eight; a group takes eight codes' worth of bits (as many bytes as the code width) unless it ends
// early, when it is padded to that size.
struct LzwGroup {
  unsigned width = 9;
  unsigned largestCode = 511;  // the group ends early once the next free code is greater
  unsigned codes = 0;          // in the group so far
  size_t bytes = 0;            // of the group written (writer) or read (reader)
  uint64_t accumulator = 0;    // bits not yet written, or read but not yet taken
  unsigned bitCount = 0;
};

// The LZW reader's state between pieces; a piece is read with it copied into locals. Places in
// the reader's window are offsets from the start of its area; UINT32_MAX is none.
struct LzwReaderState {
  LzwGroup group;
  size_t fill = 0;    // where the next string goes in the window
  size_t passed = 0;  // the window's bytes before it went on to the next stage
  unsigned nextFree = 257;
  int previous = -1;  // -1: none
  uint8_t previousFirst = 0;     // first byte of the previous code's string
  uint8_t lastWrittenFirst = 0;  // first byte of the string written last
  bool previousWasClear = false;
  bool damaged = false;
  uint32_t emittedAt = UINT32_MAX;   // where the string written last begins
  uint32_t previousAt = UINT32_MAX;  // where the previous code's string lies whole, if it does
  size_t skipBytes = 0;  // rest of a group still to skip
};

// The LZW writer's state between pieces; a piece is coded with it copied into locals.
struct LzwWriterState {
  LzwGroup group;
  size_t fill = 0;  // bytes of W before the current group
  int prefix = -1;  // -1: none
  uint32_t prefixHash = 0;  // of the prefix's string
  unsigned nextFree = 257;
  unsigned ratioCounter = 0;  // codes written since the last ratio check
};

class PressaEngine {
 public:
  PressaEngine();

  // Sets plan.needed to 3. Returns ENGINE_MEMORY when fewer than 3 blocks are offered (nothing else
  // happens); otherwise fills each block's minimum and maximum, returns ENGINE_MEMORY when a block's
  // size is below its minimum, else takes the blocks as the engine's memory and returns ENGINE_OK.
  int PlanMemory(EngineMemoryPlan& plan);

  // Starts a run. ENGINE_BAD_METHOD before anything else, ENGINE_MEMORY without an accepted plan.
  int CompressInit(EngineParams& params, EngineOutput output, void* context);
  int ExpandInit(EngineParams& params, EngineOutput output, void* context);

  // Pushes one piece of input. ENGINE_OUT_OF_ORDER without the matching init.
  int CompressData(const uint8_t* piece, uint16_t length);
  int ExpandData(const uint8_t* piece, uint16_t length);

  // Flushes every stage and delivers the rest; the engine is idle afterwards. ExpandFinish reports
  // ENGINE_STREAM_ERROR for a damaged stream; from then on every data or finish call returns it
  // until the next init.
  int CompressFinish();
  int ExpandFinish();

 private:
  enum class State { Idle, Compressing, Expanding };

  int startRun(EngineParams& params, EngineOutput output, void* context, State state);
  int checkRunning(State wanted) const;

  // Stage steps. Each consumes its input completely and passes its own buffer on when it fills.
  void compressPortion(const uint8_t* data, size_t length);
  void expandPortion(const uint8_t* data, size_t length);
  void runLengthWrite(const uint8_t* data, size_t length);
  void runLengthRead(const uint8_t* data, size_t length);
  // The LZW writer over `data`; with kRunLength over the run-length writer's output for `data`.
  template <bool kRunLength>
  void lzwWriteFrom(const uint8_t* data, size_t length);
  void lzwRead(const uint8_t* data, size_t length);
  void passOnB(size_t fill);  // the run-length writer's output, to the next stage
  void passOnW(size_t fill);  // the LZW writer's output, through the password stage
  void passOnA();  // the run-length reader's output, to the output block
  void scramble(const uint8_t* source, uint8_t* target, size_t length);  // the password stage
  void writeToOutput(const uint8_t* data, size_t length, bool throughPassword);
  void deliverOutput();

  // Ends the run-length writer's open run (at finish).
  void runLengthClose();
  // LZW writer helpers; they work on the state in locals of the caller.
  void lzwWriterResetDictionary(LzwWriterState& writer);
  void lzwAppendCode(LzwWriterState& writer, uint16_t code);
  void lzwPutCode(LzwWriterState& writer, uint16_t code);
  void lzwPutCodes(LzwWriterState& writer, const uint16_t* codes, size_t count);
  void lzwEndGroup(LzwWriterState& writer, bool afterClear, bool widen);
  void lzwWriterStart();
  void lzwWriterFinish();
  void lzwRatioCheck(uint64_t consumed);
  // LZW reader helpers; they work on the state in locals of the caller.
  void lzwReaderStart();
  void lzwReadCode(LzwReaderState& reader, uint16_t code);
  void lzwEmitString(LzwReaderState& reader, uint16_t code);
  LzwGroup lzwReaderNextGroup(LzwReaderState& reader);
  void lzwAddCode(LzwReaderState& reader, uint16_t prefix, uint8_t lastByte, uint32_t lastByteAt);
  void lzwReaderFlush(LzwReaderState& reader);
  void lzwReaderSlide(LzwReaderState& reader);

  // Memory, set by PlanMemory.
  bool planned_ = false;
  uint8_t* bufferA_ = nullptr;
  uint8_t* bufferB_ = nullptr;
  uint8_t* bufferW_ = nullptr;
  size_t capacity_ = 0;  // C: bytes in each of A, B and W
  uint8_t* outputBlock_ = nullptr;
  size_t outputCapacity_ = 0;  // O
  uint8_t* tables_ = nullptr;  // 16-byte aligned start inside block 3

  // Run.
  State state_ = State::Idle;
  bool streamErrorReported_ = false;
  int method_ = 3;
  EngineOutput output_ = nullptr;
  void* outputContext_ = nullptr;
  size_t fillA_ = 0, fillB_ = 0, fillOutput_ = 0;  // W's fill is the LZW writer's

  // Password stage.
  char password_[81] = {};
  size_t passwordLength_ = 0;
  size_t passwordPosition_ = 0;

  // Run-length writer.
  bool runOpen_ = false;
  uint8_t runByte_ = 0;
  unsigned runCount_ = 0;
  // Run-length reader.
  uint8_t lastByte_ = 0;
  bool markerPending_ = false;

  // LZW writer. The dictionary is an open-addressing hash table of 65536 slots kept in the engine
  // (at most 3839 in use, so that nearly every string is found or found missing at its first
  // slot), placed by a hash of the string's bytes: a slot holds
  // (prefix code << 8 | last byte) << 12 | code. Beside it a bit per slot, set while the slot is
  // in use: a reset clears only the bits.
  static constexpr unsigned kWriterTableBits = 16;
  // One block, so that the loop reaches both through one address.
  struct WriterDictionary {
    uint32_t table[1u << kWriterTableBits];
    uint64_t slotUsed[(1u << kWriterTableBits) / 64];
  };
  WriterDictionary writerDictionary_ = {};
  LzwWriterState writer_;
  int ratioState_ = 0;  // 0 first check pending, 1 measuring, 2 comparing
  uint64_t consumed_ = 0;  // LZW input bytes of the run
  uint64_t consumedAtCheck_ = 0;
  uint64_t ratioThreshold_ = 0;

  // LZW reader. The dictionary lives in block 3 (per code its last byte and prefix) and in the
  // engine (per code its string's length and where in the window it was last written, so that it
  // is copied from there rather than walked along its prefixes). The window holds the strings
  // written, behind the 256 single bytes that the strings of one byte are copied from; it goes on
  // to the run-length reader when it fills, and its last part stays for the strings written there.
  static constexpr size_t kReaderWindowStart = 256 + 16;
  static constexpr size_t kReaderWindowKept = 32768;  // more than the longest string
  uint8_t* readerLastByte_ = nullptr;
  uint16_t* readerPrefix_ = nullptr;
  unsigned maxWidth_ = 0;   // m, 0 before the first byte
  unsigned codeLimit_ = 0;  // 2 to the m
  bool unsupportedWidth_ = false;
  LzwReaderState reader_;
  struct ReaderString {
    uint32_t at = UINT32_MAX;  // UINT32_MAX: not in the window
    uint16_t length = 0;
    uint16_t padding = 0;  // a record is one aligned eight-byte word
  };
  ReaderString readerStrings_[8192];
  struct ReaderArea {
    ReaderArea();
    uint8_t bytes[1u << 18];
  };
  ReaderArea readerArea_;
};

}  // namespace pressa
