// LZW reader of the engine: reads the writer's layout with a maximum code width of 9 to 13 taken
// from the stream's first byte, so that it also reads streams of other writers of the classic Unix
// LZW layout (without their three-byte file header).
//
// Damage (a code beyond the dictionary, a first byte outside 9 to 13) writes nothing for the code,
// is remembered and reported only at finish. Reading is linear in the input: every code is handled
// once, and strings are copied from where B last held them whole, or written backwards from their
// last byte along prefix links that always point to lower codes, so no input can make the reader
// loop or overrun B.
//
// The reader's state lives in a local copy while a piece is read, so that the bytes it stores in B
// (which may alias anything) do not force it back to memory; the per-code steps are inlined into
// the loop and work on that copy. A group lying whole in the piece is read code by code straight
// from the piece.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "lzw_codes.h"
#include "pressa_engine.h"

namespace pressa {

namespace {

constexpr unsigned kSmallestMaxWidth = 9;
constexpr unsigned kLargestMaxWidth = 13;
constexpr size_t kNowhere = SIZE_MAX;
constexpr size_t kChunk = 8;  // bytes a string copy moves at a time where it may

// Four bytes of the piece as a little-endian number.
inline uint32_t fourBytesAt(const uint8_t* bytes) {
  return bytes[0] | static_cast<uint32_t>(bytes[1]) << 8 | static_cast<uint32_t>(bytes[2]) << 16 |
         static_cast<uint32_t>(bytes[3]) << 24;
}

// Copies a string front to back from earlier in B. Eight bytes at a time when the bytes past its
// end fit in B and the source lies at least a chunk before the target, so that no chunk overlaps
// the one it is copied to (a later chunk may read what an earlier one wrote: the string of the code
// being defined repeats its own start). A source closer than a chunk is copied exactly when it
// lies whole before the target, else byte by byte, so that the repetition is replicated.
inline void copyForward(uint8_t* target, const uint8_t* from, size_t length, bool roomPastEnd) {
  const auto distance = static_cast<size_t>(target - from);
  if (roomPastEnd && distance >= kChunk) {
    for (size_t k = 0; k < length; k += kChunk) std::memcpy(target + k, from + k, kChunk);
  } else if (distance >= length) {
    std::memcpy(target, from, length);
  } else {
    for (size_t k = 0; k < length; ++k) target[k] = from[k];
  }
}

// Every string seen in B so far is forgotten.
template <typename StringRecord>
inline void forgetStrings(LzwReaderState& reader, StringRecord* records, size_t count) {
  if (++reader.stamp == 0) {
    for (size_t k = 0; k < count; ++k) records[k].stamp = 0;
    reader.stamp = 1;
  }
  reader.emittedWhole = reader.previousWhole = false;
}

}  // namespace

void PressaEngine::lzwReaderStart() {
  readerLastByte_ = tables_;
  readerPrefix_ = reinterpret_cast<uint16_t*>(tables_ + 8192);
  for (unsigned code = 0; code < 256; ++code) {
    readerLastByte_[code] = static_cast<uint8_t>(code);
    readerPrefix_[code] = 0;
    readerStrings_[code].length = 1;
  }
  maxWidth_ = codeLimit_ = 0;
  unsupportedWidth_ = false;
  LzwReaderState reader;
  reader.group = kFirstGroup;
  reader.stamp = reader_.stamp;  // the stamps in the table stay: only a new one is taken
  forgetStrings(reader, readerStrings_, std::size(readerStrings_));
  reader_ = reader;
}

[[gnu::always_inline]] inline void PressaEngine::lzwReaderPassOnB(LzwReaderState& reader) {
  passOnB(reader.fill);
  reader.fill = 0;
  forgetStrings(reader, readerStrings_, std::size(readerStrings_));
}

[[gnu::always_inline]] inline void PressaEngine::lzwReadCode(LzwReaderState& reader, uint16_t code) {
  if (code == kClearCode) {
    reader.nextFree = kFirstFreeCode;
    reader.previous = -1;
    reader.previousWhole = false;
    reader.previousWasClear = true;
    return;
  }
  const unsigned nextFree = reader.nextFree;
  const bool growing = nextFree < codeLimit_;
  bool undefined = code > nextFree || (code == nextFree && (reader.previous < 0 || !growing));
  if (undefined) {
    reader.damaged = true;
    if (reader.previous >= 0 && growing) {
      lzwAddCode(reader, static_cast<uint16_t>(reader.previous), reader.lastWrittenFirst, kNowhere);
    }
    reader.previous = 0;
    reader.previousFirst = 0;
    reader.previousWhole = false;
    return;
  }
  if (code == nextFree) {
    // The code being defined: the previous string followed by its own first byte, which is where
    // it is about to be written.
    lzwAddCode(reader, static_cast<uint16_t>(reader.previous), reader.previousFirst, reader.fill);
    lzwEmitString(reader, code);
  } else {
    lzwEmitString(reader, code);
    if (reader.previous >= 0 && growing) {
      lzwAddCode(reader, static_cast<uint16_t>(reader.previous), reader.lastWrittenFirst,
                 reader.emittedWhole ? reader.emittedAt : kNowhere);
    }
  }
  reader.previous = code;
  reader.previousFirst = reader.lastWrittenFirst;
  reader.previousAt = reader.emittedAt;
  reader.previousWhole = reader.emittedWhole;
}

// The new code's string is the previous code's followed by `lastByte`, which lies (or is about to
// be written) at `lastByteAt` in B (kNowhere when it is not): when the previous string was written
// whole just before it, the new string lies there whole too.
[[gnu::always_inline]] inline void PressaEngine::lzwAddCode(LzwReaderState& reader, uint16_t prefix, uint8_t lastByte,
                                                            size_t lastByteAt) {
  const unsigned code = reader.nextFree++;
  const uint16_t prefixLength = readerStrings_[prefix].length;
  readerLastByte_[code] = lastByte;
  readerPrefix_[code] = prefix;
  bool seen = reader.previousWhole && lastByteAt != kNowhere && reader.previousAt + prefixLength == lastByteAt;
  readerStrings_[code] = {static_cast<uint16_t>(prefixLength + 1), static_cast<uint16_t>(reader.previousAt),
                          seen ? reader.stamp : uint16_t{0}};
}

// Writes the string of `code` into B, passing B on first when it lacks room: a single byte as it
// is, a longer string copied from where it was seen in B, else walked from its last byte back. A string longer than B can hold (possible
// with the smallest memory plan) is written in parts.
[[gnu::always_inline]] inline void PressaEngine::lzwEmitString(LzwReaderState& reader, uint16_t code) {
  const size_t length = readerStrings_[code].length;
  if (reader.fill + length + 1 >= capacity_) lzwReaderPassOnB(reader);
  if (reader.fill + length + 1 >= capacity_) {
    reader_ = reader;  // rare and not inlined: the parts are written from the state in the engine
    lzwEmitInParts(code);
    reader = reader_;
    return;
  }
  uint8_t* target = bufferB_ + reader.fill;
  if (code < kClearCode) {
    target[0] = static_cast<uint8_t>(code);
  } else if (readerStrings_[code].stamp == reader.stamp) {
    copyForward(target, bufferB_ + readerStrings_[code].at, length, reader.fill + length + kChunk <= capacity_);
  } else {
    const uint8_t* lastBytes = readerLastByte_;
    const uint16_t* prefixes = readerPrefix_;
    unsigned link = code;
    for (size_t position = length; position > 0; --position) {
      target[position - 1] = lastBytes[link];
      link = prefixes[link];
    }
  }
  reader.lastWrittenFirst = target[0];
  reader.emittedAt = reader.fill;
  reader.emittedWhole = true;
  reader.fill += length;
}

// A string longer than B's free room: written in B-sized parts, front part first, each walked from
// the string's last byte back to the end of the part and then written backwards.
void PressaEngine::lzwEmitInParts(uint16_t code) {
  LzwReaderState& reader = reader_;
  const size_t length = readerStrings_[code].length;
  reader.emittedWhole = false;
  size_t written = 0;
  while (written < length) {
    if (reader.fill + 2 >= capacity_) lzwReaderPassOnB(reader);
    size_t part = std::min(length - written, capacity_ - 2 - reader.fill);
    const uint8_t* lastBytes = readerLastByte_;
    const uint16_t* prefixes = readerPrefix_;
    unsigned link = code;
    for (size_t position = length; position > written + part; --position) link = prefixes[link];
    uint8_t* target = bufferB_ + reader.fill;
    for (size_t position = part; position > 0; --position) {
      target[position - 1] = lastBytes[link];
      link = prefixes[link];
    }
    if (written == 0) reader.lastWrittenFirst = target[0];
    reader.fill += part;
    written += part;
  }
}

// The group after one that ended early (the dictionary outgrew the width, or a clear code): the
// width grows by one, or returns to 9 after a clear code. The width reaching m allows every code
// below 2 to the m. Starting at 9 bits (also after a clear code) does not count as reaching it, so
// with m = 9 the codes grow to 10 bits, as in the classic layout.
[[gnu::always_inline]] inline LzwGroup PressaEngine::lzwReaderNextGroup(LzwReaderState& reader) {
  const unsigned width = reader.group.width + 1;
  if (reader.previousWasClear) {
    reader.previousWasClear = false;
    return kFirstGroup;
  }
  return LzwGroup{width, width == maxWidth_ ? codeLimit_ : (1u << width) - 1, 0, 0, 0, 0};
}

void PressaEngine::lzwRead(const uint8_t* data, size_t length) {
  size_t i = 0;
  if (unsupportedWidth_) return;
  if (maxWidth_ == 0) {
    if (length == 0) return;
    unsigned maxWidth = data[i++];
    if (maxWidth < kSmallestMaxWidth || maxWidth > kLargestMaxWidth) {
      unsupportedWidth_ = true;  // the rest of the run is ignored
      return;
    }
    maxWidth_ = maxWidth;
    codeLimit_ = 1u << maxWidth;
  }
  LzwReaderState reader = reader_;
  LzwGroup& group = reader.group;
  while (i < length) {
    if (reader.skipBytes > 0) {
      size_t skipped = std::min(reader.skipBytes, length - i);
      reader.skipBytes -= skipped;
      i += skipped;
      continue;
    }
    if (group.bytes == 0 && length - i >= group.width + 4) {
      // A whole group (and the four bytes a code is read from) lies in the piece. When it ends
      // early its rest is passed over: the next group begins where this one's eight codes would end.
      const uint8_t* start = data + i;
      const unsigned width = group.width;
      const uint32_t mask = (1u << width) - 1;
      i += width;
      for (unsigned bit = 0; bit < kGroupCodes * width; bit += width) {
        lzwReadCode(reader, static_cast<uint16_t>((fourBytesAt(start + bit / 8) >> bit % 8) & mask));
        if (reader.nextFree > group.largestCode || reader.previousWasClear) {
          group = lzwReaderNextGroup(reader);
          break;
        }
      }
      continue;
    }
    // Byte by byte where a group starts near the end of the piece or was begun in the last one.
    group.accumulator |= static_cast<uint32_t>(data[i++]) << group.bitCount;
    group.bitCount += 8;
    ++group.bytes;
    if (group.bitCount < group.width) continue;
    auto code = static_cast<uint16_t>(group.accumulator & ((1u << group.width) - 1));
    group.accumulator >>= group.width;
    group.bitCount -= group.width;
    if (++group.codes == kGroupCodes) group = LzwGroup{group.width, group.largestCode, 0, 0, 0, 0};
    lzwReadCode(reader, code);
    if (reader.nextFree > group.largestCode || reader.previousWasClear) {
      if (group.codes > 0) reader.skipBytes = group.width - group.bytes;
      group = lzwReaderNextGroup(reader);
    }
  }
  reader_ = reader;
}

}  // namespace pressa
