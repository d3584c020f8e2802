// Shared helpers of the DBKIT tests: a temporary drive, field lists, file bytes and records.
#pragma once
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "dbkit.h"
#include "kernel.h"

namespace dbkit_test {

// Maps drive T: to a fresh temporary directory for each test; tables are set up and released.
class DbkitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/dbkit-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    ASSERT_EQ(DosMapDrive('T', dir_.c_str()), 0u);
    DBFINIT();
    DBSETLOCKMODE(DB_TLOCK);
    DBSETMEMOWIDTH(66);
    DBSETMEMOBUF(5000);
  }
  void TearDown() override {
    DBRELEASE();
    DosMapDrive('T', nullptr);
    std::filesystem::remove_all(dir_);
  }
  // DOS name and host path of a file in the test directory.
  static std::string dos(const std::string& name) { return "T:\\" + name; }
  std::string host(const std::string& name) const { return dir_ + "/" + name; }
  std::vector<uint8_t> bytes(const std::string& name) const {
    std::ifstream in(host(name), std::ios::binary | std::ios::ate);
    if (!in) return {};
    std::vector<uint8_t> data(static_cast<size_t>(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
    return data;
  }
  void writeBytes(const std::string& name, const std::vector<uint8_t>& data) const {
    std::ofstream out(host(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  }
  std::string dir_;
};

inline DbfFieldDef field(const char* name, char type, int length, int decimals = 0) {
  DbfFieldDef f{};
  snprintf(f.name, sizeof f.name, "%.10s", name);
  f.type = type;
  f.length = static_cast<BYTE>(length);
  f.decimals = static_cast<BYTE>(decimals);
  return f;
}

// A record text of `length` bytes: `text` left-justified and blank-padded.
inline std::string padded(const std::string& text, size_t length) {
  std::string out = text.substr(0, length);
  out.resize(length, ' ');
  return out;
}

inline uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
}
inline uint16_t le16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | (b[at + 1] << 8)); }

// Runs a shell command and answers its standard output; `ok` tells whether it exited with 0.
inline std::string run(const std::string& command, bool* ok = nullptr) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    if (ok) *ok = false;
    return out;
  }
  char chunk[4096];
  size_t n;
  while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0) out.append(chunk, n);
  int status = pclose(pipe);
  if (ok) *ok = status == 0;
  return out;
}

inline bool haveCommand(const std::string& name) {
  bool ok = false;
  run("command -v " + name + " >/dev/null 2>&1", &ok);
  return ok;
}

// Runs `work` in a forked program and answers the code it returns (-1 when the program did not
// end by itself). The program ends with _exit, closing nothing: as a program that dies does.
inline int inChild(const std::function<int()>& work) {
  fflush(nullptr);
  pid_t child = fork();
  if (child == 0) _exit(work());
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// In a forked program: from now on a write that would take a file past `bytes` fails (the part
// that fits is written), as on a disk that is full.
inline void limitFileSize(uint64_t bytes) {
  signal(SIGXFSZ, SIG_IGN);
  rlimit limit{bytes, bytes};
  setrlimit(RLIMIT_FSIZE, &limit);
}

inline bool havePythonModule(const char* module) {
  bool ok = false;
  run(std::string("/usr/bin/python3 -c 'import ") + module + "' 2>/dev/null", &ok);
  return ok;
}

inline std::string fixturesDir() {
  const char* dir = std::getenv("PELTRA_FIXTURES");
  return dir ? std::string(dir) + "/dbase" : std::string();
}

}  // namespace dbkit_test
