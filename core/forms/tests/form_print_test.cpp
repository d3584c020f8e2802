// Form and object printing through the twips renderer, checked in the PDF files the layer's PDF
// printer writes: page counts by pdfinfo, pages rendered by pdftoppm and measured, and the printed
// form compared with the same form on the screen. The rendered pages stay in the test folder
// (print_all_kinds.png, print_vs_screen_*.png) to be looked at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "forms/paint/form_print.h"
#include "forms/paint/shapes_paint.h"
#include "forms/paint/twips_render.h"
#include "kinds_test_support.h"
#include "model/add_objects.h"
#include "pdf_pages.h"
#include "plreport.h"

using namespace plt::forms;

namespace {

using namespace plt;
using plt::testing::KindsTest;

constexpr COLORREF kBlackFill = 0x00000000;

class PrintTest : public KindsTest {
 protected:
  void SetUp() override {
    KindsTest::SetUp();
    dir_ = std::filesystem::temp_directory_path() /
           ("plt_print_" + std::to_string(getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    if (const char* old = std::getenv("PELTRA_WINDIR")) savedWindir_ = old;
    setenv("PELTRA_WINDIR", dir_.c_str(), 1);
    setenv("PELTRA_PRINT_DIR", dir_.c_str(), 1);
    WriteProfileString("windows", "device", "PDF Printer,PDF,FILE:");
    task().host.instance = PltProgramInstance();
  }
  void TearDown() override {
    KindsTest::TearDown();
    unsetenv("PELTRA_PRINT_DIR");
    // The Windows directory goes back to what the other tests of the program use.
    if (savedWindir_.empty()) unsetenv("PELTRA_WINDIR");
    else setenv("PELTRA_WINDIR", savedWindir_.c_str(), 1);
    if (std::getenv("PELTRA_KEEP_PRINTS") == nullptr) std::filesystem::remove_all(dir_);
  }
  std::string formPdf() const { return (dir_ / "PRINT.pdf").string(); }

  // A solid rectangle without a pen.
  int block(RECT r, COLORREF fill = kBlackFill, const char* name = "Block") {
    int index = add(kKindRectangle, name, r);
    setStyle32(index, style::kFillColor, fill);
    setStyle16(index, style::kFillPattern, kFillSolid);
    setStyle16(index, style::kPenWidth, 0);
    setStyle16(index, style::kPenStyle, 5);
    return index;
  }
  int withText(WORD kind, const char* name, RECT r, const char* text) {
    int index = add(kind, name, r);
    if (text != nullptr) setText(index, text);
    return index;
  }
  // One object of every kind that prints, and a group and a menu item that print nothing.
  void buildEveryKind() {
    block(RECT{10, 10, 106, 40});  // 96 pixels: one inch on the screen
    int round = add(kKindRoundRectangle, "Round", RECT{120, 10, 200, 40});
    setStyle32(round, style::kFillColor, 0x00C0C0C0);
    setStyle16(round, style::kFillPattern, kFillSolid);
    withText(kKindEllipse, "Ellipse", RECT{210, 10, 290, 40}, "Oval");
    add(kKindLine, "Across", RECT{300, 10, 380, 10});  // no area: printed all the same
    int hidden = block(RECT{300, 200, 380, 240});
    setFlags(hidden, kObjectHidden);
    int picture = add(kKindPicture, "Picture", RECT{10, 200, 90, 240});
    {
      HDC screen = GetDC(0);
      HBITMAP bitmap = CreateCompatibleBitmap(screen, 40, 20);
      HDC memory = CreateCompatibleDC(screen);
      HGDIOBJ old = SelectObject(memory, bitmap);
      PatBlt(memory, 0, 0, 40, 20, BLACKNESS);
      SelectObject(memory, old);
      DeleteDC(memory);
      ReleaseDC(0, screen);
      FormView form(record());
      form.object(picture).setData(bitmap);
      form.object(picture).setDataFormat(kDataBitmap);
    }
    add(kKindPicture, "Empty picture", RECT{100, 200, 180, 240});
    withText(kKindDataField, "Field", RECT{190, 200, 290, 250}, "Caption");
    withText(kKindEditBox, "Edit", RECT{10, 50, 110, 90}, "Edit text");
    withText(kKindInputBox, "Input", RECT{120, 50, 220, 70}, "Input text");
    withText(kKindButton, "Push", RECT{230, 50, 330, 75}, "Push me");
    int check = withText(kKindButton, "Check", RECT{10, 100, 110, 120}, "Checked");
    editProps(check, [](uint8_t* p) {
      p[control::kOptionByte] = 1;
      putU32(p, control::kWindowStyle, (getU32(p, control::kWindowStyle) & ~0xFu) | BS_AUTOCHECKBOX);
    });
    int radio = withText(kKindButton, "Radio", RECT{120, 100, 220, 120}, "Radio");
    editProps(radio, [](uint8_t* p) { p[control::kOptionByte] = 2; });
    withText(kKindListBox, "List", RECT{230, 90, 330, 150}, "one\r\ntwo\r\nthree");
    withText(kKindComboBox, "Combo", RECT{10, 130, 110, 190}, "alpha\r\nbeta");
    add(kKindScrollBar, "Bar", RECT{120, 130, 220, 146});
    int table = add(kKindTable, "Table", RECT{10, 260, 250, 330});
    createWindows();
    SETOBJECTDATA(window_, table, MAKELONG(NEWTEXTHANDLE("10\tapple\r\n-2.5\tpear\r\n"), 0), kDataText, 0);
    SendMessage(windowOf(check), BM_SETCHECK, 1, 0);
    add(kKindGroupSelect, "Group", RECT{0, 0, 5, 5});
    add(kKindMenuItem, "Menu", RECT{0, 0, 5, 5});
  }
  // The first run of dark pixels along row y from x: its start and length.
  static std::pair<int, int> darkRun(const pdf_testing::GreyPage& page, int y, int x = 0) {
    while (x < page.width && !page.Dark(x, y)) ++x;
    int start = x;
    while (x < page.width && page.Dark(x, y)) ++x;
    return {start, x - start};
  }

  // Any ink (hairlines render grey) within `reach` pixels of (x, y).
  static bool inkNear(const pdf_testing::GreyPage& page, int x, int y, int reach = 2) {
    for (int dy = -reach; dy <= reach; ++dy) {
      for (int dx = -reach; dx <= reach; ++dx) {
        size_t at = static_cast<size_t>(y + dy) * page.width + (x + dx);
        if (at < page.pixels.size() && static_cast<unsigned char>(page.pixels[at]) < 200) return true;
      }
    }
    return false;
  }
  // Dark pixels along row y from x to x + length.
  static int darkCount(const pdf_testing::GreyPage& page, int y, int x, int length) {
    int count = 0;
    for (int i = x; i < x + length && i < page.width; ++i) count += page.Dark(i, y) ? 1 : 0;
    return count;
  }

  std::filesystem::path dir_;
  std::string savedWindir_;
};

TEST_F(PrintTest, AFormOfEveryKindPrintsAtItsSizeOnTheScreen) {
  if (!pdf_testing::havePoppler()) GTEST_SKIP() << "poppler-utils missing";
  buildEveryKind();
  ASSERT_EQ(PRINTFORM(task().host.instance, window_, record(), ""), 0);
  ASSERT_TRUE(std::filesystem::exists(formPdf()));
  EXPECT_EQ(pdf_testing::pdfPages(formPdf()), 1);
  pdf_testing::Run("pdftoppm -r 300 -png -singlefile '" + formPdf() + "' '" + (dir_ / "print_all_kinds").string() + "'");
  pdf_testing::GreyPage page = pdf_testing::renderPage(formPdf(), 1, 300);
  ASSERT_GT(page.width, 0);
  // The 96-pixel block, a row through its middle at 300 dpi: 300 pixels from x = 31.
  auto [left, width] = darkRun(page, 78);
  EXPECT_NEAR(left, 31, 1);
  EXPECT_NEAR(width, 300, 1);
  // The line without area, at y = 10 px, from x = 300 px.
  EXPECT_TRUE(inkNear(page, 1050, 31, 6)) << "a line prints whatever its rectangle";
  // The check box's box is crossed: its diagonals meet in its middle.
  EXPECT_TRUE(inkNear(page, 56, 343));
  // The hidden block stays white on a running form; the bitmap picture prints black.
  EXPECT_FALSE(page.Dark(1062, 687));
  EXPECT_TRUE(page.Dark(156, 687));
  std::string text = pdf_testing::pdfText(formPdf());
  for (const char* expected : {"Oval", "Edittext", "Inputtext", "Pushme", "Checked", "Radio", "one", "three",
                               "Caption", "apple", "pear", "-2.5"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " in:\n" << text;
  }
}

TEST_F(PrintTest, TheDesignerPrintsHiddenObjects) {
  if (!pdf_testing::havePoppler()) GTEST_SKIP() << "poppler-utils missing";
  task().run.runMode = 0;
  int hidden = block(RECT{10, 10, 106, 40});
  setFlags(hidden, kObjectHidden);
  ASSERT_EQ(PRINTFORM(0, window_, record(), ""), 0);
  EXPECT_TRUE(pdf_testing::renderPage(formPdf(), 1, 300).Dark(150, 78));
}

TEST_F(PrintTest, PrintedShapesAgreeWithTheScreenAfterScaling) {
  if (!pdf_testing::havePoppler() || std::system("command -v compare >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "poppler-utils or imagemagick missing";
  }
  {
    FormView form(record());
    form.setBackColor(0x00FFFFFF);
  }
  block(RECT{10, 10, 110, 60}, 0x00C08040);
  int sunken = block(RECT{130, 10, 230, 60}, 0x00C0C0C0);
  setStyle16(sunken, style::kPenWidth, 3);
  setStyle16(sunken, style::kFrameStyle + 2, kFrameSunken);
  int ellipse = add(kKindEllipse, "Ellipse", RECT{250, 10, 380, 90});
  setStyle32(ellipse, style::kFillColor, 0x004080FF);
  setStyle16(ellipse, style::kFillPattern, kFillSolid);
  setStyle16(ellipse, style::kPenWidth, 2);
  add(kKindLine, "Diagonal", RECT{10, 100, 200, 200});
  int round = add(kKindRoundRectangle, "Round", RECT{220, 120, 380, 280});
  setStyle32(round, style::kFillColor, 0x0080FF80);
  setStyle16(round, style::kFillPattern, kFillSolid);
  InvalidateRect(window_, nullptr, TRUE);
  PltPumpUntilIdle();
  std::string screen = (dir_ / "print_vs_screen_screen.png").string();
  std::string printed = (dir_ / "print_vs_screen_print").string();
  ASSERT_TRUE(PltWriteWindowPNG(window_, screen.c_str()));
  ASSERT_EQ(PRINTFORM(0, window_, record(), ""), 0);
  // The page at 300 dpi scaled to the screen's 96 and cut to the window.
  pdf_testing::Run("pdftoppm -r 300 -png -singlefile '" + formPdf() + "' '" + printed + "'");
  std::string scaled = (dir_ / "print_vs_screen_scaled.png").string();
  pdf_testing::Run("convert '" + printed + ".png' -resize 32% -crop 400x300+0+0 +repage '" + scaled + "'");
  std::string differing = pdf_testing::Run("compare -metric AE -fuzz 20% '" + screen + "' '" + scaled + "' null: 2>&1");
  // Edges land a pixel apart here and there: at most 2 percent of 120,000 pixels differ.
  EXPECT_LE(std::atol(differing.c_str()), 2400) << differing;
}

TEST_F(PrintTest, ObjectsPrintSideBySideIntoTheOpenJob) {
  if (!pdf_testing::havePoppler()) GTEST_SKIP() << "poppler-utils missing";
  block(RECT{10, 10, 58, 34});
  block(RECT{200, 100, 296, 148}, kBlackFill, "Wide");
  add(kKindGroupSelect, "Group", RECT{0, 0, 5, 5});
  EXPECT_EQ(PRINTOBJECT(window_, "Block"), 0) << "no job";
  ASSERT_EQ(PLPRINTSTART(window_, "objects", 0, kUnitHundredthInch, 0), 1);
  EXPECT_EQ(PRINTOBJECT(window_, "Nobody"), 0);
  EXPECT_EQ(PRINTOBJECT(window_, "Group"), 0);
  DWORD start = PLPRINTGETPOS();
  EXPECT_EQ(PRINTOBJECT(window_, "Block"), 1);
  EXPECT_EQ(LOWORD(PLPRINTGETPOS()), LOWORD(start) + 50) << "half an inch on: the first block's width";
  EXPECT_EQ(HIWORD(PLPRINTGETPOS()), HIWORD(start));
  EXPECT_EQ(PRINTOBJECT(window_, "Wide"), 1);
  ASSERT_NE(PLPRINTEND(window_), 0);
  pdf_testing::GreyPage page = pdf_testing::renderPage((dir_ / "objects.pdf").string(), 1, 300);
  ASSERT_GT(page.width, 0);
  // From the quarter-inch margins (75 pixels) and the job's first position: half an inch, then
  // one inch, top-aligned.
  int x0 = 75 + LOWORD(start) * 3, y0 = 75 + HIWORD(start) * 3;
  auto [left, width] = darkRun(page, y0 + 10);
  EXPECT_NEAR(left, x0, 1);
  EXPECT_NEAR(width, 150, 1);
  EXPECT_NEAR(darkCount(page, y0 + 10, x0, 500), 450, 2);
  EXPECT_TRUE(page.Dark(x0 + 300, y0 + 110)) << "the second block is twice as high";
  EXPECT_FALSE(page.Dark(x0 + 75, y0 + 110));
  EXPECT_FALSE(page.Dark(x0 + 300, y0 - 3));
}

// A window that cancels the form print when its posted message comes through the abort
// procedure's message pump.
LRESULT cancellerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER) {
    HWND box = printTask().cancelBox;
    if (box != 0) SendMessage(box, WM_COMMAND, IDCANCEL, 0);
    return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

TEST_F(PrintTest, CancelAndMissingPrintersAnswerOne) {
  block(RECT{10, 10, 106, 40});
  WNDCLASS wc{};
  wc.lpfnWndProc = cancellerProc;
  wc.lpszClassName = "PltPrintCanceller";
  RegisterClass(&wc);
  HWND canceller = CreateWindow("PltPrintCanceller", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
  PostMessage(canceller, WM_USER, 0, 0);
  EXPECT_EQ(PRINTFORM(task().host.instance, window_, record(), "Report"), 1);
  EXPECT_TRUE(IsWindowEnabled(window_));
  EXPECT_EQ(printTask().cancelBox, 0);
  DestroyWindow(canceller);
  for (const char* device : {",,", "PDF Printer", "PDF Printer,PDF", ",PDF,FILE:"}) {
    WriteProfileString("windows", "device", device);
    EXPECT_EQ(PRINTFORM(0, window_, record(), ""), 1) << device;
  }
  EXPECT_FALSE(std::filesystem::exists(formPdf()));
}

}  // namespace
