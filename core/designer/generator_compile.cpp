// The generators' script files (see generator_compile.h).
#include "designer/generator_compile.h"

#include "model/shared_routines.h"
#include "model/task_state.h"
#include "win16.h"

namespace plt::designer {

namespace {
constexpr int kCompilerString = 30;
}

bool generatorFileExists(const std::string& name) {
  OFSTRUCT of{};
  return OpenFile(name.c_str(), &of, OF_EXIST) != HFILE_ERROR;
}

bool writeGeneratorFile(const std::string& file, std::initializer_list<std::string_view> pieces) {
  HFILE handle = _lcreat(file.c_str(), 0);
  if (handle == HFILE_ERROR) return false;
  bool written = true;
  for (std::string_view piece : pieces) {
    written = written && _hwrite(handle, piece.data(), static_cast<LONG>(piece.size())) == static_cast<LONG>(piece.size());
  }
  _lclose(handle);
  return written;
}

bool runScriptCompiler(HWND window, const std::string& source, const char* switches, DWORD deadlineMs) {
  // The command line is split into words at blanks and tabs: a source name holding one would
  // reach the compiler as other files or switches.
  if (source.empty() || source.find_first_of(" \t") != std::string::npos) return false;
  char compiler[14] = {}, path[144] = {};
  if (LoadString(task().host.instance, kCompilerString, compiler, sizeof compiler) == 0) lstrcpy(compiler, "PLTCOMP.EXE");
  MODULEDIRFILE(window, compiler, path);
  std::string command = std::string(path) + " " + source + " " + switches;
  HINSTANCE started = WinExec(command.c_str(), SW_HIDE);
  if (started <= 32) return false;
  PltWaitForProgram(started, deadlineMs);
  return true;
}

}  // namespace plt::designer
