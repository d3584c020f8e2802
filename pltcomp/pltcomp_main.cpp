// PLTCOMP: the script compiler and its editor.
//
//   pltcomp [FILE.PLS]            opens the script editor over the file (see pltcomp_editor.h)
//   pltcomp FILE.PLS /C | /ACHIR  compiles the file into a library beside it and ends
//   pltcomp FILE.PLS /D [FORM.PLT]
//
// The library gets the source's name with the extension ".PLX". A source with an error writes no
// library (an old one of that name is deleted, so that callers testing for the file see the
// failure) and reports "FILE(line,column): error: problem" on the standard error; the exit code
// is then 1.
//
// With /D the program compiles, then opens its debugger window over the source and runs the
// player in this program on the form (by default the source's name with ".PLT") with "/D", so the
// form's scripts run under the debugger; it ends when the player does.
#include <cstdio>
#include <string>

#include "player_session.h"
#include "pltcomp_debugger.h"
#include "pltcomp_editor.h"
#include "pltcomp_files.h"
#include "win16.h"

namespace {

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

int editSource(const std::string& source) {
  if (pltcomp::openEditorWindow(source) == 0) return 1;
  MSG message;
  while (GetMessage(&message, 0, 0, 0)) {
    TranslateMessage(&message);
    DispatchMessage(&message);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string source, form;
  bool debug = false, compileOnly = false;
  for (int k = 1; k < argc; ++k) {
    std::string word = argv[k];
    if (word == "/D" || word == "/d") debug = true;
    if (word == "/C" || word == "/c" || word == "/ACHIR" || word == "/achir") compileOnly = true;
    if (word.empty() || word[0] == '/') continue;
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
  if (!debug && !compileOnly) return editSource(source);
  if (source.empty()) {
    std::fprintf(stderr, "usage: pltcomp [FILE.PLS] | pltcomp FILE.PLS /C | pltcomp FILE.PLS /D [FORM.PLT]\n");
    return 2;
  }
  std::string text;
  if (!pltcomp::readSourceFile(source, &text)) {
    std::fprintf(stderr, "%s: error: cannot read the file\n", source.c_str());
    pltcomp::removeLibraryOf(source);
    return 1;
  }
  pltcomp::Build build = pltcomp::buildLibrary(source, text);
  if (!build.written) {
    std::fprintf(stderr, "%s\n", build.report.c_str());
    return 1;
  }
  if (debug) return debugForm(source, text, build.compiled, build.library, form.empty() ? pltcomp::withExtension(source, ".PLT") : form);
  return 0;
}
