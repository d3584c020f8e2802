// The compiler's files: a source read and written whole, and its library built beside it.
#pragma once

#include <string>

#include "pls_compiler.h"

namespace pltcomp {

bool readSourceFile(const std::string& path, std::string* text);
bool writeSourceFile(const std::string& path, const std::string& text);
// The name with its extension (after the last "\", "/" or ":") replaced by `extension`.
std::string withExtension(const std::string& source, const char* extension);

// Deletes the library of the source (its name with ".PLX"), if there is one.
void removeLibraryOf(const std::string& source);

// A compilation of a source and the library written from it.
struct Build {
  Compilation compiled;
  std::string library;  // the library's file name: the source's with ".PLX"
  bool written = false;
  std::string report;   // "FILE(line,col): error: ..." when not written
};

// Compiles `text` (the source of the file `source`) into the library beside it. A source with an
// error, or a library that cannot be written, leaves no library of that name (an old one is
// deleted, so that callers testing for the file see the failure).
Build buildLibrary(const std::string& source, const std::string& text);

}  // namespace pltcomp
