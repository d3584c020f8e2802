// The player's choice of its start file from the command line: the debug switch, the built-in
// name "PLMAIN", the pack extension ".PLR" and the fall-back to the form file ".PLT".
#pragma once

#include <functional>
#include <string>

namespace view {

constexpr size_t kStartNameWidth = 80;  // 79 characters and the terminator

// Upper-cases the command line in place and cuts the switches off its end; true when one of them
// is a "D" switch. The scan stops at a backslash or colon.
bool HASDEBUGSWITCH(std::string& commandLine);

// True when the (already cut) command line names the start file itself, not the built-in
// "PLMAIN": a name the player cannot open is then an error, not an empty start.
bool namesStartFile(const std::string& commandLine, bool helperModule);

// The start-file name from the (already cut) command line: "PLMAIN" for a helper program or an
// empty command line, "PLMAIN " and the line for a line that begins with "-", cut at the first
// blank, ".PLR" appended when the name has no extension. At most 79 characters.
std::string chooseStartName(const std::string& commandLine, bool helperModule);

// What the check of the start file needs of the system.
struct StartFileSystem {
  std::function<bool(const std::string&)> exists;
  // Opens the pack and answers the name of its first entry, "" when it is no pack.
  std::function<std::string(const std::string&)> firstFormOfPack;
  // The full path of an existing file in the ANSI character set.
  std::function<std::string(const std::string&)> fullPath;
};

// The file to run, "" when there is none (see the player's start rules).
std::string checkStartFile(const std::string& name, const StartFileSystem& system);

// True when the program's own file name is "QRYMENU.EXE" or "PLTJOIN.EXE" (any case).
bool isHelperModuleName(const std::string& moduleFileName);

}  // namespace view
