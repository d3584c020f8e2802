// The engine's memory plan, its run control and the stages at both ends of every pipeline: the
// input stage, the password stage and the output block.
//
// Pipelines (A, B and W are the three work buffers of C bytes in block 1):
//   method 1 compress: input -> password -> output      expand: input -> password -> output
//   method 2 compress: input -> run-length writer (B) -> password -> output
//            expand:   input -> password (W, when there is one) -> run-length reader (A) -> output
//   method 3 compress: input -> run-length writer and LZW writer in one loop (W) -> password -> output
//            expand:   input -> password (W, when there is one) -> LZW reader (its window) -> run-length reader (A) -> output
// A stage that only copies a full buffer into the next one hands the buffer on instead: the bytes
// that reach the output are the same.
#include "pressa_engine.h"

#include <algorithm>
#include <cstring>

namespace pressa {

namespace {

constexpr size_t kPasswordLimit = 80;
constexpr size_t kTableAlignment = 16;

}  // namespace

PressaEngine::PressaEngine() = default;

int PressaEngine::PlanMemory(EngineMemoryPlan& plan) {
  plan.needed = kEngineBlockCount;
  if (plan.offered < kEngineBlockCount) return ENGINE_MEMORY;
  for (int i = 0; i < kEngineBlockCount; ++i) {
    plan.blocks[i].minimum = kBlockMinimum[i];
    plan.blocks[i].maximum = kBlockMaximum[i];
  }
  for (int i = 0; i < kEngineBlockCount; ++i) {
    if (plan.blocks[i].address == nullptr || plan.blocks[i].size < kBlockMinimum[i]) return ENGINE_MEMORY;
  }
  capacity_ = plan.blocks[0].size / 3u - 1;
  bufferA_ = plan.blocks[0].address;
  bufferB_ = bufferA_ + capacity_;
  bufferW_ = bufferB_ + capacity_;
  outputBlock_ = plan.blocks[1].address;
  outputCapacity_ = plan.blocks[1].size - 2u;
  uint8_t* tableBlock = plan.blocks[2].address;
  size_t misalignment = reinterpret_cast<uintptr_t>(tableBlock) % kTableAlignment;
  tables_ = tableBlock + (misalignment ? kTableAlignment - misalignment : 0);
  planned_ = true;
  state_ = State::Idle;
  return ENGINE_OK;
}

int PressaEngine::startRun(EngineParams& params, EngineOutput output, void* context, State state) {
  if (params.method < 0 || params.method > 4) return ENGINE_BAD_METHOD;
  if (params.method == 0) params.method = 3;
  if (!planned_) return ENGINE_MEMORY;
  method_ = params.method;
  output_ = output;
  outputContext_ = context;
  state_ = state;
  streamErrorReported_ = false;
  fillA_ = fillB_ = fillOutput_ = 0;

  passwordLength_ = 0;
  if (params.password != nullptr) {
    while (passwordLength_ < kPasswordLimit && params.password[passwordLength_] != '\0') ++passwordLength_;
    std::memcpy(password_, params.password, passwordLength_);
  }
  password_[passwordLength_] = '\0';
  passwordPosition_ = 0;

  runOpen_ = false;
  runCount_ = 0;
  lastByte_ = 0;
  markerPending_ = false;

  if (method_ == 3) {
    if (state == State::Compressing) {
      lzwWriterStart();
    } else {
      lzwReaderStart();
    }
  }
  return ENGINE_OK;
}

int PressaEngine::CompressInit(EngineParams& params, EngineOutput output, void* context) {
  return startRun(params, output, context, State::Compressing);
}

int PressaEngine::ExpandInit(EngineParams& params, EngineOutput output, void* context) {
  return startRun(params, output, context, State::Expanding);
}

int PressaEngine::checkRunning(State wanted) const {
  if (streamErrorReported_) return ENGINE_STREAM_ERROR;
  if (state_ != wanted) return ENGINE_OUT_OF_ORDER;
  return ENGINE_OK;
}

int PressaEngine::CompressData(const uint8_t* piece, uint16_t length) {
  if (int result = checkRunning(State::Compressing)) return result;
  if (piece == nullptr) return ENGINE_OK;
  // The input stage takes the piece in portions of C bytes and holds nothing back.
  for (size_t offset = 0; offset < length;) {
    size_t portion = std::min<size_t>(length - offset, capacity_);
    compressPortion(piece + offset, portion);
    offset += portion;
  }
  return ENGINE_OK;
}

int PressaEngine::ExpandData(const uint8_t* piece, uint16_t length) {
  if (int result = checkRunning(State::Expanding)) return result;
  if (piece == nullptr) return ENGINE_OK;
  for (size_t offset = 0; offset < length;) {
    size_t portion = std::min<size_t>(length - offset, capacity_);
    expandPortion(piece + offset, portion);
    offset += portion;
  }
  return ENGINE_OK;
}

int PressaEngine::CompressFinish() {
  if (int result = checkRunning(State::Compressing)) return result;
  if (method_ == 2 || method_ == 3) {
    if (runOpen_) runLengthClose();
    passOnB(fillB_);
    fillB_ = 0;
  }
  if (method_ == 3) lzwWriterFinish();
  deliverOutput();
  state_ = State::Idle;
  return ENGINE_OK;
}

int PressaEngine::ExpandFinish() {
  if (int result = checkRunning(State::Expanding)) return result;
  if (method_ == 3) lzwReaderFlush(reader_);
  if (method_ == 2 || method_ == 3) passOnA();  // a marker still pending at the end is dropped
  deliverOutput();
  state_ = State::Idle;
  if (method_ == 3 && (reader_.damaged || unsupportedWidth_)) {
    streamErrorReported_ = true;
    return ENGINE_STREAM_ERROR;
  }
  return ENGINE_OK;
}

void PressaEngine::compressPortion(const uint8_t* data, size_t length) {
  switch (method_) {
    case 1: writeToOutput(data, length, true); break;
    case 2: runLengthWrite(data, length); break;
    case 3: lzwWriteFrom<true>(data, length); break;
    default: break;  // method 4 has no stages
  }
}

void PressaEngine::expandPortion(const uint8_t* data, size_t length) {
  if (method_ < 1 || method_ > 3) return;
  // Without a password the next stage reads the piece itself.
  const uint8_t* plain = data;
  if (passwordLength_ != 0) {
    scramble(data, bufferW_, length);
    plain = bufferW_;
  }
  switch (method_) {
    case 1: writeToOutput(plain, length, false); break;
    case 2: runLengthRead(plain, length); break;
    case 3: lzwRead(plain, length); break;
  }
}

void PressaEngine::passOnB(size_t fill) {
  if (method_ == 3) {
    lzwWriteFrom<false>(bufferB_, fill);  // the run still open at the end
  } else {
    writeToOutput(bufferB_, fill, true);
  }
}

void PressaEngine::passOnW(size_t fill) { writeToOutput(bufferW_, fill, true); }

void PressaEngine::passOnA() {
  writeToOutput(bufferA_, fillA_, false);
  fillA_ = 0;
}

// Password stage: each byte is combined with the password character at the current position; the
// position runs on across pieces and wraps after the last character.
void PressaEngine::scramble(const uint8_t* source, uint8_t* target, size_t length) {
  if (passwordLength_ == 0) {
    if (source != target) std::memmove(target, source, length);
    return;
  }
  for (size_t i = 0; i < length; ++i) {
    target[i] = source[i] ^ static_cast<uint8_t>(password_[passwordPosition_]);
    if (++passwordPosition_ == passwordLength_) passwordPosition_ = 0;
  }
}

// Fills the output block, through the password stage when compressing, and delivers it whenever
// it holds O bytes.
void PressaEngine::writeToOutput(const uint8_t* data, size_t length, bool throughPassword) {
  while (length > 0) {
    size_t portion = std::min(length, outputCapacity_ - fillOutput_);
    if (throughPassword) {
      scramble(data, outputBlock_ + fillOutput_, portion);
    } else {
      std::memcpy(outputBlock_ + fillOutput_, data, portion);
    }
    fillOutput_ += portion;
    data += portion;
    length -= portion;
    if (fillOutput_ == outputCapacity_) deliverOutput();
  }
}

void PressaEngine::deliverOutput() {
  if (fillOutput_ == 0) return;
  if (output_ != nullptr) output_(outputContext_, outputBlock_, static_cast<uint16_t>(fillOutput_));
  fillOutput_ = 0;
}

}  // namespace pressa
