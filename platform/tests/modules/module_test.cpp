#include <gtest/gtest.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "search_path_fixture.h"
#include "win16.h"

namespace fs = std::filesystem;

namespace {

class LibraryPath : public SearchPathDirectory {
 protected:
  LibraryPath() : SearchPathDirectory("PELTRA_LIBPATH") {}
  // Offers the C maths library in the search folder as MATHS.DLL; false when the system has none.
  bool offerMaths() {
    for (const char* candidate : {"/lib/x86_64-linux-gnu/libm.so.6", "/usr/lib/x86_64-linux-gnu/libm.so.6",
                                  "/lib64/libm.so.6", "/usr/lib/libm.so.6"}) {
      if (!fs::exists(candidate)) continue;
      fs::create_symlink(candidate, directory_ / "libmaths.so");
      return true;
    }
    return false;
  }
};

std::string layerFile() {
  Dl_info info{};
  dladdr(reinterpret_cast<void*>(&GetVersion), &info);
  return info.dli_fname;
}

TEST(moduleTable, WindowsModuleNamesAnswerTheLayer) {
  HINSTANCE user = LoadLibrary("USER");
  ASSERT_GE(user, 32);
  EXPECT_EQ(LoadLibrary("kernel.exe"), user);
  EXPECT_EQ(GetModuleHandle("GDI.DLL"), user);
  EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(user, "GetVersion")), reinterpret_cast<void*>(&GetVersion));
  EXPECT_EQ(GetProcAddress(user, "NoSuchProcedure"), nullptr);
  EXPECT_EQ(GetProcAddress(user, MAKEINTRESOURCE(1)), nullptr);  // no ordinals
  int usage = GetModuleUsage(user);
  EXPECT_GE(usage, 3);
  FreeLibrary(user);
  FreeLibrary(user);
  EXPECT_EQ(GetModuleUsage(user), usage - 2);
  // The layer is never unloaded, however often it is freed.
  for (int i = 0; i < usage + 2; ++i) FreeLibrary(user);
  EXPECT_GE(GetModuleUsage(user), 1);
  EXPECT_NE(GetProcAddress(user, "GetVersion"), nullptr);
}

TEST(moduleTable, LayerLoadedByItsFileNameIsTheSameModule) {
  // PELTRA_LIBPATH (set by CTest) or the program's ../lib holds libplatform.so.
  HINSTANCE byFile = LoadLibrary("C:\\PELTRA\\PLATFORM.DLL");
  ASSERT_GE(byFile, 32);
  EXPECT_EQ(byFile, GetModuleHandle("USER"));
  EXPECT_EQ(GetModuleHandle("platform"), byFile);
  FreeLibrary(byFile);
}

TEST_F(LibraryPath, LoadsFromPeltraLibpathAndCountsUses) {
  // A library found only through PELTRA_LIBPATH: the C maths library under a name of our own.
  if (!offerMaths()) GTEST_SKIP() << "no libm.so.6 found";

  HINSTANCE maths = LoadLibrary("MATHS.DLL");
  ASSERT_GE(maths, 32);
  EXPECT_EQ(LoadLibrary("Maths"), maths);
  EXPECT_EQ(GetModuleUsage(maths), 2);
  EXPECT_EQ(GetModuleHandle("MATHS"), maths);
  using CosProc = double (*)(double);
  auto cosine = reinterpret_cast<CosProc>(reinterpret_cast<void*>(GetProcAddress(maths, "cos")));
  ASSERT_NE(cosine, nullptr);
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
  char name[DOS_MAX_PATH];
  int length = GetModuleFileName(maths, name, sizeof name);
  EXPECT_GT(length, 0);
  EXPECT_EQ(std::string(name).substr(std::string(name).size() - 10), "\\MATHS.DLL");
  EXPECT_EQ(name[1], ':');
  FreeLibrary(maths);
  EXPECT_EQ(GetModuleUsage(maths), 1);
  FreeLibrary(maths);
  EXPECT_EQ(GetModuleUsage(maths), 0);
  EXPECT_EQ(GetModuleHandle("MATHS"), 0);
  EXPECT_EQ(GetProcAddress(maths, "cos"), nullptr);

  // A symbolic link to the layer's file is the layer itself.
  fs::create_symlink(layerFile(), directory_ / "libalias.so");
  EXPECT_EQ(LoadLibrary("ALIAS.DLL"), GetModuleHandle("KERNEL"));
  FreeLibrary(GetModuleHandle("KERNEL"));
}

LRESULT plainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(window, message, wParam, lParam);
}

// A library let go for the last time takes the window classes it registered with it (a class
// left behind would call into code that is gone, and loading the library again could not
// register its classes afresh).
TEST_F(LibraryPath, TheLastFreeOfALibraryUnregistersItsClasses) {
  if (!offerMaths()) GTEST_SKIP() << "no libm.so.6 found";
  HINSTANCE maths = LoadLibrary("MATHS.DLL");
  ASSERT_GE(maths, 32);
  ASSERT_EQ(LoadLibrary("MATHS.DLL"), maths);
  WNDCLASS wc{};
  wc.lpfnWndProc = plainProcedure;
  wc.hInstance = maths;
  wc.style = CS_GLOBALCLASS;
  wc.lpszClassName = "MathsGlobal";
  ASSERT_NE(RegisterClass(&wc), 0);
  wc.style = 0;
  wc.lpszClassName = "MathsLocal";
  ASSERT_NE(RegisterClass(&wc), 0);
  wc.hInstance = PltProgramInstance();
  wc.lpszClassName = "ProgramOwn";
  ASSERT_NE(RegisterClass(&wc), 0);

  WNDCLASS found{};
  FreeLibrary(maths);  // still used once
  EXPECT_TRUE(GetClassInfo(0, "MathsGlobal", &found));
  FreeLibrary(maths);
  EXPECT_FALSE(GetClassInfo(0, "MathsGlobal", &found));
  EXPECT_FALSE(GetClassInfo(maths, "MathsLocal", &found));
  EXPECT_TRUE(GetClassInfo(PltProgramInstance(), "ProgramOwn", &found));
  UnregisterClass("ProgramOwn", PltProgramInstance());
}

// A class of the library whose window is still alive at the last free stays, and so does the
// library's code its procedure may be in: the window keeps working.
TEST_F(LibraryPath, AClassWithALiveWindowKeepsTheLibrarysCode) {
  if (!offerMaths()) GTEST_SKIP() << "no libm.so.6 found";
  HINSTANCE maths = LoadLibrary("MATHS.DLL");
  ASSERT_GE(maths, 32);
  using CosProc = double (*)(double);
  auto cosine = reinterpret_cast<CosProc>(reinterpret_cast<void*>(GetProcAddress(maths, "cos")));
  ASSERT_NE(cosine, nullptr);
  WNDCLASS wc{};
  wc.lpfnWndProc = plainProcedure;
  wc.hInstance = maths;
  wc.style = CS_GLOBALCLASS;
  wc.lpszClassName = "MathsWindowed";
  ASSERT_NE(RegisterClass(&wc), 0);
  HWND window = CreateWindow("MathsWindowed", "", WS_POPUP, 0, 0, 10, 10, 0, 0, maths, nullptr);
  ASSERT_NE(window, 0);
  FreeLibrary(maths);
  WNDCLASS found{};
  EXPECT_TRUE(GetClassInfo(0, "MathsWindowed", &found));
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0) << "the library's code is still mapped";
  DestroyWindow(window);
}

TEST_F(LibraryPath, ErrorsBelowThirtyTwo) {
  std::ofstream(directory_ / "libjunk.so") << "not a library";
  EXPECT_EQ(LoadLibrary("NOSUCHLIB.DLL"), 2);
  EXPECT_EQ(LoadLibrary("JUNK.DLL"), 11);
  EXPECT_EQ(LoadLibrary(""), 20);
  EXPECT_EQ(LoadLibrary("C:\\DIR\\"), 20);
  EXPECT_EQ(GetModuleHandle("NOSUCHLIB"), 0);
  EXPECT_EQ(GetModuleUsage(0), 0);
  FreeLibrary(0);  // ignored
  char name[16] = "unchanged";
  EXPECT_EQ(GetModuleFileName(0, name, sizeof name), 0);
}

TEST(moduleTable, TheRunningProgram) {
  HINSTANCE self = PltProgramInstance();
  ASSERT_GE(self, 32);
  EXPECT_EQ(GetModuleHandle(nullptr), self);
  EXPECT_EQ(GetModuleHandle("PLATFORM_MODULES_TESTS.EXE"), self);
  char name[DOS_MAX_PATH];
  int length = GetModuleFileName(self, name, sizeof name);
  ASSERT_GT(length, 0);
  std::string dosName(name);
  EXPECT_EQ(dosName.substr(dosName.rfind('\\')), "\\PLATFORM_MODULES_TESTS.EXE");
  // Truncated to the buffer, always with its NUL.
  char small[6];
  EXPECT_EQ(GetModuleFileName(self, small, sizeof small), 5);
  EXPECT_EQ(std::string(small), dosName.substr(0, 5));
  // Libraries linked into the program are found by name without LoadLibrary.
  EXPECT_GE(GetModuleHandle("PLATFORM"), 32);
}

}  // namespace
