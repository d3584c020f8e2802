// LZW writer of the engine: 12-bit codes in the layout of the classic Unix LZW files.
//
// Stream: one byte holding the maximum code width (12), then codes written least significant bit
// first in groups of eight. A group is padded to eight codes' worth of bits (as many bytes as the
// code width) when it ends: after its eighth code, when the next free code outgrows the width (the
// width then grows by one, up to 12), or after the clear code 256 (the next code starts at 9 bits).
// Codes 0-255 are single bytes; new codes are numbered from 257. Once the dictionary is full, a
// ratio check every 201 codes writes the clear code when compression has worsened.
//
// The writer's state lives in a local copy while a piece is coded, so that the bytes it stores in
// W (which may alias anything) do not force it back to memory; the helpers are inlined into the
// loop and work on that copy.
#include <algorithm>
#include <bit>
#include <cstring>

#include "lzw_codes.h"
#include "pressa_engine.h"
#include "run_length_bytes.h"

namespace pressa {

namespace {

constexpr unsigned kDictionarySize = 4096;
constexpr unsigned kWriterMaxWidth = 12;
constexpr size_t kLargestGroupBytes = 13;
constexpr unsigned kRatioInterval = 200;
constexpr unsigned kRatioMargin = 20;
constexpr size_t kHeldCodes = 256;  // codes the writer holds back at most
// Before the run's first byte: a prefix no string has (its key, above 20 bits, matches no entry),
// so that the first byte's look-up finds nothing and starts the first string there.
constexpr unsigned kNoPrefix = 4096;
constexpr unsigned kNoRun = 256;  // no byte value: no run is open

// The hash table's slot for a string comes from a hash of its bytes, made from its prefix's hash
// and its last byte, not from its prefix's code: the slot of the next byte's string is known before
// the table has been read for this one, so that the reads for the bytes of one string overlap
// instead of each waiting for the one before.
constexpr unsigned kCodeBits = 12;
constexpr uint32_t kCodeMask = (1u << kCodeBits) - 1;
constexpr unsigned kTableMask = 0xFFFF;
constexpr uint32_t kHashFactor = 0x9E3779B1u;

// `value` in little-endian byte order, in one store.
template <typename Word>
inline void storeLittleEndian(uint8_t* target, Word value) {
  if constexpr (std::endian::native == std::endian::big) {
    if constexpr (sizeof value == 8) {
      value = __builtin_bswap64(value);
    } else {
      value = __builtin_bswap32(value);
    }
  }
  std::memcpy(target, &value, sizeof value);
}

// Stores eight codes of `kWidth` bits as a whole group: put together in two words (the shifts
// fixed for the width) and stored at once, reaching at most 12 bytes past `out`.
template <unsigned kWidth>
inline void storeGroup(uint8_t* out, const uint16_t* codes) {
  uint64_t low = 0, high = 0;
  for (unsigned j = 0; j < kGroupCodes; ++j) {
    const unsigned bit = j * kWidth;
    const uint64_t code = codes[j];
    if (bit < 64) low |= code << bit;
    if (bit + kWidth > 64) high |= bit < 64 ? code >> (64 - bit) : code << (bit - 64);
  }
  storeLittleEndian(out, low);
  storeLittleEndian(out + 8, static_cast<uint32_t>(high));
}

inline uint32_t stringHash(uint32_t prefixHash, uint32_t byte) { return (prefixHash ^ byte) * kHashFactor; }
// A single byte's hash is the byte shifted clear of the next byte, which the next hash takes in.
inline uint32_t byteHash(uint32_t byte) { return byte << 8; }
inline unsigned tableSlot(uint32_t hash) { return hash >> 16; }

}  // namespace

// Marks every slot empty.
void PressaEngine::lzwWriterResetDictionary(LzwWriterState& writer) {
  std::memset(writerDictionary_.slotUsed, 0, sizeof writerDictionary_.slotUsed);
  writer.nextFree = kFirstFreeCode;
  writer.ratioCounter = kRatioInterval + 1;
  ratioState_ = 0;
}

// Places one code behind the bits already in the current group of W; the bits go to W four bytes
// at a time. W has room for a whole group at its fill, because it is passed on whenever fewer than
// 14 bytes would remain.
[[gnu::always_inline]] inline void PressaEngine::lzwAppendCode(LzwWriterState& writer, uint16_t code) {
  LzwGroup& group = writer.group;
  group.accumulator |= static_cast<uint64_t>(code) << group.bitCount;
  group.bitCount += group.width;
  if (group.bitCount >= 32) {
    storeLittleEndian(bufferW_ + writer.fill + group.bytes, static_cast<uint32_t>(group.accumulator));
    group.bytes += 4;
    group.accumulator >>= 32;
    group.bitCount -= 32;
  }
  ++group.codes;
}

// Writes one code as the dictionary stands now: its group ends after eight codes, when the next
// free code has outgrown the width (which then grows), or after the clear code.
[[gnu::always_inline]] inline void PressaEngine::lzwPutCode(LzwWriterState& writer, uint16_t code) {
  lzwAppendCode(writer, code);
  bool clear = code == kClearCode, widen = writer.nextFree > writer.group.largestCode;
  if (writer.group.codes == kGroupCodes || widen || clear) lzwEndGroup(writer, clear, widen);
}

// Writes codes that were held back while the strings were looked up, all of the current width and
// none of them ending a group early.
// Eight codes that make a whole group are written at once: the group is `width` bytes, and the
// stores reach at most 12 bytes past its start, within the room W keeps behind its fill.
void PressaEngine::lzwPutCodes(LzwWriterState& writer, const uint16_t* codes, size_t count) {
  size_t k = 0;
  for (;;) {
    LzwGroup& group = writer.group;
    if (group.codes == 0) {
      const unsigned width = group.width;
      for (; count - k >= kGroupCodes; k += kGroupCodes) {
        uint8_t* const out = bufferW_ + writer.fill;
        switch (width) {
          case 9: storeGroup<9>(out, codes + k); break;
          case 10: storeGroup<10>(out, codes + k); break;
          case 11: storeGroup<11>(out, codes + k); break;
          default: storeGroup<kWriterMaxWidth>(out, codes + k); break;
        }
        writer.fill += width;
        if (writer.fill + kLargestGroupBytes >= capacity_) {
          passOnW(writer.fill);
          writer.fill = 0;
        }
      }
    }
    if (k == count) return;
    lzwAppendCode(writer, codes[k++]);
    if (writer.group.codes == kGroupCodes) lzwEndGroup(writer, false, false);
  }
}

// Writes the group's last bits and pads it with zeros to as many bytes as the width; the next group
// is one bit wider when `widen`, and 9 bits wide after a clear code.
[[gnu::always_inline]] inline void PressaEngine::lzwEndGroup(LzwWriterState& writer, bool afterClear, bool widen) {
  LzwGroup& group = writer.group;
  uint8_t* const out = bufferW_ + writer.fill;
  for (; group.bytes < group.width; group.accumulator >>= 8) out[group.bytes++] = static_cast<uint8_t>(group.accumulator);
  writer.fill += group.width;
  if (writer.fill + kLargestGroupBytes >= capacity_) {
    passOnW(writer.fill);
    writer.fill = 0;
  }
  if (afterClear) {
    group = kFirstGroup;
    return;
  }
  unsigned width = group.width + (widen ? 1 : 0);
  group = LzwGroup{width, width == kWriterMaxWidth ? kDictionarySize : (1u << width) - 1, 0, 0, 0, 0};
}

// Counted for each code written while the dictionary is full (the counting itself is inlined in
// the loop); works on the writer's state in the engine. The first check after a reset only marks
// where the measurement starts, the second sets the threshold, later ones compare with it.
void PressaEngine::lzwRatioCheck(uint64_t consumed) {
  LzwWriterState& writer = writer_;
  writer.ratioCounter = 0;
  uint64_t measured = consumed - consumedAtCheck_;
  consumedAtCheck_ = consumed;
  if (ratioState_ == 0) {
    ratioState_ = 1;
  } else if (ratioState_ == 1) {
    ratioThreshold_ = measured + kRatioMargin;
    ratioState_ = 2;
  } else if (measured < ratioThreshold_) {
    lzwPutCode(writer, kClearCode);
    lzwWriterResetDictionary(writer);
  }
}

// The codes of the strings not found are held back and written a batch at a time, so that the
// loop that looks the strings up stays short: a code written where the width grows, and the ratio
// check, write the batch first.
//
// With `kRunLength` the bytes are the input of the run-length stage, which is done in the same
// loop: a byte that neither repeats the one before nor is the marker goes to the LZW stage as it
// is, the rest through the run-length writer's rules (runs of 3 to 255 as X, 0x90, count; a pair
// as X, X; a marker as 0x90, 0), with the open run kept in the run-length writer's state. The LZW
// stage then sees the bytes that the run-length writer would have written to B.
template <bool kRunLength>
void PressaEngine::lzwWriteFrom(const uint8_t* data, size_t length) {
  if (length == 0) return;
  WriterDictionary& dictionary = writerDictionary_;
  LzwWriterState writer = writer_;
  uint16_t held[kHeldCodes];
  size_t heldCount = 0;
  // The next free code at which the code written ends its group and the width grows.
  auto widthLimit = [&] { return writer.group.width < kWriterMaxWidth ? writer.group.largestCode + 1 : kDictionarySize + 1; };
  unsigned limit = widthLimit();
  unsigned prefix = writer.prefix < 0 ? kNoPrefix : static_cast<unsigned>(writer.prefix);
  uint32_t prefixHash = writer.prefixHash;
  uint64_t consumed = consumed_;  // bytes the LZW stage has taken in the run
  auto lzwTake = [&](uint32_t byte) __attribute__((always_inline)) {
    ++consumed;
    const uint32_t key = (prefix << 8) | byte;
    const uint32_t hash = stringHash(prefixHash, byte);
    unsigned slot = tableSlot(hash);
    // A string not in the table is nearly always found missing in the map of slots in use, which
    // is read sooner than the table.
    for (; dictionary.slotUsed[slot / 64] >> (slot % 64) & 1; slot = (slot + 1) & kTableMask) {
      const uint32_t entry = dictionary.table[slot];
      if ((entry >> kCodeBits) == key) [[likely]] {
        prefix = entry & kCodeMask;
        prefixHash = hash;
        return;
      }
    }
    if (prefix == kNoPrefix) [[unlikely]] {
      prefix = byte;
      prefixHash = byteHash(byte);
      return;
    }
    if (writer.nextFree == limit) [[unlikely]] {
      lzwPutCodes(writer, held, heldCount);
      heldCount = 0;
      lzwPutCode(writer, static_cast<uint16_t>(prefix));
      limit = widthLimit();
    } else {
      held[heldCount++] = static_cast<uint16_t>(prefix);
      if (heldCount == kHeldCodes) [[unlikely]] {
        lzwPutCodes(writer, held, heldCount);
        heldCount = 0;
      }
    }
    if (writer.nextFree < kDictionarySize) {
      dictionary.slotUsed[slot / 64] |= uint64_t{1} << (slot % 64);
      dictionary.table[slot] = (key << kCodeBits) | writer.nextFree++;
    } else if (writer.ratioCounter < kRatioInterval) {
      ++writer.ratioCounter;
    } else {
      lzwPutCodes(writer, held, heldCount);
      heldCount = 0;
      writer_ = writer;  // the check is rare and not inlined: it takes the state from the engine
      lzwRatioCheck(consumed);
      writer = writer_;
      limit = widthLimit();
    }
    prefix = byte;
    prefixHash = byteHash(byte);
  };
  if constexpr (kRunLength) {
    // The open run's byte (kNoRun when none is open) and its length so far.
    unsigned run = runOpen_ ? runByte_ : kNoRun;
    unsigned count = runOpen_ ? runCount_ : 1;
    for (size_t i = 0; i < length;) {
      if (data[i] != run && data[i] != kMarker && count == 1) [[likely]] {
        // A stretch of runs of one and two, found ahead sixteen bytes at a time, goes to the LZW
        // stage without a test per byte; its last byte opens the next run.
        const size_t end = i + std::max<size_t>(plainStretch(data + i, length - i), 1);
        for (; i < end; ++i) lzwTake(data[i]);
        run = data[end - 1];
        continue;
      }
      const uint32_t byte = data[i++];
      if (byte == run && count < kLongestRun) {
        // The bytes that repeat the open run only count, up to the longest run.
        const size_t same = 1 + leadingBytesEqual(data + i, std::min<size_t>(length - i, kLongestRun - count - 1), run);
        count += static_cast<unsigned>(same);
        i += same - 1;
        continue;
      }
      if (count >= 3) {
        lzwTake(kMarker);
        lzwTake(count);
      } else if (count == 2) {
        lzwTake(run);
      }
      lzwTake(byte);
      if (byte == kMarker) lzwTake(0);
      run = byte == kMarker ? kNoRun : byte;
      count = 1;
    }
    runOpen_ = run != kNoRun;
    runByte_ = static_cast<uint8_t>(run);
    runCount_ = count;
  } else {
    for (size_t i = 0; i < length; ++i) lzwTake(data[i]);
  }
  lzwPutCodes(writer, held, heldCount);
  writer.prefix = prefix == kNoPrefix ? -1 : static_cast<int>(prefix);
  writer.prefixHash = prefixHash;
  consumed_ = consumed;
  writer_ = writer;
}

template void PressaEngine::lzwWriteFrom<false>(const uint8_t* data, size_t length);
template void PressaEngine::lzwWriteFrom<true>(const uint8_t* data, size_t length);

// Writes the pending prefix, then the bytes that the codes of the last, unfinished group occupy,
// and passes W on.
void PressaEngine::lzwWriterFinish() {
  LzwWriterState writer = writer_;
  if (writer.prefix >= 0) {
    lzwPutCode(writer, static_cast<uint16_t>(writer.prefix));
    writer.prefix = -1;
  }
  LzwGroup& group = writer.group;
  if (group.codes > 0) {
    for (; group.bitCount > 0; group.bitCount -= std::min(group.bitCount, 8u), group.accumulator >>= 8) {
      bufferW_[writer.fill + group.bytes++] = static_cast<uint8_t>(group.accumulator);
    }
    writer.fill += group.bytes;
    group = LzwGroup{group.width, group.largestCode, 0, 0, 0, 0};
  }
  passOnW(writer.fill);
  writer.fill = 0;
  writer_ = writer;
}

// A run starts with the stream's first byte, its maximum code width.
void PressaEngine::lzwWriterStart() {
  LzwWriterState writer = writer_;
  lzwWriterResetDictionary(writer);  // the slots of the last run's codes
  writer = LzwWriterState{};
  writer.group = kFirstGroup;
  lzwWriterResetDictionary(writer);
  consumed_ = consumedAtCheck_ = ratioThreshold_ = 0;
  bufferW_[0] = kWriterMaxWidth;
  writer.fill = 1;
  writer_ = writer;
}

}  // namespace pressa
