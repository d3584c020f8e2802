// The table of modules shared by the library loader (module.cpp) and the program starter
// (program.cpp): every HINSTANCE the layer hands out is an entry here.
#pragma once

#include <sys/types.h>

#include <mutex>
#include <string>
#include <vector>

#include "handle_table.h"

namespace platform {

struct Module {
  enum Kind {
    kLibrary,  // opened by LoadLibrary; unloaded when its use count reaches 0
    kPinned,   // the layer, the running program, libraries linked into it: never unloaded
    kProgram,  // a program started by WinExec
  };
  Kind kind = kLibrary;
  std::string name;      // module name: upper case, no extension ("PLTDLL")
  std::string hostPath;  // the file on the host
  void* library = nullptr;  // dlopen handle (not for programs)
  bool executable = false;  // a program (its file name ends in ".EXE"), not a library
  int usage = 1;
  pid_t pid = 0;         // programs: the process
  bool ended = false;    // programs: reaped
  int exitStatus = 0;    // programs: as PltWaitForProgram answers it
};

struct ModuleRegistry {
  std::mutex mutex;
  HandleTable<Module> modules{0x0287, 8, 0x1000};
};

ModuleRegistry& moduleRegistry();

// For the program entry `instance`: reaps the process if it has ended (recording its exit status)
// and answers whether it still runs. Caller holds the registry's mutex.
bool programRunning(ModuleRegistry& registry, HINSTANCE instance);

// The module name of a DOS file name: directory and extension dropped, upper case
// ("C:\PELTRA\PltDll.dll" -> "PLTDLL"). Empty when nothing is left.
std::string moduleStem(const char* fileName);

// Directory of the running executable (no trailing slash).
std::string programDirectory();

// Finds `fileName` in `directories` then in the colon-separated list of the environment variable
// `pathVariable`, and answers the first existing path that passes `accept`, or "".
std::string searchFile(const std::vector<std::string>& directories, const char* pathVariable,
                       const std::string& fileName, bool (*accept)(const std::string& path));

// Lower-cases the letters (code page 1252).
std::string lowerCase(std::string text);

}  // namespace platform
