// Picture masks and the picture edit: literals and escapes, templates, typing on placeholders,
// blanking keys, paste, raw values and the windowless merges.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "edit_fixture.h"
#include "edit_keys.h"
#include "kernel/locked_block.h"
#include "pltdll/picture_edit.h"
#include "user/clipboard.h"

namespace {

using edit_test::play;

// PLTPICFMTTEXT merges a raw value into a mask and PICTOVALUE takes it out again. Both return 1
// when the text fits and 0 when it does not.
TEST(PictureMasks, MergesBothWays) {
  char out[200];
  EXPECT_EQ(PLTPICFMTTEXT("12", out, "9-9"), 1);
  EXPECT_STREQ(out, "1-2");
  char raw[200];
  EXPECT_EQ(PICTOVALUE("1-2", "9-9", raw), 1);
  EXPECT_STREQ(raw, "12");
  EXPECT_EQ(PICTOVALUE("1-2-3", "9-9", raw), 0);
  EXPECT_EQ(PLTPICFMTTEXT("1A", out, "9-9"), 0);
  // A refused merge also empties the output, so the earlier result does not linger.
  EXPECT_STREQ(out, "");
  EXPECT_EQ(PLTPICFMTTEXT("", out, "(999) 999"), 1);
  // An empty value is accepted: placeholders become blanks and the literals stay.
  EXPECT_STREQ(out, "(   )    ");
  EXPECT_EQ(PLTPICFMTTEXT("x", out, nullptr), 0);
  // "//" is a literal slash; "/9" a literal 9.
  EXPECT_EQ(PLTPICFMTTEXT("12345678", out, "99//99//9999"), 1);
  EXPECT_STREQ(out, "12/34/5678");
  EXPECT_EQ(PLTPICFMTTEXT("1234", out, "99/99/9999"), 1);
  // Here "/9" yields a fixed 9, so the mask reads digit, digit, 9, digit, 9, digit, digit, digit.
  // The input 1234 fills four of the six digit places and the last two stay blank.
  EXPECT_STREQ(out, "129394  ");
  EXPECT_EQ(PICFORMATTEXT(0, "__.__", "99.99", "", out, 0), 1);
  EXPECT_STREQ(out, "__.__");
  EXPECT_EQ(PICFORMATTEXT(0, nullptr, "UU-LL", "ab-CD", out, 0), 1);
  EXPECT_STREQ(out, "AB-cd");
  std::string longMask(200, '9');
  EXPECT_EQ(PLTPICFMTTEXT("", out, longMask.c_str()), 1);
  // The merge stops at 158 characters, which keeps the result of a 200-character mask inside the
  // buffer.
  EXPECT_EQ(strlen(out), 158u);
}

struct PictureCase {
  const char* name;
  const char* mask;
  const char* keys;
  const char* text;
  int caret;
};
// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// PictureCase.
void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

class PictureKeys : public edit_test::EditWindow, public testing::WithParamInterface<PictureCase> {};

TEST_P(PictureKeys, TextAndCaret) {
  const PictureCase& c = GetParam();
  // The mask is handed over as the window text. play() names no window, so the edit needs the
  // focus first.
  HWND edit = focus(make("KXPic", c.mask, 0, 300));
  play(c.keys);
  EXPECT_EQ(text(edit), c.text);
  EXPECT_EQ(caret(edit), c.caret);
}

// Blanking keys do not close the gap: {DEL} at the start of 12-34 leaves " 2-34". A refused key
// leaves the caret where it is, so in "1a2" the 2 lands right after the 1.
INSTANTIATE_TEST_SUITE_P(Table, PictureKeys,
                         testing::Values(PictureCase{"PhoneSkipsLiterals", "(999) 999-9999", "5551234567", "(555) 123-4567", 14},
                                         PictureCase{"StartsOnPlaceholder", "(999) 999-9999", "", "(   )    -    ", 1},
                                         PictureCase{"LetterRefused", "999", "1a2", "12 ", 2},
                                         PictureCase{"UpperStored", "UUU", "abc", "ABC", 3},
                                         PictureCase{"HexDigits", "HH", "fG", "f ", 1},
                                         PictureCase{"BackspaceBlanks", "99-99", "1234{BS}{BS}", "12-  ", 3},
                                         PictureCase{"DeleteBlanks", "99-99", "1234{HOME}{DEL}", " 2-34", 0},
                                         PictureCase{"TemplateShown", "99.99\t__.__", "1", "1_.__", 1},
                                         PictureCase{"ArrowsSkipLiterals", "9-9", "{RIGHT}{LEFT}{END}", " - ", 2}));

class PictureEdit : public edit_test::EditWindow {};

TEST_F(PictureEdit, RefusalBeepsUnlessTheParentObjects) {
  HWND edit = focus(make("KXPic", "999", 0));
  int beeps = PltTestBeepCount();
  play("x");
  EXPECT_EQ(PltTestBeepCount(), beeps + 1);
  EXPECT_EQ(edit_test::codes(), "2003");
  // An answer of 1 from the parent suppresses the beep, but the character is still refused.
  edit_test::notificationAnswer() = 1;
  play("x");
  EXPECT_EQ(PltTestBeepCount(), beeps + 1);
  EXPECT_EQ(text(edit), "   ");
}

TEST_F(PictureEdit, RawValuesAndSetTexts) {
  HWND edit = make("KXPic", "99-99", 0);
  SendMessage(edit, kPicSetValue, 0, reinterpret_cast<LPARAM>("1234"));
  EXPECT_EQ(text(edit), "12-34");
  char raw[64];
  SendMessage(edit, kPicGetValue, 0, reinterpret_cast<LPARAM>(raw));
  EXPECT_STREQ(raw, "1234");
  // Cleared so that codes() below reports only what WM_SETTEXT causes.
  edit_test::received().clear();
  SendMessage(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("ab-cd"));
  EXPECT_EQ(text(edit), "12-34");
  EXPECT_EQ(edit_test::codes(), "1003");
  char mask[64];
  SendMessage(edit, kPicGetMask, 0, reinterpret_cast<LPARAM>(mask));
  EXPECT_STREQ(mask, "99-99");
  // The tab separates mask and template. A template of three characters for a mask of two leaves
  // an empty mask, not the previous one.
  SendMessage(edit, kPicSetMask, 0, reinterpret_cast<LPARAM>("99\t___"));  // template of the wrong length
  SendMessage(edit, kPicGetMask, 0, reinterpret_cast<LPARAM>(mask));
  EXPECT_STREQ(mask, "");
}

TEST_F(PictureEdit, PasteFillsPlaceholders) {
  HWND edit = focus(make("KXPic", "(999) 999", 0));
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 16);
  strcpy(platform::LockedBlock<char>(block).get(), "12x3456");
  OpenClipboard(edit);
  EmptyClipboard();
  // The clipboard owns the block from here on, so the test must not free it.
  SetClipboardData(CF_TEXT, block);
  CloseClipboard();
  play("{C+V}");
  // Paste skips the x and goes on, so the six digits fill the six placeholders.
  EXPECT_EQ(text(edit), "(123) 456");
}

}  // namespace
