// Picture masks: placeholders 9 A N X H U L ? (either case) and literals; "/" before a placeholder
// letter or before "/" makes that character a literal. An optional TAB or LF and a template of the
// same display length follow: the template gives the literals and what empty placeholders show.
#pragma once

#include <string>
#include <vector>

#include "wintypes.h"

namespace pltdll {

constexpr size_t kPictureMaskMax = 158;  // masks and templates of 160 characters or more are cut

struct PicturePosition {
  char kind;     // the placeholder letter in upper case, or 0 for a literal
  char literal;  // the literal, for kind 0
};

struct PictureMask {
  std::vector<PicturePosition> positions;
  std::string templ;  // empty, or one character per position
  bool valid = false;
  // The text of an empty field: the template, or the literals with blanks at the placeholders.
  std::string emptyText() const;
  char shownAt(size_t i) const;  // the template's or the literal character
  int firstPlaceholder() const;  // the number of leading literal positions
};

// Parses "mask[TAB|LF template]"; not valid when the template's length differs.
PictureMask parsePictureMask(const char* text);
// A mask's own text cut as stored (without the template).
std::string cutMaskText(const char* text);

// Checks a character against a placeholder; the character to store, or 0 when refused. The
// callback serves "?" (any character without one).
using PictureCheck = char (*)(HWND window, WORD id, SHORT caret, char c);
char checkPictureChar(char kind, char c, PictureCheck check, HWND window, int caret);

}  // namespace pltdll
