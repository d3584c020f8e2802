// Reading picture masks and checking characters against their placeholders.
#include "base/picture_mask.h"

#include <cctype>
#include <cstring>

#include "kernel.h"
#include "user.h"

namespace pltdll {

namespace {
// Turns a mask text into a list of positions, one for each displayed character, and tests single
// characters against them. parsePictureMask splits off the template and accepts it only if it has
// one character per position, so the PictureMask methods can use one index for both.
// checkPictureChar keeps no state and expects the upper-case letter that the parser stored. The
// test for zero is needed because strchr would otherwise find the terminator.
bool isPlaceholder(char c) { return c != 0 && strchr("9ANXHUL?", toupper(static_cast<unsigned char>(c))) != nullptr; }
}  // namespace

std::string PictureMask::emptyText() const {
  std::string text;
  for (size_t i = 0; i < positions.size(); ++i) text += !templ.empty() ? templ[i] : positions[i].kind ? ' ' : positions[i].literal;
  return text;
}

// Without a template a placeholder gives 0 here, so the result is useful only for literals.
char PictureMask::shownAt(size_t i) const { return !templ.empty() ? templ[i] : positions[i].literal; }

int PictureMask::firstPlaceholder() const {
  int i = 0;
  while (i < static_cast<int>(positions.size()) && positions[i].kind == 0) ++i;
  return i;
}

std::string cutMaskText(const char* text) {
  std::string all = text != nullptr ? text : "";
  size_t split = all.find_first_of("\t\n");
  std::string mask = all.substr(0, split);
  // 159 characters stay as they are, while 160 are cut to 158.
  if (mask.size() >= kPictureMaskMax + 2) mask.resize(kPictureMaskMax);
  return mask;
}

PictureMask parsePictureMask(const char* text) {
  PictureMask result;
  if (text == nullptr) return result;
  std::string all = text;
  size_t split = all.find_first_of("\t\n");
  std::string mask = cutMaskText(text);
  std::string templ = split != std::string::npos ? all.substr(split + 1) : "";
  if (templ.size() >= kPictureMaskMax + 2) templ.resize(kPictureMaskMax);
  for (size_t i = 0; i < mask.size(); ++i) {
    char c = mask[i];
    // The slash is dropped and the next character consumed with it: "99//99" has five positions
    // with a slash in the middle, while "99/99" has four, the third being a literal 9. Any other
    // slash is itself a literal.
    if (c == '/' && i + 1 < mask.size() && (isPlaceholder(mask[i + 1]) || mask[i + 1] == '/')) {
      result.positions.push_back({0, mask[++i]});
    } else if (isPlaceholder(c)) {
      result.positions.push_back({static_cast<char>(toupper(static_cast<unsigned char>(c))), 0});
    } else {
      result.positions.push_back({0, c});
    }
  }
  // The template is measured against positions, not mask characters, so "99//99" needs five. On a
  // mismatch the positions are filled but valid stays false, so callers must test it.
  if (split != std::string::npos && templ.size() != result.positions.size()) return result;
  result.templ = templ;
  result.valid = true;
  return result;
}

char checkPictureChar(char kind, char c, PictureCheck check, HWND window, int caret) {
  // The C character functions need a value in the unsigned char range; a negative char would be
  // undefined.
  unsigned char u = static_cast<unsigned char>(c);
  switch (kind) {
    case '9': return isdigit(u) ? c : 0;
    case 'A': return IsCharAlpha(c) ? c : 0;
    case 'N': return IsCharAlphaNumeric(c) ? c : 0;
    case 'X': return c;
    case 'H': return isxdigit(u) ? c : 0;
    case 'U': return IsCharAlpha(c) ? static_cast<char>(toupper(u)) : 0;
    case 'L': return IsCharAlpha(c) ? static_cast<char>(tolower(u)) : 0;
    case '?':
      if (window == 0 || check == nullptr) return c;
      return check(window, GetWindowWord(window, GWW_ID), static_cast<SHORT>(caret), c);
    // Kind 0 ends here too, so a literal position refuses every character.
    default: return 0;
  }
}

}  // namespace pltdll
