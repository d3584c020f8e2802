// The compiler's files (see pltcomp_files.h).
#include "pltcomp_files.h"

#include <vector>

#include "win16.h"

namespace pltcomp {

namespace {

// An existing file is emptied by _lcreat. A short write, as on a full disk, counts as failure
// because the written count must equal the size.
bool writeBytes(const std::string& path, const void* bytes, size_t size) {
  HFILE file = _lcreat(path.c_str(), 0);
  if (file == HFILE_ERROR) return false;
  LONG written = _hwrite(file, static_cast<const char*>(bytes), static_cast<LONG>(size));
  _lclose(file);
  return written == static_cast<LONG>(size);
}

}  // namespace

// Appends to `*text`, so the caller passes an empty string; after a read error the part already
// read remains in it.
bool readSourceFile(const std::string& path, std::string* text) {
  HFILE file = _lopen(path.c_str(), READ);
  if (file == HFILE_ERROR) return false;
  char buffer[32768];
  while (true) {
    LONG got = _hread(file, buffer, sizeof buffer);
    // Must be tested before the append, where -1 cast to size_t would be a huge length.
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

bool writeSourceFile(const std::string& path, const std::string& text) { return writeBytes(path, text.data(), text.size()); }

std::string withExtension(const std::string& source, const char* extension) {
  size_t base = source.find_last_of("\\/:");
  size_t dot = source.rfind('.');
  // A dot counts only after the last separator: "A.B\FORM" gives "A.B\FORM.PLX", not "A.PLX".
  std::string stem = (dot != std::string::npos && (base == std::string::npos || dot > base)) ? source.substr(0, dot) : source;
  return stem + extension;
}

void removeLibraryOf(const std::string& source) {
  OFSTRUCT of{};
  // The result is ignored, as having no library to delete is fine.
  OpenFile(withExtension(source, ".PLX").c_str(), &of, OF_DELETE);
}

Build buildLibrary(const std::string& source, const std::string& text) {
  Build build;
  build.library = withExtension(source, ".PLX");
  build.compiled = compileSource(text);
  const Compilation& c = build.compiled;
  if (!c.ok) {
    build.report = source + "(" + std::to_string(c.line) + "," + std::to_string(c.column) + "): error: " + c.message;
  } else if (!writeBytes(build.library, c.library.data(), c.library.size())) {
    build.report = build.library + ": error: cannot write the library";
  } else {
    build.written = true;
  }
  // Covers both failures, so a partly written library is removed as well as an old one.
  if (!build.written) removeLibraryOf(source);
  return build;
}

}  // namespace pltcomp
