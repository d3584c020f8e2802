// LZW reader of the engine: reads the writer's layout with a maximum code width of 9 to 13 taken
// from the stream's first byte, so that it also reads streams of other writers of the classic Unix
// LZW layout (without their three-byte file header).
//
// Damage (a code beyond the dictionary, a first byte outside 9 to 13) writes nothing for the code,
// is remembered and reported only at finish. Reading is linear in the input: every code is handled
// once, and strings are copied from where B last held them whole, or written backwards from their
// last byte along prefix links that always point to lower codes, so no input can make the reader
// loop or overrun B.
#include <algorithm>
#include <cstdint>
#include <iterator>

#include "lzw_codes.h"
#include "pressa_engine.h"

namespace pressa {

namespace {

constexpr unsigned kSmallestMaxWidth = 9;
constexpr unsigned kLargestMaxWidth = 13;
constexpr size_t kNowhere = SIZE_MAX;

}  // namespace

void PressaEngine::lzwReaderResetDictionary() {
  nextFree_ = kFirstFreeCode;
  previous_ = -1;
  previousWhole_ = false;
}

// Every string seen in B so far is forgotten.
void PressaEngine::lzwReaderForgetStrings() {
  if (++stamp_ == 0) {
    std::fill(std::begin(stringStamp_), std::end(stringStamp_), uint16_t{0});
    stamp_ = 1;
  }
  emittedWhole_ = previousWhole_ = false;
}

void PressaEngine::lzwReaderPassOnB() {
  passOnB();
  lzwReaderForgetStrings();
}

// Before each code, once the dictionary has outgrown the width or after a clear code: the rest of
// the current group is skipped and the width changes (by one, or back to 9 after a clear code).
void PressaEngine::lzwReaderNextGroup() {
  if (groupCodes_ > 0) skipBytes_ = width_ - groupBytes_;
  groupCodes_ = 0;
  groupBytes_ = 0;
  bitAccumulator_ = 0;
  bitCount_ = 0;
  // The width reaching m allows every code below 2 to the m. Starting at 9 bits (also after a
  // clear code) does not count as reaching it, so with m = 9 the codes grow to 10 bits, as in the
  // classic layout.
  if (previousWasClear_) {
    width_ = kFirstWidth;
    largestCode_ = (1u << kFirstWidth) - 1;
  } else {
    ++width_;
    largestCode_ = width_ == maxWidth_ ? codeLimit_ : (1u << width_) - 1;
  }
  previousWasClear_ = false;
}

[[gnu::always_inline]] inline void PressaEngine::lzwReadCode(uint16_t code) {
  if (code == kClearCode) {
    lzwReaderResetDictionary();
    previousWasClear_ = true;
    return;
  }
  bool undefined = code > nextFree_ || (code == nextFree_ && (previous_ < 0 || nextFree_ >= codeLimit_));
  if (undefined) {
    damaged_ = true;
    if (previous_ >= 0 && nextFree_ < codeLimit_) lzwAddCode(static_cast<uint16_t>(previous_), lastWrittenFirst_, kNowhere);
    previous_ = 0;
    previousFirst_ = 0;
    previousWhole_ = false;
    return;
  }
  if (code == nextFree_) {
    // The code being defined: the previous string followed by its own first byte, which is where
    // it is about to be written.
    lzwAddCode(static_cast<uint16_t>(previous_), previousFirst_, fillB_);
    lzwEmitString(code);
  } else {
    lzwEmitString(code);
    if (previous_ >= 0 && nextFree_ < codeLimit_) {
      lzwAddCode(static_cast<uint16_t>(previous_), lastWrittenFirst_, emittedWhole_ ? emittedAt_ : kNowhere);
    }
  }
  previous_ = code;
  previousFirst_ = lastWrittenFirst_;
  previousAt_ = emittedAt_;
  previousWhole_ = emittedWhole_;
}

// The new code's string is the previous code's followed by `lastByte`, which lies (or is about to
// be written) at `lastByteAt` in B (kNowhere when it is not): when the previous string was written
// whole just before it, the new string lies there whole too.
[[gnu::always_inline]] inline void PressaEngine::lzwAddCode(uint16_t prefix, uint8_t lastByte, size_t lastByteAt) {
  readerLastByte_[nextFree_] = lastByte;
  readerPrefix_[nextFree_] = prefix;
  readerLength_[nextFree_] = static_cast<uint16_t>(readerLength_[prefix] + 1);
  bool seen = previousWhole_ && lastByteAt != kNowhere && previousAt_ + readerLength_[prefix] == lastByteAt;
  stringAt_[nextFree_] = static_cast<uint16_t>(previousAt_);
  stringStamp_[nextFree_] = seen ? stamp_ : 0;
  ++nextFree_;
}

// Writes the string of `code` into B, passing B on first when it lacks room. A string longer than B
// can hold (possible with the smallest memory plan) is written in B-sized parts, front part first.
[[gnu::always_inline]] inline void PressaEngine::lzwEmitString(uint16_t code) {
  const size_t length = readerLength_[code];
  if (fillB_ + length + 1 >= capacity_) lzwReaderPassOnB();
  if (fillB_ + length + 1 < capacity_) {
    // Written whole: copied from where it was seen in B (front to back, since the string of the
    // code being defined overlaps its own start), else walked from its last byte back.
    uint8_t* target = bufferB_ + fillB_;
    if (stringStamp_[code] == stamp_ && code >= kFirstFreeCode) {
      const uint8_t* from = bufferB_ + stringAt_[code];
      for (size_t k = 0; k < length; ++k) target[k] = from[k];
    } else {
      const uint8_t* lastBytes = readerLastByte_;
      const uint16_t* prefixes = readerPrefix_;
      unsigned link = code;
      for (size_t position = length; position > 0; --position) {
        target[position - 1] = lastBytes[link];
        link = prefixes[link];
      }
    }
    lastWrittenFirst_ = target[0];
    emittedAt_ = fillB_;
    emittedWhole_ = true;
    fillB_ += length;
    return;
  }
  emittedWhole_ = false;
  size_t written = 0;
  while (written < length) {
    if (fillB_ + 2 >= capacity_) lzwReaderPassOnB();
    size_t part = std::min(length - written, capacity_ - 2 - fillB_);
    // Walk from the string's last byte back to the end of this part, then write the part backwards.
    // The tables are held in locals: the bytes written could otherwise alias the members.
    const uint8_t* lastBytes = readerLastByte_;
    const uint16_t* prefixes = readerPrefix_;
    unsigned link = code;
    for (size_t position = length; position > written + part; --position) link = prefixes[link];
    uint8_t* target = bufferB_ + fillB_;
    for (size_t position = part; position > 0; --position) {
      target[position - 1] = lastBytes[link];
      link = prefixes[link];
    }
    if (written == 0) lastWrittenFirst_ = target[0];
    fillB_ += part;
    written += part;
  }
}

// The per-code steps above are inlined into the loop over the input.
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
    width_ = kFirstWidth;
    largestCode_ = (1u << kFirstWidth) - 1;
  }
  // The bit reader's state stays in locals while the piece is read; the members are brought up to
  // date around the calls that read or change them.
  uint32_t accumulator = bitAccumulator_;
  unsigned bits = bitCount_, width = width_, groupCodes = groupCodes_;
  size_t groupBytes = groupBytes_;
  for (; i < length; ++i) {
    if (skipBytes_ > 0) {
      size_t skipped = std::min(skipBytes_, length - i);
      skipBytes_ -= skipped;
      i += skipped - 1;
      continue;
    }
    accumulator |= static_cast<uint32_t>(data[i]) << bits;
    bits += 8;
    ++groupBytes;
    if (bits < width) continue;
    uint16_t code = static_cast<uint16_t>(accumulator & ((1u << width) - 1));
    accumulator >>= width;
    bits -= width;
    if (++groupCodes == kGroupCodes) {
      // A full group ends on a byte boundary: nothing of it is left to skip.
      groupCodes = 0;
      groupBytes = 0;
      accumulator = 0;
      bits = 0;
    }
    lzwReadCode(code);
    if (nextFree_ > largestCode_ || previousWasClear_) {
      bitAccumulator_ = accumulator;
      bitCount_ = bits;
      width_ = width;
      groupCodes_ = groupCodes;
      groupBytes_ = groupBytes;
      lzwReaderNextGroup();
      accumulator = bitAccumulator_;
      bits = bitCount_;
      width = width_;
      groupCodes = groupCodes_;
      groupBytes = groupBytes_;
    }
  }
  bitAccumulator_ = accumulator;
  bitCount_ = bits;
  width_ = width;
  groupCodes_ = groupCodes;
  groupBytes_ = groupBytes;
}

}  // namespace pressa
