// The designer's selection: its count, the exported form (ids stay unique in it), the export
// with the form's script files, and the file commands that save and reopen forms.
#include <gtest/gtest.h>

#include "file_test_support.h"
#include "model/file_commands.h"
#include "model/form_file_reader.h"
#include "model/host_interface.h"
#include "model/object_data.h"
#include "model/object_groups.h"
#include "model/runtime_pack.h"
#include "model/selection_export.h"
#include "model_test_support.h"

namespace {

using namespace plt;
using namespace plt::testing;

class SelectionTest : public FormTest {
 protected:
  void select(int index) { SetWindowWord(window_, kFormWindowWordCurrent, static_cast<WORD>(index)); }
  // Adds a group selection of the given ids as the last slot.
  void addGroupSelection(std::initializer_list<WORD> ids) {
    Bytes list(2 + 2 * ids.size(), 0);
    putU16(list.data(), 0, static_cast<uint16_t>(ids.size()));
    size_t at = 2;
    for (WORD id : ids) putU16(list.data(), at, id), at += 2;
    FormView form(record());
    ASSERT_LT(form.count(), form.capacity());
    ObjectSlot selection = form.object(form.count());
    selection.setU16(slot::kId, form.lastId() + 1);
    selection.setU16(slot::kKind, kKindGroupSelect);
    selection.setU16(slot::kData, NEWDATAHANDLEFROMBYTES(list.data(), static_cast<DWORD>(list.size())));
    form.setU16(header::kLastId, form.lastId() + 1);
    form.setU16(header::kCount, form.count() + 1);
  }
  HGLOBAL readBack(const std::string& name) {
    char buffer[128];
    lstrcpyn(buffer, drive_.dos(name).c_str(), sizeof buffer);
    return PLREADPLT(buffer, 1);
  }

  TempDrive drive_;
};

TEST_F(SelectionTest, CountsTheCurrentObjectOrTheGroupSelection) {
  add(kKindButton, "A");
  add(kKindButton, "B");
  EXPECT_EQ(SELECTIONCOUNT(window_), 0);
  select(1);
  EXPECT_EQ(SELECTIONCOUNT(window_), 1);
  EXPECT_TRUE(ISOBJECTSELECTED(window_, 1));
  EXPECT_FALSE(ISOBJECTSELECTED(window_, 0));
  addGroupSelection({});
  EXPECT_EQ(SELECTIONCOUNT(window_), 0);
}

TEST_F(SelectionTest, ExportedFormHoldsTheSelectionAndKeepsIdsUnique) {
  for (int i = 0; i < 25; ++i) add(kKindButton, ("B" + std::to_string(i)).c_str());
  addGroupSelection({3, 24});  // ids of B2 and B23
  select(25);
  ASSERT_EQ(SELECTIONCOUNT(window_), 3);
  char name[128];
  lstrcpyn(name, drive_.dos("PART.PLT").c_str(), sizeof name);
  ASSERT_EQ(WRITESELECTIONFORM(window_, name), 1);
  HGLOBAL part = readBack("PART.PLT");
  ASSERT_NE(part, 0);
  {
    FormView form(part);
    EXPECT_EQ(form.count(), 3);
    EXPECT_EQ(form.capacity(), 20);      // the slots written, not the source's 40
    EXPECT_EQ(form.lastId(), 26);        // above every id the exported objects carry
    EXPECT_EQ(objectAt(part, 0).name, "B2");
    EXPECT_EQ(objectAt(part, 1).name, "B23");
  }
  HGLOBAL grown = part;
  int32_t added = ADDNAMEDOBJECT(&grown, kKindButton, "New", POINT{0, 0}, POINT{10, 10}, 0, nullptr);
  EXPECT_EQ(added, 27);
  PLRELEASEPLTSTRUCT(grown);
  EXPECT_EQ(objectAt(record(), 2).name, "B2");  // the source form keeps its objects
}

TEST_F(SelectionTest, ExportWithAnOlderLibraryShowsMessage1625AndWritesNothing) {
  add(kKindButton, "A");
  select(0);
  writeFile(drive_.host("APP.PLX"), Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF});
  writeFile(drive_.host("APP.PLS"), textBytes("sub A_Click"));
  HFILE library = _lopen(drive_.dos("APP.PLX").c_str(), READ_WRITE);
  DosSetFileTime(library, 0x5021, 0);  // 1 January 2020: older than the source
  _lclose(library);
  HFILE source = _lopen(drive_.dos("APP.PLS").c_str(), READ_WRITE);
  DosSetFileTime(source, 0x5022, 0);
  _lclose(source);
  setCurrentFormFile(drive_.dos("APP.PLT").c_str());
  EXPECT_TRUE(ISNEWLIBRARY(drive_.dos("APP.PLX").c_str()));
  EXPECT_EQ(EXPORTSELECTION(window_), 0);
  setCurrentFormFile("");
  EXPECT_EQ(EXPORTSELECTION(window_), 1);  // no script: the form alone
}

TEST_F(SelectionTest, SaveCommandWritesTheCurrentFileAndClearsTheModifiedFlag) {
  add(kKindButton, "A");
  EXPECT_EQ(_PROCEEDFILEIO(window_, kFileSave), 0);  // never saved: no name to save under
  setCurrentFormFile(drive_.dos("SAVED.PLT").c_str());
  setFormModified(true);
  EXPECT_EQ(_PROCEEDFILEIO(window_, kFileSave), 1);
  EXPECT_FALSE(formModified());
  HGLOBAL saved = readBack("SAVED.PLT");
  ASSERT_NE(saved, 0);
  EXPECT_EQ(FormView(saved).u32(header::kSaveCount), 1u);  // the file commands count their saves
  PLRELEASEPLTSTRUCT(saved);
  EXPECT_EQ(_PROCEEDFILEIO(window_, 99), 0);
}

TEST_F(SelectionTest, PlayerOpeningAPackRunsItsMainForm) {
  _SETEDITMODE(0);
  writeFile(drive_.host("APP.PLR"), buildPack({{"MAIN.PLR", buildFormFile(GenForm{}), {}}}, true));
  EXPECT_EQ(openChosenFormFile(window_, drive_.dos("APP.PLR").c_str()), 1);
  EXPECT_STREQ(task().host.inFile, "MAIN.PLT");
  writeFile(drive_.host("BARE.PLR"), buildPack({{"SALES", buildFormFile(GenForm{}), Bytes{1}}}, false));
  EXPECT_EQ(openChosenFormFile(window_, drive_.dos("BARE.PLR").c_str()), 1);
  EXPECT_STREQ(task().host.inFile, "SALES");  // a bare name stays as it is
  _RELEASEPLR();
  _SETEDITMODE(1);
}

}  // namespace
