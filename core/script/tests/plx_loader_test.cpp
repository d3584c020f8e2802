// Loading compiled libraries: the current header with both declaration layouts, the two legacy
// headers, broken files, the form's own library and its validation-code block, and the task's
// table of shared libraries with LoadPlxLibrary and FreePlxLibrary.
#include <cstring>

#include "kernel/locked_block.h"
#include "model/le_bytes.h"
#include "model/running_form_hooks.h"
#include "script/plx_format.h"
#include "script/script_state.h"
#include "script_test_support.h"

namespace {

using namespace plt;
using namespace plt::script;
using namespace plt::script::testing;

class PlxLoaderTest : public ScriptTest {};

std::vector<uint8_t> blockBytes(HGLOBAL h) {
  if (h == 0) return {};
  platform::LockedBlock<const uint8_t> hLock(h);
  const uint8_t* p = hLock.get();
  std::vector<uint8_t> bytes(p, p + GlobalSize(h));
  return bytes;
}

// A library of the given version with one declaration of two parameters (long by value, text by
// reference), its block E written in the older layout when `oldLayout`.
std::vector<uint8_t> libraryWithDeclaration(int version, bool oldLayout) {
  std::vector<uint8_t> bytes = ScriptTest::assembled(".version " + std::to_string(version) +
                                                     "\n.decl d \"LIB Proc\" 3 1 2&\n.proc P 0\n  end\n");
  uint32_t offsetE = getU32(bytes.data(), plx::kOffsetE);
  if (oldLayout) {
    uint8_t* e = bytes.data() + offsetE;
    std::memset(e + plx::kDeclarationCount, 0, plx::kDeclarationSize - plx::kDeclarationCount);
    putU16(e, 130, 2);
    putU16(e, 132, 1);
    putU16(e, 134, 0);
    putU16(e, 136, 2);
    putU16(e, 138, 1);
  }
  return bytes;
}

TEST_F(PlxLoaderTest, DeclarationLayoutFollowsTheVersion) {
  struct Case {
    int version;
    bool storedOld;
  } cases[] = {{111, false}, {-111, false}, {110, true}, {-110, true}, {1, true}};
  for (const Case& c : cases) {
    std::string path = writeFile("DECL.PLX", libraryWithDeclaration(c.version, c.storedOld));
    PlxBlocks blocks;
    ASSERT_TRUE(LOADPLXFILE(path.c_str(), &blocks)) << c.version;
    auto e = blockBytes(blocks.e);
    ASSERT_EQ(e.size(), plx::kDeclarationSize + 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(e.data()), "LIB Proc") << c.version;
    EXPECT_EQ(getU16(e.data(), plx::kDeclarationResult), 3) << c.version;
    EXPECT_EQ(e[plx::kDeclarationCount], 2) << c.version;
    EXPECT_EQ(e[plx::kDeclarationCCall], 0) << c.version;
    EXPECT_EQ(getU16(e.data(), 132), 1) << c.version;
    EXPECT_EQ(e[134], 0) << c.version;
    EXPECT_EQ(getU16(e.data(), 135), 2) << c.version;
    EXPECT_EQ(e[137], 1) << c.version;
    EXPECT_EQ(blocks.baseAdjustment, 0);
    freePlxBlocks(&blocks);
  }
}

// A legacy library: 28-byte header when `longHeader`, else 16-byte; the image of `image` bytes of
// 0xAA, `variables` more for the long form, a code block of one nop and an end, one procedure.
std::vector<uint8_t> legacyLibrary(bool longHeader, uint32_t image, uint32_t variables, std::vector<uint8_t> declarations = {}) {
  size_t header = longHeader ? 28 : 16;
  std::vector<uint8_t> bytes(header, 0);
  uint32_t imageEnd = static_cast<uint32_t>(header + image);
  putU32(bytes.data(), 0, longHeader ? 0xFFFFFFFFu : imageEnd);
  putU32(bytes.data(), 4, 8);
  putU32(bytes.data(), 8, plx::kProcedureSize);
  putU32(bytes.data(), 12, static_cast<uint32_t>(declarations.size()));
  if (longHeader) {
    putU32(bytes.data(), 16, imageEnd);
    putU32(bytes.data(), 20, variables);
  }
  bytes.resize(imageEnd, 0xAA);
  const uint8_t code[8] = {kOpNop, 0, 0, 0, kOpEnd, 0, 0, 0};
  bytes.insert(bytes.end(), code, code + 8);
  uint8_t procedure[plx::kProcedureSize] = {'P'};
  putU16(procedure, plx::kProcedureStart, 1);
  bytes.insert(bytes.end(), procedure, procedure + sizeof procedure);
  bytes.insert(bytes.end(), declarations.begin(), declarations.end());
  return bytes;
}

TEST_F(PlxLoaderTest, LegacyLongHeaderAddsTheVariableArea) {
  std::string path = writeFile("OLD28.PLX", legacyLibrary(true, 72, 40));
  PlxBlocks blocks;
  ASSERT_TRUE(LOADPLXFILE(path.c_str(), &blocks));
  auto a = blockBytes(blocks.a);
  ASSERT_EQ(a.size(), 113u);  // 112 bytes and the spare one
  for (size_t i = 0; i < 72; ++i) ASSERT_EQ(a[i], 0xAA) << i;
  for (size_t i = 72; i < 113; ++i) ASSERT_EQ(a[i], 0) << i;
  EXPECT_EQ(blocks.baseAdjustment, 72);
  EXPECT_EQ(blocks.b, 0);
  EXPECT_EQ(blockBytes(blocks.c).size(), 9u);
  freePlxBlocks(&blocks);
  EXPECT_EQ(run(path, "P"), 1);
}

TEST_F(PlxLoaderTest, LegacyShortHeaderAndOldDeclarationsNeverReadPastTheirEntry) {
  // An old-layout entry claiming 16 parameters has room for 12 items only.
  std::vector<uint8_t> declaration(plx::kDeclarationSize, 0);
  std::memcpy(declaration.data(), "Other@X.PLX", 11);
  putU16(declaration.data(), 130, 16);
  for (size_t k = 0; k < 12; ++k) putU16(declaration.data(), 132 + 4 * k, static_cast<uint16_t>(k + 1));
  std::string path = writeFile("OLD16.PLX", legacyLibrary(false, 10, 0, declaration));
  PlxBlocks blocks;
  ASSERT_TRUE(LOADPLXFILE(path.c_str(), &blocks));
  EXPECT_EQ(blockBytes(blocks.a).size(), 11u);
  EXPECT_EQ(blocks.baseAdjustment, 0);
  auto e = blockBytes(blocks.e);
  EXPECT_EQ(e[plx::kDeclarationCount], 12);
  EXPECT_EQ(getU16(e.data(), 132 + 3 * 11), 12);
  EXPECT_EQ(getU16(e.data(), 132 + 3 * 12), 0);
  freePlxBlocks(&blocks);
}

TEST_F(PlxLoaderTest, BrokenFilesLoadNothing) {
  std::vector<uint8_t> current = assembled(".proc P 0\n  end\n");
  std::vector<uint8_t> huge = current;
  putU32(huge.data(), plx::kSizeB, 70000);  // a block over 64 KB
  std::vector<uint8_t> shortImage = legacyLibrary(false, 0, 0);
  putU32(shortImage.data(), 0, 8);  // image end before the header's end
  std::vector<uint8_t> truncated(current.begin(), current.begin() + 40);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {{"empty", {}}, {"huge block", huge}, {"image ends in the header", shortImage}, {"cut in the header", truncated}};
  UINT liveBefore = GlobalLiveBlocks(GetCurrentTask(), nullptr, 0);
  for (const Case& c : cases) {
    std::string path = writeFile("BROKEN.PLX", c.bytes);
    PlxBlocks blocks;
    blocks.a = 77;
    EXPECT_FALSE(LOADPLXFILE(path.c_str(), &blocks)) << c.name;
    EXPECT_EQ(blocks.a, 0) << c.name;
    EXPECT_EQ(blocks.c, 0) << c.name;
  }
  PlxBlocks blocks;
  EXPECT_FALSE(LOADPLXFILE(dosPath("MISSING.PLX").c_str(), &blocks));
  EXPECT_EQ(GlobalLiveBlocks(GetCurrentTask(), nullptr, 0), liveBefore);  // nothing kept of a failed load
}

TEST_F(PlxLoaderTest, SizesBeyondTheFileReadAsFarAsItGoes) {
  std::vector<uint8_t> bytes = assembled(".proc P 0\n  end\n");
  putU32(bytes.data(), plx::kSizeC, 4000);  // the code block claims more than the file holds
  std::string path = writeFile("LONG.PLX", bytes);
  PlxBlocks blocks;
  ASSERT_TRUE(LOADPLXFILE(path.c_str(), &blocks));
  EXPECT_EQ(blockBytes(blocks.c).size(), 4001u);
  freePlxBlocks(&blocks);
}

// The test window stands for a running form of this file name.
std::string& testFormFile() {
  static std::string name;
  return name;
}

TEST_F(PlxLoaderTest, FormsOwnLibraryIsLoadedOnceFoundAndCached) {
  std::string form = dosPath("ORDERS.PLT");
  testFormFile() = form;
  RunningFormHooks& hooks = runningFormHooks();
  auto runningFileName = hooks.fileName;
  hooks.fileName = [](HWND, char* buffer, size_t size) { lstrcpyn(buffer, testFormFile().c_str(), static_cast<int>(size)); };
  EXPECT_EQ(RUNSCRIPT(window_, 0, 1, "", "", "Go", 1, nullptr, 0, nullptr, nullptr), 0);  // no ORDERS.PLX yet
  library("ORDERS.PLX", ".vars\n  ret: long\n.proc Go 1\n  end\n");
  EXPECT_EQ(RUNSCRIPT(window_, 0, 1, "", "", "Go", 1, nullptr, 0, nullptr, nullptr), 1);  // tried again
  EXPECT_STREQ(scriptState().currentLibraryName, form.c_str());
  std::filesystem::remove(dir_ / "ORDERS.PLX");
  // In debug mode the debugger's name block receives the library's name.
  HGLOBAL nameBlock = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 128);
  task().run.debugMode = 1;
  task().host.plxFileName = nameBlock;
  EXPECT_EQ(RUNSCRIPT(window_, 0, 1, "", "", "Go", 1, nullptr, 0, nullptr, nullptr), 1);  // cached
  task().run.debugMode = 0;
  task().host.plxFileName = 0;
  EXPECT_STREQ(platform::LockedBlock<const char>(nameBlock).get(), dosPath("ORDERS.PLX").c_str());
  GlobalFree(nameBlock);
  hooks.fileName = runningFileName;
}

TEST_F(PlxLoaderTest, ValidationCodeRunsFromTheFormsBlock) {
  std::vector<uint8_t> bytes = assembled(".proc Check 0\n  end\n");
  HGLOBAL checks = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes.size()));
  std::memcpy(platform::LockedBlock<>(checks).get(), bytes.data(), bytes.size());
  EXPECT_EQ(RUNSCRIPT(window_, 0, 1, "", "", "Check", 0, nullptr, 0, nullptr, nullptr), 0);  // no block yet
  {
    FormView form(formOfWindow(window_));
    form.setChecksHandle(checks);
  }
  EXPECT_EQ(RUNSCRIPT(window_, 0, 1, "", "", "Check", 0, nullptr, 0, nullptr, nullptr), 1);
  EXPECT_EQ(RUNSCRIPT(window_, 0, 1, "", "", "Other", 0, nullptr, 0, nullptr, nullptr), 0);
}

TEST_F(PlxLoaderTest, SharedLibraryTableGrowsAndFreedEntriesStay) {
  std::string path = library("SHARED.PLX", ".proc P 0\n  end\n");
  for (int i = 0; i < 5; ++i) EXPECT_EQ(LOADSCRIPTLIBRARY(path.c_str()), 1);
  EXPECT_EQ(scriptState().libraryCapacity, 5);
  PlxBlocks first;
  ASSERT_TRUE(GETSCRIPTLIBRARY(0, &first));
  EXPECT_EQ(LOADSCRIPTLIBRARY(path.c_str()), 1);  // the sixth: room for 10
  EXPECT_EQ(scriptState().libraryCapacity, 10);
  PlxBlocks again;
  ASSERT_TRUE(GETSCRIPTLIBRARY(0, &again));
  EXPECT_EQ(again.c, first.c);
  EXPECT_FALSE(GETSCRIPTLIBRARY(6, &again));

  EXPECT_EQ(FREESCRIPTLIBRARY("shared.plx"), 1);  // by file name, without path, any case
  platform::LockedBlock<const char> locked(scriptState().libraryTable);
  const char* table = locked.get();
  EXPECT_STREQ(table, kInvalidLibraryName);
  locked.unlock();
  EXPECT_EQ(FREESCRIPTLIBRARY("NOTLOADED.PLX"), 1);
  EXPECT_EQ(FREESCRIPTLIBRARY(""), 0);

  // A run naming the library finds its first entry by the exact name it was added under.
  int16_t before = scriptState().lastLibrary;
  EXPECT_EQ(run(path, "P"), 1);
  EXPECT_EQ(scriptState().lastLibrary, before + 1);
  EXPECT_EQ(run(path, "P"), 1);
  EXPECT_EQ(scriptState().lastLibrary, before + 1);

  FREEALLSCRIPTLIBRARIES();
  EXPECT_EQ(scriptState().libraryTable, 0);
  EXPECT_EQ(scriptState().lastLibrary, -1);
}

}  // namespace
