// Object windows of the standard kinds: class, style and data per kind, the creation pass of a
// form (saved check state, hidden objects) and the fonts they get from the cache.
#include <gtest/gtest.h>

#include <string>

#include "kernel/locked_block.h"
#include "kinds_test_support.h"
#include "model/object_data.h"

namespace {

using namespace plt;
using plt::testing::KindsTest;
using plt::testing::windowText;

std::string classOf(HWND window) {
  char name[32] = {};
  GetClassName(window, name, sizeof name);
  return name;
}

// The font cache's reference count of a handle, 0 when it holds none.
DWORD cachedReferences(HGDIOBJ handle) {
  // The cache block starts with a 16-bit entry count, followed by entries of 6 bytes: a 32-bit
  // reference count, then the 16-bit handle. Entry 1 thus begins at 2 + 6 = 8 and has its handle
  // at 12. Without a block nothing is cached, and the answer is 0.
  HGLOBAL block = task().gdiCache[kCacheFont];
  if (block == 0 || handle == 0) return 0;
  platform::LockedBlock<const uint8_t> blockLock(block);
  const uint8_t* p = blockLock.get();
  DWORD count = 0;
  for (WORD i = 0; i < getU16(p, 0); ++i) {
    if (getU16(p, 2 + i * 6 + 4) == handle) count = getU32(p, 2 + i * 6);
  }
  return count;
}

class KindWindowsTest : public KindsTest {};

TEST_F(KindWindowsTest, EachStandardKindGetsItsClassAndItsData) {
  struct Case {
    WORD kind;
    const char* className;
    const char* data;
  };
  // The list and combo texts contain empty lines, and the combo text ends with a line break.
  // Neither may become an item, so both controls must count 2.
  const Case cases[] = {
      {kKindButton, "BUTTON", "Press"},
      {kKindEditBox, "EDIT", "typed text"},
      {kKindListBox, "LISTBOX", "one\r\n\r\ntwo"},
      {kKindComboBox, "COMBOBOX", "red\r\n\r\ngreen\r\n"},
      {kKindScrollBar, "SCROLLBAR", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.className);
    int index = add(c.kind, "Obj");
    if (c.data != nullptr) setText(index, c.data);
    // Objects of earlier rounds stay on the form, so each pass also meets objects that already
    // have their windows.
    createWindows();
    HWND window = windowOf(index);
    ASSERT_NE(window, 0);
    EXPECT_EQ(lstrcmpi(classOf(window).c_str(), c.className), 0);
    EXPECT_EQ(GetParent(window), window_);
    EXPECT_EQ(GetDlgCtrlID(window), OBJECTIDATINDEX(record(), index));
    EXPECT_NE(GetWindowLong(window, GWL_STYLE) & WS_CLIPSIBLINGS, 0);
    switch (c.kind) {
      case kKindButton:
        EXPECT_EQ(windowText(window), "Press");
        EXPECT_NE(dataOf(index), 0) << "the button keeps its data";
        break;
      case kKindEditBox:
        EXPECT_EQ(windowText(window), "typed text");
        // Unlike the button, the edit box gives up its data handle once the text is in the
        // control, so a later reader has to ask the window for the text.
        EXPECT_EQ(dataOf(index), 0) << "the text lives in the control";
        break;
      case kKindListBox:
        EXPECT_EQ(SendMessage(window, LB_GETCOUNT, 0, 0), 2);
        break;
      case kKindComboBox:
        EXPECT_EQ(SendMessage(window, CB_GETCOUNT, 0, 0), 2);
        break;
      case kKindScrollBar: {
        int low = -1, high = -1;
        // This scroll bar was given no data, so it must get the default range 0 to 255.
        GetScrollRange(window, SB_CTL, &low, &high);
        EXPECT_EQ(low, 0);
        EXPECT_EQ(high, 255);
        break;
      }
    }
  }
}

TEST_F(KindWindowsTest, ListLinesAreCutTo255Characters) {
  int list = add(kKindListBox, "List");
  // 300 characters exceed the limit, so the item must hold the first 255 instead of being dropped.
  std::string longLine(300, 'x');
  setText(list, longLine.c_str());
  createWindows();
  EXPECT_EQ(SendMessage(windowOf(list), LB_GETTEXTLEN, 0, 0), 255);
}

TEST_F(KindWindowsTest, ScrollBarRangeComesFromTheFirstTwoWordsOfItsData) {
  int bar = add(kKindScrollBar, "Bar");
  // The words are stored low byte first: 0x2C, 0x01 is 0x012C, which is 300.
  const uint8_t words[] = {10, 0, 0x2C, 0x01};  // 10 and 300
  {
    FormView form(record());
    form.object(bar).setData(NEWDATAHANDLEFROMBYTES(words, sizeof words));
  }
  createWindows();
  int low = -1, high = -1;
  GetScrollRange(windowOf(bar), SB_CTL, &low, &high);
  EXPECT_EQ(low, 10);
  EXPECT_EQ(high, 300);
}

TEST_F(KindWindowsTest, ListBoxWithCaptionShowsItsNameAndIsNoTabStop) {
  int list = add(kKindListBox, "Choices");
  // The added bits are WS_CAPTION. The stored style also contains WS_TABSTOP (0x00010000), so the
  // creation of the window has to take that bit off.
  setStyle32(list, control::kWindowStyle, 0x40A10183 | 0x00C00000);
  createWindows();
  EXPECT_EQ(windowText(windowOf(list)), "Choices");
  EXPECT_EQ(GetWindowLong(windowOf(list), GWL_STYLE) & WS_TABSTOP, 0);
}

TEST_F(KindWindowsTest, ButtonTypesBecomeButtonStyles) {
  // The first number of each pair only labels a failure. The style is what goes into the property
  // block and must come back in the window's low four bits.
  const std::pair<BYTE, DWORD> types[] = {{0, BS_PUSHBUTTON}, {1, BS_AUTOCHECKBOX}, {2, BS_AUTORADIOBUTTON},
                                          {3, BS_RADIOBUTTON}, {4, BS_OWNERDRAW}};
  for (auto [type, buttonStyle] : types) {
    int button = add(kKindButton, "B");
    setStyle32(button, control::kWindowStyle, 0x40010000 | buttonStyle);
    createWindows();
    EXPECT_EQ(GetWindowLong(windowOf(button), GWL_STYLE) & 0xF, static_cast<LONG>(buttonStyle)) << int(type);
  }
}

TEST_F(KindWindowsTest, SavedCheckShowsCheckedAndTheBitIsCleared) {
  int box = add(kKindButton, "Check");
  setStyle32(box, control::kWindowStyle, 0x40010000 | BS_AUTOCHECKBOX);
  {
    FormView form(record());
    // The check state is kept as a bit of the data format. Creating the window moves it into the
    // control and clears the bit, so from then on the window alone holds the state.
    form.object(box).setDataFormat(kDataChecked);
  }
  createWindows();
  EXPECT_EQ(SendMessage(windowOf(box), BM_GETCHECK, 0, 0), 1);
  EXPECT_EQ(dataFormatOf(box) & kDataChecked, 0);
}

TEST_F(KindWindowsTest, HiddenObjectsAreHiddenOnlyOnARunningForm) {
  for (WORD runMode : {1, 0}) {
    // Set before the object's window is made, because creation decides whether the window is
    // shown. With run mode 0 even an object flagged hidden must be visible.
    task().run.runMode = runMode;
    int edit = add(kKindEditBox, "Hidden");
    setFlags(edit, kObjectHidden);
    createWindows();
    EXPECT_EQ(IsWindowVisible(windowOf(edit)) != 0, runMode == 0) << "run mode " << runMode;
  }
}

TEST_F(KindWindowsTest, WindowsShareCachedFontsAndGiveThemBack) {
  // Taken before any object exists, so the final comparison covers each font made by this test.
  const UINT fontsBefore = PltGdiLiveObjects(OBJ_FONT);
  int a = add(kKindButton, "A");
  int b = add(kKindEditBox, "B");
  createWindows();
  HGDIOBJ font = static_cast<HGDIOBJ>(SendMessage(windowOf(a), WM_GETFONT, 0, 0));
  ASSERT_NE(font, 0);
  // Both objects still have the font they were created with, so the cache hands out one handle and
  // counts one reference per window.
  EXPECT_EQ(SendMessage(windowOf(b), WM_GETFONT, 0, 0), static_cast<LRESULT>(font));
  EXPECT_EQ(cachedReferences(font), 2u);
  // Destroying a window must release its reference. The font has to outlive the first window,
  // because the edit box still uses it.
  DestroyWindow(windowOf(a));
  EXPECT_EQ(cachedReferences(font), 1u);
  DestroyWindow(windowOf(b));
  EXPECT_EQ(cachedReferences(font), 0u);
  EXPECT_FALSE(IsGDIObject(font)) << "the last reference deletes the font";
  EXPECT_EQ(PltGdiLiveObjects(OBJ_FONT), fontsBefore) << "no font is left behind";
}

TEST_F(KindWindowsTest, KindsWithoutAStandardWindowGetNone) {
  for (WORD kind : {kKindRectangle, kKindPicture, kKindDataField}) {
    int index = add(kind, "Shape");
    FormView form(record());
    // Called directly instead of through createWindows, so that the returned 0 itself can be
    // checked for each kind.
    EXPECT_EQ(CREATEOBJECTWINDOW(form.object(index).bytes(), window_, POINT{0, 0}, POINT{10, 10}, 0), 0) << kind;
  }
}

}  // namespace
