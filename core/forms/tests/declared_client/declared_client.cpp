// A native library that scripts declare and call: one procedure per kind of argument and result,
// by value and by reference, and one of the C convention (its name with "_" in front).
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>

#define EXPORT extern "C" __attribute__((visibility("default")))

EXPORT int32_t ADDLONGS(int32_t a, int32_t b) { return a + b; }
EXPORT int16_t HALF(int16_t value) { return static_cast<int16_t>(value / 2); }
EXPORT double SCALE(double value, int16_t times) { return value * times; }
EXPORT const char* GREET(const char* name) {
  static std::string text;
  text = std::string("Hello, ") + name;
  return text.c_str();
}
EXPORT const char* NOTEXT() { return nullptr; }
EXPORT int32_t MINUSONE() { return -1; }
// Changes its by-value copy only: the script's text stays.
EXPORT int32_t SHOUT(char* text) {
  for (char* p = text; *p != '\0'; ++p) *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  return static_cast<int32_t>(std::strlen(text));
}
EXPORT void TWICE(int32_t* value, double* real, int16_t* small) {
  *value *= 2;
  *real *= 2;
  *small = static_cast<int16_t>(*small * 2);
}
EXPORT void UPPERINPLACE(char* text) { SHOUT(text); }
// A record of two longs and a fixed string of 5 characters.
EXPORT int32_t RECORDSUM(const uint8_t* record) {
  int32_t a, b;
  std::memcpy(&a, record, 4);
  std::memcpy(&b, record + 4, 4);
  return a + b + static_cast<int32_t>(std::strlen(reinterpret_cast<const char*>(record + 8)));
}
EXPORT int32_t _CSUM(int32_t a, int32_t b, int32_t c) { return a * 100 + b * 10 + c; }
