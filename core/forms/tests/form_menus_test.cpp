// Menu bars of running forms built from the form's menu text: a table of texts and the menus they
// give (popups, separators, cascades, "caption,name", DefaultMenu, cut lines), the places the named
// menu item objects record, and an item chosen by Alt+letter running its object's event.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/window/form_menus.h"
#include "model/object_data.h"
#include "running_test_support.h"

namespace plt::testing {
namespace {

// One row of the table: the text goes into the form record, the opened form's bar is compared
// whole with menu, and each pair in places with what the named object recorded. The strings are
// held as bare pointers, so whatever they point to must outlive the registered cases.
struct MenuCase {
  const char* name;
  const char* text;
  const char* menu;  // the menu as menuText() writes it; "" for none
  std::vector<std::pair<const char*, const char*>> places;  // object, "menu position" as placeText()
};
// Found by gtest through the namespace of MenuCase, so a failing case prints its name instead of
// the bytes of the struct.
void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.name; }

// Every form of these tests holds all of these objects. A menu line that names none of them is
// expected to get the id of DefaultMenu.
const char* const kItemObjects[] = {"mnuOpen", "mnuExit", "mnuColours", "mnuFonts", "DefaultMenu", "mnuTools"};

class FormMenuTest : public RunningFormTest, public ::testing::WithParamInterface<MenuCase> {
 protected:
  // The text is put into the record while the form is being written, so the menu is already there
  // when the form opens. The objects start with an empty rectangle, which placeText() reads as
  // "none" until a menu place is recorded. The other helpers work on form_, so this must run
  // first.
  HWND openWithMenu(const char* text) {
    std::vector<ObjectSpec> objects;
    for (const char* name : kItemObjects) objects.push_back({kKindMenuItem, name, RECT{}, kEventClick, "CSCRIPT"});
    writeForm("MENUS", "Menus", objects, [&](HGLOBAL record) {
      FormView form(record);
      form.setMenuHandle(NEWTEXTHANDLE(text));
    });
    form_ = open("MENUS");
    return form_;
  }
  // An id that belongs to no listed object comes out as its number, which makes a wrong id visible
  // in the failure text.
  std::string nameOfId(UINT id) const {
    for (const char* name : kItemObjects) {
      if (idOf(form_, name) == id) return name;
    }
    return std::to_string(id);
  }
  // "caption=object" for commands, "caption{...}" for popups, "-" for separators, "|" between.
  std::string menuText(HMENU menu) const {
    std::string out;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
      if (i > 0) out += "|";
      // Room for 79 characters and the terminating null, the longest caption the table expects.
      char caption[80] = {};
      GetMenuString(menu, static_cast<UINT>(i), caption, sizeof caption, MF_BYPOSITION);
      HMENU popup = GetSubMenu(menu, i);
      if (popup != 0) {
        out += std::string(caption) + "{" + menuText(popup) + "}";
      } else if (caption[0] == '\0') {
        // Judged by the empty caption alone. The case "cascade markers alone" relies on it: its
        // second and third lines have nothing after the marker and read "-|-".
        out += "-";
      } else {
        out += std::string(caption) + "=" + nameOfId(GetMenuItemID(menu, i));
      }
    }
    return out;
  }
  // Property 7 of the object: "bar", "popup N" or "cascade N.M" and the position.
  std::string placeText(const char* object) const {
    RECT r;
    {
      FormView view(formOfWindow(form_));
      r = view.object(indexOf(form_, object)).rect();
    }
    // The left edge carries the menu handle and the top edge the position. The cast to WORD keeps
    // the sign of the coordinate from spreading into the handle.
    HMENU menu = static_cast<HMENU>(static_cast<WORD>(r.left));
    HMENU bar = GetMenu(form_);
    if (menu == 0) return "none";
    if (menu == bar) return "bar " + std::to_string(r.top);
    // Looks two levels down, popups of the bar and then their cascades. "cascade 0.0 1" is the
    // second item of the menu under item 0 of the bar's popup 0.
    for (int i = 0; i < GetMenuItemCount(bar); ++i) {
      HMENU popup = GetSubMenu(bar, i);
      if (popup == 0) continue;
      if (popup == menu) return "popup " + std::to_string(i) + " " + std::to_string(r.top);
      for (int j = 0; j < GetMenuItemCount(popup); ++j) {
        if (GetSubMenu(popup, j) == menu) {
          return "cascade " + std::to_string(i) + "." + std::to_string(j) + " " + std::to_string(r.top);
        }
      }
    }
    // A handle found nowhere under the bar matches no expected place, so the comparison fails.
    return "elsewhere";
  }
  HWND form_ = 0;
};

TEST_P(FormMenuTest, TextGivesItsMenuAndPlaces) {
  const MenuCase& c = GetParam();
  ASSERT_NE(openWithMenu(c.text), 0);
  HMENU bar = GetMenu(form_);
  EXPECT_EQ(bar != 0 ? menuText(bar) : std::string(), c.menu);
  for (const auto& [object, place] : c.places) EXPECT_EQ(placeText(object), place) << object;
}

// The comma stands at index 100, past the cut at 79, so the object name is lost with the tail: the
// caption becomes 79 letters, the item falls to DefaultMenu and mnuOpen gets no place. Both
// strings are namespace constants because the case keeps only their c_str().
const std::string kLongLine = std::string(100, 'A') + ",mnuOpen";
const std::string kLongMenu = std::string(79, 'A') + "=DefaultMenu";

// The texts mix CR LF, lone LF and lone CR as line ends. Cascade lines take no place in their
// popup: in "cascade of two items" Options is 0, Colours and Fonts are 0 and 1 below it, and Exit
// is 1. Tests are numbered because gtest allows no spaces in their names.
INSTANTIATE_TEST_SUITE_P(
    Texts, FormMenuTest,
    ::testing::Values(
        MenuCase{"popup with a separator", "&File\r\n  &Open...,mnuOpen\r\n  _\r\n  E&xit, mnuExit\r\n",
                 "&File{&Open...=mnuOpen|-|E&xit=mnuExit}", {{"mnuOpen", "popup 0 0"}, {"mnuExit", "popup 0 2"}}},
        MenuCase{"bar command without popup, LF lines", "&Help,mnuOpen\nTools\n\tOptions\n",
                 "&Help=mnuOpen|Tools{Options=DefaultMenu}", {{"mnuOpen", "bar 0"}}},
        MenuCase{"cascade of two items", "Tools,mnuTools\r  Options\r  >>Colours, mnuColours\r  >> Fonts,mnuFonts\r  Exit,mnuExit",
                 "Tools{Options{Colours=mnuColours|Fonts=mnuFonts}|Exit=mnuExit}",
                 {{"mnuTools", "bar 0"}, {"mnuColours", "cascade 0.0 0"}, {"mnuFonts", "cascade 0.0 1"},
                  {"mnuExit", "popup 0 1"}}},
        MenuCase{"a cascade does not move the places of a later popup",
                 "A\r\n B\r\n >>C,mnuColours\r\nD\r\n E,mnuExit\r\n", "A{B{C=mnuColours}}|D{E=mnuExit}",
                 {{"mnuColours", "cascade 0.0 0"}, {"mnuExit", "popup 1 0"}}},
        MenuCase{"a cascade item with no item above it stays", "X\r\n  >>Alone,mnuOpen\r\n  Next,mnuExit\r\n",
                 "X{>>Alone=mnuOpen|Next=mnuExit}", {{"mnuOpen", "popup 0 0"}, {"mnuExit", "popup 0 1"}}},
        MenuCase{"later cascade items hang on a first one that stays", "A\r\n\t>>P\r\n\t>>Q,mnuColours\r\n\tR,mnuExit\r\n",
                 "A{>>P{Q=mnuColours}|R=mnuExit}", {{"mnuColours", "cascade 0.0 0"}, {"mnuExit", "popup 0 1"}}},
        MenuCase{"cascade markers alone", "A\r\n\t>>\r\n\t>>\r\n\t>>,mnuFonts", "A{>>{-|-}}",
                 {{"mnuFonts", "cascade 0.0 1"}}},
        MenuCase{"comma first, empty and unknown names, blank lines",
                 ",Comma\r\n\r\n  Blank name,\r\n   \r\n  Odd,nobody  \r\n", ",Comma{Blank name=DefaultMenu|Odd=DefaultMenu}",
                 {}},
        MenuCase{"indented first line gives no menu", "  File\r\nEdit\r\n", "", {}},
        MenuCase{"empty text gives no menu", "", "", {}},
        MenuCase{"a line is cut at 79 characters", kLongLine.c_str(), kLongMenu.c_str(), {{"mnuOpen", "none"}}}),
    [](const ::testing::TestParamInfo<MenuCase>& info) { return "case" + std::to_string(info.index); });

// Borrows the helpers for a plain test, which has no parameter, so GetParam() must not be called
// here.
class FormMenuChoiceTest : public FormMenuTest {};

TEST_F(FormMenuChoiceTest, ItemsChosenByAltLetterAndByMouseRunTheirEvents) {
  ASSERT_NE(openWithMenu("&File\r\n  &Open...,mnuOpen\r\n  _\r\n  E&xit,mnuExit\r\n&Help,mnuTools\r\n"), 0);
  recordedEvents().clear();
  PltTestKey(VK_MENU, TRUE);
  PltTestKey('F', TRUE);
  PltTestKey('F', FALSE);
  PltTestKey(VK_MENU, FALSE);
  // Alt is already released: the open File popup takes the bare letter and finds E&xit by its
  // mnemonic.
  PltTestKey('X', TRUE);
  PltTestKey('X', FALSE);
  PltPumpUntilIdle();
  EXPECT_EQ(recordedEvents(), (std::vector<RecordedEvent>{{static_cast<int16_t>(idOf(form_, "mnuExit")), kEventClick}}));
  // By mouse: the bar's Help command, then File's first item.
  recordedEvents().clear();
  RECT frame, client;
  GetWindowRect(form_, &frame);
  GetClientRect(form_, &client);
  POINT origin{0, 0};
  ClientToScreen(form_, &origin);
  // The menu bar lies directly above the client area, so half a bar height above the client origin
  // hits its middle.
  int barY = origin.y - GetSystemMetrics(SM_CYMENU) / 2;
  // The offsets depend on the caption widths: 10 must fall on File and 60 on Help. Help has no
  // popup and runs at once, while File needs a second click, 8 pixels below the bar, on its first
  // item.
  PltTestClick(origin.x + 60, barY);
  PltPumpUntilIdle();
  PltTestClick(origin.x + 10, barY);
  PltTestClick(origin.x + 20, origin.y + 8);
  PltPumpUntilIdle();
  EXPECT_EQ(recordedEvents(), (std::vector<RecordedEvent>{{static_cast<int16_t>(idOf(form_, "mnuTools")), kEventClick},
                                                          {static_cast<int16_t>(idOf(form_, "mnuOpen")), kEventClick}}));
}

}  // namespace
}  // namespace plt::testing
