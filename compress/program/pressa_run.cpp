#include "pressa_run.h"

#include <sys/stat.h>

#include "compressed_header.h"
#include "kernel/locked_block.h"
#include "pressa_engine.h"
#include "win16.h"

namespace pressa {

namespace {

constexpr DWORD kLargestBuffer = 32000;
constexpr DWORD kSmallestBuffer = 500;
constexpr UINT kReadFailed = 0xFFFF;  // HFILE_ERROR as an _lread count

// A movable, zero-filled global block of our own: locked while it is held, freed with its holder.
class OwnedBuffer {
 public:
  OwnedBuffer() = default;
  OwnedBuffer(const OwnedBuffer&) = delete;
  OwnedBuffer& operator=(const OwnedBuffer&) = delete;
  ~OwnedBuffer() { release(); }

  bool allocate(DWORD bytes) {
    release();
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    if (handle == 0) return false;
    lock_ = platform::LockedBlock<uint8_t>(handle);
    if (!lock_) {
      release();
      return false;
    }
    size_ = bytes;
    return true;
  }
  void release() {
    const HGLOBAL handle = lock_.handle();
    if (handle == 0) return;
    lock_.unlock();
    GlobalFree(handle);
    lock_ = {};
    size_ = 0;
  }
  uint8_t* address() const { return lock_.get(); }
  DWORD size() const { return size_; }

 private:
  platform::LockedBlock<uint8_t> lock_;
  DWORD size_ = 0;
};

// The engine's three blocks, obtained by its memory plan: each of its minimum plus half the way to
// its maximum, or of its minimum when that fails.
bool allocateEngineMemory(PressaEngine& engine, OwnedBuffer (&blocks)[kEngineBlockCount]) {
  EngineMemoryPlan plan;
  engine.PlanMemory(plan);
  plan.offered = plan.needed;
  engine.PlanMemory(plan);
  for (int i = 0; i < kEngineBlockCount; ++i) {
    EngineMemoryBlock& block = plan.blocks[i];
    DWORD preferred = block.minimum + (block.maximum - block.minimum) / 2u;
    if (!blocks[i].allocate(preferred) && !blocks[i].allocate(block.minimum)) return false;
    block.address = blocks[i].address();
    block.size = static_cast<uint16_t>(blocks[i].size());
  }
  return engine.PlanMemory(plan) == ENGINE_OK;
}

// The input/output buffer: 32000 bytes, halved on failure down to 500.
bool allocateBuffer(OwnedBuffer& buffer) {
  for (DWORD bytes = kLargestBuffer; bytes >= kSmallestBuffer; bytes /= 2) {
    if (buffer.allocate(bytes)) return true;
  }
  return false;
}

// True when both DOS paths name one existing host file (also through links or another spelling).
bool sameFile(const char* first, const char* second) {
  char firstHost[1024], secondHost[1024];
  if (DosToHostPath(first, firstHost, sizeof firstHost) != 0) return false;
  if (DosToHostPath(second, secondHost, sizeof secondHost) != 0) return false;
  struct stat a, b;
  if (stat(firstHost, &a) != 0 || stat(secondHost, &b) != 0) return false;
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

struct Destination {
  HFILE file = HFILE_ERROR;
  unsigned shortWrites = 0;
};

// The engine's output callback: one _lwrite per block; a short write is counted, not retried.
uint16_t writeToDestination(void* context, const uint8_t* data, uint16_t length) {
  auto* destination = static_cast<Destination*>(context);
  if (_lwrite(destination->file, data, length) != length) ++destination->shortWrites;
  return length;
}

// Feeds the source through the engine in pieces of the buffer's size. The result is the first
// non-zero result of init and the pieces (RUN_FILE_ERROR for a failed read), else the finish result.
int runEngine(PressaEngine& engine, bool expand, const char* password, HFILE source, const OwnedBuffer& buffer,
              Destination& destination) {
  EngineParams params{kWrittenMethod, password};
  int result = expand ? engine.ExpandInit(params, writeToDestination, &destination)
                      : engine.CompressInit(params, writeToDestination, &destination);
  if (result != ENGINE_OK) return result;
  for (;;) {
    UINT got = _lread(source, buffer.address(), static_cast<UINT>(buffer.size()));
    if (got == kReadFailed) {
      result = RUN_FILE_ERROR;
      break;
    }
    if (got == 0) break;
    result = expand ? engine.ExpandData(buffer.address(), got) : engine.CompressData(buffer.address(), got);
    if (result != ENGINE_OK) break;
  }
  int finish = expand ? engine.ExpandFinish() : engine.CompressFinish();
  return result != ENGINE_OK ? result : finish;
}

// Everything after the source is open. Returns the run result; the destination is deleted here
// whenever it was created and the result is not 0.
int runOnOpenSource(PressaEngine& engine, HFILE source, const char* sourcePath, const char* destinationPath,
                    const char* password, bool expand, const OwnedBuffer& buffer) {
  if (expand) {
    uint8_t header[kHeaderSize];
    UINT got = _lread(source, header, kHeaderSize);
    if (!acceptCompressedHeader(header, got == kReadFailed ? 0 : got)) return RUN_FILE_ERROR;
  }
  if (sameFile(sourcePath, destinationPath)) return RUN_FILE_ERROR;
  Destination destination;
  destination.file = _lcreat(destinationPath, 0);
  if (destination.file == HFILE_ERROR) return RUN_FILE_ERROR;

  int result = RUN_OK;
  if (!expand) {
    uint8_t header[kHeaderSize];
    buildCompressedHeader(header);
    if (_lwrite(destination.file, header, kHeaderSize) != kHeaderSize) result = RUN_FILE_ERROR;
  }
  if (result == RUN_OK) result = runEngine(engine, expand, password, source, buffer, destination);
  _lclose(destination.file);
  if (result == RUN_OK) result = static_cast<int>(destination.shortWrites);
  if (result != RUN_OK) {
    OFSTRUCT ofs;
    OpenFile(destinationPath, &ofs, OF_DELETE);
  }
  return result;
}

}  // namespace

int runPressa(const char* source, const char* destination, const char* password, bool expand) {
  PressaEngine engine;
  OwnedBuffer engineBlocks[kEngineBlockCount];
  if (!allocateEngineMemory(engine, engineBlocks)) return RUN_NO_MEMORY;
  OwnedBuffer buffer;
  if (!allocateBuffer(buffer)) return RUN_NO_MEMORY;

  HFILE sourceFile = _lopen(source, READ);
  if (sourceFile == HFILE_ERROR) return RUN_FILE_ERROR;
  int result = runOnOpenSource(engine, sourceFile, source, destination, password, expand, buffer);
  _lclose(sourceFile);
  return result;
}

}  // namespace pressa
