// The example's files form end to end, headless: the main form's "Files" button opens it with
// drive F: mapped to the example's samples; its custom control objects are PLTDLL's directory
// and file list pair, picture viewer and text viewer; the script scans F:, and a file chosen in
// the list goes to the viewer of its kind; a picture of the form is written beside the example.
// Its Print button prints the text file with the cancel dialog (cancelled by Enter on its Cancel
// button, then printed in full), and its Folder button picks a folder by keyboard in the
// directory dialog.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>

#include "example_form_fixture.h"
#include "pdf_pages.h"
#include "user/controls.h"
#include "user/dialog.h"

namespace {

using peltra_testing::buildPath;

constexpr UINT kDirCount = 0x404, kFileCount = 0x410, kTextCount = 0x403, kTextLine = 0x404;

class FilesFormTest : public peltra_testing::ExampleFormTest {
 protected:
  void beforeOpening() override { ASSERT_EQ(DosMapDrive('F', buildPath("examples/files").c_str()), 0u); }
  void TearDown() override {
    ExampleFormTest::TearDown();
    DosMapDrive('F', nullptr);
  }
  static std::string className(HWND window) {
    char buffer[32] = {};
    GetClassName(window, buffer, sizeof buffer);
    return buffer;
  }
  static void key(int vk) {
    PltTestKey(vk, TRUE);
    PltTestKey(vk, FALSE);
    PltPumpUntilIdle();
  }
  // Clicks the file list's item `index` (its items are one fixed-font line high).
  static void clickFile(HWND pair, int index) {
    HWND box = GetDlgItem(GetDlgItem(pair, 2), 1);
    RECT item;
    SendMessage(box, LB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&item));
    POINT middle{int16_t((item.left + item.right) / 2), int16_t((item.top + item.bottom) / 2)};
    ClientToScreen(box, &middle);
    PltTestClick(middle.x, middle.y);
    PltPumpUntilIdle();
  }
};

TEST_F(FilesFormTest, TheChosenFileGoesToItsViewer) {
  HWND form = openFrom("FilesForm");
  ASSERT_NE(form, 0);
  HWND pair = box(form, "Folders");
  EXPECT_EQ(className(pair), "kxDirFileList");
  EXPECT_EQ(className(box(form, "Picture")), "KXViewPict");
  EXPECT_EQ(className(box(form, "Text")), "KXViewText");
  EXPECT_EQ(SendMessage(pair, kDirCount, 0, 0), 2);  // PICTURES and TEXTS
  EXPECT_EQ(text(form, "Status"), "Choose a folder, then a file");

  SetFocus(GetDlgItem(pair, 1));
  key(VK_DOWN);  // PICTURES
  EXPECT_EQ(SendMessage(pair, kFileCount, 0, 0), 2);
  clickFile(pair, 1);  // RINGS.GIF, after PEAKS.BMP
  EXPECT_EQ(text(form, "Status"), "Picture F:\\PICTURES\\RINGS.GIF");

  SetFocus(GetDlgItem(pair, 1));
  key(VK_DOWN);  // TEXTS
  clickFile(pair, 1);  // README.TXT, after NOTES.TXT
  EXPECT_EQ(text(form, "Status"), "Text F:\\TEXTS\\README.TXT: 6 lines");
  HWND viewer = box(form, "Text");
  EXPECT_EQ(SendMessage(viewer, kTextCount, 0, 0), 6);
  char line[128] = "";
  SendMessage(viewer, kTextLine, 0, reinterpret_cast<LPARAM>(line));
  EXPECT_STREQ(line, "The files form");
  EXPECT_TRUE(PltWriteWindowPNG(form, buildPath("examples/files_form.png").c_str()));
}

// The files form with the PDF printer's folder in the example's copy.
class FilesButtonsTest : public peltra_testing::PrintingFormTest {
 protected:
  void beforeOpening() override {
    PrintingFormTest::beforeOpening();
    ASSERT_EQ(DosMapDrive('F', buildPath("examples/files").c_str()), 0u);
  }
  void TearDown() override {
    PrintingFormTest::TearDown();
    DosMapDrive('F', nullptr);
  }
  // Clicks the button with the keys queued behind the click, for the dialog it opens.
  void clickThenKeys(HWND form, const char* name, std::initializer_list<int> keys) {
    RECT r = plt::FormView(plt::formOfWindow(form)).object(_FINDOBJECT(form, name, nullptr, nullptr)).rect();
    POINT middle{static_cast<int16_t>((r.left + r.right) / 2), static_cast<int16_t>((r.top + r.bottom) / 2)};
    ClientToScreen(form, &middle);
    PltTestAdvance(GetDoubleClickTime() + 1);  // never a double click
    PltTestClick(middle.x, middle.y);
    for (int vk : keys) {
      PltTestKey(vk, TRUE);
      PltTestKey(vk, FALSE);
    }
    PltPumpUntilIdle();
  }
  std::filesystem::path printed() const {
    for (const auto& entry : std::filesystem::directory_iterator(copy_.dir())) {
      if (entry.path().extension() == ".pdf") return entry.path();
    }
    return {};
  }
};

TEST_F(FilesButtonsTest, PrintIsCancelledInItsDialogAndThenPrintsTheText) {
  if (!pdf_testing::havePoppler()) GTEST_SKIP() << "poppler-utils missing";
  HWND form = openFrom("FilesForm");
  ASSERT_NE(form, 0);
  clickThenKeys(form, "PrintText", {VK_RETURN});
  EXPECT_EQ(text(form, "Status"), "Not printed: F:\\TEXTS\\README.TXT");
  EXPECT_TRUE(printed().empty());
  clickThenKeys(form, "PrintText", {});
  EXPECT_EQ(text(form, "Status"), "Printed F:\\TEXTS\\README.TXT");
  ASSERT_FALSE(printed().empty());
  std::string printedText = pdf_testing::pdfText(printed().string());
  EXPECT_NE(printedText.find("Thefilesform"), std::string::npos) << printedText;
}

TEST_F(FilesButtonsTest, FolderPicksAFolderByKeyboard) {
  HWND form = openFrom("FilesForm");
  ASSERT_NE(form, 0);
  // The dialog starts in F:\ with the focus in its directory list: Home highlights PICTURES,
  // Enter opens it, Enter again chooses it.
  clickThenKeys(form, "PickFolder", {VK_HOME, VK_RETURN, VK_RETURN});
  EXPECT_EQ(text(form, "Status"), "Folder f:\\pictures");
  clickThenKeys(form, "PickFolder", {VK_ESCAPE});
  EXPECT_EQ(text(form, "Status"), "No folder chosen");
}

}  // namespace
