/*
 * Converts dates by reading three numbers from the start of a text and writing them again in
 * another order. Both directions share numbersOf, which also tells where the date ends, so that a
 * time behind it is carried over unchanged. A text that fails a check is returned as it came.
 */
#include "date_texts.h"

#include <cctype>
#include <cstdio>
#include <vector>

namespace sqldrivers {

namespace {

struct Date {
  int day, month, year;
};

// The day is not checked against the month, so 31 February passes.
bool plausible(const Date& d) { return d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= 31 && d.year >= 0; }

// The numbers of the text and where the first non-date part begins.
std::vector<int> numbersOf(const std::string& text, size_t* rest) {
  std::vector<int> numbers;
  size_t i = 0;
  while (i < text.size() && numbers.size() < 3) {
    if (!isdigit(static_cast<unsigned char>(text[i]))) return {};
    int value = 0, digits = 0;
    // A number takes at most four digits, so "20261227" is refused: a digit follows where a
    // separator is needed.
    while (i < text.size() && isdigit(static_cast<unsigned char>(text[i])) && digits < 4) {
      value = value * 10 + (text[i++] - '0');
      ++digits;
    }
    numbers.push_back(value);
    if (numbers.size() < 3) {
      if (i >= text.size() || isalnum(static_cast<unsigned char>(text[i]))) return {};
      ++i;
    }
  }
  *rest = i;
  return numbers.size() == 3 ? numbers : std::vector<int>{};
}

}  // namespace

std::string dateFromServer(const std::string& text, WORD order, char separator) {
  size_t rest = 0;
  std::vector<int> n = numbersOf(text, &rest);
  if (n.empty() || text.size() < 10 || text[4] != '-' || text[7] != '-') return text;
  Date d{n[2], n[1], n[0]};
  if (!plausible(d)) return text;
  int first = order == 0 ? d.month : order == 1 ? d.day : d.year;
  int second = order == 0 ? d.day : d.month;
  int third = order == 2 ? d.day : d.year;
  char out[32];
  if (order == 2) snprintf(out, sizeof out, "%04d%c%02d%c%02d", first, separator, second, separator, third);
  else snprintf(out, sizeof out, "%02d%c%02d%c%04d", first, separator, second, separator, third);
  return out + text.substr(rest);
}

std::string dateToServer(const std::string& text, WORD order) {
  size_t rest = 0;
  std::vector<int> n = numbersOf(text, &rest);
  if (n.empty() || order > 2) return text;
  // With order 0, "12/27/26" gives day 27, month 12 and year 26, written as "2026-12-27". An ISO
  // text in that order has month 2026 and comes back unchanged.
  Date d = order == 0 ? Date{n[1], n[0], n[2]} : order == 1 ? Date{n[0], n[1], n[2]} : Date{n[2], n[1], n[0]};
  if (d.year < 100) d.year += d.year < 50 ? 2000 : 1900;
  if (!plausible(d)) return text;
  char out[32];
  snprintf(out, sizeof out, "%04d-%02d-%02d", d.year, d.month, d.day);
  return out + text.substr(rest);
}

}  // namespace sqldrivers
