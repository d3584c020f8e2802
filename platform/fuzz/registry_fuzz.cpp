// Fuzz target for the registration database: the input is a REG.DAT of any bytes. The key tree is
// walked from the root (every key enumerated must open again), values are read, then a value is
// set and a key deleted, which rewrites the file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "scratch_folder.h"
#include "win16.h"

namespace {

constexpr int kMostKeys = 64;  // keys visited an input: each call reads the whole file
constexpr int kMostDepth = 8;

const std::string& scratchDir() { return peltra_fuzz::windowsScratchFolder("peltra-registry-fuzz"); }

// Visits the keys below `key` (at `path`) depth first; the path of the last key seen goes into
// `last`.
void walk(HKEY key, const std::string& path, int depth, int* visited, std::string* last) {
  char name[256];
  for (DWORD i = 0; *visited < kMostKeys && RegEnumKey(key, i, name, sizeof name) == ERROR_SUCCESS; ++i) {
    ++*visited;
    char value[32];
    LONG size = sizeof value;
    RegQueryValue(key, name, value, &size);
    HKEY child = 0;
    const bool whole = std::strlen(name) < sizeof name - 1;  // a name cut to the buffer names another key
    if (RegOpenKey(key, name, &child) != ERROR_SUCCESS) {
      if (whole) std::abort();
      continue;
    }
    const std::string childPath = path.empty() ? name : path + "\\" + name;
    *last = childPath;
    if (depth < kMostDepth) walk(child, childPath, depth + 1, visited, last);
    RegCloseKey(child);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (scratchDir().empty() || size > 1 << 14) return 0;
  FILE* file = fopen((scratchDir() + "/REG.DAT").c_str(), "wb");
  if (!file) return 0;
  if (size > 0) fwrite(data, 1, size, file);
  fclose(file);

  int visited = 0;
  std::string last;
  walk(HKEY_CLASSES_ROOT, "", 0, &visited, &last);
  RegSetValue(HKEY_CLASSES_ROOT, "FuzzClass\\protocol\\StdFileEditing\\server", REG_SZ, "FUZZ.EXE", 8);
  if (!last.empty()) RegDeleteKey(HKEY_CLASSES_ROOT, last.c_str());
  RegDeleteKey(HKEY_CLASSES_ROOT, "FuzzClass");
  return 0;
}
