// The main program of every test program: sets the environment the tests read (unless the caller
// already set it), then runs GoogleTest. The sanitizer defaults live here too, since they must be
// known before main runs.
#include <gtest/gtest.h>

#include <cstdlib>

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
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
