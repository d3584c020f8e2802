// The open cell editor driven by injected keys: the selection calls, the paste that keeps only the
// characters a cell takes (and gives the clipboard its text back), the clear key of the scrolling
// edit and the calendar key of the date edit, which leaves the edit open.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kernel.h"
#include "kernel/locked_block.h"
#include "user/clipboard.h"
#include "user/dialog.h"
#include "window_fixture.h"

namespace sheet::testing {
namespace {

constexpr SHORT kClipboardKeysOption = 25;

// Opens a sheet before each test. The helpers work on cell (1,1), which is active in a new sheet,
// so typing opens the editor of that cell.
class SheetEditorTest : public SheetWindowTest {
 protected:
  void SetUp() override {
    SheetWindowTest::SetUp();
    ASSERT_NE(open(), 0);
  }
  void type(const char* text) {
    PltTestType(text);
    PltPumpUntilIdle();
  }
  // Character set 3 takes digits and points, 1 takes letters and 0 takes everything; case 2 turns
  // letters to upper case, 1 leaves them as typed.
  void editType(SHORT charSet, SHORT charCase) {
    CellTypeRecord t{};
    ASSERT_NE(SSSETTYPEEDIT(sheet_, &t, 0x80, 60, charSet, charCase), nullptr);
    SSSETCELLTYPE(sheet_, 1, 1, &t);
  }
  void putClipboard(const char* text) {
    // One byte more than the length, for the terminating zero that CF_TEXT needs.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(std::strlen(text)) + 1);
    std::strcpy(platform::LockedBlock<char>(block).get(), text);
    ASSERT_TRUE(OpenClipboard(parent_));
    EmptyClipboard();
    // The clipboard owns the block from here on, so it must not be freed. The lock taken for the
    // copy has already ended with its statement.
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
  }
  // While the editor is open SSGETDATA gives the text being edited, so the tests can look at it
  // before Enter stores it.
  std::string editorText() {
    char text[200] = {};
    SSGETDATA(sheet_, 1, 1, text);
    return text;
  }
};

TEST_F(SheetEditorTest, SelectionCallsActOnTheOpenEditorOnly) {
  // Starting from -1 shows that the failing SSGETSEL still writes 0 to both.
  int start = -1, end = -1;
  SSSETDATA(sheet_, 1, 1, "abcd");
  EXPECT_FALSE(SSSETSEL(sheet_, 0, 2));
  EXPECT_FALSE(SSGETSEL(sheet_, &start, &end));
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 0);
  EXPECT_EQ(SSGETSELTEXT(sheet_), 0);
  // The caret opens behind the old text, giving "abcde"; positions 1 to 3 then cover "bc".
  type("e");
  ASSERT_TRUE(SSGETEDITMODE(sheet_));
  ASSERT_TRUE(SSSETSEL(sheet_, 1, 3));
  ASSERT_TRUE(SSGETSEL(sheet_, &start, &end));
  EXPECT_EQ(start, 1);
  EXPECT_EQ(end, 3);
  HGLOBAL selected = SSGETSELTEXT(sheet_);
  ASSERT_NE(selected, 0);
  EXPECT_STREQ(platform::LockedBlock<const char>(selected).get(), "bc");
  // The returned block belongs to the caller.
  GlobalFree(selected);
  // "bc" gives way to "XY", so Enter stores "aXYde".
  ASSERT_TRUE(SSREPLACESEL(sheet_, "XY"));
  SSSETSEL(sheet_, 2, 2);
  EXPECT_EQ(SSGETSELTEXT(sheet_), 0);  // an empty selection
  key(VK_RETURN);
  EXPECT_EQ(data(1, 1), "aXYde");
  // A cell with no record of its own, edited: the calls answer 0.
  SSSETACTIVECELL(sheet_, 3, 3);
  type("z");
  ASSERT_TRUE(SSGETEDITMODE(sheet_));
  EXPECT_FALSE(SSSETSEL(sheet_, 0, 1));
  EXPECT_EQ(SSGETSELTEXT(sheet_), 0);
}

struct PasteCase {
  const char* name;
  SHORT charSet, charCase;
  bool clipboardKeys;
  int modifier, key;
  const char* pasted;
};
void PrintTo(const PasteCase& c, std::ostream* out) { *out << c.name; }

class SheetPasteTest : public SheetEditorTest, public ::testing::WithParamInterface<PasteCase> {};

TEST_P(SheetPasteTest, KeepsTheCharactersTheCellTakesAndTheClipboardsText) {
  const PasteCase& c = GetParam();
  editType(c.charSet, c.charCase);
  SSSETBOOL(sheet_, kClipboardKeysOption, c.clipboardKeys);
  putClipboard("a1b.2c");
  // The key that opens the editor must be one the cell accepts, hence a digit for the numeric set.
  type(c.charSet == 3 ? "9" : "q");
  ASSERT_TRUE(SSGETEDITMODE(sheet_));
  keyWith(c.modifier, c.key);
  // The typed character stays in front of the pasted ones: "9" and "1.2" make "91.2", "Q" and
  // "A1B.2C" make "QA1B.2C".
  EXPECT_EQ(editorText(), std::string(c.charSet == 3 ? "9" : (c.charCase == 2 ? "Q" : "q")) + c.pasted);
  // The clipboard must still hold the full text, including the characters the cell refused.
  EXPECT_EQ(clipboardText(), "a1b.2c");
}

const PasteCase kPasteCases[] = {
    {"numeric cell takes the digits and points", 3, 1, true, VK_CONTROL, 'V', "1.2"},
    {"upper-case cell takes everything upper-cased", 0, 2, true, VK_SHIFT, VK_INSERT, "A1B.2C"},
    {"alphabetic cell takes the letters", 1, 1, true, VK_CONTROL, 'V', "abc"},
    {"clipboard keys off paste nothing", 0, 1, false, VK_CONTROL, 'V', ""},
};
// The cases are named by index because their descriptions contain spaces, which GoogleTest does
// not accept in test names.
INSTANTIATE_TEST_SUITE_P(Cases, SheetPasteTest, ::testing::ValuesIn(kPasteCases),
                         [](const ::testing::TestParamInfo<PasteCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(SheetEditorTest, TheClearKeyEmptiesTheScrollingEditor) {
  editType(0, 1);
  SSSETDATA(sheet_, 1, 1, "text");
  type("s");
  ASSERT_EQ(editorText(), "texts");
  key(VK_F2);
  EXPECT_TRUE(SSGETEDITMODE(sheet_));
  EXPECT_EQ(editorText(), "");
}

TEST_F(SheetEditorTest, TheCalendarKeyKeepsTheDateEditOpen) {
  CellTypeRecord t{};
  ASSERT_NE(SSSETTYPEDATE(sheet_, &t, 0x4000, nullptr, nullptr, nullptr), nullptr);
  SSSETCELLTYPE(sheet_, 1, 1, &t);
  SSSETDATA(sheet_, 1, 1, "10-05-94");
  type("1");
  ASSERT_TRUE(SSGETEDITMODE(sheet_));
  // The answer has to be in place before F4, since key() pumps messages and the box comes up
  // inside that call.
  PltTestAnswerMessageBox("Calendar", IDCANCEL);
  key(VK_F4);
  EXPECT_TRUE(SSGETEDITMODE(sheet_));
  // The notification depth must be back at 0; leaveEdit refuses to close an editor while it is
  // not.
  EXPECT_EQ(record().notifyDepth, 0);
}

}  // namespace
}  // namespace sheet::testing
