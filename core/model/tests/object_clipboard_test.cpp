// Objects and their data through the clipboard: an object's data copied in its own format with the
// field separators made TAB; pictures pasted from the richest format the clipboard holds, damaged
// pictures refused; a group of objects of every kind copied through the clipboard form file and
// pasted into a second form with its properties, data, actions and names (made unique), at its
// place or at a point; damaged clipboard paths and forms without a selection pasting nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "file_lock.h"
#include "kernel/locked_block.h"
#include "model/dib_pictures.h"
#include "model/form_file_link.h"
#include "model/le_bytes.h"
#include "model/mask_templates.h"
#include "model/object_clipboard.h"
#include "model/object_data.h"
#include "model/object_groups.h"
#include "model/object_paste.h"
#include "model/property_blocks.h"
#include "model/shared_routines.h"
#include "model_test_support.h"

namespace {

using namespace plt;
using plt::testing::FormTest;
using plt::testing::makeFormWindow;

std::string textOf(HGLOBAL block) {
  if (block == 0) return "<none>";
  platform::LockedBlock<const char> p(block);
  return std::string(p.get(), strnlen(p.get(), GlobalSize(block)));
}

// GETOBJECTDATATEXT hands out a block that the caller frees; its text is copied into the string
// before that.
std::string dataText(HGLOBAL record, int index) {
  HGLOBAL text = GETOBJECTDATATEXT(record, index, 0);
  std::string s = textOf(text);
  if (text != 0) GlobalFree(text);
  return s;
}

// Takes the whole block, bytes after any NUL included, so two blocks compare equal only when their
// sizes match too.
std::vector<uint8_t> blockBytes(HGLOBAL block) {
  if (block == 0) return {};
  platform::LockedBlock<const uint8_t> p(block);
  return std::vector<uint8_t>(p.get(), p.get() + GlobalSize(block));
}

// Puts the given formats on the clipboard (emptied first).
void fillClipboard(const std::vector<std::pair<UINT, HANDLE>>& formats) {
  ASSERT_TRUE(OpenClipboard(0));
  EmptyClipboard();
  // SetClipboardData passes ownership of the handle to the clipboard, so callers must neither free
  // a block given here nor put it on a second time.
  for (const auto& [format, data] : formats) SetClipboardData(format, data);
  CloseClipboard();
}

// Lays out the 16-bit METAFILEPICT by hand: mapping mode, width, height and metafile handle, two
// bytes for each, which makes the 8 bytes allocated.
HGLOBAL metafilePicture() {
  HDC dc = CreateMetaFile(nullptr);
  Rectangle(dc, 0, 0, 10, 10);
  HMETAFILE metafile = CloseMetaFile(dc);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 8);
  platform::LockedBlock<> p(block);
  putU16(p.get(), 0, MM_ANISOTROPIC);
  putU16(p.get(), 2, 100);
  putU16(p.get(), 4, 100);
  putU16(p.get(), 6, metafile);
  return block;
}

// A packed 24-bit DIB of 2 x 2 pixels whose header claims `height` rows.
HGLOBAL packedDib(LONG height) {
  // DIB rows are padded to four bytes: two pixels of 3 bytes take 6, rounded up to 8, so two rows
  // need the 16 bytes after the header. The block stays this size whatever height is claimed.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, kInfoHeaderSize + 16);
  platform::LockedBlock<> p(block);
  putU32(p.get(), dib::kSize, kInfoHeaderSize);
  putU32(p.get(), dib::kWidth, 2);
  putU32(p.get(), dib::kHeight, static_cast<DWORD>(height));
  putU16(p.get(), dib::kPlanes, 1);
  putU16(p.get(), dib::kBitCount, 24);
  return block;
}

// With no bits given the pixels are undefined, so tests may rely on the handle and the size but
// not on the content.
HBITMAP smallBitmap() { return CreateBitmap(4, 4, 1, 1, nullptr); }

TEST_F(FormTest, CopyingAListPutsItsLinesWithTabsAndPastingTextFillsAnInputBox) {
  // The separator belongs to the task, not to the form. It is set before the copy, which replaces
  // it by TAB, and put back to 0 at the end.
  task().fieldSeparator = ';';
  WORD list = static_cast<WORD>(add(kKindListBox, "Items"));
  _SETDATA(window_, static_cast<int16_t>(index(list)), NEWTEXTHANDLE("a;b\r\nc\r\n"), kDataText, 0);
  ASSERT_EQ(COPYOBJECTTOCLIPBOARD(window_, index(list)), 1);
  ASSERT_TRUE(OpenClipboard(0));
  EXPECT_EQ(textOf(GetClipboardData(CF_TEXT)), "a\tb\r\nc\r\n");
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
  CloseClipboard();
  WORD box = static_cast<WORD>(add(kKindInputBox, "Box"));
  // The result speaks of repainting, not of success: it is 0 here, and the next check still finds
  // the text in the box.
  EXPECT_EQ(PASTEINTOOBJECT(window_, record(), index(box)), 0) << "no window, no repaint";
  EXPECT_EQ(dataText(record(), index(box)), "a\tb\r\nc\r\n");
  WORD empty = static_cast<WORD>(add(kKindRectangle, "Nothing"));
  EXPECT_EQ(COPYOBJECTTOCLIPBOARD(window_, index(empty)), 0) << "an object without data";
  task().fieldSeparator = 0;
}

struct PictureCase {
  const char* name;
  // Formats are listed rather than handles, because the clipboard takes its handles over and the
  // test has to make new ones for its own run.
  std::vector<UINT> formats;  // what the clipboard holds
  WORD expected;              // the picture box's data format afterwards
};
void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

// FormTest is already a GoogleTest fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second Test base.
class PicturePaste : public FormTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(PicturePaste, TakesTheFirstFormatThatGivesSomething) {
  std::vector<std::pair<UINT, HANDLE>> formats;
  // Formats go onto the clipboard in the order of the case. MetafileBeforeBitmap puts the bitmap
  // first and still expects the metafile, so the choice follows the paste routine's own ranking.
  for (UINT format : GetParam().formats) {
    switch (format) {
      case CF_METAFILEPICT: formats.emplace_back(format, metafilePicture()); break;
      case CF_BITMAP: formats.emplace_back(format, smallBitmap()); break;
      case CF_DIB: formats.emplace_back(format, packedDib(2)); break;
      // 0 is this test's own mark for a damaged DIB. 5000 rows of 8 bytes would need 40000 bytes,
      // while the block holds 16 after its header.
      case 0: formats.emplace_back(CF_DIB, packedDib(5000)); break;  // rows past the block
      case CF_TEXT: formats.emplace_back(format, NEWTEXTHANDLE("caption")); break;
    }
  }
  fillClipboard(formats);
  WORD picture = static_cast<WORD>(add(kKindPicture, "Picture"));
  // The box starts with a text so that the case with an empty clipboard can show the old data
  // being cleared.
  _SETDATA(window_, static_cast<int16_t>(index(picture)), NEWTEXTHANDLE("old"), kDataText, 0);
  // The result is 1 even when the clipboard holds nothing, because the picture box has still
  // changed: its old text is gone.
  EXPECT_EQ(PASTEINTOOBJECT(window_, record(), index(picture)), 1);
  FormView form(record());
  ObjectSlot o = form.object(index(picture));
  EXPECT_EQ(o.dataFormat(), GetParam().expected);
  // Format and data go together: a box without a format must not keep a handle, and one with a
  // format must have one.
  EXPECT_EQ(o.data() != 0, GetParam().expected != 0);
  if (GetParam().expected == kDataText) EXPECT_EQ(textOf(o.data()), "caption");
}

// A DIB ends up as kDataBitmap, so it is stored as a bitmap and not in its packed form. The last
// argument turns the case names into test names, which must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Clipboard, PicturePaste,
    ::testing::Values(PictureCase{"MetafileBeforeBitmap", {CF_BITMAP, CF_METAFILEPICT}, kDataMetafile},
                      PictureCase{"Bitmap", {CF_BITMAP, CF_TEXT}, kDataBitmap},
                      PictureCase{"Dib", {CF_DIB}, kDataBitmap},
                      PictureCase{"DamagedDibFallsToText", {0, CF_TEXT}, kDataText},
                      PictureCase{"TextOnly", {CF_TEXT}, kDataText},
                      PictureCase{"Nothing", {}, kDataNone}),
    [](const ::testing::TestParamInfo<PictureCase>& info) { return std::string(info.param.name); });

TEST_F(FormTest, PastedTextIsCutAtTheEndOfABlockWithoutNul) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 4);
  // The temporary lock lasts until the end of the full expression, so the block stays locked
  // during the copy.
  std::memcpy(platform::LockedBlock<>(block).get(), "abcd", 4);
  fillClipboard({{CF_TEXT, block}});
  // The routine returns a block of its own, which the test frees; the original still belongs to
  // the clipboard and must be left alone.
  HANDLE copy = GETCLIPBOARDDATACOPY(window_, kDataText);
  EXPECT_EQ(textOf(copy), "abcd");
  GlobalFree(copy);
}

// The kinds copied as one group, each with a text, a flag and an action of its own.
const WORD kEveryKind[] = {kKindRectangle, kKindRoundRectangle, kKindEllipse, kKindLine, kKindEditBox,
                           kKindTable, kKindPicture, kKindInputBox, kKindButton, kKindListBox,
                           kKindComboBox, kKindScrollBar, kKindDataField, kKindSpreadsheet,
                           kKindOptionList, kKindCustomControl};

// The lock is a member, so it is taken before SetUp and released after TearDown. That way it also
// covers removing the clipboard file, and no other test process can meet a half-finished one.
class ObjectPasteTest : public FormTest {
 protected:
  // The clipboard form file lies beside the test program, shared by the test processes that CTest
  // runs side by side: they take turns.
  peltra_testing::FileLock clipFile_{peltra_testing::besideProgram("~clip.tmp.lock")};
  void SetUp() override {
    FormTest::SetUp();
    // The earlier format is kept for TearDown, since host settings are shared by whatever runs
    // later in this task. Registering the same name again yields the same format number.
    format_ = task().host.viewFormat;
    task().host.viewFormat = static_cast<WORD>(RegisterClipboardFormat("PltFormat"));
  }
  void TearDown() override {
    char path[160] = {};
    MODULEDIRFILE(window_, "~clip.tmp", path);
    char host[260] = {};
    // A result of 0 means the DOS path was translated. Removing a file that was never written is
    // no error, so a test that stopped early cleans up as well.
    if (DosToHostPath(path, host, sizeof host) == 0) std::filesystem::remove(host);
    task().host.viewFormat = format_;
    task().run.editMode = 1;
    // The form goes last; the steps above still need its window for the path.
    FormTest::TearDown();
  }
  WORD format_ = 0;
};

TEST_F(ObjectPasteTest, AGroupOfEveryKindPastesIntoAnotherFormWithNewIdsAndFreeNames) {
  HGLOBAL masks = 0;
  // Another template comes first, so the mask used below is not the first entry, and a paste that
  // lost the field's mask number would show the wrong text.
  ADDMASKTEMPLATE(&masks, "XXXX");
  WORD mask = ADDMASKTEMPLATE(&masks, "AA-99");
  {
    FormView form(record());
    form.setU16(header::kMaskHandle, masks);
  }
  int16_t x = 10;
  for (WORD kind : kEveryKind) {
    std::string name = "K" + std::to_string(kind);
    WORD id = static_cast<WORD>(add(kind, name.c_str(), RECT{x, 10, static_cast<int16_t>(x + 30), 40}));
    // The objects stand side by side, 30 wide and 40 apart: the first spans 10 to 40 and the
    // sixteenth 610 to 640, inside the 700 by 100 area selected below.
    x = static_cast<int16_t>(x + 40);
    // The view is opened after add(), which may put another record handle into the window.
    FormView form(record());
    ObjectSlot o = form.object(index(id));
    // Using the kind as event mask gives every object a different value, so masks swapped between
    // objects would be noticed.
    o.setU16(slot::kEventMask, static_cast<WORD>(kind));
    o.setU16(slot::kFlags, static_cast<WORD>(o.flags() | 0x20));
    HGLOBAL action = GlobalAlloc(GHND, action::kSize);
    putFixedText(platform::LockedBlock<>(action).get(), action::kFirst, action::kArgumentWidth, name.c_str());
    o.setU16(slot::kAction, action);
    if (kind == kKindPicture) {
      o.setU16(slot::kData, smallBitmap());
      o.setU16(slot::kDataFormat, kDataBitmap);
    } else if (kind == kKindDataField) {
      // A data field keeps its texts behind 32-bit references inside its property block, not in
      // the data slot, so it is filled and later compared separately.
      platform::LockedBlock<> p(o.props());
      putU16(p.get(), data_field::kValueType, kFieldMasked);
      putU16(p.get(), data_field::kFormat3, mask);
      putU32(p.get(), data_field::kValue, _OPTILSTRCPY(0, "AB-12"));
      putU32(p.get(), data_field::kHelpText, _OPTILSTRCPY(0, "help"));
    } else {
      // Writing the slot directly bypasses _SETDATA and its freeing of old data, so a block
      // already there has to be freed here.
      if (o.data() != 0) GlobalFree(o.data());
      o.setU16(slot::kData, NEWTEXTHANDLE(("data of " + name).c_str()));
      o.setU16(slot::kDataFormat, kDataText);
    }
  }
  HGLOBAL rec = record();
  int16_t group = ADDOBJECTWITHDEFAULTS(&rec, 1, kKindGroupSelect, POINT{0, 0}, POINT{700, 100});
  // Adding an object may change the record handle, so the new value goes back into the window
  // before anything reads the form through it.
  SetWindowWord(window_, kFormWindowWordRecord, rec);
  ASSERT_GE(group, 0);
  ASSERT_EQ(groupMembers(rec, group).size(), std::size(kEveryKind));
  // The rectangle is read from the form instead of assumed, because the expected places after the
  // second paste are computed from the group's actual corner.
  RECT groupRect = FormView(rec).object(group).rect();
  task().run.editMode = 0;
  ASSERT_EQ(COPYSELECTIONTOCLIPBOARD(window_, group), 1);
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP)) << "no picture outside edit mode";

  // The target already has an object named like the button, and ids of its own.
  HWND target = makeFormWindow(PLINITPLTSTRUCT());
  HGLOBAL targetRecord = formOfWindow(target);
  // "K551" is the name already taken, which forces a new one for the pasted button. "Other" is a
  // second object, so the target's own ids reach 2.
  for (const char* name : {"Other", "K551"}) {
    ADDNAMEDOBJECT(&targetRecord, kKindRectangle, name, POINT{0, 200}, POINT{10, 210}, 0, nullptr);
  }
  SetWindowWord(target, kFormWindowWordRecord, targetRecord);
  ASSERT_EQ(PASTEOBJECTSFROMCLIPBOARD(target), 1);
  targetRecord = formOfWindow(target);
  // Pasting leaves the index of the new group in the window's current word. It is read as a signed
  // value because -1 there means no object.
  int pasted = static_cast<int16_t>(GetWindowWord(target, kFormWindowWordCurrent));
  std::vector<WORD> members = groupMembers(targetRecord, pasted);
  ASSERT_EQ(members.size(), std::size(kEveryKind));
  for (size_t i = 0; i < members.size(); ++i) {
    int to = OBJECTINDEXFROMID(targetRecord, members[i]);
    ASSERT_GE(to, 0);
    FormView source(record());
    FormView copy(targetRecord);
    int from = -1;
    // Ids change in the paste and the button's name does too, but every kind occurs once in the
    // group, so the kind identifies the original.
    for (int j = 0; j < source.count(); ++j) {
      if (source.object(j).kind() == copy.object(to).kind()) from = j;
    }
    ASSERT_GE(from, 0);
    ObjectSlot a = source.object(from), b = copy.object(to);
    SCOPED_TRACE(FARTEXT(a.name()));
    EXPECT_GT(b.id(), 2);
    // The button's name is taken in the target, so it becomes "FID" followed by its new id; the
    // other names are free and stay.
    EXPECT_EQ(FARTEXT(b.name()), a.kind() == kKindButton ? "FID" + std::to_string(b.id()) : std::string(FARTEXT(a.name())));
    EXPECT_EQ(b.rect(), a.rect());
    EXPECT_EQ(b.eventMask(), a.eventMask());
    EXPECT_EQ(b.flags(), a.flags());
    EXPECT_EQ(blockBytes(b.actionBlock()), blockBytes(a.actionBlock()));
    EXPECT_EQ(b.dataFormat(), a.dataFormat());
    if (a.kind() == kKindDataField) {
      // The property block holds references to texts, which differ between two separate copies, so
      // the texts themselves are compared instead of the bytes.
      platform::LockedBlock<const uint8_t> p(b.props());
      EXPECT_STREQ(FARTEXT(getU32(p.get(), data_field::kValue)), "AB-12");
      EXPECT_STREQ(FARTEXT(getU32(p.get(), data_field::kHelpText)), "help");
      char text[32] = {};
      // The field's number is looked up in the target's own mask table, so template and number
      // must both have arrived and must agree.
      ASSERT_EQ(MASKTEXTAT(copy.u16(header::kMaskHandle), getU16(p.get(), data_field::kFormat3), text), 1);
      EXPECT_STREQ(text, "AA-99");
    } else {
      EXPECT_EQ(blockBytes(b.props()), blockBytes(a.props()));
    }
    if (a.kind() == kKindPicture) {
      BITMAP bitmap{};
      EXPECT_NE(GetObject(b.data(), sizeof bitmap, &bitmap), 0);
      // The pasted picture needs a bitmap of its own; with a shared handle, releasing one form
      // would take the picture from the other.
      EXPECT_NE(b.data(), a.data());
    } else if (a.kind() != kKindDataField) {
      EXPECT_EQ(textOf(b.data()), "data of " + std::string(FARTEXT(a.name())));
    }
  }

  // Pasted again at a point: the group's corner lands there and the members keep their places in it.
  WORD before = FormView(targetRecord).count();
  // The clipboard is not filled again: the first paste has to leave both the path and the file
  // usable.
  ASSERT_EQ(PASTEOBJECTSATPOINT(target, POINT{100, 300}), 1);
  targetRecord = formOfWindow(target);
  EXPECT_GT(FormView(targetRecord).count(), before);
  pasted = static_cast<int16_t>(GetWindowWord(target, kFormWindowWordCurrent));
  members = groupMembers(targetRecord, pasted);
  ASSERT_EQ(members.size(), std::size(kEveryKind));
  {
    FormView copy(targetRecord);
    EXPECT_EQ(copy.object(pasted).rect(),
              (RECT{100, 300, static_cast<int16_t>(100 + groupRect.right - groupRect.left),
                    static_cast<int16_t>(300 + groupRect.bottom - groupRect.top)}));
    RECT first = copy.object(OBJECTINDEXFROMID(targetRecord, members[0])).rect();
    // The first member was at 10 to 40 in both directions and keeps its distance from the group's
    // corner. With a group corner at (10, 10), for example, it would land on (100, 300) to (130,
    // 330).
    EXPECT_EQ(first, (RECT{static_cast<int16_t>(100 + 10 - groupRect.left), static_cast<int16_t>(300 + 10 - groupRect.top),
                           static_cast<int16_t>(100 + 40 - groupRect.left), static_cast<int16_t>(300 + 40 - groupRect.top)}));
    // Names already pasted once are taken now.
    EXPECT_EQ(std::string(FARTEXT(copy.object(OBJECTINDEXFROMID(targetRecord, members[0])).name())).substr(0, 3), "FID");
  }
  // The record handle is kept in the window's extra words, so it is fetched and released before
  // the window is destroyed.
  PLRELEASEPLTSTRUCT(formOfWindow(target));
  DestroyWindow(target);
}

TEST_F(ObjectPasteTest, OneObjectIsCentredOnThePointAndDamagedClipboardsPasteNothing) {
  task().run.editMode = 0;
  // Both sides are odd, 41 by 21, so that the rounding of the centred position shows.
  WORD button = static_cast<WORD>(add(kKindButton, "Go", RECT{10, 10, 51, 31}));
  ASSERT_EQ(COPYSELECTIONTOCLIPBOARD(window_, index(button)), 1);
  HWND target = makeFormWindow(PLINITPLTSTRUCT());
  ASSERT_EQ(PASTEOBJECTSATPOINT(target, POINT{200, 100}), 1);
  {
    FormView form(formOfWindow(target));
    ASSERT_EQ(form.count(), 1);
    // Half of 41 and of 21, rounded down, are 20 and 10, so the corner is (200 - 20, 100 - 10) =
    // (180, 90) and the far corner (221, 111).
    EXPECT_EQ(form.object(0).rect(), (RECT{180, 90, 221, 111}));
    EXPECT_STREQ(FARTEXT(form.object(0).name()), "Go");
  }
  // An empty path stands for the default clipboard file.
  fillClipboard({{task().host.viewFormat, NEWTEXTHANDLE("")}});
  EXPECT_EQ(PASTEOBJECTSFROMCLIPBOARD(target), 1);

  // Counted after the last successful paste and compared at the end, so a refused paste that left
  // objects behind would be found.
  WORD count = FormView(formOfWindow(target)).count();
  HGLOBAL noNul = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 3);
  std::memcpy(platform::LockedBlock<>(noNul).get(), "C:\\", 3);
  struct Damaged {
    const char* name;
    HGLOBAL block;
  } cases[] = {{"path without its NUL", noNul},
               {"a file that is no form", NEWTEXTHANDLE("Z:\\dev\\null")},
               {"a missing file", NEWTEXTHANDLE("R:\\NOWHERE\\~clip.tmp")}};
  // Each block goes to the clipboard once and is freed by it, so the loop has nothing to release.
  for (const Damaged& c : cases) {
    fillClipboard({{task().host.viewFormat, c.block}});
    EXPECT_EQ(PASTEOBJECTSFROMCLIPBOARD(target), 0) << c.name;
  }
  // A form saved without a selection.
  ASSERT_EQ(COPYSELECTIONTOCLIPBOARD(window_, -1), 1);
  EXPECT_EQ(PASTEOBJECTSFROMCLIPBOARD(target), 0);
  fillClipboard({{CF_TEXT, NEWTEXTHANDLE("no form here")}});
  EXPECT_EQ(PASTEOBJECTSFROMCLIPBOARD(target), 0);
  EXPECT_EQ(FormView(formOfWindow(target)).count(), count);

  // In edit mode the copy carries a picture of the object as well.
  task().run.editMode = 1;
  EXPECT_EQ(COPYSELECTIONTOCLIPBOARD(window_, index(button)), 1);
  EXPECT_TRUE(IsClipboardFormatAvailable(task().host.viewFormat));
  ASSERT_TRUE(OpenClipboard(0));
  BITMAP picture{};
  // The bitmap belongs to the clipboard: it is used while the clipboard is open and is not deleted
  // here.
  HBITMAP drawn = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
  EXPECT_NE(GetObject(drawn, sizeof picture, &picture), 0);
  HDC dc = CreateCompatibleDC(0);
  HGDIOBJ old = SelectObject(dc, drawn);
  int marked = 0;  // the sides of the button's frame drawn on the white ground
  // Row 10 is the middle of the 21 rows, so the scan crosses the left and right sides of the frame
  // and should meet at least two pixels that are not white.
  for (int x = 0; x < 41; ++x) marked += GetPixel(dc, x, 10) != RGB(255, 255, 255) ? 1 : 0;
  // The bitmap must leave the device context before that is deleted and the clipboard closed.
  SelectObject(dc, old);
  DeleteDC(dc);
  CloseClipboard();
  EXPECT_GE(marked, 2);
  // The picture has the object's own size: 51 - 10 = 41 wide and 31 - 10 = 21 high.
  EXPECT_EQ(picture.bmWidth, 41);
  EXPECT_EQ(picture.bmHeight, 21);
  PLRELEASEPLTSTRUCT(formOfWindow(target));
  DestroyWindow(target);
}

}  // namespace
