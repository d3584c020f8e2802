// The main program of every test program: sets the environment the tests read (unless the caller
// already set it), then runs GoogleTest. The sanitizer defaults live here too, since they must be
// known before main runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

extern "C" const char* __asan_default_options() {
  return "detect_leaks=1:abort_on_error=0";
}

extern "C" const char* __ubsan_default_options() {
  return "print_stacktrace=1:halt_on_error=1";
}

// Unless the caller set `variable`, makes a fresh folder for it and names it there; answers the
// folder made (empty when none was).
static std::string privateDirectory(const char* variable, const char* pattern) {
  if (getenv(variable) != nullptr) return "";
  std::string path = std::filesystem::temp_directory_path() / pattern;
  if (mkdtemp(path.data()) == nullptr) return "";
  setenv(variable, path.c_str(), 1);
  return path;
}

int main(int argc, char** argv) {
  setenv("PELTRA_FIXTURES", PELTRA_SOURCE_DIR_VALUE "/../shared/fixtures", 0);
  setenv("PELTRA_SOURCE_DIR", PELTRA_SOURCE_DIR_VALUE, 0);
  setenv("PELTRA_BUILD_DIR", PELTRA_BUILD_DIR_VALUE, 0);
  setenv("PELTRA_LIBPATH", PELTRA_BUILD_DIR_VALUE "/lib", 0);
  // Work files of fixed names (the designer's check compiles, report work forms) go to TEMP, and
  // WIN.INI lives in the Windows directory: each test program gets both of its own, so that test
  // programs run side by side never share them and no user's WIN.INI (a printer left in
  // landscape, other [intl] settings) changes what a test sees.
  std::string privateTemp = privateDirectory("TEMP", "peltra_temp_XXXXXX");
  std::string privateWindows = privateDirectory("PELTRA_WINDIR", "peltra_windows_XXXXXX");
  testing::InitGoogleTest(&argc, argv);
  int result = RUN_ALL_TESTS();
  std::error_code ignored;
  if (!privateTemp.empty()) std::filesystem::remove_all(privateTemp, ignored);
  if (!privateWindows.empty()) std::filesystem::remove_all(privateWindows, ignored);
  return result;
}
