// Runs a script compiled by PLTCOMP on a form window, as a shared library of its own: the source
// is compiled, written into a scratch folder and its procedure run with RUNSCRIPT; the text the
// script stored with SetString "r" is the answer.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "pls_compiler.h"
#include "script/interpreter.h"
#include "script/script_libraries.h"
#include "script/shared_values.h"

namespace plt::testing {

class CompiledScripts {
 public:
  CompiledScripts() : dir_(std::filesystem::temp_directory_path() / ("plt_compiled_" + std::to_string(getpid()))) {
    std::filesystem::create_directories(dir_);
  }
  ~CompiledScripts() {
    RELEASESCRIPTRESOURCES();
    plt::script::releaseSharedValues();
    std::filesystem::remove_all(dir_);
  }
  CompiledScripts(const CompiledScripts&) = delete;
  CompiledScripts& operator=(const CompiledScripts&) = delete;

  // Compiles the source and runs its procedure `procedure` on the form window; the shared text "r".
  std::string run(HWND formWindow, const std::string& source, const char* procedure = "T") {
    pltcomp::Compilation compiled = pltcomp::compileSource(source);
    EXPECT_TRUE(compiled.ok) << compiled.line << ": " << compiled.message << " in\n" << source;
    std::filesystem::path file = dir_ / "CASE.PLX";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(compiled.library.data()), static_cast<std::streamsize>(compiled.library.size()));
    std::string dos = "Z:" + file.string();
    plt::script::setSharedText("r", "");
    EXPECT_EQ(RUNSCRIPT(formWindow, 0, 1, "", "", procedure, 1, dos.c_str(), 0, nullptr, nullptr), 1);
    FREESCRIPTLIBRARY(dos.c_str());
    char text[256] = {};
    plt::script::getSharedText("r", text);
    return text;
  }
  // `SetString "r", expression` in a procedure T of its own.
  std::string evaluate(HWND formWindow, const std::string& expression, const std::string& declarations = "") {
    return run(formWindow, declarations + "SUB T(event)\n  SetString \"r\", " + expression + "\nEND SUB\n");
  }

  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

}  // namespace plt::testing
