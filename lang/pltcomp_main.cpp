// PLTCOMP: compiles a script source into a library beside it.
//
//   pltcomp FILE.PLS [/ACHIR] [/C]
//   pltcomp FILE.PLS /D [FORM.PLT]
//
// The library gets the source's name with the extension ".PLX". A source with an error writes no
// library (an old one of that name is deleted, so that callers testing for the file see the
// failure) and reports "FILE(line,column): error: problem" on the standard error; the exit code
// is then 1. The switches /ACHIR and /C (compile and end) are accepted.
//
// With /D the program then opens its debugger window over the source and runs the player in
// this program on the form (by default the source's name with ".PLT") with "/D", so the form's
// scripts run under the debugger; it ends when the player does.
#include <cstdio>
#include <string>
#include <vector>

#include "player_session.h"
#include "pls_compiler.h"
#include "pltcomp_debugger.h"
#include "win16.h"

namespace {

bool readWhole(const std::string& path, std::string* text) {
  HFILE file = _lopen(path.c_str(), READ);
  if (file == HFILE_ERROR) return false;
  char buffer[32768];
  while (true) {
    LONG got = _hread(file, buffer, sizeof buffer);
    if (got == HFILE_ERROR) {
      _lclose(file);
      return false;
    }
    if (got == 0) break;
    text->append(buffer, static_cast<size_t>(got));
  }
  _lclose(file);
  return true;
}

bool writeWhole(const std::string& path, const std::vector<uint8_t>& bytes) {
  HFILE file = _lcreat(path.c_str(), 0);
  if (file == HFILE_ERROR) return false;
  LONG written = _hwrite(file, bytes.data(), static_cast<LONG>(bytes.size()));
  _lclose(file);
  return written == static_cast<LONG>(bytes.size());
}

void removeFile(const std::string& path) {
  OFSTRUCT of{};
  OpenFile(path.c_str(), &of, OF_DELETE);
}

// The source's name with its extension (after the last "\", "/" or ":") replaced by `extension`.
std::string withExtension(const std::string& source, const char* extension) {
  size_t base = source.find_last_of("\\/:");
  size_t dot = source.rfind('.');
  std::string stem = (dot != std::string::npos && (base == std::string::npos || dot > base)) ? source.substr(0, dot) : source;
  return stem + extension;
}

// The player on the form, in this program, under the debugger window over the source.
int debugForm(const std::string& source, const std::string& text, const pltcomp::Compilation& compiled,
              const std::string& library, std::string form) {
  if (pltcomp::openDebuggerWindow(source, text, compiled, library) == 0) {
    std::fprintf(stderr, "pltcomp: cannot open the debugger window\n");
    return 1;
  }
  std::string program = "view", debugSwitch = "/D";
  char* arguments[] = {program.data(), form.data(), debugSwitch.data(), nullptr};
  int exitCode = 0;
  if (view::startPlayer(3, arguments, &exitCode) == 0) return exitCode;
  return view::runPlayer();
}

}  // namespace

int main(int argc, char** argv) {
  std::string source, form;
  bool debug = false;
  for (int k = 1; k < argc; ++k) {
    std::string word = argv[k];
    if (word == "/D" || word == "/d") debug = true;
    if (word.empty() || word[0] == '/') continue;  // /ACHIR, /C, /D
    if (!source.empty() && debug && form.empty()) {
      form = word;
      continue;
    }
    if (!source.empty()) {
      std::fprintf(stderr, "pltcomp: one source file only (%s)\n", word.c_str());
      return 2;
    }
    source = word;
  }
  if (source.empty()) {
    std::fprintf(stderr, "usage: pltcomp FILE.PLS [/ACHIR] [/C] | pltcomp FILE.PLS /D [FORM.PLT]\n");
    return 2;
  }
  std::string output = withExtension(source, ".PLX");
  std::string text;
  if (!readWhole(source, &text)) {
    std::fprintf(stderr, "%s: error: cannot read the file\n", source.c_str());
    removeFile(output);
    return 1;
  }
  pltcomp::Compilation result = pltcomp::compileSource(text);
  if (!result.ok) {
    std::fprintf(stderr, "%s(%d,%d): error: %s\n", source.c_str(), result.line, result.column, result.message.c_str());
    removeFile(output);
    return 1;
  }
  if (!writeWhole(output, result.library)) {
    std::fprintf(stderr, "%s: error: cannot write the library\n", output.c_str());
    removeFile(output);
    return 1;
  }
  if (debug) return debugForm(source, text, result, output, form.empty() ? withExtension(source, ".PLT") : form);
  return 0;
}
