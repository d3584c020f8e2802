// Object data: the store by kind and its ownership rules, the text handed to callers' buffers,
// copies between objects and the list conversions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "file_test_support.h"
#include "model/object_data.h"
#include "model/property_blocks.h"
#include "model_test_support.h"

namespace {

using namespace plt;
using namespace plt::testing;

class ObjectDataTest : public FormTest {
 protected:
  // Goes through _SETDATA, so the object's kind decides what becomes of the handle: it may be
  // kept, freed or left to the caller.
  void store(int32_t id, HANDLE data, WORD format) { _SETDATA(window_, static_cast<int16_t>(index(id)), data, format, 0); }
  ReadObject object(int32_t id) { return objectAt(record(), index(id)); }
};

TEST_F(ObjectDataTest, TextIntoACallersBufferIsCutToItsSize) {
  int32_t note = add(kKindRectangle, "Note");
  store(note, NEWTEXTHANDLE("twelve chars"), kDataText);
  // The length includes the NUL: twelve characters and one.
  EXPECT_EQ(GETOBJECTDATATEXTLENGTH(window_, index(note)), 13);
  // Four bytes beyond the size passed below act as a guard that must keep its "#" marks.
  char buffer[8 + 4];
  std::memset(buffer, '#', sizeof buffer);
  // Of the 8 bytes one is needed for the NUL, so seven characters fit, "twelve " with its blank,
  // and the result counts the NUL.
  EXPECT_EQ(GETOBJECTDATATEXTINTO(window_, index(note), buffer, 8), 8);
  EXPECT_STREQ(buffer, "twelve ");
  EXPECT_EQ(std::string(buffer + 8, 4), "####");  // nothing past the buffer
  char whole[13];
  EXPECT_EQ(GETOBJECTDATATEXTINTO(window_, index(note), whole, sizeof whole), 13);
  EXPECT_STREQ(whole, "twelve chars");
  // An index of no object gives 0 and also empties the buffer, so the text of the previous call
  // cannot be mistaken for an answer.
  EXPECT_EQ(GETOBJECTDATATEXTINTO(window_, -1, whole, sizeof whole), 0);
  EXPECT_STREQ(whole, "");
}

TEST_F(ObjectDataTest, GroupsKeepTheirMemberListsAndTheCallerKeepsTheData) {
  for (WORD kind : {kKindGroupSelect, kKindGroup}) {
    int32_t group = add(kind, "Group");
    // Two little-endian words, 1 and 5. The length is passed because the bytes contain zeros.
    HGLOBAL members = NEWDATAHANDLEFROMBYTES("\x01\x00\x05\x00", 4);
    {
      FormView form(record());
      // The list is put straight into the slot, since _SETDATA leaves a group's data as it is.
      form.object(index(group)).setU16(slot::kData, members);
    }
    HGLOBAL given = NEWTEXTHANDLE("not for a group");
    store(group, given, kDataText);
    EXPECT_EQ(object(group).data, members) << kind;
    EXPECT_EQ(blockText(given), "not for a group");  // still the caller's
    GlobalFree(given);
  }
}

TEST_F(ObjectDataTest, APictureIntoAnInputBoxIsFreedAndTheBoxUnchanged) {
  int32_t input = add(kKindInputBox, "Input");
  store(input, NEWTEXTHANDLE("kept"), kDataText);
  HBITMAP bitmap = CreateBitmap(4, 4, 1, 1, nullptr);
  store(input, bitmap, kDataBitmap);
  BITMAP info{};
  // GetObject gives 0 for a handle that is no longer valid, which shows that _SETDATA deleted the
  // refused bitmap.
  EXPECT_EQ(GetObject(bitmap, sizeof info, &info), 0);  // deleted
  EXPECT_EQ(blockText(object(input).data), "kept");
}

TEST_F(ObjectDataTest, PictureBoxReplacesItsDataAndKeepsItsCheckBit) {
  int32_t picture = add(kKindPicture, "Picture");
  {
    FormView form(record());
    // The check bit shares the format word with the data format, so each store must replace the
    // format and leave this bit set.
    form.object(index(picture)).setU16(slot::kDataFormat, kDataChecked);
  }
  store(picture, NEWTEXTHANDLE("caption"), kDataText);
  EXPECT_EQ(object(picture).format, kDataChecked | kDataText);
  HBITMAP bitmap = CreateBitmap(4, 4, 1, 1, nullptr);
  store(picture, bitmap, kDataBitmap);
  EXPECT_EQ(object(picture).format, kDataChecked | kDataBitmap);
  EXPECT_EQ(object(picture).data, bitmap);
  store(picture, 0, kDataText);  // an empty text leaves no format
  EXPECT_EQ(object(picture).format, kDataChecked);
  BITMAP info{};
  EXPECT_EQ(GetObject(bitmap, sizeof info, &info), 0);  // the old picture was freed
}

TEST_F(ObjectDataTest, CopiesTextsBetweenObjectsButPicturesOnlyIntoPictures) {
  int32_t from = add(kKindPicture, "From");
  int32_t text = add(kKindRectangle, "Text");
  int32_t to = add(kKindPicture, "To");
  store(from, CreateBitmap(3, 2, 1, 1, nullptr), kDataBitmap);
  EXPECT_EQ(COPYDATABETWEENOBJECTS(window_, "from", window_, "text"), 0);
  EXPECT_EQ(object(text).data, 0);
  EXPECT_EQ(COPYDATABETWEENOBJECTS(window_, "From", window_, "To"), 1);
  // Different handles mean the target owns its own bitmap, and replacing one picture does not
  // destroy the other.
  EXPECT_NE(object(to).data, object(from).data);
  EXPECT_EQ(object(to).format & kDataFormatMask, kDataBitmap);
  store(text, NEWTEXTHANDLE("words\r\n"), kDataText);
  EXPECT_EQ(blockText(object(text).data), "words");  // a trailing CR LF is cut
  EXPECT_EQ(COPYDATABETWEENOBJECTS(window_, "Text", window_, "To"), 1);
  EXPECT_EQ(blockText(object(to).data), "words");
  EXPECT_EQ(COPYDATABETWEENOBJECTS(window_, "Missing", window_, "To"), 0);
}

TEST_F(ObjectDataTest, ListLinesBecomeItemsAndItemsLines) {
  HWND list = CreateWindow("LISTBOX", "", WS_CHILD, 0, 0, 100, 100, window_, 0, 0, nullptr);
  ASSERT_NE(list, 0);
  std::string longLine(300, 'x');
  // The blank line makes no item, so three are expected, and the 300 characters of the last line
  // are cut to 255.
  HGLOBAL text = NEWTEXTHANDLE(("first\r\n\r\nsecond\r\n" + longLine).c_str());
  TEXTTOLISTBOX(list, text);
  GlobalFree(text);
  ASSERT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessage(list, LB_GETTEXTLEN, 2, 0), 255);
  HGLOBAL back = 0;
  LISTBOXTOTEXT(&back, list);
  // CR LF stands between items and not after the last one, so the skipped line and the cut
  // characters do not come back.
  EXPECT_EQ(blockText(back), "first\r\nsecond\r\n" + std::string(255, 'x'));
  GlobalFree(back);
  DestroyWindow(list);
}

}  // namespace
