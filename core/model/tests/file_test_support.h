// Test support for the form model's files: a fresh host directory mapped as drive T:, the tools
// of Debian that serve as independent readers, and access to a read form's objects.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "form_file_generator.h"
#include "kernel/locked_block.h"
#include "model_test_support.h"
#include "model/far_heap.h"
#include "model/form_record.h"
#include "win16.h"

namespace plt::testing {

class TempDrive {
 public:
  TempDrive() {
    static int serial = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("plt_model_files_" + std::to_string(getpid()) + "_" + std::to_string(++serial));
    std::filesystem::create_directories(dir_);
    DosMapDrive('T', dir_.c_str());
  }
  ~TempDrive() {
    DosMapDrive('T', nullptr);
    std::filesystem::remove_all(dir_);
  }
  std::string dos(const std::string& name) const { return "T:\\" + name; }
  std::string host(const std::string& name) const { return (dir_ / name).string(); }
  bool exists(const std::string& name) const { return std::filesystem::exists(dir_ / name); }

 private:
  std::filesystem::path dir_;
};

// True when the program is on PATH (or is an absolute path that exists).
inline bool haveTool(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a shell command; its exit status.
inline int run(const std::string& command) {
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A copy of a read object's fields that the tests look at.
struct ReadObject {
  WORD id, kind, format, flags, hotKeyModifier, hotKeyKey;
  RECT rect;
  std::string name;
  HGLOBAL props, action, data;
  HANDLE palette;
  DWORD dataSize;
};

inline ReadObject objectAt(HGLOBAL record, int index) {
  FormView form(record);
  ObjectSlot o = form.object(index);
  return ReadObject{o.id(), o.kind(), o.dataFormat(), o.flags(), o.u16(slot::kHotKeyModifier), o.u16(slot::kHotKeyKey),
                    o.rect(), FARTEXT(o.name()), o.props(), o.actionBlock(), o.data(), o.palette(),
                    o.u32(slot::kDataSize)};
}

// The bytes of a global block.
inline Bytes blockBytes(HGLOBAL block) {
  if (block == 0) return {};
  platform::LockedBlock<const uint8_t> blockLock(block);
  const uint8_t* p = blockLock.get();
  Bytes bytes(p, p + GlobalSize(block));
  return bytes;
}

inline std::string blockText(HGLOBAL block) {
  Bytes bytes = blockBytes(block);
  return std::string(reinterpret_cast<const char*>(bytes.data()), strnlen(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace plt::testing
