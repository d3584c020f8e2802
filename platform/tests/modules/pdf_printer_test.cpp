// The PDF printer's device mode: its driver module "PDF.DRV" and device-mode entries, the settings
// kept per printer in WIN.INI, the page that CreateDC / CreateIC make of them (device caps and the
// PDF's page size read back with pdfinfo), and the set-up dialog driven by queued keys.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "pdf_pages.h"
#include "win16.h"

namespace {

using ExtDeviceModeProc = int (*)(HWND, HINSTANCE, LPDEVMODE, LPSTR, LPSTR, LPDEVMODE, LPSTR, WORD);
using DeviceModeProc = BOOL (*)(HWND, HINSTANCE, LPSTR, LPSTR);

char kDevice[] = "PDF Printer";
char kPort[] = "FILE:";

class PdfPrinter : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("pdf_printer_" + std::to_string(getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    if (const char* old = std::getenv("PELTRA_WINDIR")) savedWindir_ = old;
    setenv("PELTRA_WINDIR", dir_.c_str(), 1);
    setenv("PELTRA_PRINT_DIR", dir_.c_str(), 1);
    driver_ = LoadLibrary("PDF.DRV");
    ASSERT_GE(driver_, 32);
    extDeviceMode_ = reinterpret_cast<ExtDeviceModeProc>(GetProcAddress(driver_, "EXTDEVICEMODE"));
    deviceMode_ = reinterpret_cast<DeviceModeProc>(GetProcAddress(driver_, "DEVICEMODE"));
    ASSERT_NE(extDeviceMode_, nullptr);
    ASSERT_NE(deviceMode_, nullptr);
  }
  void TearDown() override {
    FreeLibrary(driver_);
    unsetenv("PELTRA_PRINT_DIR");
    if (savedWindir_.empty()) unsetenv("PELTRA_WINDIR");
    else setenv("PELTRA_WINDIR", savedWindir_.c_str(), 1);
    std::filesystem::remove_all(dir_);
  }
  int deviceMode(LPDEVMODE out, LPDEVMODE in, WORD mode, LPSTR profile = nullptr) {
    return extDeviceMode_(0, driver_, out, kDevice, kPort, in, profile, mode);
  }
  std::string kept(const char* key) {
    char value[20] = {};
    GetProfileString(kDevice, key, "", value, sizeof value);
    return value;
  }
  // One page printed on dc to <dir>/<name>.pdf; the file's path.
  std::string printPage(HDC dc, const char* name) {
    std::string file = (dir_ / (std::string(name) + ".pdf")).string();
    DOCINFO info{sizeof(DOCINFO), name, file.c_str()};
    EXPECT_EQ(StartDoc(dc, &info), 1);
    TextOut(dc, 100, 100, "page", 4);
    EXPECT_GT(EndPage(dc), 0);
    EXPECT_GT(EndDoc(dc), 0);
    return file;
  }
  static void pressAlt(int key) {
    PltTestKey(VK_MENU, TRUE);
    PltTestKey(key, TRUE);
    PltTestKey(key, FALSE);
    PltTestKey(VK_MENU, FALSE);
  }
  static void press(int key) {
    PltTestKey(key, TRUE);
    PltTestKey(key, FALSE);
  }

  std::filesystem::path dir_;
  std::string savedWindir_;
  HINSTANCE driver_ = 0;
  ExtDeviceModeProc extDeviceMode_ = nullptr;
  DeviceModeProc deviceMode_ = nullptr;
};

TEST_F(PdfPrinter, TheDriverCopiesModifiesAndKeepsItsSettings) {
  EXPECT_EQ(deviceMode(nullptr, nullptr, 0), static_cast<int>(sizeof(DEVMODE)));
  DEVMODE out{};
  ASSERT_EQ(deviceMode(&out, nullptr, DM_COPY), IDOK);
  EXPECT_STREQ(out.dmDeviceName, kDevice);
  EXPECT_EQ(out.dmSize, sizeof(DEVMODE));
  EXPECT_EQ(out.dmSpecVersion, DM_SPECVERSION);
  EXPECT_EQ(out.dmFields & (DM_ORIENTATION | DM_PAPERSIZE), DWORD(DM_ORIENTATION | DM_PAPERSIZE));
  EXPECT_EQ(out.dmOrientation, DMORIENT_PORTRAIT);
  EXPECT_EQ(out.dmPaperSize, DMPAPER_LETTER);
  EXPECT_EQ(out.dmPaperWidth, 2159);
  EXPECT_EQ(out.dmPaperLength, 2794);

  // Modified and copied only: nothing is kept.
  DEVMODE in{};
  in.dmFields = DM_ORIENTATION | DM_PAPERSIZE;
  in.dmOrientation = DMORIENT_LANDSCAPE;
  in.dmPaperSize = DMPAPER_A4;
  ASSERT_EQ(deviceMode(&out, &in, DM_MODIFY | DM_COPY), IDOK);
  EXPECT_EQ(out.dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(out.dmPaperSize, DMPAPER_A4);
  EXPECT_EQ(out.dmPaperWidth, 2100);
  EXPECT_EQ(kept("Orientation"), "");
  // Updated: kept in the printer's section of WIN.INI.
  ASSERT_EQ(deviceMode(nullptr, &in, DM_MODIFY | DM_UPDATE), IDOK);
  EXPECT_EQ(kept("Orientation"), "2");
  EXPECT_EQ(kept("PaperSize"), "9");

  // Fields not marked, and values the printer does not offer, change nothing.
  struct Case {
    DWORD fields;
    int16_t orientation, paper;
  };
  for (Case c : {Case{DM_PAPERSIZE, DMORIENT_PORTRAIT, 300}, Case{DM_ORIENTATION, 3, DMPAPER_LETTER},
                 Case{0, DMORIENT_PORTRAIT, DMPAPER_LETTER}, Case{DM_PAPERSIZE, DMORIENT_PORTRAIT, 0}}) {
    DEVMODE odd{};
    odd.dmFields = c.fields;
    odd.dmOrientation = c.orientation;
    odd.dmPaperSize = c.paper;
    ASSERT_EQ(deviceMode(&out, &odd, DM_MODIFY | DM_COPY | DM_UPDATE), IDOK);
    EXPECT_EQ(out.dmOrientation, DMORIENT_LANDSCAPE) << c.fields;
    EXPECT_EQ(out.dmPaperSize, DMPAPER_A4) << c.fields;
  }
  EXPECT_EQ(kept("PaperSize"), "9");

  // A private profile keeps its own settings.
  char profile[] = "PRINTERS.INI";
  in.dmPaperSize = DMPAPER_LEGAL;
  ASSERT_EQ(deviceMode(&out, &in, DM_MODIFY | DM_UPDATE | DM_COPY, profile), IDOK);
  char value[8] = {};
  GetPrivateProfileString(kDevice, "PaperSize", "", value, sizeof value, profile);
  EXPECT_STREQ(value, "5");
  EXPECT_EQ(kept("PaperSize"), "9");

  // Blocks missing for the mode, and no device.
  EXPECT_EQ(deviceMode(nullptr, nullptr, DM_COPY), -1);
  EXPECT_EQ(deviceMode(&out, nullptr, DM_MODIFY | DM_COPY), -1);
  EXPECT_EQ(extDeviceMode_(0, driver_, &out, nullptr, kPort, nullptr, nullptr, DM_COPY), -1);
}

// The page follows the printer's kept settings, then the DC's own device mode; the device caps
// and the PDF's pages agree.
TEST_F(PdfPrinter, ContextsTakeTheOrientationAndPaperOfTheDeviceMode) {
  if (!pdf_testing::havePoppler()) GTEST_SKIP() << "poppler-utils missing";
  struct Case {
    const char* name;
    int16_t keptOrientation, keptPaper;
    DWORD initFields;  // 0: no device mode for the DC
    int16_t initOrientation, initPaper;
    int width, height, widthMm, heightMm, widthPt, heightPt;
  };
  const Case cases[] = {
      {"portrait", DMORIENT_PORTRAIT, DMPAPER_LETTER, 0, 0, 0, 2550, 3300, 216, 279, 612, 792},
      {"landscape", DMORIENT_LANDSCAPE, DMPAPER_LETTER, 0, 0, 0, 3300, 2550, 279, 216, 792, 612},
      {"a4", DMORIENT_PORTRAIT, DMPAPER_A4, 0, 0, 0, 2480, 3508, 210, 297, 595, 842},
      {"a4 landscape by the DC", DMORIENT_PORTRAIT, DMPAPER_A4, DM_ORIENTATION, DMORIENT_LANDSCAPE, DMPAPER_LETTER,
       3508, 2480, 297, 210, 842, 595},
      {"legal by the DC", DMORIENT_LANDSCAPE, DMPAPER_A4, DM_ORIENTATION | DM_PAPERSIZE, DMORIENT_PORTRAIT,
       DMPAPER_LEGAL, 2550, 4200, 216, 356, 612, 1008},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DEVMODE keep{};
    keep.dmFields = DM_ORIENTATION | DM_PAPERSIZE;
    keep.dmOrientation = c.keptOrientation;
    keep.dmPaperSize = c.keptPaper;
    ASSERT_EQ(deviceMode(nullptr, &keep, DM_MODIFY | DM_UPDATE), IDOK);
    DEVMODE init{};
    init.dmFields = c.initFields;
    init.dmOrientation = c.initOrientation;
    init.dmPaperSize = c.initPaper;
    const DEVMODE* initData = c.initFields ? &init : nullptr;
    HDC ic = CreateIC("PDF", kDevice, kPort, initData);
    HDC dc = CreateDC("PDF", kDevice, kPort, initData);
    ASSERT_NE(dc, 0);
    for (HDC each : {ic, dc}) {
      EXPECT_EQ(GetDeviceCaps(each, HORZRES), c.width);
      EXPECT_EQ(GetDeviceCaps(each, VERTRES), c.height);
      EXPECT_EQ(GetDeviceCaps(each, HORZSIZE), c.widthMm);
      EXPECT_EQ(GetDeviceCaps(each, VERTSIZE), c.heightMm);
    }
    POINT page{};
    ASSERT_GT(Escape(dc, GETPHYSPAGESIZE, 0, nullptr, &page), 0);
    EXPECT_EQ(page.x, c.width);
    EXPECT_EQ(page.y, c.height);
    std::string file = printPage(dc, "page");
    EXPECT_EQ(pdf_testing::pdfPageSize(file), std::make_pair(c.widthPt, c.heightPt));
    DeleteDC(ic);
    DeleteDC(dc);
  }
}

// Queued keys drive the modal set-up dialog: the paper list has the focus, Alt+L chooses
// landscape, Enter is OK and Esc Cancel.
TEST_F(PdfPrinter, TheSetupDialogChangesThePrintersSettings) {
  if (!pdf_testing::havePoppler()) GTEST_SKIP() << "poppler-utils missing";
  for (int i = 0; i < 4; ++i) press(VK_DOWN);  // Letter, Legal, Executive, A3, A4
  pressAlt('L');
  press(VK_RETURN);
  DEVMODE out{};
  ASSERT_EQ(deviceMode(&out, nullptr, DM_PROMPT | DM_COPY | DM_UPDATE), IDOK);
  EXPECT_EQ(out.dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(out.dmPaperSize, DMPAPER_A4);
  EXPECT_EQ(kept("Orientation"), "2");
  HDC dc = CreateDC("PDF", kDevice, kPort, nullptr);
  EXPECT_EQ(pdf_testing::pdfPageSize(printPage(dc, "chosen")), std::make_pair(842, 595));
  DeleteDC(dc);

  // Cancel keeps the settings; DEVICEMODE answers FALSE for it and TRUE for OK.
  pressAlt('P');
  press(VK_ESCAPE);
  EXPECT_EQ(deviceMode(&out, nullptr, DM_PROMPT | DM_COPY | DM_UPDATE), IDCANCEL);
  EXPECT_EQ(kept("Orientation"), "2");
  pressAlt('P');
  press(VK_ESCAPE);
  EXPECT_FALSE(deviceMode_(0, driver_, kDevice, kPort));
  EXPECT_EQ(kept("Orientation"), "2");
  pressAlt('P');
  press(VK_RETURN);
  EXPECT_TRUE(deviceMode_(0, driver_, kDevice, kPort));
  EXPECT_EQ(kept("Orientation"), "1");
  EXPECT_EQ(kept("PaperSize"), "9");
}

}  // namespace
