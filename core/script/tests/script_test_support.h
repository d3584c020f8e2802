// Shared support of the script engine's tests: a running form window (class "PlsTst") holding a
// form record, libraries assembled with plxasm into a scratch folder, and runs whose value stack
// the test keeps, so that a procedure's results can be read back with their type letters.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kernel/locked_block.h"
#include "model/add_objects.h"
#include "model/form_record.h"
#include "model/task_state.h"
#include "plx_assembler.h"
#include "script/interpreter.h"
#include "script/script_libraries.h"
#include "script/value_stack.h"
#include "win16.h"

namespace plt::script::testing {

inline HWND makeRunningFormWindow() {
  static ATOM registered = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.cbWndExtra = 6;
    wc.lpszClassName = "PlsTst";
    return RegisterClass(&wc);
  }();
  (void)registered;
  HWND window = CreateWindow("PlsTst", "Test form", WS_OVERLAPPED, 0, 0, 320, 200, 0, 0, 0, nullptr);
  SetWindowWord(window, kFormWindowWordRecord, PLINITPLTSTRUCT());
  SetWindowWord(window, kFormWindowWordCurrent, static_cast<WORD>(-1));
  return window;
}

inline void destroyRunningFormWindow(HWND window) {
  freeFormLibraries(window);
  PLRELEASEPLTSTRUCT(formOfWindow(window));
  DestroyWindow(window);
}

// One value left on a kept stack.
struct Value {
  uint8_t type = 0;
  int32_t number = 0;
  double real = 0.0;
  std::string text;
};

class ScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Parameterised tests are named "Name/3": the scratch folder takes one level only.
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : test) {
      if (c == '/') c = '_';
    }
    dir_ = std::filesystem::temp_directory_path() / ("plt_script_" + std::to_string(getpid()) + "_" + test);
    std::filesystem::create_directories(dir_);
    window_ = makeRunningFormWindow();
  }
  void TearDown() override {
    RELEASESCRIPTRESOURCES();
    destroyRunningFormWindow(window_);
    std::filesystem::remove_all(dir_);
    setInstructionLimit(0);
  }

  // The DOS path of a file in the scratch folder.
  std::string dosPath(const std::string& file) const { return "Z:" + (dir_ / file).string(); }

  // Writes bytes as a file of the scratch folder; its DOS path.
  std::string writeFile(const std::string& file, const std::vector<uint8_t>& bytes) const {
    std::ofstream(dir_ / file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return dosPath(file);
  }


 public:
  static std::vector<uint8_t> assembled(const std::string& source) {
    plxasm::Assembly assembly = plxasm::assemble(source);
    EXPECT_TRUE(assembly.ok) << assembly.error;
    return assembly.bytes;
  }

 protected:

  // Assembles the source into a library file; its DOS path.
  std::string library(const std::string& file, const std::string& source) const {
    return writeFile(file, assembled(source));
  }

  // Runs a procedure of a shared library on a fresh stack, as an event would.
  WORD run(const std::string& path, const char* procedure, WORD event = 1, const char* text1 = "",
           const char* text2 = "") {
    return RUNSCRIPT(window_, 0, event, text1, text2, procedure, 1, path.c_str(), 0, nullptr, nullptr);
  }

  // Runs a procedure on a stack the test keeps, holding the return index -1 and the given
  // arguments (as a caller in another library would push them); the values left on it afterwards.
  std::vector<Value> call(const std::string& path, const char* procedure, const std::vector<Value>& arguments = {},
                          WORD* result = nullptr) {
    HGLOBAL stack = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kValueStackSize);
    WORD top = 0, count = 0;
    {
      platform::LockedBlock<uint8_t> stackLock(stack);
      ValueStack s(stackLock.get(), 0, 0);
      s.pushLong(-1);
      for (const Value& v : arguments) push(s, v);
      top = s.top();
      count = s.count();
    }
    WORD ran = RUNSCRIPT(window_, 0, 0, "", "", procedure, 1, path.c_str(), stack, &top, &count);
    if (result) *result = ran;
    std::vector<Value> left;
    {
      platform::LockedBlock<uint8_t> stackLock(stack);
      ValueStack s(stackLock.get(), top, count);
      StackValue v;
      while (s.count() > 0 && s.pop(&v)) {
        left.insert(left.begin(), Value{v.type, v.number, v.real, v.isText() ? v.text : ""});
      }
    }
    GlobalFree(stack);
    return left;
  }

  static void push(ValueStack& s, const Value& v) {
    if (v.type == kTypeLong) s.pushLong(v.number);
    if (v.type == kTypeDouble) s.pushDouble(v.real);
    if (v.type == kTypeText) s.pushText(v.text.c_str());
  }

  // Block B of a loaded shared library (the variables after a run).
  std::vector<uint8_t> variables(const std::string& path) const {
    PlxBlocks blocks;
    int16_t index = FINDSCRIPTLIBRARY(path.c_str());
    if (index < 0 || !GETSCRIPTLIBRARY(index, &blocks) || blocks.b == 0) return {};
    platform::LockedBlock<const uint8_t> locked(blocks.b);
    const uint8_t* p = locked.get();
    std::vector<uint8_t> bytes(p, p + GlobalSize(blocks.b) - 1);
    return bytes;
  }

  TaskScope scope_;
  std::filesystem::path dir_;
  HWND window_ = 0;
};

inline Value longValue(int32_t n) { return Value{kTypeLong, n, 0.0, ""}; }
inline Value realValue(double d) { return Value{kTypeDouble, 0, d, ""}; }
inline Value textValue(const std::string& t) { return Value{kTypeText, 0, 0.0, t}; }

// A function body that pops its return index, runs `body` and returns what `body` left on top.
inline std::string function(const std::string& name, const std::string& body, const std::string& data = "") {
  return ".vars\n  ret: long\n  scratch: space 512\n.data\n" + data + "\n.proc " + name + " 0\n  popl ret\n" + body +
         "\n  pushl ret\n  ret\n";
}

}  // namespace plt::script::testing
