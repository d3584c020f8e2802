// PLX assembler and disassembler: our own developer tools for compiled script libraries. The
// assembler is the script library's emitter (script/plx_emitter.h, its source language described
// there), which the compiler PLTCOMP writes its libraries through as well; the tests build their
// libraries with it. The disassembler lists a library's blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "script/plx_emitter.h"

namespace plxasm {

using plt::script::emitter::assemble;
using plt::script::emitter::Assembly;

// A listing of a library (any header form): header, blocks, procedures, code and declarations.
// A library that does not load gives a listing of one line that says so.
std::string disassemble(const uint8_t* bytes, size_t size);

}  // namespace plxasm
