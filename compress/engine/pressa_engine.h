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
// LZW tables (which start at the first 16-byte boundary inside their block).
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
  void lzwWrite(const uint8_t* data, size_t length);
  void lzwRead(const uint8_t* data, size_t length);
  void passOnB();  // the run-length writer's or the LZW reader's output, to the next stage
  void passOnW();  // the LZW writer's output, through the password stage
  void passOnA();  // the run-length reader's output, to the output block
  void scramble(const uint8_t* source, uint8_t* target, size_t length);  // the password stage
  void writeToOutput(const uint8_t* data, size_t length, bool throughPassword);
  void deliverOutput();

  // Ends the run-length writer's open run (at finish).
  void runLengthClose();
  // LZW writer helpers.
  void lzwWriterResetDictionary();
  void lzwPutCode(uint16_t code);
  void lzwEndGroup(bool afterClear);
  void lzwWriterFinish();
  void lzwRatioCheck();
  // LZW reader helpers.
  void lzwReaderResetDictionary();
  void lzwReadCode(uint16_t code);
  void lzwReaderNextGroup();
  void lzwEmitString(uint16_t code);
  void lzwAddCode(uint16_t prefix, uint8_t lastByte, size_t lastByteAt);
  void lzwReaderPassOnB();
  void lzwReaderForgetStrings();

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
  size_t fillA_ = 0, fillB_ = 0, fillW_ = 0, fillOutput_ = 0;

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

  // LZW coder state shared by the writer and the reader (a run goes one way only).
  unsigned nextFree_ = 257;
  unsigned width_ = 0;  // 0: no width yet (before the first code and after a clear code)
  unsigned largestCode_ = 0;
  unsigned groupCodes_ = 0;  // codes of the current group
  size_t groupBytes_ = 0;    // bytes of the current group written (writer) or read (reader)
  uint32_t bitAccumulator_ = 0;
  unsigned bitCount_ = 0;

  // LZW writer. The dictionary lives in block 3 as an open-addressing hash table of 8192 slots:
  // a slot holds (prefix code << 8 | last byte) << 12 | code, 0 when empty (no code 0 is added).
  uint32_t* writerTable_ = nullptr;
  int prefix_ = -1;  // -1: none
  unsigned ratioCounter_ = 0;
  int ratioState_ = 0;  // 0 first check pending, 1 measuring, 2 comparing
  uint64_t consumed_ = 0;  // LZW input bytes of the run
  uint64_t consumedAtCheck_ = 0;
  uint64_t ratioThreshold_ = 0;

  // LZW reader. The dictionary lives in block 3: per code its last byte, prefix and string length.
  uint8_t* readerLastByte_ = nullptr;
  uint16_t* readerPrefix_ = nullptr;
  uint16_t* readerLength_ = nullptr;
  unsigned maxWidth_ = 0;   // m, 0 before the first byte
  unsigned codeLimit_ = 0;  // 2 to the m
  int previous_ = -1;
  uint8_t previousFirst_ = 0;     // first byte of the previous code's string
  uint8_t lastWrittenFirst_ = 0;  // first byte of the string written last
  bool previousWasClear_ = false;
  // Where in B each code's string was last written whole, so that it is copied from there rather
  // than walked along its prefixes: valid while its stamp is the current one (a new stamp each time
  // B is passed on, and at the start of a run). Kept beside the dictionary as a cache of B.
  uint16_t stringAt_[8192] = {};
  uint16_t stringStamp_[8192] = {};
  uint16_t stamp_ = 0;
  size_t emittedAt_ = 0;       // where the string written last begins in B
  bool emittedWhole_ = false;  // it was written in one part, under the current stamp
  size_t previousAt_ = 0;      // the same for the previous code's string
  bool previousWhole_ = false;
  size_t skipBytes_ = 0;  // rest of a group still to skip
  bool damaged_ = false;
  bool unsupportedWidth_ = false;
};

}  // namespace pressa
