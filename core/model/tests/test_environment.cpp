// Every test of the form model starts with an empty Windows directory, so that no WIN.INI of the
// machine running the tests changes a result; tests that need settings bring their own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class EmptyWindowsDirectory : public ::testing::Environment {
 public:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("plt_model_empty_windir_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    setenv("PELTRA_WINDIR", dir_.c_str(), 1);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

 private:
  std::filesystem::path dir_;
};

::testing::Environment* const kEnvironment = ::testing::AddGlobalTestEnvironment(new EmptyWindowsDirectory);

}  // namespace
