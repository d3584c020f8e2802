// The script compiler: script source (.PLS) into a compiled library (.PLX) in the current format,
// following the conventions of the script engine (core/script/CONVENTIONS.md). The compiler
// writes assembly for the script library's emitter (script/plx_emitter.h), which lays the library
// out, so the file format is written in one place only. The language is described in lang/LANGUAGE.md.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pltcomp {

// A named variable of the script and where its value lies in block B, for a debugger. A record
// gives one entry a field ("r.x"), an array one an element ("a(2)").
struct VariableInfo {
  enum class Kind { kLong, kShort, kByte, kDouble, kText, kReference };
  std::string procedure;  // as written, "" for a module-level variable
  std::string name;       // as written
  Kind kind = Kind::kLong;
  uint32_t offset = 0;    // in block B
  uint32_t size = 0;      // bytes
  // A by-reference parameter holds the far address of the variable it stands for: its kind and
  // bytes.
  Kind referenceKind = Kind::kLong;
  uint32_t referenceSize = 0;
};

struct Compilation {
  bool ok = false;
  int line = 0;           // where the first error is (1-based), when !ok
  int column = 0;
  std::string message;    // what is wrong, when !ok
  std::string assembly;   // the generated assembly, when ok
  std::vector<uint8_t> library;
  // Per instruction of block C: the source line that starts there, else 0.
  std::vector<uint16_t> lines;
  std::vector<VariableInfo> variables;
};

Compilation compileSource(const std::string& source);

}  // namespace pltcomp
