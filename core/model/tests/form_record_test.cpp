// The FormRecord: a new record, growth past its first 20 slots, lookups by name and id, the table
// order rule, removal by id, predicates, twips and the release of everything a record owns.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "model/add_objects.h"
#include "model/form_record.h"
#include "model/object_data.h"
#include "model/property_blocks.h"
#include "model/task_state.h"
#include "model_test_support.h"

namespace {

using namespace plt;
using plt::testing::FormTest;

// Checks the form record, a header followed by a table of object slots in one global block,
// through the calls that add, find, reorder and delete objects. Most tests use the fixture's
// window and record and look at the slots through a FormView held in a short scope. Ids stay with
// an object while its index can change as others are added, moved or deleted, so tests turn an id
// into an index just before they use it.
TEST_F(FormTest, NewRecordHasTheDefaultHeader) {
  FormView form(record());
  // A 184-byte header and 20 slots of 82 bytes: 184 + 1640 = 1824.
  EXPECT_EQ(GlobalSize(record()), 1824u);
  EXPECT_EQ(form.capacity(), 20);
  EXPECT_EQ(form.count(), 0);
  EXPECT_EQ(form.lastId(), 0);
  EXPECT_EQ(form.u16(header::kVersion), 7);
  EXPECT_EQ(form.u16(header::kMarker), 9999);
  EXPECT_EQ(form.u32(header::kBackColor), 0xFF000000u);
  EXPECT_EQ(form.u32(header::kStyle), 0x80CC0000u);
  EXPECT_EQ(form.i16(header::kWidth), GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(form.i16(header::kClientHeight),
            GetSystemMetrics(SM_CYFULLSCREEN) - 2 * GetSystemMetrics(SM_CYFRAME));
}

TEST_F(FormTest, TableGrowsBy20SlotsAndIdsKeepCounting) {
  for (int i = 1; i <= 20; ++i) ASSERT_EQ(add(kKindButton, "B"), i);
  EXPECT_EQ(FormView(record()).capacity(), 20);
  EXPECT_EQ(add(kKindButton, "B21"), 21);
  {
    FormView form(record());
    EXPECT_EQ(form.capacity(), 40);
    EXPECT_EQ(GlobalSize(record()), formRecordBytes(40));
    EXPECT_EQ(form.count(), 21);
  }
  DELETEOBJECTBYID(window_, 5);
  // Deleting the highest id matters here: a next id worked out from the remaining objects would be
  // 21 again, not 22.
  DELETEOBJECTBYID(window_, 21);
  EXPECT_EQ(count(), 19);
  EXPECT_EQ(add(kKindButton, "next"), 22);  // ids are never handed out twice
  HGLOBAL rec = record();
  // Returns the index, not the id: the rectangle has no window and goes ahead of the buttons to
  // index 0. Its id is 23, from which its default name is made.
  EXPECT_EQ(ADDOBJECTWITHDEFAULTS(&rec, 1, kKindRectangle, POINT{0, 0}, POINT{5, 5}), 0);
  EXPECT_EQ(nameAt(0), "FID23");
}

TEST_F(FormTest, RecordStopsGrowingAt780Slots) {
  while (count() < 780) ASSERT_GT(add(kKindButton, nullptr), 0);
  // 780 slots and the header take 64144 bytes. Another 20 would make 65784, more than the 64 KB of
  // a segment, so the add is refused and the table stays as it is.
  EXPECT_EQ(add(kKindButton, "one too many"), -1);
  EXPECT_EQ(count(), 780);
  EXPECT_EQ(FormView(record()).capacity(), 780);
}

TEST_F(FormTest, FindsObjectsByNameWithoutCaseAndById) {
  add(kKindButton, "OK");
  add(kKindListBox, "Items");
  add(kKindButton, "ok");
  // Start values no lookup here returns, so the zeros after a miss prove that both outputs were
  // written.
  WORD kind = 99, format = 99;
  EXPECT_EQ(_FINDOBJECT(window_, "ok", &kind, &format), 0);  // the earlier of two equal names
  EXPECT_EQ(kind, kKindButton);
  EXPECT_EQ(_FINDOBJECT(window_, "ITEMS", nullptr, nullptr), 1);
  EXPECT_EQ(_FINDOBJECT(window_, objectIdPointer(2), &kind, nullptr), 1);
  EXPECT_EQ(kind, kKindListBox);
  // An outside caller's far pointer with segment 0: the pointer value is the id.
  EXPECT_EQ(_FINDOBJECT(window_, (const char*)(uintptr_t)3, &kind, nullptr), 2);
  // Taken as an id like the 3 above, but no object has it.
  EXPECT_EQ(_FINDOBJECT(window_, (const char*)(uintptr_t)0xFFFF, nullptr, nullptr), -1);
  EXPECT_EQ(_FINDOBJECT(window_, "missing", &kind, &format), -1);
  EXPECT_EQ(kind, 0);
  EXPECT_EQ(format, 0);
  EXPECT_EQ(_FINDOBJECT(0, "OK", nullptr, nullptr), -1);
  EXPECT_EQ(OBJECTIDATINDEX(record(), 2), 3);
  EXPECT_EQ(OBJECTIDATINDEX(record(), -1), -1);
  EXPECT_EQ(OBJECTINDEXFROMID(record(), 99), -1);
}

// Names hold blanks and up to 70 characters; a text is looked up whatever its length or shape,
// and only a text that no name can equal goes unanswered without a search.
TEST_F(FormTest, FindsNamesAroundTheLongestNameAndTextsThatBeginLikeOne) {
  // The first part is 14 characters long, so the whole is exactly kMaxObjectName.
  const std::string longest = "Customer Name " + std::string(kMaxObjectName - 14, 'x');
  add(kKindEditBox, "Last Name");
  add(kKindEditBox, longest.c_str());
  add(kKindEditBox, "\xC6sop");  // a ligature, which sorts as two letters
  add(kKindButton, nullptr);    // no name: the empty text names it
  std::string upper = longest;
  // The cast to unsigned char keeps toupper defined for characters above 127.
  for (char& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  struct Case {
    std::string text;
    int16_t index;
  };
  // The refused texts are near misses: a trailing blank, a mere beginning, one character more or
  // less than the longest name, and two letters in place of the ligature.
  const Case cases[] = {
      {"last name", 0},
      {"LAST NAME", 0},
      {"Last Name ", -1},
      {"Last", -1},
      {"Last Name VALUES (1, 'x')", -1},
      {upper, 1},
      {upper + "X", -1},
      {upper.substr(0, kMaxObjectName - 1), -1},
      {"INSERT INTO bench VALUES (1, 'customer 0007919', 1.01)", -1},
      {"\xE6SOP", 2},
      {"AEsop", -1},
      {"", 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(_FINDOBJECT(window_, c.text.c_str(), nullptr, nullptr), c.index) << '"' << c.text << '"';
  }
}

TEST_F(FormTest, FindsANameThatGrewAtRunTime) {
  add(kKindButton, "A");
  add(kKindButton, "B");
  const char* grown = "A name longer than any before";
  // Makes sure that no block handed out so far is as long as the new name. A search that skips
  // texts longer than any stored name must notice the growth below.
  ASSERT_LT(task().farHeap.largestBlock(), strlen(grown));
  {
    FormView form(record());
    ObjectSlot object = form.object(1);
    // The copy may return another pointer than it was given, so the result is stored back in the
    // slot.
    object.setName(_OPTILSTRCPY(object.name(), grown));
  }
  EXPECT_EQ(_FINDOBJECT(window_, "a NAME longer than any before", nullptr, nullptr), 1);
  EXPECT_EQ(_FINDOBJECT(window_, "B", nullptr, nullptr), -1);
}

TEST_F(FormTest, BringToTopPlacesWindowlessObjectsAheadOfControls) {
  // ellipse, edit box, button, list box, then a rectangle added behind them by hand
  HGLOBAL rec = record();
  for (WORD kind : {kKindEllipse, kKindEditBox, kKindButton, kKindListBox}) {
    ADDOBJECTRECORD(&rec, kind, "x", nullptr, POINT{0, 0}, POINT{10, 10}, 0, 0, 0);
  }
  {
    FormView form(rec);
    // Makes slot 4 count as used. A new record has 20 slots, so nothing has to grow.
    form.setU16(header::kCount, 5);
    form.object(4).setU16(slot::kKind, kKindRectangle);
    form.object(4).setU16(slot::kId, 50);
  }
  // Returns the new index. The rectangle moves from 4 to 1, behind the ellipse but ahead of the
  // three controls, which shift down by one and keep their order.
  EXPECT_EQ(_BRINGTOTOP1(rec, 4), 1);
  FormView form(rec);
  EXPECT_EQ(form.object(0).kind(), kKindEllipse);
  EXPECT_EQ(form.object(1).id(), 50);
  EXPECT_EQ(form.object(2).kind(), kKindEditBox);
  EXPECT_EQ(form.object(4).kind(), kKindListBox);
  EXPECT_EQ(_BRINGTOTOP1(rec, 0), 0);
  // An index beyond the 5 objects comes back unchanged.
  EXPECT_EQ(_BRINGTOTOP1(rec, 9), 9);
}

TEST_F(FormTest, DeletingAnUnknownIdChangesNothing) {
  add(kKindButton, "a");
  add(kKindRectangle, "b");
  // Covers the header and all 20 slots, so a change in an unused slot would be noticed too.
  std::vector<uint8_t> before(formRecordBytes(20));
  std::memcpy(before.data(), FormView(record()).bytes(), before.size());
  DELETEOBJECTBYID(window_, 77);
  EXPECT_EQ(std::memcmp(before.data(), FormView(record()).bytes(), before.size()), 0);
}

TEST_F(FormTest, PredicatesOnKindsAndFlags) {
  for (WORD kind : {55, 56, 550, 551, 555, 556, 557, 560, 570, 599}) EXPECT_TRUE(ISCONTROLKIND(kind)) << kind;
  for (WORD kind : {51, 54, 57, 58, 500, 558, 559, 580}) EXPECT_FALSE(ISCONTROLKIND(kind)) << kind;
  EXPECT_FALSE(HASFONTWINDOW(kKindTable));
  EXPECT_FALSE(HASFONTWINDOW(kKindScrollBar));
  EXPECT_TRUE(HASFONTWINDOW(kKindCustomControl));

  WORD list = static_cast<WORD>(add(kKindListBox, "list"));
  WORD table = static_cast<WORD>(add(kKindTable, "table"));
  WORD button = static_cast<WORD>(add(kKindButton, "button"));
  EXPECT_TRUE(objectShowsHandCursor(window_, index(button)));  // new buttons show the hand cursor
  {
    FormView form(record());
    // Replaces the whole flag word, so dragging is the only flag left on the list.
    form.object(index(list)).setU16(slot::kFlags, kObjectDraggable);
    form.object(index(table)).setU16(slot::kFlags, kObjectCellEdit);
  }
  EXPECT_FALSE(objectCanBeDragged(window_, index(list)));  // a list without data cannot be dragged
  _SETDATA(window_, static_cast<int16_t>(index(list)), NEWTEXTHANDLE("one\r\ntwo"), kDataText, 0);
  EXPECT_TRUE(objectCanBeDragged(window_, index(list)));
  EXPECT_TRUE(objectEditsCells(window_, index(table)));
  EXPECT_TRUE(tableTakesFocus(window_, index(table)));  // 10 rows and 10 columns
  EXPECT_FALSE(tableTakesFocus(window_, index(button)));
  // An index of -1, the result of a failed lookup, answers false.
  EXPECT_FALSE(objectShowsHandCursor(window_, -1));
  EXPECT_FALSE(ISANYGROUP(record(), -1));
}

TEST(Twips, ConvertWithSixteenBitMultiplyDivide) {
  POINT p{1440, 720};
  // 1440 twips are an inch: 1440 * 96 / 1440 = 96 and 720 * 96 / 1440 = 48. The product 138240
  // does not fit 16 bits, so it must be kept wider until the division.
  DEVICEPOINTFROMTWIPS(&p, 96, 96);
  EXPECT_EQ(p.x, 96);
  EXPECT_EQ(p.y, 48);
  // The two axes have their own resolution: 48 pixels at 120 dpi are 48 * 1440 / 120 = 576 twips.
  TWIPSFROMDEVICEPOINT(&p, 96, 120);
  EXPECT_EQ(p.x, 1440);
  EXPECT_EQ(p.y, 576);
}

TEST_F(FormTest, ReleaseFreesEveryBlockTheRecordOwns) {
  HTASK task = GetCurrentTask();
  // Counted before the record exists, so a single block left behind by any of the ten kinds makes
  // the last comparison fail.
  UINT before = GlobalLiveBlocks(task, nullptr, 0);
  HGLOBAL other = PLINITPLTSTRUCT();
  HGLOBAL rec = other;
  for (WORD kind : {kKindEditBox, kKindTable, kKindInputBox, kKindButton, kKindListBox, kKindDataField,
                    kKindPicture, kKindLine, kKindPanel, kKindCustomControl}) {
    ADDOBJECTRECORD(&rec, kind, "object", "99-99", POINT{0, 0}, POINT{10, 10}, 0x80, 10, 0);
  }
  {
    FormView form(rec);
    // Blocks put into a slot by hand belong to the record from then on, and the release must free
    // them with the rest.
    form.object(0).setU16(slot::kData, NEWTEXTHANDLE("text"));
    form.object(0).setU16(slot::kAction, GlobalAlloc(GHND, action::kSize));
  }
  EXPECT_GT(GlobalLiveBlocks(task, nullptr, 0), before);
  PLRELEASEPLTSTRUCT(rec);
  PLRELEASEPLTSTRUCT(0);
  EXPECT_EQ(GlobalLiveBlocks(task, nullptr, 0), before);
}

}  // namespace
