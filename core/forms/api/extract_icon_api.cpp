// PLEXTRACTICON: an icon of a program, library or icon file. A file inside the task's runtime
// pack is first copied out to a temporary file, since the shell's extraction reads whole files.
#include <vector>

#include "plt_script_api.h"
#include "model/runtime_pack.h"
#include "model/task_state.h"
#include "win16.h"

using namespace plt;

namespace {

constexpr UINT kCopyChunk = 32000;

// Copies everything from the open file's position to its end into a new file; false when a
// write falls short.
bool copyToEnd(HFILE from, HFILE to) {
  std::vector<char> chunk(kCopyChunk);
  for (;;) {
    UINT read = _lread(from, chunk.data(), kCopyChunk);
    if (read == HFILE_ERROR) return false;
    if (read == 0) return true;
    if (_lwrite(to, chunk.data(), read) != read) return false;
  }
}

// The icon of a file of the pack: the bytes from its start to the end of the pack go to a "~PL"
// temporary file, which is deleted after the extraction.
WORD iconOfPackedFile(HINSTANCE instance, LPCSTR file, WORD number) {
  DWORD offset = 0, length = 0;
  HFILE packed = OPENPACKEDFILE(file, &offset, &length);
  if (packed == HFILE_ERROR) return 0;
  char temporary[144] = {};
  HFILE copy = GetTempFileName(0, "~PL", 0, temporary) != 0 ? _lcreat(temporary, 0) : HFILE_ERROR;
  bool copied = copy != HFILE_ERROR && copyToEnd(packed, copy);
  _lclose(packed);
  if (copy != HFILE_ERROR) _lclose(copy);
  WORD icon = copied ? ExtractIcon(instance, temporary, number) : 0;
  OFSTRUCT ofs{};
  if (temporary[0] != '\0') OpenFile(temporary, &ofs, OF_DELETE);
  return icon;
}

}  // namespace

PLT_API WORD PLEXTRACTICON(HWND formWindow, LPCSTR file, WORD number) {
  PLT_ENTRY(0);
  if (file == nullptr || file[0] == '\0') return 0;
  HINSTANCE instance = IsWindow(formWindow) ? GetWindowWord(formWindow, GWW_HINSTANCE) : 0;
  if (FINDPACKEDICON(file)) return iconOfPackedFile(instance, file, number);
  return ExtractIcon(instance, file, number);
}
