// Reading the entries of a "BNCMSG" message resource.
#include "base/messages.h"

namespace {
// Looks up a message by number in parallel tables of 16-bit words and returns pointers to its text
// and its fixed-length caption.
constexpr size_t kNumbers = 2;
constexpr size_t kTypes = 42;
constexpr size_t kFlags = 82;
constexpr size_t kOffsets = 122;
constexpr size_t kLengths = 162;
constexpr size_t kTextArea = 202;
constexpr size_t kCaptionLength = 60;

WORD wordAt(const uint8_t* data, size_t offset) {
  // Low byte first: 34 12 reads as 0x1234.
  return static_cast<WORD>(data[offset] | (data[offset + 1] << 8));
}
}  // namespace

namespace pltdll {

bool findMessageEntry(const uint8_t* data, size_t size, WORD number, MessageEntry& entry) {
  if (data == nullptr || size < kTextArea) return false;
  for (size_t i = 0; i < kMessagesPerResource; ++i) {
    if (wordAt(data, kNumbers + 2 * i) != number) continue;
    size_t length = wordAt(data, kLengths + 2 * i);
    // Guards the unsigned subtraction below against wrapping.
    if (length < kCaptionLength) return false;
    size_t textStart = kTextArea + wordAt(data, kOffsets + 2 * i);
    size_t textLength = length - kCaptionLength;
    // One byte separates text and caption: offset 0 and length 75 put 15 text bytes at 202 and the
    // caption at 218.
    size_t captionStart = textStart + textLength + 1;
    if (captionStart + kCaptionLength > size) return false;
    entry.type = wordAt(data, kTypes + 2 * i);
    entry.flags = wordAt(data, kFlags + 2 * i);
    // The entry points into data, which must outlive it.
    entry.text = data + textStart;
    entry.textLength = textLength;
    entry.caption = data + captionStart;
    return true;
  }
  return false;
}

}  // namespace pltdll
