// DDE object links, requests and pokes, hot links, the paste link and the office transfer through
// scripts on a headless running form, against the test server window (dde_test_support.h); and
// the DDE entries for outside C libraries.
#include <fstream>
#include <string>

#include "dde_test_support.h"
#include "model/object_data.h"
#include "script/dde_client.h"
#include "script/dde_data_block.h"
#include "plt_dde.h"

namespace plt::testing {
namespace {

// Drives DDE links, requests and pokes from scripts and checks both ends: what the form's objects
// hold, and what the test server logged. Answers are put in serverLog() before run() opens the
// form and clicks the button, because the script's requests are served during that click. Later
// values are posted by hand and need the message queue pumped before they show. The last tests of
// the C entries call them directly on the same form or conversation.
constexpr RECT kRect(int row) { return RECT{20, static_cast<int16_t>(10 + 40 * row), 300, static_cast<int16_t>(40 + 40 * row)}; }
// Price is bound to this event in the form and dataArrivedEvents() counts it, so both have to use
// the same value.
constexpr WORD kDataArrived = 64;

class DdeLinksTest : public DdeFormTest {
 protected:
  // The form: the script's button, two edit boxes (Price records its events), a picture box and
  // a table; the script's answer is the form's title.
  HWND run(const std::string& body) {
    writeForm("LINKS", "Links",
              {{kKindButton, "Go", kRect(0), kEventClick, "SCRIPT"},
               {kKindEditBox, "Name", kRect(1)},
               {kKindEditBox, "Price", kRect(2), kDataArrived, "CSCRIPT"},
               {kKindPicture, "Pic", kRect(3)},
               {kKindTable, "Grid", kRect(4)}});
    writeScript("LINKS", "SUB Go(event)\n" + body + "\nEND SUB\n");
    HWND form = open("LINKS");
    if (form != 0) clickObject(form, "Go");
    return form;
  }
  static std::string text(HWND form, const char* name) {
    char buffer[256] = {};
    GETOBJECTDATATEXTINTO(form, static_cast<int>(indexOf(form, name)), buffer, sizeof buffer);
    return buffer;
  }
  // The log holds each request as item and format number, so "PRICE:1" is PRICE asked for as
  // CF_TEXT.
  static int requestsOf(const std::string& asked) {
    int n = 0;
    for (const std::string& r : serverLog().requests) n += r == asked;
    return n;
  }
  int dataArrivedEvents(HWND form) {
    int n = 0;
    for (const RecordedEvent& e : recordedEvents()) n += e.id == static_cast<int16_t>(idOf(form, "Price")) && e.event == kDataArrived;
    return n;
  }
};

TEST_F(DdeLinksTest, AHotLinkKeepsItsObjectUpToDateUntilItEnds) {
  serverLog().answers = {{"PRICE", "12.50"}};
  // The two links differ just in the case of their names, which has to lead to the same
  // conversation.
  HWND form = run(R"(
  c& = DDELink("Price", "SRV|Sheet1!PRICE", 0)
  d& = DDELink("price", "srv|SHEET1!price", 0)
  SetTitle STR$(c&) + ";" + STR$(c& <> 0) + ";" + STR$(c& = d&)
)");
  ASSERT_NE(form, 0);
  std::string title = titleOf(form);
  // The conversation's number changes from run to run, so the comparison starts at the first
  // semicolon.
  EXPECT_EQ(title.substr(title.find(';')), ";1;1");
  EXPECT_EQ(serverLog().advises, 1) << "the second link uses the first one's conversation";
  EXPECT_EQ(serverLog().advised, "PRICE:1");
  EXPECT_EQ(requestsOf("PRICE:1"), 2) << "one request each (the item atom keeps its first spelling)";
  EXPECT_EQ(text(form, "Price"), "12.50");
  // The number of events from linking is not fixed; it is kept here so that the update can be
  // shown to add exactly one.
  int events = dataArrivedEvents(form);
  EXPECT_GE(events, 1);

  // The server's next value arrives as an update with the data-arrived event.
  ASSERT_NE(serverLog().advisedClient, 0);
  postDdeData(server_, serverLog().advisedClient, "PRICE", CF_TEXT, "13.75");
  PltPumpUntilIdle();
  EXPECT_EQ(text(form, "Price"), "13.75");
  EXPECT_EQ(dataArrivedEvents(form), events + 1);

  // Unlinking ends the advise, then the conversation.
  HWND channel = static_cast<HWND>(std::stol(title.substr(0, title.find(';'))));
  // The script's first answer is the conversation's window handle, turned back from text to end
  // the link from outside the script.
  EXPECT_EQ(_PLDDEUNLINK(0, channel), 1);
  EXPECT_EQ(serverLog().unadvised, "PRICE");
  EXPECT_EQ(serverLog().terminates, 1);
  EXPECT_FALSE(IsWindow(channel));
}

TEST_F(DdeLinksTest, ReplacingAFormEndsItsHotLinks) {
  writeForm("NEXT", "Next", {{kKindEditBox, "Note", kRect(0)}});
  // Chain runs in the same script as the link, so the link has to end while the click is still
  // being handled.
  HWND form = run(R"(
  SetTitle STR$(DDELink("Name", "SRV|Sheet1!A1", 0) <> 0)
  Chain "R:\NEXT"
)");
  ASSERT_NE(form, 0);
  EXPECT_EQ(serverLog().advises, 1);
  EXPECT_EQ(serverLog().unadvised, "A1") << "the chained form ended the old form's link";
  EXPECT_EQ(serverLog().terminates, 1);
}

TEST_F(DdeLinksTest, ClosingAFormEndsItsHotLinks) {
  HWND form = run("  SetTitle STR$(DDELink(\"Price\", \"SRV|Sheet1!B2\", 0) <> 0)");
  ASSERT_EQ(titleOf(form), "1");
  // The ending step is called by itself, with the form's window still open.
  script::endFormDdeLinks(form);
  EXPECT_EQ(serverLog().unadvised, "B2");
  EXPECT_EQ(serverLog().advisedClient, 0);
}

TEST_F(DdeLinksTest, RequestsAndPokesOfObjectsAndOfTheWholeForm) {
  serverLog().answers = {{"NAME", "Ann"}, {"ROW", "Zoe\t42\r"}, {"CELLS", "a\tb\r\nc\td"}};
  // The four failures are an object that does not exist, a link text without topic and item, a
  // server nobody answers for, and an empty server name. The poke sends "Ann", which the request
  // just before it put in Name.
  HWND form = run(R"(
  r$ = STR$(DDERequest("Name", "SRV|Sheet1!NAME", 0)) + ";" + STR$(DDEPoke("Name", "SRV|Sheet1!OUT"))
  r$ = r$ + ";" + STR$(DDERequest("Pic", "SRV|Sheet1!PIC", 1)) + ";" + STR$(DDERequest("Grid", "SRV|Sheet1!CELLS", 3))
  r$ = r$ + ";" + STR$(DDELink("Nobody", "SRV|Sheet1!A1", 0)) + ";" + STR$(DDERequest("Name", "SRV", 0))
  r$ = r$ + ";" + STR$(DDERequest("Name", "NOBODY|x!y", 0)) + ";" + STR$(DDEPoke("Name", "|Sheet1!OUT"))
  SetTitle r$
)");
  ASSERT_NE(form, 0);
  EXPECT_EQ(titleOf(form), "1;1;1;1;0;0;0;0");
  EXPECT_EQ(serverLog().poked, "OUT=Ann");
  WORD kind = 0, dataFormat = 0;
  _FINDOBJECT(form, "Pic", &kind, &dataFormat);
  EXPECT_EQ(dataFormat & 0xFFF, kDataBitmap);
  // The CSV format's number is given out when it is registered, so it is looked up here.
  EXPECT_EQ(requestsOf("CELLS:" + std::to_string(script::ddeFormat(script::kDdeCsv))), 1);
  EXPECT_EQ(text(form, "Grid"), "a\tb\r\nc\td");

  // The whole form: its edit boxes in order, as TAB-separated text, both ways.
  EXPECT_EQ(_PLDDEREQUEST(form, "", "SRV|Sheet1!ROW", 0), 1);
  EXPECT_EQ(text(form, "Name"), "Zoe");
  EXPECT_EQ(text(form, "Price"), "42");
  EXPECT_EQ(_PLDDEPOKE(form, "", "SRV|Sheet1!BACK"), 1);
  EXPECT_EQ(serverLog().poked, "BACK=Zoe\t42");
}

TEST_F(DdeLinksTest, PasteLinkJoinsTheClipboardsLinkWithBlanks) {
  ASSERT_TRUE(OpenClipboard(0));
  EmptyClipboard();
  static const char kLink[] = "app\0topic\0item\0";
  // sizeof counts the literal's own ending null too, so the three texts are followed by an empty
  // one. The clipboard owns the block from here on.
  SetClipboardData(script::ddeFormat(script::kDdeLink), NEWDATAHANDLEFROMBYTES(kLink, sizeof kLink));
  CloseClipboard();
  HWND form = run("  SetTitle \"[\" + PasteLink$ + \"]\"");
  ASSERT_NE(form, 0);
  EXPECT_EQ(titleOf(form), "[app topic item]");

  ASSERT_TRUE(OpenClipboard(0));
  EmptyClipboard();
  CloseClipboard();
  // The answer is laid ready because the failing paste shows a message box. That nothing is left
  // to take afterwards proves the box used it.
  PltTestAnswerMessageBox("DDE failure", IDOK);
  // The buffer starts with "x" so that clearing it on failure can be seen.
  char buffer[256] = "x";
  EXPECT_EQ(_PLPASTELINK(0, buffer), 0);
  EXPECT_STREQ(buffer, "");
  int id = 0;
  EXPECT_FALSE(PltTestTakeAnswer("DDE failure", &id)) << "no message was shown";
}

TEST_F(DdeLinksTest, OfficeCommandsOpenTheDocumentAndTransferThroughIt) {
  // The documents have to be on disk before the script asks for them; NOTES.TXT and MISSING.XLS
  // are left out, and no request for A1 may reach the server.
  std::ofstream(dir_ / "BOOK.XLS") << "sheet";
  std::ofstream(dir_ / "LETTER.DOC") << "letter";
  serverLog().documents = {{"R:\\BOOK.XLS", false}, {"R:\\LETTER.DOC", false}};
  serverLog().answers = {{"r1c1:r100c100", "From the sheet"}};
  // The separator shows up in the OPEN command below, between the file name and the 0.
  task().intl.bytes[intl_field::kListSeparator] = ';';
  // An empty program name and an empty item still work: the request goes to the sheet's range
  // r1c1:r100c100. The poke names the same book in small letters, and the log shows that it was
  // not opened a second time.
  HWND form = run(R"(
  EXCELRequest "Name", "|R:\BOOK.XLS!"
  EXCELPoke "Name", "EXCEL|r:\book.xls!R2C2"
  DDEExecute "[Beep]", "EXCEL"
  WORDPoke "hello", "WINWORD|R:\LETTER.DOC!"
  EXCELRequest "Price", "EXCEL|R:\NOTES.TXT!A1"
  EXCELRequest "Price", "EXCEL|R:\MISSING.XLS!A1"
)");
  ASSERT_NE(form, 0);
  EXPECT_EQ(text(form, "Name"), "From the sheet");
  EXPECT_EQ(requestsOf("r1c1:r100c100:1"), 1);
  EXPECT_EQ(serverLog().executes,
            (std::vector<std::string>{"[OPEN(\"R:\\BOOK.XLS\";0)]", "[Beep]", "[FileOpen \"R:\\LETTER.DOC\"]"}));
  // The log keeps the latest poke, so this is Word's text and not the one sent to the sheet.
  EXPECT_EQ(serverLog().poked, "\\Doc=hello");
  EXPECT_EQ(requestsOf("A1:1"), 0);
}

TEST_F(DdeLinksTest, ATextRequestAnsweredInAnotherFormatFails) {
  HWND form = run("  SetTitle \"x\"");
  ASSERT_NE(form, 0);
  HWND channel = script::DDEINITIATE(form, "SRV", "Sheet1");
  ASSERT_NE(channel, 0);
  char answer[256] = {};
  EXPECT_EQ(_PLDDEGET(form, channel, "R1C1", answer, sizeof answer), 1);
  // The answer is cut to the buffer: 255 characters and the ending null.
  EXPECT_EQ(strlen(answer), 255u);
  serverLog().answerFormat = CF_DIB;
  EXPECT_EQ(_PLDDEGET(form, channel, "R1C1", answer, sizeof answer), 0);
  // The buffer still held the first answer, so an empty text shows that the failed call cleared
  // it.
  EXPECT_STREQ(answer, "");
  // The test began this conversation itself rather than through a link, so it ends it itself.
  script::DDETERMINATE(channel);
}

}  // namespace
}  // namespace plt::testing
