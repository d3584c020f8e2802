// The "PLTOLE" control with the example note server answering asynchronously: embedding, saving
// to a document file and loading it back, object names, failing and busy servers, scrolling and
// printing.
#include <gtest/gtest.h>

#include "custom_control.h"
#include "document_file.h"
#include "ole_fixture.h"
#include "pdf_pages.h"

namespace pltole_testing {
namespace {

using namespace pltole;

TEST_F(OleControlTest, AnEmbeddedNoteIsSavedLoadedIntoANewControlAndKeepsItsNativeData) {
  HWND control = makeControl(0, 12);
  ASSERT_EQ(PTOLEEMBEDDIRECT(control, "PltNote"), 1);
  ASSERT_TRUE(holdsObject(control));
  EXPECT_EQ(nativeOf(control), "New note");
  EXPECT_EQ(atomText(nodeOf(control)->nameAtom), "OLE[1000]");
  EXPECT_EQ(nodeOf(control)->type, OT_EMBEDDED);
  DWORD streamSize = 0;
  ASSERT_EQ(OleQuerySize(nodeOf(control)->object, &streamSize), OLE_OK);

  const std::string file = dosPath(dir_ / "NOTE.ZLE");
  ASSERT_EQ(PTOLESAVETOFILE2(control, file.c_str(), 1), 1);
  const std::string saved = fileText("NOTE.ZLE");
  ASSERT_EQ(saved.size(), 74u + streamSize);
  const auto* bytes = reinterpret_cast<const BYTE*>(saved.data());
  EXPECT_EQ(ctl::getWord(bytes, 0), 1);
  EXPECT_EQ(ctl::getDword(bytes, 16), 1u);
  EXPECT_EQ(ctl::getWord(bytes, 20), 10);  // the control's place in its parent
  EXPECT_EQ(ctl::getWord(bytes, 28), 12);  // its id, also its name
  EXPECT_STREQ(saved.c_str() + 30, "12");
  EXPECT_EQ(ctl::getDword(bytes, 70), streamSize);

  DestroyWindow(control);  // the last object goes, and the document ends
  EXPECT_EQ(library().heldObjects, 0);
  HWND again = makeControl();
  ASSERT_EQ(PTOLELOADFROMFILE(again, file.c_str(), 1), 1);
  ASSERT_TRUE(holdsObject(again));
  EXPECT_EQ(nativeOf(again), "New note");
  EXPECT_TRUE(library().named);

  // Names count on from 1001 once the document has ended.
  HWND third = makeControl(0, 13);
  ASSERT_EQ(PTOLEEMBEDDIRECT(third, "PltNote"), 1);
  EXPECT_EQ(atomText(nodeOf(third)->nameAtom), "OLE[1001]");
}

// A file of two objects loaded into one control, then a new object embedded into it: each later
// object takes the earlier one's place, which is freed, and the control is counted once.
TEST_F(OleControlTest, ALaterObjectReplacesTheEarlierOneInTheControl) {
  HWND control = makeControl(0, 12);
  ASSERT_EQ(PTOLEEMBEDDIRECT(control, "PltNote"), 1);
  ASSERT_EQ(PTOLESAVETOFILE2(control, dosPath(dir_ / "ONE.ZLE").c_str(), 1), 1);
  std::string twice = fileText("ONE.ZLE");
  twice += twice.substr(kHeaderSize);
  ctl::putDword(reinterpret_cast<BYTE*>(twice.data()), 16, 2);
  std::ofstream(dir_ / "TWO.ZLE", std::ios::binary) << twice;
  DestroyWindow(control);

  HWND loaded = makeControl();
  ASSERT_EQ(PTOLELOADFROMFILE(loaded, dosPath(dir_ / "TWO.ZLE").c_str(), 1), 1);
  ASSERT_TRUE(holdsObject(loaded));
  EXPECT_EQ(nativeOf(loaded), "New note");
  EXPECT_EQ(library().doc->objectCount, 1);
  EXPECT_EQ(library().heldObjects, 1);
  ASSERT_EQ(PTOLEEMBEDFROMFILE(loaded, "PltNote", writeNote("NEXT.NOT", "Next note").c_str(), 1), 1);
  EXPECT_EQ(nativeOf(loaded), "Next note");
  EXPECT_EQ(library().doc->objectCount, 1);
  EXPECT_EQ(library().heldObjects, 1);
  DestroyWindow(loaded);
  EXPECT_EQ(library().heldObjects, 0);
}

TEST_F(OleControlTest, AServerThatFailsOrAClassWithoutServerLeavesNoHalfMadeObject) {
  struct Case {
    const char* name;
    const char* className;
  };
  for (const Case& c : {Case{"refusing server", "PltBroken"}, Case{"no server", "PltNothing"}}) {
    SCOPED_TRACE(c.name);
    HWND control = makeControl();
    const int nodesBefore = library().doc->objectCount;
    PltTestAnswerMessageBox("Insert Object", IDOK);
    EXPECT_EQ(PTOLEEMBEDDIRECT(control, c.className), 0);
    int unused = 0;
    EXPECT_FALSE(PltTestTakeAnswer("Insert Object", &unused)) << "the failure box was shown";
    EXPECT_FALSE(holdsObject(control));
    EXPECT_EQ(nodeOf(control), nullptr);
    EXPECT_EQ(library().doc->objectCount, nodesBefore);
    EXPECT_EQ(PltOlePendingOperations(), 0);
    DestroyWindow(control);
  }
  // The refusing server's end is logged; a missing class is only refused.
  EXPECT_EQ(fileText("pltole.err"), "Method:  16, Error: 35\r\nMethod:  0, Error: 20\r\n");
}

TEST_F(OleControlTest, ADoubleClickWhileTheServerStartsShowsTheBusyBoxAndTheObjectStaysWhole) {
  HWND control = makeControl();
  const std::string note = writeNote("BUSY.NOT", "Busy note");
  ASSERT_EQ(PTOLEEMBEDFROMFILE(control, "PltNote", note.c_str(), 1), 1);
  ASSERT_TRUE(holdsObject(control));
  ObjectNode* node = nodeOf(control);
  EXPECT_FALSE(node->open);

  PltTestAnswerMessageBox("OLE Error", IDOK);
  PostMessage(control, WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5));
  PostMessage(control, WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5));
  PltPumpUntilIdle();
  int unused = 0;
  EXPECT_FALSE(PltTestTakeAnswer("OLE Error", &unused)) << "the busy box was shown";
  EXPECT_TRUE(holdsObject(control));
  EXPECT_EQ(nodeOf(control), node);
  EXPECT_TRUE(node->open);
  EXPECT_EQ(nativeOf(control), "Busy note");
  EXPECT_EQ(fileText("pltole.err"), "");  // busy is shown, not logged
}

TEST_F(OleControlTest, AnOpenServerAnswersItsChangesAndCloses) {
  setenv("PLTNOTE_TYPE", " and more", 1);
  HWND control = makeControl();
  ASSERT_EQ(PTOLEEMBEDDIRECT(control, "PltNote"), 1);
  unsetenv("PLTNOTE_TYPE");
  ObjectNode* node = nodeOf(control);
  EXPECT_TRUE(node->open);
  ASSERT_EQ(OleClose(node->object), OLE_OK);
  for (int i = 0; i < 400 && node->open; ++i) {
    PltPumpUntilIdle();
    usleep(10000);
  }
  EXPECT_FALSE(node->open);
  EXPECT_EQ(nativeOf(control), "New note and more");
}

TEST_F(OleControlTest, ScrollingMovesByAnEighthOfTheViewAndStopsAtTheObjectsEnd) {
  HWND control = makeControl(WS_HSCROLL);
  // A long line makes the card wider than the control.
  const std::string note = writeNote("WIDE.NOT", std::string(100, 'w'));
  ASSERT_EQ(PTOLEEMBEDFROMFILE(control, "PltNote", note.c_str(), 1), 1);
  ObjectNode* node = nodeOf(control);
  int width = 0, height = 0;
  ASSERT_TRUE(objectSize(node->object, &width, &height));
  RECT client;
  GetClientRect(control, &client);
  ASSERT_GT(width, client.right);
  SendMessage(control, WM_HSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(node->scrollX, client.right / 8);
  for (int i = 0; i < 10; ++i) SendMessage(control, WM_HSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(node->scrollX, width - client.right);
  SendMessage(control, WM_HSCROLL, SB_PAGEUP, 0);
  EXPECT_EQ(node->scrollX, width - 2 * client.right);
}

TEST_F(OleControlTest, PrintingPutsTheNotesPictureOnAPdfPage) {
  if (!pdf_testing::havePoppler()) GTEST_SKIP() << "poppler-utils missing";
  setenv("PELTRA_PRINT_DIR", dir_.c_str(), 1);
  HWND control = makeControl();
  const std::string note = writeNote("PRINTED.NOT", "Printed note");
  ASSERT_EQ(PTOLEEMBEDFROMFILE(control, "PltNote", note.c_str(), 1), 1);
  EXPECT_EQ(PTOLEPRINT(control), 1);
  unsetenv("PELTRA_PRINT_DIR");
  const std::string pdf = (dir_ / "PTOLE.pdf").string();
  ASSERT_EQ(pdf_testing::pdfPages(pdf), 1);
  EXPECT_NE(pdf_testing::pdfText(pdf).find("Printednote"), std::string::npos);
  // The card is printed at its own size at the page's top-left corner: its frame is there, and
  // the lower half of the page is empty.
  pdf_testing::GreyPage page = pdf_testing::renderPage(pdf, 1, 96);
  ASSERT_GT(page.height, 200);
  int nearCorner = 0, below = 0;
  for (int y = 0; y < page.height; ++y)
    for (int x = 0; x < page.width; ++x) {
      if (!page.Dark(x, y)) continue;
      if (x < 300 && y < 100) ++nearCorner;
      if (y > page.height / 2) ++below;
    }
  EXPECT_GT(nearCorner, 0);
  EXPECT_EQ(below, 0);
}

TEST_F(OleControlTest, AFileWhoseLengthsRunPastItsEndLoadsNothing) {
  HWND control = makeControl();
  ASSERT_EQ(PTOLEEMBEDDIRECT(control, "PltNote"), 1);
  const std::string file = dosPath(dir_ / "GOOD.ZLE");
  ASSERT_EQ(PTOLESAVETOFILE2(control, file.c_str(), 1), 1);
  const std::string good = fileText("GOOD.ZLE");
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::string longer = good;
  longer[70] = static_cast<char>(0xFF);  // the data size beyond the file
  std::string innerLie = good;
  innerLie[74 + 8] = static_cast<char>(0x7F);  // the class name's length beyond the object's data
  for (const Case& c : {Case{"record size", longer}, Case{"stream length", innerLie},
                        Case{"cut header", good.substr(0, 12)}}) {
    SCOPED_TRACE(c.name);
    std::ofstream(dir_ / "BAD.ZLE", std::ios::binary) << c.bytes;
    HWND target = makeControl();
    const std::string bad = dosPath(dir_ / "BAD.ZLE");
    EXPECT_EQ(PTOLELOADFROMFILE(target, bad.c_str(), 1), 1);  // the document is registered all the same
    EXPECT_FALSE(holdsObject(target));
    DestroyWindow(target);
  }
}

}  // namespace
}  // namespace pltole_testing
