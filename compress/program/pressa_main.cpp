// PRESSA: compresses one file into another or expands it back, optionally with a password.
//   PRESSA source destination [password] [/C | /D]
// Shows nothing and always ends with exit code 0; its only outcome is the destination file, which
// it deletes whenever the run fails.
#include <string>

#include "command_line.h"
#include "pressa_run.h"

int main(int argc, char** argv) {
  // The program's command line, as WinExec split it at blanks.
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  pressa::PressaCommandLine parsed;
  if (pressa::parsePressaCommandLine(line.c_str(), parsed)) {
    pressa::runPressa(parsed.source, parsed.destination, parsed.password, parsed.expand);
  }
  return 0;
}
