// Formatted output and input of the general library.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "base/format.h"
#include "kernel.h"
#include "kernel/locked_block.h"

namespace {

// Runs the engine on a local buffer and returns exactly the counted characters, so a zero byte
// from %c survives and no terminator is needed. The engine advances position, and the check ties
// that advance to the returned count. Expected output must fit in 512 bytes.
std::string print(const char* format, ...) {
  char buffer[512];
  va_list arguments;
  va_start(arguments, format);
  char* position = buffer;
  SHORT count = _OUTPUT(arguments, format, &position);
  va_end(arguments);
  EXPECT_EQ(position - buffer, count);
  return std::string(buffer, static_cast<size_t>(count));
}

TEST(FormattedOutput, LibraryConversions) {
  EXPECT_EQ(print("%5.2f", 3.14159), " 3.14");
  EXPECT_EQ(print("%.0f", 2.7), "2");
  EXPECT_EQ(print("%.0f", -2.7), "-2");
  // With both flags the padding zeros go to the right of the number, so 42 in width 5 becomes
  // 42000.
  EXPECT_EQ(print("%-05d", 42), "42000");
  EXPECT_EQ(print("%05d", -42), "-0042");
  // The star takes the precision 2, then S takes two characters: first the thousands separator,
  // then the decimal one.
  EXPECT_EQ(print("%.*Sm", 2, '.', ',', 1234567.891), "1.234.567,89");
  EXPECT_EQ(print("%lm", static_cast<LONG>(-1234)), "-1,234");
  EXPECT_EQ(print("%m", static_cast<LONG>(123)), "123");
  // Rounding to one decimal carries into a new digit, and the grouping has to count it: 999,999.96
  // becomes 1,000,000.0. With a precision m is given a double here, without one a LONG.
  EXPECT_EQ(print("%.1m", -999999.96), "-1,000,000.0");
  EXPECT_EQ(print("%x", 0x1F), "1f");
  EXPECT_EQ(print("%#X", 0x1F), "0X1F");
  EXPECT_EQ(print("%#o", 8), "010");
  EXPECT_EQ(print("%#x", 0), "0");
  EXPECT_EQ(print("%.0d", 0), "");
  // Only the low 16 bits count: 70000 - 65536 = 4464.
  EXPECT_EQ(print("%d", 70000), "4464");  // integers without l are 16 bits
  EXPECT_EQ(print("%ld", static_cast<LONG>(70000)), "70000");
  EXPECT_EQ(print("%s", static_cast<const char*>(nullptr)), "(null)");
  // A text of 800 characters is treated like a null pointer, so it does not overrun the 512 bytes
  // in print.
  EXPECT_EQ(print("%s", std::string(800, 'a').c_str()), "(null)");
  EXPECT_EQ(print("%.2s", "abc"), "ab");
  // The format holds a backslash and an n as two characters; the engine itself turns them into a
  // newline, but leaves backslash and t alone.
  EXPECT_EQ(print("a\\nb"), "a\nb");
  EXPECT_EQ(print("a\\tb"), "a\\tb");
  // The first two percent signs give one, and the unknown conversion q prints just its letter.
  EXPECT_EQ(print("%%%q"), "%q");
  // A negative width from the arguments means left alignment, so -4 pads the 1 on the right to
  // four characters.
  EXPECT_EQ(print("%*d|%-*d", -4, 1, 3, 2), "1   |2  ");
  // The precision of e counts significant digits and no exponent is written: 1234.5678 keeps 123
  // and fills up with a zero.
  EXPECT_EQ(print("%+.3e", 1234.5678), "+1230");
  EXPECT_EQ(print("%.3e", 0.00012345), "0.000123");
  EXPECT_EQ(print("%g", 0.5), "0.500000");
  EXPECT_EQ(print("%g", 1e20), "100000000000000000000");
  EXPECT_EQ(print("% f", 1.0), " 1.000000");
  // Only the low byte of the argument is printed: 0x142 gives 0x42, which is B.
  EXPECT_EQ(print("%c%c", 'a', 0x142), std::string("aB"));
  EXPECT_EQ(print("[%c]", 0), std::string("[\0]", 3));
  SHORT count = 0;
  EXPECT_EQ(print("abc%n!", &count), "abc!");
  EXPECT_EQ(count, 3);
}

TEST(FormattedOutput, FarPointerShowsSelectorAndOffset) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 64);
  platform::LockedBlock<char> blockLock(block);
  char* bytes = blockLock.get();
  char expected[16];
  // The handle of the block is expected as the selector and the distance from its start as the
  // offset, 000A here. The block stays locked until both prints are done, because bytes comes from
  // the lock.
  std::snprintf(expected, sizeof expected, "%04X:%04X", block, 10);
  EXPECT_EQ(print("%p", bytes + 10), expected);
  std::snprintf(expected, sizeof expected, "%04X", 10);
  EXPECT_EQ(print("%Np", bytes + 10), expected);
  blockLock.unlock();
  GlobalFree(block);
}

// Random formats of the conversions both engines share, checked against the C library. The
// choices avoid the places where the two differ on purpose: '0' with '-' or a precision, '#'
// with '0', blank with '0', and precision 0 for f (the library cuts toward zero there).
TEST(FormattedOutput, AgreesWithTheCLibrary) {
  // The fixed seed repeats the same sequence in each run, so a failing format can be reproduced.
  std::mt19937 random(20260101);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const char integerConversions[] = "diuoxX";
  for (int round = 0; round < 20000; ++round) {
    std::string flags;
    bool left = pick(3) == 0;
    bool zero = !left && pick(3) == 0;
    if (left) flags += '-';
    if (pick(4) == 0) flags += '+';
    if (!zero && pick(5) == 0) flags += ' ';
    int width = pick(3) == 0 ? 0 : pick(20);
    int kind = pick(4);
    std::string ours, theirs;
    char buffer[256];
    if (kind <= 1) {
      char conversion = integerConversions[pick(6)];
      bool precision = !zero && pick(3) == 0;
      // '#' with o and a precision differs: the library puts its '0' before the precision's zeros.
      bool alternate = !zero && (conversion == 'x' || conversion == 'X' || (conversion == 'o' && !precision)) && pick(2);
      std::string f = "%" + flags + (alternate ? "#" : "") + (zero ? "0" : "");
      if (width) f += std::to_string(width);
      if (precision) f += "." + std::to_string(pick(8));
      bool isLong = pick(2) == 0;
      int32_t value = static_cast<int32_t>(random());
      // A quarter of the integer rounds use -1, 0 or 1, since zero has special cases with '#' and
      // with precision 0 that random 32-bit values would hardly reach.
      if (pick(4) == 0) value = pick(3) - 1;
      // The C library reads a 32-bit int without a prefix and a 16-bit one with 'h'.
      std::string cf = f + (isLong ? "" : "h") + conversion;
      // The prefixes are opposite: a 16-bit value needs h for the C library and nothing here, a
      // 32-bit one needs l here and nothing there. Both calls get the same value.
      std::string pf = f + (isLong ? "l" : "") + conversion;
      std::snprintf(buffer, sizeof buffer, cf.c_str(), value);
      ours = print(pf.c_str(), value);
      theirs = buffer;
      ASSERT_EQ(ours, theirs) << pf << " " << value;
    } else if (kind == 2) {
      std::string f = "%" + flags + (zero ? "0" : "");
      if (width) f += std::to_string(width);
      f += "." + std::to_string(1 + pick(9)) + "f";
      // The exponent runs from -30 to 9, so magnitudes reach from tiny fractions up to 2^40; with
      // nine decimals and a width below 20 the text still fits the buffer.
      double value = std::ldexp(static_cast<double>(random()) - 2147483648.0, pick(40) - 30);
      std::snprintf(buffer, sizeof buffer, f.c_str(), value);
      ours = print(f.c_str(), value);
      theirs = buffer;
      ASSERT_EQ(ours, theirs) << f << " " << value;
    } else {
      std::string f = "%" + std::string(left ? "-" : "");
      if (width) f += std::to_string(width);
      if (pick(2)) f += "." + std::to_string(pick(12));
      char conversion = pick(4) == 0 ? 'c' : 's';
      f += conversion;
      if (conversion == 'c') {
        int value = 32 + pick(90);
        std::snprintf(buffer, sizeof buffer, f.c_str(), value);
        ours = print(f.c_str(), value);
      } else {
        std::string text(static_cast<size_t>(pick(15)), 'a' + static_cast<char>(pick(26)));
        std::snprintf(buffer, sizeof buffer, f.c_str(), text.c_str());
        ours = print(f.c_str(), text.c_str());
      }
      theirs = buffer;
      ASSERT_EQ(ours, theirs) << f;
    }
  }
}

TEST(FormattedOutput, FrontEndsTerminate) {
  char buffer[32];
  // The filler makes a missing terminator visible, as the string comparison would run on into the
  // Z characters.
  std::memset(buffer, 'Z', sizeof buffer);
  EXPECT_EQ(_STRPRINTF(buffer, "%d-%s", 7, "x"), 3);
  EXPECT_STREQ(buffer, "7-x");
  // 2.25 is exactly halfway in binary and goes to the even digit, 2.2; zeros then fill the width
  // of 5.
  EXPECT_EQ(_FSPRINTF(buffer, "%05.1f", 2.25), 5);
  EXPECT_STREQ(buffer, "002.2");
}

TEST(FormattedInput, Fields) {
  SHORT number = 0;
  char word[16] = "";
  EXPECT_EQ(_STRSCANF("12 abc", "%d %s", &number, word), 2);
  EXPECT_EQ(number, 12);
  EXPECT_STREQ(word, "abc");
  // Input that ends before the first field gives -1, which differs from the 0 of a field that does
  // not match.
  EXPECT_EQ(_STRSCANF("", "%d %s", &number, word), -1);
  EXPECT_EQ(_STRSCANF("   ", "%d", &number), -1);

  LONG big = 0;
  SHORT octal = 0, hex = 0, count = 0;
  // The i conversion takes the base from the prefix: 0x1F is 31 and 017 is 15. The n conversion
  // stores the 15 characters read so far (6 + 1 + 4 + 1 + 3) and is left out of the result 3.
  EXPECT_EQ(_STRSCANF("-70000 0x1F 017 rest", "%ld %i %i%n", &big, &hex, &octal, &count), 3);
  EXPECT_EQ(big, -70000);
  EXPECT_EQ(hex, 0x1F);
  EXPECT_EQ(octal, 15);
  EXPECT_EQ(count, 15);

  double real = 0;
  float single = 0;
  EXPECT_EQ(_STRSCANF("1.5e2,-.25", "%lf,%f", &real, &single), 2);
  EXPECT_DOUBLE_EQ(real, 150.0);
  EXPECT_FLOAT_EQ(single, -0.25f);

  char letters[16] = "", rest[16] = "";
  // Ranges in a set are written with two dots and separated by commas, so Z ends the first field
  // and starts the second.
  EXPECT_EQ(_STRSCANF("abcXYZ123", "%[a..z,X..Y]%s", letters, rest), 2);
  EXPECT_STREQ(letters, "abcXY");
  EXPECT_STREQ(rest, "Z123");
  // The check of rest takes exactly three characters and does not rely on a terminator after a c
  // field.
  EXPECT_EQ(_STRSCANF("abc;def", "%[^;];%3c", letters, rest), 2);
  EXPECT_STREQ(letters, "abc");
  EXPECT_EQ(std::string(rest, 3), "def");
  EXPECT_EQ(_STRSCANF("abc", "%[z..a]", letters), 0);  // a falling range ends the scan

  // A field that finds nothing stores nothing and the scan goes on.
  SHORT second = 0;
  // The first field meets the x and is not counted; the literal x then matches and the second
  // field reads 5.
  EXPECT_EQ(_STRSCANF("x 5", "%d x %d", &number, &second), 1);
  EXPECT_EQ(second, 5);
  EXPECT_EQ(_STRSCANF("7 8", "%*d %d", &number), 1);
  EXPECT_EQ(number, 8);
  // The width ends the first number after three digits, and the next field goes on with 45.
  EXPECT_EQ(_STRSCANF("12345", "%3d%d", &number, &second), 2);
  EXPECT_EQ(number, 123);
  EXPECT_EQ(second, 45);
}

}  // namespace
