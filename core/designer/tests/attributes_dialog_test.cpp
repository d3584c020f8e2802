// The attributes dialog and the action choice dialog driven as a user would, through the
// designer's Attributes command, and read back from the object's record and action block; the
// key name table both ways.
#include <algorithm>
#include <cstring>

#include "designer/attributes_dialog.h"
#include "designer/key_names.h"
#include "designer/menu_objects.h"
#include "designer_test_support.h"
#include "kernel/locked_block.h"
#include "model/add_objects.h"

namespace plt::testing {
namespace {

// Runs the dialogs by script. A test queues steps, sends the command that opens the dialog, and
// the steps fill the controls and press a button; afterwards the test reads the object's record
// and action block. Steps must be queued before the command, because the results are read as soon
// as it returns. The key name tests at the start call the two conversion functions directly and
// need no form.
constexpr WORD kAttributes = 1003;
constexpr int kKeyword = 254, kChoose = 250, kFirst = 232, kShortcut = 238, kCtrl = 301;
constexpr int kEvent1 = 257, kEvent2 = 258, kEvent64 = 262, kCellEdit = 265;

// A key name as typed and the code expected for it; 0 is expected for names that are not known.
struct KeyCase {
  const char* text;
  WORD code;
};
// GoogleTest finds this by argument type and prints the name and code of a failing case instead of
// its raw bytes.
void PrintTo(const KeyCase& c, std::ostream* out) { *out << '"' << c.text << "\" -> " << c.code; }

class KeyNameTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyNameTest, NamesGiveTheirCodes) { EXPECT_EQ(KEYNAMETOCODE(GetParam().text), GetParam().code); }

// Covers both cases of letters, a digit, names with a space, and unknown names: k gives 75, the
// code of K, while F13, kk and the empty text give 0.
INSTANTIATE_TEST_SUITE_P(Keys, KeyNameTest,
                         ::testing::Values(KeyCase{"k", 75}, KeyCase{"7", '7'}, KeyCase{"page up", 33},
                                           KeyCase{"NUMPAD 2", 98}, KeyCase{"F12", 123}, KeyCase{"F13", 0},
                                           KeyCase{"kk", 0}, KeyCase{"", 0}, KeyCase{"Subtract", 109}));

TEST(KeyCodeNames, CodesGiveTheirNamesOrTheCharacter) {
  // The starting text shows whether a call wrote to the buffer.
  char out[16] = "unchanged";
  // Three kinds of answer are checked: -1 when the character is its own name, the key's place in
  // the list when it has a name, and 0 with the buffer untouched when the code is unknown.
  EXPECT_EQ(KEYCODETONAME('Q', out), -1);
  EXPECT_STREQ(out, "Q");
  EXPECT_EQ(KEYCODETONAME(98, out), 33);
  EXPECT_STREQ(out, "NumPad 2");
  std::strcpy(out, "unchanged");
  EXPECT_EQ(KEYCODETONAME(200, out), 0);
  EXPECT_STREQ(out, "unchanged");
  // Every name of the table reads back as its own code.
  for (const auto& key : designer::kShortcutKeys) EXPECT_EQ(KEYNAMETOCODE(key.name), key.code) << key.name;
}

// A copy of what the tests need from an action block, so no lock is held while they compare. An
// object without a block leaves exists false and size 0.
struct ActionText {
  bool exists = false, zero = false;
  size_t size = 0;
  std::string keyword, first;
};

class AttributesTest : public DesignerTest {
 protected:
  DialogSteps& steps() { return DialogSteps::get(); }
  // The attributes dialog of the current object, the steps given first.
  void attributes() {
    steps().own(surface_);
    command(kAttributes);
    // Catches a dialog that did not open, whose checks would otherwise be skipped unnoticed.
    EXPECT_TRUE(steps().done());
  }
  ActionText actionOf(int index) {
    ActionText t;
    FormView view(form());
    HGLOBAL block = view.object(index).actionBlock();
    t.exists = block != 0;
    if (platform::LockedBlock<> p{block}) {
      t.size = GlobalSize(block);
      t.keyword = reinterpret_cast<const char*>(p.get() + action::kKeyword);
      t.first = reinterpret_cast<const char*>(p.get() + action::kFirst);
      // True when the whole of the action record is zero bytes, not just the two texts.
      t.zero = std::all_of(p.get(), p.get() + action::kSize, [](uint8_t b) { return b == 0; });
    }
    return t;
  }
  // Takes the getter as a member pointer, so one helper reads flags, event mask and both shortcut
  // words, with the view closed again on return.
  WORD field(int index, WORD (ObjectSlot::*read)() const) {
    FormView view(form());
    return (view.object(index).*read)();
  }
};

TEST_F(AttributesTest, ActionShortcutAndEventsAreStoredOnOk) {
  int16_t box = draw(kKindRectangle, 30, 30, 90, 90);
  ASSERT_GE(box, 0);
  steps().add([](HWND dialog) {
    SetDlgItemText(dialog, kKeyword, "SCRIPT");
    SetDlgItemText(dialog, kFirst, "Clicked");
    SetDlgItemText(dialog, kShortcut, "k");
    press(dialog, kCtrl);
    // Set after the press, so the box ends up checked whatever the press did to it.
    CheckDlgButton(dialog, kCtrl, 1);
    CheckDlgButton(dialog, kEvent1, 1);
    press(dialog, IDOK);
  });
  attributes();
  ActionText a = actionOf(box);
  EXPECT_EQ(a.keyword, "SCRIPT");
  EXPECT_EQ(a.first, "Clicked");
  EXPECT_EQ(field(box, &ObjectSlot::hotKeyKey), 75);
  EXPECT_EQ(field(box, &ObjectSlot::hotKeyModifier), 1);
  // Masked, since the other event bits are not this test's concern.
  EXPECT_EQ(field(box, &ObjectSlot::eventMask) & 1, 1);
  EXPECT_TRUE(formModified());

  // Reopened, the dialog shows what was stored; clearing name and modifiers removes the shortcut.
  steps().add([](HWND dialog) {
    EXPECT_EQ(itemText(dialog, kKeyword), "SCRIPT");
    // Typed as a small k, stored as 75 and shown again as the capital.
    EXPECT_EQ(itemText(dialog, kShortcut), "K");
    EXPECT_TRUE(IsDlgButtonChecked(dialog, kCtrl));
    SetDlgItemText(dialog, kShortcut, "");
    // Ctrl has to go together with the key, because a modifier without a key is refused on OK.
    CheckDlgButton(dialog, kCtrl, 0);
    press(dialog, IDOK);
  });
  attributes();
  EXPECT_EQ(field(box, &ObjectSlot::hotKeyKey), 0);
  EXPECT_EQ(field(box, &ObjectSlot::hotKeyModifier), 0);
}

TEST_F(AttributesTest, AnUnknownShortcutOrModifiersWithoutAKeyKeepTheDialogOpen) {
  int16_t box = draw(kKindRectangle, 30, 30, 90, 90);
  // Counts the messages that really came: a used answer adds 1, one still waiting adds 0, so two
  // refusals must give 2.
  int errors = 0;
  steps().add([&](HWND dialog) {
    SetDlgItemText(dialog, kShortcut, "F13");
    PltTestAnswerMessageBox("Error", IDOK);
    press(dialog, IDOK);
    errors += PltTestTakeAnswer("Error", nullptr) ? 0 : 1;  // the answer was used by the message
    EXPECT_TRUE(IsWindow(dialog));
    // The bad name is removed first, so that the second refusal can come from the lone Ctrl.
    SetDlgItemText(dialog, kShortcut, "");
    CheckDlgButton(dialog, kCtrl, 1);
    PltTestAnswerMessageBox("Error", IDOK);
    press(dialog, IDOK);
    errors += PltTestTakeAnswer("Error", nullptr) ? 0 : 1;
    EXPECT_TRUE(IsWindow(dialog));
    press(dialog, IDCANCEL);
  });
  attributes();
  EXPECT_EQ(errors, 2);
  EXPECT_EQ(field(box, &ObjectSlot::hotKeyModifier), 0);
  EXPECT_FALSE(actionOf(box).exists) << "cancel writes nothing back";
}

TEST_F(AttributesTest, AnObjectWithoutActionGetsAZeroFilledBlockOnOk) {
  int16_t box = draw(kKindEllipse, 30, 30, 90, 90);
  // Makes sure drawing did not already create the block, or the checks below would prove nothing
  // about the dialog.
  ASSERT_FALSE(actionOf(box).exists);
  steps().add([](HWND dialog) { press(dialog, IDOK); });
  attributes();
  ActionText a = actionOf(box);
  // Stops here without a block, as size and content would then be mere defaults.
  ASSERT_TRUE(a.exists);
  EXPECT_EQ(a.size, action::kSize);
  EXPECT_TRUE(a.zero);
}

TEST_F(AttributesTest, ANumPadKeyIsSelectedInTheListOnOpening) {
  int16_t box = draw(kKindRectangle, 30, 30, 90, 90);
  {
    FormView view(form());
    view.object(box).setHotKeyKey(98);
    view.object(box).setHotKeyModifier(VK_CONTROL);  // as older files store Ctrl
  }
  steps().add([](HWND dialog) {
    // The same place that KEYCODETONAME answers for code 98.
    EXPECT_EQ(SendDlgItemMessage(dialog, kShortcut, CB_GETCURSEL, 0, 0), 33);
    EXPECT_EQ(itemText(dialog, kShortcut), "NumPad 2");
    EXPECT_TRUE(IsDlgButtonChecked(dialog, kCtrl));
    press(dialog, IDOK);
  });
  attributes();
  // The older value is read as Ctrl and written back as 1, so pressing OK converts the record.
  EXPECT_EQ(field(box, &ObjectSlot::hotKeyModifier), 1);
  EXPECT_EQ(field(box, &ObjectSlot::hotKeyKey), 98);
}

TEST_F(AttributesTest, ATableCellEditBoxSetsTwoFlagsAndClearsOne) {
  int16_t table = draw(kKindTable, 30, 30, 200, 120);
  ASSERT_GE(table, 0);
  // Both bits are masked out, so the comparisons below hold whatever flags a new table starts
  // with.
  WORD before = field(table, &ObjectSlot::flags) & ~(8 | 16);
  steps().add([](HWND dialog) {
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, kCellEdit)));
    CheckDlgButton(dialog, kCellEdit, 1);
    press(dialog, IDOK);
  });
  attributes();
  EXPECT_EQ(field(table, &ObjectSlot::flags), before | 8 | 16);
  steps().add([](HWND dialog) {
    CheckDlgButton(dialog, kCellEdit, 0);
    press(dialog, IDOK);
  });
  attributes();
  // Unchecking removes 8 and leaves 16: starting from 0 the flags go to 24 and then to 16.
  EXPECT_EQ(field(table, &ObjectSlot::flags), before | 16);
}

TEST_F(AttributesTest, APanelsBoxesEditThePanelEventsOnly) {
  HGLOBAL record = form();
  int16_t panel = ADDOBJECTWITHDEFAULTS(&record, 0, kKindPanel, POINT{-5, -5}, POINT{0, 0});
  // The call takes the handle by address and may change it, so the surface is given the current
  // one before form() is used again.
  SetWindowWord(surface_, kFormWindowWordRecord, record);
  ASSERT_GE(panel, 0);
  {
    FormView view(form());
    // Values the dialog should leave alone; the last two checks look for them again.
    view.object(panel).setFlags(0x44);
    view.object(panel).setEventMask(0x0001);
  }
  designer::setCurrentObject(surface_, panel);
  steps().own(surface_);
  steps().add([](HWND dialog) {
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kShortcut)));
    // Bit 0x0001 is set, yet the box is clear: for a panel it stands for a different bit.
    EXPECT_FALSE(IsDlgButtonChecked(dialog, kEvent1));
    for (int id : {kEvent1, kEvent2, kEvent64}) CheckDlgButton(dialog, id, 1);
    press(dialog, IDOK);
  });
  EXPECT_EQ(ATTRIBUTESDLG(surface_, panel), 1);
  // The three boxes add 0x3800 and the old bit stays, giving 0x3801.
  EXPECT_EQ(field(panel, &ObjectSlot::eventMask), 0x0001 | 0x800 | 0x1000 | 0x2000);
  EXPECT_EQ(field(panel, &ObjectSlot::flags), 0x44);
}

TEST_F(AttributesTest, TheActionListOffersTheCommandsAndShowsTheirHelp) {
  int16_t box = draw(kKindRectangle, 30, 30, 90, 90);
  // Run with the setting off and on, since it decides which command ends the list.
  for (WORD fidGen : {0, 1}) {
    task().settings.fidGen = fidGen;
    std::vector<std::string> lines;
    std::string help;
    steps().add([&](HWND dialog) {
      steps().own(dialog);
      // Opens the action list from inside this step, so the step queued second runs before the
      // keyword is checked on the next line.
      press(dialog, kChoose);
      EXPECT_EQ(itemText(dialog, kKeyword), "SCRIPT");
      press(dialog, IDOK);
    });
    steps().add([&](HWND list) {
      // This is the list control; it hides the object index of the same name.
      HWND box = GetDlgItem(list, 208);
      for (LRESULT i = 0, n = SendMessage(box, LB_GETCOUNT, 0, 0); i < n; ++i) {
        char text[40] = {};
        SendMessage(box, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        lines.emplace_back(text);
      }
      // Starting at -1 searches the list from its first line.
      LRESULT script = SendMessage(box, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("SCRIPT"));
      SendMessage(box, LB_SETCURSEL, static_cast<WPARAM>(script), 0);
      // LB_SETCURSEL sends no notification of its own, so the change is reported by hand to bring
      // up the help text.
      press(list, 208, LBN_SELCHANGE);
      help = itemText(list, 232);
      press(list, IDOK);
    });
    attributes();
    // Must stop the test on failure, because front and back need lines to read.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front(), "CHAIN");
    EXPECT_EQ(lines.back(), fidGen ? "CSCRIPT" : "SHARED");
    EXPECT_EQ(help, "Procedure");
    EXPECT_EQ(actionOf(box).keyword, "SCRIPT");
  }
}

TEST_F(AttributesTest, TheFormsEventsGoToItsObjectMainMadeWhenMissing) {
  draw(kKindRectangle, 30, 30, 90, 90);
  command(50);
  click(300, 300);  // nothing selected: the form itself
  // Confirms that the click cleared the selection; otherwise the dialog would open for the
  // rectangle.
  ASSERT_EQ(designer::currentObject(surface_), -1);
  steps().add([](HWND dialog) {
    char title[20] = {};
    GetWindowText(dialog, title, sizeof title);
    EXPECT_STREQ(title, "Main");
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, 269)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kShortcut)));
    press(dialog, IDOK);
  });
  attributes();
  int main = FINDMENUOBJECT(surface_, "main");
  ASSERT_GE(main, 0);
  EXPECT_EQ(kindAt(main), kKindMenuItem);
  // The rectangle ends at the form's origin, so it covers nothing at positive coordinates.
  EXPECT_EQ(rectAt(main), (RECT{-5, -5, 0, 0}));
  // Taken after the first opening, so an equal count later shows that the second one found the
  // existing record.
  int again = count();
  steps().add([](HWND dialog) { press(dialog, IDCANCEL); });
  attributes();
  EXPECT_EQ(count(), again) << "Main is made once";
}

}  // namespace
}  // namespace plt::testing
