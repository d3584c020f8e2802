// The custom control interface: the class list, the class information blocks, the Flags texts, the
// ordinal table and the window helpers, checked byte by byte and case by case.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kernel/locked_block.h"
#include "test_host.h"

namespace {

// Copies the whole block out, so the tests can read it, and even change it, without holding a lock
// or touching the original. The length comes from GlobalSize, which is why the size checks on the
// result are checks on the allocation itself. The caller still owns the block.
std::vector<BYTE> bytesOf(HGLOBAL block) {
  std::vector<BYTE> bytes(GlobalSize(block));
  platform::LockedBlock<const BYTE> blockLock(block);
  const BYTE* p = blockLock.get();
  std::memcpy(bytes.data(), p, bytes.size());
  return bytes;
}

// Releases an information block together with the bitmaps and cursors its type records refer to.
// Freeing the block alone would leave those objects behind, because the block holds just their
// handles. The handles are read from a copy first, while the block still exists. All kMaxTypes
// slots are walked without looking at the type count: an unused slot is zero and a zero handle is
// skipped.
void freeInfo(HGLOBAL info) {
  const std::vector<BYTE> b = bytesOf(info);
  for (int t = 0; t < ctl::kMaxTypes; ++t) {
    const int type = ctl::kInfoTypes + t * ctl::kTypeSize;
    if (WORD bitmap = ctl::getWord(b.data(), type + ctl::kTypeBitmap)) DeleteObject(bitmap);
    if (WORD cursor = ctl::getWord(b.data(), type + ctl::kTypeCursor)) DestroyCursor(cursor);
  }
  GlobalFree(info);
}

// Calls the list function once with a null first argument and version 0 and once with a name and
// version 0x0101, and expects the same block both times. The caller receives a new global block
// and must free it.
TEST(ClassList, ListsTheSevenClassesWithTheirOperationsWhateverTheArguments) {
  for (WORD version : {0, 0x0101}) {
    HGLOBAL list = LISTCLASSES(version == 0 ? nullptr : "host", version, nullptr, nullptr);
    ASSERT_NE(list, 0);
    const std::vector<BYTE> b = bytesOf(list);
    // The exact size is asserted before any entry is read, since the loop below indexes up to the
    // seventh entry without further bounds checks.
    ASSERT_EQ(b.size(), static_cast<size_t>(ctl::classListSize(7)));
    EXPECT_EQ(ctl::getWord(b.data(), 0), 7);
    // One row per entry, in the order the entries must have in the block: a class at another index
    // fails even if its own data is right.
    struct Expected {
      const char* name;
      ctl::CTLINFOPROC info;
      ctl::CTLSTYLEPROC style;
      ctl::CTLFLAGSPROC flags;
    } const expected[] = {
        {"PltCheckBox", PLTCHECKBOXINFO, PLTCHECKBOXSTYLE, PLTCHECKBOXFLAGS},
        {"PltRadio", PLTRADIOINFO, PLTRADIOSTYLE, PLTRADIOFLAGS},
        {"PltMeter", PLTMETERINFO, PLTMETERSTYLE, PLTMETERFLAGS},
        {"PltSpin", PLTSPININFO, PLTSPINSTYLE, PLTSPINFLAGS},
        {"PltColor", PLTCOLORINFO, PLTCOLORSTYLE, PLTCOLORFLAGS},
        {"PltTree", PLTTREEINFO, PLTTREESTYLE, PLTTREEFLAGS},
        {"PltList", PLTLISTINFO, PLTLISTSTYLE, PLTLISTFLAGS},
    };
    for (int i = 0; i < 7; ++i) {
      const int entry = ctl::kClassListEntries + i * ctl::kClassEntrySize;
      // The expected name is padded with zeros to the full field width, so the comparison also
      // catches stray bytes behind the terminator, which a string comparison would miss.
      std::vector<BYTE> name(ctl::kClassNameSize, 0);
      std::memcpy(name.data(), expected[i].name, std::strlen(expected[i].name));
      EXPECT_EQ(std::vector<BYTE>(b.begin() + entry + ctl::kEntryClassName,
                                  b.begin() + entry + ctl::kEntryClassName + ctl::kClassNameSize),
                name)
          << expected[i].name;
      // The entries hold procedure addresses, and these must equal the functions the test is
      // linked with: an entry that pairs a class with another class's procedure fails here.
      EXPECT_EQ(ctl::getProc<ctl::CTLINFOPROC>(b.data(), entry + ctl::kEntryInfo), expected[i].info);
      EXPECT_EQ(ctl::getProc<ctl::CTLSTYLEPROC>(b.data(), entry + ctl::kEntryStyle), expected[i].style);
      EXPECT_EQ(ctl::getProc<ctl::CTLFLAGSPROC>(b.data(), entry + ctl::kEntryFlags), expected[i].flags);
    }
    GlobalFree(list);
  }
}

// The check box's block as golden bytes (the handle fields apart: they are checked for presence).
TEST(ClassInfo, CheckBoxBlockEqualsItsGoldenBytes) {
  HGLOBAL info = PLTCHECKBOXINFO();
  ASSERT_NE(info, 0);
  std::vector<BYTE> b = bytesOf(info);
  // 560 bytes are a 128-byte header followed by room for twelve type records of 36 bytes: 128 + 12
  // * 36 = 560. Asserting the size first keeps the fixed offsets below inside the copy.
  ASSERT_EQ(b.size(), 560u);
  // Starting from zeros makes each byte not filled in below an expected zero: the padding after
  // the texts and the ten unused type records are compared too.
  std::vector<BYTE> golden(560, 0);
  // Words are stored low byte first: 00 01 is version 0x0100 and 02 00 is a count of two types.
  // The class name follows at offset 4 and the title at offset 24.
  const BYTE head[] = {0x00, 0x01, 0x02, 0x00, 'P', 'l', 't', 'C', 'h', 'e', 'c', 'k', 'B', 'o', 'x'};
  std::memcpy(golden.data(), head, sizeof head);
  std::memcpy(golden.data() + 24, "Plt Check", 9);
  // A type record begins with a word for the number (0), the width 0x8064, the height 0x8014 and
  // the double word style 0x50000003, ten bytes in all, so the description starts at 128 + 10 =
  // 138. The second record lies 36 bytes further on, at 164, and differs in its style, 0x50000002.
  const BYTE type0[] = {0x00, 0x00, 0x64, 0x80, 0x14, 0x80, 0x03, 0x00, 0x00, 0x50};
  const BYTE type1[] = {0x00, 0x00, 0x64, 0x80, 0x14, 0x80, 0x02, 0x00, 0x00, 0x50};
  std::memcpy(golden.data() + 128, type0, sizeof type0);
  std::memcpy(golden.data() + 138, "Plt Auto Check Box", 18);
  std::memcpy(golden.data() + 164, type1, sizeof type1);
  std::memcpy(golden.data() + 174, "Plt Check Box", 13);
  EXPECT_EQ(ctl::getWord(b.data(), 128 + 32), 0);  // first type: no bitmap,
  EXPECT_EQ(ctl::getWord(b.data(), 128 + 34), 0);  // no cursor
  // Handle values change from run to run and cannot be part of the golden bytes. The bitmap is
  // therefore tested by its kind and its size, and the cursor by not being zero.
  EXPECT_EQ(GetObjectType(ctl::getWord(b.data(), 164 + 32)), OBJ_BITMAP);
  EXPECT_NE(ctl::getWord(b.data(), 164 + 34), 0);
  BITMAP bm{};
  GetObject(ctl::getWord(b.data(), 164 + 32), sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 24);
  EXPECT_EQ(bm.bmHeight, 24);
  // One double word clears two neighbouring fields, the bitmap at +32 and the cursor at +34, so
  // that the rest can be compared as a whole. This changes the copy alone: freeInfo reads the
  // block again and still finds both handles to release.
  ctl::putDword(b.data(), 164 + 32, 0);
  EXPECT_EQ(b, golden);
  freeInfo(info);
}

// Runs the same field checks over the other information functions, including PltStatic, PltShade
// and PltButton, which have information blocks although they are not among the seven classes of
// the list.
TEST(ClassInfo, EveryClassDescribesItsTypes) {
  // The expected content of one type record. Width and height are compared as stored, top bit
  // included: 0x8064 is 0x8000 + 100, while the 30 of PltColor has no such bit. For the handles
  // the table says just whether there must be one.
  struct Type {
    const char* description;
    WORD width, height;
    DWORD style;
    bool bitmap, cursor;
  };
  // One information function with its expected header. The size of the types vector serves as the
  // expected type count, so a row cannot contradict itself.
  struct Case {
    const char* name;
    ctl::CTLINFOPROC info;
    WORD version;
    const char* title;
    std::vector<Type> types;
  } const cases[] = {
      {"PltRadio", PLTRADIOINFO, 256, "Plt Radio",
       {{"Plt Auto Radio", 0x8064, 0x8014, 0x50000009, false, false},
        {"Plt Radio", 0x8064, 0x8014, 0x50000004, true, true}}},
      {"PltMeter", PLTMETERINFO, 256, "Plt Meter",
       {{"Plt Horizontal Meter", 0x8078, 0x801E, 0x2, false, false},
        {"Plt Vertical Meter", 0x801E, 0x8078, 0xA, true, false}}},
      {"PltSpin", PLTSPININFO, 256, "Plt Spin",
       {{"Plt Horizontal Spin", 0x8016, 0x800B, 0x1, false, false},
        {"Plt Vertical Spin", 0x800B, 0x8016, 0x0, true, false}}},
      {"PltColor", PLTCOLORINFO, 194, "Color Palette", {{"PltColor", 30, 20, 0x50000000, true, false}}},
      {"PltTree", PLTTREEINFO, 256, "", {{"PltTree", 40, 12, 0x44B00001, true, true}}},
      {"PltList", PLTLISTINFO, 256, "", {{"PltList", 40, 12, 0x44800001, true, true}}},
      {"PltStatic", PLTSTATICINFO, 256, "Plt Static",
       {{"Lowered Frame", 0x8064, 0x8014, 0x220, true, true},
        {"Flat", 0x8064, 0x8014, 0, false, false},
        {"Raised Frame", 0x8064, 0x8014, 0x410, false, false},
        {"Static Icon", 0x8020, 0x8020, 0x3, true, false},
        {"Static Bitmap", 0x8032, 0x8032, 0xD, true, true}}},
      {"PltShade", PLTSHADEINFO, 256, "Plt Shade",
       {{"Lowered Frame", 0x804B, 0x804B, 0x2, true, false},
        {"Flat Frame", 0x804B, 0x804B, 0, false, false},
        {"Raised Frame", 0x804B, 0x804B, 0x4, false, false},
        {"Horizontal 3D Line", 0x8064, 0x8003, 0x8, false, false},
        {"Vertical 3D Line", 0x8003, 0x8064, 0x10, false, false}}},
      {"PltButton", PLTBUTTONINFO, 256, "Plt Button",
       {{"Plt Push Button", 0x8041, 0x8029, 0, true, true}, {"Plt Def Push Button", 0x8041, 0x8029, 1, true, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HGLOBAL info = c.info();
    ASSERT_NE(info, 0);
    const std::vector<BYTE> b = bytesOf(info);
    EXPECT_EQ(ctl::getWord(b.data(), ctl::kInfoVersion), c.version);
    EXPECT_EQ(ctl::getWord(b.data(), ctl::kInfoTypeCount), c.types.size());
    EXPECT_STREQ(reinterpret_cast<const char*>(b.data() + ctl::kInfoClassName), c.name);
    EXPECT_STREQ(reinterpret_cast<const char*>(b.data() + ctl::kInfoTitle), c.title);
    for (int t = 0; t < ctl::kMaxTypes; ++t) {
      const int type = ctl::kInfoTypes + t * ctl::kTypeSize;
      // Slots beyond the described types must be entirely zero. freeInfo relies on this, because
      // it treats a non-zero handle field in any slot as an object to delete.
      if (t >= static_cast<int>(c.types.size())) {
        EXPECT_EQ(std::vector<BYTE>(b.begin() + type, b.begin() + type + ctl::kTypeSize), std::vector<BYTE>(36, 0));
        continue;
      }
      const Type& e = c.types[static_cast<size_t>(t)];
      EXPECT_STREQ(reinterpret_cast<const char*>(b.data() + type + ctl::kTypeDescription), e.description);
      EXPECT_EQ(ctl::getWord(b.data(), type + ctl::kTypeNumber), 0);
      EXPECT_EQ(ctl::getWord(b.data(), type + ctl::kTypeWidth), e.width) << e.description;
      EXPECT_EQ(ctl::getWord(b.data(), type + ctl::kTypeHeight), e.height) << e.description;
      EXPECT_EQ(ctl::getDword(b.data(), type + ctl::kTypeStyle), e.style) << e.description;
      EXPECT_EQ(ctl::getWord(b.data(), type + ctl::kTypeBitmap) != 0, e.bitmap) << e.description;
      EXPECT_EQ(ctl::getWord(b.data(), type + ctl::kTypeCursor) != 0, e.cursor) << e.description;
    }
    freeInfo(info);
  }
}

// Both blocks exist at the same time, so a handle value cannot be reused between the two calls and
// different values mean different bitmaps. Shared handles would be deleted twice when the callers
// release their blocks one after the other. Offset 128 + 32 is the bitmap field of the first type.
TEST(ClassInfo, EveryCallGivesFreshHandles) {
  HGLOBAL a = PLTBUTTONINFO(), b = PLTBUTTONINFO();
  const std::vector<BYTE> x = bytesOf(a), y = bytesOf(b);
  EXPECT_NE(ctl::getWord(x.data(), 128 + 32), ctl::getWord(y.data(), 128 + 32));
  freeInfo(a);
  freeInfo(b);
}

TEST(Flags, SpellTheStyleBits) {
  // A style word and the text it must give. For example 0x8126 splits into 0x8000 (CUST_COLOR),
  // 0x0100 (CB_1), 0x0020 (BS_LEFTTEXT) and the button kind 6 (BS_AUTO3STATE). The high word takes
  // no part: 0x50000004 reads as plain BS_RADIOBUTTON. An unknown button kind, such as 7 for the
  // check box, gives an empty text.
  struct Case {
    ctl::CTLFLAGSPROC flags;
    DWORD style;
    const char* text;
  } const cases[] = {
      {PLTCHECKBOXFLAGS, 0x0003, "BS_AUTOCHECKBOX"},
      {PLTCHECKBOXFLAGS, 0x8126, "BS_AUTO3STATE | BS_LEFTTEXT | CB_1 | CUST_COLOR"},
      {PLTCHECKBOXFLAGS, 0x0007, ""},
      {PLTRADIOFLAGS, 0x0109, "BS_AUTORADIOBUTTON | RB_1"},
      {PLTRADIOFLAGS, 0x50000004, "BS_RADIOBUTTON"},
      {PLTMETERFLAGS, 0x0000, "MTS_FLAT | MTS_HORIZ"},
      {PLTMETERFLAGS, 0x0003, "MTS_FRAMED | MTS_HORIZ"},
      {PLTMETERFLAGS, 0x801C, "MTS_RAISED | MTS_VERT | MTS_USERTEXT | CUST_COLOR"},
      {PLTSPINFLAGS, 0x0001, "SPS_HORIZ"},
      {PLTSPINFLAGS, 0x0000, "SPS_VERT"},
      {PLTSTATICFLAGS, 0x0220, "SS_RAISEDTEXT | SS_LEFT | SS_TOP | SS_LOWERED"},
      {PLTSTATICFLAGS, 0x0003, "SS_ICON"},
      {PLTSTATICFLAGS, 0x800D, "SS_BITMAP"},
      {PLTSTATICFLAGS, 0xF91C, "SS_LOWEREDTEXT | SS_LEFT | SS_BOTTOM | SS_FRAMED | SS_LEFTNOWORDWRAP | SS_SINGLELINE | "
                               "SS_EXPANDTABS | CUST_COLOR"},
      {PLTSTATICFLAGS, 0x1482, "SS_FLATTEXT | SS_RIGHT | SS_VCENTER | SS_RAISED | SS_NOPREFIX"},
      {PLTSHADEFLAGS, 0x0009, "CVS_FLAT | CVS_FRAMED"},
      {PLTSHADEFLAGS, 0x0012, "CVS_LOWERED | CVS_VERT"},
      {PLTSHADEFLAGS, 0x800C, "CVS_RAISED | CVS_HORIZ | CUST_COLOR"},
      {PLTBUTTONFLAGS, 0x0001, "BS_DEFPUSHBUTTON"},
      {PLTBUTTONFLAGS, 0x8000, "BS_PUSHBUTTON | CUST_COLOR"},
      {PLTBUTTONFLAGS, 0x0002, ""},
      {PLTCOLORFLAGS, 0xFFFF, ""},
      {PLTTREEFLAGS, 0xFFFF, ""},
      {PLTLISTFLAGS, 0xFFFF, ""},
  };
  for (const Case& c : cases) {
    char text[160];
    // The buffer is filled with x and has no terminator, so a function that writes nothing cannot
    // pass the rows that expect an empty text.
    std::memset(text, 'x', sizeof text);
    EXPECT_EQ(c.flags(c.style, text, sizeof text), 0);
    EXPECT_STREQ(text, c.text) << std::hex << c.style;
  }
  // The size passed in counts the terminator: eight bytes hold the seven characters SS_RAIS and a
  // zero, and the rest of the text is cut off.
  char small[8];
  PLTSTATICFLAGS(0x0220, small, sizeof small);
  EXPECT_STREQ(small, "SS_RAIS");
}

TEST(Ordinals, GetProcAddressAnswersTheListedExports) {
  HINSTANCE library = LoadLibrary("PLCUSTOM.DLL");
  // LoadLibrary reports failure as a value below 32, so a test against zero would not be enough.
  ASSERT_GE(library, 32);
  struct Case {
    WORD ordinal;
    const char* name;
  } const cases[] = {{1, "WEP"}, {2, "LISTCLASSES"}, {3, "PLTDLGPROC"}};
  // Looking an export up by its number and by its name must lead to the same address. Callers may
  // have bound to either, so the numbers have to stay fixed.
  for (const Case& c : cases) {
    FARPROC byName = GetProcAddress(library, c.name);
    ASSERT_NE(byName, nullptr) << c.name;
    EXPECT_EQ(GetProcAddress(library, MAKEINTRESOURCE(c.ordinal)), byName) << c.name;
  }
  // 4 is the first number past the table and must give null, not a neighbouring entry. The next
  // check shows that names are found whatever their case.
  EXPECT_EQ(GetProcAddress(library, MAKEINTRESOURCE(4)), nullptr);
  EXPECT_EQ(GetProcAddress(library, "ListClasses"), GetProcAddress(library, "LISTCLASSES"));
  EXPECT_EQ(WEP(0), 1);
  FreeLibrary(library);
}

// Gives every helper test a host of its own, created before the body and destroyed after it.
class WindowHelpers : public ::testing::Test {
 protected:
  void SetUp() override { pctest::createHost(); }
  void TearDown() override { pctest::destroyHost(); }
};

// Leaves all messages to the default handling, so the windows made by windowOfClass add no
// behaviour of their own to what the helpers do.
LRESULT plainProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProc(w, m, wp, lp); }

// Creates a bare window, registering its class first if the name is not yet known, so a test may
// ask for the same class several times. The class stays registered after the window is gone; a
// test that needs the name free again must unregister it.
HWND windowOfClass(const char* name, HWND parent, DWORD style, int x, int y, int w, int h) {
  WNDCLASS wc{};
  if (!GetClassInfo(PltProgramInstance(), name, &wc)) {
    wc.lpfnWndProc = plainProc;
    wc.hInstance = PltProgramInstance();
    wc.lpszClassName = name;
    RegisterClass(&wc);
  }
  return CreateWindow(name, "", style, x, y, w, h, parent, 0, PltProgramInstance(), nullptr);
}

TEST_F(WindowHelpers, CentreDialogKeepsTheDialogOnTheScreen) {
  const int screen = GetSystemMetrics(SM_CXSCREEN);
  // The middle of the reference lies at screen - 100 + 40 = screen - 60. A dialog 300 wide centred
  // there would span screen - 210 to screen + 90, so it has to be moved left until its right edge
  // meets the screen's.
  HWND reference = windowOfClass("CentreRef", 0, WS_POPUP | WS_VISIBLE, screen - 100, 10, 80, 60);
  HWND dialog = windowOfClass("CentreDlg", 0, WS_POPUP | WS_VISIBLE, 0, 0, 300, 200);
  EXPECT_EQ(CENTERDIALOG(dialog, reference), 1);
  RECT r;
  GetWindowRect(dialog, &r);
  EXPECT_EQ(r.right, screen);
  EXPECT_GE(r.left, 0);
  EXPECT_EQ(r.top, 0);  // 10 + (60 - 200) / 2 is below 0
  EXPECT_EQ(r.bottom - r.top, 200);
  // Without a reference window the dialog is centred across the screen itself.
  CENTERDIALOG(dialog, 0);
  GetWindowRect(dialog, &r);
  EXPECT_EQ(r.left, (screen - 300) / 2);
  DestroyWindow(dialog);
  DestroyWindow(reference);
}

TEST_F(WindowHelpers, HostTestsCompareClassNamesAsTheySay) {
  // The class name of the parent and the two expected answers. The form designer's name matches in
  // any case, while RWSWnd must match exactly: rwswnd gives 0.
  struct Case {
    const char* parentClass;
    SHORT designer;
    SHORT rws;
  } const cases[] = {{"PlsForm", 1, 0}, {"PLSFORM", 1, 0}, {"plsform", 1, 0}, {"RWSWnd", 0, 1}, {"rwswnd", 0, 0}};
  for (const Case& c : cases) {
    HWND top = windowOfClass(c.parentClass, 0, WS_POPUP, 0, 0, 50, 50);
    // The helpers are asked about the child, whose class is the same in every row, so the answer
    // can depend on the parent's class alone.
    HWND child = windowOfClass("HelperChild", top, WS_CHILD, 0, 0, 10, 10);
    EXPECT_EQ(ISFORMDESIGNERHOST(child), c.designer) << c.parentClass;
    EXPECT_EQ(ISRWSHOST(child), c.rws) << c.parentClass;
    // Destroying the parent takes the child with it. It must come before UnregisterClass, which
    // fails while a window of the class exists. Were the class kept, the row for rwswnd would find
    // RWSWnd registered and would not test its own spelling.
    DestroyWindow(top);
    UnregisterClass(c.parentClass, PltProgramInstance());  // names are one class whatever their case
  }
}

}  // namespace
