// Resources compiled into a module (data/module.rc in libusertestres.so), read through the layer's
// exported entries as any program reads a library's resources.
#include <cstring>

#include "user_test_util.h"

using namespace usertest;

namespace {

// Loads the resource library afresh for each test. LoadLibrary results below 32 are error codes,
// not handles.
class ResourceTest : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    module_ = LoadLibrary("USERTESTRES.DLL");
    ASSERT_GE(module_, 32) << "libusertestres.so not found";
  }
  void TearDown() override {
    FreeLibrary(module_);
    UserTest::TearDown();
  }
  // Copies a resource's bytes out, since the locked pointer is not to be used after the unlock and
  // free. An empty result means that no resource has this name and type.
  std::vector<uint8_t> Bytes(LPCSTR name, LPCSTR type) {
    HRSRC r = FindResource(module_, name, type);
    if (!r) return {};
    HGLOBAL h = LoadResource(module_, r);
    const uint8_t* p = static_cast<const uint8_t*>(LockResource(h));
    std::vector<uint8_t> out(p, p + SizeofResource(module_, r));
    GlobalUnlock(h);
    FreeResource(h);
    return out;
  }
  HINSTANCE module_ = 0;
};

TEST_F(ResourceTest, StringsLoadByIdAcrossBlocks) {
  char buf[64];
  // Strings are stored in blocks of 16: ids 1 and 2 lie in the first block, 17 in the second, and
  // 100 (6 * 16 + 4) in the seventh.
  struct Case {
    UINT id;
    const char* text;
  } cases[] = {{1, "Hello"}, {2, "Second string"}, {17, "In the second block"}, {100, "Tab\there \"quoted\" \xE9"}};
  for (const Case& c : cases) {
    EXPECT_EQ(LoadString(module_, c.id, buf, sizeof buf), static_cast<int>(std::strlen(c.text)));
    EXPECT_STREQ(buf, c.text);
  }
  EXPECT_EQ(LoadString(module_, 3, buf, sizeof buf), 0);     // empty slot of a block
  EXPECT_EQ(LoadString(module_, 5000, buf, sizeof buf), 0);  // no block at all
  // Seven bytes hold six characters and the NUL; the result does not count the NUL.
  EXPECT_EQ(LoadString(module_, 2, buf, 7), 6);              // truncated to the buffer
  EXPECT_STREQ(buf, "Second");
  EXPECT_EQ(LoadString(0x7FFF, 1, buf, sizeof buf), 0);      // unknown module
}

TEST_F(ResourceTest, MenusLoadByNameAndByIdInTheWindowsLayout) {
  std::vector<uint8_t> menu = Bytes("mainmenu", RT_MENU);
  ASSERT_FALSE(menu.empty());
  // An item is a flags word, low byte first, then an id word and the text with its NUL; a popup
  // has no id. The flag 0x80 closes a level: on Exit it ends the File popup, on Help the whole
  // menu.
  std::vector<uint8_t> expected = {0, 0, 0, 0,                                    // header
                                   0x10, 0, '&', 'F', 'i', 'l', 'e', 0,           // POPUP
                                   0, 0, 101, 0, '&', 'O', 'p', 'e', 'n', '.', '.', '.', 0,
                                   0, 0, 0, 0, 0,                                 // SEPARATOR
                                   0x81, 0, 102, 0, 'E', '&', 'x', 'i', 't', 0,   // GRAYED | MF_END
                                   0x80, 0x40, 103, 0, '&', 'H', 'e', 'l', 'p', 0};  // HELP | MF_END
  EXPECT_EQ(menu, expected);
  // The string "#200" and the integer id 200 name the same resource.
  EXPECT_EQ(Bytes("#200", RT_MENU), Bytes(MAKEINTRESOURCE(200), RT_MENU));
  EXPECT_FALSE(Bytes(MAKEINTRESOURCE(200), RT_MENU).empty());
  EXPECT_TRUE(Bytes("MainMenu", RT_DIALOG).empty());  // the type counts too
  // Static, so that the lambda can reach it without a capture.
  static std::vector<uint8_t> seen;
  PltSetLoadMenuHook([](const void* t, DWORD size) -> HMENU {
    seen.assign(static_cast<const uint8_t*>(t), static_cast<const uint8_t*>(t) + size);
    return 0x55;
  });
  // LoadMenu hands the raw template to the hook and returns what the hook returns; with the hook
  // removed it gives 0.
  EXPECT_EQ(LoadMenu(module_, "MainMenu"), 0x55);
  EXPECT_EQ(seen, expected);
  PltSetLoadMenuHook(nullptr);
  EXPECT_EQ(LoadMenu(module_, "MainMenu"), 0);
}

TEST_F(ResourceTest, DialogTemplateHasTheSixteenBitLayout) {
  std::vector<uint8_t> d = Bytes("About", RT_DIALOG);
  ASSERT_GT(d.size(), 20u);
  // The top byte is widened before its shift, as 0x80 shifted by 24 would not fit a signed int.
  DWORD style = d[0] | (d[1] << 8) | (d[2] << 16) | (static_cast<DWORD>(d[3]) << 24);
  EXPECT_EQ(style, 0x80C80000u | 0x80u | 0x40u);  // popup, caption, sysmenu, modal frame, set font
  EXPECT_EQ(d[4], 3);                             // controls
  EXPECT_EQ(d[5] | (d[6] << 8), 10);              // x
  EXPECT_EQ(d[11] | (d[12] << 8), 60);            // cy
  // The fixed header takes 13 bytes: style 4, control count 1, and four words for position and
  // size. From here on the offsets depend on the strings, each step being the length plus the NUL:
  // 6 for "About", 14 for the font name.
  size_t p = 13;
  EXPECT_EQ(d[p++], 0);  // no menu
  EXPECT_EQ(d[p++], 0);  // default class
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&d[p])), "About");
  p += 6;
  EXPECT_EQ(d[p] | (d[p + 1] << 8), 8);
  p += 2;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&d[p])), "MS Sans Serif");
  p += 14;
  // First control: x y cx cy id, style, class byte 0x80 (BUTTON), text, no extra bytes.
  EXPECT_EQ(d[p] | (d[p + 1] << 8), 70);
  EXPECT_EQ(d[p + 8] | (d[p + 9] << 8), 1);
  DWORD cstyle = d[p + 10] | (d[p + 11] << 8) | (d[p + 12] << 16) | (static_cast<DWORD>(d[p + 13]) << 24);
  // Child, tab stop and default push button.
  EXPECT_EQ(cstyle, 0x40000000u | 0x00010000u | 1u);
  EXPECT_EQ(d[p + 14], 0x80);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&d[p + 15])), "OK");
  // The text starts at 15 and "OK" with its NUL takes three bytes, so the count of extra bytes is
  // at 18.
  EXPECT_EQ(d[p + 18], 0);
  // The last control names its class.
  std::string tail(d.end() - 10, d.end());
  // The ten bytes leave room for at most two more after the class name and its NUL.
  EXPECT_NE(tail.find("MyClass"), std::string::npos);
}

TEST_F(ResourceTest, AcceleratorsIconsAndTypesOfTheModulesOwn) {
  HACCEL acc = LoadAccelerators(module_, "KEYS");
  ASSERT_TRUE(acc);
  const uint8_t* a = static_cast<const uint8_t*>(GlobalLock(acc));
  // Two entries of five bytes: a flags byte, a key word and an id word. The first maps character 3
  // to 201; the second, marked last by 0x80, maps Shift with virtual key 0x70 (F1) to 202.
  std::vector<uint8_t> entries(a, a + 10);
  GlobalUnlock(acc);
  GlobalFree(acc);
  std::vector<uint8_t> expected = {0x00, 3, 0, 201, 0, 0x80 | 0x01 | 0x04, 0x70, 0, 202, 0};
  EXPECT_EQ(entries, expected);
  EXPECT_EQ(Bytes(MAKEINTRESOURCE(7), "formdata"), (std::vector<uint8_t>{1, 2, 3, 0, 0xFF}));
  HICON icon = LoadIcon(module_, "APP");
  ASSERT_TRUE(icon);
  RegisterRecordingClass("IconWin");
  HWND w = create("w", "IconWin", WS_POPUP | WS_VISIBLE, 0, 0, 64, 64);
  PltPumpUntilIdle();
  HDC dc = GetDC(w);
  EXPECT_TRUE(DrawIcon(dc, 0, 0, icon));
  ReleaseDC(w, dc);
  // The window is a popup without a border at 0,0, so its client coordinates are also screen
  // coordinates.
  EXPECT_EQ(PltScreenPixel(3, 3), RGB(255, 0, 0));
  EXPECT_EQ(PltScreenPixel(20, 3), RGB(0, 0, 255));
  EXPECT_TRUE(DestroyIcon(icon));
  // The handle is dead after the first call, so a second one fails.
  EXPECT_FALSE(DestroyIcon(icon));
  // With module 0 the name means one of the system's own icons or cursors.
  EXPECT_TRUE(LoadIcon(0, IDI_APPLICATION));
  EXPECT_TRUE(LoadCursor(0, IDC_IBEAM));
  EXPECT_FALSE(LoadIcon(module_, "NOSUCH"));
}

}  // namespace
