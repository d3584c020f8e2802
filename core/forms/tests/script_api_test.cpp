// The exported script API seen from C callers: an outside library loaded by the layer changes the
// form through it; run-time menus keep their item objects' positions through inserts, deletes and
// copies; properties by number follow their rules at the edges.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "plt_script_api.h"
#include "kinds_test_support.h"
#include "model/far_heap.h"

namespace plt::testing {
namespace {

// Calls the exported functions directly on a form window and checks each result through return
// values, the form's record and window calls. ScriptApiTest fills the record with four objects
// before it creates their windows, so its tests start from one known form. MenuCases adds no
// objects of its own: each table row runs its steps on the window, then positions() reads the
// record while barTexts() reads the live menu, so a change that reaches only one of them shows up.
// The order of calls matters, since later checks build on the texts, names and menus that earlier
// ones left.
class ScriptApiTest : public KindsTest {
 protected:
  void SetUp() override {
    KindsTest::SetUp();
    box_ = add(kKindRectangle, "Box", RECT{10, 20, 110, 70});
    add(kKindPicture, "Picture", RECT{120, 20, 160, 50});
    setText(add(kKindEditBox, "Edit", RECT{10, 80, 200, 140}), "first");
    setText(add(kKindListBox, "List", RECT{210, 50, 290, 120}), "Apple");
    createWindows();
  }
  // Ids and table indexes are different numbers: add() hands out an index, while the API calls
  // here take the id looked up from it.
  WORD idOf(int index) { return static_cast<WORD>(OBJECTIDATINDEX(record(), index)); }
  int box_ = -1;
};

TEST_F(ScriptApiTest, AnOutsideLibraryChangesTheFormThroughTheApi) {
  HINSTANCE library = LoadLibrary("PLTAPITEST.DLL");
  // Win16 LoadLibrary reports errors as values below 32, so a test for zero alone would accept a
  // failed load.
  ASSERT_GE(library, 32u);
  using Fill = int16_t (*)(HWND, WORD);
  // The cast is unchecked: Fill has to match the exported function's parameters and 16-bit result,
  // or the call would misread its arguments.
  auto fill = reinterpret_cast<Fill>(GetProcAddress(library, "FILLFORM"));
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(fill(window_, idOf(box_)), 6) << "the length of the line it added, read back";
  char text[256];
  // Row 2, because the list already holds "Apple" as row 1; the text's 6 characters are the same 6
  // that the library returned.
  EXPECT_EQ(_PLGETTEXT(window_, "List", text, 2, 1), 6);
  EXPECT_STREQ(text, "from C");
  _PLGETTEXT(window_, "Edit", text, 1, 1);
  EXPECT_STREQ(text, "C was herefirst");
  // SetUp placed the box at 10, 20, so both coordinates have moved by 60.
  EXPECT_EQ(rectOf(box_).left, 70);
  EXPECT_EQ(rectOf(box_).top, 80);
  EXPECT_EQ(_PLISHIDDEN(window_, "Picture"), 1);
  EXPECT_EQ(windowText(window_), "Set by C");
  // For this function a null name means the form itself, whereas _PLOBJGETPOS answers 0 for null.
  EXPECT_EQ(PLOBJGETPROP(window_, nullptr, 17), 0x00102030);
  EXPECT_NE(GetMenu(window_), 0);
  // Unloading comes last, as the pointer in fill is no longer valid afterwards.
  FreeLibrary(library);
}

TEST_F(ScriptApiTest, ObjectIdsAreTaggedAndNeverNames) {
  WORD id = idOf(box_);
  // A position is packed with x in the low word and y in the high word: 20 * 65536 + 10 = 1310730.
  EXPECT_EQ(_PLOBJGETPOS(window_, PLOBJECTID(id)), MAKELONG(10, 20));
  EXPECT_EQ(_PLOBJGETPOS(window_, nullptr), 0) << "a null name is no object";
  EXPECT_EQ(_PLOBJGETPOS(window_, PLOBJECTID(999)), 0);
  EXPECT_EQ(PLOBJGETPROP(window_, PLOBJECTID(999), 17), 0) << "an unknown id does not address the form";
}

// A C caller passes an id as a far pointer with segment 0: the pointer value itself is the id.
TEST_F(ScriptApiTest, ObjectIdsAsPointerValuesBelowSixtyFourKilobytes) {
  // Goes from name to index to id and then widens the id to a pointer. The name must exist, since
  // a miss would pass -1 on as an index.
  auto low = [&](const char* name) {
    return (LPCSTR)(uintptr_t)OBJECTIDATINDEX(record(), _FINDOBJECT(window_, name, nullptr, nullptr));
  };
  LPCSTR box = low("Box"), edit = low("Edit"), list = low("List"), picture = low("Picture");
  WORD kind = 0;
  EXPECT_EQ(_FINDOBJECT(window_, list, &kind, nullptr), _FINDOBJECT(window_, "List", nullptr, nullptr));
  EXPECT_EQ(kind, kKindListBox);
  // A miss is -1 because 0 is a valid table index.
  EXPECT_EQ(_FINDOBJECT(window_, (LPCSTR)(uintptr_t)999, nullptr, nullptr), -1);
  char text[256] = {};
  EXPECT_EQ(_PLGETTEXT(window_, list, text, 1, 1), 5);
  EXPECT_STREQ(text, "Apple");
  EXPECT_EQ(_PLADDLINE(window_, list, "Pear"), 1);
  EXPECT_EQ(_PLGETNBROW(window_, list), 2);
  EXPECT_EQ(_PLSETTEXT(window_, edit, "second", 1, 1), 1);
  _PLGETTEXT(window_, "Edit", text, 1, 1);
  EXPECT_STREQ(text, "secondfirst") << "an edit box takes the text at its caret";
  EXPECT_EQ(_PLOBJGETPOS(window_, box), MAKELONG(10, 20));
  EXPECT_EQ(PLOBJGETPROP(window_, box, 7), MAKELONG(10, 20));
  EXPECT_EQ(PLOBJGETPROPSTRING(window_, box, 1, text), 1);
  EXPECT_STREQ(text, "Box");
  EXPECT_EQ(_PLWINGETHANDLE(window_, edit), windowOf(_FINDOBJECT(window_, "Edit", nullptr, nullptr)));
  // The form commands take the id for the object it names.
  _PLHIDE(window_, picture);
  EXPECT_EQ(_PLISHIDDEN(window_, "Picture"), 1);
  _PLSHOW(window_, picture);
  EXPECT_EQ(_PLISHIDDEN(window_, picture), 0);
  // Replaces the whole text "secondfirst", unlike _PLSETTEXT above, which inserted at the caret.
  _PLDISPLAY(window_, edit, "shown");
  _PLGETTEXT(window_, edit, text, 1, 1);
  EXPECT_STREQ(text, "shown");
  _PLCLEAR(window_, edit);
  EXPECT_EQ(_PLGETTEXT(window_, "Edit", text, 1, 1), 0);
  // The picture was shown again above, so reading 0 below proves that the unknown id did not hide
  // it.
  _PLHIDE(window_, (LPCSTR)(uintptr_t)999);
  EXPECT_EQ(_PLISHIDDEN(window_, "Picture"), 0) << "an unknown id names no object";
  // The result is the new object's id, which the delete below passes back as a pointer value; 0
  // would mean that no copy was made.
  int16_t copy = _PLOBJDUPLICATE(window_, box, 0, "Copy", 5, 5);
  ASSERT_NE(copy, 0);
  EXPECT_EQ(_PLOBJDELETE(window_, (LPCSTR)(uintptr_t)copy), 1);
  EXPECT_EQ(_FINDOBJECT(window_, "Copy", nullptr, nullptr), -1);
  // A menu item is also an object in the form's table, which is why low() can find an id for it.
  ASSERT_NE(PLMENUCREATEBARITEM(window_, "&File", "FileMenu", 0), 0);
  EXPECT_EQ(PLMENUDELETE(window_, low("FileMenu")), 1);
  EXPECT_EQ(_FINDOBJECT(window_, "FileMenu", nullptr, nullptr), -1);
}

TEST_F(ScriptApiTest, AWindowedObjectMovedOnAScrolledFormLandsWhereTheFormSays) {
  {
    // The scroll offset is position times unit: 1 * 5 = 5 across and 2 * 10 = 20 down.
    FormView form(record());
    form.setScrollPos(FormAxis::across, 1);
    form.setUnit(FormAxis::across, 5);
    form.setScrollPos(FormAxis::down, 2);
    form.setUnit(FormAxis::down, 10);
  }
  // The call answers the position before the move, here the one given in SetUp.
  EXPECT_EQ(_PLOBJSETPOS(window_, "Edit", 50, 60), MAKELONG(10, 80));
  RECT r{};
  GetWindowRect(windowOf(_FINDOBJECT(window_, "Edit", nullptr, nullptr)), &r);
  // GetWindowRect answers in screen coordinates, so the corner is converted to the form's client
  // area before comparing.
  POINT topLeft{r.left, r.top};
  ScreenToClient(window_, &topLeft);
  // Form position less scroll offset: 50 - 5 = 45 across and 60 - 20 = 40 down.
  EXPECT_EQ(topLeft.x, 45);
  EXPECT_EQ(topLeft.y, 40);
  EXPECT_EQ(_PLOBJGETPOS(window_, "Edit"), MAKELONG(50, 60)) << "the record keeps the form's coordinates";
}

TEST_F(ScriptApiTest, PropertiesByNumberAtTheirEdges) {
  EXPECT_EQ(PLOBJGETPROP(window_, "Box", 7), 20 * 65536 + 10);
  EXPECT_EQ(PLOBJGETPROP(window_, "Nothing", 17), 0);
  // The low word is 7, so a number cut to 16 bits would wrongly answer the position.
  EXPECT_EQ(PLOBJGETPROP(window_, "Box", 0x10007), 0) << "a number with a high word matches nothing";
  // 50 is refused and 49 accepted, so the upper limit lies between them; a refused value answers
  // 0.
  EXPECT_EQ(PLOBJSETPROP(window_, "Box", 20, 50), 0);
  EXPECT_EQ(PLOBJSETPROP(window_, "Box", 20, 49), 1);
  EXPECT_EQ(PLOBJGETPROP(window_, "Box", 20), 49);
  EXPECT_EQ(PLOBJSETPROP(window_, "Box", 21, 500), 0);
  // Both words are filled to show that this property keeps all 32 bits.
  EXPECT_EQ(PLOBJSETPROP(window_, "Box", 10, 0x12345678), 1);
  EXPECT_EQ(PLOBJGETPROP(window_, "Box", 10), 0x12345678);
  EXPECT_EQ(PLOBJSETPROP(window_, "Box", 19, 5), 0) << "value colours belong to data fields";
  EXPECT_NE(PLOBJGETPROP(window_, "List", 23), 0) << "the list box's stored window style";
  EXPECT_EQ(PLOBJGETPROP(window_, "Box", 23), 0);
  EXPECT_EQ(PLSETICON(window_, 1), 0);

  // The starting "x" shows that the call empties the buffer even when it answers 0.
  char text[256] = "x";
  EXPECT_EQ(PLOBJGETPROPSTRING(window_, "Box", 11, text), 0) << "no action block";
  EXPECT_STREQ(text, "");
  // The 16 characters are accepted, but only the first 12 read back. The object had no action
  // block before this call.
  EXPECT_EQ(PLOBJSETPROPSTRING(window_, "Box", 11, "KEYWORDOFFIFTEEN"), 1);
  EXPECT_EQ(PLOBJGETPROPSTRING(window_, "Box", 11, text), 1);
  EXPECT_STREQ(text, "KEYWORDOFFIF");
  // Renames the object, so from here on "Box" no longer finds it.
  EXPECT_EQ(PLOBJSETPROPSTRING(window_, "Box", 1, std::string(80, 'N').c_str()), 1);
  EXPECT_EQ(PLOBJGETPROPSTRING(window_, std::string(70, 'N').c_str(), 1, text), 1) << "the name was cut to 70";
  // An empty name addresses the form when setting, as null does when reading. The caption keeps 40
  // characters, the last of them a space.
  EXPECT_EQ(PLOBJSETPROPSTRING(window_, "", 129, "Caption of the form that is longer than forty"), 1);
  PLOBJGETPROPSTRING(window_, nullptr, 129, text);
  EXPECT_EQ(std::string(text), "Caption of the form that is longer than ");
}

TEST_F(ScriptApiTest, UserMessageTextsAndQuoting) {
  // Ten bytes hold the 16-bit parts, read here at offsets 2 and 4, and a 32-bit part at 6 that
  // ends exactly at byte 10.
  uint8_t record[10];
  EXPECT_EQ(PLUSERMESSAGEDECODE("1\t2\t3\t-70000", record), 1);
  EXPECT_EQ(getU16(record, 4), 3);
  EXPECT_EQ(static_cast<int32_t>(getU32(record, 6)), -70000);
  // A result of 0 does not leave the record untouched: the second part changes from 2 to 5.
  EXPECT_EQ(PLUSERMESSAGEDECODE("4\t5\t6", record), 0) << "three parts";
  EXPECT_EQ(getU16(record, 2), 5) << "the parts read are kept";
  EXPECT_EQ(PLUSERMESSAGEDECODE("4", nullptr), 0);
  char text[256];
  // An opening quote, 253 of the 300 letters and the closing quote make 255, leaving the last byte
  // of the buffer for the terminator.
  EXPECT_EQ(_PLQUOTESTR(std::string(300, 'a').c_str(), "\"", text), 255) << "at most 255 characters";
  EXPECT_STREQ(text + 253, "a\"") << "the quote closes the text";
  // A quote that no longer fits doubled is left out whole rather than cut from its pair.
  EXPECT_EQ(_PLQUOTESTR((std::string(252, 'a') + "'x").c_str(), "'", text), 254);
  // The opening quote and 252 letters fill 253 places; a pair would leave no room for the closing
  // quote, so that quote follows at once and the length is 254.
  EXPECT_STREQ(text + 250, "aaa'");
  // One letter fewer lets one pair in: 1 + 251 + 2 + 1 = 255. The second quote and the x are
  // dropped.
  EXPECT_EQ(_PLQUOTESTR((std::string(251, 'a') + "''x").c_str(), "'", text), 255);
  EXPECT_STREQ(text + 250, "aa'''");
}

// Run-time menus: each case builds and changes the form's menus, then lists every menu item
// object as name=position (in table order) and the menu bar's texts.
struct MenuCase {
  // Becomes part of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  std::function<void(HWND)> steps;
  const char* positions;
  const char* barTexts;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in MenuCase's namespace.
void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.name; }

class MenuCases : public KindsTest, public ::testing::WithParamInterface<MenuCase> {
 protected:
  std::string positions() {
    std::string out;
    FormView form(record());
    HMENU bar = GetMenu(window_);
    for (int i = 0; i < form.count(); ++i) {
      ObjectSlot object = form.object(i);
      if (object.kind() != kKindMenuItem) continue;
      // A menu item's rectangle holds no coordinates: left is the handle of the menu containing it
      // and top its zero-based position there.
      RECT r = object.rect();
      if (!out.empty()) out += " ";
      out += std::string(FARTEXT(object.name())) + (static_cast<HMENU>(static_cast<WORD>(r.left)) == bar ? "=" : ":") +
             std::to_string(r.top);
    }
    return out;
  }
  std::string barTexts() {
    std::string out;
    HMENU bar = GetMenu(window_);
    // A form without a menu bar gives an empty text, as the row that deletes the whole bar
    // expects.
    for (int p = 0; bar != 0 && p < GetMenuItemCount(bar); ++p) {
      char text[64] = {};
      // MF_BYPOSITION is needed because p would otherwise be taken for a command id.
      GetMenuString(bar, p, text, sizeof text, MF_BYPOSITION);
      out += (p > 0 ? "," : "") + std::string(text);
    }
    return out;
  }
};

TEST_P(MenuCases, KeepItemPositions) {
  GetParam().steps(window_);
  EXPECT_EQ(positions(), GetParam().positions);
  EXPECT_EQ(barTexts(), GetParam().barTexts);
}

// Position 0 appends. Other requested positions count from 1 while stored ones count from 0, so
// inserting at 2 gives D=1 and moves B from 1 to 2.
void threeBarItems(HWND w) {
  PLMENUCREATEBARITEM(w, "a", "A", 0);
  PLMENUCREATEBARITEM(w, "b", "B", 0);
  PLMENUCREATEBARITEM(w, "c", "C", 0);
}

// "=" marks an item of the menu bar, ":" one of a popup.
const MenuCase kMenuCases[] = {
    {"FirstItemMakesTheBar", [](HWND w) { PLMENUCREATEBARITEM(w, "a", "A", 5); }, "A=0", "a"},
    {"AppendedItems", threeBarItems, "A=0 B=1 C=2", "a,b,c"},
    {"InsertAtTwo", [](HWND w) { threeBarItems(w); PLMENUCREATEBARITEM(w, "d", "D", 2); }, "A=0 B=2 C=3 D=1", "a,d,b,c"},
    {"InsertAtOne", [](HWND w) { threeBarItems(w); PLMENUCREATEBARITEM(w, "d", "D", 1); }, "A=1 B=2 C=3 D=0", "d,a,b,c"},
    {"InsertJustAfterTheLast", [](HWND w) { threeBarItems(w); PLMENUCREATEBARITEM(w, "d", "D", 4); }, "A=0 B=1 C=2 D=3", "a,b,c,d"},
    {"InsertFarBeyond", [](HWND w) { threeBarItems(w); PLMENUCREATEBARITEM(w, "d", "D", 9); }, "A=0 B=1 C=2 D=3", "a,b,c,d"},
    {"DeleteTheMiddle", [](HWND w) { threeBarItems(w); PLMENUDELETE(w, "B"); }, "A=0 C=1", "a,c"},
    {"DeleteTheFirst", [](HWND w) { threeBarItems(w); PLMENUDELETE(w, "A"); }, "B=0 C=1", "b,c"},
    {"DeleteTheWholeBar", [](HWND w) { threeBarItems(w); EXPECT_EQ(PLMENUDELETE(w, ""), 1); }, "", ""},
    {"DeleteMissing", [](HWND w) { threeBarItems(w); EXPECT_EQ(PLMENUDELETE(w, "Nothing"), 0); }, "A=0 B=1 C=2", "a,b,c"},
    {"FirstPopupItemIgnoresThePosition",
     [](HWND w) {
       threeBarItems(w);
       PLMENUCREATEITEM(w, "B", "x", "X", 7);
     },
     "A=0 B=1 C=2 X:0", "a,b,c"},
    {"PopupSeparatorHasNoObject",
     [](HWND w) {
       threeBarItems(w);
       PLMENUCREATEITEM(w, "B", "x", "X", 0);
       // The separator takes position 1 in the popup without an object, so the next item is Y:2.
       PLMENUCREATEITEM(w, "B", "_", "Sep", 0);
       PLMENUCREATEITEM(w, "B", "y", "Y", 0);
     },
     "A=0 B=1 C=2 X:0 Y:2", "a,b,c"},
    {"InsertBeforeASeparator",
     [](HWND w) {
       threeBarItems(w);
       PLMENUCREATEITEM(w, "B", "x", "X", 0);
       PLMENUCREATEITEM(w, "B", "_", "Sep", 0);
       PLMENUCREATEITEM(w, "B", "y", "Y", 0);
       // Inserting at the front moves X from 0 to 1, the separator to 2 and Y to 3. W is listed
       // last because its object is the newest in the table.
       PLMENUCREATEITEM(w, "B", "w", "W", 1);
     },
     "A=0 B=1 C=2 X:1 Y:3 W:0", "a,b,c"},
    {"DeleteAPopupWithItsItems",
     [](HWND w) {
       threeBarItems(w);
       PLMENUCREATEITEM(w, "B", "x", "X", 0);
       PLMENUCREATEITEM(w, "B", "y", "Y", 0);
       // The objects X and Y go along with their popup, and C moves from 2 to 1.
       EXPECT_EQ(PLMENUDELETE(w, "B"), 1);
     },
     "A=0 C=1", "a,c"},
    {"ParentNotFound", [](HWND w) { EXPECT_EQ(PLMENUCREATEITEM(w, "None", "x", "X", 0), 0); }, "", ""},
    {"CopyToTheSameWindow", [](HWND w) { threeBarItems(w); EXPECT_EQ(PLMENUCOPY(w, "A", w, "", 0), 0); }, "A=0 B=1 C=2", "a,b,c"},
};

INSTANTIATE_TEST_SUITE_P(Menus, MenuCases, ::testing::ValuesIn(kMenuCases),
                         [](const ::testing::TestParamInfo<MenuCase>& info) { return std::string(info.param.name); });

TEST_F(ScriptApiTest, MenuCopyCopiesAPopupIntoAnotherForm) {
  threeBarItems(window_);
  PLMENUCREATEITEM(window_, "B", "x", "X", 0);
  PLMENUCREATEITEM(window_, "B", "y", "Y", 0);
  HWND other = newFormWindow("Other", WS_POPUP, 200, 100);
  // The target window needs a record of its own before the copy, which adds objects to it.
  SetWindowWord(other, kFormWindowWordRecord, PLINITPLTSTRUCT());
  EXPECT_NE(PLMENUCOPY(window_, "B", other, "", 0), 0);
  HMENU bar = GetMenu(other);
  ASSERT_NE(bar, 0);
  HMENU popup = GetSubMenu(bar, 0);
  ASSERT_NE(popup, 0);
  EXPECT_EQ(GetMenuItemCount(popup), 2);
  char text[16] = {};
  GetMenuString(popup, 1, text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ(text, "y");
  // The copied object must name the new form's popup, not the source's, so the handle is compared
  // along with the position.
  EXPECT_EQ(PLOBJGETPROP(other, "Y", 7), MAKELONG(popup, 1));
  // The record's handle is fetched while the window still exists, because the window word holding
  // it goes with the window.
  HGLOBAL otherRecord = formOfWindow(other);
  DestroyWindow(other);
  PLRELEASEPLTSTRUCT(otherRecord);
}

}  // namespace
}  // namespace plt::testing
