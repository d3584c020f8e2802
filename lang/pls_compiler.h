// The script compiler: script source (.PLS) into a compiled library (.PLX) in the current format,
// following the conventions of the script engine (core/script/CONVENTIONS.md). The compiler
// writes assembly for the engine's assembler (tools/plxasm), which lays the library out, so the
// file format is written in one place only. The language is described in lang/LANGUAGE.md.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pltcomp {

struct Compilation {
  bool ok = false;
  int line = 0;           // where the first error is (1-based), when !ok
  int column = 0;
  std::string message;    // what is wrong, when !ok
  std::string assembly;   // the generated assembly, when ok
  std::vector<uint8_t> library;
};

Compilation compileSource(const std::string& source);

}  // namespace pltcomp
