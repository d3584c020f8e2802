// The form file writer: read-then-write of a version 7 file is byte-identical, an independent
// reader sees what was written, the field-id header compiles, counted saves, and data that must
// survive a save.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "file_test_support.h"
#include "form_file_generator.h"
#include "kernel/locked_block.h"
#include "model/add_objects.h"
#include "model/form_file_reader.h"
#include "model/form_file_writer.h"
#include "model/host_interface.h"
#include "model/object_data.h"
#include "model/property_blocks.h"
#include "model_test_support.h"

namespace {

using namespace plt;
using namespace plt::testing;

// Saves form records to files on a temporary drive T: and checks what lands there: by comparing
// bytes, by reading the file back with PLREADPLT, or by handing it to python3 or gcc. A test
// builds its form in the fixture's own record or generates a file, calls save, then looks at both
// the file and the record, since a save must leave the record usable. Records that come from
// reread belong to the fixture, which releases them before the base class takes down its own
// state.
class FormFileWriterTest : public FormTest {
 protected:
  // Saves the window's form to T:\name; 1 when written.
  WORD save(HGLOBAL rec, const std::string& name) {
    char buffer[128];
    lstrcpyn(buffer, drive_.dos(name).c_str(), sizeof buffer);
    return PLSAVEPLT(rec, buffer);
  }
  // Returns 0 when the file cannot be read, so tests assert on the handle first. A handle that is
  // not 0 is noted in records_ and must not be released by the test as well, or TearDown would
  // release it twice.
  HGLOBAL reread(const std::string& name, WORD keep = 0) {
    char buffer[128];
    lstrcpyn(buffer, drive_.dos(name).c_str(), sizeof buffer);
    HGLOBAL rec = PLREADPLT(buffer, keep);
    if (rec != 0) records_.push_back(rec);
    return rec;
  }
  void TearDown() override {
    for (HGLOBAL rec : records_) PLRELEASEPLTSTRUCT(rec);
    FormTest::TearDown();
  }
  // Collects standard output only. The exit status is dropped and a pipe that cannot be opened
  // gives an empty text, so a failing command shows up as a mismatch in the caller's comparison.
  std::string output(const std::string& command) {
    std::string result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) result += buffer;
    pclose(pipe);
    return result;
  }

  // Destroyed after TearDown has run, so T: is still mapped while the records are released.
  TempDrive drive_;
  std::vector<HGLOBAL> records_;
};

// The null name makes it a metafile in memory. GetMetaFileBits turns the metafile into the
// returned block and ends the old handle, so freeing the block is all the cleanup there is.
Bytes smallMetafile() {
  HDC recorder = CreateMetaFile(nullptr);
  Rectangle(recorder, 0, 0, 30, 20);
  HGLOBAL block = GetMetaFileBits(CloseMetaFile(recorder));
  Bytes bits = blockBytes(block);
  GlobalFree(block);
  return bits;
}

TEST_F(FormFileWriterTest, ReadThenWriteOfVersion7FileIsByteIdentical) {
  GenForm form;
  form.menu = textBytes("&File\t100\r\n");
  form.blockA = Bytes{1, 2, 3, 4, 5};
  form.masks = Bytes(62, 0);
  putFixedText(form.masks.data(), 0, 31, "(999)999-9999");
  form.checks = Bytes{9, 8, 7, 6};
  GenObject input = genObject(1, kKindInputBox, kDataText, "Last Name");
  input.props = Bytes(406, 0);
  putU16(input.props.data(), input_box::kMaxLength, 30);
  input.action = actionBlock("CLOSE", "", "");
  input.data = textBytes("Smith");
  GenObject field = genObject(2, kKindDataField, 0, "Amount");
  field.props = Bytes(242, 0);
  putU16(field.props.data(), data_field::kPlacement, 16);
  // Each text brings its zero byte, also the empty ones: 3 + 1 + 1 + 11 = 16 bytes behind the
  // fixed 242.
  for (const char* text : {"12", "", "", "The amount"}) append(&field.props, textBytes(text));
  GenObject picture = genObject(3, kKindPicture, kDataMetafile, "Logo");
  // Makes the generator record the size of the bits alone, 8 less than the bytes stored in the
  // file.
  picture.metafileData = true;
  picture.props = Bytes(88, 0);
  picture.data = Bytes(8, 0);
  putU16(picture.data.data(), 0, 8);
  append(&picture.data, smallMetafile());
  GenObject scroll = genObject(4, kKindScrollBar, 0, "Position");
  scroll.props = Bytes(105, 0);
  scroll.data = Bytes{0, 0, 100, 0, 5, 0};
  GenObject group = genObject(7, kKindGroup, 0, "");
  group.data = Bytes{2, 0, 1, 0, 2, 0};
  // With this name the table uses 1 + 5 + 10 + 7 + 9 + 71 = 103 bytes of its 128, so the writer
  // must also reproduce the 25 zero bytes at the end.
  GenObject list = genObject(9, kKindListBox, kDataText, std::string(70, 'L'));
  list.props = Bytes(105, 0);
  list.data = textBytes("one\r\ntwo\r\nthree");
  // The ids run 7, 3, 1, 2, 4, 9 in table order, so a writer that sorted the objects by id would
  // not pass.
  form.objects = {group, picture, input, field, scroll, list};
  // Higher than the largest id, 9, so that a last id recomputed from the objects instead of
  // carried over would differ.
  form.lastId = 12;
  Bytes original = buildFormFile(form);
  writeFile(drive_.host("ORIGINAL.PLT"), original);
  HGLOBAL read = reread("ORIGINAL.PLT", 1);
  ASSERT_NE(read, 0);
  ASSERT_EQ(save(read, "COPY.PLT"), 1);
  Bytes copy = readFile(drive_.host("COPY.PLT"));
  ASSERT_EQ(copy.size(), original.size());
  for (size_t i = 0; i < copy.size(); ++i) ASSERT_EQ(copy[i], original[i]) << "first difference at byte " << i;
}

TEST_F(FormFileWriterTest, IndependentReaderSeesTheHeaderAndObjectsWritten) {
  if (!haveTool("/usr/bin/python3")) GTEST_SKIP() << "python3 is not installed";
  int32_t ok = add(kKindButton, "OK", RECT{10, 20, 90, 44});
  int32_t list = add(kKindListBox, "Cities", RECT{100, 20, 220, 140});
  add(kKindRectangle, nullptr, RECT{0, 0, 300, 200});
  _SETDATA(window_, static_cast<int16_t>(index(list)), NEWTEXTHANDLE("Bonn\r\nLyon"), kDataText, 0);
  {
    FormView form(record());
    putFixedText(form.bytes(), header::kCaption, header::kCaptionWidth, "Cities form");
  }
  ASSERT_EQ(save(record(), "CITIES.PLT"), 1);
  // PELTRA_SOURCE_DIR must be set in the environment, because the script is run from the source
  // tree.
  std::string script = std::string(std::getenv("PELTRA_SOURCE_DIR")) + "/core/model/tests/form_file_reader.py";
  std::string printed = output("/usr/bin/python3 " + script + " " + drive_.host("CITIES.PLT"));
  std::ostringstream expected;
  expected << "caption=Cities form version=7 capacity=20 last_id=3 count=3\n"
           << "marker=9999 objects=184 style=0x80cc0000 save_count=0\n";
  FormView form(record());
  for (int i = 0; i < form.count(); ++i) {
    ObjectSlot o = form.object(i);
    RECT r = o.rect();
    // The file holds twips, 15 to a pixel at 96 dpi, so the button's 10, 20, 90, 44 is expected as
    // 150, 300, 1350, 660. Objects are taken in the record's own order, which need not be the
    // order they were added in.
    expected << "object id=" << o.id() << " kind=" << o.kind() << " rect=" << r.left * 15 << "," << r.top * 15 << ","
             << r.right * 15 << "," << r.bottom * 15 << " name=" << FARTEXT(o.name())
             << " props=" << (o.props() != 0 ? GlobalSize(o.props()) : 0) << " data=" << o.u32(slot::kDataSize)
             << " action=" << (o.actionBlock() != 0 ? GlobalSize(o.actionBlock()) : 0) << "\n";
  }
  EXPECT_EQ(printed, expected.str());
  // Ten characters of "Bonn\r\nLyon" and the zero byte.
  EXPECT_EQ(form.object(index(list)).u32(slot::kDataSize), 11u);
  EXPECT_EQ(form.object(index(ok)).kind(), kKindButton);
}

TEST_F(FormFileWriterTest, FieldIdHeaderHasOneDefinePerNamedObjectAndCompiles) {
  _SETEDITMODE(1);
  task().settings.fidGen = 1;
  int32_t last = add(kKindInputBox, "Last Name");
  add(kKindButton, "@hidden");
  int32_t number = add(kKindInputBox, "cust.no");
  add(kKindRectangle, nullptr);
  ASSERT_EQ(save(record(), "CUSTOMER.PLT"), 1);
  Bytes fid = readFile(drive_.host("CUSTOMER.FID"));
  std::string text(fid.begin(), fid.end());
  char expected[256];
  // Letters become upper case, and the blank and the dot become underscores. The button whose name
  // begins with @ and the nameless rectangle get no line.
  std::snprintf(expected, sizeof expected, "#define %-64s %d \r\n#define %-64s %d \r\n", "LAST_NAME", last, "CUST_NO",
                number);
  EXPECT_EQ(text, expected);
  if (!haveTool("gcc")) GTEST_SKIP() << "gcc is not installed";
  EXPECT_EQ(run("gcc -fsyntax-only -x c " + drive_.host("CUSTOMER.FID")), 0);

  // A designer save of a clipboard or undo copy writes no field-id header.
  std::remove(drive_.host("CUSTOMER.FID").c_str());
  char name[128];
  lstrcpyn(name, drive_.dos("CUSTOMER.PLT").c_str(), sizeof name);
  // The header of the first save has just been removed, so one found afterwards could only come
  // from this call.
  ASSERT_EQ(SAVEFORMFROMDESIGNER(window_, name), 1);
  EXPECT_FALSE(drive_.exists("CUSTOMER.FID"));
  task().settings.fidGen = 0;
}

TEST_F(FormFileWriterTest, CountedSavesIncrementTheSaveCount) {
  setCountSave(true);
  save(record(), "A.PLT");
  save(record(), "A.PLT");
  // The third save does not count but still writes the current number, so record and file both end
  // at 2.
  setCountSave(false);
  save(record(), "A.PLT");
  EXPECT_EQ(FormView(record()).u32(header::kSaveCount), 2u);
  HGLOBAL again = reread("A.PLT");
  ASSERT_NE(again, 0);
  FormView form(again);
  EXPECT_EQ(form.u32(header::kSaveCount), 2u);
  EXPECT_EQ(form.capacity(), 20);
  EXPECT_EQ(form.count(), 0);
  EXPECT_EQ(form.u16(header::kVersion), 7);
}

TEST_F(FormFileWriterTest, WindowlessSpreadsheetAndOptionListKeepTheirDataAfterASave) {
  int32_t sheet = add(kKindSpreadsheet, "Sheet");
  int32_t options = add(kKindOptionList, "Options");
  HGLOBAL sheetData = NEWTEXTHANDLE("saved sheet");
  HGLOBAL optionData = NEWTEXTHANDLE("a\r\nb");
  {
    FormView form(record());
    form.object(index(sheet)).setU16(slot::kData, sheetData);
    form.object(index(options)).setU16(slot::kData, optionData);
  }
  ASSERT_EQ(save(record(), "DATA.PLT"), 1);
  // Compares handles, not contents: the save must leave the same block in the slot, neither freed
  // nor replaced by a copy.
  EXPECT_EQ(objectAt(record(), index(sheet)).data, sheetData);
  EXPECT_EQ(objectAt(record(), index(options)).data, optionData);
  ASSERT_EQ(save(record(), "DATA.PLT"), 1);  // and a second save writes them again
  HGLOBAL again = reread("DATA.PLT");
  ASSERT_NE(again, 0);
  EXPECT_EQ(blockText(objectAt(again, 0).data), "saved sheet");
  EXPECT_EQ(blockText(objectAt(again, 1).data), "a\r\nb");
}

TEST_F(FormFileWriterTest, PicturesKeepTheirDataAndRecordTheirSizes) {
  int32_t bitmapId = add(kKindPicture, "Bitmap");
  int32_t metafileId = add(kKindPicture, "Metafile");
  // A monochrome row of 16 pixels takes 2 bytes, so 16 rows need 32.
  uint8_t bits[8 * 4] = {};
  for (size_t i = 0; i < sizeof bits; ++i) bits[i] = static_cast<uint8_t>(i * 37);
  HBITMAP bitmap = CreateBitmap(16, 16, 1, 1, nullptr);
  SetBitmapBits(bitmap, sizeof bits, bits);
  _SETDATA(window_, static_cast<int16_t>(index(bitmapId)), bitmap, kDataBitmap, 0);
  Bytes mf = smallMetafile();
  HGLOBAL mfBlock = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(mf.size()));
  std::memcpy(platform::LockedBlock<>(mfBlock).get(), mf.data(), mf.size());
  HGLOBAL pict = GlobalAlloc(GMEM_MOVEABLE, 8);
  platform::LockedBlock<uint8_t> pictLock(pict);
  uint8_t* p = pictLock.get();
  // The handle at offset 6 is the metafile made from mfBlock. The block belongs to that metafile
  // from here on, which is why the test does not free it.
  putU16(p, 0, 8), putU16(p, 2, 0), putU16(p, 4, 0), putU16(p, 6, SetMetaFileBits(mfBlock));
  pictLock.unlock();
  _SETDATA(window_, static_cast<int16_t>(index(metafileId)), pict, kDataMetafile, 0);
  ASSERT_EQ(save(record(), "PICTURES.PLT"), 1);
  EXPECT_EQ(objectAt(record(), index(metafileId)).dataSize, mf.size());
  HGLOBAL again = reread("PICTURES.PLT");
  ASSERT_NE(again, 0);
  // The indexes come from the live record and serve for the reread one too, because saving and
  // reading keep the table order.
  ReadObject b = objectAt(again, index(bitmapId)), m = objectAt(again, index(metafileId));
  BITMAP info{};
  ASSERT_NE(GetObject(b.data, sizeof info, &info), 0);
  EXPECT_EQ(info.bmWidth, 16);
  EXPECT_EQ(info.bmHeight, 16);
  Bytes pictBytes = blockBytes(m.data);
  ASSERT_EQ(pictBytes.size(), 8u);
  // Works on a copy, since GetMetaFileBits ends the handle it is given and the original still
  // belongs to the reread record.
  HGLOBAL rereadBits = GetMetaFileBits(CopyMetaFile(getU16(pictBytes.data(), 6), nullptr));
  EXPECT_EQ(blockBytes(rereadBits), mf);
  GlobalFree(rereadBits);
}

TEST_F(FormFileWriterTest, ABlockTooSmallForAFormLeavesTheFileItWouldReplace) {
  ASSERT_EQ(save(record(), "KEPT.PLT"), 1);
  // 16 bytes cannot even hold the 184-byte header. That the old file still reads back shows the
  // refusal came before it was overwritten.
  HGLOBAL tiny = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 16);
  EXPECT_EQ(save(tiny, "KEPT.PLT"), 0);
  GlobalFree(tiny);
  EXPECT_NE(reread("KEPT.PLT"), 0);
}

// A full save in edit mode whose code generation leaves the record unusable is refused before
// the old file is created over.
TEST_F(FormFileWriterTest, ARecordThatCannotBeLockedLeavesTheFileItWouldReplace) {
  ASSERT_EQ(save(record(), "KEPT.PLT"), 1);
  _SETEDITMODE(1);
  // GlobalDiscard drops the contents but keeps the handle, so the record exists yet cannot be
  // locked, and it still has to be freed below.
  FormCodeGenerator previous = setFormCodeGenerator([](HGLOBAL rec) { GlobalDiscard(rec); });
  // A record of its own, because the fixture's record must survive the test.
  HGLOBAL other = PLINITPLTSTRUCT();
  EXPECT_EQ(save(other, "KEPT.PLT"), 0);
  setFormCodeGenerator(previous);
  _SETEDITMODE(0);
  GlobalFree(other);
  EXPECT_NE(reread("KEPT.PLT"), 0);
}

TEST_F(FormFileWriterTest, SaveIntoAMissingDirectoryFails) {
  char name[128] = "T:\\NO\\SUCH\\DIR\\FORM.PLT";
  EXPECT_EQ(PLSAVEPLT(record(), name), 0);
  EXPECT_EQ(PLSAVEPLT(0, name), 0);
}

}  // namespace
