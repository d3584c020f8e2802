// The form file reader: files of every version read into the expected records, the upgrades of
// older property blocks and headers, the trailing group selection, and files that are refused.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>
#include <functional>

#include "file_test_support.h"
#include "form_file_generator.h"
#include "model/form_file_reader.h"
#include "model/form_record.h"
#include "model/object_data.h"
#include "model/property_blocks.h"
#include "model/task_state.h"
#include "win16.h"

namespace {

using namespace plt;
using namespace plt::testing;

// True when the platform layer shows message boxes (and so takes the answers tests leave).
bool messageBoxesShown() { return dlsym(RTLD_DEFAULT, "MessageBox") != nullptr; }

// Tests describe a form as bytes, read it back through a real file and look at the resulting
// record. Each record read is kept in records_ and released in TearDown, so a test may read
// several forms and stop at a failed assertion without leaking them.
class FormFileReaderTest : public ::testing::Test {
 protected:
  // Writes the form's file and reads it with `keepSelection`; 0 when refused.
  HGLOBAL read(const Bytes& bytes, WORD keepSelection = 0) {
    // Written in upper case and opened in lower case, so the read also depends on the drive
    // mapping ignoring case. Each call overwrites the same file.
    writeFile(drive_.host("FORM.PLT"), bytes);
    char name[128];
    lstrcpyn(name, drive_.dos("form.plt").c_str(), sizeof name);
    HGLOBAL record = PLREADPLT(name, keepSelection);
    if (record != 0) records_.push_back(record);
    return record;
  }
  // Runs before the members are destroyed, so the task scope still exists while the records are
  // released.
  void TearDown() override {
    for (HGLOBAL record : records_) PLRELEASEPLTSTRUCT(record);
  }

  // Declared first and so destroyed last: it outlives the mapped drive.
  TaskScope scope_;
  TempDrive drive_;
  std::vector<HGLOBAL> records_;
};

// A form with a button holding an action and a hot key, a list box with lines and a picture box
// with a text.
GenForm sampleForm(WORD version) {
  // The ids 1, 2 and 5 leave a gap, so that the highest id (5) cannot be mistaken for the object
  // count (3).
  GenForm form;
  form.version = version;
  GenObject button;
  button.id = 1;
  button.kind = kKindButton;
  button.dataFormat = kDataText;
  button.eventMask = 1;
  button.flags = kObjectHandCursor;
  // The generator writes this only into files before version 6; later slots get no hot key from
  // it.
  button.hotKey = 'o';
  button.name = "OK";
  button.props = Bytes(105, 0);
  button.action = actionBlock("SCRIPT", "first", "second");
  button.data = textBytes("OK");
  GenObject list;
  list.id = 2;
  list.kind = kKindListBox;
  list.dataFormat = kDataText;
  list.name = "Choices";
  // In twips, 15 to a pixel at 96 dpi: 1500, 300, 3000, 1500 must read as 100, 20, 200, 100.
  list.rect[0] = 1500, list.rect[1] = 300, list.rect[2] = 3000, list.rect[3] = 1500;
  list.props = Bytes(105, 0);
  list.data = textBytes("one\r\ntwo");
  GenObject picture;
  picture.id = 5;
  picture.kind = kKindPicture;
  picture.dataFormat = kDataText;
  picture.name = "Note";
  picture.props = Bytes(88, 0);
  picture.data = textBytes("a note");
  form.objects = {button, list, picture};
  return form;
}

// Adds the file version as a parameter to the fixture, so one test body covers the old and the new
// slot layout.
class EveryVersion : public FormFileReaderTest, public ::testing::WithParamInterface<int> {};

TEST_P(EveryVersion, ReadsObjectsNamesBlocksAndPixelCoordinates) {
  WORD version = static_cast<WORD>(GetParam());
  HGLOBAL record = read(buildFormFile(sampleForm(version)));
  ASSERT_NE(record, 0);
  {
    FormView form(record);
    EXPECT_EQ(form.count(), 3);
    EXPECT_EQ(form.capacity(), 20);
    EXPECT_EQ(form.lastId(), 5);
    // The record is brought up to version 7 whatever version the file had, so code behind the
    // reader sees a single layout.
    EXPECT_EQ(form.u16(header::kVersion), 7);
    EXPECT_EQ(form.u16(header::kMarker), 9999);
    EXPECT_STREQ(reinterpret_cast<const char*>(form.bytes()), "Generated");
    EXPECT_EQ(form.i16(header::kLeft), 100);  // 1500 twips at 96 dpi
    EXPECT_EQ(form.i16(header::kTop), 50);
    EXPECT_EQ(form.i16(header::kWidth), 640);
    EXPECT_EQ(form.i16(header::kClientHeight), 440);
  }
  ReadObject button = objectAt(record, 0), list = objectAt(record, 1), picture = objectAt(record, 2);
  EXPECT_EQ(button.id, 1);
  EXPECT_EQ(button.kind, kKindButton);
  EXPECT_EQ(button.name, "OK");
  EXPECT_EQ(button.flags, kObjectHandCursor);
  EXPECT_EQ(button.rect, (RECT{10, 10, 50, 30}));
  EXPECT_EQ(blockText(button.data), "OK");
  Bytes action = blockBytes(button.action);
  // Asserted, not just expected, because the second argument is read at offset 134 below: 13 bytes
  // of keyword and 121 of first argument come before it.
  ASSERT_EQ(action.size(), 255u);
  EXPECT_STREQ(reinterpret_cast<const char*>(action.data()), "SCRIPT");
  EXPECT_STREQ(reinterpret_cast<const char*>(action.data() + 134), "second");
  EXPECT_EQ(list.name, "Choices");
  EXPECT_EQ(list.rect, (RECT{100, 20, 200, 100}));
  EXPECT_EQ(blockText(list.data), "one\r\ntwo");
  EXPECT_EQ(picture.id, 5);
  EXPECT_EQ(blockText(picture.data), "a note");
  if (version < 6) {
    // The old hot-key character becomes Ctrl and the character in upper case.
    EXPECT_EQ(button.hotKeyModifier, 17);
    EXPECT_EQ(button.hotKeyKey, 'O');
  }
}

// The end of the range is exclusive, so versions 0 to 7 are read.
INSTANTIATE_TEST_SUITE_P(Versions, EveryVersion, ::testing::Range(0, 8));

TEST_F(FormFileReaderTest, OldWindowWordBecomesTheWindowStyle) {
  struct Case {
    WORD old;
    DWORD style;
  } cases[] = {
      {0x0009, 0x80C80000 | 0x02000000 | 0x00100000},
      {0x0002, 0x80400000 | 0x02000000},
      {0x0014, 0x80CC0000 | 0x00200000},
  };
  for (const Case& c : cases) {
    // The generator also stores its default style 0x80CC0000 in this old file. None of the cases
    // expects that value, so a reader that took the stored style instead of converting the word
    // would fail each of them.
    GenForm form = sampleForm(5);
    form.word43 = c.old;
    HGLOBAL record = read(buildFormFile(form));
    ASSERT_NE(record, 0);
    FormView view(record);
    EXPECT_EQ(view.u32(header::kStyle), c.style) << c.old;
    // The old word must not survive as a saved selection once it has been turned into a style.
    EXPECT_EQ(view.u16(header::kSavedSelection), 0);
  }
}

// Both versions store the same 105-byte block, which grows to 406 bytes, but only version 1 has
// its settings carried over. For version 0 the reader puts defaults in their place.
TEST_F(FormFileReaderTest, OldInputBoxesGetTheirSettingsInTheirNewPlaces) {
  for (WORD version : {0, 1}) {
    GenForm form;
    form.version = version;
    GenObject input;
    input.id = 1;
    input.kind = kKindInputBox;
    input.name = "Amount";
    input.props = Bytes(105, 0);
    // The three settings fill the end of the old block: two words at 97 and 99, then four bytes at
    // 101 up to 105.
    putU16(input.props.data(), 97, 2);      // decimals
    putU16(input.props.data(), 99, 0);      // maximum length
    putU32(input.props.data(), 101, 0x10);  // input flags: date
    form.objects = {input};
    HGLOBAL record = read(buildFormFile(form));
    ASSERT_NE(record, 0);
    Bytes props = blockBytes(objectAt(record, 0).props);
    ASSERT_EQ(props.size(), 406u);
    if (version == 0) {
      // The file holds 0 here, 2 decimals and flags 0x10; version 0 ignores all three and gives
      // 255, 0 and 0.
      EXPECT_EQ(getU16(props.data(), input_box::kMaxLength), 255);
      EXPECT_EQ(getU32(props.data(), input_box::kInputFlags), 0u);
      EXPECT_EQ(getU16(props.data(), input_box::kDecimals), 0);
      EXPECT_EQ(getU32(props.data(), style::kFillColor), 0x00FFFFFFu);
    } else {
      // A stored length of 0 is kept in version 1, not replaced by the default 255.
      EXPECT_EQ(getU16(props.data(), input_box::kMaxLength), 0);
      EXPECT_EQ(getU32(props.data(), input_box::kInputFlags), 0x10u);
      EXPECT_EQ(getU16(props.data(), input_box::kDecimals), 2);
    }
  }
}

TEST_F(FormFileReaderTest, Version6DataFieldTakesItsCaptionStyleAsValueStyle) {
  GenForm form;
  form.version = 6;
  GenObject field;
  field.id = 1;
  field.kind = kKindDataField;
  field.name = "Field";
  field.props = Bytes(200, 0);
  // Counting bytes, unlike zeros, show whether each part of the style lands at the right offset in
  // the value style.
  for (size_t i = 0; i < style::kSize; ++i) field.props[i] = static_cast<uint8_t>(i + 1);
  form.objects = {field};
  HGLOBAL record = read(buildFormFile(form));
  ASSERT_NE(record, 0);
  Bytes p = blockBytes(objectAt(record, 0).props);
  ASSERT_EQ(p.size(), 242u);
  const uint8_t* value = p.data() + data_field::kValueStyle;
  // The style is compared in three spans: the bytes before the font and those after it must match
  // the caption style, while the font between them must differ.
  EXPECT_EQ(std::memcmp(value, p.data(), style::kFont), 0);
  EXPECT_EQ(std::memcmp(value + style::kFont + kLogFontSize, p.data() + style::kFont + kLogFontSize,
                        style::kSize - style::kFont - kLogFontSize),
            0);
  EXPECT_NE(std::memcmp(value + style::kFont, p.data() + style::kFont, kLogFontSize), 0);
  // Apart from the style, the file's block is all zeros, so values such as 16, 128 and 255 come
  // from the reader.
  EXPECT_EQ(getU16(p.data(), data_field::kPlacement), 16);
  EXPECT_EQ(getU16(p.data(), data_field::kValueType), kFieldText);
  EXPECT_EQ(getU32(p.data(), data_field::kOptionFlags), 128u);
  EXPECT_EQ(getU16(p.data(), data_field::kMaxLength), 255);
}

TEST_F(FormFileReaderTest, Version7DataFieldTextsBecomeFarHeapCopies) {
  GenForm form;
  GenObject field;
  field.id = 1;
  field.kind = kKindDataField;
  field.name = "Field";
  field.props = Bytes(242, 0);
  putU32(field.props.data(), data_field::kShownText, 0x12345678);  // not stored: cleared
  // The four texts follow the 242-byte block, each with its closing zero, in the order value,
  // check argument, second text, help text. The stored block is thus 242 + 6 + 5 + 1 + 8 = 262
  // bytes long.
  for (const char* text : {"Hello", "1,10", "", "Help me"}) append(&field.props, textBytes(text));
  form.objects = {field};
  HGLOBAL record = read(buildFormFile(form));
  ASSERT_NE(record, 0);
  HGLOBAL props = objectAt(record, 0).props;
  // The texts are cut off the block once they have been copied, which brings it back from 262 to
  // 242 bytes.
  ASSERT_EQ(GlobalSize(props), 242u);
  Bytes p = blockBytes(props);
  EXPECT_STREQ(FARTEXT(getU32(p.data(), data_field::kValue)), "Hello");
  EXPECT_STREQ(FARTEXT(getU32(p.data(), data_field::kCheckArgument)), "1,10");
  // An empty text becomes a zero pointer, not a pointer to an empty string.
  EXPECT_EQ(getU32(p.data(), data_field::kSecondText), 0u);
  EXPECT_STREQ(FARTEXT(getU32(p.data(), data_field::kHelpText)), "Help me");
  EXPECT_EQ(getU32(p.data(), data_field::kShownText), 0u);
}

TEST_F(FormFileReaderTest, TrailingGroupSelectionIsDroppedUnlessKept) {
  GenForm form = sampleForm(7);
  GenObject selection;
  // With this object the generator writes 6 as the last id. Dropping the selection must therefore
  // lower the last id to 5 as well as the count to 3.
  selection.id = 6;
  selection.kind = kKindGroupSelect;
  selection.data = Bytes{2, 0, 1, 0, 2, 0};
  form.objects.push_back(selection);
  Bytes file = buildFormFile(form);
  HGLOBAL dropped = read(file, 0);
  ASSERT_NE(dropped, 0);
  EXPECT_EQ(FormView(dropped).count(), 3);
  EXPECT_EQ(FormView(dropped).lastId(), 5);
  HGLOBAL kept = read(file, 1);
  ASSERT_NE(kept, 0);
  EXPECT_EQ(FormView(kept).count(), 4);
  EXPECT_EQ(blockBytes(objectAt(kept, 3).data), selection.data);
}

TEST_F(FormFileReaderTest, MetafileWithPlaceableHeaderReadsAsTheSamePicture) {
  HDC recorder = CreateMetaFile(nullptr);
  Rectangle(recorder, 0, 0, 20, 10);
  // CloseMetaFile gives a metafile handle, and GetMetaFileBits turns it into a plain global block.
  // The bytes are copied out before that block is freed, and both rounds compare against them.
  HGLOBAL bitsBlock = GetMetaFileBits(CloseMetaFile(recorder));
  Bytes bits = blockBytes(bitsBlock);
  GlobalFree(bitsBlock);
  for (bool placeable : {false, true}) {
    GenForm form;
    GenObject picture;
    picture.id = 1;
    picture.kind = kKindPicture;
    picture.dataFormat = kDataMetafile;
    // Makes the generator leave the 8-byte picture header out of the stored size. A placeable
    // header, when present, is counted with the bits.
    picture.metafileData = true;
    picture.data = Bytes(8, 0);
    putU16(picture.data.data(), 0, 8);
    putU16(picture.data.data(), 2, 200);
    if (placeable) {
      Bytes key(22, 0);
      // The 22-byte header of a placeable metafile starts with this key. The reader must skip it,
      // as the bits proper begin only behind it.
      putU32(key.data(), 0, 0x9AC6CDD7);
      append(&picture.data, key);
    }
    append(&picture.data, bits);
    form.objects = {picture};
    HGLOBAL record = read(buildFormFile(form));
    ASSERT_NE(record, 0);
    Bytes pict = blockBytes(objectAt(record, 0).data);
    // The data is now a METAFILEPICT of four words: the extent 200 at offset 2 is kept, and offset
    // 6 holds a live metafile handle.
    ASSERT_EQ(pict.size(), 8u);
    EXPECT_EQ(getU16(pict.data(), 2), 200);
    // GetMetaFileBits takes over the handle it is given, so it gets a copy; the record's own
    // metafile must stay valid until TearDown releases it.
    HGLOBAL again = GetMetaFileBits(CopyMetaFile(getU16(pict.data(), 6), nullptr));
    EXPECT_EQ(blockBytes(again), bits) << placeable;
    GlobalFree(again);
  }
}

TEST_F(FormFileReaderTest, MissingFileGivesNothingAndNoMessage) {
  char name[128] = "T:\\NOWHERE.PLT";
  // The answer is left for a box that should not appear. Finding it still there afterwards proves
  // that none did, and taking it keeps it from reaching a later test.
  PltTestAnswerMessageBox("Error", IDOK);
  EXPECT_EQ(PLREADPLT(name, 0), 0);
  int id = 0;
  EXPECT_TRUE(PltTestTakeAnswer("Error", &id));  // no box took the answer
}

// Files that are newer or corrupt: refused with the host's string 548, never read past.
TEST_F(FormFileReaderTest, NewerAndCorruptFilesAreRefusedWithTheVersionMessage) {
  Bytes good = buildFormFile(sampleForm(7));
  // Each case damages one field. In the wrapping case, offset 0xFFFFFFFF plus size 2 gives 1 in 32
  // bits, so a check of the plain sum against the file length would let it through. In the cut
  // slot array 20 slots need 184 + 1640 = 1824 bytes and the file has 1004.
  struct Case {
    const char* what;
    std::function<void(Bytes*)> damage;
  } cases[] = {
      {"version 8", [](Bytes* f) { putU16(f->data(), 41, 8); }},
      {"header cut short", [](Bytes* f) { f->resize(100); }},
      {"slots cut short", [](Bytes* f) { f->resize(184 + 10 * 82); }},
      {"more than 796 slots", [](Bytes* f) { putU16(f->data(), 59, 900); }},
      {"count above capacity", [](Bytes* f) { putU16(f->data(), 63, 21); }},
      {"object array beyond the end", [](Bytes* f) { putU32(f->data(), 81, 0xFFFFFF00); }},
      {"name table beyond the end", [](Bytes* f) { putU32(f->data(), 162, 0x7FFFFFFF); }},
      {"menu block beyond the end", [](Bytes* f) { putU32(f->data(), 95, 10), putU32(f->data(), 99, 0xFFFFFFF0); }},
      {"property block beyond the end", [](Bytes* f) { putU32(f->data(), 184 + 58, static_cast<uint32_t>(f->size())); putU32(f->data(), 184 + 62, 1); }},
      {"data size wraps around", [](Bytes* f) { putU32(f->data(), 184 + 66, 0xFFFFFFFF); putU32(f->data(), 184 + 70, 2); }},
      {"action size huge", [](Bytes* f) { putU32(f->data(), 184 + 78, 0x80000000); }},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so damage does not add up and a refusal belongs to the case
    // named.
    Bytes damaged = good;
    c.damage(&damaged);
    PltTestAnswerMessageBox("Error", IDOK);
    EXPECT_EQ(read(damaged), 0) << c.what;
    int id = 0;
    // Taken back in either event, so an unused answer cannot satisfy the next case.
    bool answerLeft = PltTestTakeAnswer("Error", &id);
    // Without message boxes in the platform layer nothing can use up the answer, so only the
    // refusal itself is checked.
    if (messageBoxesShown()) {
      EXPECT_FALSE(answerLeft) << c.what << ": the message was not shown";
    }
  }
}

TEST_F(FormFileReaderTest, CorruptPicturesAreLeftOutAndTheFormStillReads) {
  GenForm form;
  GenObject picture;
  picture.id = 1;
  picture.kind = kKindPicture;
  picture.dataFormat = kDataBitmap;
  // The headers take 14 + 40 = 54 bytes, which leaves 6 for the pixels.
  picture.data = Bytes(60, 0);
  picture.data[0] = 'B', picture.data[1] = 'M';
  putU32(picture.data.data(), 14, 40);
  putU32(picture.data.data(), 18, 30000);  // width
  // At 24 bits a row takes 90000 bytes, so 30000 rows need 2,700,000,000, which is also more than
  // a signed 32-bit size can hold.
  putU32(picture.data.data(), 22, 30000);  // height: far more bits than the file has
  putU16(picture.data.data(), 26, 1);
  putU16(picture.data.data(), 28, 24);
  GenObject raw = picture;
  // Same kind and format as the first picture, but without the "BM" mark, so the other bitmap
  // layout is tried too.
  raw.id = 2;
  raw.data = Bytes(20, 0);
  // At 126 bytes a row, 1000 rows would need 126000 bytes, and the block has 20.
  putU16(raw.data.data(), 4, 1000), putU16(raw.data.data(), 6, 1000), putU16(raw.data.data(), 8, 126);
  raw.data[10] = 1, raw.data[11] = 1;
  form.objects = {picture, raw};
  HGLOBAL record = read(buildFormFile(form));
  // A bad picture costs only its own data: the form is read, both objects keep their places, and
  // their data handles are 0.
  ASSERT_NE(record, 0);
  EXPECT_EQ(objectAt(record, 0).data, 0);
  EXPECT_EQ(objectAt(record, 1).data, 0);
}

}  // namespace
