// The library's tests run in parallel processes: each gets a Windows directory of its own, so that
// the settings one test writes into WIN.INI never reach another.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class OwnWindowsDirectory : public ::testing::Environment {
 public:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("pltdll_windir_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
    setenv("PELTRA_WINDIR", folder_.c_str(), 1);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

 private:
  std::filesystem::path folder_;
};

::testing::Environment* const kEnvironment = ::testing::AddGlobalTestEnvironment(new OwnWindowsDirectory);

}  // namespace
