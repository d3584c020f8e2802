// LZW reader of the engine: reads the writer's layout with a maximum code width of 9 to 13 taken
// from the stream's first byte, so that it also reads streams of other writers of the classic Unix
// LZW layout (without their three-byte file header).
//
// Damage (a code beyond the dictionary, a first byte outside 9 to 13) writes nothing for the code,
// is remembered and reported only at finish. Reading is linear in the input: every code is handled
// once, and strings are copied from where the reader's window last held them, or written
// backwards from their last byte along prefix links that always point to lower codes, so no input
// can make the reader loop or overrun the window.
//
// The strings go into a window of the engine's own, far larger than B, which goes on to the
// run-length reader whenever it fills: the bytes that reach the output are the same as through B,
// and a string is found whole in the window far more often.
//
// The reader's state lives in a local copy while a piece is read, so that the bytes it stores in
// the window (which may alias anything) do not force it back to memory; the per-code steps are inlined into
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
constexpr uint32_t kNowhere = UINT32_MAX;
constexpr size_t kChunk = 16;  // bytes a string copy moves at a time

// Four bytes of the piece as a little-endian number.
inline uint32_t fourBytesAt(const uint8_t* bytes) {
  return bytes[0] | static_cast<uint32_t>(bytes[1]) << 8 | static_cast<uint32_t>(bytes[2]) << 16 |
         static_cast<uint32_t>(bytes[3]) << 24;
}

// Copies a string of `length` bytes from earlier in the window (or from the single bytes before
// it), a chunk at a time: the bytes past its end are written too and overwritten later. Each chunk
// is read before it is written, and a string lies whole before its copy, so a chunk that reaches
// into the copy reads only bytes past the string's end, or bytes an earlier chunk wrote.
inline void copyChunks(uint8_t* target, const uint8_t* from, size_t length) {
  size_t k = 0;
  do {
    uint8_t chunk[kChunk];
    std::memcpy(chunk, from + k, kChunk);
    std::memcpy(target + k, chunk, kChunk);
    k += kChunk;
  } while (k < length);
}

}  // namespace

// The window starts behind the 256 single bytes, which every string of one byte is copied from.
PressaEngine::ReaderArea::ReaderArea() {
  for (unsigned code = 0; code < 256; ++code) bytes[code] = static_cast<uint8_t>(code);
}

void PressaEngine::lzwReaderStart() {
  readerLastByte_ = tables_;
  readerPrefix_ = reinterpret_cast<uint16_t*>(tables_ + 8192);
  for (unsigned code = 0; code < 256; ++code) {
    readerLastByte_[code] = static_cast<uint8_t>(code);
    readerPrefix_[code] = 0;
    readerStrings_[code] = {code, 1};
  }
  maxWidth_ = codeLimit_ = 0;
  unsupportedWidth_ = false;
  LzwReaderState reader;
  reader.group = kFirstGroup;
  reader.fill = reader.passed = kReaderWindowStart;
  reader_ = reader;
}

// Hands what the window holds and the next stage has not had on to the run-length reader.
void PressaEngine::lzwReaderFlush(LzwReaderState& reader) {
  runLengthRead(readerArea_.bytes + reader.passed, reader.fill - reader.passed);
  reader.passed = reader.fill;
}

// Makes room in the window: what it holds goes on, and its last part moves to the window's start,
// so that the strings written there are still copied from it; the strings before it are walked
// from their last bytes when next written.
void PressaEngine::lzwReaderSlide(LzwReaderState& reader) {
  lzwReaderFlush(reader);
  const size_t keptFrom = reader.fill - kReaderWindowKept;
  const size_t shift = keptFrom - kReaderWindowStart;
  std::memmove(readerArea_.bytes + kReaderWindowStart, readerArea_.bytes + keptFrom, kReaderWindowKept);
  auto moved = [&](uint32_t at) { return at != kNowhere && at >= keptFrom ? static_cast<uint32_t>(at - shift) : kNowhere; };
  for (unsigned code = kFirstFreeCode; code < reader.nextFree; ++code) readerStrings_[code].at = moved(readerStrings_[code].at);
  reader.previousAt = moved(reader.previousAt);
  reader.emittedAt = moved(reader.emittedAt);
  reader.fill -= shift;
  reader.passed = reader.fill;
}

[[gnu::always_inline]] inline void PressaEngine::lzwReadCode(LzwReaderState& reader, uint16_t code) {
  if (code == kClearCode) {
    reader.nextFree = kFirstFreeCode;
    reader.previous = -1;
    reader.previousAt = kNowhere;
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
    reader.previousAt = kNowhere;
    return;
  }
  if (code == nextFree) {
    // The code being defined: the previous string followed by its own first byte, which is where
    // it is about to be written.
    lzwAddCode(reader, static_cast<uint16_t>(reader.previous), reader.previousFirst, reader.fill);
    lzwEmitString(reader, code);
    // A chunk read the string's last byte before the copy's first was written.
    readerArea_.bytes[reader.emittedAt + readerStrings_[code].length - 1] = reader.previousFirst;
  } else {
    lzwEmitString(reader, code);
    if (reader.previous >= 0 && growing) {
      lzwAddCode(reader, static_cast<uint16_t>(reader.previous), reader.lastWrittenFirst, reader.emittedAt);
    }
  }
  reader.previous = code;
  reader.previousFirst = reader.lastWrittenFirst;
  reader.previousAt = reader.emittedAt;
}

// The new code's string is the previous code's followed by `lastByte`, which lies (or is about to
// be written) at `lastByteAt` in the window (kNowhere when it is not): when the previous string
// was written just before it, the new string lies there whole too.
[[gnu::always_inline]] inline void PressaEngine::lzwAddCode(LzwReaderState& reader, uint16_t prefix, uint8_t lastByte,
                                                            uint32_t lastByteAt) {
  const unsigned code = reader.nextFree++;
  const uint16_t prefixLength = readerStrings_[prefix].length;
  readerLastByte_[code] = lastByte;
  readerPrefix_[code] = prefix;
  const bool whole = reader.previousAt != kNowhere && lastByteAt != kNowhere && reader.previousAt + prefixLength == lastByteAt;
  readerStrings_[code] = {whole ? reader.previousAt : kNowhere, static_cast<uint16_t>(prefixLength + 1)};
}

// Writes the string of `code` into the window, sliding it first when it lacks room: copied from
// where it was last written, or walked from its last byte back when that has left the window.
// Either way the string's place is now where it was just written.
[[gnu::always_inline]] inline void PressaEngine::lzwEmitString(LzwReaderState& reader, uint16_t code) {
  ReaderString& string = readerStrings_[code];
  const size_t length = string.length;
  if (reader.fill + length + kChunk > sizeof readerArea_.bytes) lzwReaderSlide(reader);
  uint8_t* target = readerArea_.bytes + reader.fill;
  if (string.at != kNowhere) {
    copyChunks(target, readerArea_.bytes + string.at, length);
  } else {
    const uint8_t* lastBytes = readerLastByte_;
    const uint16_t* prefixes = readerPrefix_;
    unsigned link = code;
    for (size_t position = length; position > 0; --position) {
      target[position - 1] = lastBytes[link];
      link = prefixes[link];
    }
  }
  if (code >= kFirstFreeCode) string.at = static_cast<uint32_t>(reader.fill);
  reader.lastWrittenFirst = target[0];
  reader.emittedAt = static_cast<uint32_t>(reader.fill);
  reader.fill += length;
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
