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

int main(int argc, char** argv) {
  setenv("PELTRA_FIXTURES", PELTRA_SOURCE_DIR_VALUE "/../shared/fixtures", 0);
  setenv("PELTRA_SOURCE_DIR", PELTRA_SOURCE_DIR_VALUE, 0);
  setenv("PELTRA_BUILD_DIR", PELTRA_BUILD_DIR_VALUE, 0);
  setenv("PELTRA_LIBPATH", PELTRA_BUILD_DIR_VALUE "/lib", 0);
  // Work files of fixed names (the designer's check compiles, report work forms) go to TEMP: each
  // test program gets a TEMP of its own, so that test programs run side by side never share them.
  std::string privateTemp;
  if (getenv("TEMP") == nullptr) {
    std::string pattern = std::filesystem::temp_directory_path() / "peltra_temp_XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) privateTemp = pattern;
    if (!privateTemp.empty()) setenv("TEMP", privateTemp.c_str(), 1);
  }
  testing::InitGoogleTest(&argc, argv);
  int result = RUN_ALL_TESTS();
  std::error_code ignored;
  if (!privateTemp.empty()) std::filesystem::remove_all(privateTemp, ignored);
  return result;
}
