// Fuzz target: clipboard data pasted into objects and forms. The first byte chooses what the rest
// of the input is: a text, a METAFILEPICT block, a packed DIB (each pasted into a picture box and
// an input box), or a clipboard form file whose path goes on the clipboard in the form format and
// whose saved selection is merged into a form.
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_form_window.h"
#include "kernel/locked_block.h"
#include "model/add_objects.h"
#include "model/form_record.h"
#include "model/object_clipboard.h"
#include "model/object_paste.h"
#include "model/task_state.h"
#include "win16.h"

namespace {

HGLOBAL blockOf(const uint8_t* data, size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size > 0 ? static_cast<DWORD>(size) : 1);
  if (block == 0) return 0;
  if (size > 0) std::memcpy(platform::LockedBlock<>(block).get(), data, size);
  return block;
}

void putOnClipboard(UINT format, HGLOBAL block) {
  if (!OpenClipboard(0)) {
    GlobalFree(block);
    return;
  }
  EmptyClipboard();
  if (SetClipboardData(format, block) == 0) GlobalFree(block);
  CloseClipboard();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  plt::TaskScope scope;
  if (!scope) return 0;
  plt::task().run.editMode = 0;
  plt::task().host.viewFormat = static_cast<WORD>(RegisterClipboardFormat("PltFormat"));
  HGLOBAL record = PLINITPLTSTRUCT();
  if (record == 0) return 0;
  for (WORD kind : {plt::kKindPicture, plt::kKindInputBox, plt::kKindButton}) {
    ADDNAMEDOBJECT(&record, kind, "Target", POINT{10, 10}, POINT{60, 40}, 0, nullptr);
  }
  HWND window = fuzzFormWindow(record);
  const uint8_t* rest = data + 1;
  size_t restSize = size - 1;
  static const UINT kFormats[] = {CF_TEXT, CF_METAFILEPICT, CF_DIB};
  if (data[0] % 4 < 3) {
    putOnClipboard(kFormats[data[0] % 4], blockOf(rest, restSize));
    for (int index = 0; index < 3; ++index) PASTEINTOOBJECT(window, plt::formOfWindow(window), index);
  } else {
    std::filesystem::path file = std::filesystem::temp_directory_path() / ("plt_clip_fuzz_" + std::to_string(getpid()) + ".plt");
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(rest), static_cast<std::streamsize>(restSize));
    char dos[260] = {};
    if (HostToDosPath(file.c_str(), dos, sizeof dos) == 0) {
      putOnClipboard(plt::task().host.viewFormat, blockOf(reinterpret_cast<const uint8_t*>(dos), std::strlen(dos) + 1));
      PASTEOBJECTSFROMCLIPBOARD(window);
      PASTEOBJECTSATPOINT(window, POINT{100, 100});
    }
    std::filesystem::remove(file);
  }
  if (OpenClipboard(0)) {
    EmptyClipboard();
    CloseClipboard();
  }
  PLRELEASEPLTSTRUCT(plt::formOfWindow(window));
  DestroyWindow(window);
  return 0;
}
