// Groups of a selection: collecting members, align, same size, space, scale, toggle, delete and
// duplicate.
#include <gtest/gtest.h>

#include "model/add_objects.h"
#include "model/delete_objects.h"
#include "model/duplicate_objects.h"
#include "model/object_groups.h"
#include "model_test_support.h"

namespace {

using namespace plt;
using plt::testing::FormTest;

// Builds small forms in memory, lays a group selection over them and checks what each group
// operation does to the member rectangles, the object count and the ids. A test adds its objects
// first and then calls select, because membership is collected at that moment from the area given.
// Operations on window_ find the form through its window word, so a call that takes the record
// handle by address must have its result stored there before anything else uses the form. Expected
// rectangles follow from earlier steps in the same test, so those steps cannot be reordered.
class GroupTest : public FormTest {
 protected:
  // A group selection around `area`; its index, or -1 when it found no members.
  int select(RECT area) {
    // The call gets the handle's address and may leave another handle in it, so the word is
    // written back even when the result is -1.
    HGLOBAL rec = record();
    int i = ADDOBJECTWITHDEFAULTS(&rec, 1, kKindGroupSelect, POINT{area.left, area.top}, POINT{area.right, area.bottom});
    SetWindowWord(window_, kFormWindowWordRecord, rec);
    return i;
  }
  RECT groupRect(int i) const {
    FormView form(record());
    return form.object(i).rect();
  }
};

// The menu item lies wholly inside the area and is still left out, so kind matters as well as
// position. The group's rectangle is the union of its members: "inside" gives 10, 10 and the empty
// line, counted as 50..52, gives 52, 52.
TEST_F(GroupTest, SelectionTakesWhollyContainedObjectsAndEmptyOnes) {
  WORD inside = add(kKindRectangle, "inside", RECT{10, 10, 40, 30});
  add(kKindRectangle, "touching", RECT{90, 10, 130, 30});  // crosses the right edge
  WORD dot = add(kKindLine, "dot", RECT{50, 50, 50, 50});    // zero size, counts 2 larger
  add(kKindMenuItem, "menu", RECT{20, 20, 30, 30});
  int g = select(RECT{0, 0, 100, 100});
  ASSERT_GE(g, 0);
  EXPECT_EQ(groupMembers(record(), g), (std::vector<WORD>{inside, dot}));
  EXPECT_EQ(groupRect(g), (RECT{10, 10, 52, 52}));
  EXPECT_EQ(g, count() - 1);  // always the last slot
}

// Each alignment starts from the result of the one before. Code 65 puts every left edge at 10,
// which narrows the group from 10..100 to 10..70. Code 70 centres on 35, so a member 10 high gets
// top 30. Code 66 moves right edges to 70, and "c", 10 wide, starts at 60.
TEST_F(GroupTest, AlignLeftKeepsWidths) {
  WORD a = add(kKindRectangle, "a", RECT{10, 10, 30, 20});
  WORD b = add(kKindRectangle, "b", RECT{40, 30, 100, 40});
  WORD c = add(kKindRectangle, "c", RECT{25, 50, 35, 60});
  int g = select(RECT{0, 0, 200, 200});
  ALIGNGROUPMEMBERS(window_, g, 65);
  EXPECT_EQ(rectOf(a), (RECT{10, 10, 30, 20}));
  EXPECT_EQ(rectOf(b), (RECT{10, 30, 70, 40}));
  EXPECT_EQ(rectOf(c), (RECT{10, 50, 20, 60}));
  EXPECT_EQ(groupRect(g), (RECT{10, 10, 70, 60}));
  ALIGNGROUPMEMBERS(window_, g, 70);  // centre down in the group 10..60
  EXPECT_EQ(rectOf(a).top, 30);
  ALIGNGROUPMEMBERS(window_, g, 66);
  EXPECT_EQ(rectOf(c), (RECT{60, 30, 70, 40}));
}

// After the anchor the members follow in the order they were added, not by position: "a" comes
// before "c" although it started lower. With a gap of 8 the tops are 30 + 8 = 38 and 58 + 8 = 66.
// All members also take the anchor's left edge, 15.
TEST_F(GroupTest, SpaceDownFromTheTopmostMember) {
  WORD a = add(kKindRectangle, "a", RECT{5, 50, 25, 70});
  WORD b = add(kKindRectangle, "b", RECT{15, 10, 35, 30});
  WORD c = add(kKindRectangle, "c", RECT{25, 30, 45, 50});
  int g = select(RECT{0, 0, 200, 200});
  SPACEGROUPMEMBERS(window_, g, 1, 8);
  EXPECT_EQ(rectOf(b), (RECT{15, 10, 35, 30}));  // the anchor stays
  EXPECT_EQ(rectOf(a), (RECT{15, 38, 35, 58}));
  EXPECT_EQ(rectOf(c), (RECT{15, 66, 35, 86}));
  EXPECT_EQ(groupRect(g), (RECT{15, 10, 35, 86}));
}

// Mode 0 copies the width, 40, and mode 1 the height, 10. The top left corner of "b" stays, so
// only its right and bottom edges move.
TEST_F(GroupTest, SameSizeTakesTheFirstMembersWidthOrHeight) {
  WORD a = add(kKindRectangle, "a", RECT{0, 0, 40, 10});
  WORD b = add(kKindRectangle, "b", RECT{50, 20, 60, 50});
  int g = select(RECT{0, 0, 100, 100});
  SAMESIZEGROUPMEMBERS(window_, g, 0);
  EXPECT_EQ(rectOf(b), (RECT{50, 20, 90, 50}));
  SAMESIZEGROUPMEMBERS(window_, g, 1);
  EXPECT_EQ(rectOf(b), (RECT{50, 20, 90, 30}));
  EXPECT_EQ(rectOf(a), (RECT{0, 0, 40, 10}));
}

TEST_F(GroupTest, ScalingOrdinaryFormSizesDoesNotOverflow) {
  // 600 x 900 does not fit in 16 bits; a 16-bit product would wrap.
  WORD a = add(kKindRectangle, "a", RECT{100, 100, 700, 400});
  int g = select(RECT{0, 0, 800, 800});
  // The arguments are old origin, new origin, old width and height, then new size. The right edge
  // becomes (700 - 100) * 900 / 600 + 50 = 950 and the bottom (400 - 100) * 450 / 300 + 60 = 510.
  SCALEGROUPMEMBERS(window_, POINT{100, 100}, POINT{50, 60}, 600, 300, POINT{900, 450}, g);
  EXPECT_EQ(rectOf(a), (RECT{50, 60, 950, 510}));
  EXPECT_EQ(groupRect(g), (RECT{50, 60, 950, 510}));
  // With an old size of 0 there is no ratio, so the member keeps its 900 x 450 and only moves to
  // the new origin.
  SCALEGROUPMEMBERS(window_, POINT{50, 60}, POINT{0, 0}, 0, 0, POINT{10, 10}, g);  // no division by 0
  EXPECT_EQ(rectOf(a), (RECT{0, 0, 900, 450}));
}

// Unlike aligning or scaling, moving leaves the group's own rectangle where it was.
TEST_F(GroupTest, MoveShiftsMembersOnly) {
  WORD a = add(kKindRectangle, "a", RECT{10, 10, 20, 20});
  int g = select(RECT{0, 0, 50, 50});
  MOVEGROUPMEMBERS(window_, 5, -3, g);
  EXPECT_EQ(rectOf(a), (RECT{15, 7, 25, 17}));
  EXPECT_EQ(groupRect(g), (RECT{10, 10, 20, 20}));
}

TEST_F(GroupTest, ToggleMakesAGroupAndRemovesItLeavingTheMembers) {
  add(kKindRectangle, "a", RECT{10, 10, 20, 20});
  add(kKindEllipse, "b", RECT{30, 10, 40, 20});
  // The index is passed by address because toggling changes it: it names the group after the first
  // call and is -1 after the second. With nothing current the third call returns 0.
  int16_t current = static_cast<int16_t>(select(RECT{0, 0, 50, 50}));
  ASSERT_EQ(TOGGLEGROUP(window_, &current), 1);
  EXPECT_TRUE(ISANYGROUP(record(), current));
  EXPECT_FALSE(ISGROUPSELECT(record(), current));
  ASSERT_EQ(TOGGLEGROUP(window_, &current), 1);
  EXPECT_EQ(current, -1);
  EXPECT_EQ(count(), 2);
  EXPECT_EQ(TOGGLEGROUP(window_, &current), 0);
}

TEST_F(GroupTest, DeletingASelectionDeletesItsMembers) {
  add(kKindButton, "keep", RECT{200, 200, 240, 220});
  add(kKindRectangle, "a", RECT{10, 10, 20, 20});
  add(kKindListBox, "b", RECT{30, 10, 40, 20});
  int g = select(RECT{0, 0, 50, 50});
  // The selection is made current first, so that the check below can see the deletion reset the
  // word to -1.
  SetWindowWord(window_, kFormWindowWordCurrent, static_cast<WORD>(g));
  EXPECT_EQ(DELETEOBJECT(window_, g), -1);
  EXPECT_EQ(count(), 1);
  EXPECT_EQ(nameAt(0), "keep");
  EXPECT_EQ(static_cast<int16_t>(GetWindowWord(window_, kFormWindowWordCurrent)), -1);
  FormView form(record());
  EXPECT_EQ(form.lastId(), 3);  // the selection's id goes back, the members' stay used
}

TEST_F(GroupTest, DeleteByNameFindsWithoutCase) {
  add(kKindButton, "Cancel");
  EXPECT_EQ(DELETEOBJECTBYNAME(window_, "CANCEL"), 1);
  EXPECT_EQ(DELETEOBJECTBYNAME(window_, "CANCEL"), 0);
  EXPECT_EQ(count(), 0);
}

TEST_F(GroupTest, DuplicatingAGroupCopiesEveryMember) {
  add(kKindRectangle, "a", RECT{10, 10, 20, 20});
  add(kKindListBox, "b", RECT{30, 10, 40, 20});
  int g = select(RECT{0, 0, 50, 50});
  HGLOBAL rec = record();
  // Two members, two copies and one new selection make 5 objects, so the old selection is gone.
  // The copies lie exactly over their originals.
  int copy = DUPLICATEGROUP(&rec, g);
  SetWindowWord(window_, kFormWindowWordRecord, rec);
  ASSERT_GE(copy, 0);
  EXPECT_EQ(count(), 5);
  // The old selection's id 3 was the last one and is handed out again, to the first copy.
  std::vector<WORD> members = groupMembers(record(), copy);
  EXPECT_EQ(members, (std::vector<WORD>{3, 4}));
  EXPECT_EQ(rectOf(4), (RECT{30, 10, 40, 20}));
  FormView form(record());
  EXPECT_TRUE(ISGROUPSELECT(record(), copy));
  EXPECT_EQ(copy, form.count() - 1);
}

}  // namespace
