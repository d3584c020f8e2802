// Custom control objects: the libraries of PLVIEW.INI and PLTEDIT.INI loaded as the player and the
// designer load them, the objects' windows with the stand-in for unknown classes, the remove
// question and the class's style dialog on an object.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "custom_control.h"
#include "forms/objects/custom_controls.h"
#include "kernel/locked_block.h"
#include "kinds_test_support.h"
#include "model/custom_classes.h"
#include "model/object_commands.h"

namespace plt::testing {
namespace {

namespace fs = std::filesystem;

// Each test gets a Windows directory of its own with the settings files it writes.
class CustomControls : public KindsTest {
 protected:
  void SetUp() override {
    const char* tmp = std::getenv("TMPDIR");
    windir_ = fs::path(tmp ? tmp : "/tmp") / ("plt_custom_windir_" + std::to_string(getpid()));
    fs::create_directories(windir_);
    const char* previous = std::getenv("PELTRA_WINDIR");
    previous_ = previous != nullptr ? previous : "";
    setenv("PELTRA_WINDIR", windir_.c_str(), 1);
    KindsTest::SetUp();
  }
  void TearDown() override {
    KindsTest::TearDown();
    RELEASECUSTOMCONTROLS();
    task().run.editMode = 0;
    setenv("PELTRA_WINDIR", previous_.c_str(), 1);
    fs::remove_all(windir_);
  }
  void settings(const char* file, const std::string& lines) {
    std::ofstream(windir_ / file) << "[CustomControl]\n" << lines;
  }
  std::string value(const char* file, const char* key) {
    char text[128] = {};
    GetPrivateProfileString(kCustomSection, key, "", text, sizeof text, file);
    return text;
  }
  // A custom control object of the class with the window style and a text.
  int addCustom(const char* className, DWORD style, const char* text, RECT r = RECT{10, 10, 110, 30}) {
    const int index = add(kKindCustomControl, "Custom", r);
    editProps(index, [&](uint8_t* p) {
      std::memset(p + custom_control::kClassName, 0, custom_control::kClassNameWidth);
      std::memcpy(p + custom_control::kClassName, className, std::strlen(className));
      putU32(p, control::kWindowStyle, style);
    });
    setText(index, text);
    return index;
  }
  // The number of message boxes with the caption shown since `queued` answers were given.
  int shown(const char* caption, int queued) {
    int left = 0, id = 0;
    while (PltTestTakeAnswer(caption, &id)) ++left;
    return queued - left;
  }
  std::string className(HWND window) {
    char name[32] = {};
    GetClassName(window, name, sizeof name);
    return name;
  }

  fs::path windir_;
  std::string previous_;
};

TEST_F(CustomControls, PlayerLoadsTheLibrariesAndMakesTheirControls) {
  settings("PLVIEW.INI", "_!RW_PLCUSTOM=PLCUSTOM.DLL\n");
  ASSERT_EQ(LOADCUSTOMCONTROLS(), 1);
  EXPECT_EQ(GETCUSTOMCLASSCOUNT(), 0);  // the player knows classes by their registration
  const int box = addCustom("PltCheckBox", 0x50010003, "Remember me");
  const int meter = addCustom("pltmeter", 0x40000002, "", RECT{10, 40, 130, 70});
  createWindows();
  HWND window = windowOf(box);
  ASSERT_NE(window, 0);
  EXPECT_EQ(className(window), "PltCheckBox");
  EXPECT_EQ(windowText(window), "Remember me");
  EXPECT_EQ(dataOf(box), 0);  // the text lives in the control now
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(GetWindowLong(window, GWL_WNDPROC), WndProcToLong(CUSTOMNEWPROC));
  EXPECT_EQ(GETCUSTOMCLASSCOUNT(), 2);
  EXPECT_EQ(FINDCUSTOMCLASS("PLTCHECKBOX"), 0);
  EXPECT_EQ(className(windowOf(meter)), "PltMeter");
  // The control works through the subclass: a click toggles it and notifies the form.
  PltTestClick(60, 20);
  PltPumpUntilIdle();
  EXPECT_EQ(SendMessage(window, BM_GETCHECK, 0, 0), 1);
  ASSERT_FALSE(formLog().commands.empty());
  EXPECT_EQ(formLog().commands.back().second, BN_CLICKED);
  EXPECT_EQ(shown("Warning", 0), 0);
}

// The form stacks each window above those of the objects before it, yet its groups run in table
// order: an automatic radio button clicked unchecks the automatic radios of its own group alone.
TEST_F(CustomControls, AutomaticRadiosAreExclusiveWithinTheirGroupsInTableOrder) {
  settings("PLVIEW.INI", "_!RW_PLCUSTOM=PLCUSTOM.DLL\n");
  ASSERT_EQ(LOADCUSTOMCONTROLS(), 1);
  const DWORD autoRadio = WS_CHILD | WS_VISIBLE | 0x9;
  const int radios[] = {addCustom("PltRadio", autoRadio | WS_GROUP, "Small", RECT{10, 10, 110, 30}),
                        addCustom("PltRadio", autoRadio, "Large", RECT{10, 40, 110, 60}),
                        addCustom("PltRadio", autoRadio | WS_GROUP, "Red", RECT{150, 10, 250, 30}),
                        addCustom("PltRadio", autoRadio, "Blue", RECT{150, 40, 250, 60})};
  createWindows();
  auto checks = [&] {
    std::string marks;
    for (int index : radios) marks += SendMessage(windowOf(index), BM_GETCHECK, 0, 0) != 0 ? '1' : '0';
    return marks;
  };
  const POINT clicks[] = {{20, 20}, {160, 50}, {20, 50}, {20, 20}, {160, 20}};
  const char* expected[] = {"1000", "1001", "0101", "1001", "1010"};
  for (size_t i = 0; i < std::size(clicks); ++i) {
    PltTestClick(clicks[i].x, clicks[i].y);
    PltPumpUntilIdle();
    EXPECT_EQ(checks(), expected[i]) << "after click " << i;
  }
}

TEST_F(CustomControls, UnknownClassesWarnOncePerObjectAndShowBorderedStatics) {
  PltTestAnswerMessageBox("Warning", IDOK);
  PltTestAnswerMessageBox("Warning", IDOK);
  PltTestAnswerMessageBox("Warning", IDOK);
  const int first = addCustom("NoSuchClass", 0x50000000, "First");
  const int second = addCustom("AlsoMissing", 0x50000000, "Second", RECT{10, 40, 110, 60});
  createWindows();
  EXPECT_EQ(shown("Warning", 3), 2);
  for (int index : {first, second}) {
    HWND window = windowOf(index);
    ASSERT_NE(window, 0);
    EXPECT_EQ(lstrcmpi(className(window).c_str(), "static"), 0);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)) & 0xFFFF0000u, 0x40800000u | WS_VISIBLE);
    EXPECT_EQ(GetWindowLong(window, GWL_WNDPROC), WndProcToLong(CUSTOMNEWPROC));
  }
  EXPECT_EQ(windowText(windowOf(second)), "Second");
  SendMessage(windowOf(first), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Still usable"));
  EXPECT_EQ(windowText(windowOf(first)), "Still usable");
}

TEST_F(CustomControls, MissingLibraryAsksAndYesRemovesItsKeyFromBothFiles) {
  settings("PLVIEW.INI", "_!RW_GONE=GONE.DLL\n_!RW_KEPT=KEPT.DLL\n");
  settings("PLTEDIT.INI", "_!RW_GONE=C:\\OLD\\GONE.DLL\n_!RW_KEPT=C:\\OLD\\KEPT.DLL\n");
  PltTestAnswerMessageBox("Error", IDYES);
  PltTestAnswerMessageBox("Error", IDNO);
  EXPECT_EQ(LOADCUSTOMCONTROLS(), 1);
  EXPECT_EQ(value(kPlayerSettings, "_!RW_GONE"), "");
  EXPECT_EQ(value(kDesignerSettings, "_!RW_GONE"), "");
  EXPECT_EQ(value(kPlayerSettings, "_!RW_KEPT"), "KEPT.DLL");
  EXPECT_EQ(value(kDesignerSettings, "_!RW_KEPT"), "C:\\OLD\\KEPT.DLL");
}

// A class the player finds by its registration gets an empty entry of its own: the designer's
// class list, which reads one entry per class, shows it by its name.
TEST_F(CustomControls, AClassFoundByItsRegistrationHasAnEntryOfItsOwn) {
  settings("PLVIEW.INI", "_!RW_PLCUSTOM=PLCUSTOM.DLL\n");
  ASSERT_EQ(LOADCUSTOMCONTROLS(), 1);
  ASSERT_EQ(FINDCUSTOMCLASS("PltCheckBox"), 0);
  EXPECT_NE(customClassInfo(0), nullptr);
  task().run.editMode = 1;
  HWND dialog = CreateWindow("STATIC", "", WS_OVERLAPPED, 0, 0, 200, 200, 0, 0, 0, nullptr);
  HWND list = CreateWindow("LISTBOX", "", WS_CHILD, 0, 0, 100, 100, dialog, static_cast<HMENU>(101), 0, nullptr);
  CUSTOMDLGPROC(dialog, WM_INITDIALOG, 0, 0);
  ASSERT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 1);
  char text[40] = {};
  SendMessage(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "PltCheckBox");
  DestroyWindow(dialog);
}

TEST_F(CustomControls, DesignerTakesTheClassesOfBothLibraryForms) {
  task().run.editMode = 1;
  task().run.runMode = 0;
  settings("PLVIEW.INI", "_!rw_plcustom=PLCUSTOM.DLL\nStatic=SINGLECLASSFIXTURE.DLL\n");
  settings("PLTEDIT.INI", "_!rw_plcustom=PLCUSTOM.DLL\nStatic=SINGLECLASSFIXTURE.DLL\n");
  ASSERT_EQ(LOADCUSTOMCONTROLS(), 1);
  ASSERT_EQ(GETCUSTOMCLASSCOUNT(), 8);
  EXPECT_EQ(FINDCURRENTCUSTOMCLASS(), 0);  // the first class loaded
  EXPECT_EQ(FINDCUSTOMCLASS("pltradio"), 1);
  EXPECT_EQ(FINDCUSTOMCLASS("PltShade"), -1);  // registered, but the designer never appends
  CustomClassInfo info;
  ASSERT_TRUE(customClassAt(2, &info));
  EXPECT_STREQ(info.name, "PltMeter");
  EXPECT_EQ(info.defaultStyle, 0x00000002u);  // its first type's style
  ASSERT_TRUE(customClassAt(7, &info));
  EXPECT_STREQ(info.name, "Static");
  EXPECT_EQ(info.defaultStyle, 0x50000000u);
  EXPECT_NE(customClassStyle(7), nullptr);
  // Its 14 types of 32 bytes are cut to the 12 that a 560-byte entry holds, in 36-byte slots.
  const BYTE* single = customClassInfo(7);
  ASSERT_NE(single, nullptr);
  EXPECT_EQ(ctl::getWord(single, ctl::kInfoTypeCount), 12);
  EXPECT_EQ(ctl::getWord(single, ctl::kInfoTypes + 11 * ctl::kTypeSize + ctl::kTypeWidth), 21);
  EXPECT_EQ(ctl::getWord(single, ctl::kInfoTypes + 11 * ctl::kTypeSize + ctl::kTypeBitmap), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(customClassInfo(0) + ctl::kInfoTitle), "Plt Check");
  SELECTCUSTOMCLASS(4);
  EXPECT_EQ(FINDCURRENTCUSTOMCLASS(), 4);
  SELECTCUSTOMCLASS(-1);
  EXPECT_EQ(FINDCURRENTCUSTOMCLASS(), -1);
}

TEST_F(CustomControls, StyleDialogOfAnObjectGoesThroughTheHostCallbacks) {
  task().run.editMode = 1;
  task().run.runMode = 0;
  settings("PLVIEW.INI", "Static=SINGLECLASSFIXTURE.DLL\n");
  settings("PLTEDIT.INI", "Static=SINGLECLASSFIXTURE.DLL\n");
  ASSERT_EQ(LOADCUSTOMCONTROLS(), 1);
  const int index = addCustom("Static", 0x50000000, "Before");
  {
    FormView form(record());
    form.object(index).setId(7);
  }
  SetWindowWord(window_, kFormWindowWordCurrent, static_cast<WORD>(index));
  createWindows();
  ASSERT_NE(windowOf(index), 0);
  EXPECT_EQ(CUSTOMPROPERTIESDLG(window_), 1);
  EXPECT_EQ(windowOf(index), 0);  // destroyed, to be made again with the new settings
  FormView form(record());
  ObjectSlot object = form.object(index);
  EXPECT_EQ(textOfBlock(object.data()), "Styled");
  EXPECT_EQ(object.id(), 7);  // the id is not taken back
  platform::LockedBlock<const uint8_t> locked(object.props());
  const uint8_t* p = locked.get();
  EXPECT_EQ(getU32(p, control::kWindowStyle), 0x50001234u);
  EXPECT_EQ(p[custom_control::kControlData + 1], 0x5A);
}

TEST(HostCallbacks, ConvertIdsAndTexts) {
  EXPECT_EQ(PLT_FNSTRTOID("12"), 0x000C0001u);
  EXPECT_EQ(PLT_FNSTRTOID(""), 0x00000001u);
  char text[8] = {};
  EXPECT_EQ(PLT_FNIDTOSTR(305, text, sizeof text), 3);
  EXPECT_STREQ(text, "305");
  EXPECT_EQ(PLT_FNIDTOSTR(12345, text, 3), 2);
  EXPECT_STREQ(text, "12");
}

}  // namespace
}  // namespace plt::testing
